#pragma once
// How the text widgets (Text, TextField, TextBMFont) lay out the label they draw.

#include <optional>

#include "engine/drawables.h"

namespace ui {

// Wraps the label at the widget's size when one was given (with followHeight only
// the width is kept and the height comes from the text); without a given size the
// label takes its own. Returns the size the widget must take, or nothing when it
// keeps its own.
std::optional<engine::Size> fitLabel(engine::Label& label, engine::Size size, bool sizeGiven, bool followHeight);

// Puts the label in the middle of a widget of the given size.
void centreLabel(engine::Node& label, engine::Size widgetSize);

}  // namespace ui
