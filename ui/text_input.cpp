/*
 * Hands the window's text events to at most one current target, dropping them when there is none,
 * and reports only changes between having one and not.
 */
#include "ui/text_input.h"

namespace ui {

void TextInputFocus::attach(TextInputTarget* t) {
  if (t == current_) return;
  bool was = current_ != nullptr;
  if (TextInputTarget* old = current_) {
    // Cleared before the callback, so isActive() reads false inside didDetach().
    current_ = nullptr;
    old->didDetach();
  }
  current_ = t;
  if (t) t->didAttach();
  if (was != (current_ != nullptr) && onActive_) onActive_(current_ != nullptr);
}

void TextInputFocus::detach(TextInputTarget* t) {
  if (!t || t != current_) return;
  current_ = nullptr;
  t->didDetach();
  if (onActive_) onActive_(false);
}

void TextInputFocus::insertText(const std::string& utf8) {
  if (current_) current_->insertText(utf8);
}

void TextInputFocus::deleteBackward() {
  if (current_) current_->deleteBackward();
}

void TextInputFocus::pressReturn() {
  if (current_) current_->pressReturn();
}

}  // namespace ui
