#include "ui/wheel.h"

#include "engine/touch.h"
#include "ui/scroll_view.h"

namespace ui {

bool wheelScroll(ScrollView& view, engine::Vec2 amount) {
  if (!view.isTouchTarget()) return false;
  using Dir = ScrollView::Direction;
  const Dir dir = view.getDirection();
  // What a drag asks before it moves the container.
  const bool v = view.minOffsetY() < 0, h = view.minOffsetX() < 0;
  const bool can = view.isBounceEnabled() || (dir == Dir::Vertical ? v : dir == Dir::Horizontal ? h : (v || h));
  if (!can) return false;
  if (view.isDragging()) return true;  // the finger holds the container
  engine::Vec2 d{0, 0};
  // Towards the end of the list the container moves up (its offset rises to
  // 0, the bottom) or left (its offset falls to the right-most).
  if (dir != Dir::Horizontal) d.y = amount.y * kWheelStep;
  if (dir != Dir::Vertical) d.x = -(dir == Dir::Horizontal && amount.x == 0 ? amount.y : amount.x) * kWheelStep;
  if (d.x == 0 && d.y == 0) return false;
  // A drag lets go where the container would end in range: the same clamp, and
  // the offset counts as chosen (a list keeps it through a refill).
  view.setInnerContainerPosition(view.getInnerContainerPosition() + d);
  return true;
}

bool wheelAt(engine::TouchDispatcher& touches, engine::Vec2 p, engine::Vec2 amount) {
  if (amount.x == 0 && amount.y == 0) return false;
  for (engine::Node* n = touches.hitNode(p); n; n = n->getParent())
    if (auto* view = dynamic_cast<ScrollView*>(n); view && wheelScroll(*view, amount)) return true;
  return false;
}

}  // namespace ui
