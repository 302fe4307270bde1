/*
 * Sets a label's wrapping box from the widget's size and reports the size the widget should take,
 * if it must change.
 */
#include "ui/label_fit.h"

namespace ui {

std::optional<engine::Size> fitLabel(engine::Label& label, engine::Size size, bool sizeGiven, bool followHeight) {
  if (!sizeGiven) {
    label.setDimensions(0, 0);
    return label.getContentSize();
  }
  // With followHeight, width 200 gives dimensions 200 by 0.
  label.setDimensions(size.width, followHeight ? 0 : size.height);
  if (followHeight) return engine::Size{size.width, label.getContentSize().height};
  return std::nullopt;
}

void centreLabel(engine::Node& label, engine::Size widgetSize) {
  label.setAnchorPoint({0.5f, 0.5f});
  label.setPosition(widgetSize.width / 2, widgetSize.height / 2);
}

}  // namespace ui
