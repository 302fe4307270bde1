// The manor tab and the manor dialogs whose countdown markers the shell
// empties at logout. Their content is TO BE FILLED IN by the manor subsystem;
// what is here is what the shell relies on.
#pragma once
#include <string>

#include "game/kit/placeholders.h"

namespace game {

class Manor : public PlaceholderScreen {
 public:
  explicit Manor(Client& client) : PlaceholderScreen(client, "영지", {"btn_1"}) {}
  void onShow(const util::Json*) override;  // loads the manor ("getMyBuildInfo")
  // The manor's countdowns (its own and its dialogs') end with the stay.
  void onLeaveGame() override;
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

// The manor subsystem's tab and dialogs.
void registerManor(Client& client);

}  // namespace game
