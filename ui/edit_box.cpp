#include "ui/edit_box.h"

#include <algorithm>
#include <cctype>

#include "ui/label_fit.h"
#include "util/log.h"
#include "util/text.h"

namespace ui {

std::string passwordDots(const std::string& text) {
  std::string out;
  for (size_t i = 0, n = util::utf8Length(text); i < n; ++i) out += "\u25CF";
  return out;
}

static std::string dropLastCodePoint(const std::string& s) {
  size_t n = util::utf8Length(s);
  return n == 0 ? s : util::utf8Prefix(s, n - 1);
}

// What still fits under a limit of `max` characters (0 or less: no limit).
static std::string fitting(const std::string& current, const std::string& add, int max) {
  if (max <= 0) return add;
  size_t have = util::utf8Length(current);
  if (have >= static_cast<size_t>(max)) return "";
  return util::utf8Prefix(add, static_cast<size_t>(max) - have);
}

// ---------------- EditBox ----------------

EditBox::EditBox() {
  setTouchEnabled(true);
  label_ = engine::Label::create("", fontSize_);
  clip_ = engine::ClippingRect::create({0, 0});
  clip_->addChild(label_);
  addRenderer(clip_, 10);
  refresh();
}

EditBox::~EditBox() {
  listener_ = nullptr;
  if (hasFocus()) focus_.get()->detach(this);
}

EditBox::Ptr EditBox::create(engine::Size size, const std::string& background, engine::Rect capInsets) {
  auto e = std::make_shared<EditBox>();
  e->setContentSize(size);
  e->setBackground(background, capInsets);
  return e;
}

void EditBox::setBackground(const std::string& file, engine::Rect capInsets) {
  bg_.file = file;
  bg_.scale9 = true;
  bg_.capInsets = capInsets;
  updatePicture(bg_, 0);
  fitPicture(bg_, getContentSize());
}

void EditBox::setFontName(const std::string& f) {
  font_ = f;
  refresh();
}

void EditBox::setFontSize(float s) {
  fontSize_ = s;
  refresh();
}

void EditBox::setFontColor(engine::Color3 c) {
  fontColor_ = c;
  refresh();
}

void EditBox::setPlaceHolder(const std::string& t) {
  placeholder_ = t;
  refresh();
}

void EditBox::setPlaceholderFontColor(engine::Color3 c) {
  placeholderColor_ = c;
  refresh();
}

void EditBox::setPlaceholderFontSize(float s) {
  placeholderSize_ = s;
  refresh();
}

void EditBox::setMaxLength(int n) {
  maxLength_ = n;
  if (n > 0 && util::utf8Length(text_) > static_cast<size_t>(n)) text_ = util::utf8Prefix(text_, n);
  refresh();
}

void EditBox::setInputFlag(InputFlag f) {
  flag_ = f;
  refresh();
}

void EditBox::setText(const std::string& t) {
  text_ = maxLength_ > 0 ? util::utf8Prefix(t, static_cast<size_t>(maxLength_)) : t;
  refresh();
}

void EditBox::openKeyboard() {
  if (!focus_.get()) {
    util::logWarn("EditBox " + getName() + ": no text input focus, typing is not possible");
    return;
  }
  focus_.get()->attach(this);
}

void EditBox::closeKeyboard() {
  if (auto* f = focus_.get()) f->detach(this);
}

// Desktop keys stand in for the phone keyboards of each mode: only a
// multi-line box takes a line break, number pads take only their keys.
std::string EditBox::filter(const std::string& in) const {
  std::string out;
  for (char32_t c : util::utf8Decode(in)) {
    if ((c == '\n' || c == '\r') && mode_ != InputMode::Any) continue;
    if (mode_ == InputMode::Numeric && !(c >= '0' && c <= '9')) continue;
    if (mode_ == InputMode::Decimal && !((c >= '0' && c <= '9') || c == '.')) continue;
    if (mode_ == InputMode::PhoneNumber && !((c >= '0' && c <= '9') || std::u32string_view(U"+-*#() ").find(c) != std::u32string_view::npos))
      continue;
    out += util::utf8Encode(std::u32string(1, c));
  }
  if (out.empty()) return out;
  auto upperFirst = [](std::string s) {
    if (!s.empty() && std::islower(static_cast<unsigned char>(s[0]))) s[0] = static_cast<char>(std::toupper(s[0]));
    return s;
  };
  bool wordStart = text_.empty() || text_.back() == ' ' || text_.back() == '\n';
  if (flag_ == InputFlag::InitialCapsAllCharacters) {
    for (auto& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  } else if (flag_ == InputFlag::InitialCapsWord && wordStart) {
    out = upperFirst(out);
  } else if (flag_ == InputFlag::InitialCapsSentence) {
    std::string t = text_;
    while (!t.empty() && (t.back() == ' ' || t.back() == '\n')) t.pop_back();
    bool sentenceStart = t.empty() || ((t.back() == '.' || t.back() == '!' || t.back() == '?') && wordStart);
    if (sentenceStart) out = upperFirst(out);
  }
  return out;
}

void EditBox::insertText(const std::string& utf8) {
  std::string add = fitting(text_, filter(utf8), maxLength_);
  if (add.empty()) return;
  text_ += add;
  refresh();
  emit(EventType::Changed);
}

void EditBox::deleteBackward() {
  if (text_.empty()) return;
  text_ = dropLastCodePoint(text_);
  refresh();
  emit(EventType::Changed);
}

void EditBox::pressReturn() {
  closeKeyboard();
  emit(EventType::Return);
}

void EditBox::didAttach() { emit(EventType::Began); }
void EditBox::didDetach() { emit(EventType::Ended); }

void EditBox::onExit() {
  closeKeyboard();
  Widget::onExit();
}

void EditBox::onTouchEnded(const engine::Touch&, bool inside) {
  if (inside) openKeyboard();
}

void EditBox::emit(EventType e) {
  if (auto fn = listener_) fn(this, e);
}

void EditBox::refresh() {
  if (!label_) return;
  bool empty = text_.empty();
  label_->setFontName(font_);
  label_->setFontSize(empty ? placeholderSize_ : fontSize_);
  label_->setTextColor(empty ? placeholderColor_ : fontColor_);
  label_->setString(empty ? placeholder_ : (isPassword() ? passwordDots(text_) : text_));
  // The text stays inside the box; a text longer than the box shows its end,
  // where typing goes on.
  engine::Size s = getContentSize();
  const float pad = 5;
  float room = std::max(0.0f, s.width - 2 * pad);
  clip_->setPosition(pad, 0);
  clip_->setContentSize({room, s.height});
  float w = label_->getContentSize().width;
  label_->setAnchorPoint({0, 0.5f});
  label_->setPosition(w > room && !empty ? room - w : 0, s.height / 2);
}

void EditBox::onSizeChanged() {
  fitPicture(bg_, getContentSize());
  refresh();
}

void EditBox::copySpecialProperties(const Widget& from) {
  auto& e = static_cast<const EditBox&>(from);
  font_ = e.font_;
  fontSize_ = e.fontSize_;
  placeholderSize_ = e.placeholderSize_;
  fontColor_ = e.fontColor_;
  placeholderColor_ = e.placeholderColor_;
  placeholder_ = e.placeholder_;
  maxLength_ = e.maxLength_;
  mode_ = e.mode_;
  flag_ = e.flag_;
  return_ = e.return_;
  focus_ = e.focus_;
  text_ = e.text_;
  setBackground(e.bg_.file, e.bg_.capInsets);
}

// ---------------- TextField ----------------

TextField::TextField() {
  setTouchEnabled(true);
  label_ = engine::Label::create("", 25);
  addRenderer(label_, 0);
  refresh();
}

TextField::~TextField() {
  listener_ = nullptr;
  if (hasFocus()) focus_.get()->detach(this);
}

TextField::Ptr TextField::create(const std::string& placeholder, const std::string& font, float fontSize) {
  auto t = std::make_shared<TextField>();
  t->label_->setFontName(font);
  t->label_->setFontSize(fontSize);
  t->setPlaceHolder(placeholder);
  return t;
}

void TextField::setString(const std::string& s) {
  text_ = maxOn_ && maxLength_ > 0 ? util::utf8Prefix(s, static_cast<size_t>(maxLength_)) : s;
  refresh();
}

void TextField::setPlaceHolder(const std::string& t) {
  placeholder_ = t;
  refresh();
}

void TextField::setPlaceHolderColor(engine::Color3 c) {
  placeholderColor_ = c;
  refresh();
}

void TextField::setTextColor(engine::Color3 c) {
  Widget::setColor(c);
  textColor_ = c;
  refresh();
}

void TextField::setFontSize(float s) {
  label_->setFontSize(s);
  refresh();
}

void TextField::setFontName(const std::string& f) {
  label_->setFontName(f);
  refresh();
}

void TextField::setTextHorizontalAlignment(engine::TextHAlign a) { label_->setAlignment(a, label_->getVAlign()); }

void TextField::setMaxLengthEnabled(bool on) {
  maxOn_ = on;
  setString(text_);
}

void TextField::setMaxLength(int n) {
  maxLength_ = n;
  setString(text_);
}

void TextField::setPasswordEnabled(bool on) {
  password_ = on;
  refresh();
}

void TextField::attachWithIME() {
  if (!focus_.get()) {
    util::logWarn("TextField " + getName() + ": no text input focus, typing is not possible");
    return;
  }
  focus_.get()->attach(this);
}

void TextField::detachWithIME() {
  if (auto* f = focus_.get()) f->detach(this);
}

void TextField::insertText(const std::string& utf8) {
  std::string in;
  for (char c : utf8)
    if (c != '\n' && c != '\r') in += c;
  std::string add = fitting(text_, in, maxOn_ ? maxLength_ : 0);
  if (add.empty()) return;
  text_ += add;
  refresh();
  emit(EventType::InsertText);
}

void TextField::deleteBackward() {
  if (text_.empty()) return;
  text_ = dropLastCodePoint(text_);
  refresh();
  emit(EventType::DeleteBackward);
}

void TextField::didAttach() { emit(EventType::AttachWithIME); }
void TextField::didDetach() { emit(EventType::DetachWithIME); }

void TextField::onExit() {
  detachWithIME();
  Widget::onExit();
}

void TextField::onTouchEnded(const engine::Touch&, bool inside) {
  if (inside) attachWithIME();
}

void TextField::emit(EventType e) {
  if (auto fn = listener_) fn(this, e);
}

void TextField::refresh() {
  if (!label_ || fitting_) return;
  fitting_ = true;
  bool empty = text_.empty();
  label_->setTextColor(empty ? placeholderColor_ : textColor_);
  label_->setString(empty ? placeholder_ : (password_ ? passwordDots(text_) : text_));
  if (auto s = fitLabel(*label_, getContentSize(), isSizeExplicit(), false)) setSizeInternal(*s);
  centreLabel(*label_, getContentSize());
  fitting_ = false;
}

void TextField::onSizeChanged() { refresh(); }

void TextField::copySpecialProperties(const Widget& from) {
  auto& t = static_cast<const TextField&>(from);
  label_->setFontName(t.label_->getFontName());
  label_->setFontSize(t.label_->getFontSize());
  label_->setAlignment(t.label_->getHAlign(), t.label_->getVAlign());
  textColor_ = t.textColor_;
  placeholderColor_ = t.placeholderColor_;
  placeholder_ = t.placeholder_;
  maxOn_ = t.maxOn_;
  maxLength_ = t.maxLength_;
  password_ = t.password_;
  focus_ = t.focus_;
  setString(t.text_);
}

}  // namespace ui
