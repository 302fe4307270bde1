/*
 * Keeps the typed text apart from what the label shows. Edits change text_ and call refresh, which
 * each kind implements; showEntry then picks the text, the dots or the placeholder. Typing and
 * deleting also raise an event, while text set by code does not.
 */
#include "ui/text_entry.h"

#include "util/log.h"
#include "util/text.h"

namespace ui {

std::string passwordDots(const std::string& text) {
  std::string out;
  for (size_t i = 0, n = util::utf8Length(text); i < n; ++i) out += "\u25CF";
  return out;
}

namespace {

// Removes a whole code point, not a byte: "a한" is 4 bytes but 2 code points, and leaves "a".
std::string dropLastCodePoint(const std::string& s) {
  size_t n = util::utf8Length(s);
  return n == 0 ? s : util::utf8Prefix(s, n - 1);
}

// What still fits under a limit of `max` characters (0 or less: no limit).
std::string fitting(const std::string& current, const std::string& add, int max) {
  if (max <= 0) return add;
  size_t have = util::utf8Length(current);
  // Returning here also keeps the unsigned subtraction below from wrapping. With a limit of 14 and
  // 12 characters present, 5 typed ones are cut to 2.
  if (have >= static_cast<size_t>(max)) return "";
  return util::utf8Prefix(add, static_cast<size_t>(max) - have);
}

}  // namespace

TextEntry::TextEntry() {
  setTouchEnabled(true);
  label_ = engine::Label::create("", 25);
}

TextEntry::~TextEntry() {
  if (hasFocus()) focus_.get()->detach(this);
}

void TextEntry::setPlaceHolder(const std::string& t) {
  placeholder_ = t;
  refresh();
}

void TextEntry::insertText(const std::string& utf8) {
  // The filter runs first, so characters it drops use up none of the limit.
  std::string add = fitting(text_, filterTyped(utf8), limit_);
  if (add.empty()) return;
  text_ += add;
  // Refreshed before the event, so a listener reads the new text from the label.
  refresh();
  onEntryEvent(EntryEvent::Inserted);
}

void TextEntry::deleteBackward() {
  if (text_.empty()) return;
  text_ = dropLastCodePoint(text_);
  refresh();
  onEntryEvent(EntryEvent::Deleted);
}

void TextEntry::onExit() {
  releaseFocus();
  Widget::onExit();
}

void TextEntry::takeFocus() {
  if (!focus_.get()) {
    util::logWarn(std::string(getDescription()) + " " + getName() +
                  ": no text input focus, typing is not possible");
    return;
  }
  focus_.get()->attach(this);
}

void TextEntry::releaseFocus() {
  if (auto* f = focus_.get()) f->detach(this);
}

void TextEntry::onTouchEnded(const engine::Touch&, bool inside) {
  if (inside) takeFocus();
}

void TextEntry::setEntryText(const std::string& t) {
  text_ = limit_ > 0 ? util::utf8Prefix(t, static_cast<size_t>(limit_)) : t;
  refresh();
}

void TextEntry::setEntryLimit(int n) {
  limit_ = n;
  // Runs the present text through the new limit: "abcdef" under 4 becomes "abcd", and raising the
  // limit later does not bring the rest back.
  setEntryText(text_);
}

void TextEntry::setDots(bool on) {
  dots_ = on;
  refresh();
}

void TextEntry::setEntryTextColor(engine::Color3 c) {
  textColor_ = c;
  refresh();
}

void TextEntry::setEntryPlaceholderColor(engine::Color3 c) {
  placeholderColor_ = c;
  refresh();
}

void TextEntry::showEntry() {
  bool empty = text_.empty();
  label_->setTextColor(empty ? placeholderColor_ : textColor_);
  // The placeholder is shown as it is even when dots are on.
  label_->setString(empty ? placeholder_ : (dots_ ? passwordDots(text_) : text_));
}

void TextEntry::copyEntry(const TextEntry& from) {
  text_ = from.text_;
  placeholder_ = from.placeholder_;
  textColor_ = from.textColor_;
  placeholderColor_ = from.placeholderColor_;
  limit_ = from.limit_;
  dots_ = from.dots_;
  // The clone refers to the same focus but is not attached to it here.
  focus_ = from.focus_;
}

}  // namespace ui
