// The dialog "LoginGift": the reward of the seven-day login ladder, claimed with "getGift".
#pragma once
#include <functional>

#include "game/kit/dialog_manager.h"
#include "util/json.h"

namespace game {

class LoginGift final : public DialogModule {
 public:
  using Action = std::function<void()>;
  void create(Client& client) override;
  void onShow(Action onClose);
  using DialogModule::onShow;

  void claim();
  // Writes the labels from a day summary {day, coin, g, equip}; a refusal [code, message] says why.
  void showSummary(const util::Json& summary);

  // Where a granted piece of equipment goes (the bag's addEquipToBag, as new).
  std::function<void(const util::Json& equip)> addEquipToBag;

 private:
  Client* client_ = nullptr;
  Action onClose_;
};

}  // namespace game
