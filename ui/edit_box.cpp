/*
 * Two text entry widgets built on the same entry code. EditBox has a nine-slice background, clips
 * its text and filters typing by input mode and capitals flag; TextField is a bare label that can
 * take its size from its text. In both, filterTyped decides what typed text becomes, onEntryEvent
 * passes entry events to the listener, and refresh shows the entry and lays out the label.
 */
#include "ui/edit_box.h"

#include <algorithm>
#include <cctype>

#include "ui/label_fit.h"
#include "util/text.h"

namespace ui {

// ---------------- EditBox ----------------

EditBox::EditBox() {
  // The label sits inside the clip, so text that runs past the padding is cut off. Order 10 keeps
  // it above the background at 0.
  clip_ = engine::ClippingRect::create({0, 0});
  clip_->addChild(label());
  addRenderer(clip_, 10);
  refresh();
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

void EditBox::setPlaceholderFontSize(float s) {
  placeholderSize_ = s;
  refresh();
}

void EditBox::setInputFlag(InputFlag f) {
  flag_ = f;
  // The capitals flags need nothing here; filterTyped reads them for text typed from then on.
  setDots(f == InputFlag::Password);
}

// Desktop keys stand in for the phone keyboards of each mode: only a
// multi-line box takes a line break, number pads take only their keys.
std::string EditBox::filterTyped(const std::string& in) const {
  std::string out;
  // Works on whole code points, so a multi-byte character is kept or dropped as one. Decimal turns
  // "-1.5a" into "1.5".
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
    // The cast is needed because islower is undefined for negative values, which the bytes of
    // non-ASCII letters can be where char is signed.
    if (!s.empty() && std::islower(static_cast<unsigned char>(s[0]))) s[0] = static_cast<char>(std::toupper(s[0]));
    return s;
  };
  const std::string& text = entryText();
  // Judged by the end of the present text, and only the first letter of the typed piece is raised:
  // after "ab ", typing "cd ef" gives "Cd ef".
  bool wordStart = text.empty() || text.back() == ' ' || text.back() == '\n';
  if (flag_ == InputFlag::InitialCapsAllCharacters) {
    for (auto& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  } else if (flag_ == InputFlag::InitialCapsWord && wordStart) {
    out = upperFirst(out);
  } else if (flag_ == InputFlag::InitialCapsSentence) {
    // Trailing blanks are skipped to find the last mark, but one must be there: after "Hi. "
    // typing "you" gives "You", after "Hi." it stays "you".
    std::string t = text;
    while (!t.empty() && (t.back() == ' ' || t.back() == '\n')) t.pop_back();
    bool sentenceStart = t.empty() || ((t.back() == '.' || t.back() == '!' || t.back() == '?') && wordStart);
    if (sentenceStart) out = upperFirst(out);
  }
  return out;
}

void EditBox::pressReturn() {
  // Closed before the report, so a listener that opens the keyboard again is not undone by this
  // call.
  closeKeyboard();
  emit(EventType::Return);
}

void EditBox::onEntryEvent(EntryEvent e) {
  switch (e) {
    case EntryEvent::Attached: return emit(EventType::Began);
    case EntryEvent::Detached: return emit(EventType::Ended);
    case EntryEvent::Inserted:
    case EntryEvent::Deleted: return emit(EventType::Changed);
  }
}

void EditBox::emit(EventType e) {
  // Calls a copy, so the listener may set another one while it runs.
  if (auto fn = listener_) fn(this, e);
}

void EditBox::refresh() {
  engine::Label& l = *label();
  bool empty = getText().empty();
  l.setFontName(font_);
  // Font, size and text must be set before the label's width is read below, or the shift would be
  // worked out from the old text.
  l.setFontSize(empty ? placeholderSize_ : fontSize_);
  showEntry();
  // The text stays inside the box; a text longer than the box shows its end,
  // where typing goes on.
  engine::Size s = getContentSize();
  // Clear of the frame's left rim (its nine-slice inset), so the first letter is not drawn on it.
  const float pad = std::max(5.0f, std::min(bg_.capInsets.x, s.width / 4));
  // With an inset of 20, a box 100 wide has pad 20 and room 60; one 60 wide has pad 15 and room
  // 30. Under 10 wide the difference is negative and room becomes 0.
  float room = std::max(0.0f, s.width - 2 * pad);
  clip_->setPosition(pad, 0);
  clip_->setContentSize({room, s.height});
  float w = l.getContentSize().width;
  l.setAnchorPoint({0, 0.5f});
  // Text 90 wide in a room of 60 starts at -30, which hides its beginning. A placeholder that is
  // too long keeps its start in view instead.
  l.setPosition(w > room && !empty ? room - w : 0, s.height / 2);
}

void EditBox::onSizeChanged() {
  fitPicture(bg_, getContentSize());
  refresh();
}

void EditBox::copySpecialProperties(const Widget& from) {
  auto& e = static_cast<const EditBox&>(from);
  copyEntry(e);
  font_ = e.font_;
  fontSize_ = e.fontSize_;
  placeholderSize_ = e.placeholderSize_;
  mode_ = e.mode_;
  flag_ = e.flag_;
  return_ = e.return_;
  setBackground(e.bg_.file, e.bg_.capInsets);
}

// ---------------- TextField ----------------

TextField::TextField() {
  addRenderer(label(), 0);
  refresh();
}

TextField::Ptr TextField::create(const std::string& placeholder, const std::string& font, float fontSize) {
  auto t = std::make_shared<TextField>();
  t->label()->setFontName(font);
  t->label()->setFontSize(fontSize);
  t->setPlaceHolder(placeholder);
  return t;
}

void TextField::setTextColor(engine::Color3 c) {
  Widget::setColor(c);
  setEntryTextColor(c);
}

void TextField::setFontSize(float s) {
  label()->setFontSize(s);
  refresh();
}

void TextField::setFontName(const std::string& f) {
  label()->setFontName(f);
  refresh();
}

void TextField::setTextHorizontalAlignment(engine::TextHAlign a) {
  label()->setAlignment(a, label()->getVAlign());
}

void TextField::setMaxLengthEnabled(bool on) {
  maxOn_ = on;
  // While the switch is off the limit passed on is 0, and maxLength_ is kept for when it is turned
  // on again.
  setEntryLimit(maxOn_ ? maxLength_ : 0);
}

void TextField::setMaxLength(int n) {
  maxLength_ = n;
  // A length set while the switch is off is only stored.
  setEntryLimit(maxOn_ ? maxLength_ : 0);
}

std::string TextField::filterTyped(const std::string& utf8) const {
  std::string in;
  // Going byte by byte cannot split a character, since the bytes of a multi-byte UTF-8 sequence
  // are never line break values.
  for (char c : utf8)
    if (c != '\n' && c != '\r') in += c;
  return in;
}

void TextField::onEntryEvent(EntryEvent e) {
  auto fn = listener_;
  if (!fn) return;
  switch (e) {
    case EntryEvent::Attached: return fn(this, EventType::AttachWithIME);
    case EntryEvent::Detached: return fn(this, EventType::DetachWithIME);
    case EntryEvent::Inserted: return fn(this, EventType::InsertText);
    case EntryEvent::Deleted: return fn(this, EventType::DeleteBackward);
  }
}

void TextField::refresh() {
  if (fitting_) return;
  // Keeps a size change made below from starting another fitting. It must be cleared on the way
  // out, or later refreshes would do nothing.
  fitting_ = true;
  showEntry();
  // The size is changed only when fitLabel returns one. Centring follows because it reads the
  // content size anew.
  if (auto s = fitLabel(*label(), getContentSize(), isSizeExplicit(), false)) setSizeInternal(*s);
  centreLabel(*label(), getContentSize());
  fitting_ = false;
}

void TextField::copySpecialProperties(const Widget& from) {
  auto& t = static_cast<const TextField&>(from);
  label()->setFontName(t.label()->getFontName());
  label()->setFontSize(t.label()->getFontSize());
  label()->setAlignment(t.label()->getHAlign(), t.label()->getVAlign());
  copyEntry(t);
  maxOn_ = t.maxOn_;
  maxLength_ = t.maxLength_;
  // The fonts and alignment were set on the label directly, so the fitting is done once here,
  // after everything is copied.
  refresh();
}

}  // namespace ui
