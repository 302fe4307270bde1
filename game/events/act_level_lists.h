// Level reward lists (Activity27, Activity10): rungs unlocked by the hero's
// level, claimed one after another. The list turns so that the next rung to
// claim stands first, the later ones follow and the claimed ones come last.
// Activity27 has a stock per rung for the whole server: a sold-out next rung
// is skipped by a claim the dialog sends itself, once per opening.
#pragma once
#include <string>
#include <vector>

#include "game/events/act_level_lists_replies.h"
#include "game/events/event_dialog.h"
#include "ui/widget.h"

namespace ui {
class ListView;
}

namespace game {

// A stock below 0 or exactly 99999 is unlimited.
bool unlimitedStock(double amount);
// The rung (1..n) shown at list position i (1..n) with `step` rungs claimed.
int levelListRung(int i, int n, int step);

enum class LevelRowState { Claim, SoldOut, Claimed, Reached, Locked };
// The state of list position i; `stock` for Activity27, soldOut when its rung has no stock left.
LevelRowState levelListRow(int i, int n, int step, int gift, bool stock, bool soldOut);

// Activity10: the rungs claimed from the claimed level (10 is rung 1, 15 rung 2),
// and the rungs reached at a hero level (rung k at level 5 x (k + 1)), both within n.
int act10Claimed(double level, int n);
int act10Reached(int ulv, int n);

class LevelRewardList : public EventDialog {
 public:
  struct Form {
    const char* all;
    const char* info;
    const char* claim;
    bool act27;  // stock, sold-out skip, table on every showing, set pieces by is_suit, mythic toast
  };
  LevelRewardList(std::string layout, int number, Form form)
      : EventDialog(std::move(layout), number, 5), form_(form) {}
  // An opening: the sold-out skip may run once again.
  void onShow() override;
  void getAllReward();
  void getMyReward();
  void refreshReward();
  void setItemInfo(ui::Widget& row, int i);
  void getReward();

  std::vector<LevelRung> allreward1;  // the server's table
  std::vector<LevelRung> allreward;   // turned: the next rung first
  bool haveTable = false;
  int step = 0;  // rungs claimed
  int gift = 0;  // rungs reached

 private:
  void build() override;
  void show();  // the work of a showing, without the opening's reset
  void skipSoldOut();
  void grant(const util::Json& rewards);
  void drawEntries(ui::ListView& items, const util::Json& rewards);
  Form form_;
  bool skipped_ = false;
  ui::Widget::Ptr row_, entry_;
  ui::ListView* list_ = nullptr;
};

class Activity27 final : public LevelRewardList {
 public:
  Activity27();
};

class Activity10 final : public LevelRewardList {
 public:
  Activity10();
};

}  // namespace game
