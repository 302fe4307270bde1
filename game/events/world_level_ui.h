// The world-level bonus experience (Activity31): the world level, the gap to
// the hero's level and the experience waiting, claimed free, doubled for gold
// or fivefold for gems.
#pragma once
#include <string>

#include "game/events/event_dialog.h"
#include "game/events/world_level_replies.h"

namespace game {

// The clock label: counting up below an hour, claimable from an hour (or at the cap, -1).
std::string act31ClockText(double time);

class Activity31 final : public EventDialog {
 public:
  static constexpr double kHourCoins = 20000;
  static constexpr double kHourGems = 15;
  Activity31() : EventDialog("res/ui/activity31.json", 31, 5, "pnl_3") {}
  void onShow() override;
  void refresh();
  void claim(int kind);

  WorldLevelInfo expInfo;
  int isSee = 0;
  double leftTime = 0;
  double time = 0;
  double allExp = 0;
  int expType = 0;

 private:
  void build() override;
  void send31(int kind);
};

}  // namespace game
