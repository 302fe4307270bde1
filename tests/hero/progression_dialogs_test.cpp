// The progression dialogs through the program's own wiring and shipped layouts,
// with the replies given by command name: the rune buys and their charges, the
// fuse rate and result panel, the exchange lists; the medal view, the star-up
// and a class-skill upgrade whose medal bonus is in force at once; the change's
// gem test; element power's caps, research prices and kept gems.
#include <gtest/gtest.h>

#include "tests/bag/bag_fixture.h"
#include "engine/drawables.h"
#include "game/data/colors.h"
#include "game/data/stat_formulas.h"
#include "game/bag/item_detail.h"
#include "game/hero/power_ele_ui.h"
#include "game/hero/senior_ui.h"
#include "game/hero/skill_upgrade_ui.h"
#include "game/kit/rich_helpers.h"
#include "ui/list_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace progression_dialogs_test {

namespace {

using bagtest::BagTest;
using util::Json;

// Shared helpers for the tests below. A test enters with a chosen bag and level, opens a dialog,
// taps its controls and plays the server by hand, so the state between a request and its answer
// can be checked too. ASSERT macros inside these void helpers leave the helper only; the test
// itself runs on after such a failure.
class ProgressionDialogs : public BagTest {
 protected:
  template <class T>
  T& open(const std::string& name) {
    return client->dialogManager().showDialog<T>(name);
  }
  // Answers the last request of func with the whole result array.
  void reply(const std::string& func, const Json& result) {
    // Taking the last request matters where a test sends the same command several times. The outer
    // 1 is the envelope; result brings its own code in front, so a refusal by the command itself
    // still travels inside a successful envelope.
    auto v = requestsFor(func);
    ASSERT_FALSE(v.empty()) << func << " was not sent";
    s.http.answerOk(v.back(), Json::array({1, result}).dump());
    frame();
  }
  void yes() {
    auto* alert = client->alertManager().curAlert();
    ASSERT_NE(alert, nullptr);
    tap(ui::find(alert->root.get(), "btn_yes"));
  }
  // An alert object alone does not count: its root must also be running in the scene. That is what
  // lets a test show that a question was not asked again.
  bool alertUp() {
    auto* alert = client->alertManager().curAlert();
    return alert && alert->root && alert->root->isRunning();
  }
  std::string alertText() {
    auto* alert = client->alertManager().curAlert();
    return alert ? textUnder(*alert->root) : "";
  }
  // Builds n separate entries of count 1, not one entry of count n, because the buy replies list
  // each rune on its own.
  static Json runes(int id, int n) {
    Json out = Json::array();
    for (int i = 0; i < n; ++i) out.push_back({{"itemid", id}, {"count", 1}});
    return out;
  }
  // A property without an entry reads as 0, so a difference taken before and after a change also
  // works when there was no bonus at first.
  static double prop(const game::PropTable& t, int k) {
    auto it = t.find(k);
    return it == t.end() ? 0 : it->second;
  }
  // The count test comes first because operator[] would insert a zero entry into the very bag
  // under test.
  double items(int id) { return user().userItems.count(id) ? user().userItems[id] : 0; }
  ui::Text* text(game::DialogModule& d, const std::string& name) { return ui::child<ui::Text>(d.ui.get(), name); }
};

// Both prices are run through one loop, starting from 10000 gems: 10000 - 1500 leaves 8500, then
// 8500 - 2500 leaves 6000. The first price is the full 2500 less 40 %.
TEST_F(ProgressionDialogs, TenBuysCost1500ThenTheFull2500AndCreditElevenRunesAnimatingTen) {
  enterWith(Json::array(), Json::array(), Json::array(), 60);
  user().ug = 10000;
  auto& d = open<game::SkillUpgrade>("SkillUpgrade");
  reply("getFuwenInfo", Json::array({1, 1, 0, 40}));
  EXPECT_EQ(text(d, "lbm_ug2")->getString(), "1500");
  EXPECT_EQ(text(d, "lb_ten")->getString(), "첫 구매 40% 할인，1500젬만 소비");
  EXPECT_EQ(text(d, "lbm_ug1")->getString(), "280");
  struct Case {
    const char* ask;
    double gemsAfter;
  } cases[] = {{"첫 구매 40% 할인，1500젬만 소비", 8500}, {"구매 시, 2500젬 소비", 6000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ask);
    // The first buy starts from btn_ten; once that button is no longer shown, the repeat button
    // has to be used instead.
    tapShown(d.ui->isRunning() && shown("btn_ten") ? "btn_ten" : "btn_again");
    EXPECT_NE(alertText().find(c.ask), std::string::npos) << alertText();
    yes();
    // The featured rune goes first, followed by ten runes cycling through 1011 to 1014. With i %
    // 4, rune 1013 comes up at i = 2 and i = 6, the third and seventh of the ten.
    Json list = runes(1013, 1);
    for (int i = 0; i < 10; ++i) list.push_back({{"itemid", 1011 + i % 4}, {"count", 1}});
    reply("buyFuwenTen", Json::array({1, list}));
    EXPECT_EQ(user().ug, c.gemsAfter);
    // Ten runes fly into the rune area; the eleventh is the featured one.
    EXPECT_EQ(ui::find(d.ui.get(), "pnl_rune")->getChildren().size(), 10u);
    // Holds after the first buy as well: the discount is used up at once and the label already
    // names the full price for the next one.
    EXPECT_EQ(text(d, "lbm_ug_cost")->getString(), "2500");
  }
  EXPECT_EQ(items(1013), 2 + 2 * 2);  // the featured rune and runes 3 and 7 of each buy
  // Eleven runes from each of two buys make 22. The featured rune is credited like the others,
  // although it is left out of the ten that fly.
  EXPECT_EQ(items(1011) + items(1012) + items(1013) + items(1014), 22);
  // The featured panel shows 2 s after the buy and goes 2 s later.
  auto* best = ui::find(d.ui.get(), "pnl_best");
  // Only single frames have passed since the last buy, so the panel must still be hidden. Each run
  // of 2.1 s below then steps just past one 2 s limit.
  EXPECT_FALSE(best->isVisible());
  run(2.1);
  EXPECT_TRUE(best->isVisible());
  run(2.1);
  EXPECT_FALSE(best->isVisible());
}

// Each placed rune adds 20 % to the rate. The fuse is then played once as a failure, whose panel
// is tapped away, and once as a success, whose panel is left to time out.
TEST_F(ProgressionDialogs, FiveGradeTwoRunesShowAFullRateInGreenAndTheResultGoesAfterTwoSecondsOrATap) {
  enterWith(Json::array(), Json::array({{{"itemid", 1012}, {"count", 5}}}), Json::array(), 60);
  auto& d = open<game::SkillUpgrade>("SkillUpgrade");
  reply("getFuwenInfo", Json::array({1, 1, 1, 0}));
  tapShown("btn_big_2");
  // No rune of a grade: a message, the slots as they were.
  tapShown("btn_3");
  reply("getFuwenByLevel", Json::array({1, Json::array()}));
  EXPECT_TRUE(shownMessage("해당 등급 룬이 없습니다."));
  EXPECT_EQ(d.upgradeState, 0);
  tapShown("btn_2");
  // The server lists seven runes, but there are five slots and five runes in the bag, so the count
  // must stop at 0.
  reply("getFuwenByLevel", Json::array({1, Json::array({1012, 1012, 1012, 1012, 1012, 1012, 1012})}));
  EXPECT_EQ(items(1012), 0) << "placed runes leave the bag's count, at most five";
  auto* rate = text(d, "lb_ronghe");
  EXPECT_EQ(rate->getString(), "성공률：100%");
  EXPECT_EQ(rate->getTextColor(), game::colors::Green);
  // Taking one back: four placed, 80 in blue.
  tapShown("img_5");
  EXPECT_EQ(rate->getString(), "성공률：80%");
  EXPECT_EQ(rate->getTextColor(), game::colors::BlueE);
  EXPECT_EQ(items(1012), 1);
  // For rune 1012 a learnt 1013 is enough, so the first fuse asks nothing. In the second case
  // neither 101 nor 2015 covers it, the latter being a high grade of a different rune, so the
  // question appears.
  struct Case {
    int code;
    Json list;
    const char* panel;
    bool tapIt;
    Json learnt;  // the player's skills: the warning asks only while the rune's own skill is below its grade
    bool asks;
  } cases[] = {{2, Json::array({{{"itemid", 9}, {"count", 40}}}), "pnl_fail", true, Json::array({1013, 201}), false},
               {1, runes(1013, 1), "pnl_success", false, Json::array({101, 2015}), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    // The first case uses the four runes still placed from above. Its fuse empties the slots and
    // puts the state back to 0, so the second case has to fill them again.
    if (d.upgradeState == 0) {
      tapShown("btn_2");
      reply("getFuwenByLevel", Json::array({1, Json::array({1012, 1012, 1012, 1012})}));
    }
    user().allSkill = c.learnt;
    // Requests of earlier cases stay in the list, so the check compares against this count: in the
    // second case it stays at 1 until the question is answered.
    size_t sentBefore = requestsFor("upgradeFuwen1").size();
    tapShown("btn_ronghe");
    // Without the question the fuse goes out at once.
    EXPECT_EQ(requestsFor("upgradeFuwen1").size(), sentBefore + (c.asks ? 0 : 1));
    if (c.asks) {
      EXPECT_NE(alertText().find("아직 배우지 않은 룬 스킬이 있습니다"), std::string::npos);
      yes();
    }
    auto v = requestsFor("upgradeFuwen1");
    // Slot 5 was emptied before, and an empty slot leaves no gap in the string: four ids joined by
    // commas.
    EXPECT_EQ(params("upgradeFuwen1"), Json::array({"1012,1012,1012,1012"}));
    s.http.answerOk(v.back(), Json::array({1, Json::array({c.code, c.list, 40})}).dump());
    frame();
    ASSERT_NE(shown(c.panel), nullptr);
    if (c.code == 2) {
      EXPECT_EQ(text(d, "lb_fail")->getString(), "획득：40 룬 파편");
    }
    if (c.tapIt) {
      tapShown(c.panel);
    } else {
      run(2.1);
    }
    EXPECT_EQ(shown(c.panel), nullptr);
    EXPECT_EQ(rate->getString(), "성공률：0%");
  }
  // The rune comes from the success and the 40 shards from the failure, so each result credited
  // its own list just once.
  EXPECT_EQ(items(1013), 1);
  EXPECT_EQ(items(9), 40);
}

// Placing a rune takes it out of the bag's count on the client before any fuse is sent, so each
// way of closing has to undo that. The second pass starts from the bag the first one left, and so
// relies on all three runes being back.
TEST_F(ProgressionDialogs, PlacedRunesGoBackToTheBagHoweverTheDialogCloses) {
  enterWith(Json::array(), Json::array({{{"itemid", 1012}, {"count", 3}}}), Json::array(), 60);
  struct Case {
    const char* what;
    std::function<void()> closeIt;
  } cases[] = {{"its close button", [&] { tapShown("btn_close2"); }},
               {"all dialogs closed", [&] { client->dialogManager().closeAllDialog(); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    open<game::SkillUpgrade>("SkillUpgrade");
    reply("getFuwenInfo", Json::array({1, 1, 1, 0}));
    tapShown("btn_big_2");
    tapShown("btn_2");
    reply("getFuwenByLevel", Json::array({1, Json::array({1012, 1012, 1012})}));
    EXPECT_EQ(items(1012), 0);
    c.closeIt();
    EXPECT_EQ(items(1012), 3);
    EXPECT_FALSE(dialogOpen("SkillUpgrade"));
  }
}

// Follows the slots by hand through a whole cycle. The first rune placed fixes the grade for the
// rest, and taking the last one back lifts that limit. upgradeState is 0 with nothing placed, 1
// with grade-2 runes and 2 with a grade-5 rune, which makes shards instead of a higher rune.
TEST_F(ProgressionDialogs, AnEmptySlotPicksARuneFromTheBagAndAFilledSlotGivesItBack) {
  enterWith(Json::array(),
            Json::array({{{"itemid", 1012}, {"count", 2}},
                         {{"itemid", 2012}, {"count", 1}},
                         {{"itemid", 1013}, {"count", 1}},
                         {{"itemid", 1015}, {"count", 1}},
                         {{"itemid", 9}, {"count", 40}}}),
            Json::array(), 60);
  auto& d = open<game::SkillUpgrade>("SkillUpgrade");
  reply("getFuwenInfo", Json::array({1, 1, 1, 40}));
  tapShown("btn_big_2");
  auto* rate = text(d, "lb_ronghe");
  // The picker is looked up again at each call, since it closes after a pick and is opened anew
  // for the next slot.
  auto picker = [&]() -> game::ItemSelect& {
    return dynamic_cast<game::ItemSelect&>(*client->dialogManager().find("ItemSelect"));
  };
  auto pick = [&](int id) {
    engine::Node* cell = shown("item_select_" + std::to_string(id));
    ASSERT_NE(cell, nullptr) << id << " is not offered";
    tap(ui::find(cell, "btn_select"));
  };
  // Sorts a copy, so the check does not depend on the picker's display order and leaves its own
  // list untouched.
  auto offered = [&] {
    std::vector<int> v = picker().listed;
    std::sort(v.begin(), v.end());
    return v;
  };
  // Nothing placed: every rune of the bag, whatever its job or grade, and no other item.
  tapShown("img_3");
  ASSERT_TRUE(dialogOpen("ItemSelect"));
  EXPECT_EQ(offered(), (std::vector<int>{1012, 1013, 1015, 2012}));
  pick(2012);
  EXPECT_FALSE(dialogOpen("ItemSelect"));
  // fuWenList counts from 0, so slot img_3 is index 2.
  EXPECT_EQ(d.fuWenList[2], 2012);
  EXPECT_EQ(items(2012), 0);
  EXPECT_EQ(d.selectFuWenLv, 2);
  EXPECT_EQ(d.upgradeState, 1);
  EXPECT_EQ(rate->getString(), "성공률：20%");
  EXPECT_EQ(text(d, "lb_slot_3")->getString(), "정조준");
  // One placed: only runes of its grade.
  tapShown("img_1");
  // 1013 and 1015 drop out by grade. 2012 has the right grade, but its only copy is already in
  // slot 3.
  EXPECT_EQ(offered(), (std::vector<int>{1012}));
  pick(1012);
  EXPECT_EQ(items(1012), 1);
  EXPECT_EQ(rate->getString(), "성공률：40%");
  // newFuWenList holds the filled slots packed together in slot order, not in the order of
  // placing: 1012 from slot 1 comes before 2012 from slot 3, though 2012 was placed first.
  EXPECT_EQ(d.newFuWenList, (std::vector<int>{1012, 2012}));
  // A filled slot gives its rune back; the last one taken back leaves nothing placed.
  tapShown("img_3");
  EXPECT_EQ(items(2012), 1);
  EXPECT_EQ(rate->getString(), "성공률：20%");
  tapShown("img_1");
  EXPECT_EQ(items(1012), 2);
  EXPECT_EQ(d.upgradeState, 0);
  EXPECT_EQ(d.selectFuWenLv, 0);
  EXPECT_EQ(rate->getString(), "성공률：0%");
  // A grade-5 rune by hand shows the shards it makes, and a fuse sends the slots in order.
  tapShown("img_4");
  pick(1015);
  EXPECT_EQ(d.upgradeState, 2);
  EXPECT_EQ(rate->getString(), "파편 생성：250");
  EXPECT_EQ(items(1015), 0);
  tapShown("img_2");
  EXPECT_TRUE(offered().empty()) << "no other grade-5 rune is held";
  tap(ui::find(picker().ui.get(), "btn_close"));
  EXPECT_FALSE(dialogOpen("ItemSelect"));
  // With 1015 itself learnt there is no question about an unlearnt skill, so the request goes out
  // on the tap and can be checked directly.
  user().allSkill = Json::array({1015});
  tapShown("btn_ronghe");
  EXPECT_EQ(params("upgradeFuwen1"), Json::array({"1015"}));
  reply("upgradeFuwen1", Json::array({2, Json::array({{{"itemid", 9}, {"count", 250}}}), 290}));
  // The 40 shards held at the start plus the 250 made.
  EXPECT_EQ(items(9), 290);
  // Lets the result panel time out before the slots are tapped again.
  run(2.1);
  // Closing the workshop while the picker is up gives the placed rune back and places nothing.
  tapShown("img_5");
  pick(1013);
  EXPECT_EQ(items(1013), 0);
  tapShown("img_1");
  ASSERT_TRUE(dialogOpen("ItemSelect"));
  client->dialogManager().closeAllDialog();
  // The bag is back to its starting counts for these three runes, 2, 1 and 1; only 1015 was used
  // up by the fuse.
  EXPECT_EQ(items(1012), 2);
  EXPECT_EQ(items(2012), 1);
  EXPECT_EQ(items(1013), 1);
}

TEST_F(ProgressionDialogs, TheRuneButtonShowsItsHintFirstAndOpensTheWorkshopFromLevel50) {
  guideCounts = {{"skillupgrade", 0}};
  enterWith(Json::array(), Json::array(), Json::array(), 49);
  game().mainBtn->tapSkill();
  frame();
  tapShown("btn_master");
  EXPECT_TRUE(shownMessage("캐릭터 50레벨 마스터리 기능 오픈"));
  EXPECT_FALSE(dialogOpen("SkillUpgrade"));
  user().ulv = 60;
  // The level was set directly on the user, so the skill view is shown again by hand before its
  // mark is read.
  game::skillUI(*client).onShow(nullptr);
  ASSERT_TRUE(game::skillUI(*client).checkGuideIcon("skillupgrade"));
  // The marked button shows the hint instead, and loses its mark.
  tapShown("btn_master");
  EXPECT_TRUE(dialogOpen("Guide"));
  EXPECT_FALSE(dialogOpen("SkillUpgrade"));
  EXPECT_FALSE(game::skillUI(*client).checkGuideIcon("skillupgrade"));
  EXPECT_EQ(params("viewGuide"), Json::array({"skillupgrade"}));
  // The hint has to be closed first; the same button, now without its mark, then opens the
  // workshop.
  client->dialogManager().closeAllDialog();
  tapShown("btn_master");
  EXPECT_TRUE(dialogOpen("SkillUpgrade"));
}

// Visits the four grades, then makes one exchange and returns to a list already filled. Filling it
// a second time would show as more than ten rows.
TEST_F(ProgressionDialogs, TheExchangeListsAreBuiltPerGradeOnceWithAtMostTenRows) {
  enterWith(Json::array(), Json::array({{{"itemid", 9}, {"count", 300}}}), Json::array(), 60);
  auto& d = open<game::SkillUpgrade>("SkillUpgrade");
  reply("getFuwenInfo", Json::array({1, 1, 1, 300}));
  tapShown("btn_big_3");
  EXPECT_EQ(text(d, "lb_pic")->getString(), "현재 파편 수량：300");
  for (int g = 2; g <= 5; ++g) {
    SCOPED_TRACE(g);
    tapShown("btn_exchange_" + std::to_string(g));
    auto* list = ui::child<ui::ListView>(d.ui.get(), "list_exchange_" + std::to_string(g));
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->getItems().size(), 10u);
  }
  tapShown("btn_exchange_3");
  tap(ui::find(ui::child<ui::ListView>(d.ui.get(), "list_exchange_3")->getItems()[0].get(), "btn_convert"));
  // The entry for item 9 gives the shards spent, not gained: 300 - 200 leaves the 100 checked
  // below.
  reply("exchangeFuwen", Json::array({1, Json::array({{{"itemid", 9}, {"count", 200}}, {{"itemid", 1013}, {"count", 1}}}), 100}));
  EXPECT_EQ(items(9), 100);
  EXPECT_EQ(text(d, "lb_pic")->getString(), "현재 파편 수량：100");
  EXPECT_EQ(ui::child<ui::ListView>(d.ui.get(), "list_exchange_3")->getItems().size(), 10u) << "built once";
}

TEST_F(ProgressionDialogs, EachHelpButtonOpensItsPageOnTheSceneOrInsideItsDialog) {
  enterWith(Json::array(), Json::array(), Json::array(), 90);
  user().senior = 4;
  user().seniorstar = 1;
  auto& dm = client->dialogManager();
  struct Case {
    const char* dialog;
    // Kept as a function so that each dialog opens only in its own pass, after the one before it
    // has been closed.
    std::function<void()> open;
    const char* title;
    bool inside;  // the page opens inside the dialog, else on the scene
  } cases[] = {
      {"SkillUpgrade", [&] { dm.showDialog("SkillUpgrade"); }, "룬 스킬 도움말", false},
      {"PowerEle", [&] { dm.showDialog("PowerEle"); }, "나의 원소", false},
      {"Senior", [&] { dm.showDialog("Senior"); }, "직업승급 도움말", false},
      {"SeniorMission", [&] { dm.showDialog<game::SeniorMissionEntry>("SeniorMission", 1, Json{{"senior", 4}}); },
       "직업승급 도움말", false},
      {"SeniorMission", [&] { dm.showDialog<game::SeniorMissionEntry>("SeniorMission", 2, Json()); },
       "승급훈장 도움말", false},
      {"SeniorMission", [&] { dm.showDialog<game::SeniorMissionEntry>("SeniorMission", 3, Json{{"senior", 5}}); },
       "직업승급 도움말", false},
      {"SeniorSkillSelect", [&] { dm.showDialog("SeniorSkillSelect"); }, "승급훈장 도움말", false},
      {"SeniorSkillUpgrade", [&] { dm.showDialog("SeniorSkillUpgrade"); }, "승급훈장 도움말", false},
      {"SeniorChangeSkillSelect",
       [&] { dm.showDialog<game::SeniorChangeSkillSelect>("SeniorChangeSkillSelect", 5, 1500.0); },
       "승급 직업전직 도움말", true},
      {"SeniorChange",
       [&] {
         dm.showDialog<game::SeniorChange>("SeniorChange", std::vector<const game::SkillRecord*>{}, 5, 1500.0);
       },
       "승급 직업전직 도움말", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    c.open();
    game::DialogModule* d = dm.find(c.dialog);
    ASSERT_TRUE(d && d->isOpen());
    // Looks below this dialog's own root, so a control of the same name elsewhere cannot be hit.
    tap(ui::find(d->ui.get(), "btn_help"));
    ASSERT_TRUE(dialogOpen("HelpDialog"));
    game::DialogModule* help = dm.find("HelpDialog");
    EXPECT_NE(textUnder(*help->ui).find(c.title), std::string::npos) << textUnder(*help->ui);
    // Comparing both sides as booleans checks the two directions at once: a page that belongs on
    // the scene fails if it hangs inside the dialog, and the reverse.
    EXPECT_EQ(help->ui->getParent() == d->ui.get(), c.inside);
    dm.closeAllDialog();
  }
}

TEST_F(ProgressionDialogs, AMissionPastItsTargetShowsTheTargetAndCountsAsDone) {
  enterWith(Json::array(), Json::array(), Json::array(), 85);
  client->dialogManager().showDialog<game::SeniorMissionEntry>(
      "SeniorMission", 1, Json{{"senior", 6}, {"task1", 95}, {"task2", 100}, {"task3", 1}});
  // The dialog is opened through the entry type but read as SeniorMission, so it is fetched by
  // name and cast; the reference cast throws if the type is wrong.
  auto& m = dynamic_cast<game::SeniorMission&>(*client->dialogManager().find("SeniorMission"));
  EXPECT_EQ(text(m, "lb_des0")->getString(), "비스트 마스터의 길을 선택하셨습니다");
  auto* list = ui::child<ui::ListView>(m.ui.get(), "item_list");
  ASSERT_EQ(list->getItems().size(), 3u);
  struct Row {
    const char* progress;
    bool done;
  } rows[] = {{"진행도 :80/80 ", true}, {"진행도 :100/30000 ", false}, {"진행도 :1/1 ", true}};
  // The first task has 95 against a target of 80: the shown value is cut to 80/80, while the state
  // still counts as done. A row shows either the done label or the go button.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    engine::Node* row = list->getItems()[i].get();
    auto* pro = ui::find(row, "pnl_pro");
    ASSERT_FALSE(pro->getChildren().empty());
    EXPECT_EQ(game::richTextPlain(*pro->getChildren().back()), rows[i].progress);
    EXPECT_EQ(ui::find(row, "lb_state")->isVisible(), rows[i].done);
    EXPECT_EQ(ui::find(row, "btn_go")->isVisible(), !rows[i].done);
  }
  // The furnace's go closes the dialog and opens the furnace by its name.
  tap(ui::find(list->getItems()[1].get(), "btn_go"));
  EXPECT_FALSE(dialogOpen("SeniorMission"));
  EXPECT_TRUE(dialogOpen("EquipRonglian"));
}

TEST_F(ProgressionDialogs, TheMedalAtZeroStarsWith600OpensTheStarUp) {
  enterWith(Json::array(), Json::array(), Json::array(), 80);
  user().senior = 4;
  user().seniorexp = 600;
  auto& d = client->dialogManager().showDialog<game::SeniorMissionEntry>("SeniorMission", 2, Json());
  (void)d;
  reply("getUserSeniorSkill", Json::array({1, Json::array({401, 402, 403, 404, 405})}));
  auto& m = dynamic_cast<game::SeniorMission&>(*client->dialogManager().find("SeniorMission"));
  EXPECT_EQ(text(m, "lb_bar")->getString(), "현재 경험치 : 600/500");
  // 600 of 500 would be 120 %, so the bar has to stop at 100 while the label keeps the real
  // number.
  EXPECT_EQ(ui::child<ui::LoadingBar>(m.ui.get(), "proBar")->getPercent(), 100);
  tapShown("btn_award");
  ASSERT_TRUE(dialogOpen("SeniorSkillSelect"));
  // One choice at a time: ticking one locks the others.
  auto* select = client->dialogManager().find("SeniorSkillSelect");
  auto* list = ui::child<ui::ListView>(select->ui.get(), "list_skill");
  ASSERT_EQ(list->getItems().size(), 5u);
  tap(ui::find(list->getItems()[0].get(), "cb_select"));
  EXPECT_FALSE(ui::find(list->getItems()[1].get(), "cb_select")->isTouchEnabled());
  tapShown("btn_upgrade");
  yes();
  EXPECT_EQ(params("upgradeSeniorStar"), Json::array({401}));
  reply("upgradeSeniorStar", Json::array({1, 1, 5000}));
  EXPECT_EQ(user().seniorstar, 1);
  // The server offered five skills, but only the one chosen for this star joins the class skills.
  EXPECT_EQ(user().userSeniorSkill, std::vector<int>({401}));
  EXPECT_TRUE(shownMessage("승급훈장이 1성까지 올라가셨습니다!"));
  EXPECT_GT(prop(user().userSeniorProps, 1), 0) << "the medal bonus is in force";
}

TEST_F(ProgressionDialogs, AFiveStarUpgradeReplacesTheClassSkillAndItsBonusAtOnce) {
  enterWith(Json::array(), Json::array(), Json::array(), 90);
  user().senior = 4;
  user().seniorstar = 5;
  user().seniorexp = 9000;
  user().userSeniorSkill = {401, 402, 403, 404, 405};
  // The skills were set directly, so their bonus has to be worked out by hand here; otherwise the
  // comparison below would start without it.
  game::onSeniorProps(user(), client->configData(), user().userSeniorSkill);
  auto& d = open<game::SeniorSkillUpgrade>("SeniorSkillUpgrade");
  // At five stars 8000 of the 9000 points are already counted off, which leaves 1000.
  EXPECT_EQ(text(d, "lbl_MP")->getString(), "현재 경험치 : 1000/2500");
  reply("getUserSeniorSkill", Json::array({1, Json::array({401, 402, 4035, 404, 405})}));
  auto* list = ui::child<ui::ListView>(d.ui.get(), "list_skill");
  ASSERT_EQ(list->getItems().size(), 5u);
  EXPECT_FALSE(ui::find(list->getItems()[2].get(), "cb_select")->isVisible()) << "grade 5 cannot go further";
  EXPECT_TRUE(ui::find(list->getItems()[2].get(), "lb_done")->isVisible());
  // Read after the list reply and before the upgrade, so that the difference below holds nothing
  // but the step from 401 to 4011.
  double before = prop(user().userSeniorProps, 1);
  tap(ui::find(list->getItems()[0].get(), "cb_select"));
  tapShown("btn_upgrade");
  EXPECT_NE(alertText().find("300포인트의 진급 경험치를 학습에 사용하시겠습니까?"), std::string::npos);
  yes();
  EXPECT_EQ(params("upgradeSeniorSkill"), Json::array({401}));
  Json set = Json::array({101, 4011});
  reply("upgradeSeniorSkill", Json::array({1, set, set, set, set, 7000}));
  // The 300 points named in the question come off the total: 9000 - 300.
  EXPECT_EQ(user().seniorexp, 8700);
  EXPECT_EQ(user().userSeniorSkill[0], 4011) << "the class skills follow the new grade";
  EXPECT_EQ(user().userSkill, std::vector<int>({101, 4011}));
  EXPECT_EQ(user().zhanli, 7000);
  const auto& cfg = client->configData();
  ASSERT_NE(cfg.skill(4011), nullptr);
  // 401 gives 60 of property 1, its grade 1 form 72; doubled at five stars.
  EXPECT_EQ(cfg.skill(4011)->seniorvalue, "1|72");
  EXPECT_EQ(prop(user().userSeniorProps, 1) - before, 2 * (72 - 60));
}

TEST_F(ProgressionDialogs, TheClassChangeTicksExactlyAsManyAsStarsAndTestsTheGems) {
  enterWith(Json::array(), Json::array(), Json::array(), 90);
  user().senior = 4;
  user().seniorstar = 3;
  user().ug = 999;
  auto& pick = client->dialogManager().showDialog<game::SeniorChangeSkillSelect>("SeniorChangeSkillSelect", 5, 9000.0);
  auto* list = ui::child<ui::ListView>(pick.ui.get(), "list_skill");
  ASSERT_EQ(list->getItems().size(), 5u);
  auto box = [&](size_t i) { return ui::find(list->getItems()[i].get(), "cb_select"); };
  tap(box(0));
  tap(box(1));
  tapShown("btn_upgrade");
  // Two ticks at three stars are one short, so the button answers with a message and no question
  // follows.
  EXPECT_TRUE(shownMessage("학습 스킬 선택"));
  tap(box(2));
  EXPECT_FALSE(box(3)->isTouchEnabled()) << "a fourth box is locked";
  tapShown("btn_upgrade");
  yes();
  ASSERT_TRUE(dialogOpen("SeniorChange"));
  auto* change = client->dialogManager().find("SeniorChange");
  // At three stars 3000 of the 9000 points passed in are counted off, which leaves 6000.
  EXPECT_EQ(text(*change, "lb_bar")->getString(), "승급 직업 경험치：6000/2500");
  tapShown("btn_change");
  yes();
  // The change costs 1000 gems, and 999 is the largest amount that must fail. The test of the gems
  // comes after the yes, and it stops the request from being sent.
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_TRUE(requestsFor("changeUserSenior").empty());
  user().ug = 1500;
  tapShown("btn_change");
  yes();
  EXPECT_EQ(params("changeUserSenior"), Json::array({"501,502,503"}));
  Json set = Json::array({101});
  reply("changeUserSenior", Json::array({1, 5, 9000, Json::array({501, 502, 503}), set, set, set, set, 6000}));
  EXPECT_EQ(user().senior, 5);
  EXPECT_EQ(user().ug, 500);
  EXPECT_TRUE(dialogOpen("SeniorChangeResult"));
}

TEST_F(ProgressionDialogs, ElementUpgradesRespectTheCapsAndARefusedGemResearchKeepsTheGems) {
  enterWith(Json::array(), Json::array({{{"itemid", 51}, {"count", 100000}}, {{"itemid", 52}, {"count", 5000}}}),
            Json::array(), 19, {{"ep", ""}, {"skill", ""}, {"element", "10000,20000,30000,40000"}});
  user().ucoin = 1e9;
  user().vip = 0;
  auto& d = open<game::PowerEle>("PowerEle");
  // The 15 stands for the gem researches already made today, which makes the next one the 16th.
  reply("getMyElement", Json::array({1, 0, 15}));
  tapShown("btn_advance");
  EXPECT_TRUE(shownMessage("이미 최고 레벨입니다"));
  EXPECT_TRUE(requestsFor("upgradeElement").empty()) << "level 19 raises nothing";
  // Gold and crystals were plentiful from the start, so the level alone decides between the
  // refusal above and the upgrade below.
  user().ulv = 35;
  tapShown("btn_advance");
  reply("upgradeElement", Json::array({1, 1, 5000}));
  EXPECT_EQ(user().elementLevel[1], 1);
  EXPECT_EQ(text(d, "lbl_info1")->getString(), "현재 등급：1단계");
  // The 16th gem research of the day costs 1200 and asks once per run.
  user().ug = 5000;
  tapShown("btn_research");
  EXPECT_EQ(text(d, "lbm_ug")->getString(), "1200");
  EXPECT_EQ(text(d, "lbl_info17")->getString(), "3/3");
  tapShown("btn_supRes");
  EXPECT_NE(alertText().find("연구 시 1200 젬 필요,진행 하시겠습니까?"), std::string::npos);
  yes();
  auto v = requestsFor("researchElement");
  // The envelope succeeds while the inner code is 0, so the gems must be charged on the command's
  // own success and not on the arrival of a reply.
  s.http.answerOk(v.back(), Json::array({1, Json::array({0, "점검 중"})}).dump());
  frame();
  EXPECT_EQ(user().ug, 5000) << "a refused research keeps the gems";
  EXPECT_TRUE(shownMessage("점검 중"));
  tapShown("btn_supRes");
  EXPECT_FALSE(alertUp()) << "asked once";
  reply("researchElement", Json::array({1, Json::array({{{"itemid", 53}, {"count", 300}}}), 1}));
  // Two researches were sent, but one charge was made: 5000 - 1200.
  EXPECT_EQ(user().ug, 3800);
  EXPECT_EQ(items(53), 300);
  EXPECT_TRUE(shownMessage("연구 대성공!"));
  // The exchange: 5000 earth crystals become 2500 water crystals, leaving 0.
  tapShown("btn_exchange");
  tapShown("btn_name_2");
  tapShown("btn_ex3");
  EXPECT_NE(alertText().find("5000흙의 결정 으로 2500물의 결정 전환 진행 하시겠습니까?"), std::string::npos) << alertText();
  yes();
  // Just the two item ids are sent. The amounts come from what is held, at two crystals for one.
  EXPECT_EQ(params("changeElement"), Json::array({52, 54}));
  reply("changeElement", Json::array({1, "원소 전환 성공"}));
  // The reply brings a message and no item counts, so the client itself moves both numbers once it
  // has succeeded.
  EXPECT_EQ(items(52), 0);
  EXPECT_EQ(items(54), 2500);
}

}  // namespace

}  // namespace progression_dialogs_test
