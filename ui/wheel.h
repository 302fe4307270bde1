// The mouse wheel (and a touchpad's two-finger scroll) over the widgets: the
// list or scroll view under the pointer moves with it.
#pragma once
#include "engine/types.h"

namespace engine {
class TouchDispatcher;
}

namespace ui {

class ScrollView;

// How far one notch of the wheel moves a view's container, in design points.
inline constexpr float kWheelStep = 60;

// Moves `view` by `amount` notches (x to the right, y towards the end of the
// list, down the screen), as a drag of kWheelStep points a notch let go at
// once: the same bounds (with bounce too, the container ends in range) and the
// same chosen offset a drag leaves. A vertical-only turn moves a horizontal
// view. False when the view does not take it: not touch enabled, nothing to
// scroll (as a drag: a view whose area fits leaves it to the views around it),
// or no movement along its direction.
bool wheelScroll(ScrollView& view, engine::Vec2 amount);

// The wheel turned with the pointer at p (window space, design points, y up):
// the front-most node a touch at p would go to, then its ancestors, are tried
// until a scroll view takes it. So a list moves under a row's button, and
// nothing behind a dialog's touch-taking mask moves. True when one took it.
bool wheelAt(engine::TouchDispatcher& touches, engine::Vec2 p, engine::Vec2 amount);

}  // namespace ui
