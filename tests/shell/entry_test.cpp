// Entering the game behind the loading bar, the tab switch, leaving the game
// and entering again.
#include <algorithm>
#include <optional>

#include "game/bag/bag_ui.h"
#include "game/battle/battle_ui.h"
#include "game/battle/map.h"
#include "game/core/platform_bridge.h"
#include "game/shell/header.h"
#include "game/shell/main_ui.h"
#include "game/core/startup.h"
#include "tests/shell/shell_fixture.h"
#include "ui/layout_loader.h"
#include "ui/text.h"

namespace shelltest::entry_test {
namespace {

using game::GameUI;

std::vector<double> loggedWidths(const std::string& log) {
  std::vector<double> out;
  for (size_t p = log.find("scaleWidth:"); p != std::string::npos; p = log.find("scaleWidth:", p + 1))
    out.push_back(std::stod(log.substr(p + 11)));
  return out;
}

TEST(LoadingBar, WidthFollowsThePercentClamped) {
  struct Case {
    double p, width;
  } cases[] = {{0, 18}, {10, 68.5}, {30, 169.5}, {50, 270.5}, {100, 523}, {150, 523}, {-5, 18}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(GameUI::loadingBarWidth(c.p), c.width) << c.p;
}

TEST_F(ShellTest, EntryStepsInOrderAndTheSecondWaveWaitsForTheEquipmentReply) {
  coretest::LogCapture log;
  login();
  game().doEnterGame();
  EXPECT_FALSE(game().num.has_value());  // no tab screen before the first wave
  frames(3);
  EXPECT_EQ(game().num, 0);
  for (const char* t : {"bagUI", "equipUI", "battleUI", "clubUI", "clubMember", "mainUI", "InfluenceUI", "mapUI",
                        "AbyssUI", "Manor"})
    EXPECT_TRUE(game().mainUIs.count(t)) << t;
  EXPECT_FALSE(game().mainUIs.count("partnerUI"));
  auto s0 = sent();
  for (const char* f : {"getBag", "getEquip", "getGuideInfo", "getGiftActivity3"})
    EXPECT_EQ(count(f), 1u) << f;
  // getBag goes before getEquip.
  EXPECT_LT(requestsFor("getBag")[0], requestsFor("getEquip")[0]);
  EXPECT_EQ(loggedWidths(log.text()), (std::vector<double>{18, 68.5, 169.5}));

  // Every other reply may come; the entry still waits at 30 %.
  answer("getBag", util::Json::array({1, util::Json::array(), util::Json::array(), util::Json::array()}));
  answer("getGuideInfo", util::Json::array({1, util::Json::object()}));
  run(5);
  EXPECT_EQ(count("getMapAllInfo"), 0u);
  EXPECT_EQ(count("getPartner"), 0u);
  EXPECT_FALSE(game().mainUIs.count("partnerUI"));
  EXPECT_TRUE(game().getCurUIName().empty());

  answer("getEquip", util::Json::array({1, {{"ep", "1|10"}, {"skill", "101,0,102"}, {"element", "10005,20003"}}}));
  frames(2);
  EXPECT_TRUE(game().mainUIs.count("partnerUI"));
  EXPECT_TRUE(game().mainUIs.count("gvgUI"));
  EXPECT_EQ(count("getMapAllInfo"), 1u);
  EXPECT_EQ(count("getPartner"), 1u);
  EXPECT_EQ(game().getCurUIName(), "mainUI");
  EXPECT_EQ(game::battleUI(*client).loop().battlesRequested, 1);
  EXPECT_EQ(loggedWidths(log.text()), (std::vector<double>{18, 68.5, 169.5, 270.5, 523}));
  EXPECT_EQ(client->user().userSkill, (std::vector<int>{101, 102}));
  EXPECT_EQ(client->user().elementLevel[1], 5);
  EXPECT_EQ(client->user().elementLevel[2], 3);

  // Half a second later the news, and the loading layer goes; half a second after that the red dots.
  double t0 = s.clock.now(), tNews = -1, tRed = -1;
  for (int i = 0; i < 120 && tRed < 0; ++i) {
    frame();
    if (tNews < 0 && dialogOpen("ActivityList")) tNews = s.clock.now() - t0;
    if (tRed < 0 && count("getGiftInfoNew") > 0) tRed = s.clock.now() - t0;
  }
  EXPECT_NEAR(tNews, 0.5, 1.5 / 60);
  EXPECT_NEAR(tRed - tNews, 0.5, 1.5 / 60);
  EXPECT_EQ(game().gameLoadingUI, nullptr);
  auto all = sent();
  auto at = [&](const std::string& f) { return std::find(all.begin(), all.end(), f) - all.begin(); };
  ASSERT_EQ(count("getUserBuff"), 1u);
  EXPECT_LT(at("getGiftInfoNew"), at("getMyClub"));
  EXPECT_LT(at("getMyClub"), at("friendReqlist"));
  EXPECT_LT(at("friendReqlist"), at("getUserBuff"));
  EXPECT_EQ(params("getMyClub"), util::Json::array({500}));
  // The combat power is kept as a number with a fraction part; it goes out whole, as the server reads it.
  EXPECT_EQ(formField(s.http.requests()[requestsFor("getMyClub").back()].request.body, "param"), "[500]");
  EXPECT_TRUE(game().entered());
  EXPECT_TRUE(client->shell().mainUILoaded);
}

// The entry waits for the equipment reply alone, so every way that reply can
// fail must reach the entry: a refusal in the result, a record it cannot use,
// the envelope's refusal, a body that cannot be read, a dropped connection.
TEST_F(ShellTest, EveryFailureOfTheEquipmentReplyStopsTheEntryWithTheWayBack) {
  auto result = [](const util::Json& payload) { return util::Json::array({1, payload}).dump(); };
  struct Case {
    const char* what;
    std::optional<std::string> body;  // none: the transport fails
    const char* shown;
  } cases[] = {
      {"refused", result(util::Json::array({0, "서버 점검 중입니다."})), "서버 점검 중입니다."},
      {"refused without a text", result(util::Json::array({0, 7})), "장비 정보를 불러오지 못했습니다."},
      {"no record", result(util::Json::array({1, "oops"})), "장비 정보를 불러오지 못했습니다."},
      {"skill list of the wrong kind", result(util::Json::array({1, {{"skill", {{"a", 1}}}}})),
       "장비 정보를 불러오지 못했습니다."},
      {"result not a list", result("점검"), "장비 정보를 불러오지 못했습니다."},
      {"envelope refused", R"([0, "세션이 만료되었습니다"])", "세션이 만료되었습니다"},
      {"envelope refused without a text", "[0]", "장비 정보를 불러오지 못했습니다."},
      {"envelope status as text", R"(["1", [1, {}]])", "서버 오류"},
      {"null body", "null", "서버 오류"},
      {"body not JSON", "<html>502</html>", "서버 오류"},
      {"transport failure", std::nullopt, "네트워크 오류，인터넷 연결 상태를 확인해주세요."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boot();
    login();
    game().doEnterGame();
    frames(3);
    client->user().userSkill = {7};
    size_t request = requestsFor("getEquip").back();
    if (c.body) s.http.answerOk(request, *c.body);
    else s.http.answerFailure(request, "connection reset");
    frames(2);
    EXPECT_EQ(count("getMapAllInfo"), 0u);
    EXPECT_EQ(client->user().userSkill, std::vector<int>{7});  // nothing applied
    // The entry's own alert, not the channel's, and only one.
    auto* alert = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(ui::child<ui::Text>(alert->root.get(), "lbl_title")->getString(), "알림");
    EXPECT_NE(textUnder(*alert->root).find(c.shown), std::string::npos) << textUnder(*alert->root);
    // It is the only way off the loading screen: a return to the foreground leaves it up.
    client->startup().applicationOnDeactive();
    client->startup().applicationOnActive();
    frame();
    ASSERT_EQ(client->alertManager().curAlert(), alert);
    // Its button leads back to the login screen.
    size_t scenes = s.director.sceneCount();
    alert->pressYes();
    frames(2);
    EXPECT_TRUE(game().mainUIs.empty());
    EXPECT_EQ(game().num, 1);
    EXPECT_LT(s.director.sceneCount(), scenes);
    EXPECT_EQ(client->alertManager().curAlert(), nullptr);
    forgetRequests();
  }
}

// An optional update offered instead of the equipment (status 3) carries no
// data: whatever the player answers, the entry then stops with its alert
// and the way back, instead of waiting for ever.
TEST_F(ShellTest, AnUpdateOfferInsteadOfTheEquipmentReplyStillEndsTheEntry) {
  for (bool accept : {false, true}) {
    SCOPED_TRACE(accept ? "yes" : "no");
    boot();
    login();
    game().doEnterGame();
    frames(3);
    s.http.answerOk(requestsFor("getEquip").back(), R"([3, "새 버전이 있습니다", "http://127.0.0.1/app"])");
    frames(2);
    auto* offer = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(ui::child<ui::Text>(offer->root.get(), "lbl_title")->getString(), "게임 업데이트");
    if (accept)
      offer->pressYes();
    else
      offer->pressCancel();
    frames(2);
    EXPECT_EQ(count("getMapAllInfo"), 0u);
    auto* alert = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(ui::child<ui::Text>(alert->root.get(), "lbl_title")->getString(), "알림");
    EXPECT_NE(textUnder(*alert->root).find("새 버전이 있습니다"), std::string::npos);
    alert->pressYes();
    frames(2);
    EXPECT_TRUE(game().mainUIs.empty());
    forgetRequests();
  }
}

// A battle request that ended without an answer may have been fought and paid
// on the server. The shell's host reads the player info and the bag anew and
// applies them before the next battle goes out; when either read fails the
// loop rests again and the battle still waits.
TEST_F(ShellTest, AfterABattleWithoutAnAnswerTheShellReadsThePlayerInfoAndTheBagBeforeTheNextBattle) {
  enter();
  const game::BattleLoop& loop = game::battleUI(*client).loop();
  ASSERT_EQ(count("pve"), 1u);
  s.http.answerFailure(requestsFor("pve").back(), "connection reset");
  frame();
  ASSERT_EQ(loop.battleState, game::BattleState::Resting);
  auto playerInfo = [](double gold) {
    return util::Json::array({1, 0, {{"uid", 10001}, {"uname", "데모전사"}, {"ucoin", gold}, {"ulv", 10}}});
  };
  auto bagWith = [](double stones) {
    return util::Json::array(
        {1, util::Json::array(), util::Json::array({{{"itemid", 3}, {"count", stones}}}), util::Json::array()});
  };
  forgetRequests();
  run(31);
  ASSERT_EQ(count("getUinfo"), 1u);
  ASSERT_EQ(count("getBag"), 1u);
  EXPECT_EQ(count("pve"), 0u);
  EXPECT_EQ(loop.battleState, game::BattleState::Requesting);
  // The player info arrives, the bag read fails: no battle, another rest.
  answer("getUinfo", playerInfo(2500));
  EXPECT_EQ(client->user().ucoin, 2500);
  s.http.answerFailure(requestsFor("getBag").back(), "connection reset");
  frame();
  EXPECT_EQ(loop.battleState, game::BattleState::Resting);
  EXPECT_EQ(count("pve"), 0u);
  // Both read after the rest, in either order: the next battle goes out with them applied.
  forgetRequests();
  run(31);
  EXPECT_EQ(count("pve"), 0u);
  answer("getBag", bagWith(9));
  EXPECT_EQ(count("pve"), 0u);
  answer("getUinfo", playerInfo(2600));
  frames(2);
  EXPECT_EQ(count("pve"), 1u);
  EXPECT_EQ(client->user().ucoin, 2600);
  EXPECT_EQ(client->user().userItems.at(3), 9);
}

TEST_F(ShellTest, SwitchingTabsHidesTheOldOneAndTheShopShowsTheServersFigures) {
  enter();
  game().onLoadUinfo({{"uid", 10001}, {"uname", "데모전사"}, {"ujob", 1}, {"ulv", 12}, {"ucoin", 4321.7},
                      {"ug", "77"}, {"vip", 3}, {"bag", 100}});
  auto* header = game().mainHeader;
  ASSERT_NE(header, nullptr);
  EXPECT_FALSE(header->ui->isVisible());
  game().mainScreen().tap("btn_shop");
  EXPECT_EQ(game().getCurUIName(), "shopUI");
  EXPECT_TRUE(header->ui->isVisible());
  EXPECT_EQ(game::getWidgetText(ui::find(header->ui.get(), "lbm_coin")), "4321");
  EXPECT_EQ(game::getWidgetText(ui::find(header->ui.get(), "lbm_ug")), "77");
  EXPECT_EQ(game::getWidgetText(ui::find(header->ui.get(), "lbm_lv")), "레벨： 12 레벨");
  EXPECT_EQ(game::getWidgetText(ui::find(header->ui.get(), "bmf_vip")), "V3");
  // The main screen writes the gold as plain text.
  EXPECT_EQ(game::getWidgetText(ui::find(game().mainScreen().ui.get(), "lbm_coin")), "4321.7");
  EXPECT_FALSE(game().mainScreen().ui->isVisible());
  game().switchTo("mainUI");
  EXPECT_FALSE(header->ui->isVisible());
  EXPECT_TRUE(game().mainScreen().ui->isVisible());
  EXPECT_FALSE(game().screen("shopUI")->ui->isVisible());
}

TEST_F(ShellTest, LogoutReleasesEveryScreenAndResetsThePlayerRecordThenEntersAgain) {
  enter();
  game::User& u = client->user();
  u.maxulv = 130;
  u.cid = 55;         // written by other screens: kept
  u.userItems[7] = 3;
  client->dialogManager().showDialog("MoreDetail");
  client->inventory().bagNum = 4;
  coretest::LogCapture log;
  game().doExitGame();
  frame();
  EXPECT_FALSE(game().mainUIs.empty());  // nothing changes before the reply
  answer("logout", util::Json::array({1}));
  frames(2);
  EXPECT_NE(log.text().find("releasing mainUI"), std::string::npos);
  EXPECT_NE(log.text().find("releasing battleUI"), std::string::npos);
  EXPECT_TRUE(game().mainUIs.empty());
  EXPECT_EQ(game().curUI, nullptr);
  EXPECT_EQ(game().mainUI, nullptr);
  EXPECT_FALSE(client->shell().mainUILoaded);
  EXPECT_EQ(game().mainBtn, nullptr);
  EXPECT_EQ(game().mainHeader, nullptr);
  EXPECT_EQ(game().getCurUIName(), "mainUI");
  EXPECT_EQ(game().num, 1);
  EXPECT_EQ(client->inventory().bagNum, 0);
  EXPECT_TRUE(game::battleUI(*client).loop().battleState == game::BattleState::Idle);
  EXPECT_TRUE(client->dialogManager().dialogs().empty());
  EXPECT_EQ(game().mainScreen().ui, nullptr);
  // What the reset drops and what it keeps.
  EXPECT_EQ(u.uid, 0);
  EXPECT_EQ(u.ulv, 0);
  EXPECT_EQ(u.ucoin, 0);
  EXPECT_TRUE(u.userItems.empty());
  EXPECT_TRUE(u.guide.empty());
  EXPECT_EQ(u.maxulv, 130);
  EXPECT_EQ(util::toText(util::field(u.server, "url")), "http://127.0.0.1:1/cmd");
  EXPECT_EQ(util::toText(u.uidkey), "k3y");
  EXPECT_EQ(u.cid, 55);

  // A second entry builds everything anew.
  forgetRequests();
  enter();
  EXPECT_EQ(game().num, 0);
  EXPECT_EQ(game().getCurUIName(), "mainUI");
  EXPECT_NE(game().mainScreen().ui, nullptr);
  EXPECT_EQ(count("getBag"), 1u);
  EXPECT_EQ(count("getEquip"), 1u);
  EXPECT_FALSE(client->dialogManager().find("MoreDetail"));
}

TEST_F(ShellTest, LogoutFailureKeepsThePlayerInTheGame) {
  enter();
  game().doExitGame();
  frame();
  s.http.answerFailure(requestsFor("logout").back(), "connection refused");
  frames(3);
  EXPECT_FALSE(game().mainUIs.empty());
  EXPECT_EQ(game().num, 0);
}

TEST_F(ShellTest, PlayerInfoCopyRaisesLevelBoundsOnlyWhenTheLevelChanges) {
  login(1);
  EXPECT_EQ(client->user().ulvExpMax, 120);
  client->user().ulvExpMax = 999;  // stays while the level stays
  game().onLoadUinfo({{"uid", 10001}, {"ulv", 1}, {"nowchid", "x"}});
  EXPECT_EQ(client->user().ulvExpMax, 999);
  client->user().uCheng = 4;
  game().onLoadUinfo({{"uid", 10001}, {"ulv", 2}, {"nowchid", "x"}});
  EXPECT_EQ(client->user().ulvExpMin, 120);
  EXPECT_EQ(client->user().ulvExpMax, 300);
  EXPECT_EQ(client->user().uCheng, 4);  // a title that is not a number is not copied
  game().onLoadUinfo({{"uid", 10001}, {"ulv", 2}, {"nowchid", "12"}});
  EXPECT_EQ(client->user().uCheng, 12);
}

TEST_F(ShellTest, ForegroundAsksForThePlayerInfoOnlyWhenSomeoneIsLoggedIn) {
  client->user().uid = 0;
  game().onActive();
  frame();
  EXPECT_EQ(count("getUinfo"), 0u);
  enter();
  game().onActive();
  frame();
  EXPECT_EQ(count("getUinfo"), 1u);
}

TEST_F(ShellTest, ExperienceCounterReloadsAtTheBoundAndWritesTheJournalLine) {
  enter(5);
  client->user().uexp = 700;
  client->user().ulvExpMax = 1000;
  game().addUserExp(299);
  EXPECT_EQ(count("getUinfo"), 0u);
  game().addUserExp(1);
  frame();
  EXPECT_EQ(count("getUinfo"), 1u);
  const auto& lines = game::battleUI(*client).journal().lines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()->elements.at(0).text, "이미 Lv 에 도달하셨습니다6");
}

}  // namespace
}  // namespace shelltest
