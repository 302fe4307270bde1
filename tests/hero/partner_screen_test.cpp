// The partner tab: loading (only on a level change), the shown partner (the
// fighting one, else the first), its stats and power as the client computes
// them, its skills and slots, the fighting toggle, wearing on partners, the
// better-piece badge and the training hint.
#include "tests/bag/bag_fixture.h"
#include "ui/button.h"
#include "ui/image_view.h"

namespace bagtest::partner_screen_test {
namespace {

Json partnerRecord(long long id, int mainp, const char* name, const char* mastery = "") {
  return {{"partnerid", id},
          {"name", name},
          {"mainp", mainp},
          {"picindex", std::to_string(mainp)},
          {"partnerbase", "1|20,2|30,3|40,4|25"},
          {"upep", "1|1,2|1,3|2,4|1"},
          {"oldep", "1|4,2|6,3|8,4|5"},
          {"partnerep", "1|6,3|12,4|8,5|40,10|20,11|40,13|500,14|500,39|200,43|500,46|10"},
          {"oldzhuanjing", mastery},
          {"skill", "301,3024,0,99999"}};
}

class PartnerTest : public BagTest {
 protected:
  // Enters at hero level 10 with three partners; the mage (103) is the example partner.
  void enterWithPartners(long long fighting, const char* mastery = "0.3,0.4,0.2,0.4,0.1",
                         Json equips = Json::array()) {
    enterWith(equips, Json::array(), Json::array(), 10,
              {{"ep", ""}, {"element", ""}, {"partnerid", fighting}});
    answer("getPartner",
           Json::array({1, Json::array({partnerRecord(101, 1, "카일"), partnerRecord(102, 2, "리나"),
                                        partnerRecord(103, 3, "엘라", mastery)})}));
    game().switchTo("partnerUI");
    frame();
  }
};

TEST_F(PartnerTest, TheFightingPartnerIsShownWithItsComputedStatsAndPower) {
  enterWithPartners(103);
  ASSERT_NE(partners().shownPartner(), nullptr);
  EXPECT_EQ(partners().shownPartner()->partnerid, 103);
  EXPECT_EQ(shownText("lbl_power"), "전투력780");
  EXPECT_EQ(partners().shownPartner()->zhanli, 780);
  struct Shown {
    const char* label;
    const char* text;
  } labels[] = {{"lbl_1", "40"},        {"lbl_2", "46"},       {"lbl_3", "84"},
                {"lbl_4", "48"},        {"lbl_5", "40"},       {"lbl_6", "101"},
                {"lbl_7", "84"},        {"lbl_8", "9"},        {"lbl_9", "48"},
                {"lbl_12", "74"},       {"lbl_26", "685"},     {"lbl_27", "220"},
                {"lbl_31", "52"},       {"lbl_dmg", "65~130"}, {"lbl_name", "Lv. 10 엘라 [마법사]"},
                {"btn_rest", "전투 중"}};
  for (const auto& l : labels) EXPECT_EQ(shownText(l.label), l.text) << l.label;
  EXPECT_EQ(dynamic_cast<ui::Button*>(shown("btn_rest"))->getTextureNormal(), "res/ui/button/btn_103.png");
  // Skills: entries that name a row of the skill table show their base skill's picture.
  EXPECT_TRUE(shown("skill_img_bac_1"));
  EXPECT_EQ(dynamic_cast<ui::ImageView*>(shown("skill_img_1"))->getTexture(), "res/skill/301.png");
  EXPECT_TRUE(shown("skill_img_bac_2"));
  EXPECT_EQ(dynamic_cast<ui::ImageView*>(shown("skill_img_2"))->getTexture(), "res/skill/302.png");
  EXPECT_FALSE(shown("skill_img_bac_3"));
  EXPECT_FALSE(shown("skill_img_bac_4"));
  // Three places, the shown one highlighted; places 4 and 5 are hidden.
  EXPECT_EQ(dynamic_cast<ui::ImageView*>(shown("head_back_3"))->getTexture(), "res/ui/images/img_120.png");
  EXPECT_EQ(dynamic_cast<ui::ImageView*>(shown("head_back_1"))->getTexture(), "res/ui/images/img_121.png");
  EXPECT_FALSE(shown("head_back_4"));
  EXPECT_FALSE(shown("head_lbl_1"));
  // Another partner: the first place.
  tapShown("btn_head_1");
  EXPECT_EQ(partners().shownPartner()->partnerid, 101);
  EXPECT_EQ(shownText("btn_rest"), "대기 중");
  EXPECT_EQ(shownText("lbl_name"), "Lv. 10 카일 [전사]");
}

TEST_F(PartnerTest, WithoutMasteryTheSamePartnerReads699AndNobodyFightingShowsTheFirst) {
  enterWithPartners(0, "");
  EXPECT_EQ(partners().shownPartner()->partnerid, 101);
  tapShown("btn_head_3");
  EXPECT_EQ(shownText("lbl_power"), "전투력699");
  EXPECT_EQ(shownText("lbl_26"), "490");
  EXPECT_EQ(shownText("lbl_27"), "200");
}

TEST_F(PartnerTest, PartnersLoadAgainOnlyWhenTheLevelChangedAndAtMostThreePlaces) {
  enterWith(Json::array(), Json::array(), Json::array(), 20);
  EXPECT_EQ(count("getPartner"), 1u);
  Json four = Json::array({partnerRecord(101, 1, "a"), partnerRecord(102, 2, "b"), partnerRecord(103, 3, "c"),
                           partnerRecord(104, 1, "d")});
  answer("getPartner", Json::array({1, four}));
  EXPECT_EQ(partners().partnerlist.size(), 3u);  // the tab has three places
  game().switchTo("partnerUI");
  EXPECT_EQ(count("getPartner"), 1u);
  user().ulv = 21;
  game().switchTo("mainUI");
  game().switchTo("partnerUI");
  EXPECT_EQ(count("getPartner"), 2u);
  EXPECT_EQ(partners().shownPartner(), nullptr);  // pending
  tapShown("btn_enforce");
  EXPECT_TRUE(shownMessage("로딩중，잠시만 기다려주세요..."));
  answer("getPartner", Json::array({0, "오류"}));
  EXPECT_TRUE(partners().partnerlist.empty());
}

TEST_F(PartnerTest, TheToggleSendsTheStateAndOnlyASuccessChangesWhoFights) {
  enterWithPartners(103);
  tapShown("btn_rest");
  EXPECT_EQ(params("setPartner"), Json::array({103, 0}));
  answer("setPartner", Json::array({1}));
  EXPECT_EQ(user().partnerid, 0);
  EXPECT_EQ(shownText("btn_rest"), "대기 중");
  tapShown("btn_head_2");
  tapShown("btn_rest");
  EXPECT_EQ(params("setPartner"), Json::array({102, 1}));
  answer("setPartner", Json::array({0, "전투 중에는 바꿀 수 없습니다"}));
  EXPECT_TRUE(shownMessage("전투 중에는 바꿀 수 없습니다"));
  EXPECT_EQ(user().partnerid, 0);
  tapShown("btn_rest");
  answer("setPartner", Json::array({1}));
  EXPECT_EQ(user().partnerid, 102);
  EXPECT_EQ(shownText("btn_rest"), "전투 중");
}

TEST_F(PartnerTest, WearingOnAPartnerMovesTheCountAndTakesThePartnersTotals) {
  enterWithPartners(
      103, "0.3,0.4,0.2,0.4,0.1",
      Json::array({piece(1, 5, 5, 1, 103), piece(2, 5, 5, 2), piece(3, 7, 5, 1), piece(4, 7, 25, 1)}));
  EXPECT_EQ(inv().bagNum, 3);
  struct Case {
    const char* what;
    long long eid;
    int etype;
    Json reply;
    int bagNum;
  } cases[] = {
      {"swap", 2, 5, Json::array({1, "5|50"}), 3},
      {"an empty slot", 3, 7, Json::array({1, "5|50,6|20"}), 2},
      {"the same piece again", 3, 7, Json::array({1, "5|50,6|20"}), 2},
      {"take off", 0, 5, Json::array({1, "6|20"}), 3},
      {"refused", 2, 5, Json::array({0, "직업에 맞지 않는 장비입니다."}), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game::EquipRecord r;
    r.eid = c.eid;
    r.etype = c.etype;
    if (c.eid) r = user().userEquips.at(c.eid);
    partners().doEquip(r, true);
    frame();
    EXPECT_EQ(params("setPartnerEquip"),
              Json::array({103, c.eid, c.etype}));  // the wearer, else the shown one
    answer("setPartnerEquip", c.reply);
    EXPECT_EQ(inv().bagNum, c.bagNum);
  }
  EXPECT_EQ(partners().shownPartner()->equipProps, (game::PropTable{{6, 20}}));
  EXPECT_EQ(user().userEquips.at(1).euser, 0);
  EXPECT_EQ(user().userEquips.at(3).euser, 103);
  // A piece more than ten levels above the hero is refused here, without a request.
  forgetRequests();
  partners().doEquip(user().userEquips.at(4), true);
  EXPECT_TRUE(shownMessage("용병의 레벨보다 10레벨 높은 장비는 착용이 불가합니다."));
  EXPECT_EQ(count("setPartnerEquip"), 0u);
  // An empty slot opens the picker with the partner's job.
  tapShown("equip_5");
  ASSERT_TRUE(dialogOpen("BagSelect"));
  EXPECT_EQ(picker().ujob, 3);
}

TEST_F(PartnerTest, TheBadgeFollowsTheFightingPartnerAndTheBarsMarkTheCurrentTab) {
  enterWithPartners(103);
  game().switchTo("mainUI");
  // A better piece for the fighting mage that the warrior hero does not want (an intelligence weapon).
  inv().addItem(6, with(piece(9, 1, 5, 3), {{"ceid", 2013}, {"ejob", 3}}));
  EXPECT_TRUE(partners().badgeShown(1));
  EXPECT_TRUE(partnerMark());
  // What the bar's partner button does from level 15 on.
  game().mainBtn->setNewPartnerEquip(0);
  game().switchTo("partnerUI");
  EXPECT_FALSE(partnerMark());
  // Raised while the tab is on screen, the bar's mark stays down.
  inv().addItem(6, with(piece(10, 2, 5, 3), {{"ceid", 2023}, {"ejob", 3}}));
  EXPECT_TRUE(partners().badgeShown(2));
  EXPECT_FALSE(partnerMark());
  // Another partner hides the badges; the fighting one shows the remembered slot's again.
  tapShown("btn_head_1");
  EXPECT_FALSE(partners().badgeShown(2));
  tapShown("btn_head_3");
  EXPECT_TRUE(partners().badgeShown(2));
  // Touching the slot takes the badge off and forgets it.
  tapShown("equip_2");
  EXPECT_FALSE(partners().badgeShown(2));
  EXPECT_EQ(partners().batterEquipEtype, 0);
  client->dialogManager().closeAllDialog();
  // The training hint sits on the training button and goes when it is pressed.
  partners().setGuideIcon("uppartner");
  engine::Node* marker = shown("btn_enforce")->getChildByTag(game::GuideIconOwner::kGuideIconTag);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->getPosition(), engine::Vec2(125, 45));
  tapShown("btn_enforce");
  EXPECT_FALSE(partners().checkGuideIcon("uppartner"));
  EXPECT_TRUE(dialogOpen("PartnerEntryEnforce"));
}

}  // namespace
}  // namespace bagtest
