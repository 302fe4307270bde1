// The contribution shop's prices and purchases and the guild skills' rows,
// their confirmation and learning.
#include "tests/social/club_fixture.h"
#include "game/bag/bag_ui.h"
#include "game/kit/rich_helpers.h"

namespace clubtest::club_shop_test {
namespace {

// Checks the price function on its own, then drives the shop and skill dialogs from the guild
// home, with the test writing the server's replies. The fixture builds member and guild records
// whose purchase counts and shop level decide the prices, so the table's arithmetic comes back as
// label text. In both dialogs a click sends a command, its reply shows a message, and a getMyClub
// reply brings the state that redraws the rows. They differ after a refusal: the shop reloads, the
// skill dialog does not.
TEST(ClubShopPrice, RisesWithPurchasesAndFallsWithTheShopLevel) {
  // Each purchase raises the price by 100 more than the one before it: 500, 600, 800, 1100, 1500.
  // Each shop level then takes 5 % off, so two purchases at level 3 cost 800 less 15 %, which is
  // 680, and level 10 halves the price.
  struct Case {
    long long bought, level, price;
  } cases[] = {{0, 0, 500}, {1, 0, 600}, {2, 0, 800}, {3, 0, 1100}, {4, 0, 1500}, {0, 1, 475}, {1, 1, 570},
               {2, 1, 760}, {3, 1, 1045}, {2, 3, 680}, {0, 10, 250}, {1, 10, 300}, {2, 10, 400}, {3, 10, 550}};
  for (const Case& c : cases) EXPECT_EQ(game::clubShopPrice(c.bought, c.level), c.price) << c.bought << "@" << c.level;
}

class ClubShopTest : public ClubTest {
 protected:
  // citem1 and citem2 are the purchases already made of the first two goods, the `bought` of the
  // price table.
  static Json shopper(long long citem1, long long citem2) {
    Json m = member(1);
    m["score"] = 3000;
    m["totalscore"] = 9000;
    m["citem1"] = citem1;
    m["citem2"] = citem2;
    return m;
  }
  static Json shopGuild(long long shoplv) {
    Json g = guild();
    g["shoplv"] = shoplv;
    return g;
  }
  engine::Node* openShop(const Json& m, const Json& g) {
    openHome(m, g);
    click(in(home(), "btn_shop"));
    // The shop is looked up after this reply, so its labels are read with these two records in
    // place.
    answer("getMyClub", Json::array({1, m, g}));
    return dialog("ClubShop");
  }
};

TEST_F(ClubShopTest, PricesNamesAndABuyThatReloads) {
  engine::Node* shop = openShop(shopper(1, 2), shopGuild(3));
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(text(in(shop, "pnl_buy_1"), "lbl_price"), "510공헌");  // 600 less 15 %
  EXPECT_EQ(text(in(shop, "pnl_buy_2"), "lbl_price"), "680공헌");
  // The shopper sets no purchases for the third good, so it costs the first price less 15 %: 500
  // becomes 425.
  EXPECT_EQ(text(in(shop, "pnl_buy_3"), "lbl_price"), "425공헌");
  EXPECT_EQ(text(in(shop, "pnl_buy_1"), "lbl_ug"), "보석 상자*8");
  EXPECT_EQ(text(in(shop, "pnl_buy_2"), "lbl_ug"), "BOSS 도전권*1");
  EXPECT_EQ(text(shop, "lbl_dkp"), "3000/9000");

  const double boxes = client->inventory().getItemCount(12);
  click(in(in(shop, "pnl_buy_1"), "btn_buy"));
  EXPECT_EQ(params("clubexchange"), Json::array({12}));
  answer("clubexchange", Json::array({1, "구매 성공", 0, 0, 0, {{"itemid", 12}, {"count", 8}}}));
  EXPECT_TRUE(shownMessage("구매 성공"));
  EXPECT_EQ(client->inventory().getItemCount(12), boxes + 8);
  // The goods arrive with the purchase's own reply; the price and the contribution come from this
  // reload. A count of 2 at level 3 gives 680.
  Json after = shopper(2, 2);
  after["score"] = 2430;
  answer("getMyClub", Json::array({1, after, shopGuild(3)}));
  EXPECT_EQ(text(in(shop, "pnl_buy_1"), "lbl_price"), "680공헌");
  EXPECT_EQ(text(shop, "lbl_dkp"), "2430/9000");

  // A refusal still reloads.
  forgetRequests();
  click(in(in(shop, "pnl_buy_2"), "btn_buy"));
  answer("clubexchange", Json::array({0, "길드 공헌이 부족합니다."}));
  EXPECT_TRUE(shownMessage("길드 공헌이 부족합니다."));
  EXPECT_EQ(count("getMyClub"), 1u);
  EXPECT_EQ(client->inventory().getItemCount(12), boxes + 8);
}

TEST_F(ClubShopTest, SkillRowsByLevel) {
  Json m = member(1);
  m["cskill1"] = 0;
  // A value of 0 is a skill not yet learnt. 203 can still rise, while 305 is already the top
  // level.
  m["cskill2"] = 203;
  m["cskill3"] = 305;
  m["cskill8"] = 0;
  openHome(m);
  forgetRequests();
  click(in(home(), "btn_skillCollege"));
  EXPECT_EQ(count("getMyClub"), 1u) << "a background reload";
  // The dialog is expected before the reload is answered: it opens on the member the home already
  // has.
  engine::Node* d = dialog("ClubSkill");
  ASSERT_NE(d, nullptr);
  auto* l = in<ui::ListView>(d, "list_skill");
  ASSERT_EQ(l->getItemCount(), 8u);
  auto title = [&](size_t i) { return in<ui::Button>(l->getItem(i), "btn_up")->getTitleText(); };
  EXPECT_EQ(text(l->getItem(0), "lbl_action"), "황금 수집");
  EXPECT_EQ(title(0), "학습");
  EXPECT_EQ(text(l->getItem(1), "lbl_action"), "계승의 지혜");
  EXPECT_EQ(title(1), "업그레이드");
  EXPECT_EQ(title(2), "이미 최고 레벨입니다");
  EXPECT_EQ(in<ui::Text>(l->getItem(2), "lbl_actioninfo")->getTextColor(), (engine::Color3{0, 204, 255}));
  // Only the end of the line is compared, so the skill's own wording is free to change.
  const std::string line8 = text(l->getItem(7), "lbl_action");
  EXPECT_EQ(line8.substr(line8.size() - std::string(" (다음 날 효과적용)").size()), " (다음 날 효과적용)");

  click(in(l->getItem(2), "btn_up"));
  EXPECT_EQ(dialog("ClubSkillYesNo"), nullptr) << "the top level opens nothing";

  click(in(l->getItem(1), "btn_up"));
  engine::Node* yes = dialog("ClubSkillYesNo");
  ASSERT_NE(yes, nullptr);
  EXPECT_EQ(text(yes, "lbl_title"), "계승의 지혜");
  EXPECT_EQ(in<ui::Button>(yes, "btn_up")->getTitleText(), "업그레이드");
  const std::string msg = game::richTextPlain(*in(yes, "pnl_message")->getChildren().front());
  EXPECT_NE(msg.find("소비:공헌800,금화80000  학습 필요:아카데미 레벨7"), std::string::npos) << msg;
  forgetRequests();
  click(in(yes, "btn_up"));
  // The confirmation closes on the press, before the server has answered.
  EXPECT_EQ(dialog("ClubSkillYesNo"), nullptr);
  EXPECT_EQ(params("clubskill"), Json::array({2}));
  answer("clubskill", Json::array({0, "스킬 아카데미 레벨이 부족합니다."}));
  EXPECT_TRUE(shownMessage("스킬 아카데미 레벨이 부족합니다."));
  EXPECT_EQ(count("getMyClub"), 0u);

  click(in(l->getItem(7), "btn_up"));
  EXPECT_EQ(in<ui::Button>(dialog("ClubSkillYesNo"), "btn_up")->getTitleText(), "학습");
  click(in(dialog("ClubSkillYesNo"), "btn_up"));
  answer("clubskill", Json::array({1, "길드 스킬 학습 성공!"}));
  EXPECT_TRUE(shownMessage("길드 스킬 학습 성공!"));
  // The note about the next day goes once the reload brings a learnt level.
  m["cskill8"] = 801;
  answer("getMyClub", Json::array({1, m, guild()}));
  const std::string learnt = text(l->getItem(7), "lbl_action");
  EXPECT_EQ(learnt.find("다음 날"), std::string::npos) << learnt;
  EXPECT_EQ(in<ui::Button>(l->getItem(7), "btn_up")->getTitleText(), "업그레이드");
}

}  // namespace
}  // namespace clubtest
