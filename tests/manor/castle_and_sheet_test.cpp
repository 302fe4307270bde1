// The main castle and the upgrade and research sheet through the client's
// wiring: the rows, the speed-ups priced from the time left and charged after
// the server's success only, the guide step, the collection; the sheet's
// effect lines, prices and its client-side prerequisite test.
#include "game/data/user.h"
#include "game/kit/rich_helpers.h"
#include "tests/manor/manor_fixture.h"

namespace manortest::castle_and_sheet_test {
namespace {

// Each test answers the server's commands by hand, so what a dialog shows comes from the state
// given to the last answer and from the game time run since then.
class CastleTest : public ManorTest {
 protected:
  // getMyBuildInfo is answered twice with the same state: openManor answers the tab's load, then
  // the castle dialog asks again after the tap on btn_1. The tap must come before the second
  // answer, as it is what sends that request.
  game::ManorMajor& openCastle(const Json& info) {
    openManor(info);
    tapOnScreen("btn_1");
    answer("getMyBuildInfo", Json::array({1, info}));
    return dialog<game::ManorMajor>("ManorMajor");
  }
  // Looks the sheet up by name at each call, so it reads whatever the sheet shows now, also after
  // it was opened again for another building. The panel must exist, since the found node is
  // dereferenced.
  std::string sheetText(const char* panel) {
    auto& sheet = dialog<game::ManorBuildUp>("ManorBuildUp");
    return textUnder(*ui::find(sheet.ui.get(), panel));
  }
};

TEST_F(CastleTest, TheRowsSumUpConstructionResearchAndMining) {
  // Research id to level. The id 3 matches build4id in the state below, so the research row reads
  // as finished at level 10 although 70 seconds are still running.
  client->user().userManorSkill = {{3, 10}};
  // The state carries no partner, only the mining. The row gets its name by finding this id in
  // partnerlist, so the two must agree.
  client->user().partnerBuild = 101;
  game::partnerUI(*client).partnerlist = {partner(101, "카일", 1)};
  auto& major = openCastle(state(6, {{"build4", 2},
                                     {"build5", 3},
                                     {"building", 4},
                                     {"ts", 125},
                                     {"build4id", 3},
                                     {"build4ts", 70},
                                     {"build5type", 1},
                                     {"build5ts", 0}}));
  EXPECT_EQ(text(major, "lb_grade"), "6레벨");
  EXPECT_EQ(text(major, "btn_upgrade"), "업그레이드");
  EXPECT_EQ(text(major, "lb_name"), "영주명：데모전사");
  EXPECT_EQ(text(major, "lb_job"), "직업： 전사");
  EXPECT_EQ(text(major, "lb_grade1"), "훈련장:레벨3");
  EXPECT_EQ(text(major, "lb_des2"), "최고 레벨") << "a research already at level 10";
  EXPECT_EQ(text(major, "lb_grade3"), "광산:레벨3");
  EXPECT_EQ(text(major, "lb_des3"), "카일  채굴완성");
  EXPECT_EQ(text(major, "lb_time3"), "채굴임무 완성");
  // A build5type above 0 with build5ts at 0 is mining that has ended: the collect button btn_4
  // shows and the speed-up btn_3 is hidden.
  EXPECT_FALSE(in(major, "btn_3")->isVisible());
  EXPECT_TRUE(in(major, "btn_4")->isVisible());
  // Just over one second, so each countdown ticks once: 125 becomes 124, shown as 00:02:04, and 70
  // becomes 69, shown as 00:01:09.
  run(1.05);
  EXPECT_EQ(text(major, "lb_time1"), "잔여 시간：00:02:04");
  EXPECT_EQ(text(major, "lb_time2"), "잔여 시간：00:01:09");

  // Collecting: one message per item, the row empties.
  clearMessages();
  click(in(major, "btn_4"));
  // The state in this reply leaves build5type at 0, which empties the mining row; the items to
  // announce come as a separate list after it.
  answer("getPartnerBuild", Json::array({1, state(6, {{"build4", 2}, {"build5", 3}}),
                                        Json::array({{{"itemid", 83}, {"count", 11}}, {{"itemid", 3}, {"count", 22}}})}));
  EXPECT_TRUE(shownMessage("획득: 철광석*11"));
  EXPECT_TRUE(shownMessage("획득: 강화석*22"));
  EXPECT_EQ(client->user().partnerBuild, 0);
  EXPECT_EQ(text(major, "lb_time3"), "채굴 없음");
}

TEST_F(CastleTest, EmptyAndClosedRows) {
  // Research is closed at castle 3 and open at 5, mining is closed at 5 and open at 6. The middle
  // case also has building 2 at level 10 with 50 seconds left: a building already at the top level
  // is not listed as construction.
  struct Case {
    const char* what;
    Json info;
    const char* t1;
    const char* t2;
    const char* t3;
  } cases[] = {
      {"castle 3", state(3), "건축 없음", "연구 미개방", "채굴 미개방"},
      {"castle 5, a level-10 building under construction, no research", state(5, {{"build2", 10}, {"building", 2}, {"ts", 50}}),
       "건축 없음", "연구 없음", "채굴 미개방"},
      {"castle 6, nothing mined", state(6), "건축 없음", "연구 없음", "채굴 없음"},
  };
  for (const auto& c : cases) {
    auto& major = openCastle(c.info);
    EXPECT_EQ(text(major, "lb_time1"), c.t1) << c.what;
    EXPECT_EQ(text(major, "lb_time2"), c.t2) << c.what;
    EXPECT_EQ(text(major, "lb_time3"), c.t3) << c.what;
    // Leaving the tab lets the next openCastle switch to it afresh and answer a new load with the
    // next case's state.
    client->dialogManager().closeAllDialog();
    game().switchTo("mainUI");
    frame();
  }
}

TEST_F(CastleTest, TheSpeedUpIsPricedFromTheTimeLeftAndChargedOnlyAfterSuccess) {
  // Building 1 is the castle itself, so its upgrade button turns into the speed-up.
  auto& major = openCastle(state(6, {{"building", 1}, {"ts", 400}}));
  EXPECT_EQ(text(major, "btn_upgrade"), "가속");
  run(45);  // 355 s left: one started six minutes
  // The price follows the time left at the tap: 355 seconds fall in the first six minutes and cost
  // 10, while the 400 seconds at opening would have cost 20.
  click(in(major, "btn_upgrade"));
  EXPECT_NE(alertText().find("10젬을 소비하여 건축 가속을 하시겠습니까?"), std::string::npos) << alertText();
  const double gems = client->user().ug;
  yes();
  ASSERT_EQ(count("quickBuilding"), 1u);
  click(in(major, "btn_upgrade"));  // a second tap while the first is in flight sends nothing
  // The second tap may or may not raise the question again. Confirming it if it does makes the
  // count below cover both ways.
  if (client->alertManager().curAlert()) yes();
  EXPECT_EQ(count("quickBuilding"), 1u);
  answer("quickBuilding", Json::array({0, "젬이 부족합니다."}));
  EXPECT_TRUE(shownMessage("젬이 부족합니다."));
  EXPECT_EQ(client->user().ug, gems) << "nothing taken on a refusal";

  // The refusal must also end the wait for the reply, or this tap would send nothing and the
  // castle could not be sped up any more.
  click(in(major, "btn_upgrade"));
  yes();
  // The charge of 20 differs from the 10 the question named, so the next check can tell the
  // server's figure from the client's own price.
  answer("quickBuilding", Json::array({1, state(7), 20}));
  EXPECT_EQ(client->user().ug, gems - 20) << "the server's charge";
  EXPECT_TRUE(shownMessage("-젬*20"));
  // The new state has nothing under construction, so both timers must be gone, not merely hidden.
  EXPECT_FALSE(major.schedulerM);
  EXPECT_FALSE(major.scheduler1);
  EXPECT_EQ(text(major, "btn_upgrade"), "업그레이드");
  EXPECT_EQ(text(major, "lb_grade"), "7레벨");
}

TEST_F(CastleTest, TheMiningSpeedUpCreditsTheYieldAndFreesThePartner) {
  client->user().partnerBuild = 103;
  // 3600 seconds are ten full steps of six minutes, hence the 100 gems in the question.
  auto& major = openCastle(state(6, {{"build5type", 2}, {"build5ts", 3600}}));
  click(in(major, "btn_3"));
  EXPECT_NE(alertText().find("100젬을 소비하여 채굴 가속을 하시겠습니까？"), std::string::npos) << alertText();
  yes();
  clearMessages();
  // Unlike quickBuilding, this reply has the item list between the state and the charge.
  answer("quickBuild5", Json::array({1, state(6), Json::array({{{"itemid", 1}, {"count", 55000}}}), 100}));
  EXPECT_TRUE(shownMessage("-젬*100"));
  EXPECT_TRUE(shownMessage("획득: 금화*55000"));
  EXPECT_EQ(client->user().partnerBuild, 0);
}

TEST_F(CastleTest, TheBuild3HintComesBeforeTheSheetButNotBeforeTheSpeedUp) {
  // A count of 0 marks the hint as unseen; SetUp has set all three manor hints to 1, so a test
  // that wants one must clear it before opening the castle.
  client->user().guide["build3"] = 0;
  auto& major = openCastle(state(2));
  ASSERT_TRUE(major.checkGuideIcon("build3"));
  click(in(major, "btn_upgrade"));
  EXPECT_FALSE(dialogOpen("ManorBuildUp"));
  EXPECT_TRUE(dialogOpen("Guide"));
  if (auto* g = client->dialogManager().find("Guide")) client->dialogManager().closeDialog(*g);
  // Once shown and closed the hint counts as seen, so the same tap now goes through to the sheet.
  EXPECT_FALSE(major.checkGuideIcon("build3"));
  click(in(major, "btn_upgrade"));
  EXPECT_TRUE(dialogOpen("ManorBuildUp"));
  client->dialogManager().closeAllDialog();

  // Under construction the button is the speed-up, hint or not.
  client->user().guide["build3"] = 0;
  auto& building = openCastle(state(2, {{"building", 1}, {"ts", 30}}));
  ASSERT_TRUE(building.checkGuideIcon("build3"));
  click(in(building, "btn_upgrade"));
  EXPECT_NE(alertText().find("건축 가속"), std::string::npos) << alertText();
  EXPECT_FALSE(dialogOpen("Guide"));
}

TEST_F(CastleTest, TheSheetShowsTheEffectsCostsAndOpenings) {
  struct Case {
    const char* what;
    Json info;
    int building;
    // The absent texts catch an opening listed at the wrong step: the training ground belongs to
    // castle 4 and the mine to castle 6. The trailing blanks in the costs keep 목재*40 from matching
    // a longer number such as 400.
    std::vector<std::string> shown, absent;
  } cases[] = {
      {"castle 3 to 4", state(3), 1, {"영지 건축의 최고 레벨은 3레벨입니다", "훈련장 개방", "목재*40  ", "석재*32  ", "훈련시간："}, {"광산 개방"}},
      {"castle 5 to 6", state(5), 1, {"광산 개방", "철광석*30  "}, {"훈련장 개방"}},
      {"the smithy", state(5, {{"build2", 2}}), 2, {"분해도 산출량 6% 증가\n 제조 소비량 6% 하락", "분해도 산출량 9% 증가"}, {}},
      {"the mine to 6", state(6, {{"build5", 5}}), 5, {"광물 생산량 50%증가", "광물 생산량 60%증가", "진귀 광맥 개방"}, {}},
      {"the training ground to 2", state(6, {{"build4", 1}}), 4,
       {"최고 스킬 레벨 1", "마력의 샘   학습 가능", "그림자 보법   학습 가능"}, {"강철 단련   학습 가능"}},
      {"a castle at level 10", state(10), 1, {"이미 최상입니다"}, {"승급 소비：", "훈련시간："}},
  };
  // Each sheet sets the present level beside the next: the smithy at 2 gives 6% and then 9%, the
  // mine at 5 gives 50% and then 60%. At level 10 there is no next level, so cost and time are
  // left out.
  for (const auto& c : cases) {
    openManor(c.info);
    // The sheet is opened directly, with no building dialog behind it.
    game::ManorBuildingDialog* parent = nullptr;
    client->dialogManager().showDialog<game::ManorBuildUp>("ManorBuildUp", parent, c.building);
    const std::string all = sheetText("pnl_info");
    for (const auto& t : c.shown) EXPECT_NE(all.find(t), std::string::npos) << c.what << ": " << t << "\n" << all;
    for (const auto& t : c.absent) EXPECT_EQ(all.find(t), std::string::npos) << c.what << ": " << t;
    client->dialogManager().closeAllDialog();
  }
}

// The research's skill icon shows on the research sheet only: a building's sheet opened after
// it shows the building's picture alone.
TEST_F(CastleTest, OnlyTheResearchSheetShowsTheSkillIcon) {
  openManor(state(6, {{"build4", 8}}));
  const auto& cfg = client->configData().cfg_research;
  game::ManorBuildingDialog* parent = nullptr;
  // Number 7 together with a research row opens the research form of the sheet. The reference is
  // used again after closing and reopening, so this relies on the dialog manager keeping one sheet
  // object under the name.
  auto& sheet = client->dialogManager().showDialog<game::ManorBuildUp>("ManorBuildUp", parent, 7,
                                                                         std::optional<game::ResearchRow>(cfg.at(1)));
  EXPECT_TRUE(in(sheet, "img_skill")->isVisible());
  client->dialogManager().closeAllDialog();
  for (int building : {1, 2, 4, 5}) {
    client->dialogManager().showDialog<game::ManorBuildUp>("ManorBuildUp", parent, building);
    EXPECT_FALSE(in(sheet, "img_skill")->isVisible()) << "building " << building;
    client->dialogManager().closeAllDialog();
  }
}

TEST_F(CastleTest, ResearchPricesAndThePrerequisiteTestedBeforeSending) {
  openManor(state(6, {{"build4", 8}}));
  const auto& cfg = client->configData().cfg_research;
  // Research 1 stands at level 6, so the prices below are those of the step to level 7.
  client->user().userManorSkill = {{1, 6}};
  game::ManorBuildingDialog* parent = nullptr;
  auto& sheet = client->dialogManager().showDialog<game::ManorBuildUp>("ManorBuildUp", parent, 7,
                                                                         std::optional<game::ResearchRow>(cfg.at(1)));
  std::string all = sheetText("pnl_train");
  EXPECT_NE(all.find("강철 단련+6"), std::string::npos) << all;
  EXPECT_NE(all.find("훈련 완료"), std::string::npos);
  EXPECT_NE(all.find("대량의 금화*10000000   "), std::string::npos) << all;
  EXPECT_NE(all.find("젬*20"), std::string::npos);
  EXPECT_NE(all.find("8시간"), std::string::npos);
  EXPECT_EQ(text(sheet, "btn_ok"), "훈련");

  // Level 0 with a prerequisite not met: answered without a command.
  client->user().userManorSkill = {};
  client->dialogManager().showDialog<game::ManorBuildUp>("ManorBuildUp", parent, 7,
                                                          std::optional<game::ResearchRow>(cfg.at(2)));
  all = sheetText("pnl_train");
  EXPECT_NE(all.find("미훈련"), std::string::npos);
  EXPECT_NE(all.find("이전 스킬 필요 : 강철 단련+1"), std::string::npos) << all;
  // Clears the requests and the refresh mark, so that the checks below see the effect of this tap
  // alone.
  forgetRequests();
  manor().refreshManorSkill = 0;
  click(in(sheet, "btn_ok"));
  EXPECT_TRUE(shownMessage("이전 스킬 습득 필요 강철 단련+1"));
  EXPECT_EQ(count("upBuildSkill"), 0u);
  // The refresh is asked for even though the tap sent no command.
  EXPECT_EQ(manor().refreshManorSkill, 1);

  // At level 10 no price.
  client->user().userManorSkill = {{1, 10}};
  client->dialogManager().showDialog<game::ManorBuildUp>("ManorBuildUp", parent, 7,
                                                          std::optional<game::ResearchRow>(cfg.at(1)));
  all = sheetText("pnl_train");
  EXPECT_NE(all.find("이미 최상입니다"), std::string::npos);
  EXPECT_EQ(all.find("승급 소비："), std::string::npos);
}

TEST_F(CastleTest, TheResearchInTrainingIsSpedUpFromTheSheet) {
  // build4id names the research in training. It equals the id of the row opened below, which turns
  // btn_ok from training into the speed-up.
  openManor(state(6, {{"build4", 3}, {"build4id", 1}, {"build4ts", 300}}));
  game::ManorBuildingDialog* parent = nullptr;
  auto& sheet = client->dialogManager().showDialog<game::ManorBuildUp>(
      "ManorBuildUp", parent, 7, std::optional<game::ResearchRow>(client->configData().cfg_research.at(1)));
  EXPECT_EQ(text(sheet, "btn_ok"), "가속");
  EXPECT_NE(sheetText("pnl_train").find("훈련중……"), std::string::npos);
  EXPECT_TRUE(sheet.scheduler2);
  run(1.0);
  EXPECT_EQ(text(sheet, "lb_leftts"), "잔여 시간：00:04:59");
  click(in(sheet, "btn_ok"));
  // With 299 seconds left the price is still that of the first six minutes.
  EXPECT_NE(alertText().find("10젬을 소비하여 연구 가속을 하시겠습니까?"), std::string::npos) << alertText();
  yes();
  ASSERT_EQ(count("quickBuild4"), 1u);
  // Both actions share btn_ok, so this makes sure the speed-up did not start a training as well.
  EXPECT_EQ(count("upBuildSkill"), 0u);
  answer("quickBuild4", Json::array({1, state(6, {{"build4", 3}}), 10}));
  EXPECT_TRUE(shownMessage("-젬*10"));
  // The timer is read from the sheet after it has closed: finishing the research must stop the
  // countdown as well as close the dialog.
  EXPECT_FALSE(sheet.scheduler2);
  EXPECT_FALSE(dialogOpen("ManorBuildUp"));
  EXPECT_EQ(manor().refreshManorSkill, 1);
}

}  // namespace
}  // namespace manortest
