// The lucky number "Activity19": six face-down cards round the server's lucky
// number. A pick turns all six; the lucky numbers gathered run in cycles with
// three thresholds, and a threshold reached turns the board into a claim board
// whose middle card claims that phase's reward. Free picks a day by VIP level,
// then 50 gems a pick; a top-three board.
#pragma once
#include <vector>

#include "game/events/act_lucky_replies.h"
#include "game/events/event_dialog.h"

namespace game {

class Activity19 final : public EventDialog {
 public:
  static constexpr int kPrice = 50, kPicking = 7;
  Activity19() : EventDialog("res/ui/Activity19.json", 19, 0) {}
  void onShow() override;
  // Free picks a day: 3 + VIP level / 2, rounded to the nearest.
  static int freePicks(int vip);
  // Whether the state has reached a phase with the thresholds t (T1, T2, T3).
  static bool phaseReached(const LuckyState& s, const std::vector<double>& t);
  static double target(const LuckyState& s, const std::vector<double>& t);

  int Clasestate = 0;
  double free = 0;
  int vip = 3;
  int cost = 0;
  std::vector<double> num = {0, 0, 0};

 private:
  void build() override;
  void drawState(const LuckyState& s);
  void tap(int card);
  void pick(int card);
  void claim();
  void turn(int k, int picked, const std::string& number, bool reached);
  void setCards(bool touchable);
  void setLucks(bool shown);
};

}  // namespace game
