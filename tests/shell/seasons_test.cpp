// Cross-server season battles, team battles and the faction war through the
// client's wiring and the shipped layouts: the matching poll's cycle and its
// end whatever closes the dialog, the records and the top ten, the team
// states and their guard, the roster's price, the bouts with a bye and the
// fighters' titles, and the faction war's ladders and contest door.
#include "app/widget_query.h"
#include "game/arena/arena_screens.h"
#include "game/battle/battle_loop.h"
#include "game/battle/battle_ui.h"
#include "game/kit/alert_manager.h"
#include "tests/shell/shell_fixture.h"
#include "ui/check_box.h"
#include "ui/edit_box.h"
#include "ui/list_view.h"
#include "util/text.h"

namespace shelltest::seasons_test {
namespace {

using util::Json;

class SeasonsTest : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    enter();
    run(1.0);  // the entry's loading layer goes half a second after the main screen
    // Whatever the entry opened (the first hints) is not part of these tests.
    client->dialogManager().closeAllDialog();
  }
  using ShellTest::client;
  // A tap at the centre of a widget, through the touch dispatcher.
  void click(engine::Node* widget) {
    ASSERT_NE(widget, nullptr);
    s.director.touches().tap(app::tapPoint(*widget));
  }
  engine::Node* in(game::DialogModule& d, const std::string& name) { return ui::find(d.ui.get(), name); }
  engine::Node* in(game::TabScreen& t, const std::string& name) { return ui::find(t.ui.get(), name); }
  std::string textOf(engine::Node* n) { return n ? app::shownText(*n).value_or("") : ""; }
  void yes() {
    auto* a = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
    ASSERT_NE(a, nullptr);
    a->pressYes();
    frame();
  }
  game::CrossBattleUI& cross() { return game::crossBattleUI(*client); }
  // The cross-server tab switched to with a state record, as the hub does.
  void showCross(Json info) {
    game().switchTo("CrossBattleUI", info);
    frames(2);
  }
  engine::Node* fightButton() {
    auto* list = dynamic_cast<ui::ListView*>(in(cross(), "match_list"));
    return list && list->getItemCount() ? ui::find(list->getItem(0), "btn_attack") : nullptr;
  }
  game::CrossBattleMatch& openMatch() {
    showCross({{"index", 0},
               {"rank", 1000},
               {"seasonts", 0},
               {"active", 0},
               {"times", 0},
               {"logid", 0},
               {"maxlogid", 0}});
    click(fightButton());
    frame();
    EXPECT_EQ(game().getCurUIName(), "CrossBattleUI");
    EXPECT_TRUE(fightButton() && fightButton()->isRunning());
    EXPECT_EQ(count("matchcb"), 1u);
    answer("matchcb", Json::array({1}));
    auto* d = dynamic_cast<game::CrossBattleMatch*>(client->dialogManager().find("CrossBattleMatch"));
    EXPECT_NE(d, nullptr);
    return *d;
  }
  Json waiting(long long nts, long long ts) {
    return Json::array({2,
                        {{"nts", nts},
                         {"ts", ts},
                         {"index", 4},
                         {"rank", 1040},
                         {"times", 3},
                         {"maxlogid", 9},
                         {"logid", 8}}});
  }
  Json matched() {
    return Json::array({1,
                        {{"ujob2", 2},
                         {"sex2", 1},
                         {"senior2", 0},
                         {"ulv2", 40},
                         {"uname2", "검은달"},
                         {"db2", "하늘섬"},
                         {"rank2", 1460},
                         {"rank", 20},
                         {"logid", 77}}});
  }
};

TEST_F(SeasonsTest, TheMatchPollCountsItsMinuteAndPollsEveryTenthSecond) {
  game::CrossBattleMatch& d = openMatch();
  ASSERT_TRUE(dialogOpen("CrossBattleMatch"));
  EXPECT_EQ(textOf(in(d, "lbl_tip")), "매칭중, 잠시만 기다려주세요");
  EXPECT_EQ(textOf(in(d, "btn_close1")), "닫기");
  // The opening's poll: 125 seconds into the queue is the fifth second of the minute.
  ASSERT_EQ(count("getUserCbBattle"), 1u);
  answer("getUserCbBattle", waiting(1125, 1000));
  EXPECT_EQ(d.c, 5);
  EXPECT_EQ(cross().rank, 1040);
  EXPECT_EQ(cross().index, "4");
  // No poll before the counter reaches 10: ticks at 5..9, then one at 10.
  run(5.0);
  EXPECT_EQ(count("getUserCbBattle"), 1u);
  run(1.0);
  EXPECT_EQ(count("getUserCbBattle"), 2u);
  EXPECT_EQ(textOf(in(d, "lbm_time")), "10");
  // A waiting reply changes nothing; the next poll is ten seconds later.
  answer("getUserCbBattle", waiting(1135, 1000));
  run(9.0);
  EXPECT_EQ(count("getUserCbBattle"), 2u);
  run(1.0);
  EXPECT_EQ(count("getUserCbBattle"), 3u);
  // The match: the opponent, the points a win brings, and the watch button.
  answer("getUserCbBattle", matched());
  EXPECT_TRUE(in(d, "pnl_match")->isVisible());
  EXPECT_FALSE(in(d, "pnl_time")->isVisible());
  EXPECT_EQ(textOf(in(d, "btn_close1")), "관전");
  EXPECT_EQ(textOf(in(d, "lbl_tip")), "이미 매칭된 상대");
  std::string shown = textUnder(*d.ui);
  EXPECT_NE(shown.find("검은달"), std::string::npos);
  EXPECT_NE(shown.find("（하늘섬）"), std::string::npos);
  EXPECT_NE(shown.find("20 포인트"), std::string::npos);
  EXPECT_EQ(cross().active, 0);
  run(30.0);
  EXPECT_EQ(count("getUserCbBattle"), 3u);  // the timer stopped with the match
  // Watching closes the dialog, switches to the battle tab and queues the replay.
  click(in(d, "btn_close1"));
  frame();
  EXPECT_FALSE(dialogOpen("CrossBattleMatch"));
  EXPECT_EQ(game().getCurUIName(), "battleUI");
  auto& loop = client->screens().get<game::BattleUI>("battleUI").loop();
  ASSERT_TRUE(loop.nextUserBattle.has_value());
  EXPECT_EQ(loop.nextUserBattle->type, "cb");
  EXPECT_EQ(loop.nextUserBattle->logid, 77);
}

TEST_F(SeasonsTest, AFirstReplyOfAMatchDrawsNothingAndTheFirstTickDrawsIt) {
  game::CrossBattleMatch& d = openMatch();
  answer("getUserCbBattle", matched());
  EXPECT_FALSE(in(d, "pnl_match")->isVisible());
  EXPECT_EQ(d.c, 0);
  run(1.0);  // the first tick polls at 0
  ASSERT_EQ(count("getUserCbBattle"), 2u);
  answer("getUserCbBattle", matched());
  EXPECT_TRUE(in(d, "pnl_match")->isVisible());
  // A negative difference counts from the end of the minute.
  client->dialogManager().closeDialog(d);
  client->dialogManager().showDialog("CrossBattleMatch");
  frame();
  answer("getUserCbBattle", waiting(995, 1000));
  EXPECT_EQ(d.c, 55);
}

TEST_F(SeasonsTest, ThePollStopsWhateverClosesTheMatchDialog) {
  struct Case {
    const char* what;
    std::function<void(SeasonsTest&, game::CrossBattleMatch&)> close;
  } cases[] = {
      {"its close button", [](SeasonsTest& t, game::CrossBattleMatch& d) { t.click(t.in(d, "btn_close")); }},
      {"its second button while it closes",
       [](SeasonsTest& t, game::CrossBattleMatch& d) { t.click(t.in(d, "btn_close1")); }},
      {"closing all dialogs",
       [](SeasonsTest& t, game::CrossBattleMatch&) { t.client->dialogManager().closeAllDialog(); }},
      {"leaving the game",
       [](SeasonsTest& t, game::CrossBattleMatch&) { t.client->dialogManager().doCleanup(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game::CrossBattleMatch& d =
        client->dialogManager().showDialog<game::CrossBattleMatch>("CrossBattleMatch");
    frame();
    run(1.0);
    size_t before = count("getUserCbBattle");
    EXPECT_NE(d.timer, 0u);
    c.close(*this, d);
    frame();
    EXPECT_FALSE(dialogOpen("CrossBattleMatch"));
    EXPECT_EQ(d.timer, 0u);
    run(60.0);
    EXPECT_EQ(count("getUserCbBattle"), before);
  }
  // Closed while queued: the fight button opens the dialog again without a new "matchcb".
  showCross({{"active", 1}});
  size_t sent = count("matchcb");
  click(fightButton());
  frame();
  EXPECT_EQ(count("matchcb"), sent);
  EXPECT_TRUE(dialogOpen("CrossBattleMatch"));
}

TEST_F(SeasonsTest, TheTabTheRecordsAndTheTopTen) {
  // Place 0 reads "순위에 없음"; unseen records mark the record button.
  // Half an hour left in the season: the time text is empty.
  showCross({{"index", 0},
             {"rank", 1000},
             {"seasonts", client->serverNow() + 1800},
             {"active", 0},
             {"times", 2},
             {"logid", 3},
             {"maxlogid", 5}});
  EXPECT_EQ(cross().index, "순위에 없음");
  EXPECT_TRUE(cross().checkGuideIcon("cbrecord"));
  EXPECT_NE(textUnder(*cross().ui).find("순위에 없음"), std::string::npos);
  click(in(cross(), "btn_record"));
  frame();
  EXPECT_FALSE(cross().checkGuideIcon("cbrecord"));
  Json list =
      Json::array({{{"uname2", "가"}, {"db2", "A"}, {"ret", 1}, {"rank", 20}, {"ts", 100}, {"logid", 1}},
                   {{"uname2", "나"}, {"db2", "B"}, {"ret", 0}, {"rank", 10}, {"ts", 300}, {"logid", 2}},
                   {{"uname2", "다"}, {"db2", "C"}, {"ret", 2}, {"rank", 0}, {"ts", 200}, {"logid", 3}}});
  answer("getMyCbList", Json::array({1, list}));
  auto& rec = client->dialogManager().module<game::CrossBattleRecord>("CrossBattleRecord");
  ASSERT_EQ(rec.records.size(), 3u);
  EXPECT_EQ(rec.records[0].uname2, "나");
  EXPECT_EQ(rec.records[1].uname2, "다");
  auto* rows = dynamic_cast<ui::ListView*>(in(rec, "list_record"));
  ASSERT_EQ(rows->getItemCount(), 3u);
  std::string lost = textUnder(*rows->getItem(0)), other = textUnder(*rows->getItem(1)),
              won = textUnder(*rows->getItem(2));
  EXPECT_NE(lost.find("실패"), std::string::npos);
  EXPECT_NE(lost.find("-10"), std::string::npos);
  EXPECT_NE(won.find("전투 승리"), std::string::npos);
  EXPECT_NE(won.find("+20"), std::string::npos);
  EXPECT_EQ(other.find("나의 아레나 등급"), std::string::npos);  // ret 2: only the opponent
  EXPECT_FALSE(ui::find(rows->getItem(1), "img_result")->isVisible());
  // The top ten by points, the own line in the header before the reply.
  client->dialogManager().closeAllDialog();
  click(in(cross(), "btn_rank"));
  frame();
  auto& rank = client->dialogManager().module<game::CrossBattleRank>("CrossBattleRank");
  EXPECT_NE(textUnder(*in(rank, "pnl_header")).find("나의 순위순위에 없음"), std::string::npos);
  answer("getCbRankTop10", Json::array({1, Json::array({{{"uname", "b"}, {"db", "s"}, {"rank", 900}},
                                                        {{"uname", "a"}, {"db", "s"}, {"rank", 1400}},
                                                        {{"uname", "c"}, {"db", "s"}, {"rank", 1100}}})}));
  ASSERT_EQ(rank.rows.size(), 3u);
  auto* top = dynamic_cast<ui::ListView*>(in(rank, "list_rank"));
  EXPECT_EQ(textOf(ui::find(top->getItem(0), "lbl_name")), "a-s");
  EXPECT_EQ(textOf(ui::find(top->getItem(2), "lbl_name")), "b-s");
  // The award rules: under an hour left, nothing behind the time line.
  click(in(rank, "btn_rule"));
  frame();
  auto& rule = client->dialogManager().module<game::CrossBattleAwardRule>("CrossBattleAwardRule");
  EXPECT_EQ(textOf(in(rule, "lbl_time")), "이번 시즌 종료까지");
  answer("getCfgCbGift", Json::array({1, Json::array({"상자 하나"})}));
  EXPECT_NE(textUnder(*in(rule, "sv_report")).find("● 상자 하나"), std::string::npos);
}

TEST_F(SeasonsTest, TeamStatesShowTheirPanelAndTheGuardHoldsEveryAction) {
  auto& gvg = client->screens().get<game::GvgUI>("gvgUI");
  Json members = Json::array({{{"uid", client->user().uid}, {"uname", "나"}, {"zhanli", 2000}}});
  struct Case {
    const char* what;
    Json reply;
    const char* panel;  // nullptr: none
  } cases[] = {
      {"leads", Json::array({1, members, {{"uid", client->user().uid}, {"opt", 0}}, 300}), "Panel_leader"},
      {"applied", Json::array({2, 300, 3}), "Panel_cancel"},
      {"no part", Json::array({3, 300}), "Panel_joinin"},
      {"a member", Json::array({4, members, {{"uid", 1}, {"opt", 0}}, 300}), "Panel_players"},
      {"fighting", Json::array({0, "팀대전 진행 중", 3}), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game().switchTo("gvgUI");
    frame();
    answer("getMygvg", c.reply);
    for (const char* p : {"Panel_leader", "Panel_cancel", "Panel_joinin", "Panel_players"})
      EXPECT_EQ(in(gvg, p)->isVisible(), c.panel && std::string(p) == c.panel) << p;
  }
  // State 0 with time left: the buttons do nothing at all.
  forgetRequests();
  gvg.time = 100;
  click(in(gvg, "btn_joinin"));
  EXPECT_EQ(count("joinGvg"), 0u);
  // Time 0 in state 3: every action answers the busy message.
  game().switchTo("gvgUI");
  frame();
  answer("getMygvg", Json::array({3, 0}));
  for (const char* b : {"btn_joinin", "btn_build", "btn_cancel", "btn_manage", "btn_check"}) {
    SCOPED_TRACE(b);
    client->messageManager().purgeMessages();
    gvg.ret = 3;
    gvg.time = 0;
    EXPECT_FALSE(gvg.guard());
    EXPECT_TRUE(shownMessage("현재 전투 중, 잠시만 기다려주세요."));
  }
  // The help button opens the team battles' page without the guard.
  click(in(gvg, "btn_help"));
  frame();
  EXPECT_TRUE(dialogOpen("HelpDialog"));
  client->dialogManager().closeAllDialog();
  // The prize names: item 3 for the leader and item 1 for the members.
  EXPECT_NE(textOf(in(gvg, "Label_29")).find("우승 리더:"), std::string::npos);
}

TEST_F(SeasonsTest, FoundingJoiningAndReplacingAMember) {
  auto& gvg = client->screens().get<game::GvgUI>("gvgUI");
  game().switchTo("gvgUI");
  frame();
  answer("getMygvg", Json::array({3, 500}));
  client->user().zhanli = 1200;
  client->user().ug = 100;
  click(in(gvg, "btn_build"));
  frame();
  yes();
  EXPECT_EQ(count("createGvg"), 0u);
  EXPECT_TRUE(shownMessage("전투력 +1500 팀대전 시합 참여"));
  client->user().zhanli = 1600;
  click(in(gvg, "btn_joinin"));
  frame();
  answer("joinGvg", Json::array({1}));
  EXPECT_EQ(gvg.ret, 2);
  EXPECT_TRUE(shownMessage("가입 성공"));
  click(in(gvg, "btn_cancel"));
  frame();
  answer("cancelGvg", Json::array({1}));
  EXPECT_EQ(gvg.ret, 3);
  click(in(gvg, "btn_build"));
  frame();
  yes();
  long long me = client->user().uid;
  Json members = Json::array();
  for (int i = 0; i < 10; ++i)
    members.push_back({{"uid", i == 0 ? me : 20000 + i},
                       {"uname", "m" + std::to_string(i)},
                       {"zhanli", 1000 + (i * 37) % 500},
                       {"skill", i == 1 ? "1011,0,1022" : "0"}});
  answer("createGvg", Json::array({1, members, {{"uid", me}, {"opt", 4}}}));
  EXPECT_EQ(gvg.ret, 1);
  EXPECT_EQ(client->user().ug, 50);
  // The roster: the leader first, the others by power, lowest first; ten of ten.
  click(in(gvg, "btn_manage"));
  frames(2);
  auto& detail = client->screens().get<game::GvgDetail>("gvgDetail");
  auto* list = dynamic_cast<ui::ListView*>(in(detail, "ListPlayer"));
  ASSERT_EQ(list->getItemCount(), 10u);
  EXPECT_EQ(textOf(ui::find(list->getItem(0), "lbl_name")), "m0");
  EXPECT_TRUE(ui::find(list->getItem(0), "img_leader")->isVisible());
  EXPECT_FALSE(ui::find(list->getItem(0), "btn_out")->isVisible());
  EXPECT_NE(textOf(in(detail, "lbl_strength")).find("(10/10)"), std::string::npos);
  // Skill icons: the first three characters of each id, none for 0.
  for (size_t i = 0; i < list->getItemCount(); ++i)
    if (textOf(ui::find(list->getItem(i), "lbl_name")) == "m1") {
      EXPECT_TRUE(ui::find(list->getItem(i), "img_skill1")->isVisible());
      EXPECT_FALSE(ui::find(list->getItem(i), "img_skill2")->isVisible());
      EXPECT_TRUE(ui::find(list->getItem(i), "img_skill3")->isVisible());
      EXPECT_FALSE(ui::find(list->getItem(i), "img_skill4")->isVisible());
    }
  // opt 4 asks for 50 gems; the reply's roster replaces the list and the gems fall.
  click(ui::find(list->getItem(1), "btn_out"));
  frame();
  auto* alert = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
  ASSERT_NE(alert, nullptr);
  EXPECT_NE(game::richTextPlain(*alert->messageText).find("50젬"), std::string::npos);
  yes();
  members.erase(members.begin() + 9);
  answer("delGvg", Json::array({1, members, {{"uid", me}, {"opt", 5}}}));
  EXPECT_EQ(client->user().ug, 0);
  EXPECT_EQ(list->getItemCount(), 9u);
  EXPECT_EQ(detail.myTeam.opt, 5);
}

TEST_F(SeasonsTest, BoutsWithAByeAndTheFightersOfABout) {
  game::openGvgBattleMail(*client, 5);
  frame();
  Json bouts = Json::array(
      {{{"bout", 2}, {"gid", 5}, {"gname", "우리"}, {"armname", "셋째"}, {"result", 0}, {"logid", 12}},
       {{"bout", 0}, {"gid", 5}, {"gname", "우리"}, {"armname", "첫째"}, {"result", 1}, {"logid", 11}}});
  answer("getGvgbattle", Json::array({1, bouts, 5}));
  auto& result = client->dialogManager().module<game::GvgResult>("GvgResult");
  ASSERT_TRUE(dialogOpen("GvgResult"));
  auto* list = dynamic_cast<ui::ListView*>(in(result, "list_result"));
  ASSERT_EQ(list->getItemCount(), 3u);
  EXPECT_EQ(textOf(ui::find(list->getItem(0), "lbl_team1_result")), "승리");
  EXPECT_EQ(textOf(ui::find(list->getItem(1), "lbl_team2_result")), "안녕");
  EXPECT_EQ(textOf(ui::find(list->getItem(1), "lbl_team1_name")), "[우리]");
  EXPECT_FALSE(ui::find(list->getItem(1), "btn_view")->isVisible());
  EXPECT_EQ(textOf(ui::find(list->getItem(2), "lbl_team1_result")), "실패");
  EXPECT_EQ(textOf(ui::find(list->getItem(2), "lbl_bout")), "3라운드");
  // The fighters of the third bout: three on the left, five on the right, five rows.
  click(ui::find(list->getItem(2), "btn_view"));
  frame();
  ASSERT_EQ(count("getGvglog"), 1u);
  Json left = {{"1", {{"uid", 1}, {"name", "가"}, {"kill", 0}, {"score", 5}}},
               {"2", {{"uid", 2}, {"name", "나"}, {"kill", 2}, {"score", 1}}},
               {"3", {{"uid", 3}, {"name", "다"}, {"kill", 2}, {"score", 9}}}};
  Json right = Json::object();
  for (int i = 1; i <= 5; ++i)
    right[std::to_string(i)] = {{"uid", 100 + i}, {"name", "적"}, {"kill", i}, {"score", 0}};
  answer("getGvglog", Json::array({1, {{"win", 8}, {"log", {{"5", left}, {"8", right}}}}}));
  auto& info = client->dialogManager().module<game::GvgResultInfo>("GvgResultInfo");
  auto* rows = dynamic_cast<ui::ListView*>(in(info, "my_list"));
  ASSERT_EQ(rows->getItemCount(), 5u);
  EXPECT_EQ(textOf(in(info, "lbl_title")), "3라운드");
  EXPECT_EQ(textOf(in(info, "lbl_team1_result")), "실패");
  EXPECT_EQ(info.left[0].name, "다");  // two kills, the higher score first
  EXPECT_EQ(textOf(ui::find(ui::find(rows->getItem(2), "img_myTeam"), "lbl_kill")), "처치 실패");
  EXPECT_FALSE(ui::find(ui::find(rows->getItem(3), "img_myTeam"), "lbl_kill")->isVisible());
  // Mode 2, the guild war's stages: the title from the number of matches.
  struct Title {
    int matches;
    const char* title;
  } titles[] = {{1, "결승전"}, {2, "준결승"}, {3, "6강 대전 목록"}, {4, "8강 대전 목록"}};
  game::GvgRoundLog log = game::readGvgRoundLog({{"win", 1}, {"log", {{"1", left}}}});
  for (const auto& t : titles) {
    info.onShow(log, "a", "b", 1, t.matches, 2);
    EXPECT_EQ(textOf(in(info, "lbl_title")), t.title);
  }
}

TEST_F(SeasonsTest, TheFactionWarsLaddersAndNumbers) {
  struct Revive {
    int vip;
    long long used;
    int price;
  } revives[] = {{4, 1, 0}, {0, 1, 30}, {1, 9, 250}, {16, 0, 30}, {10, 3, 30}, {13, 5, 50}};
  for (const auto& r : revives)
    EXPECT_EQ(game::revivePrice(r.vip, r.used), r.price) << r.vip << "/" << r.used;
  struct Big {
    double n;
    const char* text;
  } bigs[] = {{10000, "10000"}, {10001, "1 (만)"}, {99999, "9 (만)"}, {250000, "25 (만)"}};
  for (const auto& b : bigs) EXPECT_EQ(game::formatBigNum(b.n), b.text);
  EXPECT_EQ(game::factionEmblem(1002), "res/ui/images/img_289.png");
}

TEST_F(SeasonsTest, TheFactionScreenFromItsSnapshotAndTheContestDoor) {
  game::openInfluence(*client);
  frame();
  Json faction = {{"gid", 1001},  {"gname", "동부 제국"}, {"unamea", "왕"}, {"gold", 125000},
                  {"state", "2"}, {"cida", 301},          {"cidb", 302},    {"notice", "공고"}};
  Json neutral = {{"enabled", 1}, {"mname", "요새"}, {"gid", 0},         {"gname", "수비대"},
                  {"glv", 60},    {"temphp", 500},   {"mid", 31},        {"buff", 15},
                  {"isover", ""}, {"nextts", 90},    {"gold1001", 32000}};
  answer("getClashInfo",
         Json::array({1, faction, neutral, Json::array(), {{"cid", 301}, {"state", 1000}, {"gmapbuy", 1}}}));
  auto& inf = game::influenceUI(*client);
  ASSERT_EQ(game().getCurUIName(), "InfluenceUI");
  EXPECT_EQ(textOf(in(inf, "lb_income_in")), "12 (만)");
  EXPECT_EQ(textOf(in(inf, "lb_type")), "붐");
  EXPECT_EQ(textOf(in(inf, "lb_map")), "요새(중립) ");
  EXPECT_EQ(textOf(in(inf, "lb_money")), "3 (만)");
  EXPECT_EQ(textOf(in(inf, "lb_state")), "죽임");
  EXPECT_EQ(textOf(in(inf, "lb_defend")), "수비대 Lv.60");
  EXPECT_EQ(textOf(in(inf, "lb_fightD")), "잔여 체력：500");
  // No attacker at a neutral territory: the placeholder head, no bonus line.
  EXPECT_FALSE(in(inf, "lb_buff")->isVisible());
  EXPECT_FALSE(in(inf, "lb_attack")->isVisible());
  // The contest door, by contest and phase.
  struct Door {
    const char* what;
    Json reply;
    const char* dialog;  // nullptr: the quiet-day message
  } doors[] = {
      {"sign-up", Json::array({2, Json::array(), 1, 3600}), "InfluenceGrpClashReady"},
      {"emperor fights", Json::array({1, {{"isover", 0}, {"bount", 1}}, 2, 0}), "InfluenceGrpClashA"},
      {"vassal fights", Json::array({2, Json::array({{{"name", "a"}}, {{"name", "b"}}}), 2, 0}),
       "InfluenceGrpClashB"},
      {"a single guild", Json::array({2, Json::array({{{"name", "a"}}}), 2, 0}), nullptr},
  };
  for (const auto& d : doors) {
    SCOPED_TRACE(d.what);
    client->dialogManager().closeAllDialog();
    client->messageManager().purgeMessages();
    click(in(inf, "btn_grpBattle"));
    frame();
    answer("getBattleInfo", d.reply);
    if (d.dialog)
      EXPECT_TRUE(dialogOpen(d.dialog));
    else
      EXPECT_TRUE(shownMessage("오늘은 아주 조용해요, 아무런 전투도 일어나지 않았습니다."));
  }
  // The revive at VIP 0 with one used: 30 gems asked; the reply's price is told.
  client->dialogManager().closeAllDialog();
  client->user().vip = 0;
  click(in(inf, "btn_restart"));
  frame();
  auto* alert = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(game::richTextPlain(*alert->messageText), "30젬을 소비하여 부활하시겠습니까？");
  yes();
  answer("setGroupMapState", Json::array({1, 30}));
  EXPECT_TRUE(shownMessage("이미 30젬을 부활로 소비하셨습니다."));
  EXPECT_EQ(inf.clashInfo.member.gmapbuy, 2);
  EXPECT_EQ(textOf(in(inf, "lb_state")), "생존(1회)");
}

TEST_F(SeasonsTest, TheNoticeIsTypedAndHeldToItsBytes) {
  auto& inf = game::influenceUI(*client);
  game::openInfluence(*client);
  frame();
  Json faction = {{"gid", 1001}, {"cida", 301}, {"cidb", 302}, {"state", "1"}, {"notice", "옛 공고"}};
  Json map = {{"enabled", 0}, {"mname", "없음"}};
  answer("getClashInfo", Json::array({1, faction, map, Json::array(), {{"cid", 301}, {"state", 10}}}));
  // A member of the emperor's guild who is not its master cannot open the editor.
  click(in(inf, "btn_grpInfo"));
  frame();
  auto& manage = client->dialogManager().module<game::InfluenceSetInfo>("InfluenceSetInfo");
  EXPECT_TRUE(dynamic_cast<ui::CheckBox*>(in(manage, "cb_1"))->isSelected());
  EXPECT_FALSE(dynamic_cast<ui::CheckBox*>(in(manage, "cb_2"))->isSelected());
  click(in(manage, "btn_notice"));
  frame();
  EXPECT_TRUE(shownMessage("제왕 길드의 길드장만 공고를 수정할 수 있습니다."));
  EXPECT_FALSE(dialogOpen("InfluenceNotice"));
  inf.clashInfo.member.state = 1000;
  click(in(manage, "btn_notice"));
  frame();
  ASSERT_TRUE(dialogOpen("InfluenceNotice"));
  auto& notice = client->dialogManager().module<game::InfluenceNotice>("InfluenceNotice");
  auto* field = dynamic_cast<ui::TextField*>(in(notice, "text_notice"));
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->getString(), "옛 공고");
  struct Case {
    const char* what;
    std::string text;
    bool sent;
  } cases[] = {
      {"360 bytes", std::string(360, 'a'), true},
      {"361 bytes of 121 Korean characters",
       [] {
         std::string k;
         for (int i = 0; i < 121; ++i) k += "가";
         return k;
       }(),
       false},
      {"120 Korean characters",
       [] {
         std::string k;
         for (int i = 0; i < 120; ++i) k += "가";
         return k;
       }(),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    client->messageManager().purgeMessages();
    forgetRequests();
    click(field);  // the keyboard comes to the field
    frame();
    EXPECT_EQ(field->getTextColor(), engine::Color3(0, 255, 51));
    EXPECT_TRUE(in(notice, "lbl_putin")->isVisible());
    while (!field->getString().empty()) s.keyboard.deleteBackward();
    s.keyboard.insertText(c.text);
    s.keyboard.clear();
    frame();
    EXPECT_EQ(field->getTextColor(), engine::Color3(255, 255, 255));
    EXPECT_FALSE(in(notice, "lbl_putin")->isVisible());
    click(in(notice, "btn_save"));
    frame();
    EXPECT_EQ(count("setGroupNote"), c.sent ? 1u : 0u);
    if (!c.sent) {
      EXPECT_TRUE(shownMessage("입력된 글자수가 초과되었습니다."));
    }
  }
  // The saved notice goes back into the tab's snapshot and the management dialog.
  answer("setGroupNote", Json::array({1}));
  EXPECT_TRUE(shownMessage("변경 성공"));
  EXPECT_FALSE(dialogOpen("InfluenceNotice"));
  EXPECT_EQ(util::utf8Length(inf.clashInfo.group.notice), 120u);
  EXPECT_EQ(textOf(in(manage, "lb_message")), inf.clashInfo.group.notice);
}

}  // namespace
}  // namespace shelltest
