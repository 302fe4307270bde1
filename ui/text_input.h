// Keyboard text for edit boxes and text fields. The app owns one
// TextInputFocus (in its context) and feeds it the window's text events; the
// focus hands them to the widget that holds it.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace ui {

class TextInputTarget {
 public:
  virtual ~TextInputTarget() = default;
  virtual void insertText(const std::string& utf8) = 0;
  virtual void deleteBackward() = 0;
  // The return key.
  virtual void pressReturn() {}
  // The focus came or went.
  virtual void didAttach() {}
  virtual void didDetach() {}
};

class TextInputFocus {
 public:
  // Told when typing starts or stops, so the window can open or close its text input.
  using ActiveListener = std::function<void(bool active)>;

  // Gives the keyboard to t; the previous holder loses it first.
  void attach(TextInputTarget* t);
  // Takes it from t, if t holds it.
  void detach(TextInputTarget* t);
  void clear() { detach(current_); }
  TextInputTarget* current() const { return current_; }
  bool isActive() const { return current_ != nullptr; }
  void setActiveListener(ActiveListener fn) { onActive_ = std::move(fn); }

  // Input from the window.
  void insertText(const std::string& utf8);
  void deleteBackward();
  void pressReturn();

  // Expires when this focus is destroyed, so a widget outliving it does not touch it.
  std::weak_ptr<const bool> lifetime() const { return life_; }

 private:
  TextInputTarget* current_ = nullptr;
  std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
  ActiveListener onActive_;
};

}  // namespace ui
