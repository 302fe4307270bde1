// Wishes and draws, one server-chosen prize a press: the couple wish
// "Activity37" (free wishes, wicks or 150 gems; six wish points for a wick),
// the search "Activity1" (gem and gold searches) and the jackpot draw
// "Activity64" (50 gems a draw, the day's draws growing with the VIP level).
#pragma once
#include <memory>
#include <string>

#include "game/core/rich_element.h"
#include "game/events/act_draws_replies.h"
#include "game/events/event_dialog.h"

namespace game {

class Activity37 final : public EventDialog {
 public:
  static constexpr int kPrice = 150;
  Activity37() : EventDialog("res/ui/activity37.json", 37, 5) {}
  void onShow() override;
  // The help page handed to "HelpDialog".
  static RichMessage helpPage(Client& c);
  WishRecord info;
  int costType = 0;  // how the wish under way is paid: 0 free, 1 gems, 2 wick
  // Whether a gem wish was confirmed in this stay in the game.
  bool confirmed() const;

 private:
  void build() override;
  void draw();
  void wish();
  void gemWish();
  void sendWish();
  std::weak_ptr<bool> confirmedStay_;  // the stay whose gem wish was confirmed
};

class Activity1 final : public EventDialog {
 public:
  Activity1() : EventDialog("res/ui/activity.json", 1, 5) {}
  void onShow() override;
  int count = 0;

 private:
  void build() override;
  bool closesOnCharge() const override { return true; }
  void search(const char* func);
  void drawCount();
};

class Activity64 final : public EventDialog {
 public:
  static constexpr int kPrice = 50;
  Activity64() : EventDialog("res/ui/activity64.json", 64, 0) {}
  void onShow() override;
  // 50 x (VIP level / 5 + 1), rounded down.
  static int dailyDraws(int vip);
  double v1 = 0;
  double award = 0;

 private:
  void build() override;
  void draw();
};

}  // namespace game
