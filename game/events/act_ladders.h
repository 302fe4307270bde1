// The five-rung charge ladders (Activity12, Activity20, Activity28): how far
// the charged gems have come, which rungs are claimed, claimable or locked,
// and one claim button whose rung the server decides; and the charge-point
// ladder with a daily package (Activity14).
#pragma once
#include <array>
#include <string>

#include "game/events/event_dialog.h"
#include "game/events/ladder_replies.h"

namespace game {

using LadderRungs = std::array<double, 5>;
inline constexpr LadderRungs kLadder12 = {90, 300, 1000, 3000, 5000};
inline constexpr LadderRungs kLadder20 = {100, 500, 1000, 3000, 5000};

// The number of thresholds the total reaches (0-5).
int ladderReached(double total, const LadderRungs& rungs);
// k when the step is the threshold of rung k; with countSteps a step of 1-5 is the count itself; else 0.
int ladderClaimed(double step, const LadderRungs& rungs, bool countSteps);

enum class RungState { Claimed, Claimable, Locked };
// Rows 1..C claimed, C+1..R claimable, R+1..5 locked, drawn in this order.
std::array<RungState, 5> ladderRows(int reached, int claimed);

class LadderDialog : public EventDialog {
 public:
  struct Form {
    const char* info;
    const char* claim;
    const char* rewardTexts;  // null: inside the info reply
    const char* numField;
    const char* stepField;
    LadderRungs rungs;
    bool countSteps;
    EquipGrantText equipText;
  };
  LadderDialog(std::string layout, int number, Form form) : EventDialog(std::move(layout), number, 5), form_(form) {}
  void onShow() override;
  void Refreshinfo();
  void GetAllRewardInfo();
  void GetGift();

  double cost = 0;
  double step = 0;

 protected:
  void build() override;
  // The row pictures of one state.
  virtual void drawRow(int k, RungState s) = 0;
  void showRewardTexts(const std::array<util::Json, 5>& lists);
  Form form_;
};

class Activity12 final : public LadderDialog {
 public:
  Activity12();
  void onShow() override;

 private:
  void build() override;
  void drawRow(int k, RungState s) override;
};

class Activity20 final : public LadderDialog {
 public:
  Activity20();
  void onShow() override;

 private:
  void drawRow(int k, RungState s) override;
};

class Activity28 final : public LadderDialog {
 public:
  Activity28();

 private:
  void drawRow(int k, RungState s) override;
};

}  // namespace game

namespace game {

// The charge-point ladder with a daily package (Activity14): one rung at a
// time, its package claimed once a day; a charge point is 10 gems.
inline constexpr LadderRungs kLadder14 = {50, 100, 300, 500, 1000};
// 0-5 for a step of 0, 50, 100, 300, 500 or 1000; 0 for any other value.
int packageClaimed(double step);
// What the next package still needs, in gems: max((threshold - points) x 10, 0).
double packageShortfall(double threshold, double points);

class Activity14 final : public EventDialog {
 public:
  Activity14() : EventDialog("res/ui/activity14.json", 14, 5) {}
  void onShow() override;
  void GetGift();
  void GetCostGift(int n);

  int isget = 2;  // 2 until the first reply
  long long gift = 0;

 private:
  void build() override;
  void showSlots(const util::Json& rewards);
};

}  // namespace game
