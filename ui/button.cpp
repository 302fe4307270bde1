/*
 * Draws a push button from its stored picture names and the widget's current state. The picture
 * setters, size changes and press changes lead to refresh, which picks the file, fits and greys
 * the picture and places the title above it. Title text and font size go straight to the label.
 */
#include "ui/button.h"

namespace ui {

Button::Button() {
  setTouchEnabled(true);
  title_ = engine::Label::create("", 25);
  addRenderer(title_, 10);
}

Button::Ptr Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  auto b = std::make_shared<Button>();
  b->loadTextures(normal, pressed, disabled);
  return b;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
  normal_ = normal;
  pressed_ = pressed;
  disabled_ = disabled;
  refresh();
}

void Button::loadTextureNormal(const std::string& file) {
  normal_ = file;
  refresh();
}

void Button::loadTexturePressed(const std::string& file) {
  pressed_ = file;
  refresh();
}

void Button::loadTextureDisabled(const std::string& file) {
  disabled_ = file;
  refresh();
}

void Button::setScale9Enabled(bool on) {
  slot_.scale9 = on;
  refresh();
}

void Button::setCapInsets(engine::Rect r) {
  slot_.capInsets = r;
  refresh();
}

// No refresh is needed, since the title is anchored at its centre and its place does not depend on
// the text's size.
void Button::setTitleText(const std::string& t) { title_->setString(t); }

void Button::setTitleFontSize(float s) { title_->setFontSize(s); }

void Button::setTitlePlace(engine::Vec2 fractions) {
  titlePlace_ = fractions;
  refresh();
}

void Button::setColor(engine::Color3 c) {
  Widget::setColor(c);
  refresh();
}

// A button that is disabled or dimmed shows its disabled picture, or its
// normal one greyed when it has none.
void Button::refresh() {
  // Being off wins over a press, so a disabled button neither shows its pressed picture nor grows.
  bool off = !isEnabled() || !isBright();
  bool down = isHighlighted() && !off;
  std::string file = normal_;
  if (off && !disabled_.empty()) file = disabled_;
  if (down && !pressed_.empty()) file = pressed_;
  slot_.file = file;
  slot_.zoom = down && zoomOnPress_ ? 1 + zoomScale_ : 1;
  // The size is asked for with the normal picture whatever the state, so a pressed or disabled
  // picture of other dimensions does not decide it.
  if (!normal_.empty()) {
    PictureSlot natural = slot_;
    natural.file = normal_;
    adoptPictureSize(natural);
  }
  updatePicture(slot_, 0);
  if (slot_.node && off && disabled_.empty()) slot_.node->setColor({128, 128, 128});
  fitPicture(slot_, getContentSize());
  engine::Size s = getContentSize();
  // At width 200, place 0.75 and zoom 1.1 the title's centre is at 100 + 0.25 * 200 * 1.1 = 155,
  // against 150 at rest.
  title_->setAnchorPoint({0.5f, 0.5f});
  // The picture grows about the middle while pressed; a title off the middle moves out with it.
  title_->setPosition(s.width / 2 + (titlePlace_.x - 0.5f) * s.width * slot_.zoom,
                      s.height / 2 + (titlePlace_.y - 0.5f) * s.height * slot_.zoom);
  title_->setScale(slot_.zoom);
}

void Button::onSizeChanged() {
  // title_ is null until the constructor has made the label, and refresh dereferences it.
  if (title_) refresh();
}

void Button::onPressStateChanged() { refresh(); }

void Button::copySpecialProperties(const Widget& from) {
  auto& b = static_cast<const Button&>(from);
  slot_.scale9 = b.slot_.scale9;
  slot_.capInsets = b.slot_.capInsets;
  zoomOnPress_ = b.zoomOnPress_;
  zoomScale_ = b.zoomScale_;
  titlePlace_ = b.titlePlace_;
  title_->setFontName(b.title_->getFontName());
  title_->setFontSize(b.title_->getFontSize());
  title_->setTextColor(b.title_->getTextColor());
  if (b.title_->hasOutline()) title_->enableOutline(b.title_->getOutlineColor(), b.title_->getOutlineWidth());
  title_->setString(b.title_->getString());
  // Comes last because it refreshes, and that refresh has to see the slot settings and title place
  // copied above.
  loadTextures(b.normal_, b.pressed_, b.disabled_);
}

}  // namespace ui
