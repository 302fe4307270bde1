// The growth fund (Activity24): bought once for 999 gems, it then pays gems
// at every fifth hero level from 15 on, plus a one-time purchase bonus.
#pragma once
#include <map>
#include <string>

#include "game/events/act_claims_replies.h"
#include "game/events/event_dialog.h"
#include "ui/widget.h"

namespace ui {
class ListView;
}

namespace game {

// The rungs a claim-all sends at a hero level: those of 1..min(floor((lv-10)/5), rungs) not claimed.
std::vector<int> fundRungsToClaim(int ulv, int numreward, const std::map<std::string, int>& record);

class Activity24 final : public EventDialog {
 public:
  static constexpr double kPrice = 999;
  Activity24() : EventDialog("res/ui/activity24.json", 24, 5) {}
  void onShow() override;
  void BuyFund();
  void GetGift(int level, ui::Widget* row);
  void GetGift2(int level);
  void GetAllGift();
  void GetAllRewardInfo();

  int type = 0;
  std::map<int, double> allreward;
  std::map<std::string, int> info;
  bool hasInfo = false;
  int numreward = 0;

 private:
  void build() override;
  bool closesOnCharge() const override { return true; }
  void getInfo();
  void setItemInfo(ui::Widget& row, int k);
  void setItemInfo2(ui::Widget& row, int k);
  void drawRung(ui::Widget& row, int level);
  ui::Widget::Ptr row_;
  ui::ListView* list_ = nullptr;
};

}  // namespace game
