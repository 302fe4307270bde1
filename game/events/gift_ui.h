// The gift window "Gift": the daily tasks and their chests, the growth gifts
// (claimed one by one) and the gift-code buttons.
#pragma once
#include <string>

#include "game/events/gift_replies.h"
#include "game/kit/guide.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
class ListView;
class Widget;
}  // namespace ui

namespace game {

// The texts of a growth-gift row's contents and of a claimed piece.
std::string giftEquipLevel(int lv);  // rounded down to a multiple of 5, held within 1 to 70
std::string giftGradeText(int grade, bool mythic);

class Gift : public DialogBase, public GuideIconOwner {
 public:
  static constexpr const char* kName = "Gift";
  Gift() : DialogBase("res/ui/dialog-gift-new.json") {}
  void onShow() override;
  void changeType(int tab);
  void setGrowTask();
  void refreshView(const Reply<GiftList>& reply);
  void setItemInfo(ui::Widget& row, const GiftEntry& gift);
  engine::Node* guideButton(const std::string& key) override;

  int type = -1;  // 0 daily, 1 growth, 2 the third button

 protected:
  void onLoad() override;
  // The daily tab: the tasks and their chests.
  virtual void setDailyTask();
  ui::ListView* list_ = nullptr;

 private:
  void claim(long long gid);
  ui::Button* tabs_[3] = {};
};

}  // namespace game
