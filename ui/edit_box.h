// Text entry widgets: EditBox (made in code: a nine-slice background, a
// placeholder, an input mode) and TextField (from layouts). What they share,
// the focus, the limit in characters, password dots, typing and deleting, is
// in TextEntry.
#pragma once
#include "engine/drawables.h"
#include "ui/text_entry.h"

namespace ui {

// An entry box whose text, text colour, limit and focus live in TextEntry, reached here under the
// box's own method names. The box itself adds its background, two font sizes, the input settings
// and the listener. Change shared behaviour in TextEntry and TextField gets it too.
class EditBox : public TextEntry {
 public:
  using Ptr = std::shared_ptr<EditBox>;
  enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
  enum class InputFlag { None, Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
  enum class ReturnType { Default, Done, Send, Search, Go };
  enum class EventType { Began, Changed, Ended, Return };
  using EventListener = std::function<void(EditBox*, EventType)>;

  EditBox();
  static Ptr create(engine::Size size, const std::string& background = "", engine::Rect capInsets = {});
  const char* getDescription() const override { return "EditBox"; }

  void setBackground(const std::string& file, engine::Rect capInsets = {});
  const std::string& getBackground() const { return bg_.file; }
  void setFontName(const std::string& f);
  void setFontSize(float s);
  float getFontSize() const { return fontSize_; }
  // Colours are not stored in the box: the setter and getter both go through the base, so there is
  // no second copy to keep in step.
  void setFontColor(engine::Color3 c) { setEntryTextColor(c); }
  engine::Color3 getFontColor() const { return entryTextColor(); }
  void setPlaceholderFontColor(engine::Color3 c) { setEntryPlaceholderColor(c); }
  // Kept apart from the font size, with its own field. A caller who wants both alike sets both, as
  // the layout loader does for "fontSize".
  void setPlaceholderFontSize(float s);
  // 0 or less: no limit. A limit cuts a longer text already there.
  void setMaxLength(int n) { setEntryLimit(n); }
  int getMaxLength() const { return entryLimit(); }
  // Just stores the mode; text already in the box is not filtered again by this call.
  void setInputMode(InputMode m) { mode_ = m; }
  InputMode getInputMode() const { return mode_; }
  void setInputFlag(InputFlag f);
  InputFlag getInputFlag() const { return flag_; }
  // One flag is held at a time, so setting Sensitive after Password ends the password state.
  bool isPassword() const { return flag_ == InputFlag::Password; }
  void setReturnType(ReturnType r) { return_ = r; }
  ReturnType getReturnType() const { return return_; }

  void setText(const std::string& t) { setEntryText(t); }
  // A reference to the base's string, not a copy; copy it before changing the text if the old
  // value is still needed.
  const std::string& getText() const { return entryText(); }

  // There is one listener: a second call replaces the first.
  void setEventListener(EventListener fn) { listener_ = std::move(fn); }
  void openKeyboard() { takeFocus(); }
  void closeKeyboard() { releaseFocus(); }

  void pressReturn() override;

 protected:
  // A clone starts as a default-made box, so the constructor without arguments must leave a usable
  // widget for copySpecialProperties to fill in.
  Widget::Ptr createCloneInstance() const override { return std::make_shared<EditBox>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override;
  void onEntryEvent(EntryEvent e) override;
  std::string filterTyped(const std::string& utf8) const override;
  void refresh() override;

 private:
  void emit(EventType e);

  PictureSlot bg_;
  engine::ClippingRect::Ptr clip_;
  std::string font_;
  float fontSize_ = 25, placeholderSize_ = 25;
  InputMode mode_ = InputMode::Any;
  InputFlag flag_ = InputFlag::None;
  ReturnType return_ = ReturnType::Default;
  EventListener listener_;
};

// A text entry that shares the base's text and focus but keeps its limit as two values, a number
// and a switch.
class TextField : public TextEntry {
 public:
  using Ptr = std::shared_ptr<TextField>;
  enum class EventType { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };
  using EventListener = std::function<void(TextField*, EventType)>;

  TextField();
  static Ptr create(const std::string& placeholder = "", const std::string& font = "", float fontSize = 25);
  const char* getDescription() const override { return "TextField"; }

  void setString(const std::string& s) { setEntryText(s); }
  const std::string& getString() const { return entryText(); }
  void setPlaceHolderColor(engine::Color3 c) { setEntryPlaceholderColor(c); }
  void setTextColor(engine::Color3 c);
  engine::Color3 getTextColor() const { return entryTextColor(); }
  // A tint set through a plain Widget reaches the text colour, which is how "color" in a layout
  // colours a field.
  void setColor(engine::Color3 c) override { setTextColor(c); }
  void setFontSize(float s);
  // Read back from the label, which is the one holder of the size; EditBox keeps a field instead.
  float getFontSize() const { return label()->getFontSize(); }
  void setFontName(const std::string& f);
  void setTextHorizontalAlignment(engine::TextHAlign a);
  void setMaxLengthEnabled(bool on);
  bool isMaxLengthEnabled() const { return maxOn_; }
  void setMaxLength(int n);
  // Gives the stored number even while the limit is switched off, so ask isMaxLengthEnabled() too.
  int getMaxLength() const { return maxLength_; }
  void setPasswordEnabled(bool on) { setDots(on); }
  bool isPasswordEnabled() const { return showsDots(); }

  void addEventListener(EventListener fn) { listener_ = std::move(fn); }
  void attachWithIME() { takeFocus(); }
  void detachWithIME() { releaseFocus(); }

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<TextField>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override { refresh(); }
  void onEntryEvent(EntryEvent e) override;
  // One line: line breaks are dropped.
  std::string filterTyped(const std::string& utf8) const override;
  void refresh() override;

 private:
  bool maxOn_ = false;
  int maxLength_ = 0;
  bool fitting_ = false;
  EventListener listener_;
};

}  // namespace ui
