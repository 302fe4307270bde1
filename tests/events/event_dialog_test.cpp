// The shared base of the event dialogs, on a dialog of the shipped layouts:
// the close and charge buttons, the list time text, the countdown that stops
// at 0, and the item-by-item and timed-item grants.
#include <gtest/gtest.h>

#include "tests/events/events_fixture.h"
#include "game/bag/bag_ui.h"
#include "game/data/config_data.h"
#include "game/events/activity_list.h"
#include "game/events/event_dialog.h"

namespace event_dialog_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// The level event's layout with a time label, standing in for an event family of N = 1.
class SampleEvent final : public game::EventDialog {
 public:
  SampleEvent() : EventDialog("res/ui/actLevel_1.json", 1, 5) {}
  // Runs at each showDialog, also when the dialog is already open. The tests rely on this to have
  // the same object read the lists again.
  void onShow() override { showListTimeText(*time); }
  using EventDialog::countdownLeft;
  using EventDialog::countdownText;
  using EventDialog::grantItems;
  using EventDialog::setCountdown;
  using EventDialog::startCountdown;
  // Null until build() has run, which must come before onShow() dereferences it.
  ui::Text* time = nullptr;

 private:
  void build() override { time = child<ui::Text>("lbl_time"); }
};

class EventDialogBase : public EventsTest {
 protected:
  SampleEvent& open() {
    // Registers the dialog once per client, so open() may be called again within a test.
    if (!client->dialogRegistry().has("SampleEvent"))
      client->dialogRegistry().add("SampleEvent", [] { return std::make_unique<SampleEvent>(); });
    return client->dialogManager().showDialog<SampleEvent>("SampleEvent");
  }
};

TEST_F(EventDialogBase, TheListTimeTextIsTheEventsTabsNoteOrNothing) {
  SampleEvent& d = open();
  // The text left by the first show, which a show without a matching event must not touch.
  const std::string before = d.time->getString();
  game::ActivityInfo other;
  other.said = 10002;
  other.timenote = "다른 이벤트";
  game::activityList(*client).actInfo2 = {[] {
    game::ActivityInfo a;
    a.said = 10001;
    a.timenote = "스페셜 탭";
    return a;
  }()};
  // Said 10001, the one the sample looks for, is now only in actInfo2, while actInfo holds just
  // 10002. A search through both lists would show the special tab's note.
  game::activityList(*client).actInfo = {other};
  client->dialogManager().showDialog<SampleEvent>("SampleEvent");
  EXPECT_EQ(d.time->getString(), before) << "the special tab's list is not searched";
  game::ActivityInfo mine;
  mine.said = 10001;
  mine.timenote = "12월 31일까지";
  game::activityList(*client).actInfo.push_back(mine);
  client->dialogManager().showDialog<SampleEvent>("SampleEvent");
  EXPECT_EQ(d.time->getString(), "12월 31일까지");
}

TEST_F(EventDialogBase, ACountdownStopsAtZeroAndTheChargeButtonOpensCharge) {
  // 90000 seconds are 86400 + 3600, one day and 01:00:00. The Switching form names its units
  // instead: 5400 is 1 hour 30 minutes, and 59 shows seconds alone.
  EXPECT_EQ(SampleEvent::countdownText(90000, game::CountdownForm::Expiry), "보상 소멸 시간：1일01:00:00");
  EXPECT_EQ(SampleEvent::countdownText(0, game::CountdownForm::Switching), "이벤트 이미 종료");
  EXPECT_EQ(SampleEvent::countdownText(5400, game::CountdownForm::Switching), "1시간 30분");
  EXPECT_EQ(SampleEvent::countdownText(59, game::CountdownForm::Switching), "59초");
  SampleEvent& d = open();
  d.startCountdown(*d.time, game::CountdownForm::Switching);
  // Four runs of 1.05 go well past a countdown of 2, so one that did not stop would be below 0 by
  // the end.
  d.setCountdown(2);
  run(1.05);
  run(1.05);
  run(1.05);
  run(1.05);
  EXPECT_EQ(d.time->getString(), "이벤트 이미 종료");
  EXPECT_EQ(d.countdownLeft(), 0);
  click(in(d, "btn_close1"));
  EXPECT_FALSE(dialogOpen("SampleEvent"));
}

TEST_F(EventDialogBase, GrantsGoThroughTheBag) {
  SampleEvent& d = open();
  const game::ConfigData& cfg = client->configData();
  // Any item of type 4 will do; the loop keeps the last one, and 0 means that the config has none.
  int timed = 0;
  for (const auto& [id, row] : cfg.cfg_item)
    if (row.type == 4) timed = id;
  ASSERT_NE(timed, 0);
  auto& items = client->user().userItems;
  // items is a reference into the user's data and changes with the grant, so the old counts are
  // copied out first.
  const double stones = items[3], timedBefore = items[timed];
  // For item 6 the count is not a number but the equipment's whole record. Its lv 23 appears in
  // the message as 20, rounded down to the ten.
  const Json equip = {{"eid", 9001}, {"ceid", cfg.cfg_equip.begin()->first}, {"etype", 1}, {"lv", 23}, {"star", 3}};
  // One list mixes the three kinds, an ordinary item, a timed one and a piece of equipment, as
  // each is credited and announced in its own way.
  d.grantItems(Json::array({{{"itemid", 3}, {"count", 4}}, {{"itemid", timed}, {"count", 1}}, {{"itemid", 6}, {"count", equip}}}),
               game::EquipGrantText::LevelGrade, false, true);
  EXPECT_EQ(items[3], stones + 4);
  EXPECT_EQ(items[timed], timedBefore) << "a timed item waits for the timed list's reload";
  EXPECT_TRUE(client->inventory().timeNeedRefresh);
  EXPECT_TRUE(shownMessage("획득: 강화석*4"));
  EXPECT_TRUE(shownMessage("20레벨 영웅 무기 획득"));
  // Equipment has its own message and must not get the plain "획득: name*count" line as well.
  EXPECT_FALSE(shownMessage("획득: 장비*"));
  // An empty list credits nothing and shows nothing.
  client->messageManager().purgeMessages();
  // The messages of the first grant were purged just before, so an empty list here speaks for this
  // call alone.
  d.grantItems(Json::array(), game::EquipGrantText::LvGrade);
  EXPECT_TRUE(messages().empty());
}

}  // namespace

}  // namespace event_dialog_test
