// The five-rung charge ladders: the counts of reached and claimed rungs, the
// rows they draw, the claim, and the local server's ladder over charged gems.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/events/act_ladders.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"

namespace act_ladders_test {

namespace {

using eventstest::EventsTest;
using game::RungState;
using util::Json;

// Checks the ladder arithmetic on plain numbers, then the dialogs that draw their rows from it,
// then the server commands that decide the claims. A ladder's state is two counts: how many rungs
// the total has reached, and how many the step says are claimed. The step is the threshold of the
// last claimed rung, or for some events the number of rungs. A total equal to a threshold reaches
// it: 499 gives one rung of the 100 ladder and 500 gives two.
TEST(Ladder, ReachedAndClaimedCounts) {
  struct Case {
    double total;
    int reached12, reached20;
  } reached[] = {{0, 0, 0}, {89, 0, 0}, {90, 1, 0}, {100, 1, 1}, {499, 2, 1}, {500, 2, 2}, {4999, 4, 4}, {5000, 5, 5}, {99999, 5, 5}};
  for (const Case& c : reached) {
    EXPECT_EQ(game::ladderReached(c.total, game::kLadder12), c.reached12) << c.total;
    EXPECT_EQ(game::ladderReached(c.total, game::kLadder20), c.reached20) << c.total;
  }
  // With countSteps off, only a threshold counts: 1000 is the third rung, 3 is nothing. With it
  // on, whole numbers up to 5 are the count itself, and a threshold is still understood, so 500
  // gives 2. Values that fit neither reading, such as 6 or 2.5, give 0.
  struct Step {
    double step;
    bool countSteps;
    int claimed;
  } steps[] = {{0, false, 0}, {90, false, 0} /* not a threshold of the 100 ladder */, {100, false, 1}, {1000, false, 3},
               {5000, false, 5}, {3, false, 0}, {3, true, 3}, {5, true, 5}, {6, true, 0}, {2.5, true, 0}, {500, true, 2}};
  for (const Step& s : steps) EXPECT_EQ(game::ladderClaimed(s.step, game::kLadder20, s.countSteps), s.claimed) << s.step;
  EXPECT_EQ(game::ladderClaimed(90, game::kLadder12, false), 1);
}

// The arguments are the reached and the claimed count. Rows up to the claimed count are claimed,
// those after it up to the reach can be claimed, the rest are locked. For (3, 1) that is one
// claimed, two claimable and two locked.
TEST(Ladder, RowsInOrderWithAClaimAboveTheReach) {
  using R = std::array<RungState, 5>;
  const auto C = RungState::Claimed, A = RungState::Claimable, L = RungState::Locked;
  EXPECT_EQ(game::ladderRows(3, 1), (R{C, A, A, L, L}));
  EXPECT_EQ(game::ladderRows(0, 0), (R{L, L, L, L, L}));
  EXPECT_EQ(game::ladderRows(5, 5), (R{C, C, C, C, C}));
  EXPECT_EQ(game::ladderRows(2, 4), (R{C, C, L, L, L})) << "claimed above the reach shows locked";
}

class Ladders : public EventsTest {};

Json rewards(long long id, long long n) { return Json::array({{{"itemid", id}, {"count", n}}}); }

TEST_F(Ladders, Activity12DrawsItsRowsAndClaims) {
  auto& d = client->dialogManager().showDialog<game::Activity12>("Activity12");
  // The texts are asked once, at creation.
  ASSERT_EQ(count("getAct12AllRewardInfo"), 1u);
  Json five = Json::array();
  // Each rung's reward list is wrapped in one more array, the shape the server sends too. Rung k
  // gives 100 * k stones, so a text in the wrong row would show by its number.
  for (int k = 1; k <= 5; ++k) five.push_back(Json::array({rewards(3, 100 * k)}));
  answer("getAct12AllRewardInfo", Json::array({1, five}));
  EXPECT_EQ(text(d.ui.get(), "lbl_msg2"), " 강화석*200");
  // A total of 300 reaches two rungs and step 90 marks the first as claimed, so rows 1, 2 and 3
  // show the three states in turn.
  answer("getAct12UgInfo", Json::array({1, Json{{"act12num", 300}, {"act12step", 90}}, "오늘"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_new"), "300젬");
  EXPECT_EQ(text(d.ui.get(), "Label_55"), "오늘");
  EXPECT_EQ(text(d.ui.get(), "lbl_type1"), " ");
  EXPECT_EQ(text(d.ui.get(), "lbl_type2"), "수령");
  EXPECT_EQ(text(d.ui.get(), "lbl_type3"), "미 수령");
  EXPECT_EQ(in<ui::ImageView>(d, "img1")->getTexture(), "res/ui/img_activity/images_13_03.png");
  click(in(d, "btn_buy"));
  // The number between the code and the list is the threshold of the rung just claimed; the
  // rewards are the third element.
  answer("getAct12UgReward", Json::array({1, 300, rewards(3, 200)}));
  EXPECT_TRUE(shownMessage("획득: 강화석*200"));
  EXPECT_EQ(count("getAct12UgInfo"), 2u) << "the info again after a claim";
  client->dialogManager().closeAllDialog();
  client->dialogManager().showDialog<game::Activity12>("Activity12");
  EXPECT_EQ(count("getAct12AllRewardInfo"), 1u) << "not again at the next showing";
}

TEST_F(Ladders, Activity28TakesItsTextsFromTheInfoAndAStepCount) {
  auto& d = client->dialogManager().showDialog<game::Activity28>("Activity28");
  // Here one reply brings both the state and the texts. v2 is a number of rungs and not a
  // threshold, so 1 means the first is claimed. The keys of the reward object are not compared
  // with v1 as they stand: at 600 the third rung, keyed "100", is still not reached.
  answer("getAct28Info", Json::array({1, Json{{"v1", 600}, {"v2", 1}},
                                      Json{{"10", rewards(3, 1)}, {"50", rewards(3, 2)}, {"100", rewards(3, 3)},
                                           {"300", rewards(3, 4)}, {"500", rewards(3, 5)}},
                                      "기간"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_msg5"), " 강화석*5");
  EXPECT_EQ(in<ui::ImageView>(d, "Img_type1")->getTexture(), game::kRungClaimed);
  EXPECT_EQ(in<ui::ImageView>(d, "Img_type2")->getTexture(), game::kRungClaimable);
  EXPECT_EQ(in<ui::ImageView>(d, "Img_type3")->getTexture(), game::kRungNotReached);
  click(in(d, "btn_buy"));
  answer("getAct28Reward", Json::array({0, "수령 가능한 보상이 없습니다."}));
  EXPECT_TRUE(shownMessage("수령 가능한 보상이 없습니다."));
  EXPECT_EQ(count("getAct28Info"), 1u);
}

TEST_F(Ladders, Activity20DropsARefusedTextReply) {
  auto& d = client->dialogManager().showDialog<game::Activity20>("Activity20");
  // The refused texts are dropped without a message, and the info reply after them must still draw
  // the rows: 99 is one short of the first rung.
  answer("getAct20AllRewardInfo", Json::array({0, "오류"}));
  EXPECT_FALSE(shownMessage("오류"));
  answer("getAct20UgInfo", Json::array({1, Json{{"act20num", 99}, {"act20step", 0}}, ""}));
  EXPECT_EQ(in<ui::ImageView>(d, "Img_type1")->getTexture(), game::kRungNotReached);
}

class LadderCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    s = dstest::heroSession(port, "ladders", "사다리");
  }
  Json result(const std::string& func) {
    Json e = dstest::playerCommand(port, s, func, Json::array());
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  dstest::Session s;
};

// Sets the charged gems straight in the player's record. With 500 gems two rungs are reached, but
// each claim hands out one, lowest first, so the third claim is refused. Each event keeps its own
// step: Activity12 still starts at its first rung after the claims of Activity20.
TEST_F(LadderCommands, TheChargedGemsUnlockOneRungPerClaim) {
  server->state().updatePlayer(s.uid, [](Json& r) { r["vippay"] = 500; });
  EXPECT_EQ(result("getAct20UgInfo")[1], (Json{{"act20num", 500}, {"act20step", 0}}));
  EXPECT_EQ(result("getAct20UgReward")[1], 100);
  EXPECT_EQ(result("getAct20UgReward")[1], 500);
  EXPECT_EQ(result("getAct20UgReward"), Json::array({0, "수령 가능한 보상이 없습니다."}));
  EXPECT_EQ(result("getAct20UgInfo")[1]["act20step"], 500);
  // The 90-gem first rung of the daily ladder, and the counted steps of Activity28.
  server->state().updatePlayer(s.uid, [](Json& r) { r["vippay"] = 90; });
  EXPECT_EQ(result("getAct12UgReward")[1], 90);
  EXPECT_EQ(result("getAct12UgInfo")[1], (Json{{"act12num", 90}, {"act12step", 90}}));
  // 90 gems reach the first rung of Activity12 but not that of Activity28, which opens at 100.
  EXPECT_EQ(result("getAct28Reward"), Json::array({0, "수령 가능한 보상이 없습니다."}));
  server->state().updatePlayer(s.uid, [](Json& r) { r["vippay"] = 100; });
  EXPECT_EQ(result("getAct28Reward")[0], 1);
  Json info = result("getAct28Info");
  EXPECT_EQ(info[1]["v2"], 1);
  EXPECT_EQ(info[2].size(), 5u);
  EXPECT_EQ(result("getAct12AllRewardInfo")[1].size(), 5u);
  EXPECT_EQ(result("getAct20AllRewardInfo")[1][0][0][0]["itemid"], 3);
}

// --- Activity14: the charge-point ladder with a daily package.

TEST(Ladder, PackageCountsAndShortfall) {
  struct Case {
    double step;
    int claimed;
  } steps[] = {{0, 0}, {50, 1}, {100, 2}, {300, 3}, {500, 4}, {1000, 5}, {60, 0}, {10, 0}, {5, 0}};
  // The packages have their own thresholds: 50, 100, 300, 500 and 1000. Only an exact one counts,
  // so 60 gives 0, and so does 5: a plain number of packages is not understood here.
  for (const Case& c : steps) EXPECT_EQ(game::packageClaimed(c.step), c.claimed) << c.step;
  struct Short {
    double threshold, points, gems;
  } shorts[] = {{100, 60, 400}, {100, 100, 0}, {100, 250, 0}, {50, 0, 500}};
  // The shortfall is in gems, ten for each missing point: 100 - 60 = 40 points make 400 gems. It
  // stops at 0 when the points are enough.
  for (const Short& s : shorts) EXPECT_EQ(game::packageShortfall(s.threshold, s.points), s.gems) << s.points;
}

// Builds an info reply whose reward pairs the next package's items with the points it needs. The
// two items are fixed, so tests can tell them from a package the dialog supplies itself.
Json package14(int isget, double step, double charge, double threshold) {
  return Json::array({1, Json{{"isget", isget}, {"gift", 0}, {"step", step}, {"charge", charge},
                              {"reward", Json::array({Json::array({{{"itemid", 3}, {"count", 100}}, {{"itemid", 1}, {"count", 5000}}}), threshold})}},
                      "이벤트 종료까지 3일"});
}

std::string plain(engine::Node* panel) {
  std::string out;
  for (auto& child : panel->getChildren()) out += game::richTextPlain(*child);
  return out;
}

TEST_F(Ladders, Activity14ShowsTheNextPackageAndItsShortfall) {
  auto& d = client->dialogManager().showDialog<game::Activity14>("Activity14");
  click(in(d, "btn_gift"));
  EXPECT_EQ(count("getAct14Reward"), 0u) << "nothing is sent before the first reply";
  // Step 50 means one package claimed. The next needs 100 points, shown as 1000 gems, and 60
  // points leave 400 gems to go. The button shows in spite of the shortfall, so the server has the
  // last word.
  answer("getAct14Info", package14(0, 50, 60, 100));
  EXPECT_EQ(text(d.ui.get(), "lbl_num"), "이미 수령한 횟수:1");
  EXPECT_EQ(text(d.ui.get(), "Label_55"), "이벤트 종료까지 3일");
  EXPECT_EQ(plain(in(d, "pnl_cost1")), "젬 구매 보너스, 지금 구매하세요!1000젬을 소비하여 수퍼 패키지 수령：");
  EXPECT_EQ(plain(in(d, "pnl_cost2")), "약간 모자랍니다.400젬을 소비하면 수령 가능");
  EXPECT_TRUE(in(d, "btn_gift")->isVisible());
  EXPECT_EQ(text(d.ui.get(), "lbl_th1"), "강화석");
  EXPECT_EQ(text(d.ui.get(), "lbl_num2"), "5000");
  EXPECT_FALSE(in(d, "img_th3")->isVisible()) << "a package of two fills two slots";
  click(in(d, "btn_gift"));
  answer("getAct14Reward", Json::array({1, Json::array({{{"itemid", 3}, {"count", 100}}})}));
  EXPECT_EQ(count("getAct14Info"), 2u) << "the info again after the package";
  // Claimed today: the other texts, no shortfall, no button; a press only tells.
  answer("getAct14Info", package14(1, 100, 250, 300));
  EXPECT_EQ(plain(in(d, "pnl_cost1")), "충전 포인트 즉시 발송，내일 충전 포인트3000젬을 소비하여 수퍼 패키지 수령：");
  EXPECT_EQ(plain(in(d, "pnl_cost2")), "");
  EXPECT_FALSE(in(d, "btn_gift")->isVisible());
  // Called directly because the button is hidden. The method has to check the day's claim itself:
  // it shows the text and sends no second request.
  d.GetGift();
  EXPECT_TRUE(shownMessage("금일 충전 포인트 패키지 이미 수령 "));
  EXPECT_EQ(count("getAct14Reward"), 1u);
  click(in(d, "btn_g2"));
  EXPECT_EQ(params("getAct14Gift"), Json::array({2}));
  answer("getAct14Gift", Json::array({0, "패키지를 더 수령한 뒤에 받을 수 있습니다."}));
  EXPECT_TRUE(shownMessage("패키지를 더 수령한 뒤에 받을 수 있습니다."));
}

TEST_F(Ladders, Activity14AtTheTopShowsTheFixedFinalPackage) {
  auto& d = client->dialogManager().showDialog<game::Activity14>("Activity14");
  // Step 1000 is the last package, so nothing is left to claim: the button is hidden although
  // isget is 0. The slots show a set held by the dialog, not the 100 stones and 5000 coins of the
  // reply.
  answer("getAct14Info", package14(0, 1000, 2000, 1000));
  EXPECT_EQ(text(d.ui.get(), "lbl_num"), "이미 수령한 횟수:5");
  EXPECT_EQ(plain(in(d, "pnl_cost1")), "지존 패키지 이미 수령：");
  EXPECT_FALSE(in(d, "btn_gift")->isVisible());
  EXPECT_EQ(text(d.ui.get(), "lbl_th1"), "젬");
  EXPECT_EQ(text(d.ui.get(), "lbl_num1"), "4000");
  EXPECT_EQ(text(d.ui.get(), "lbl_th2"), "고급 보석 상자");
  EXPECT_EQ(text(d.ui.get(), "lbl_num2"), "8");
  EXPECT_EQ(text(d.ui.get(), "lbl_th3"), "금화");
  EXPECT_EQ(text(d.ui.get(), "lbl_num3"), "2000000");
}

// Ten charged gems make one point, so 1000 gems give 100 points, enough for the packages at 50 and
// 100. The second claim is still refused, because only one package comes a day; the info then
// names the next threshold, 100.
TEST_F(LadderCommands, TheChargePointPackageComesOnceADayOneRungAtATime) {
  EXPECT_EQ(result("getAct14Reward"), Json::array({0, "충전 포인트가 부족합니다."}));
  server->state().updatePlayer(s.uid, [](Json& r) { r["vippay"] = 1000; });  // 100 charge points
  Json info = result("getAct14Info")[1];
  EXPECT_EQ(info["isget"], 0);
  EXPECT_EQ(info["charge"], 100);
  EXPECT_EQ(info["step"], 0);
  EXPECT_EQ(info["reward"][1], 50);
  EXPECT_EQ(result("getAct14Reward")[1], Json::array({{{"itemid", 3}, {"count", 100}}, {{"itemid", 1}, {"count", 100000}}}));
  EXPECT_EQ(result("getAct14Reward"), Json::array({0, "오늘은 이미 패키지를 수령하셨습니다."}));
  info = result("getAct14Info")[1];
  EXPECT_EQ(info["isget"], 1);
  EXPECT_EQ(info["step"], 50);
  EXPECT_EQ(info["reward"][1], 100);
  // Sent without the helper, which passes no parameters. Gift 1 exists but needs more packages
  // than the one claimed so far, while 3 is no gift number at all, hence the two different texts.
  EXPECT_EQ(dstest::playerCommand(port, s, "getAct14Gift", Json::array({1}))[1],
            Json::array({0, "패키지를 더 수령한 뒤에 받을 수 있습니다."}));
  EXPECT_EQ(dstest::playerCommand(port, s, "getAct14Gift", Json::array({3}))[1],
            Json::array({0, "잘못된 선물 번호입니다."}));
}

}  // namespace

}  // namespace act_ladders_test
