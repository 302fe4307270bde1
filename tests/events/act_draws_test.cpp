// Wishes and draws: the couple wish, the search and the jackpot draw through
// the registered dialogs and their shipped layouts; then the local server's
// rules for the same commands.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/events/act_draws.h"
#include "game/events/activity_list.h"
#include "ui/loading_bar.h"
#include "util/clock.h"

namespace act_draws_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// Plays the server's part for the draw dialogs: clicks raise requests, answer() supplies the
// replies, and the checks read labels, messages and the client's user. The helpers tell whether a
// confirmation is on screen and build the wish record.
class Draws : public EventsTest {
 protected:
  // A loading alert may be the current one and hide the question, so it is closed first; calling
  // this can thus change what is on screen. The alert must also still hang in the scene, or one
  // already taken down would count as asking.
  bool asking(const std::string& t) {
    if (dynamic_cast<game::LoadingAlert*>(client->alertManager().curAlert())) client->alertManager().closeAlert();
    auto* a = client->alertManager().curAlert();
    return a && a->root && a->root->getParent() && textUnder(*a->root).find(t) != std::string::npos;
  }
  // v1 is the number of free wishes left, v2 the wicks held and v3 the wish points, which run from
  // 0 to 6.
  static Json wish(int v1, int v2, int v3, int v4 = 0) { return {{"v1", v1}, {"v2", v2}, {"v3", v3}, {"v4", v4}}; }
};

TEST_F(Draws, TheWishRecordIsDrawn) {
  auto& d = client->dialogManager().showDialog<game::Activity37>("Activity37");
  const struct {
    Json record;
    const char* cost;
    const char* points;
    bool bar;
    float percent;
  } cases[] = {{wish(2, 0, 0), "2 회", "0/6", false, 0},
               {wish(0, 2, 3, 500), "150젬 / 회", "3/6", true, 50},
               {wish(0, 0, 6), "150젬 / 회", "6/6", true, 100}};
  // Free wishes are shown in place of the gem price while there are some. The bar is the share of
  // six points, 3/6 giving 50 percent, and it is hidden at 0 points.
  for (const auto& c : cases) {
    d.onShow();
    answer("getAct37Info", Json::array({1, c.record, "기원 기간"}));
    EXPECT_EQ(text(d.ui.get(), "lb_cost"), c.cost);
    EXPECT_EQ(text(d.ui.get(), "lb_pBr"), c.points);
    auto* bar = in<ui::LoadingBar>(d, "pbr");
    EXPECT_EQ(bar->isVisible(), c.bar);
    if (c.bar) {
      EXPECT_EQ(bar->getPercent(), c.percent);
    }
  }
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), "기원 기간");
  // The last record holds no wicks. This label shows v2, not the free wishes, and turns to 1 once
  // the exchange below brings a wick.
  EXPECT_EQ(text(d.ui.get(), "lb_free"), "0개");
  // At six points the wish only says so; the exchange is sent.
  click(in(d, "btn_light"));
  EXPECT_TRUE(shownMessage("기원치가 가득찼습니다, 보상을 수령하세요"));
  // The press was stopped in the client: with six points no wish is sent until they are exchanged.
  EXPECT_EQ(count("getAct37Reward1"), 0u);
  click(in(d, "btn_get"));
  ASSERT_EQ(count("getAct37Reward2"), 1u);
  answer("getAct37Reward2", Json::array({1, wish(0, 1, 0)}));
  EXPECT_TRUE(shownMessage("심지*1획득"));
  EXPECT_EQ(text(d.ui.get(), "lb_free"), "1개");
  client->messageManager().purgeMessages();
  click(in(d, "btn_get"));
  // The exchange put the points back to 0, so a second one is turned down before it is sent.
  EXPECT_TRUE(shownMessage("기원치 부족, 수령 불가"));
  EXPECT_EQ(count("getAct37Reward2"), 1u);
}

TEST_F(Draws, AWishUsesAWickBeforeGemsAndAsksForGemsOnce) {
  auto& d = client->dialogManager().showDialog<game::Activity37>("Activity37");
  answer("getAct37Info", Json::array({1, wish(0, 2, 0), ""}));
  click(in(d, "btn_light"));
  // With no free wish but two wicks there is nothing to pay in gems, hence no question.
  EXPECT_FALSE(asking("정성기원"));
  ASSERT_EQ(count("getAct37Reward1"), 1u);
  // After the record come the items won and a flag; 1 brings the critical message. The wick
  // message reflects the two wicks falling to one.
  answer("getAct37Reward1", Json::array({1, wish(0, 1, 1), Json::array({{{"itemid", 3}, {"count", 100}}}), 1}));
  EXPECT_TRUE(shownMessage("심지 -1"));
  EXPECT_TRUE(shownMessage("크리티컬X2!!"));
  EXPECT_TRUE(shownMessage("강화석*100획득"));

  d.onShow();
  answer("getAct37Info", Json::array({1, wish(0, 0, 1), ""}));
  // One gem short of 150. The question still comes first, and the shortage is found after the yes,
  // so no request is added.
  client->user().ug = 149;
  click(in(d, "btn_light"));
  EXPECT_TRUE(asking("150젬을 소모하여 정성기원을 하시겠습니까?"));
  yes();
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(count("getAct37Reward1"), 1u);
  client->user().ug = 300;
  click(in(d, "btn_light"));
  EXPECT_TRUE(asking("150젬을 소모하여")) << "short gems leave the next try asking";
  yes();
  ASSERT_EQ(count("getAct37Reward1"), 2u);
  EXPECT_EQ(client->user().ug, 300) << "nothing taken before the reply";
  answer("getAct37Reward1", Json::array({1, wish(0, 0, 2), Json::array(), 0}));
  // The debit follows the successful reply, 300 - 150 = 150, which is exactly enough for the next
  // wish.
  EXPECT_EQ(client->user().ug, 150);
  EXPECT_TRUE(shownMessage("젬-150"));
  click(in(d, "btn_light"));
  EXPECT_FALSE(asking("150젬을 소모하여"));
  EXPECT_EQ(count("getAct37Reward1"), 3u);
  EXPECT_TRUE(d.confirmed());
}

TEST_F(Draws, TheSearchCountsDownOnSuccessOnly) {
  auto& d = client->dialogManager().showDialog<game::Activity1>("Activity1");
  answer("getSearchTimes", Json::array({1, 1}));
  EXPECT_EQ(text(d.ui.get(), "lbl_left"), "나의 탐색 가능 횟수：1");
  click(in(d, "btn_coin"));
  answer("doSearchCoin", Json::array({0, "탐색 가능 횟수가 없습니다."}));
  EXPECT_TRUE(shownMessage("탐색 가능 횟수가 없습니다."));
  // A refusal must leave the local number alone; it drops from 1 to 0 only with the successful
  // reply below.
  EXPECT_EQ(d.count, 1);
  const double coins = client->user().ucoin;
  click(in(d, "btn_coin"));
  answer("doSearchCoin", Json::array({1, {{"itemid", 1}, {"count", 20000}}}));
  EXPECT_TRUE(shownMessage("획득: 금화*20000"));
  // Item 1 is coins, so the win is added to the user's coins at once and not merely announced.
  EXPECT_EQ(client->user().ucoin, coins + 20000);
  EXPECT_EQ(text(d.ui.get(), "lbl_left"), "나의 탐색 가능 횟수：0");
  // The number left is 0 by now, yet the request still goes out: turning it down is left to the
  // server.
  click(in(d, "btn_ug"));
  EXPECT_EQ(count("doSearchGem"), 1u) << "no local check";
}

TEST_F(Draws, TheJackpotDrawsFollowTheVipLevel) {
  const struct {
    int vip, draws;
  } cases[] = {{0, 50}, {7, 120}, {15, 200}};
  for (const auto& c : cases) EXPECT_EQ(game::Activity64::dailyDraws(c.vip), c.draws) << c.vip;
  client->user().vip = 0;
  auto& d = client->dialogManager().showDialog<game::Activity64>("Activity64");
  answer("getAct64Info", Json::array({1, {{"v1", 50}}, 12345}));
  // The label shows the day's allowance less the draws made: 50 - 50 = 0 at VIP 0.
  EXPECT_EQ(text(d.ui.get(), "lb_times"), "금일 참가 가능 횟수0회");
  EXPECT_EQ(text(d.ui.get(), "lb_award"), "판젬:12345젬");
  client->user().ug = 100;
  // Raising the level in mid-test shows that the allowance is worked out afresh: VIP 7 has 120
  // draws, and 120 - 51 leaves 69.
  client->user().vip = 7;
  click(in(d, "btn_get"));
  answer("getAct64Reward", Json::array({1, Json::array({{{"itemid", 8}, {"count", 50}}}), {{"v1", 51}}, 12355}));
  EXPECT_EQ(client->user().ug, 50);
  EXPECT_TRUE(shownMessage("젬-50"));
  EXPECT_TRUE(shownMessage("획득: 명성*50"));
  EXPECT_EQ(text(d.ui.get(), "lb_times"), "금일 참가 가능 횟수69회");
  EXPECT_EQ(text(d.ui.get(), "lb_award"), "판젬:12355젬");
}

TEST_F(Draws, TheEventListOpensEachBySaid) {
  for (long long said : {10037LL, 10001LL, 10064LL}) {
    openFromTheEventList(said, "37");
    // The dialog's number is the list id without its leading 10000, so 10037 % 10000 = 37 opens
    // Activity37.
    EXPECT_TRUE(dialogOpen("Activity" + std::to_string(said % 10000))) << said;
    // Closes the dialog before the next id is tried, so that each opening starts from a clear
    // screen.
    closeAll();
  }
}

// Checks the rules on the server's side: commands go through a real session, while set() and get()
// reach into the stored record to prepare gems and VIP level and to read the result. The clock is
// moved by hand so that a new day needs no waiting.
class DrawCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = dstest::memoryOptions();
    o.clock = &clock;
    startWith(o);
    s = dstest::heroSession(port, "draws", "뽑기왕");
  }
  // Checks the outer status and returns the command's own answer, whose first element may still be
  // 0 for a refusal.
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json e = dstest::playerCommand(port, s, func, params);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  void set(const char* k, double v) { server->state().updatePlayer(s.uid, [&](Json& r) { r[k] = v; }); }
  double get(const char* k) { return util::toNumber((*server->state().player(s.uid))[k]); }
  util::ManualClock clock;
  dstest::Session s;
};

TEST_F(DrawCommands, WishesPayFreeThenWickThenGems) {
  set("vip", 5);
  set("ug", 299);
  Json info = result("getAct37Info");
  EXPECT_EQ(info[1], Json({{"v1", 3}, {"v2", 0}, {"v3", 0}, {"v4", 0}})) << "three free wishes at VIP 5";
  for (int i = 0; i < 3; ++i) ASSERT_EQ(result("getAct37Reward1")[0], 1);
  EXPECT_EQ(get("ug"), 299);
  Json gem = result("getAct37Reward1");
  ASSERT_EQ(gem[0], 1);
  // Three free wishes and the paid one gave a point each, so the count stands at 4.
  EXPECT_EQ(gem[1]["v3"], 4);
  EXPECT_EQ(gem[2].size(), 1u);
  // 299 - 150 = 149, one gem short of another wish, which is why the next is refused.
  EXPECT_EQ(get("ug"), 149);
  EXPECT_EQ(result("getAct37Reward1"), Json::array({0, "젬이 부족합니다."}));
  set("ug", 1000);
  // Two more paid wishes bring the points from 4 to 6, where the server refuses further ones until
  // they are exchanged.
  result("getAct37Reward1");
  result("getAct37Reward1");
  EXPECT_EQ(result("getAct37Reward1"), Json::array({0, "기원치가 가득찼습니다, 보상을 수령하세요"}));
  EXPECT_EQ(result("getAct37Reward2"), Json::array({1, {{"v1", 0}, {"v2", 1}, {"v3", 0}, {"v4", 0}}}));
  EXPECT_EQ(result("getAct37Reward2"), Json::array({0, "기원치 부족, 수령 불가"}));
  const double gems = get("ug");
  // The exchange left one wick and no points. This wish uses the wick up, and the gems must stay
  // as they were just before it.
  EXPECT_EQ(result("getAct37Reward1")[1]["v2"], 0) << "the wick pays before gems";
  EXPECT_EQ(get("ug"), gems);
  // The next day brings the free wishes back.
  clock.advanceBy(86400);
  EXPECT_EQ(result("getAct37Info")[1]["v1"], 3);
}

TEST_F(DrawCommands, TenSearchesADay) {
  EXPECT_EQ(result("getSearchTimes")[1], 10);
  // Coin and gem searches take turns, five of each, which shows that both draw on the same ten a
  // day.
  for (int i = 0; i < 10; ++i) {
    Json r = result(i % 2 ? "doSearchGem" : "doSearchCoin");
    ASSERT_EQ(r[0], 1) << i;
    EXPECT_TRUE(r[1].contains("itemid"));
  }
  EXPECT_EQ(result("getSearchTimes")[1], 0);
  EXPECT_EQ(result("doSearchGem"), Json::array({0, "탐색 가능 횟수가 없습니다."}));
  clock.advanceBy(86400);
  EXPECT_EQ(result("getSearchTimes")[1], 10);
}

TEST_F(DrawCommands, JackpotDrawsCostFiftyAndStopAtTheDailyNumber) {
  set("vip", 0);
  set("ug", 50 * 51);
  // The record starts with 50 * 51 = 2550 gems: fifty draws take 2500 and leave 50, so the refusal
  // of the next draw is due to the daily number and not to a lack of gems.
  Json info = result("getAct64Info");
  EXPECT_EQ(info[1], Json({{"v1", 0}}));
  const long long pot = info[2].get<long long>();
  long long wins = 0, gemsWon = 0;
  for (int i = 0; i < 50; ++i) {
    Json r = result("getAct64Reward");
    ASSERT_EQ(r[0], 1) << i;
    EXPECT_EQ(r[2]["v1"], i + 1);
    // A pot that reads 10000 after a draw is taken as a win, because a draw without one adds 10 to
    // it.
    if (r[3].get<long long>() == 10000) ++wins;
    // Item 2 is gems. Wins of it are paid into the same balance the draws are taken from, so they
    // are summed for the check of the final amount.
    for (const Json& e : r[1])
      if (e["itemid"] == 2) gemsWon += e["count"].get<long long>();
  }
  EXPECT_EQ(result("getAct64Reward"), Json::array({0, "오늘의 참가 횟수를 모두 사용했습니다."}));
  EXPECT_EQ(get("ug"), 50 + gemsWon) << "50 a draw, the gems won credited";
  // The draws are random, so the growth of the pot, 50 * 10 = 500, can be checked only if no win
  // came between.
  if (wins == 0) {
    EXPECT_EQ(result("getAct64Info")[2], pot + 50 * 10);
  }
  set("ug", 49);
  // The new day lifts the daily limit, so the refusal that follows can only come from the 49 gems,
  // one short of a draw.
  clock.advanceBy(86400);
  EXPECT_EQ(result("getAct64Reward"), Json::array({0, "젬이 부족합니다."}));
}

}  // namespace

}  // namespace act_draws_test
