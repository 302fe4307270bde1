// The training ground, the mine with its partner picker and the smithy
// through the client's wiring.
#include "game/bag/equip_ui.h"
#include "game/data/colors.h"
#include "game/data/user.h"
#include "game/kit/rich_helpers.h"
#include "game/manor/manor_market.h"
#include "tests/manor/manor_fixture.h"

namespace manortest::train_mine_smithy_test {
namespace {

class BuildingsTest : public ManorTest {
 protected:
  // Opens the manor with the given state, taps a building's button and returns the dialog that
  // appears under that name. The frame between the tap and the lookup lets the interface take one
  // step first.
  template <class T>
  T& openFrom(const Json& info, const char* button, const char* name) {
    openManor(info);
    tapOnScreen(button);
    frame();
    return dialog<T>(name);
  }
};

TEST_F(BuildingsTest, TheTrainingGroundShowsOpenClosedAndTrainingSkillsAndTiers) {
  // Only skill 1 has a stored level. A skill missing from the map must read +0, as skill 2 does
  // below.
  client->user().userManorSkill = {{1, 2}};
  auto& train = openFrom<game::ManorTrain>(state(6, {{"build4", 2}, {"build4id", 4}, {"build4ts", 100}}), "btn_4",
                                           "ManorTrain");
  EXPECT_EQ(text(train, "lb_1"), "강철 단련+2");
  EXPECT_EQ(text(train, "lb_2"), "방어 진형+0");
  // Skill 4 (needs level 2) is open and in training; skill 7 (needs 3) is closed.
  auto* over4 = in<ui::ImageView>(train, "img_4");
  auto* over7 = in<ui::ImageView>(train, "img_7");
  EXPECT_TRUE(over4->isVisible());
  // The overlay is visible both for a skill in training and for a closed one, so visibility alone
  // proves little; the texture tells the two apart.
  EXPECT_EQ(over4->getTexture(), "res/ui/icon/icon_41.png");
  EXPECT_TRUE(over7->isVisible());
  EXPECT_EQ(over7->getTexture(), "res/ui/button/btn_120_03.png");
  EXPECT_FALSE(in(train, "img_skill_7")->isTouchEnabled());
  EXPECT_TRUE(in(train, "img_skill_1")->isTouchEnabled());
  // The closed skill must not lead to the upgrade sheet, while the open skill 2 clicked next must.
  click(in(train, "img_skill_7"));
  EXPECT_FALSE(dialogOpen("ManorBuildUp"));
  click(in(train, "img_skill_2"));
  EXPECT_TRUE(dialogOpen("ManorBuildUp"));
  // The dialog keeps the number of the skill that was clicked.
  EXPECT_EQ(train.skillType, 2);
  client->dialogManager().closeAllDialog();

  // Tier rows by the training ground's level: rows 2-5 open at levels 3, 5, 8 and 10.
  for (auto [level, greenUpTo] : {std::pair{2, 1}, {4, 2}, {5, 3}, {9, 4}, {10, 5}}) {
    // Each pass goes back to the main screen and enters the manor anew, so the rows are judged
    // against the new level.
    client->dialogManager().closeAllDialog();
    game().switchTo("mainUI");
    frame();
    auto& again = openFrom<game::ManorTrain>(state(6, {{"build4", level}}), "btn_4", "ManorTrain");
    for (int row = 2; row <= 5; ++row)
      for (int k = 0; k < 3; ++k) {
        auto* l = in<ui::Text>(again, "lbl_" + std::to_string(row) + "_" + std::to_string(k));
        // Level 9, for example, reaches 3, 5 and 8 but not 10: rows 2 to 4 are green and row 5 is
        // red. At level 2 none of these rows is green.
        EXPECT_EQ(l->getTextColor(), row <= greenUpTo ? game::colors::Green : game::colors::Red)
            << "level " << level << " row " << row;
      }
  }
}

TEST_F(BuildingsTest, AfterAResearchEndsTheTrainingGroundReloadsTheLevelsFirst) {
  openManor(state(6, {{"build4", 3}}));
  // The flag says that the skill levels held by the client are out of date.
  manor().refreshManorSkill = 1;
  // Drops the requests made so far, so that the count below covers the tap alone.
  forgetRequests();
  tapOnScreen("btn_4");
  ASSERT_EQ(count("getEquip"), 1u);
  // The flag is cleared when the request goes out, before its answer is there.
  EXPECT_EQ(manor().refreshManorSkill, 0);
  // The research text "1|3" has to arrive in the dialog as level 3 of skill 1.
  answer("getEquip", Json::array({1, {{"ep", ""}, {"skill", "101,102"}, {"element", ""}, {"research", "1|3"}}}));
  EXPECT_EQ(text(dialog<game::ManorTrain>("ManorTrain"), "lb_1"), "강철 단련+3");
  // While a research still runs, the flag waits.
  client->dialogManager().closeAllDialog();
  game().switchTo("mainUI");
  frame();
  openManor(state(6, {{"build4", 3}, {"build4id", 2}, {"build4ts", 50}}));
  manor().refreshManorSkill = 1;
  forgetRequests();
  tapOnScreen("btn_4");
  EXPECT_EQ(count("getEquip"), 0u);
  // The flag stays set while 50 s of research remain, so the levels can still be reloaded by a
  // later opening.
  EXPECT_EQ(manor().refreshManorSkill, 1);
}

TEST_F(BuildingsTest, TheRareVeinWaitsForMineLevelSix) {
  // The levels just below and at the limit; the normal vein is offered at both.
  for (auto [level, shown] : {std::pair{5, false}, {6, true}}) {
    auto& mine = openFrom<game::ManorMine>(state(6, {{"build5", level}}), "btn_5", "ManorMine");
    EXPECT_EQ(in(mine, "btn_spr_go")->isVisible(), shown) << level;
    EXPECT_TRUE(in(mine, "btn_nor_go")->isVisible());
    client->dialogManager().closeAllDialog();
    game().switchTo("mainUI");
    frame();
  }
}

TEST_F(BuildingsTest, APartnerIsSentFromThePickerButNotTheFightingOne) {
  // A reference to the client's own list: the assignment below changes what the picker shows, so
  // it comes before the dialog is opened.
  auto& partners = game::partnerUI(*client).partnerlist;
  partners = {partner(101, "카일", 1), partner(102, "리나", 2)};
  client->user().partnerid = 102;
  auto& mine = openFrom<game::ManorMine>(state(6, {{"build5", 1}}), "btn_5", "ManorMine");
  click(in(mine, "btn_nor_go"));
  auto& picker = dialog<game::ManorMineSelect>("ManorMineSelect");
  EXPECT_EQ(text(picker, "pnl_2/lb_state"), "(none)");  // names are looked up inside the rows
  // The rows use the same label names, so a label is searched for from its row and not from the
  // whole dialog.
  auto row = [&](int k) { return ui::find(picker.ui.get(), "pnl_" + std::to_string(k)); };
  // A missing label gives "(none)", which fails the comparison instead of dereferencing null.
  auto rowText = [&](int k, const char* name) {
    auto* t = dynamic_cast<ui::Text*>(ui::find(row(k), name));
    return t ? t->getString() : "(none)";
  };
  EXPECT_EQ(rowText(1, "lb_state"), "현재 상태 : 휴식중");
  EXPECT_EQ(rowText(2, "lb_state"), "현재 상태 : 출전중");
  EXPECT_EQ(rowText(1, "lb_des"), "강화석 쉽게 생산 ");
  EXPECT_EQ(rowText(2, "lb_des"), "고급 보석주머니 쉽게 생산 ");
  EXPECT_EQ(rowText(1, "lb_ulv"), "Lv.40");
  // Two partners fill two rows; the third is hidden.
  EXPECT_FALSE(row(3)->isVisible());
  // The power shown is the partner formula's at the hero's level.
  const double power = game::calcPartnerZhanli(partners[0], 40).power;
  char buf[32];
  // The label shows the power without decimals, so the expected text is rounded the same way. The
  // colon in the power label is the full-width one, unlike that of the state label.
  std::snprintf(buf, sizeof buf, "%.0f", power);
  EXPECT_EQ(rowText(1, "lb_power"), std::string("전투력：") + buf);

  // The client refuses the fighting partner by itself: the message appears and no request goes
  // out.
  click(ui::find(row(2), "btn_2"));
  EXPECT_TRUE(shownMessage("출전중, 채광불가"));
  EXPECT_EQ(count("setPartnerBuild"), 0u);
  click(ui::find(row(1), "btn_1"));
  ASSERT_EQ(count("setPartnerBuild"), 1u);
  // The 1 in the middle sends the partner; the last 1 is the normal vein, whose button opened the
  // picker.
  EXPECT_EQ(params("setPartnerBuild"), Json::array({101, 1, 1}));
  // The answer closes the picker and updates the mine dialog beneath it, which takes the partner's
  // name from the list and starts its countdown.
  answer("setPartnerBuild", Json::array({1, state(6, {{"build5", 1}, {"build5type", 1}, {"build5ts", 3600}})}));
  EXPECT_FALSE(dialogOpen("ManorMineSelect"));
  EXPECT_EQ(client->user().partnerBuild, 101);
  EXPECT_EQ(text(mine, "lb_nor_name"), "카일  채굴중");
  EXPECT_TRUE(mine.scheduler3);
  // A second dispatch is refused in the client.
  clearMessages();
  // The rare vein's button is pressed while the normal vein is being mined, and the picker must
  // stay shut.
  click(in(mine, "btn_spr_go"));
  EXPECT_FALSE(dialogOpen("ManorMineSelect"));
}

TEST_F(BuildingsTest, MiningTimeReadsPastADayAndAFinishedMiningIsCollected) {
  game::partnerUI(*client).partnerlist = {partner(103, "엘라", 3)};
  client->user().partnerBuild = 103;
  // 90061 s are 86400 + 3600 + 60 + 1: one day and 01:01:01. After the first tick the label reads
  // 01:01:00, with the day in front.
  auto& mine = openFrom<game::ManorMine>(state(6, {{"build5", 1}, {"build5type", 1}, {"build5ts", 90061}}), "btn_5",
                                         "ManorMine");
  // Slightly more than a second, so that the first tick has surely passed.
  run(1.05);
  EXPECT_EQ(text(mine, "lb_nor_time"), "잔여 시간：1일01:01:00") << "25 hours do not read as one";
  // Opening again during the mining: one countdown, one second per second.
  client->dialogManager().closeAllDialog();
  tapOnScreen("btn_5");
  frame();
  run(1.0);
  // A countdown left over from the first opening would tick as well and take off more than this
  // one second.
  EXPECT_EQ(text(mine, "lb_nor_time"), "잔여 시간：1일01:00:59");

  client->dialogManager().closeAllDialog();
  game().switchTo("mainUI");
  frame();
  // A vein in build5type with 0 s left means finished but not yet collected. Recall and speed-up
  // are hidden then, and only collecting is offered.
  auto& done = openFrom<game::ManorMine>(state(6, {{"build5", 1}, {"build5type", 1}, {"build5ts", 0}}), "btn_5",
                                         "ManorMine");
  EXPECT_EQ(text(done, "lb_nor_time"), "채굴임무 완성");
  EXPECT_EQ(text(done, "lb_nor_name"), "엘라  채굴완성");
  EXPECT_FALSE(in(done, "btn_nor_out")->isVisible());
  EXPECT_FALSE(in(done, "btn_nor_up")->isVisible());
  ASSERT_TRUE(in(done, "btn_nor_done")->isVisible());
  clearMessages();
  // Taken before the yield, so that the check below measures the gold added and needs no starting
  // balance.
  const double gold = client->user().ucoin;
  click(in(done, "btn_nor_done"));
  // The yield holds ore and gold. Item 1 is added to the player's gold, and the state without a
  // running mine brings back the idle panel.
  answer("getPartnerBuild", Json::array({1, state(6, {{"build5", 1}}),
                                        Json::array({{{"itemid", 83}, {"count", 10}}, {{"itemid", 1}, {"count", 50000}}})}));
  EXPECT_TRUE(shownMessage("획득: 철광석*10"));
  EXPECT_TRUE(shownMessage("획득: 금화*50000"));
  EXPECT_EQ(client->user().ucoin, gold + 50000);
  EXPECT_EQ(client->user().partnerBuild, 0);
  EXPECT_TRUE(in(done, "pnl_nor1")->isVisible());
}

TEST_F(BuildingsTest, ARecallGrantsNothingAndIsNotSentWithoutAKnownPartner) {
  // The mine is at work but the client does not know who is in it, so the recall must not even ask
  // for confirmation.
  client->user().partnerBuild = 0;
  auto& mine = openFrom<game::ManorMine>(state(6, {{"build5", 1}, {"build5type", 1}, {"build5ts", 600}}), "btn_5",
                                         "ManorMine");
  click(in(mine, "btn_nor_out"));
  EXPECT_EQ(client->alertManager().curAlert(), nullptr) << "nobody known to call back";
  client->dialogManager().closeAllDialog();

  game::partnerUI(*client).partnerlist = {partner(101, "카일", 1)};
  client->user().partnerBuild = 101;
  tapOnScreen("btn_5");
  frame();
  // mine still refers to the dialog of the first opening; the test relies on the same object being
  // shown again.
  click(in(mine, "btn_nor_out"));
  EXPECT_NE(alertText().find("용병 귀환 시, 어떠한 광물도 획득 불가"), std::string::npos) << alertText();
  // The request is checked only after the warning about the lost yield is confirmed.
  yes();
  EXPECT_EQ(params("setPartnerBuild"), Json::array({101, 0, 1}));
  const double gold = client->user().ucoin;
  // The answer carries no yield: the partner is free again, the gold is unchanged and the idle
  // panel replaces the mining one.
  answer("setPartnerBuild", Json::array({1, state(6, {{"build5", 1}})}));
  EXPECT_EQ(client->user().partnerBuild, 0);
  EXPECT_EQ(client->user().ucoin, gold);
  EXPECT_TRUE(in(mine, "pnl_nor1")->isVisible());
  EXPECT_FALSE(in(mine, "pnl_nor2")->isVisible());
}

TEST_F(BuildingsTest, TheSmithyHostsTheForgingDialogsOnceItsStateIsLoaded) {
  // Level 100 is below the 120 that set crafting asks for, which gives the refusal further down.
  client->user().ulv = 100;
  auto& smithy = openFrom<game::ManorSmithy>(state(6, {{"build2", 10}}), "btn_2", "ManorSmithy");
  EXPECT_EQ(text(smithy, "lb_grade"), "10레벨");
  // Opening the smithy requests the forge state. This test leaves the request unanswered, so the
  // new-equipment button can only report that loading goes on.
  ASSERT_EQ(count("getForgeInfonew"), 1u);
  click(in(smithy, "btn_newequip"));
  EXPECT_TRUE(shownMessage("로딩중，잠시만 기다려주세요..."));
  EXPECT_FALSE(dialogOpen("EquipRonglianDazao"));
  click(in(smithy, "btn_suit"));
  EXPECT_TRUE(shownMessage("세트제조 시스템 120레벨 개방"));
  // 30 % off at smithy level 10: a price of 2000 becomes 1400.
  EXPECT_EQ(game::smithyLevel(*client), 10);
  EXPECT_EQ(game::smithyPrice(2000, game::smithyLevel(*client)), 1400);
  // This dialog opens even though the forge state has not arrived.
  click(in(smithy, "btn_ronglian"));
  EXPECT_TRUE(dialogOpen("EquipRonglian"));
}

TEST_F(BuildingsTest, TheMarketsUpgradeButtonOpensTheSheetForTheMarketEvenAfterTheSmithys) {
  // The smithy's sheet first, so that a sheet keeping its last building would show the smithy.
  auto& smithy = openFrom<game::ManorSmithy>(state(6, {{"build2", 1}, {"build3", 2}}), "btn_2", "ManorSmithy");
  click(in(smithy, "btn_upgrade"));
  ASSERT_TRUE(dialogOpen("ManorBuildUp"));
  client->dialogManager().closeAllDialog();
  forgetRequests();

  tapOnScreen("btn_3");
  frame();
  auto& market = dialog<game::ManorMarket>("ManorMarket");
  // The market asks for the manor's state when it opens, and this is the reply.
  answer("getMyBuildInfo", Json::array({1, state(6, {{"build2", 1}, {"build3", 2}})}));
  EXPECT_EQ(text(market, "lb_grade"), "2레벨");
  EXPECT_EQ(text(market, "btn_upgrade"), "업그레이드");
  click(in(market, "btn_upgrade"));
  auto& sheet = dialog<game::ManorBuildUp>("ManorBuildUp");
  // The sheet must have taken both the building number and the parent from the market, not from
  // the smithy that opened it before.
  EXPECT_EQ(sheet.showType, 3);
  EXPECT_EQ(sheet.parent, &market);
  // All texts of the panel joined: the discount at level 2 (4%), the one at level 3 (6%) and the
  // cost in wood and stone.
  const std::string all = textUnder(*ui::find(sheet.ui.get(), "pnl_info"));
  for (const char* t : {"상품 판매 가격 4% 하락", "상품 판매 가격 6% 하락", "목재*90  ", "석재*72  "})
    EXPECT_NE(all.find(t), std::string::npos) << t << "\n" << all;
  EXPECT_EQ(all.find("분해도"), std::string::npos) << all;
  forgetRequests();
  click(in(sheet, "btn_ok"));
  ASSERT_EQ(count("upBuildOther"), 1u);
  EXPECT_EQ(params("upBuildOther"), Json::array({3}));
  // The reply holds the new state and the materials taken. Its 540 s appear in the market as
  // 00:09:00.
  answer("upBuildOther", Json::array({1, state(6, {{"build2", 1}, {"build3", 2}, {"building", 3}, {"ts", 540}}),
                                      Json::array({{{"itemid", 81}, {"count", 90}}, {{"itemid", 82}, {"count", 72}}})}));
  EXPECT_TRUE(shownMessage("-목재*90"));
  EXPECT_FALSE(dialogOpen("ManorBuildUp"));
  // The market reads the one manor state: under construction now.
  EXPECT_EQ(text(market, "btn_upgrade"), "가속");
  EXPECT_EQ(text(market, "lb_leftTs"), "3레벨까지 잔여시간：00:09:00");
}

TEST_F(BuildingsTest, TheMarketsSpeedUpIsPricedAtThePressAndDebitsTheServersFigure) {
  // One state for both the opening and the market's own request, so that the reply changes
  // nothing.
  const Json building = state(6, {{"build3", 2}, {"building", 3}, {"ts", 540}});
  auto& market = openFrom<game::ManorMarket>(building, "btn_3", "ManorMarket");
  answer("getMyBuildInfo", Json::array({1, building}));
  EXPECT_EQ(text(market, "btn_upgrade"), "가속");
  run(200);  // 340 s left: one started six minutes, where the time loaded (nine minutes) would cost 20
  EXPECT_EQ(text(market, "lb_leftTs"), "3레벨까지 잔여시간：00:05:40");
  // More than enough gems, so the press leads to the confirmation.
  client->user().ug = 500;
  click(in(market, "btn_upgrade"));
  auto* a = client->alertManager().curAlert();
  ASSERT_TRUE(a && a->root);
  EXPECT_NE(textUnder(*a->root).find("10젬을 소비하여 건축 가속을 하시겠습니까?"), std::string::npos)
      << textUnder(*a->root);
  forgetRequests();
  yes();
  ASSERT_EQ(count("quickBuilding"), 1u);
  // The server charged more than the client quoted (its clock ran on): its figure is debited.
  answer("quickBuilding", Json::array({1, state(6, {{"build3", 3}}), 20}));
  // 500 less the 20 the server charged; with the 10 quoted in the alert it would be 490.
  EXPECT_EQ(client->user().ug, 480);
  EXPECT_TRUE(shownMessage("-젬*20"));
  EXPECT_EQ(text(market, "lb_grade"), "3레벨");
  EXPECT_EQ(text(market, "btn_upgrade"), "업그레이드");
  EXPECT_EQ(manor().level(3), 3) << "one copy of the state, the manor's";
}

}  // namespace
}  // namespace manortest
