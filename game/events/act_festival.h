// The festival collections "Activity6" (holiday foods) and "Activity8"
// (national-day collectibles): five kinds of collectibles counted, three
// combinations cashed in, and the detail sheet "Chihuoitem" on one kind, where
// a single collectible is handed in for its reward.
#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "game/events/act_festival_replies.h"
#include "game/events/event_dialog.h"

namespace game {

// What the detail sheet shows and sends for the event that opened it.
struct SheetTexts {
  const char* handIn;
  std::array<const char*, 5> names;    // of kinds 1-5
  std::array<const char*, 5> rewards;  // the reward text of kinds 1-5
  const char* picture;                 // "{}" the kind + 1
  const char* title;
  const char* text;                    // "{}" the name, then the reward
};

// An event dialog that opens the detail sheet on its collectibles.
class FestivalEvent : public EventDialog {
 public:
  FestivalEvent(std::string layout, int id, const SheetTexts& sheet)
      : EventDialog(std::move(layout), id, 0), activity_id(id), sheet_(sheet) {}
  const SheetTexts& sheet() const { return sheet_; }
  const char* rewardText(int kind) const { return sheet_.rewards[static_cast<size_t>(std::clamp(kind, 1, 5) - 1)]; }
  const int activity_id;

 protected:
  void openSheet(int button);

 private:
  const SheetTexts& sheet_;
};

class CollectionEvent : public FestivalEvent {
 public:
  CollectionEvent(std::string layout, int id, const char* info, const char* comb, const SheetTexts& sheet)
      : FestivalEvent(std::move(layout), id, sheet), info_(info), comb_(comb) {}
  void onShow() override;
  std::array<double, 5> counts{};

 private:
  void build() override;
  const char* info_;
  const char* comb_;
};

class Activity6 final : public CollectionEvent {
 public:
  static const SheetTexts kSheet;
  Activity6() : CollectionEvent("res/ui/activity6.json", 6, "getChihuoInfo", "getChihuoComb", kSheet) {}
};

class Activity8 final : public CollectionEvent {
 public:
  static const SheetTexts kSheet;
  Activity8() : CollectionEvent("res/ui/activity8.json", 8, "getGuoqingInfo", "getGuoqingComb", kSheet) {}
};

// The pumpkin exchange.
class Activity15 final : public FestivalEvent {
 public:
  static const SheetTexts kSheet;
  Activity15() : FestivalEvent("res/ui/activity15.json", 15, kSheet) {}
  void onShow() override;
  // A reward list of an exchange: the candies (item 0) announced only, the rest credited.
  void grantExchange(const util::Json& list);

 private:
  void build() override;
};

// The boss summon: 10 candies call the boss, whose fall is played a blow a second.
class Activity16 final : public EventDialog {
 public:
  static constexpr double kBossHp = 10000;
  Activity16() : EventDialog("res/ui/activity16.json", 16, 0) {}
  void onShow() override;
  bool fighting() const { return fighting_; }
  double hp() const { return hp_; }

 private:
  void build() override;
  bool closesOnCharge() const override { return true; }
  void summon();
  void startFight(const std::vector<double>& blows);
  void tick();
  void endFight();
  // The call button takes no press from the call to the end of its fight, in
  // whichever build of the layout is up then.
  void showCallButton();
  void drawFight();
  double hp_ = 0;
  size_t next_ = 0;
  bool calling_ = false;  // a call sent, its blows not yet come
  bool fighting_ = false;
  std::vector<double> blows_;
};

// The detail sheet, opened inside the event dialog with the button number.
class Chihuoitem final : public DialogBase {
 public:
  Chihuoitem() : DialogBase("res/ui/chihuodetail.json") {}
  using DialogModule::onShow;
  void onShow() override {}
  void onShow(int button, FestivalEvent& event);
  int type = 0;

 private:
  void onLoad() override;
  void handIn();
  void closeSheet();
  FestivalEvent* event_ = nullptr;
};

}  // namespace game
