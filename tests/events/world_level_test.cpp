// The world-level bonus experience: the panels by the gap, the hours and
// prices, the clock label, the claims, and the local server's rules.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/data/time_format.h"
#include "game/events/world_level_ui.h"
#include "ui/list_view.h"
#include "util/clock.h"

namespace world_level_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// 3599 seconds still show the running time, while 3600 and the -1 of the cap both say that a
// reward waits.
TEST(WorldLevelClock, CountsBelowAnHourOnly) {
  EXPECT_EQ(game::act31ClockText(0), "지난번 보상 수령부터：" + game::timeFormatNumber(0) + "(최고 누적 24시간)");
  EXPECT_EQ(game::act31ClockText(3599), "지난번 보상 수령부터：" + game::timeFormatNumber(3599) + "(최고 누적 24시간)");
  EXPECT_EQ(game::act31ClockText(3600), "현재 추가 경험치 수령 가능");
  EXPECT_EQ(game::act31ClockText(-1), "현재 추가 경험치 수령 가능") << "the 24-hour cap";
}

class WorldLevel : public EventsTest {
 protected:
  // Opens the dialog and answers its request. mlv is the highest hero's level and ts the seconds
  // since the last claim. getexp and winexp are hourly amounts, here 500 on top of 2000, which the
  // dialog shows as 25%.
  game::Activity31& open(double mlv, double ts) {
    auto& d = client->dialogManager().showDialog<game::Activity31>("Activity31");
    answer("getAct31Info", Json::array({1, Json{{"mlv", mlv}, {"ts", ts}, {"getexp", 500}, {"winexp", 2000}}}));
    return d;
  }
};

TEST_F(WorldLevel, TheGapDecidesThePanel) {
  const int lv = client->user().ulv;
  // A gap of 6 levels opens the bonus panel and 5 does not. The negative gap stands for a hero
  // above mlv.
  struct Case {
    int gap;
    bool see;
  } cases[] = {{5, false}, {6, true}, {-3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    auto& d = open(lv + c.gap, 7200);
    EXPECT_EQ(in(d, "pnl_see")->isVisible(), c.see);
    EXPECT_EQ(in(d, "pnl_nosee")->isVisible(), !c.see);
    EXPECT_EQ(text(d.ui.get(), "lb_topLv"), std::to_string(lv + c.gap) + "레벨");
    client->dialogManager().closeAllDialog();
  }
}

TEST_F(WorldLevel, HoursPricesAndTheCap) {
  const int lv = client->user().ulv;
  // The 59 minutes do not count. Two full hours give 2 x 15 = 30 gems, 2 x 20000 = 40000 gold and
  // 2 x 500 = 1000 experience.
  auto& d = open(lv + 10, 2 * 3600 + 59 * 60);
  EXPECT_EQ(text(d.ui.get(), "lbm_ug"), "30");
  EXPECT_EQ(text(d.ui.get(), "lbm_coin"), "40000");
  EXPECT_EQ(d.allExp, 1000);
  EXPECT_EQ(text(d.ui.get(), "lb_exp"), "이번 회 획득 경험치：1000");
  EXPECT_EQ(text(d.ui.get(), "lb_2"), "2000/시간");
  EXPECT_EQ(text(d.ui.get(), "lb_3"), "25%");
  client->dialogManager().closeAllDialog();
  auto& capped = open(lv + 10, 86400);
  // A full day turns time into -1, yet the prices still count 24 hours: 24 x 15 = 360 gems and 24
  // x 20000 = 480000 gold.
  EXPECT_EQ(capped.time, -1);
  EXPECT_EQ(text(capped.ui.get(), "lbm_ug"), "360");
  EXPECT_EQ(text(capped.ui.get(), "lbm_coin"), "480000");
  // Just over a second gives the dialog's clock time to tick; the label must stay on the claim
  // text and not count on from -1.
  run(1.05);
  EXPECT_EQ(text(capped.ui.get(), "lb_time"), "현재 추가 경험치 수령 가능");
}

TEST_F(WorldLevel, ClaimsUnderAnHourAskNothing) {
  auto& d = open(client->user().ulv + 10, 3599);
  for (const char* b : {"btn_free", "btn_coin", "btn_gold"}) {
    // Messages are cleared in each round, or the first button's text would satisfy the check for
    // the other two.
    client->messageManager().purgeMessages();
    click(in(d, b));
    EXPECT_TRUE(shownMessage("수령 가능한 경험치가 없습니다.")) << b;
  }
  EXPECT_EQ(count("getAct31Reward"), 0u);
}

TEST_F(WorldLevel, TheFivefoldClaimChecksOneHoursGemsAndCredits) {
  // One hour costs 15 gems, so with 14 the claim stops after the yes and before a request is sent.
  client->user().ug = 14;
  auto& d = open(client->user().ulv + 10, 3 * 3600);
  click(in(d, "btn_gold"));
  yes();
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(count("getAct31Reward"), 0u);
  client->user().ug = 45;
  click(in(d, "btn_gold"));
  yes();
  ASSERT_EQ(count("getAct31Reward"), 1u);
  EXPECT_EQ(params("getAct31Reward"), Json::array({2}));
  // 3 hours x 500 x 5 = 7500 experience. The entry with item id 2 is the cost and not a gain: 45
  // gems go off the 45 held.
  answer("getAct31Reward", Json::array({1, Json{{"mlv", client->user().ulv + 10}, {"ts", 0}, {"getexp", 500}, {"winexp", 2000}},
                                        Json::array({{{"itemid", 5}, {"count", 7500}}, {{"itemid", 2}, {"count", 45}}})}));
  EXPECT_TRUE(shownMessage("획득: 경험치*7500"));
  EXPECT_EQ(client->user().ug, 0);
  EXPECT_EQ(d.leftTime, 0);
}

TEST_F(WorldLevel, TheCheckButtonOpensTheWholeServersExperienceRanking) {
  auto& d = open(client->user().ulv + 10, 0);
  click(in(d, "btn_check"));
  ASSERT_TRUE(dialogOpen("PvpRank"));
  ASSERT_EQ(count("TopUlv"), 1u) << "the experience list, kind 7";
  auto* rank = client->dialogManager().find("PvpRank");
  EXPECT_EQ(text(rank->ui.get(), "lbl_title"), " 경험치");
  EXPECT_EQ(text(rank->ui.get(), "lbl_subtitle"), "전 서버 경험치 순위 TOP 20");
  answer("TopUlv", Json::array({1,
                                Json::array({{{"uid", 10007}, {"uname", "선두"}, {"ulv", 60}, {"ujob", 1}, {"sex", 1},
                                              {"exp", 123456}, {"cname", "용맹"}, {"sig", "안녕"}}}),
                                3}));
  auto* list = in<ui::ListView>(rank->ui.get(), "list_rank");
  ASSERT_EQ(list->getItems().size(), 1u);
  EXPECT_EQ(text(list->getItems()[0].get(), "lbl_text"), "선두[용맹]\n 순위:1 경험치123456\n안녕");
  // The row's picture opens that player's card.
  click(in(list->getItems()[0].get(), "img_head"));
  // The uid of the row goes out with the request, and the card opens before the answer is there.
  EXPECT_EQ(params("getPvpDetail"), Json::array({10007}));
  EXPECT_TRUE(dialogOpen("PvpDetail"));
}

// Two heroes share one server: the one at level 40 sets mlv, and s at level 30 has a gap of 10.
// Its 44 gems are one short of what three hours of the fivefold claim cost, 3 x 15 = 45.
class WorldLevelCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = dstest::memoryOptions();
    o.clock = &clock;
    startWith(o);
    top = dstest::heroSession(port, "toplevel", "최고");
    s = dstest::heroSession(port, "lowlevel", "낮은이");
    server->state().updatePlayer(top.uid, [](Json& r) { r["ulv"] = 40; });
    server->state().updatePlayer(s.uid, [](Json& r) {
      r["ulv"] = 30;
      r["ug"] = 44;
    });
  }
  Json result(const std::string& func, const Json& p = Json::array()) {
    Json e = dstest::playerCommand(port, s, func, p);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  util::ManualClock clock;
  dstest::Session top, s;
};

TEST_F(WorldLevelCommands, HoursSinceTheLastClaimBelowTheHighestHero) {
  Json info = result("getAct31Info");
  EXPECT_EQ(info[1], (Json{{"mlv", 40}, {"ts", 0}, {"getexp", 20000}, {"winexp", 40000}})) << "10 levels: 50%";
  EXPECT_EQ(result("getAct31Reward", Json::array({0})), Json::array({0, "수령 가능한 경험치가 없습니다."}));
  clock.advanceBy(3 * 3600 + 10);
  // The server counts the gems for all three hours. Its refusal must not use the hours up: the
  // free claim right after it still pays 3 x 20000 = 60000. The 10 seconds left over are dropped,
  // as ts is 0 again.
  EXPECT_EQ(result("getAct31Reward", Json::array({2})), Json::array({0, "젬이 부족합니다."}));
  Json r = result("getAct31Reward", Json::array({0}));
  ASSERT_EQ(r[0], 1);
  EXPECT_EQ(r[1]["ts"], 0);
  EXPECT_EQ(r[2], Json::array({{{"itemid", 5}, {"count", 60000}}}));
  clock.advanceBy(30 * 3600);
  EXPECT_EQ(result("getAct31Info")[1]["ts"], 86400) << "at most a day";
  // The top hero has no gap.
  clock.advanceBy(3600);
  // result() speaks for the lower hero, so the top one needs a call of its own.
  EXPECT_EQ(dstest::playerCommand(port, top, "getAct31Info", Json::array())[1][1]["getexp"], 0);
}

}  // namespace

}  // namespace world_level_test
