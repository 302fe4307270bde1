// The manor tab and the manor dialogs whose countdown markers the shell
// empties at logout. Their content is TO BE FILLED IN by the manor subsystem;
// what is here is what the shell relies on.
#pragma once
#include <string>

#include "game/shell/game_ui.h"

namespace game {

class Manor : public PlaceholderScreen {
 public:
  explicit Manor(Client& client) : PlaceholderScreen(client, "영지", {"btn_1"}) {}
  void onShow(const util::Json*) override;  // loads the manor ("getMyBuildInfo")
  // Non-empty while the screen's one-second countdown runs.
  std::string schedulerM;
};

class ManorMajor : public PlaceholderDialog {
 public:
  ManorMajor() : PlaceholderDialog("본성") {}
  std::string scheduler1, scheduler2, scheduler3, schedulerM;
};

class ManorBuildUp : public PlaceholderDialog {
 public:
  ManorBuildUp() : PlaceholderDialog("건물 업그레이드") {}
  std::string scheduler2;
};

void registerManorDialogs(DialogRegistry& r);

}  // namespace game
