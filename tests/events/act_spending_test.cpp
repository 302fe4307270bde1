// The spending events: the milestone pictures and the kept total of the
// run's ladder, today's ladder with its bar, marks and any-code-but-0 rule,
// and the local server's record of the gems it takes, which both count.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/core_fixture.h"
#include "tests/devserver/helpers.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "tests/events/events_fixture.h"
#include "game/events/act_spending.h"
#include "ui/image_view.h"
#include "util/clock.h"

namespace act_spending_test {

namespace {

using eventstest::EventsTest;
using game::SpendMark;
using util::Json;

// The state decides first: 1 is claimed, and only 0 compares the total with the milestone, where
// equal counts as reached. Other values give the picture for not reached, so a state of 2 offers
// no claim even with 5000 spent against 100.
TEST(Spending, MilestonePictures) {
  struct Case {
    long long state;
    double total, milestone;
    const char* picture;
  } cases[] = {
      {1, 0, 100, game::kRungClaimed},        // claimed, whatever the total
      {0, 100, 100, game::kRungClaimable},    // exactly at the milestone
      {0, 99, 100, game::kRungNotReached},
      {0, 25000, 20000, game::kRungClaimable},
      {2, 5000, 100, game::kRungNotReached},  // neither claimed nor 0
      {-1, 5000, 100, game::kRungNotReached}, // no state sent
  };
  // Compared by content, because equal string literals need not share one address.
  for (const Case& c : cases)
    EXPECT_STREQ(game::spendingPicture(c.state, c.total, c.milestone), c.picture) << c.state << " " << c.total;
}

// spendingClaimed turns the amount in growstep into a number of rungs, with the bounds 100, 500,
// 1000, 3000 and 5000. So 499 still counts as one rung and 500 as two.
TEST(Spending, TodaysLadderCountsBarAndMarks) {
  // The claimed step counts by ranges, not by equality.
  struct Step {
    double step;
    int claimed;
  } steps[] = {{0, 0}, {99, 0}, {100, 1}, {499, 1}, {500, 2}, {999, 2}, {1000, 3}, {2999, 3}, {3000, 4}, {4999, 4}, {5000, 5}, {80000, 5}};
  for (const Step& s : steps) EXPECT_EQ(game::spendingClaimed(s.step), s.claimed) << s.step;
  const float heights[] = {0, 22, 83, 175, 290, 402};
  for (int r = 0; r <= 5; ++r) EXPECT_EQ(game::spendingBarHeight(r), heights[r]) << r;
  EXPECT_EQ(game::spendingBarHeight(9), 402) << "clamped";
  using M = std::array<SpendMark, 5>;
  const auto Y = SpendMark::Yes, N = SpendMark::No, O = SpendMark::None;
  // The arguments are the rungs reached and the rungs claimed. With 3 and 1, rung 1 is marked
  // claimed (No), rungs 2 and 3 can be claimed (Yes), and 4 and 5 lie beyond the reach and get no
  // mark.
  EXPECT_EQ(game::spendingMarks(3, 1), (M{N, Y, Y, O, O}));
  EXPECT_EQ(game::spendingMarks(0, 0), (M{O, O, O, O, O}));
  EXPECT_EQ(game::spendingMarks(5, 5), (M{N, N, N, N, N}));
  EXPECT_EQ(game::spendingMarks(2, 4), (M{N, N, O, O, O})) << "claimed above the reach shows no mark";
}

class SpendingDialogs : public EventsTest {};

Json rewards(long long id, long long n) { return Json::array({{{"itemid", id}, {"count", n}}}); }

// The claim request names no rung; its reply closes rungs 2 and 3 together and carries the rewards
// in one list.
TEST_F(SpendingDialogs, Activity43KeepsItsTotalAndClaimsAtOnce) {
  auto& d = client->dialogManager().showDialog<game::Activity43>("Activity43");
  EXPECT_TRUE(params("getAct43Info").empty());
  answer("getAct43Info", Json::array({1, Json{{"v1", 1}, {"v2", 0}, {"v3", 0}, {"v4", 0}, {"v5", 0}, {"v6", 0},
                                              {"v7", 0}, {"v10", 1000}}}));
  EXPECT_EQ(text(d.ui.get(), "lbl_total"), "현재 이미 소비：1000젬");
  EXPECT_EQ(in<ui::ImageView>(d, "img_state1")->getTexture(), game::kRungClaimed);
  EXPECT_EQ(in<ui::ImageView>(d, "img_state3")->getTexture(), game::kRungClaimable) << "1000 reaches 1000";
  EXPECT_EQ(in<ui::ImageView>(d, "img_state4")->getTexture(), game::kRungNotReached);
  // Item 2 is credited to this balance of the user, so it is read before the claim and must have
  // grown by the 30 of the reply.
  const double ug = client->user().ug;
  click(in(d, "btn_get"));
  EXPECT_TRUE(params("getAct43Reward").empty());
  // The claim's record without v10: the total shown before stays.
  answer("getAct43Reward", Json::array({1, Json{{"v1", 1}, {"v2", 1}, {"v3", 1}},
                                        Json::array({{{"itemid", 2}, {"count", 30}}, {{"itemid", 3}, {"count", 150}}})}));
  EXPECT_EQ(text(d.ui.get(), "lbl_total"), "현재 이미 소비：1000젬");
  EXPECT_EQ(in<ui::ImageView>(d, "img_state3")->getTexture(), game::kRungClaimed);
  EXPECT_TRUE(shownMessage("획득: 젬*30"));
  EXPECT_TRUE(shownMessage("획득: 강화석*150"));
  EXPECT_EQ(client->user().ug, ug + 30);
  click(in(d, "btn_get"));
  answer("getAct43Reward", Json::array({0, "수령 가능한 보상이 없습니다."}));
  EXPECT_TRUE(shownMessage("수령 가능한 보상이 없습니다."));
  EXPECT_EQ(in<ui::ImageView>(d, "img_state3")->getTexture(), game::kRungClaimed) << "a refusal changes nothing";
}

// Two numbers draw the screen. A grownum of 1000 reaches three rungs, which sets the bar to 175; a
// growstep of 499 counts one as claimed. Rung 1 thus shows its claimed mark, 2 and 3 can be
// claimed, and 4 shows nothing.
TEST_F(SpendingDialogs, Activity7DrawsTheBarAndOnlyCode0Refuses) {
  auto& d = client->dialogManager().showDialog<game::Activity7>("Activity7");
  // A code other than 1 and 0 is a success here.
  answer("getCostUgActInfo", Json::array({2, Json{{"grownum", 1000}, {"growstep", 499}}, "오늘 24시까지"}));
  EXPECT_EQ(text(d.ui.get(), "Labe_txt"), "금일 누적 소비：\n1000젬");
  EXPECT_EQ(text(d.ui.get(), "Label_209"), "오늘 24시까지");
  EXPECT_EQ(in(d, "Image_pbr")->getContentSize().height, 175);
  EXPECT_EQ(in(d, "Image_pbr")->getContentSize().width, 90);
  EXPECT_FALSE(in(d, "Image_full")->isVisible());
  EXPECT_TRUE(in(d, "Button_no_1")->isVisible()) << "499 counts one rung claimed";
  EXPECT_FALSE(in(d, "Button_yes_1")->isVisible());
  EXPECT_TRUE(in(d, "Button_yes_2")->isVisible());
  EXPECT_TRUE(in(d, "Button_yes_3")->isVisible());
  EXPECT_FALSE(in(d, "Button_yes_4")->isVisible());
  EXPECT_FALSE(in(d, "Button_no_4")->isVisible());
  EXPECT_FALSE(in(d, "Button_yes_1")->isTouchEnabled()) << "the marks answer no touch";

  // A claim whose step names a rung above the reach keeps the screen and asks nothing.
  click(in(d, "btn_ok"));
  // 3000 counts as four rungs claimed while 1000 reaches only three, so rung 4 has no mark to
  // change, and the info is not requested again.
  answer("getCostUgActReward", Json::array({1, Json{{"grownum", 1000}, {"growstep", 3000}}, rewards(3, 30)}));
  EXPECT_EQ(count("getCostUgActInfo"), 1u);
  EXPECT_FALSE(in(d, "Button_no_4")->isVisible());
  // A claim of rung 2: its claimed mark, and the info again.
  click(in(d, "btn_ok"));
  answer("getCostUgActReward", Json::array({1, Json{{"grownum", 1000}, {"growstep", 500}}, rewards(3, 100)}));
  EXPECT_TRUE(in(d, "Button_no_2")->isVisible());
  EXPECT_FALSE(in(d, "Button_yes_2")->isVisible());
  EXPECT_EQ(count("getCostUgActInfo"), 2u);
  // 5000 reaches the last rung, so the bar has its full height and Image_full appears although
  // only two rungs are claimed: both follow the spending, not the claims.
  answer("getCostUgActInfo", Json::array({1, Json{{"grownum", 5000}, {"growstep", 500}}, ""}));
  EXPECT_EQ(in(d, "Image_pbr")->getContentSize().height, 402);
  EXPECT_TRUE(in(d, "Image_full")->isVisible());
  // Code 0 refuses: its text, nothing else changes.
  click(in(d, "btn_ok"));
  answer("getCostUgActReward", Json::array({0, "수령 가능한 보상이 없습니다."}));
  EXPECT_TRUE(shownMessage("수령 가능한 보상이 없습니다."));
  EXPECT_EQ(count("getCostUgActInfo"), 2u);
  EXPECT_TRUE(in(d, "Image_full")->isVisible());
}

// --- the local server

constexpr double kDay = 86400;
// Noon (UTC) of the 5th day of a 30-day event run.
constexpr double kNoon = 30 * kDay * 950 + 4 * kDay + 12 * 3600;

// The commands go to a running server whose clock moves only when a test advances it, so day and
// run changes happen at exact moments. Its state lies in a scratch directory, where a second
// server can find it.
class SpendingCommands : public dstest::DevServerTest {
 protected:
  // The options are kept in a member because the restart test starts another server from them,
  // with the same clock and directory.
  void SetUp() override {
    o = dstest::memoryOptions();
    o.clock = &clock;
    o.stateDir = dir;
    startWith(o);
    s = dstest::heroSession(port, "spender", "소비왕");
    setGems(100000);
  }
  // The server has to go first. It was given a pointer to clock, which as a member of this class
  // is destroyed before the members of the base, and its state directory is deleted next.
  void TearDown() override {
    server.reset();
    std::filesystem::remove_all(dir);
  }
  // Writes the balance straight into the record, past the spending count, so a refill in the
  // middle of a test does not change what counts as spent.
  void setGems(double n) { server->state().updatePlayer(s.uid, [n](Json& r) { r["ug"] = n; }); }
  Json env(const std::string& func) { return dstest::playerCommand(port, s, func, Json::array()); }
  // There are two codes. The first element of the envelope tells whether the command was carried
  // out, and the part returned begins with the command's own code. A purchase refused for lack of
  // gems passes this check and returns 0 in its first place.
  Json result(const std::string& func) {
    Json e = env(func);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  // Spends 50 gems the way a player does: one more arena challenge.
  void buyChallenges(int n) {
    // ASSERT_EQ leaves only this helper, not the test that called it: the failure is recorded and
    // the test goes on with fewer purchases. It also requires the helper to return void.
    for (int i = 0; i < n; ++i) ASSERT_EQ(result("buyPvp")[0], 1);
  }
  double gems() { return util::toNumber((*server->state().player(s.uid))["ug"]); }
  std::string dir = coretest::scratchDir("spending-state");
  util::ManualClock clock{kNoon};
  devserver::Options o;
  dstest::Session s;
};

TEST_F(SpendingCommands, TheTakenGemsCountTodayAndInTheRunAndSurviveARestart) {
  buyChallenges(3);
  EXPECT_EQ(result("getCostUgActInfo")[1], (Json{{"grownum", 150}, {"growstep", 0}}));
  EXPECT_EQ(result("getAct43Info")[1]["v10"], 150);
  // Short gems take nothing and count nothing.
  setGems(10);
  EXPECT_EQ(result("buyPvp")[0], 0);
  EXPECT_EQ(gems(), 10);
  EXPECT_EQ(result("getAct43Info")[1]["v10"], 150);
  // The record is in the state: a restarted server still counts it.
  server.reset();
  startWith(o);
  // The new server may listen on another port, and env() reads this member for each command. The
  // session from before the restart stays in use.
  port = server->httpPort();
  EXPECT_EQ(result("getCostUgActInfo")[1]["grownum"], 150);
  // The day turns at 22:00 UTC: today starts again, the run keeps counting.
  setGems(1000);
  // Noon plus ten hours is exactly 22:00, so the turn itself is already the new day. Today's count
  // drops to 0, while the run's count goes on from 150 to 200 with the next purchase.
  clock.advanceBy(10 * 3600);
  EXPECT_EQ(result("getCostUgActInfo")[1]["grownum"], 0);
  buyChallenges(1);
  EXPECT_EQ(result("getCostUgActInfo")[1]["grownum"], 50);
  EXPECT_EQ(result("getAct43Info")[1]["v10"], 200);
  // A new run starts the run's count again.
  clock.advanceBy(30 * kDay);
  EXPECT_EQ(result("getAct43Info")[1]["v10"], 0);
}

// A price of 101 against 100 gems takes nothing and counts nothing. A price of 0 or less succeeds
// but leaves balance and counts alone; otherwise -5 would hand out gems and lower the amount
// spent.
TEST(SpendGems, TakesOnlyWhatThereIsAndCountsIt) {
  util::ManualClock clock{kNoon};
  devserver::ServerContext server;
  server.clock = &clock;
  struct Case {
    double have, price;
    bool taken;
    double left;
    long long spent;
  } cases[] = {{100, 100, true, 0, 100}, {100, 101, false, 100, 0}, {100, 0, true, 100, 0}, {100, -5, true, 100, 0}};
  for (const Case& c : cases) {
    // A new record for each row, so the amount counted in one row cannot add to the next.
    Json r = {{"ug", c.have}};
    EXPECT_EQ(devserver::spendGems(r, c.price, server), c.taken) << c.price;
    EXPECT_EQ(util::toNumber(r["ug"]), c.left) << c.price;
    EXPECT_EQ(devserver::gemsSpentToday(r, server), c.spent) << c.price;
    EXPECT_EQ(devserver::gemsSpentInRun(r, server), c.spent) << c.price;
  }
}

TEST_F(SpendingCommands, TheRunsMilestonesAreClaimedTogetherOnce) {
  EXPECT_EQ(result("getAct43Reward"), Json::array({0, "수령 가능한 보상이 없습니다."}));
  buyChallenges(10);  // 500 spent: milestones 100 and 500
  Json claim = result("getAct43Reward");
  EXPECT_EQ(claim[1], (Json{{"v1", 1}, {"v2", 1}, {"v3", 0}, {"v4", 0}, {"v5", 0}, {"v6", 0}, {"v7", 0}, {"v10", 500}}));
  // Both milestones are paid in one list with equal items merged: item 3 stands there once, with
  // 200 for the two together.
  EXPECT_EQ(claim[2], Json::array({{{"itemid", 3}, {"count", 200}}, {{"itemid", 1}, {"count", 50000}},
                                   {{"itemid", 13}, {"count", 1}}}));
  EXPECT_EQ(result("getAct43Reward"), Json::array({0, "수령 가능한 보상이 없습니다."}));
  buyChallenges(10);  // 1000: the third alone
  EXPECT_EQ(result("getAct43Reward")[2], Json::array({{{"itemid", 3}, {"count", 300}}, {{"itemid", 13}, {"count", 2}}}));
  EXPECT_EQ(result("getAct43Info")[1]["v3"], 1);
}

// Two purchases of 50 reach the first rung exactly. The claim stores that rung's amount as
// growstep, and the next claim is refused because 100 spent does not reach the second rung at 500.
TEST_F(SpendingCommands, TodaysRungsAreClaimedOneAtATimeAndAgainTomorrow) {
  buyChallenges(2);
  Json claim = result("getCostUgActReward");
  EXPECT_EQ(claim[1], (Json{{"grownum", 100}, {"growstep", 100}}));
  EXPECT_EQ(claim[2], Json::array({{{"itemid", 3}, {"count", 30}}, {{"itemid", 1}, {"count", 30000}}}));
  EXPECT_EQ(result("getCostUgActReward"), Json::array({0, "수령 가능한 보상이 없습니다."}));
  EXPECT_EQ(result("getCostUgActInfo")[1]["growstep"], 100);
  // One day from noon passes a single 22:00 turn. It clears the amount spent as well as the
  // claimed step, so the first rung needs new spending before it pays again.
  clock.advanceBy(kDay);
  EXPECT_EQ(result("getCostUgActInfo")[1], (Json{{"grownum", 0}, {"growstep", 0}}));
  buyChallenges(2);
  EXPECT_EQ(result("getCostUgActReward")[1]["growstep"], 100) << "a new day, the first rung again";
}

}  // namespace

}  // namespace act_spending_test
