// Text entry widgets: EditBox (made in code: a nine-slice background, a
// placeholder, an input mode) and TextField (from layouts). Both take their
// keys from a TextInputFocus; a tap on them takes the focus. Lengths are in
// characters (code points), so a Korean name of 14 letters fits a limit of 14.
#pragma once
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

class EditBox : public Widget, public TextInputTarget {
 public:
  using Ptr = std::shared_ptr<EditBox>;
  enum class InputMode { Any, EmailAddress, Numeric, PhoneNumber, Url, Decimal, SingleLine };
  enum class InputFlag { None, Password, Sensitive, InitialCapsWord, InitialCapsSentence, InitialCapsAllCharacters };
  enum class ReturnType { Default, Done, Send, Search, Go };
  enum class EventType { Began, Changed, Ended, Return };
  using EventListener = std::function<void(EditBox*, EventType)>;

  EditBox();
  ~EditBox() override;
  static Ptr create(engine::Size size, const std::string& background = "", engine::Rect capInsets = {});
  const char* getDescription() const override { return "EditBox"; }

  void setBackground(const std::string& file, engine::Rect capInsets = {});
  const std::string& getBackground() const { return bg_.file; }
  void setFontName(const std::string& f);
  void setFontSize(float s);
  float getFontSize() const { return fontSize_; }
  void setFontColor(engine::Color3 c);
  engine::Color3 getFontColor() const { return fontColor_; }
  void setPlaceHolder(const std::string& t);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setPlaceholderFontColor(engine::Color3 c);
  void setPlaceholderFontSize(float s);
  // 0 or less: no limit. A limit cuts a longer text already there.
  void setMaxLength(int n);
  int getMaxLength() const { return maxLength_; }
  void setInputMode(InputMode m) { mode_ = m; }
  InputMode getInputMode() const { return mode_; }
  void setInputFlag(InputFlag f);
  InputFlag getInputFlag() const { return flag_; }
  bool isPassword() const { return flag_ == InputFlag::Password; }
  void setReturnType(ReturnType r) { return_ = r; }
  ReturnType getReturnType() const { return return_; }

  void setText(const std::string& t);
  const std::string& getText() const { return text_; }
  // What is drawn: the text (dots for a password) or the placeholder.
  const std::string& getShownText() const { return label_->getString(); }
  engine::Label* getLabel() const { return label_.get(); }

  void setEventListener(EventListener fn) { listener_ = std::move(fn); }
  void setTextInputFocus(TextInputFocus* f) { focus_.set(f); }
  void openKeyboard();
  void closeKeyboard();
  bool hasFocus() const { return focus_.get() && focus_.get()->current() == this; }

  // TextInputTarget
  void insertText(const std::string& utf8) override;
  void deleteBackward() override;
  void pressReturn() override;
  void didAttach() override;
  void didDetach() override;

  void onExit() override;

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<EditBox>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override;
  void onTouchEnded(const engine::Touch& t, bool inside) override;

 private:
  void refresh();
  void emit(EventType e);
  std::string filter(const std::string& in) const;

  PictureSlot bg_;
  engine::ClippingRect::Ptr clip_;
  engine::Label::Ptr label_;
  std::string text_, placeholder_, font_;
  float fontSize_ = 25, placeholderSize_ = 25;
  engine::Color3 fontColor_{255, 255, 255}, placeholderColor_{128, 128, 128};
  int maxLength_ = 0;
  InputMode mode_ = InputMode::Any;
  InputFlag flag_ = InputFlag::None;
  ReturnType return_ = ReturnType::Default;
  EventListener listener_;
  FocusRef focus_;
};

class TextField : public Widget, public TextInputTarget {
 public:
  using Ptr = std::shared_ptr<TextField>;
  enum class EventType { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };
  using EventListener = std::function<void(TextField*, EventType)>;

  TextField();
  ~TextField() override;
  static Ptr create(const std::string& placeholder = "", const std::string& font = "", float fontSize = 25);
  const char* getDescription() const override { return "TextField"; }

  void setString(const std::string& s);
  const std::string& getString() const { return text_; }
  void setPlaceHolder(const std::string& t);
  const std::string& getPlaceHolder() const { return placeholder_; }
  void setPlaceHolderColor(engine::Color3 c);
  void setTextColor(engine::Color3 c);
  engine::Color3 getTextColor() const { return textColor_; }
  void setColor(engine::Color3 c) override { setTextColor(c); }
  void setFontSize(float s);
  float getFontSize() const { return label_->getFontSize(); }
  void setFontName(const std::string& f);
  void setTextHorizontalAlignment(engine::TextHAlign a);
  void setMaxLengthEnabled(bool on);
  bool isMaxLengthEnabled() const { return maxOn_; }
  void setMaxLength(int n);
  int getMaxLength() const { return maxLength_; }
  void setPasswordEnabled(bool on);
  bool isPasswordEnabled() const { return password_; }
  const std::string& getShownText() const { return label_->getString(); }

  void addEventListener(EventListener fn) { listener_ = std::move(fn); }
  void setTextInputFocus(TextInputFocus* f) { focus_.set(f); }
  void attachWithIME();
  void detachWithIME();
  bool hasFocus() const { return focus_.get() && focus_.get()->current() == this; }

  void insertText(const std::string& utf8) override;
  void deleteBackward() override;
  void pressReturn() override { detachWithIME(); }
  void didAttach() override;
  void didDetach() override;

  void onExit() override;

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<TextField>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override;
  void onTouchEnded(const engine::Touch& t, bool inside) override;

 private:
  void refresh();
  void emit(EventType e);
  engine::Label::Ptr label_;
  std::string text_, placeholder_;
  engine::Color3 textColor_{255, 255, 255}, placeholderColor_{128, 128, 128};
  bool maxOn_ = false;
  int maxLength_ = 0;
  bool password_ = false;
  bool fitting_ = false;
  EventListener listener_;
  FocusRef focus_;
};

}  // namespace ui
