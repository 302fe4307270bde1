// The porridge event through the registered dialog and its shipped layout,
// then the local server's rules for its commands.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/events/act_porridge.h"
#include "util/clock.h"

namespace act_porridge_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// A fixed table of gem amounts checks the hint text as a plain function. The dialog half then
// plays the server: it hands canned replies to the shown dialog, clicks its buttons and reads
// labels, messages and the count of commands sent. The second half sends the same commands to a
// running local server whose time comes from a manual clock, so hours pass only when a test
// advances it. Both halves share the record with v1 to v5, and the order of steps matters, since
// each one works on what the previous left behind.
TEST(PorridgeHint, StepsOfTheGemsChargedToday) {
  const struct {
    double charged;
    const char* hint;
  } cases[] = {{0, "100젬 추가 충전 시, *1팥죽 획득"},   {100, "400젬 추가 충전 시, *2팥죽 획득"},
               {999, "1젬 추가 충전 시, *3팥죽 획득"},   {2999, "1젬 추가 충전 시, *8팥죽 획득"},
               {3000, "2000젬 추가 충전 시, *10팥죽 획득"}, {5000, "금일 팥죽 획득 수가 한계치입니다"},
               {80000, "금일 팥죽 획득 수가 한계치입니다"}};
  for (const auto& c : cases) EXPECT_EQ(game::porridgeHint(c.charged), c.hint) << c.charged;
}

class Porridge : public EventsTest {
 protected:
  // v5 is a Json rather than an int so that a test can put text where a number belongs.
  static Json record(int v1, int v2, int v3, int v4 = 0, Json v5 = 0) {
    return {{"v1", v1}, {"v2", v2}, {"v3", v3}, {"v4", v4}, {"v5", v5}};
  }
};

TEST_F(Porridge, TheRecordTheRankingAndTheChecksBeforeSending) {
  auto& d = client->dialogManager().showDialog<game::Activity34>("Activity34");
  Json top = Json::array({{{"uname", "가"}, {"v4", 9}}, {{"uname", "나"}, {"v4", 5}}, {{"uname", "다"}, {"v4", 2}}});
  // The reply holds 1 for success, the record, the player's rank, the top list and the period
  // text, in that order.
  answer("getAct34Info", Json::array({1, record(9, 1, 0, 2, "x"), 3, top, "팥죽 기간"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_num1"), "수량：9");
  EXPECT_EQ(text(d.ui.get(), "lbl_num2"), "수량：1");
  EXPECT_EQ(text(d.ui.get(), "lbl_num3"), "나의 팥죽：0");
  EXPECT_EQ(text(d.ui.get(), "lbl_times"), "2");
  EXPECT_EQ(text(d.ui.get(), "lbl_tip"), "100젬 추가 충전 시, *1팥죽 획득") << "not a number counts as 0";
  EXPECT_EQ(text(d.ui.get(), "lbl_myrank"), "3");
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), "팥죽 기간");
  EXPECT_EQ(text(d.ui.get(), "lbl_rank1"), "1.가 9회");
  EXPECT_EQ(text(d.ui.get(), "lbl_rank3"), "3.다 2회");
  // The top list has three entries, so places 4 to 9 must still be written, with a filler after
  // the number.
  for (int i = 4; i <= 9; ++i) EXPECT_EQ(text(d.ui.get(), "lbl_rank" + std::to_string(i)), std::to_string(i) + ".매진");
  // Nine of the first ingredient: no cook; no porridge: no share.
  click(in(d, "btn_cook"));
  EXPECT_TRUE(shownMessage("재료 부족"));
  click(in(d, "btn_share"));
  EXPECT_TRUE(shownMessage("팥죽 없음"));
  // Both refusals come from the dialog itself, so neither command may have gone out.
  EXPECT_EQ(count("getAct34Reward1") + count("getAct34Reward2"), 0u);

  // Showing the dialog again makes it ask anew. Now v1 is 10 and v2 is 1, which is just enough to
  // cook, and rank 0 must read as unranked.
  d.onShow();
  answer("getAct34Info", Json::array({1, record(10, 1, 0), 0, Json::array(), ""}));
  EXPECT_EQ(text(d.ui.get(), "lbl_myrank"), "순위에 없음");
  click(in(d, "btn_cook"));
  ASSERT_EQ(count("getAct34Reward1"), 1u);
  answer("getAct34Reward1", Json::array({1, record(0, 0, 1)}));
  EXPECT_TRUE(shownMessage("성공"));
  EXPECT_EQ(text(d.ui.get(), "lbl_num3"), "나의 팥죽：1");
  click(in(d, "btn_share"));
  ASSERT_EQ(count("getAct34Reward2"), 1u);
  // The stock is read before the share because the check is on the gain of 20, not on a fixed
  // total.
  const double stones = client->user().userItems[3];
  answer("getAct34Reward2", Json::array({1, record(0, 0, 0, 1), Json::array({{{"itemid", 3}, {"count", 20}}}), 1,
                                         Json::array({{{"uname", "나"}, {"v4", 1}}})}));
  EXPECT_TRUE(shownMessage("획득: 강화석*20"));
  EXPECT_EQ(client->user().userItems[3], stones + 20);
  EXPECT_EQ(text(d.ui.get(), "lbl_rank1"), "1.나 1회");
  EXPECT_EQ(text(d.ui.get(), "lbl_myrank"), "순위에 없음") << "until the next showing";
}

class PorridgeCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = dstest::memoryOptions();
    o.clock = &clock;
    startWith(o);
  }
  // The outer 1 says that the command was carried out. A refusal by the rules is still such a
  // reply, with 0 and a text inside the returned part.
  Json result(const dstest::Session& s, const std::string& func) {
    Json e = dstest::playerCommand(port, s, func, Json::array());
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  util::ManualClock clock;
};

TEST_F(PorridgeCommands, IngredientsComeHourlyAndSharesAreRanked) {
  dstest::Session a = dstest::heroSession(port, "porridge1", "팥죽왕");
  Json info = result(a, "getAct34Info");
  EXPECT_EQ(info[1], Json({{"v1", 0}, {"v2", 0}, {"v3", 0}, {"v4", 0}, {"v5", 0}}));
  EXPECT_EQ(info[2], 0);
  EXPECT_EQ(result(a, "getAct34Reward1"), Json::array({0, "재료가 부족합니다."}));
  EXPECT_EQ(result(a, "getAct34Reward2"), Json::array({0, "팥죽이 없습니다."}));
  // Ten hours bring 20 of v1 and 2 of v2, which pays for exactly two cooks, so the third is
  // refused.
  clock.advanceBy(10 * 3600);
  EXPECT_EQ(result(a, "getAct34Info")[1]["v1"], 20);
  EXPECT_EQ(result(a, "getAct34Info")[1]["v2"], 2) << "the same hours are not counted twice";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(result(a, "getAct34Reward1")[0], 1);
  EXPECT_EQ(result(a, "getAct34Reward1"), Json::array({0, "재료가 부족합니다."}));
  Json share = result(a, "getAct34Reward2");
  ASSERT_EQ(share[0], 1);
  // Two were cooked and one was shared, so one is left in v3 and one share is counted in v4.
  EXPECT_EQ(share[1]["v3"], 1);
  EXPECT_EQ(share[1]["v4"], 1);
  EXPECT_EQ(share[2], Json::array({{{"itemid", 1}, {"count", 10000}}, {{"itemid", 3}, {"count", 20}}}));
  EXPECT_EQ(share[3], 1);
  // The second share lifts the first player to 2, which keeps the later ranking free of a tie.
  result(a, "getAct34Reward2");
  // A second player with one share ranks below.
  dstest::Session b = dstest::heroSession(port, "porridge2", "나눔이");
  // Writing the stored record directly gives this player one porridge without waiting or cooking.
  server->state().setData(b.uid, "act34", Json({{"v3", 1}}).dump());
  Json second = result(b, "getAct34Reward2");
  EXPECT_EQ(second[3], 2);
  EXPECT_EQ(second[4], Json::array({{{"uname", "팥죽왕"}, {"v4", 2}}, {{"uname", "나눔이"}, {"v4", 1}}}));
  EXPECT_EQ(result(a, "getAct34Info")[2], 1);
}

}  // namespace

}  // namespace act_porridge_test
