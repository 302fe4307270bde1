// The end of a battle: the journal entry, the credits through the counters
// and the bag, chests and keys, kind effects and the stage advance, and the
// kept goods of a battle replaced while it was replayed.
#include "tests/battle/battle_fixture.h"

#include "game/battle/battle_finish.h"
#include "game/battle/battle_journal.h"
#include "game/battle/battle_offline.h"
#include "game/battle/battle_statistics.h"
#include "game/battle/boss_fall.h"
#include "game/data/quality.h"

namespace rewards_test {

using battletest::battleLog;
using battletest::battlePayload;
using battletest::Rig;

namespace {
// A drop is an array led by its kind. Kind 1 carries the record of a piece that is kept; the sold
// piece in the bag test is kind 2, and its last two numbers, 150 and 4, come out as the journal's
// coin and stone lines.
util::Json keptPiece(long long eid, int star) {
  return {1, {{"eid", eid}, {"ceid", 1001}, {"etype", 1}, {"star", star}}};
}
// Plays a whole battle with the given payload from the first request.
void playOut(Rig& r, const util::Json& payload) {
  r.battle->startNextBattle();
  r.answer({1, payload});
  // Ticking stops as soon as the battle leaves Playing. The bound of 60 makes a battle that never
  // ends fail in the caller's expectations instead of hanging the run.
  for (int i = 0; i < 60 && r.loop->battleState == game::BattleState::Playing; ++i) r.tick();
}
}  // namespace

TEST(BattleRewards, WonStageBattleWithCoinsAndExperienceOnly) {
  Rig r;
  playOut(r, battlePayload(2, 5));
  const auto& lines = r.battle->journal().recent();
  // rfind with position 0 can match only at the start of the line, so this is a prefix test.
  auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("\n전투 승리\n", 0) == 0; });
  // This has to be an ASSERT, because the next line dereferences the iterator.
  ASSERT_NE(it, lines.end());
  EXPECT_EQ(*it, "\n전투 승리\n획득 경험치:120\n획득 금화:300\n\n");
  // The stone counter is called even when the battle brings none: one call, with a total of 0.
  EXPECT_EQ(r.host.stoneCalls, 1);
  EXPECT_EQ(r.host.stones, 0);
  // The stamp is 1 for a victory; the lost boss fight below expects 2.
  EXPECT_EQ(r.loop->stampShown, 1);
}

TEST(BattleRewards, KeptPieceInTheBagSoldPieceOnlyReportedStonesAsTheirCounter) {
  Rig r;
  util::Json drops = {keptPiece(501, 2), {2, 3, 150, 4}};
  // Three cases in one list: a plain item, an id that must not reach the bag, and a zero count
  // that must leave the 2 of item 101 as it is.
  util::Json items = {{{"itemid", 101}, {"count", 2}}, {{"itemid", 999}, {"count", 1}}, {{"itemid", 101}, {"count", 0}}};
  util::Json p = battlePayload(1, 3);
  // The trailing 7 is the battle's own stones. The sale's 4 appears in the journal but is not
  // added, so the counter ends at 7 and not 11.
  p["log"] = battleLog(1, 1, drops, items, 7);
  playOut(r, p);
  EXPECT_EQ(r.host.equips, (std::vector<long long>{501}));
  EXPECT_EQ(r.host.coin, 300);  // the sale's 150 is only shown
  EXPECT_EQ(r.host.stones, 7);  // handed to the stone counter (the bag's item 3)
  EXPECT_EQ(r.host.items[101], 2);
  // count() looks without inserting, while operator[] would create the very entry that should be
  // absent.
  EXPECT_EQ(r.host.items.count(999), 0u);
  EXPECT_TRUE(r.journalHas("획득 금화:150"));
  EXPECT_TRUE(r.journalHas("획득 강화석:4"));
  EXPECT_TRUE(r.journalHas("획득: 물약*2"));
}

TEST(BattleRewards, ChestOpensOnlyWhenTheReplySaysItWasOpened) {
  {
    Rig r;
    playOut(r, battlePayload(1, 3, {{"box", 32}, {"boxitem", 101}, {"boxcount", 3}}));
    // The host's bag starts empty, so taking one key (item 22 for chest 32) leaves -1.
    EXPECT_EQ(r.host.items[22], -1);  // one key taken
    EXPECT_EQ(r.host.items[101], 3);
    EXPECT_TRUE(r.journalHas("발견: 은 상자 사용은 열쇠획득 물약*3"));
  }
  {
    Rig r;
    playOut(r, battlePayload(1, 3, {{"box", 32}, {"boxitem", 0}, {"boxcount", 0}}));
    // With boxitem 0 the chest stays shut: neither a key nor a prize may touch the bag.
    EXPECT_TRUE(r.host.items.empty());
    EXPECT_TRUE(r.journalHas("발견: 은 상자은 열쇠가  없습니다.아쉽지만 다음 기회에..."));
    // The chest and its key are drawn in the chest's colour: the quality of
    // its last digit plus one (silver chest 32: quality 3); the words between
    // them in the journal's black.
    const game::RichMessage* chest = nullptr;
    // The whole line is kept once one of its elements is the chest's name, since the colours of
    // its neighbours are checked too.
    for (const auto& l : r.loop->journal().lines())
      for (const auto& e : l->elements)
        if (e.text == "은 상자") chest = &l->elements;
    ASSERT_NE(chest, nullptr);
    std::map<std::string, engine::Color3> colour;
    for (const auto& e : *chest) colour[e.text] = e.color;
    // at() throws when no element has this text, so a changed wording fails here instead of
    // comparing a default colour.
    EXPECT_EQ(colour.at("은 상자"), game::starToColor(3));
    EXPECT_EQ(colour.at("은 열쇠"), game::starToColor(3));
    // Without this the colour checks would prove nothing if quality 3 were black as well.
    EXPECT_NE(game::starToColor(3), engine::Color3(0, 0, 0));
    EXPECT_EQ(colour.at("발견: "), engine::Color3(0, 0, 0));
  }
}

TEST(BattleRewards, LostBossFightOpensThePopupAndAdvancesTheTutorial) {
  Rig r;
  util::Json p = battlePayload(1, 3, {{"type", "pvb"}, {"nowmid", 4}});
  // The second argument of battleLog is the result: 1 in the won battles, 0 here.
  p["log"] = battleLog(1, 0);
  playOut(r, p);
  auto* pop = dynamic_cast<game::BossFall*>(r.client->dialogManager().find("BossFall"));
  ASSERT_NE(pop, nullptr);
  EXPECT_EQ(pop->title, "Boss 도전 실패");
  // A tap on the popup closes it at once.
  ASSERT_TRUE(pop->isOpen());
  r.tap(ui::find(pop->ui.get(), "Image_2"));
  EXPECT_FALSE(pop->isOpen());
  EXPECT_TRUE(r.journalHas("\n적 승리\n"));
  EXPECT_EQ(r.loop->stampShown, 2);
  EXPECT_EQ(r.host.guides, (std::vector<std::string>{"boss"}));
  EXPECT_FALSE(r.loop->tipsShown);
  // The loss leaves the stage at 3 although nowmid is 4; a win from 3 moves it to 4, as the first
  // case of the next test shows.
  EXPECT_EQ(r.map->mapid, 3);
}

TEST(BattleRewards, WonBossAdvancesOnlyFromTheStageJustBelow) {
  struct Case {
    // 3 to 4 is the next stage, so it advances; 2 to 4 skips one and stays; 5 to 6 is adjacent,
    // but the table has no row 6.
    int current, nowmid, expected;
  };
  // Stage 5 is the last row of the sample table.
  for (const Case c : {Case{3, 4, 4}, Case{2, 4, 2}, Case{5, 6, 5}}) {
    Rig r;
    r.map->mapid = c.current;
    playOut(r, battlePayload(1, 3, {{"type", "pvb"}, {"nowmid", c.nowmid}}));
    EXPECT_EQ(r.map->mapid, c.expected) << c.current;
    EXPECT_TRUE(r.loop->tipsShown);
    // umid follows nowmid even where the current stage stays put: the cases end at 4, 4 and 6.
    EXPECT_EQ(r.client->user().umid, std::max(3, c.nowmid));
    auto* pop = dynamic_cast<game::BossFall*>(r.client->dialogManager().find("BossFall"));
    ASSERT_NE(pop, nullptr);
    EXPECT_EQ(pop->title, "Boss 도전 승리");
  }
}

TEST(BattleRewards, ArenaFightLostStillCostsAnAttempt) {
  Rig r;
  r.client->user().pvp = 5;
  util::Json p = battlePayload(1, 3, {{"type", "pvp"}});
  p["log"] = battleLog(1, 0);
  playOut(r, p);
  EXPECT_EQ(r.client->user().pvp, 4);
}

TEST(BattleRewards, GemsAndMedalExperienceGoThroughTheHost) {
  Rig r;
  util::Json p = battlePayload(1, 3);
  // The log is read by position: index 7 holds the gems and index 9 the medal experience.
  p["log"][7] = 5;
  p["log"][9] = 40;
  playOut(r, p);
  EXPECT_EQ(r.host.gems, 5);
  EXPECT_EQ(r.host.medal, 40);
  // Credited once, through the host only: the record is the shell's to change.
  EXPECT_EQ(r.client->user().ug, 0);
  EXPECT_EQ(r.client->user().seniorexp, 0);
  EXPECT_TRUE(r.journalHas("획득 젬5"));
  EXPECT_TRUE(r.journalHas("훈장경험치 획득40"));
}

TEST(BattleRewards, ReplacedBattleStillDeliversItsKeptGoods) {
  Rig r;
  util::Json first = battlePayload(10, 20);
  first["log"] = battleLog(10, 1, {keptPiece(700, 1)}, {{{"itemid", 101}, {"count", 1}}});
  r.battle->startNextBattle();
  r.answer({1, first});
  r.tick(2);
  // The second reply arrives while the first battle is still being replayed. The first battle's
  // piece and item must be delivered during this call, before any further tick.
  r.loop->BattleHandler(Rig::result({1, battlePayload(2, 5)}));
  EXPECT_EQ(r.host.equips, (std::vector<long long>{700}));
  EXPECT_EQ(r.host.items[101], 1);
  EXPECT_EQ(r.host.coin, 0);  // counters come back with the next player-info reload
  r.tick(2);
  // These 300 are the second battle's coins alone; the replaced one adds none.
  EXPECT_EQ(r.host.coin, 300);
  // Still one piece: finishing the second battle must not deliver the first one's goods again.
  EXPECT_EQ(r.host.equips.size(), 1u);
}

TEST(BattleRewards, OfflineReportListsAndCredits) {
  Rig r;
  util::Json report = {{"offlinetime", 3600},        {"battletime", 50},  {"mapid", 3},      {"oldlv", 49},
                       {"newlv", 50},                {"addexp", 9000},    {"addcoin", 4000}, {"adds1", 12},
                       {"win", 45},                  {"dropequip", {0, 0, 0, 0, 0}},         {"sellequip", {0, 0, 0, 0, 0}},
                       {"equips", {{{"eid", 801}, {"star", 1}}}}};
  // Equal chests are merged into one entry with a count, so in the text *1 stands for chest 33 and
  // *2 for the two of chest 31.
  util::Json boxs = {{{"box", 31}, {"boxitem", 0}, {"boxcount", 0}},
                     {{"box", 31}, {"boxitem", 0}, {"boxcount", 0}},
                     {{"box", 33}, {"boxitem", 0}, {"boxcount", 0}}};
  r.battle->startNextBattle();
  r.answer({1, {{"type", "rework"}, {"log", report}, {"boxs", boxs}}});
  EXPECT_EQ(r.restText(), "다음 전투 준비중...");
  EXPECT_EQ(r.restCount(), "(5)");
  EXPECT_EQ(r.battle->offline().lastTitle, "오프라인 전투보고");
  EXPECT_EQ(r.host.exp, 0);  // the level rose: the player info is reloaded instead
  EXPECT_EQ(r.host.uinfoLoads, 1);
  EXPECT_EQ(r.host.coin, 4000);
  EXPECT_EQ(r.host.stones, 12);
  EXPECT_EQ(r.host.equips, (std::vector<long long>{801}));
  game::RichMessage m = r.battle->offline().build(false, report, boxs, nullptr);
  std::string text = game::plainText(m);
  EXPECT_LT(text.find("*1, 아쉽게도 "), text.find("*2, 아쉽게도 "));  // chest 33 before chest 31
  EXPECT_NE(text.find("운이 없으시네요, 한 개의 장비도 뺏지 못했습니다！ \n"), std::string::npos);
}

TEST(BattleRewards, SweepCostSteps) {
  // Exact comparison of doubles is fine here because small whole numbers have exact values. The
  // pairs 2 and 3, and 14 and 15, sit on both sides of a price jump.
  const std::pair<double, double> steps[] = {{0, 0}, {2, 20}, {3, 50}, {9, 100}, {14, 250}, {15, 400}};
  for (auto [n, cost] : steps) EXPECT_EQ(game::sweepCost(n), cost) << n;
}

TEST(BattleStatistics, ColoursResetsAndGuards) {
  Rig r;
  r.client->user().ulv = 10;
  r.client->user().uexp = 100;
  r.client->user().ulvExpMax = 400;
  r.battle->pressStatistics();
  game::BattleStatistics* s = r.battle->statistics();
  ASSERT_NE(s, nullptr);
  s->setBattleStaticData({80, 120, 1000, 0, 3});
  EXPECT_EQ(s->text("lbl_battle_win_rate"), "80%");
  // The first figures have nothing to be compared with, so they stay white.
  EXPECT_EQ(s->color("lbl_battle_win_rate"), (engine::Color3{255, 255, 255}));
  EXPECT_EQ(s->text("lbl_battle_equip_drop"), "2%/마리");
  // The missing experience is 400 - 100 = 300. With an experience figure of 0, the fourth value,
  // no time to the next level can be given.
  EXPECT_EQ(s->text("lbl_lvup"), "Lv11 까지 필요 경험치 300,다음 레벨 업 시간을 예상할 수 없습니다.");
  s->setBattleStaticData({75, 0, 1000, 10, 3});
  // Colours compare with the previous call: 80 to 75 is a fall and turns red, while experience
  // going from 0 to 10 turns green.
  EXPECT_EQ(s->color("lbl_battle_win_rate"), (engine::Color3{255, 0, 0}));
  EXPECT_EQ(s->text("lbl_battle_avg_time"), "---");  // no battle in the hour: no average
  EXPECT_EQ(s->color("lbl_battle_exp"), (engine::Color3{0, 255, 0}));
  s->setInitData();
  EXPECT_EQ(s->text("lbl_lvup"), "--");
  // The same figures as before the reset, now white, show that setInitData also forgets the values
  // used for comparison.
  s->setBattleStaticData({75, 0, 1000, 10, 3});
  EXPECT_EQ(s->color("lbl_battle_win_rate"), (engine::Color3{255, 255, 255}));
  // Toggling: shown, hidden, shown.
  EXPECT_TRUE(s->shown());
  // The same pointer is asked after each press, so hiding must keep the object alive.
  r.battle->pressStatistics();
  EXPECT_FALSE(s->shown());
  r.battle->pressStatistics();
  EXPECT_TRUE(s->shown());
}

}  // namespace rewards_test
