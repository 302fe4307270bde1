/*
 * Wraps an engine label in a widget, once for ordinary fonts and once for bitmap fonts. Setters
 * that can change the extent of the text update the label and then call fit, which sizes the
 * widget where needed and centres the label in it. A size change from outside reaches fit through
 * onSizeChanged, and fitting_ stops the two from calling each other in a loop.
 */
#include "ui/text.h"

#include "ui/label_fit.h"

namespace ui {

Text::Text() {
  label_ = engine::Label::create("", 25);
  label_->setTextColor({255, 255, 255});
  addRenderer(label_, 0);
}

Text::Ptr Text::create(const std::string& text, const std::string& font, float fontSize) {
  auto t = std::make_shared<Text>();
  // Font and size go straight to the label, so the layout runs just once, in setString.
  t->label_->setFontName(font);
  t->label_->setFontSize(fontSize);
  t->setString(text);
  return t;
}

void Text::setString(const std::string& s) {
  label_->setString(s);
  fit();
}

void Text::setFontSize(float s) {
  label_->setFontSize(s);
  fit();
}

void Text::setFontName(const std::string& f) {
  label_->setFontName(f);
  fit();
}

void Text::setTextColor(engine::Color3 c) {
  // The base version is called by name: a plain setColor would come back here through the override
  // and never end.
  Widget::setColor(c);
  label_->setTextColor(c);
}

void Text::setColor(engine::Color3 c) { setTextColor(c); }

void Text::enableOutline(engine::Color3 c, int width) {
  label_->enableOutline(c, width);
  fit();
}

void Text::disableOutline() {
  label_->disableOutline();
  fit();
}

// The label takes both alignments at once, so the other axis is passed back as it stands.
void Text::setTextHorizontalAlignment(engine::TextHAlign a) { label_->setAlignment(a, label_->getVAlign()); }

void Text::setTextVerticalAlignment(engine::TextVAlign a) { label_->setAlignment(label_->getHAlign(), a); }

void Text::setContentSize(engine::Size s) {
  // Stored before the base call, since a fit triggered by the resize reads it. {200, 0} turns
  // automatic height on, {200, 60} turns it off.
  autoHeight_ = s.height <= 0;
  Widget::setContentSize(s);
}

void Text::fit() {
  if (!label_ || fitting_) return;
  fitting_ = true;
  // The widget is resized only when fitLabel hands back a size; centring comes after, as it uses
  // the final size.
  if (auto s = fitLabel(*label_, getContentSize(), isSizeExplicit(), autoHeight_)) setSizeInternal(*s);
  centreLabel(*label_, getContentSize());
  fitting_ = false;
}

void Text::onSizeChanged() { fit(); }

void Text::copySpecialProperties(const Widget& from) {
  auto& t = static_cast<const Text&>(from);
  autoHeight_ = t.autoHeight_;
  const engine::Label& l = *t.label_;
  label_->setFontName(l.getFontName());
  label_->setFontSize(l.getFontSize());
  label_->setTextColor(l.getTextColor());
  label_->setAlignment(l.getHAlign(), l.getVAlign());
  if (l.hasOutline()) label_->enableOutline(l.getOutlineColor(), l.getOutlineWidth());
  // Comes last because it runs fit, which needs the copied font, outline and autoHeight_ in place.
  setString(l.getString());
}

TextBMFont::TextBMFont() {
  label_ = engine::LabelBMFont::create("", "");
  addRenderer(label_, 0);
}

TextBMFont::Ptr TextBMFont::create(const std::string& text, const std::string& fnt) {
  auto t = std::make_shared<TextBMFont>();
  t->label_->setFntFile(fnt);
  t->setString(text);
  return t;
}

void TextBMFont::setString(const std::string& s) {
  label_->setString(s);
  fit();
}

void TextBMFont::setFntFile(const std::string& f) {
  label_->setFntFile(f);
  fit();
}

void TextBMFont::setColor(engine::Color3 c) {
  Widget::setColor(c);
  label_->setColor(c);
}

void TextBMFont::fit() {
  if (!label_ || fitting_) return;
  fitting_ = true;
  // An explicit size is left alone; otherwise the widget takes the label's size.
  if (!isSizeExplicit()) setSizeInternal(label_->getContentSize());
  centreLabel(*label_, getContentSize());
  fitting_ = false;
}

void TextBMFont::onSizeChanged() { fit(); }

void TextBMFont::copySpecialProperties(const Widget& from) {
  auto& t = static_cast<const TextBMFont&>(from);
  label_->setFntFile(t.label_->getFntFile());
  setString(t.label_->getString());
}

}  // namespace ui
