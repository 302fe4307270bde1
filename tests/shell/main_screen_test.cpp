// The main screen's clock, experience bar, win rate, buffs and red dots; the help pages.
#include "game/core/server_clock.h"
#include "game/kit/guide.h"
#include "game/kit/info_dialogs.h"
#include "game/shell/bottom_bar.h"
#include "game/shell/help_text.h"
#include "game/shell/main_ui.h"
#include "tests/shell/shell_fixture.h"
#include "ui/scroll_view.h"

namespace shelltest::main_screen_test {
namespace {

// The zone is in hours and is added to the UTC seconds before the hour is taken: 3909 s is
// 1:05:09, and zone 8 makes it 9:05:09. The hour is written without a leading zero, minutes and
// seconds with two digits.
TEST(ServerClock, HourInTheServersZone) {
  // 1970-01-01 01:05:09 UTC and other hours.
  struct Case {
    double s, zone;
    // The last two cases cross midnight in both directions: 20 h + 8 is 28 and wraps to 4, while 2
    // h - 5 is -3 and wraps to 21.
    const char* text;
  } cases[] = {{3909, 8, "서버 시간 9:05:09"}, {20 * 3600, 8, "서버 시간 4:00:00"}, {2 * 3600 + 59, -5, "서버 시간 21:00:59"}};
  for (const auto& c : cases) EXPECT_EQ(game::serverClockText(c.s, c.zone), c.text);
}

TEST_F(ShellTest, TheClockLineIsWrittenWhileTheMainTabIsShownAndAgainWhenItComesBack) {
  enter();
  // A little over a second, so that a line written once a second has been written at least once.
  run(1.1);
  auto& m = game().mainScreen();
  auto clockText = [&] { return game::getWidgetText(ui::find(m.ui.get(), "lbl_time")); };
  auto now = [&] {
    // Server time is the client's time minus timeDiff. It is cut to whole seconds first, because
    // the label shows no fractions.
    const double t = std::floor(client->getSystemTime()) - client->serverClock().timeDiff;
    return game::serverClockText(t, client->serverClock().serverTimeZone);
  };
  EXPECT_EQ(clockText(), now());
  game().switchTo("equipUI");
  // Taken after the switch, so a last write during the switch itself would not count as a change
  // while hidden.
  const std::string left = clockText();
  run(5.0);
  EXPECT_EQ(clockText(), left);  // hidden: not measured and set every second
  game().switchTo("mainUI");
  EXPECT_EQ(clockText(), now());  // shown again: the time of now at once
  run(2.0);
  EXPECT_EQ(clockText(), now());
}

TEST_F(ShellTest, TheTurningCircleWaitsWhileTheMainTabIsHidden) {
  enter();
  auto& m = game().mainScreen();
  engine::Node* circle = ui::find(m.ui.get(), "img_circle");
  ASSERT_NE(circle, nullptr);
  run(1.0);
  const float turning = circle->getRotation();
  game().switchTo("equipUI");
  run(5.0);
  // An equal angle after five seconds means the rotation stood still, not that it ran unseen and
  // was put back.
  EXPECT_FLOAT_EQ(circle->getRotation(), turning);  // nothing of it would be seen
  game().switchTo("mainUI");
  run(1.0);
  EXPECT_NE(circle->getRotation(), turning);  // and it goes on once shown
}

TEST_F(ShellTest, TheTabBarsMarksAndTheGuidesMarkStandApart) {
  enter();
  game::MainBtn& bar = game().bottomBar();
  // Each tab that has a mark of its own, with the guide's mark on it as well.
  for (auto [key, mark] : {std::pair{"enchant", "img_new_equip"}, {"skillupgradeBag", "img_max_bag"},
                           {"partner", "img_new_hire"}}) {
    SCOPED_TRACE(mark);
    bar.setGuideIcon(key);
    engine::Node* button = bar.guideButton(key);
    engine::Node* guide = button->getChildByTag(game::GuideIconOwner::kGuideIconTag);
    engine::Node* own = ui::find(bar.ui.get(), mark);
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(own, nullptr);
    const engine::Rect g = guide->getBoundingBox(), m = own->getBoundingBox();
    // Both boxes are in the coordinates of the node's parent, so they can be compared only while
    // both marks hang on the same button.
    ASSERT_EQ(own->getParent(), button);
    // Two boxes are apart when one ends before the other begins on either axis. Edges that just
    // touch count as apart.
    const bool apart = g.maxX() <= m.minX() || m.maxX() <= g.minX() || g.maxY() <= m.minY() || m.maxY() <= g.minY();
    EXPECT_TRUE(apart) << "guide mark at " << g.x << "," << g.y << " over the tab's mark at " << m.x << "," << m.y;
    // Takes the guide's mark off again, so that the next tab is checked with its own mark alone.
    bar.removeGuideIcon(key);
  }
}

// The arguments are the current experience, the start of the level and its end: (150 - 100) / (200
// - 100) gives 50.
TEST(ExpBar, PercentWithoutASpanIsAFullBar) {
  EXPECT_EQ(game::expBarPercent(150, 100, 200), 50);
  // 99.9 percent is cut to 99, not rounded, so the bar is not full before the level is reached.
  EXPECT_EQ(game::expBarPercent(199.9, 100, 200), 99);
  EXPECT_EQ(game::expBarPercent(500, 300, 300), 100);  // no span: no division by zero
  EXPECT_EQ(game::expBarPercent(0, 0, 0), 100);
  // Experience below the start of the level would give -50 and is held at 0.
  EXPECT_EQ(game::expBarPercent(50, 100, 200), 0);
}

TEST_F(ShellTest, WinRateColoursFollowTheLastRate) {
  enter();
  auto& m = game().mainScreen();
  const engine::Color3 white{255, 255, 255}, green{0, 255, 0}, red{255, 0, 0};
  // The order matters, since a colour comes from comparing a rate with the one before it: 60 after
  // 50 is green, 55 after 60 is red, and 55 again is white because nothing changed.
  std::pair<double, engine::Color3> seq[] = {{50, white}, {60, green}, {55, red}, {55, white}};
  for (const auto& [rate, colour] : seq) {
    m.setBattleRate(rate);
    EXPECT_EQ(m.rateColor.r, colour.r);
    EXPECT_EQ(m.rateColor.g, colour.g);
  }
  EXPECT_EQ(game::getWidgetText(ui::find(m.ui.get(), "lbl_rate")), "승률: 55%");
}

// Builds n buffs where b1 ends at firstEnd + 1 and bn at firstEnd + n. They are listed from the
// last to end to the first, so a test that finds b1 in front knows the screen has sorted them.
util::Json buffs(int n, double firstEnd) {
  util::Json out = util::Json::array();
  for (int i = n; i >= 1; --i)
    out.push_back({{"name", std::string("b") + std::to_string(i)}, {"imgs", "res/item/71.png"}, {"endts", firstEnd + i}});
  return out;
}

TEST_F(ShellTest, BuffIconsShowTheSixThatEndFirst) {
  enter();
  run(1.1);
  // End times are in server time, so the fixture's clock is shifted by timeDiff before they are
  // built from it.
  double now = s.clock.now() - client->serverClock().timeDiff;
  answer("getUserBuff", util::Json::array({1, buffs(8, now + 1000)}));
  auto& m = game().mainScreen();
  // All eight stay in the list; the limit of six applies to the icons, not to what is stored.
  ASSERT_EQ(m.buffList.size(), 8u);
  EXPECT_EQ(m.buffList.front().name, "b1");
  for (int i = 1; i <= 6; ++i)
    EXPECT_TRUE(ui::find(m.ui.get(), std::string("img_buff") + std::to_string(i))->isVisible()) << i;
}

TEST_F(ShellTest, BuffClockKeepsOneRequestInFlightAndBacksOffAfterARefusal) {
  enter();
  run(1.1);
  auto& m = game().mainScreen();
  double now = std::floor(s.clock.now()) - client->serverClock().timeDiff;
  // These end at now + 3 and now + 4, so both are over within the next five seconds, and still a
  // single request may go out.
  answer("getUserBuff", util::Json::array({1, buffs(2, now + 2)}));
  size_t n = count("getUserBuff");
  run(5);  // the first buff has ended: the clock asks, once
  EXPECT_EQ(count("getUserBuff"), n + 1);
  run(5);
  EXPECT_EQ(count("getUserBuff"), n + 1);  // still waiting for that reply
  // A reply with code 0 is a refusal. It ends the request in flight and starts the first wait.
  answer("getUserBuff", util::Json::array({0, "잠시 후 다시 시도해주세요"}));
  EXPECT_TRUE(shownMessage("잠시 후 다시 시도해주세요"));
  run(5);
  EXPECT_EQ(count("getUserBuff"), n + 1);  // backing off
  // Together with the five seconds above this passes the first wait, so the clock asks a second
  // time.
  run(game::MainUI::kBuffBackoffFirst);
  EXPECT_EQ(count("getUserBuff"), n + 2);
  answer("getUserBuff", util::Json::array({0, "again"}));
  // Two seconds more than the first wait would have been enough before. After a second refusal in
  // a row it is not.
  run(game::MainUI::kBuffBackoffFirst + 2);
  EXPECT_EQ(count("getUserBuff"), n + 2);  // the wait doubles
  // The time since the second refusal is now twice the first wait plus two seconds, just past the
  // doubled wait.
  run(game::MainUI::kBuffBackoffFirst);
  EXPECT_EQ(count("getUserBuff"), n + 3);
  EXPECT_EQ(m.buffList.size(), 2u);  // a refusal keeps the list
}

// Once a buff has ended the clock asks once; a fresh list that still holds
// that buff is not asked for again every second. The next buff to end asks
// once more, and the other refresh rules (the buff panel) still ask.
TEST_F(ShellTest, BuffClockAsksOncePerEndedBuff) {
  enter();
  run(1.1);
  double now = std::floor(s.clock.now()) - client->serverClock().timeDiff;
  // Buff a ends after 2 s and b after 30 s, far enough apart for the request of each to be counted
  // on its own.
  util::Json two = util::Json::array({{{"name", "a"}, {"imgs", "res/item/71.png"}, {"endts", now + 2}},
                                      {{"name", "b"}, {"imgs", "res/item/71.png"}, {"endts", now + 30}}});
  answer("getUserBuff", util::Json::array({1, two}));
  size_t n = count("getUserBuff");
  run(5);
  ASSERT_EQ(count("getUserBuff"), n + 1);
  answer("getUserBuff", util::Json::array({1, two}));  // the ended one comes back
  // About 25 s have passed since the start, so b is still running and only a, already asked for,
  // has ended.
  run(20);
  EXPECT_EQ(count("getUserBuff"), n + 1);
  run(10);  // the second one ends
  ASSERT_EQ(count("getUserBuff"), n + 2);
  // Now both buffs in the list have ended and both have been asked for, so a whole minute must
  // pass without another request.
  answer("getUserBuff", util::Json::array({1, two}));
  run(60);
  EXPECT_EQ(count("getUserBuff"), n + 2);
  // Opening the panel is the player's wish and is not bound by the clock's rule of one request per
  // ended buff.
  game().mainScreen().tap("pnl_buff");
  frame();
  EXPECT_EQ(count("getUserBuff"), n + 3);
}

TEST_F(ShellTest, BuffPanelWaitsForAFreshListWhenABuffHasEnded) {
  enter();
  run(1.1);
  double now = std::floor(s.clock.now()) - client->serverClock().timeDiff;
  // The buff ends at now - 9, so the list is already out of date when it arrives.
  answer("getUserBuff", util::Json::array({1, buffs(1, now - 10)}));
  // The clock may have asked for the ended buff by itself. Clearing the flag by hand lets the tap
  // send a request of its own, and the count is taken after that so the extra one is the tap's.
  game().mainScreen().buffInFlight = false;
  size_t n = count("getUserBuff");
  game().mainScreen().tap("pnl_buff");
  frame();
  EXPECT_EQ(count("getUserBuff"), n + 1);
  // The dialog must not open on the outdated list; the tap is remembered and the next good reply
  // opens it.
  EXPECT_FALSE(dialogOpen("Buff"));
  answer("getUserBuff", util::Json::array({1, buffs(1, now + 100)}));
  EXPECT_TRUE(dialogOpen("Buff"));
  // The remembered wish is used up by the opening. Left set, it would let a later refresh by the
  // clock open the dialog unasked.
  EXPECT_FALSE(game().mainScreen().openDialog);
}

TEST_F(ShellTest, RedDotsFollowTheirReplies) {
  enter();
  run(1.1);
  auto* ui = game().mainScreen().ui.get();
  // One entry with stat 1 is enough to light the mark, although the first entry has stat 0.
  answer("getGiftInfoNew", util::Json::array({1, util::Json::array({{{"stat", 0}}, {{"stat", 1}}}), 0, 12}));
  EXPECT_TRUE(ui::find(ui, "img_new_gift")->isVisible());
  EXPECT_EQ(client->user().paygift, 0);
  EXPECT_EQ(client->user().mooncard, 12);
  // The club id arrives as the text "44" and is stored as the number 44.
  answer("getMyClub", util::Json::array({1, {{"signleft", -1}}, {{"cid", "44"}, {"cname", "별빛"}}}));
  EXPECT_TRUE(ui::find(ui, "img_unsign")->isVisible());
  EXPECT_EQ(client->user().cid, 44);
  EXPECT_EQ(client->user().cname, "별빛");
  // An empty request list is a good reply too, and it must leave the mark off.
  answer("friendReqlist", util::Json::array({1, util::Json::array()}));
  EXPECT_FALSE(ui::find(ui, "img_new_more")->isVisible());
}

// The gift list is one reply read one way: [code, list, first-charge flag, monthly-card days].
TEST_F(ShellTest, GiftListMarkAndFlagsComeFromTheirPlaces) {
  enter();
  run(1.1);
  auto* mark = ui::find(game().mainScreen().ui.get(), "img_new_gift");
  // The cases run in order on one player, so each expects what the earlier ones left behind: the
  // second keeps 0 and 12 from the first, and the refusal keeps 1 and 7 from the third. The third
  // also shows that code 2 is accepted like code 1 and that stat and both flags may come as text.
  struct Case {
    util::Json payload;
    bool mark;
    int paygift, mooncard;  // as stored afterwards
    const char* message;    // "" : none
  } cases[] = {
      {util::Json::array({1, util::Json::array({{{"stat", 0}}, {{"stat", 1}}}), 0, 12}), true, 0, 12, ""},
      {util::Json::array({1, util::Json::array({{{"stat", 0}}})}), false, 0, 12, ""},  // no flags: kept
      {util::Json::array({2, util::Json::array({{{"stat", "1"}}}), "1", "7"}), true, 1, 7, ""},
      {util::Json::array({0, "선물 정보 없음", 0, 30}), false, 1, 7, "선물 정보 없음"},  // a refusal stores nothing
  };
  for (const Case& c : cases) {
    // Keeps the text of an earlier case from satisfying this one's check.
    client->messageManager().purgeMessages();
    answer("getGiftInfoNew", c.payload);
    EXPECT_EQ(mark->isVisible(), c.mark) << c.payload.dump();
    EXPECT_EQ(client->user().paygift, c.paygift) << c.payload.dump();
    EXPECT_EQ(client->user().mooncard, c.mooncard) << c.payload.dump();
    if (*c.message) {
      EXPECT_TRUE(shownMessage(c.message)) << c.payload.dump();
    }
    game().mainScreen().showImg();  // the next case's request
    run(0.6);
  }
}

TEST_F(ShellTest, APlayerInfoThatIsNoRecordLeavesThePlayersRecord) {
  enter();
  coretest::LogCapture log;
  game().loadUinfo();
  // The code says success, but the third place, where the player's record belongs, holds a text.
  // The reply must be logged and dropped whole, leaving name and gold as they were.
  answer("getUinfo", util::Json::array({1, 0, "nothing"}));
  EXPECT_EQ(client->user().uname, "데모전사");
  EXPECT_EQ(client->user().ucoin, 1000);
  EXPECT_NE(log.text().find("getUinfo: a reply of the wrong shape"), std::string::npos) << log.text();
  game().loadUinfo();
  // A proper record afterwards is still taken, and the coin label follows it, so the dropped reply
  // did not block later ones.
  answer("getUinfo", util::Json::array({1, 0, {{"uid", 10001}, {"uname", "데모전사"}, {"ucoin", 77}, {"ulv", 10}}}));
  EXPECT_EQ(client->user().ucoin, 77);
  EXPECT_EQ(game::getWidgetText(ui::find(game().mainScreen().ui.get(), "lbm_coin")), "77");
}

TEST_F(ShellTest, AFailedBuffRequestIsLoggedNotShownAndWaitedOut) {
  enter();
  run(1.1);
  double now = std::floor(s.clock.now()) - client->serverClock().timeDiff;
  // The buff ends at now + 3, inside the five seconds run below.
  answer("getUserBuff", util::Json::array({1, buffs(1, now + 2)}));
  size_t n = count("getUserBuff");
  run(5);  // the buff has ended: the clock asks
  ASSERT_EQ(count("getUserBuff"), n + 1);
  coretest::LogCapture log;
  client->messageManager().purgeMessages();
  // The request itself fails here, with no reply and no code, unlike a refusal by the server. The
  // newest getUserBuff request is the one the clock has just sent.
  s.http.answerFailure(requestsFor("getUserBuff").back(), "connection reset");
  frame();
  EXPECT_NE(log.text().find("getUserBuff failed"), std::string::npos) << log.text();
  EXPECT_TRUE(messages().empty());
  // No network alert for the clock's request (the other requests' loading indicator may be up).
  EXPECT_EQ(dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert()), nullptr);
  run(5);
  EXPECT_EQ(count("getUserBuff"), n + 1);  // waiting
  // A failure is waited out like a refusal: nothing during the first five seconds, then one new
  // request once the first wait is over.
  run(game::MainUI::kBuffBackoffFirst);
  EXPECT_EQ(count("getUserBuff"), n + 2);
}

// A won battle while the main screen is shown: "금화 +%d" rises from the
// experience bar at once, "경험치+%d" half a second later; on another tab
// nothing rises.
TEST_F(ShellTest, BattlePopUpsOnlyOnTheMainScreen) {
  enter();
  run(1);
  client->dialogManager().closeAllDialog();
  ASSERT_EQ(game().getCurUIName(), "mainUI");
  auto sceneText = [&] { return textUnder(*s.director.getRunningScene()); };
  util::Json fighter = {{"name", "늑대"}, {"lv", 1}, {"hp", 10}, {"mp", 0}, {"job", 1},
                        {"sex", 1},      {"senior", 0}, {"picindex", "3"}, {"isboss", 0}};
  util::Json hero = fighter;
  hero["name"] = "데모전사";
  hero["hp"] = 500;
  // The fourth and fifth places of the log hold the rewards: 12 experience and 30 gold, the
  // numbers looked for in the pop-ups.
  util::Json log = {1, {{hero}, {fighter}}, {{{{"log", {"1,10,1,20,1,10"}}}}}, 12, 30,
                    util::Json::array(), 0, 0, util::Json::array(), 0};
  answer("pve", util::Json::array({1, {{"type", "pve"}, {"log", log}, {"battletime", 4}, {"nowmid", 1}}}));
  // Goes on frame by frame, for at most 600 frames, and stops at the first one that shows the
  // gold. The half second to the experience can then be measured from that frame.
  for (int i = 0; i < 600 && sceneText().find("금화 +30") == std::string::npos; ++i) frame();
  EXPECT_NE(sceneText().find("금화 +30"), std::string::npos);
  EXPECT_EQ(sceneText().find("경험치+12"), std::string::npos);
  // 0.4 s is still short of the half second; the further 0.2 s below brings it to 0.6 s and past
  // it.
  run(0.4);
  EXPECT_EQ(sceneText().find("경험치+12"), std::string::npos);
  run(0.2);
  EXPECT_NE(sceneText().find("경험치+12"), std::string::npos);

  run(2);  // the pop-ups are gone
  game().switchTo("bagUI");
  // Called directly with 10 gold and 20 experience, without a battle. One second is longer than
  // the delay of the second pop-up, so a late one would be seen as well.
  game().mainScreen().battleFinish(10, 20);
  run(1);
  EXPECT_EQ(sceneText().find("금화 +10"), std::string::npos);
  EXPECT_EQ(sceneText().find("경험치+20"), std::string::npos);
}

TEST_F(ShellTest, HelpPagesHaveTheirTitlesAndEachTapBuildsANewList) {
  game::HelpText help(*client);
  ASSERT_EQ(game::HelpText::pageNames().size(), 42u);
  struct Case {
    const char* page;
    const char* title;
  } cases[] = {{"helpEnchant", "게임 도움말"}, {"helpPartnerZhuanjing", "용병 마스터리 "}, {"helpSkill", "용병 스킬"},
               {"helpDaZao", "제작 도움말\n"}, {"helpTower", "하늘성 도움말"}};
  // The titles are compared exactly, including the trailing space of one and the line break of
  // another.
  for (const auto& c : cases) EXPECT_EQ(help.page(c.page).front().text, c.title) << c.page;
  for (const auto& name : game::HelpText::pageNames()) {
    auto p = help.page(name);
    EXPECT_GT(p.size(), 2u) << name;
  }
  auto main = help.helpMain();
  EXPECT_EQ(main[0].text, " \n");
  EXPECT_EQ(main[0].size, 30);
  EXPECT_EQ(main[1].text, "사냥과 레벨링");
  // Counts the two rarity lines only when their red and green parts match, so a line that is
  // missing or has lost its colour makes the total fall short of 2.
  int mythic = 0;
  for (const auto& e : main)
    if (e.text == "→주황（전설）" || e.text == "→빛（신화）") mythic += e.color.r == 0xE3 && e.color.g == 0x90;
  EXPECT_EQ(mythic, 2);
  // Shown through the more menu's help entry: each tap builds the list anew
  // and shows it from its top, wherever the last opening was scrolled to.
  enter();
  run(1);
  client->dialogManager().closeAllDialog();
  // Finds the widget by name among those visible in the running scene and taps it through the
  // touch dispatcher, so a button that is hidden cannot be pressed here.
  auto tapShown = [&](const char* name) {
    engine::Node* w = app::findVisibleWidget(s.director.getRunningScene(), name);
    ASSERT_NE(w, nullptr) << name;
    s.director.touches().tap(app::tapPoint(*w));
    frame();
  };
  tapShown("btn_more");
  tapShown("btn_helps");
  ASSERT_TRUE(dialogOpen("HelpDialog"));
  auto* dialog = dynamic_cast<game::HelpDialog*>(client->dialogManager().find("HelpDialog"));
  auto* view = ui::child<ui::ScrollView>(dialog->ui.get(), "scv_help");
  auto first = dialog->report;
  ASSERT_NE(first, nullptr);
  // rfind with position 0 matches only at the very start. The expected text is the first two
  // entries of the main page joined together.
  EXPECT_EQ(game::richTextPlain(*first).rfind(" \n사냥과 레벨링", 0), 0u);
  // The inner container's y runs from this negative value, where the top of the page shows, up to
  // 0, where its end shows. With a view 400 high and a page of 1000, the top is at -600.
  const float top = view->getContentSize().height - view->getInnerContainerSize().height;
  ASSERT_LT(top, 0) << "the page is longer than its view";
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, top);
  // Moves away from the top first; otherwise the position check after reopening would pass even if
  // nothing reset it.
  view->jumpToBottom();
  tapShown("btn_close");
  EXPECT_FALSE(dialogOpen("HelpDialog"));
  // The more menu is still open behind the dialog, so its help button can be tapped again
  // directly.
  tapShown("btn_helps");
  ASSERT_TRUE(dialogOpen("HelpDialog"));
  // The dialog and view pointers fetched before the close are used again here, so the same dialog
  // object has to survive being closed. Only its report is replaced.
  EXPECT_NE(dialog->report, first);
  EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, top);
}

}  // namespace
}  // namespace shelltest
