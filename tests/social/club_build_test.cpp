// The guild's buildings, donation and donation ranking: the next-level texts
// at the ends of both buildings, the master-only upgrades, a donation that
// credits its item and refreshes the player, and the ranking without a
// result code.
#include "tests/social/club_fixture.h"
#include "game/bag/bag_ui.h"
#include "game/kit/rich_helpers.h"

namespace clubtest::club_build_test {
namespace {

// Covers the guild building dialog and the donation and donation ranking dialogs opened from it.
// Tests reach it the way a player does, from the guild home through a click, with the member's
// state and the two building levels chosen beforehand. Upgrades are checked from the refusal on
// the spot through to the guild reload that supplies the new texts. Donations are followed from
// the question to the credited item and the player refresh.
class ClubBuildTest : public ClubTest {
 protected:
  // The state decides what the member may do: 1000 is the guild master, while 100 and 1 are lower
  // posts. The click sends clubinfo, which must be answered here; callers check the returned
  // dialog for null where it matters.
  engine::Node* openBuild(long long state, Json g) {
    openHome(member(state), g);
    click(in(home(), "btn_clubBuild"));
    answer("clubinfo", Json::array({1, 0, 0, 0, 0}));
    return dialog("ClubBuild");
  }
  // Reads only the panel's first child. An empty string stands for a panel that is missing as well
  // as for one without text.
  std::string rich(engine::Node* d, const char* panel) {
    engine::Node* p = in(d, panel);
    return p && !p->getChildren().empty() ? game::richTextPlain(*p->getChildren().front()) : "";
  }
  // The guild is fixed at level 10 with 12345 in funds, so only the building levels differ between
  // cases.
  static Json withBuildings(long long school, long long shop) {
    Json g = guild(10, 0);
    g["schoollv"] = school;
    g["shoplv"] = shop;
    g["cmoney"] = 12345;
    return g;
  }
};

TEST(ClubShopFunds, TheFormulaGivesTheTable) {
  const long long funds[] = {900, 2000, 3500, 5400, 7700, 10400, 13500, 17000, 20900, 25200};
  // The argument is the level being bought, starting at 1. The steps between costs grow by 400
  // each time: 900 to 2000 is 1100, 2000 to 3500 is 1500, and so on up to 25200.
  for (long long n = 1; n <= 10; ++n) EXPECT_EQ(game::clubShopFunds(n), funds[n - 1]) << n;
}

TEST_F(ClubBuildTest, NextLevelTextsAtBothEnds) {
  // The rows stand for both buildings at the bottom, the academy at its top with the shop one
  // level short, and the shop at its top. The shop's share is 5% a level, so the step from 9 to 10
  // promises 50% and costs 25200.
  struct Case {
    long long school, shop;
    std::string college, shopLv, shopNext;
  } cases[] = {
      {0, 0, "다음 레벨: \n 황금 수집 계승의 지혜\n    승급 자금:500\n   요구 길드레벨: Lv1", "Lv.0  공헌상점",
       "다음 레벨: \n5%의 공헌 소모\n    승급 자금:900\n   요구 길드레벨: Lv1"},
      {20, 9, "", "Lv.9  공헌상점", "다음 레벨: \n50%의 공헌 소모\n    승급 자금:25200\n   요구 길드레벨: Lv10"},
      {19, 10, "", "Lv.10  공헌상점", ""},
  };
  for (const Case& c : cases) {
    // Closing is not enough to get fresh texts for the next row of the table.
    client->dialogManager().closeAllDialog();
    client->dialogManager().doCleanup();  // the texts are built when the dialog is
    engine::Node* d = openBuild(1000, withBuildings(c.school, c.shop));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(params("getMyClub"), Json::array({500})) << "a background reload";
    EXPECT_EQ(rich(d, "collegeLvText"), "Lv." + std::to_string(c.school) + "  스킬 아카데미");
    if (c.school == 19) {
      // Level 20 unlocks no pair of rows in the sample tables: no next-level text.
      EXPECT_EQ(rich(d, "collegeText"), "");
    } else {
      EXPECT_EQ(rich(d, "collegeText"), c.college) << c.school;
    }
    EXPECT_EQ(rich(d, "donateShoplvText"), c.shopLv);
    EXPECT_EQ(rich(d, "shopText"), c.shopNext) << c.shop;
    EXPECT_EQ(text(d, "lbl_donate"), "길드자금: 12345");
    EXPECT_EQ(text(d, "lbl_clv"), "길드 레벨: 10");
  }
}

TEST_F(ClubBuildTest, UpgradesAreTheMastersAndRebuildTheirText) {
  engine::Node* d = openBuild(100, withBuildings(0, 0));
  forgetRequests();
  click(in(d, "collegeUpdate"));
  click(in(d, "shopUpdate"));
  // The two counts are added so that a request from either button fails the check.
  EXPECT_EQ(count("schoolclub") + count("shopclub"), 0u);
  EXPECT_TRUE(shownMessage("길드장만 조작 가능"));

  client->dialogManager().closeAllDialog();
  d = openBuild(1000, withBuildings(20, 10));
  forgetRequests();
  // Removes the master-only message, so the maximum-level messages below are matched against new
  // ones only.
  clearMessages();
  click(in(d, "collegeUpdate"));
  EXPECT_TRUE(shownMessage("아카데미가 이미 최고 레벨입니다."));
  click(in(d, "shopUpdate"));
  EXPECT_TRUE(shownMessage("공헌상점 레벨이 이미 최고 레벨입니다"));
  EXPECT_EQ(count("schoolclub") + count("shopclub"), 0u);

  client->dialogManager().closeAllDialog();
  d = openBuild(1000, withBuildings(20, 3));
  forgetRequests();
  click(in(d, "shopUpdate"));
  answer("shopclub", Json::array({0, "길드자금이 부족합니다."}));
  EXPECT_TRUE(shownMessage("길드자금이 부족합니다."));
  // The refused upgrade must not reload the guild. This holds only because the requests made while
  // opening were forgotten above.
  EXPECT_EQ(count("getMyClub"), 0u);
  click(in(d, "shopUpdate"));
  answer("shopclub", Json::array({1, "공헌상점 승급 성공!"}));
  EXPECT_TRUE(shownMessage("공헌상점 승급 성공!"));
  // The dialog takes the new level and funds from the reload. The numbers agree with the cost
  // table: level 4 costs 5400, and 12345 - 5400 = 6945.
  Json after = withBuildings(20, 4);
  after["cmoney"] = 6945;
  answer("getMyClub", Json::array({1, member(1000), after}));
  EXPECT_EQ(rich(d, "donateShoplvText"), "Lv.4  공헌상점");
  EXPECT_EQ(text(d, "lbl_donate"), "길드자금: 6945");
}

TEST_F(ClubBuildTest, DonationAsksThenCreditsItsItemAndRefreshesThePlayer) {
  engine::Node* d = openBuild(1, withBuildings(0, 0));
  click(in(d, "clubDonate"));
  engine::Node* give = dialog("ClubDonate");
  ASSERT_NE(give, nullptr);
  EXPECT_EQ(rich(give, "pnl_select_2"), "공헌 40젬:\n길드자금+40, 길드활약도+100\n개인 획득: 길드공헌+100, 개인 명성+20\n(VIP2 이상만 공헌 가능)\n");
  // Taken before the donation, so the credit is checked as a difference whatever the bag held at
  // the start.
  const double fame = client->inventory().getItemCount(8);
  forgetRequests();
  click(in(give, "btn_select_2"));
  EXPECT_NE(textUnder(*client->alertManager().curAlert()->root).find("공헌 1회 40젬 소비,계속 하시겠습니까?"), std::string::npos);
  yes();
  EXPECT_EQ(params("donateclub"), Json::array({7, 2}));
  // The third element names the item and the amount to add. It is credited to the inventory
  // straight from this reply, with no bag reload answered in between.
  answer("donateclub", Json::array({1, "공헌 성공! 길드공헌+100", {{"itemid", 8}, {"count", 20}}}));
  EXPECT_TRUE(shownMessage("공헌 성공! 길드공헌+100"));
  EXPECT_EQ(client->inventory().getItemCount(8), fame + 20);
  EXPECT_EQ(count("getUinfo"), 1u) << "the spent gems come with the player info";
  // Confirmed twice without a reply in between. With the earlier donation already counted as one,
  // a total of two shows that the second press sent nothing.
  click(in(give, "btn_select_3"));
  yes();
  click(in(give, "btn_select_3"));
  yes();
  EXPECT_EQ(count("donateclub"), 2u) << "a paid press waits for the one in flight";
  answer("donateclub", Json::array({0, "VIP5 이상만 공헌 가능"}));
  EXPECT_TRUE(shownMessage("VIP5 이상만 공헌 가능"));
  // A refusal credits nothing, so the count stays at the 20 gained before.
  EXPECT_EQ(client->inventory().getItemCount(8), fame + 20);
}

TEST_F(ClubBuildTest, DonationRankingReadsTheBareListAndRecognisesARefusal) {
  // Matches the second record below, so the dialog can find the player's own rank and donation.
  client->user().uid = 10001;
  engine::Node* d = openBuild(1, withBuildings(0, 0));
  click(in(d, "btn_clubDonateRank"));
  EXPECT_EQ(params("donateRank"), Json::array({7}));
  answer("donateRank", Json::array({0, "길드에 가입되어 있지 않습니다."}));  // wrapped: the payload is [0, text]
  EXPECT_TRUE(shownMessage("길드에 가입되어 있지 않습니다."));
  EXPECT_EQ(dialog("ClubDonateRank"), nullptr);

  click(in(d, "btn_clubDonateRank"));
  auto v = requestsFor("donateRank");
  // The payload is the list itself with no result code before it, so the client has to tell it
  // from the [0, text] refusal above by its content. This sends the reply directly, which is why a
  // frame is run by hand afterwards.
  s.http.answerOk(v.back(), Json::array({1, Json::array({{{"uid", 3}, {"uname", "가"}, {"ulv", 30}, {"state", 1000}, {"clbmoney", 900}},
                                                        {{"uid", 10001}, {"uname", "데모전사"}, {"ulv", 20}, {"state", 1}, {"clbmoney", 40}}})})
                                   .dump());
  frame();
  engine::Node* rank = dialog("ClubDonateRank");
  ASSERT_NE(rank, nullptr);
  auto* l = in<ui::ListView>(rank, "list_rank");
  // Two records are padded to eight lines, and the sixth shows its rank with an empty name.
  ASSERT_EQ(l->getItemCount(), 8u);
  EXPECT_EQ(text(l->getItem(0), "lbl_post"), "길드장");
  EXPECT_EQ(text(l->getItem(0), "lbl_name"), "Lv.30 가");
  EXPECT_EQ(text(l->getItem(1), "lbl_donate"), "40");
  EXPECT_EQ(in<ui::Text>(l->getItem(1), "lbl_name")->getTextColor(), (engine::Color3{255, 0, 255}));
  EXPECT_EQ(text(l->getItem(5), "lbl_rank"), "6");
  EXPECT_EQ(text(l->getItem(5), "lbl_name"), "");
  EXPECT_EQ(text(rank, "lbl_myrank"), "나의 순위: 2");
  EXPECT_EQ(text(rank, "lbl_Give"), "공헌: 40");
}

}  // namespace
}  // namespace clubtest
