// The gift window "Gift": the daily tasks and their chests, the growth gifts
// (claimed one by one) and the gift-code buttons.
#pragma once
#include <string>

#include "game/events/gift_replies.h"
#include "game/events/task_ui.h"
#include "game/kit/guide.h"
#include "game/kit/screen_base.h"
#include "game/kit/tabs.h"

namespace ui {
class Button;
class ListView;
class Widget;
}  // namespace ui

namespace game {

// The texts of a growth-gift row's contents and of a claimed piece.
std::string giftEquipLevel(int lv);  // rounded down to a multiple of 5, held within 1 to 70
std::string giftGradeText(int grade, bool mythic);

class Gift final : public DialogBase, public GuideIconOwner {
 public:
  static constexpr const char* kName = "Gift";
  Gift() : DialogBase("res/ui/dialog-gift-new.json") {}
  void onShow() override;
  void changeType(int tab);
  void setGrowTask();
  void refreshView(const Reply<GiftList>& reply);
  void setItemInfo(ui::Widget& row, const GiftEntry& gift);
  engine::Node* guideButton(const std::string& key) override;

  // The daily tab (task_ui.cpp): the tasks and their chests.
  void setDailyTask();
  void setDevoteGift(const std::vector<int>& states);
  void getGiftAll(int points);
  void setItemInfo2(ui::Widget& row, const TaskEntry& task);

  int type = -1;  // 0 daily, 1 growth, 2 the third button
  std::map<int, TaskEntry> taskData;
  double total = 0;

 private:
  void onLoad() override;
  void claim(long long gid);
  void goTask(int tid);
  // The item-by-item grant of the daily rewards ("획득: %s*%s").
  void grantEach(const util::Json& rewards);
  ui::ListView* list_ = nullptr;
  engine::Size listSize_;  // the layout's, the daily tasks' list under the strip
  ui::Button* tabs_[3] = {};
  Tabs tabStrip_;  // the look of the tabs above
};

}  // namespace game
