// The two dialogs of the login sequence: the character choice of an account
// with several characters, and the desktop's account dialog.
#pragma once
#include <functional>
#include <string>

#include "game/kit/dialog_manager.h"

namespace ui {
class EditBox;
}
namespace platform {
class CredentialStore;
}

namespace game {

class ChoseAccounts final : public DialogModule {
 public:
  void create(Client& client) override;
  void onShow(std::function<void()> continuation);
  using DialogModule::onShow;
  // Tapping card i (1-4).
  void pick(int i);

 private:
  Client* client_ = nullptr;
  std::function<void()> next_;
};

class LoginAccount final : public DialogModule {
 public:
  void create(Client& client) override;
  void doLogin();
  ::ui::EditBox* account() const { return account_; }
  ::ui::EditBox* password() const { return password_; }
  ::ui::EditBox* phone() const { return phone_; }

 private:
  Client* client_ = nullptr;
  ::ui::EditBox* account_ = nullptr;
  ::ui::EditBox* password_ = nullptr;
  ::ui::EditBox* phone_ = nullptr;
};

// The login screen's dialogs, by name.
void registerLogin(Client& client);

}  // namespace game
