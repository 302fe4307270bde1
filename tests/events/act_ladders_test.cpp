// The five-rung charge ladders: the counts of reached and claimed rungs, the
// rows they draw, the claim, and the local server's ladder over charged gems.
#include <gtest/gtest.h>

#include "../devserver/helpers.h"
#include "events_fixture.h"
#include "game/events/act_ladders.h"
#include "ui/image_view.h"

namespace {

using eventstest::EventsTest;
using game::RungState;
using util::Json;

TEST(Ladder, ReachedAndClaimedCounts) {
  struct Case {
    double total;
    int reached12, reached20;
  } reached[] = {{0, 0, 0}, {89, 0, 0}, {90, 1, 0}, {100, 1, 1}, {499, 2, 1}, {500, 2, 2}, {4999, 4, 4}, {5000, 5, 5}, {99999, 5, 5}};
  for (const Case& c : reached) {
    EXPECT_EQ(game::ladderReached(c.total, game::kLadder12), c.reached12) << c.total;
    EXPECT_EQ(game::ladderReached(c.total, game::kLadder20), c.reached20) << c.total;
  }
  struct Step {
    double step;
    bool countSteps;
    int claimed;
  } steps[] = {{0, false, 0}, {90, false, 0} /* not a threshold of the 100 ladder */, {100, false, 1}, {1000, false, 3},
               {5000, false, 5}, {3, false, 0}, {3, true, 3}, {5, true, 5}, {6, true, 0}, {2.5, true, 0}, {500, true, 2}};
  for (const Step& s : steps) EXPECT_EQ(game::ladderClaimed(s.step, game::kLadder20, s.countSteps), s.claimed) << s.step;
  EXPECT_EQ(game::ladderClaimed(90, game::kLadder12, false), 1);
}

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
  for (int k = 1; k <= 5; ++k) five.push_back(Json::array({rewards(3, 100 * k)}));
  answer("getAct12AllRewardInfo", Json::array({1, five}));
  EXPECT_EQ(text(d.ui.get(), "lbl_msg2"), " 강화석*200");
  answer("getAct12UgInfo", Json::array({1, Json{{"act12num", 300}, {"act12step", 90}}, "오늘"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_new"), "300젬");
  EXPECT_EQ(text(d.ui.get(), "Label_55"), "오늘");
  EXPECT_EQ(text(d.ui.get(), "lbl_type1"), " ");
  EXPECT_EQ(text(d.ui.get(), "lbl_type2"), "수령");
  EXPECT_EQ(text(d.ui.get(), "lbl_type3"), "미 수령");
  EXPECT_EQ(in<ui::ImageView>(d, "img1")->getTexture(), "res/ui/img_activity/images_13_03.png");
  click(in(d, "btn_buy"));
  answer("getAct12UgReward", Json::array({1, 300, rewards(3, 200)}));
  EXPECT_TRUE(shownMessage("획득: 강화석*200"));
  EXPECT_EQ(count("getAct12UgInfo"), 2u) << "the info again after a claim";
  client->dialogManager().closeAllDialog();
  client->dialogManager().showDialog<game::Activity12>("Activity12");
  EXPECT_EQ(count("getAct12AllRewardInfo"), 1u) << "not again at the next showing";
}

TEST_F(Ladders, Activity28TakesItsTextsFromTheInfoAndAStepCount) {
  auto& d = client->dialogManager().showDialog<game::Activity28>("Activity28");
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
  EXPECT_EQ(result("getAct28Reward"), Json::array({0, "수령 가능한 보상이 없습니다."}));
  server->state().updatePlayer(s.uid, [](Json& r) { r["vippay"] = 100; });
  EXPECT_EQ(result("getAct28Reward")[0], 1);
  Json info = result("getAct28Info");
  EXPECT_EQ(info[1]["v2"], 1);
  EXPECT_EQ(info[2].size(), 5u);
  EXPECT_EQ(result("getAct12AllRewardInfo")[1].size(), 5u);
  EXPECT_EQ(result("getAct20AllRewardInfo")[1][0][0][0]["itemid"], 3);
}

}  // namespace
