// Reward rungs claimed one after another, each unlocked by a count the player
// raises elsewhere: the days on which the player charged (Activity47,
// Activity4) or the hero's level (Activity27, Activity10). Only the next rung
// can be claimed; a rung reached behind an unclaimed one waits. Every rung is
// a row of `list_reward`, and its rewards rows of the row's own `list_item`.
#pragma once
#include <string>
#include <vector>

#include "game/events/event_dialog.h"
#include "ui/widget.h"

namespace ui {
class ListView;
class Text;
}

namespace game {

// --- charge-day lists

enum class DayRowState { Claim, Claimed, Reached, Locked };
// Rung k (needing k charge days) with `step` rungs claimed and `days` charge days.
DayRowState chargeDayRow(int k, int step, int days);
// The rungs a charge-day list shows: every rung, or only the unclaimed ones.
std::vector<int> chargeDayRungs(int rungs, int step, bool listClaimed);

class ChargeDayList : public EventDialog {
 public:
  struct Form {
    const char* info;
    const char* claim;
    const char* row;
    const char* entry;
    const char* title;  // the row title, "%d" the rung
    bool listClaimed;   // every rung with the claimed ones as "이미 수령" (Activity47), or only the unclaimed
    bool equipAsGift;   // equipment entries drawn as a gift with its name and count (Activity47)
  };
  ChargeDayList(std::string layout, int number, Form form) : EventDialog(std::move(layout), number, 5), form_(form) {}
  void onShow() override;
  void refreshReward();
  void setItemInfo(ui::Widget& row, int k);
  void getReward();

  util::Json allreward;  // rung k's reward list at k - 1; null until fetched in this creation
  int step = 0;          // rungs claimed
  int gift = 0;          // charge days

 private:
  void build() override;
  void drawEntry(ui::Widget& entry, const util::Json& reward);
  Form form_;
  ui::Widget::Ptr row_, entry_;
  ui::ListView* list_ = nullptr;
  ui::Text* days_ = nullptr;
};

class Activity47 final : public ChargeDayList {
 public:
  Activity47();
};

class Activity4 final : public ChargeDayList {
 public:
  Activity4();
};

}  // namespace game
