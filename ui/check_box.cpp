/*
 * Draws a check box as two stacked pictures, the box at order 0 and the cross at order 1, and
 * toggles it on a tap. Loading, selecting, touch and size changes store their state and then call
 * refresh, which chooses both files, tints them and shows or hides the cross.
 */
#include "ui/check_box.h"

namespace ui {

CheckBox::CheckBox() {
  setTouchEnabled(true);
  // Until this is set refresh returns at once, so a call reaching it during construction draws
  // nothing.
  ready_ = true;
}

CheckBox::Ptr CheckBox::create(const std::string& box, const std::string& cross) {
  auto c = std::make_shared<CheckBox>();
  c->loadTextures(box, "", "", cross, "");
  return c;
}

void CheckBox::loadTextures(const std::string& box, const std::string& boxPressed, const std::string& boxDisabled,
                            const std::string& cross, const std::string& crossDisabled) {
  box_ = box;
  boxPressed_ = boxPressed;
  boxDisabled_ = boxDisabled;
  cross_ = cross;
  crossDisabled_ = crossDisabled;
  refresh();
}

void CheckBox::loadTextureBackGround(const std::string& f) {
  box_ = f;
  refresh();
}

void CheckBox::loadTextureFrontCross(const std::string& f) {
  cross_ = f;
  refresh();
}

void CheckBox::setSelected(bool on) {
  selected_ = on;
  refresh();
}

void CheckBox::onTouchEnded(const engine::Touch&, bool inside) {
  // A release outside the box cancels the tap: no toggle and no report.
  if (!inside) return;
  selected_ = !selected_;
  refresh();
  // The state is already changed and drawn when the listener runs. Calling a copy lets the
  // listener replace itself while it is running.
  if (auto fn = listener_) fn(this, selected_ ? EventType::Selected : EventType::Unselected);
}

// Dimmed or disabled boxes show their disabled pictures, or greyed ones.
void CheckBox::refresh() {
  if (!ready_) return;
  bool off = !isEnabled() || !isBright();
  boxSlot_.file = box_;
  if (isHighlighted() && !boxPressed_.empty()) boxSlot_.file = boxPressed_;
  // Tested after the pressed picture, so the disabled one wins when both apply.
  if (off && !boxDisabled_.empty()) boxSlot_.file = boxDisabled_;
  crossSlot_.file = off && !crossDisabled_.empty() ? crossDisabled_ : cross_;
  adoptPictureSize(boxSlot_);
  updatePicture(boxSlot_, 0);
  updatePicture(crossSlot_, 1);
  // Box and cross are greyed separately: with a disabled box picture but no disabled cross, only
  // the cross turns grey.
  engine::Color3 tint = off ? engine::Color3{128, 128, 128} : getColor();
  if (boxSlot_.node && (boxDisabled_.empty() || !off)) boxSlot_.node->setColor(tint);
  if (crossSlot_.node && (crossDisabled_.empty() || !off)) crossSlot_.node->setColor(tint);
  fitPicture(boxSlot_, getContentSize());
  fitPicture(crossSlot_, getContentSize());
  if (crossSlot_.node) crossSlot_.node->setVisible(selected_);
}

void CheckBox::onSizeChanged() { refresh(); }

void CheckBox::copySpecialProperties(const Widget& from) {
  auto& c = static_cast<const CheckBox&>(from);
  // Set directly, so that the refresh in loadTextures shows it. The listener is not copied.
  selected_ = c.selected_;
  loadTextures(c.box_, c.boxPressed_, c.boxDisabled_, c.cross_, c.crossDisabled_);
}

}  // namespace ui
