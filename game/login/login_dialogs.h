// The two dialogs of the login sequence: the character choice of an account
// with several characters, and the desktop's account dialog.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "game/kit/dialog_manager.h"
#include "game/login/login_replies.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class EditBox;
class Text;
class Widget;
}  // namespace ui
namespace platform {
class CredentialStore;
}

namespace game {

class ChoseAccounts final : public DialogBase {
 public:
  ChoseAccounts() : DialogBase("res/ui/Chose_accounts.json") {}
  void onShow(std::function<void()> continuation);
  using DialogModule::onShow;
  // Tapping card i (1-4).
  void pick(int i);

 private:
  void onLoad() override;
  struct Card {
    ::ui::Button* button = nullptr;
    ::ui::Widget* under = nullptr;
    ::ui::Widget* portrait = nullptr;
    ::ui::Text *name = nullptr, *job = nullptr, *zhanli = nullptr, *vip = nullptr;
  };
  std::array<Card, kCharacterCards> cards_{};
  std::function<void()> next_;
};

class LoginAccount final : public DialogBase {
 public:
  LoginAccount() : DialogBase("res/ui/login-account.json") {}
  void doLogin();
  ::ui::EditBox* account() const { return account_; }
  ::ui::EditBox* password() const { return password_; }
  ::ui::EditBox* phone() const { return phone_; }

 private:
  void onLoad() override;
  ::ui::EditBox* account_ = nullptr;
  ::ui::EditBox* password_ = nullptr;
  ::ui::EditBox* phone_ = nullptr;
};

// The login screen's dialogs, by name.
void registerLogin(Client& client);

}  // namespace game
