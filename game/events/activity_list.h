// The event list "ActivityList": the server news, the running events and the
// special events, one banner row per event; a tap asks the server whether the
// event is open and opens its dialog. The object lives for the whole run and
// keeps the last loaded lists, from which the event dialogs take their time
// texts.
#pragma once
#include <string>
#include <vector>

#include "game/events/activity_replies.h"
#include "game/kit/screen_base.h"
#include "game/kit/tabs.h"

namespace ui {
class Button;
class ListView;
class ScrollView;
class Widget;
}  // namespace ui

namespace game {

// The dialog that a banner of the event said opens: "ActLevel_%d" above 20000,
// "Activity%d" from 10001 to 20000, none (empty) up to 10000.
std::string activityDialogName(long long said);

class ActivityList final : public DialogBase {
 public:
  static constexpr const char* kName = "ActivityList";
  ActivityList() : DialogBase("res/ui/activey-list.json") {}
  using DialogModule::onShow;
  // "act" the events tab, "ad" the news, "lv" the special tab; anything else changes nothing.
  void onShow(const std::string& tab);

  void getNews();
  void getActivity();
  void getSpecialAct();
  void setItemInfo(ui::Widget& row, const ActivityInfo& info);

  // The last successful lists of the events tab and the special tab (kept over logouts).
  std::vector<ActivityInfo> actInfo, actInfo2;
  std::string shownTab;

 private:
  void onLoad() override;
  void chooseTab(int tab);  // 0 news, 1 events, 2 special
  void loadList(bool special);
  void openEvent(const ActivityInfo& info);
  ui::Button* tabs_[3] = {};
  Tabs tabStrip_;  // the look of the tabs above
  ui::ScrollView* report_ = nullptr;
  ui::ListView* list_ = nullptr;
  ui::ListView* special_ = nullptr;
  ui::Widget* pvm_ = nullptr;
};

// The run-long event list object (made without its layout when missing).
ActivityList& activityList(Client& client);

}  // namespace game
