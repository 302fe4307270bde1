// The shop tab and the event dialogs that the shell opens: the event list,
// the charge screen, the gift window and the VIP page. Their content is TO BE
// FILLED IN by the events subsystem; what is here is what the shell relies on.
#pragma once
#include "game/shell/game_ui.h"

namespace game {

class ShopUI : public PlaceholderScreen {
 public:
  ShopUI(Client& client, GameUI& game) : PlaceholderScreen(client, "상점"), game_(game) {}
  void onShow(const util::Json*) override { game_.setMainHeaderVisible(true); }

 private:
  GameUI& game_;
};

// "ActivityList" (tab): "ad" the server news, "act" the event list.
class ActivityList : public PlaceholderDialog {
 public:
  ActivityList() : PlaceholderDialog("이벤트") {}
  using PlaceholderDialog::onShow;
  void onShow(const std::string& tab) { shownTab = tab; }
  std::string shownTab;
};

void registerEventDialogs(DialogRegistry& r);

}  // namespace game
