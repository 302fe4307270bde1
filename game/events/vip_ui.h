// The VIP page, the event dialog "Activity61" (also opened as "Vip"): the
// progress to the next VIP level, the privileges each level adds, and one
// discounted package per level, bought once for gems.
#pragma once
#include <string>
#include <vector>

#include "game/core/rich_element.h"
#include "game/events/event_dialog.h"

namespace ui {
class Text;
class Widget;
}  // namespace ui

namespace game {

struct VipPackage {
  int cost;
  const char* oldPrice;
  const char* newPrice;
  const char* award1;
  const char* award2;
};
// The package of VIP level 1-15; null for any other.
const VipPackage* vipPackage(int level);
// The privilege lines of a page as rich-text elements.
RichMessage vipPrivileges(Client& client, int page);

class Activity61 final : public EventDialog {
 public:
  Activity61() : EventDialog("res/ui/vip.json", 61, 0) {}
  void onShow() override;
  void changeVipPage(int d);
  void refreshAward();
  void getReward(int level);

  int curVip = 0;
  std::vector<int> buyInFo;

 private:
  void build() override;
  bool closesOnCharge() const override { return true; }
  bool bought(int level) const;
};

}  // namespace game
