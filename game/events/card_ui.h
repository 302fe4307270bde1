// The card draws: three cards face down, the server decides what the turned
// one hides and its price, and the player may buy it.
//   Activity3  the mid-autumn mystery gift (a gift number packs the offer)
//   Activity9  the card opening with free opens a day
//   Activity5  the gem-package card with paid refreshes and two milestones
//   Activity17 the singles-day gauge: three choices fill it, a full one flips a card
#pragma once
#include "game/events/card_replies.h"
#include "game/events/event_dialog.h"

namespace game {

// The offer packed in a gift number: id × 10,000,000 + price × 1000 + amount × 10 + card.
struct GiftNumber {
  long long id = 0, price = 0, amount = 0, card = 0;
};
GiftNumber unpackGift(long long value);
// The name of a mythic offer of a slot: "신화 " and the slot's name, boots "신화 신발".
std::string mythicOfferName(long long slot);

class Activity3 final : public EventDialog {
 public:
  Activity3() : EventDialog("res/ui/activity3.json", 3, 0) {}
  void onShow() override;
  long long midgift = 0;

 private:
  void build() override;
  void counter(long long midnum);
  void draw();
  void turn(int k);
  void drawOffer(int p, const GiftNumber& g);
};

class Activity9 final : public EventDialog {
 public:
  Activity9() : EventDialog("res/ui/activity9.json", 9, 0) {}
  void onShow() override;
  CardRecord card;

 private:
  void build() override;
  void counter(long long num);
  void draw();
  void turn(int k);
  void setCardsTouchable(bool on);
};

// "가격: %s%s": the price and its currency word ("대량의 금화" for digit 1, else "젬").
std::string packagePriceText(long long price);

class Activity5 final : public EventDialog {
 public:
  Activity5() : EventDialog("res/ui/activity5.json", 5, 0) {}
  void onShow() override;
  PackageRecord record;

 private:
  void build() override;
  void draw();
  void turn(int k);
  void setCardsTouchable(bool on);
};

// The gauge as shown: 100 from 10000, 99 above 9900, else the hundredth part rounded.
int gaugeDisplay(long long index);
// The message of a choice's gain.
std::string choiceMessage(int choice, long long gain);

class Activity17 final : public EventDialog {
 public:
  Activity17() : EventDialog("res/ui/Activity_Singles_Day.json", 17, 0) {}
  void onShow() override;
  long long index = 0, index1 = 0;
  int type = 0;

 private:
  void build() override;
  void drawGauge(long long gauge);
  void setChoices(bool on);
  void choose(int c);
  void flip();
  void credit(const util::Json& rewards);
};

}  // namespace game
