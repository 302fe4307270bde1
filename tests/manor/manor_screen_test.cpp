// The manor tab through the client's wiring: the gates of the buildings, the
// construction countdown on the game clock (one at a time, going on while
// the tab is hidden, reloading at zero), the guide step of the castle, and
// what leaving the game takes away.
#include "tests/manor/manor_fixture.h"

namespace manortest::manor_screen_test {
namespace {

TEST_F(ManorTest, TheBuildingsOpenByTheCastlesLevel) {
  struct Case {
    const char* what;
    std::optional<int> castle;  // none: no state loaded
    const char* train;          // message of btn_4, "" when it opens
    const char* mine;
  } cases[] = {
      {"before any state", std::nullopt, "메인성 4레벨 개방", "메인성 6레벨 개방"},
      {"castle 3", 3, "메인성 4레벨 개방", "메인성 6레벨 개방"},
      {"castle 5", 5, "", "메인성 6레벨 개방"},
      {"castle 6", 6, "", ""},
  };
  for (const auto& c : cases) {
    game().switchTo("Manor");
    frame();
    if (c.castle) answer("getMyBuildInfo", Json::array({1, state(*c.castle)}));
    for (auto [button, message, dialog] : {std::tuple{"btn_4", c.train, "ManorTrain"}, {"btn_5", c.mine, "ManorMine"}}) {
      clearMessages();
      tapOnScreen(button);
      frame();
      if (*message) {
        EXPECT_TRUE(shownMessage(message)) << c.what << " " << button;
        EXPECT_FALSE(dialogOpen(dialog)) << c.what;
      } else {
        EXPECT_TRUE(dialogOpen(dialog)) << c.what << " " << button;
      }
      client->dialogManager().closeAllDialog();
    }
    game().switchTo("mainUI");
    frame();
  }
}

TEST_F(ManorTest, TheConstructionCountsDownOnceAndReloadsAtZeroWhileHidden) {
  openManor(state(3, {{"build2", 1}, {"building", 2}, {"ts", 5}}));
  EXPECT_EQ(screenText("lb_name"), "현재 위치：숲");
  EXPECT_EQ(screenText("lb_1"), "3레벨");
  EXPECT_EQ(screenText("lb_2"), "00:00:05");
  auto* label = dynamic_cast<ui::Text*>(ui::find(manor().ui.get(), "lb_2"));
  EXPECT_EQ(label->getTextColor(), (engine::Color3{0, 153, 255}));
  EXPECT_TRUE(manor().schedulerM);
  // A second switch during the construction: still one countdown.
  game().switchTo("mainUI");
  frame();
  openManor(state(3, {{"build2", 1}, {"building", 2}, {"ts", 5}}));
  EXPECT_EQ(manor().ui->getNumberOfRunningActions(), 1u);
  run(1.0);
  EXPECT_EQ(screenText("lb_2"), "00:00:04");
  run(1.0);
  EXPECT_EQ(screenText("lb_2"), "00:00:03") << "one second per second";
  // Hidden behind another tab it goes on, and at zero it loads the finished level.
  game().switchTo("mainUI");
  frame();
  forgetRequests();
  run(3.2);
  EXPECT_EQ(count("getMyBuildInfo"), 1u);
  EXPECT_FALSE(manor().schedulerM);
  answer("getMyBuildInfo", Json::array({1, state(3, {{"build2", 2}})}));
  EXPECT_EQ(screenText("lb_2"), "2레벨");
  EXPECT_EQ(label->getTextColor(), (engine::Color3{255, 255, 255}));
}

TEST_F(ManorTest, ABuildingWithoutTimeLeftShowsItsPlainLevel) {
  openManor(state(4, {{"build3", 2}, {"building", 3}, {"ts", 0}}));
  EXPECT_EQ(screenText("lb_3"), "2레벨");
  EXPECT_FALSE(manor().schedulerM);
  // The closed marks of the training ground and the mine follow the castle.
  EXPECT_FALSE(ui::find(manor().ui.get(), "img_4")->isVisible());
  EXPECT_TRUE(ui::find(manor().ui.get(), "img_5")->isVisible());
}

TEST_F(ManorTest, ARefusedLoadKeepsWhatTheScreenShows) {
  openManor(state(2));
  game().switchTo("mainUI");
  frame();
  game().switchTo("Manor");
  frame();
  answer("getMyBuildInfo", Json::array({0, "영지 점검 중"}));
  EXPECT_TRUE(shownMessage("영지 점검 중"));
  EXPECT_EQ(screenText("lb_1"), "2레벨");
  EXPECT_EQ(manor().level(1), 2);
}

TEST_F(ManorTest, WhileBuild2IsUnseenTheFirstTapOnTheCastleShowsTheHint) {
  client->user().guide["build2"] = 0;
  openManor(state(1));
  ASSERT_TRUE(manor().checkGuideIcon("build2"));
  EXPECT_FALSE(manor().checkGuideIcon("build3")) << "the screen answers for build2 only";
  tapOnScreen("btn_1");
  EXPECT_FALSE(dialogOpen("ManorMajor"));
  EXPECT_TRUE(dialogOpen("Guide"));
  client->dialogManager().closeAllDialog();
  tapOnScreen("btn_1");
  EXPECT_TRUE(dialogOpen("ManorMajor"));
}

TEST_F(ManorTest, LeavingTheGameTakesTheStateAndTheMarkersAway) {
  openManor(state(6, {{"build2", 4}, {"building", 1}, {"ts", 600}}));
  click(ui::find(manor().ui.get(), "btn_1"));
  answer("getMyBuildInfo", Json::array({1, state(6, {{"build2", 4}, {"building", 1}, {"ts", 600}})}));
  auto& major = dialog<game::ManorMajor>("ManorMajor");
  EXPECT_TRUE(major.schedulerM);
  EXPECT_TRUE(major.scheduler1);
  EXPECT_EQ(game::smithyLevel(*client), 4) << "the forge discount reads the smithy's level";
  manor().refreshManorSkill = 1;
  manor().onLeaveGame();
  EXPECT_FALSE(manor().schedulerM);
  EXPECT_FALSE(major.schedulerM);
  EXPECT_FALSE(major.scheduler1);
  EXPECT_FALSE(manor().buildInfo);
  EXPECT_EQ(manor().refreshManorSkill, 0);
  EXPECT_EQ(manor().leftTime(), 0);
  EXPECT_EQ(game::smithyLevel(*client), 0) << "the next player's forging is not discounted by this manor";
}

}  // namespace
}  // namespace manortest
