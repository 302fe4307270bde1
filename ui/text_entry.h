// What the text-entry widgets (EditBox, TextField) have in common: the text
// and its placeholder, a length limit in characters (code points, so a Korean
// name of 14 letters fits a limit of 14), password dots, typing at the end and
// deleting the last character, and the keyboard focus a tap takes. Each kind
// adds its look, its events and the keys it accepts.
#pragma once
#include <memory>
#include <string>

#include "engine/drawables.h"
#include "ui/text_input.h"
#include "ui/widget.h"

namespace ui {

// A focus a widget uses, forgotten once the focus is gone.
class FocusRef {
 public:
  void set(TextInputFocus* f) {
    f_ = f;
    life_ = f ? f->lifetime() : std::weak_ptr<const bool>();
  }
  TextInputFocus* get() const { return life_.expired() ? nullptr : f_; }

 private:
  TextInputFocus* f_ = nullptr;
  std::weak_ptr<const bool> life_;
};

// Text shown for a password: one dot per character.
std::string passwordDots(const std::string& text);

class TextEntry : public Widget, public TextInputTarget {
 public:
  void setPlaceHolder(const std::string& t);
  const std::string& getPlaceHolder() const { return placeholder_; }
  // What is drawn: the text (dots for a password) or the placeholder.
  const std::string& getShownText() const { return label_->getString(); }
  engine::Label* getLabel() const { return label_.get(); }

  void setTextInputFocus(TextInputFocus* f) { focus_.set(f); }
  bool hasFocus() const { return focus_.get() && focus_.get()->current() == this; }

  // TextInputTarget. Typed text passes the kind's filter, then the limit; a
  // key that changes nothing reports nothing.
  void insertText(const std::string& utf8) final;
  void deleteBackward() final;
  void pressReturn() override { releaseFocus(); }
  void didAttach() final { onEntryEvent(EntryEvent::Attached); }
  void didDetach() final { onEntryEvent(EntryEvent::Detached); }

  void onExit() override;

 protected:
  enum class EntryEvent { Attached, Detached, Inserted, Deleted };

  TextEntry();
  // Gives the focus up. The kind's part is gone by then, so it hears nothing.
  ~TextEntry() override;

  // Each kind reports these as its own events. The default (also what runs
  // while the widget is destroyed) reports nothing.
  virtual void onEntryEvent(EntryEvent e) {}
  // What of the typed text the kind takes.
  virtual std::string filterTyped(const std::string& utf8) const = 0;
  // Shows the current state; called after every change.
  virtual void refresh() = 0;

  // Logs a line when there is no focus to take.
  void takeFocus();
  void releaseFocus();
  void onTouchEnded(const engine::Touch& t, bool inside) override;

  const std::string& entryText() const { return text_; }
  // The text as the game sets it: cut to the limit, no event.
  void setEntryText(const std::string& t);
  // 0 or less: no limit. A limit cuts a longer text already there.
  void setEntryLimit(int n);
  int entryLimit() const { return limit_; }
  void setDots(bool on);
  bool showsDots() const { return dots_; }
  void setEntryTextColor(engine::Color3 c);
  engine::Color3 entryTextColor() const { return textColor_; }
  void setEntryPlaceholderColor(engine::Color3 c);

  const engine::Label::Ptr& label() const { return label_; }
  // Puts the text (or the placeholder) and its colour on the label.
  void showEntry();
  // The shared state of a clone; the kind refreshes afterwards.
  void copyEntry(const TextEntry& from);

 private:
  engine::Label::Ptr label_;
  std::string text_, placeholder_;
  engine::Color3 textColor_{255, 255, 255}, placeholderColor_{128, 128, 128};
  int limit_ = 0;
  bool dots_ = false;
  FocusRef focus_;
};

}  // namespace ui
