// The discount events sold for gems:
//   Activity11  the opening discount packages: five tabs with the server's
//               stock and price, its note and a countdown to the offer's end
//   Activity46  the bargain shop: two offers, rerolled free a few times a day
//               by VIP level and then for 10 gems, bought together for 288 gems
//   Activity49  three discounted items at the server's prices
#pragma once
#include <string>

#include "game/events/discount_replies.h"
#include "game/events/event_dialog.h"

namespace game {

// Free rerolls a day of the bargain shop at a VIP level.
int freeRerolls(int vip);
inline constexpr int kRerollPrice = 10;
inline constexpr int kBargainPrice = 288;
// The picture of an offer: a rune (id 1000 and up) by its class and grade, else the item's.
std::string offerPicture(long long itemid);

class Activity11 final : public EventDialog {
 public:
  Activity11() : EventDialog("res/ui/gift-zhekou.json", 11, 5) {}
  void onShow() override;
  void chooseTab(int i);
  // Kept for the whole run: the tab on show (2 before the first choice) and the last packages.
  int type = 2;
  std::vector<PackageInfo> giftinfo;

 private:
  void build() override;
  void markTab(int i);
  void drawTab(int i);
  void onInfo(int i, const Act11Info& r);
  void buy();
};

class Activity46 final : public EventDialog {
 public:
  Activity46() : EventDialog("res/ui/activity46.json", 46, 5) {}
  void onShow() override;
  int timeFree = 0, timeMax = 0, timeLeft = 0;

 private:
  void build() override;
  void redraw(const BargainRecord& r);
  void reroll();
  void sendReroll(bool paid);
  void buy();
  void sendBuy();
  // Asked once: later paid rerolls and purchases go on without the alert. They
  // are forgotten when the player leaves the game (the layout is built anew).
  bool rerollConfirmed_ = false, buyConfirmed_ = false;
};

class Activity49 final : public EventDialog {
 public:
  Activity49() : EventDialog("res/ui/activity49.json", 49, 10) {}
  void onShow() override;
  MedalPrices price{};

 private:
  void build() override;
  void showPrices();
  void buy(int i);
};

}  // namespace game
