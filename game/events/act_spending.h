// The spending events: seven milestones of the gems spent in the event run
// with one claim button (Activity43), and five rungs of the gems spent today
// with a progress bar (Activity7).
#pragma once
#include <array>
#include <map>

#include "game/events/act_ladders.h"
#include "game/events/act_spending_replies.h"
#include "game/events/event_dialog.h"

namespace game {

inline constexpr std::array<double, 7> kAct43Milestones = {100, 500, 1000, 3000, 5000, 10000, 20000};

// The picture of one milestone: claimed (state 1), claimable (state 0 and reached), else not reached.
const char* spendingPicture(long long state, double total, double milestone);

class Activity43 final : public EventDialog {
 public:
  Activity43() : EventDialog("res/ui/activity43.json", 43, 5) {}
  void onShow() override;
  // Redraws from a state record; a record without v10 keeps the total shown before.
  void refreshInfo(const SpendingRecord& r);
  void getReward();
  double total = 0;

 private:
  void build() override;
};

// Today's spending ladder: the thresholds are those of the 100-gem charge ladder.
inline constexpr LadderRungs kLadder7 = kLadder20;
// The rungs a claimed step stands for, by ranges: below 100 none, below 500 one, ... from 5000 five.
int spendingClaimed(double step);
// The height of the progress bar at R rungs reached (0-5).
float spendingBarHeight(int reached);
enum class SpendMark { Yes, No, None };
// Rungs 1..C the claimed mark, up to R the claimable mark, above R none.
std::array<SpendMark, 5> spendingMarks(int reached, int claimed);

class Activity7 final : public EventDialog {
 public:
  Activity7() : EventDialog("res/ui/activity7.json", 7, 5) {}
  void onShow() override;
  void GetGift();
  int reached = 0;

 private:
  void build() override;
  void showMark(int k, SpendMark m);
};

}  // namespace game
