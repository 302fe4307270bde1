// The battle log decoding, the journal's wording and the replay model, on
// fixture logs and without widgets.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "game/battle/battle_journal.h"
#include "game/battle/battle_log.h"
#include "game/battle/battle_replay.h"
#include "game/data/config_data.h"
#include "util/text.h"

namespace replay_test {

using namespace game;

namespace {

ConfigData tables() {
  ConfigData cfg;
  SkillRecord fire;
  fire.sid = 101;
  fire.sname = "화염구";
  fire.mp = 12;
  cfg.cfg_skill[101] = fire;
  BuffRow poison;
  poison.bid = 5;
  poison.bname = "독";
  poison.debuff = 1;
  cfg.cfg_buff[5] = poison;
  BuffRow shield;
  shield.bid = 6;
  shield.bname = "보호";
  shield.debuff = 2;
  cfg.cfg_buff[6] = shield;
  return cfg;
}

util::Json fighter(const char* name, int lv, int hp, int mp, int boss = 0) {
  return {{"name", name}, {"lv", lv}, {"hp", hp}, {"mp", mp}, {"job", 1}, {"sex", 1}, {"senior", 0},
          {"picindex", "7"}, {"isboss", boss}};
}

// Hero "용사" and partner "루나" against two monsters; turn 1: the hero casts
// fire (101) on monster 20 and poisons it (1001 chained), the partner
// attacks 21; turn 2: monster 20 crits the hero, the hero is healed by the
// partner, monster 21 opens its entry with a buff change and then attacks.
util::Json fixtureLog() {
  util::Json sides = {{fighter("용사", 10, 200, 50), fighter("루나", 9, 150, 0)},
                      {fighter("늑대", 8, 100, 0), fighter("곰", 9, 120, 0, 1)}};
  util::Json t1 = {{{"log", {"1,10,101,20,1,40", "1001,20,5,3,0,0", "1001,20,6,1,0,0"}}},
                   {{"log", {"1,11,1,21,3,15"}}}};
  util::Json t2 = {{{"log", {"1,20,1,10,2,300"}}},
                   {{"log", {"1,11,1,10,4,500"}}},
                   {{"log", {"1001,21,5,2,0,0", "1,21,11,11,1,7"}}}};
  return {1, sides, {t1, t2}, 120, 300, util::Json::array(), 0, 0, util::Json::array(), 0};
}

struct Recorder : ReplayView {
  std::vector<std::string> calls;
  void hidePanels() override { calls.push_back("hide"); }
  void setRole(const FighterEntry& f, const std::string& portrait, const EnemyLook* look) override {
    calls.push_back("role " + std::to_string(f.id) + " " + portrait + (look ? " look" : ""));
  }
  void lunge(int id) override { calls.push_back("lunge " + std::to_string(id)); }
  void recoil(int id) override { calls.push_back("recoil " + std::to_string(id)); }
  void damageTip(int id, const DamageTip& t) override { calls.push_back("tip " + std::to_string(id) + " " + t.text); }
};

}  // namespace

// The names as the loop hands them: asked for at each line.
BattleReplay::NamesNow namesOf(std::string hero, std::string partner) {
  return [hero, partner] { return JournalNames{hero, partner}; };
}

TEST(BattleLogTest, DecodesFightersTurnsAndGains) {
  BattleLog l = BattleLog::fromJson(fixtureLog());
  EXPECT_EQ(l.result, 1);
  ASSERT_EQ(l.side1.size(), 2u);
  ASSERT_EQ(l.side2.size(), 2u);
  EXPECT_EQ(l.side2[1].isboss, 1);
  EXPECT_EQ(l.turns.size(), 2u);
  EXPECT_EQ(l.actionCount(), 8u);
  EXPECT_EQ(l.exp, 120);
  EXPECT_EQ(l.coin, 300);
}

TEST(BattleLogTest, RefusesLogsThatCannotBeReplayed) {
  for (const util::Json& bad : {util::Json("x"), util::Json::array({1}), util::Json::array({1, {{}, {}}, {}}),
                                util::Json::array({1, {{fighter("a", 1, 1, 1)}, {fighter("b", 1, 1, 1)}}, "t"})}) {
    EXPECT_THROW(BattleLog::fromJson(bad), BattleDataError) << bad.dump();
  }
}

TEST(BattleLogTest, ActionFieldsAndDropsAndReplyDefaults) {
  BattleAction a = BattleAction::parse("203,10,0,20,1,35");
  EXPECT_EQ(a.code, 203);
  EXPECT_EQ(a.actor, 10);
  EXPECT_EQ(a.target, 20);
  EXPECT_EQ(a.amount, 35);
  BattleAction shortOne = BattleAction::parse("2,10");
  EXPECT_EQ(shortOne.kind, 0);
  // Numbers past a field's range are held at its ends (the conversion of
  // such a number is undefined otherwise); no number at all is 0.
  BattleAction huge = BattleAction::parse("10888888801,-1e300,1e300,nan,5e9,1");
  EXPECT_EQ(huge.code, std::numeric_limits<int>::max());
  EXPECT_EQ(huge.actor, std::numeric_limits<int>::min());
  EXPECT_EQ(huge.arg, std::numeric_limits<long long>::max());
  EXPECT_EQ(huge.target, 0);
  EXPECT_EQ(huge.kind, std::numeric_limits<int>::max());
  EquipDrop sold = EquipDrop::fromJson({2, 3, 150, 4});
  EXPECT_EQ(sold.form, 2);
  EXPECT_EQ(sold.coins, 150);
  BattleReply r = BattleReply::fromJson({{"type", "pvb"}, {"box", "32"}, {"stat", ""}});
  EXPECT_EQ(r.box.box, 32);
  EXPECT_EQ(r.box.key(), 22);
  EXPECT_FALSE(r.box.opened());
  EXPECT_FALSE(r.hasStat());
  EXPECT_EQ(r.battletime, 0);
}

// Each field of an action text reads as the same text would as a value of the
// reply: blanks around it allowed, junk, an empty or a missing field 0, a
// field longer than any number of the game still read whole.
TEST(BattleLogTest, ActionFieldsReadAsTheirTextWouldAsAValue) {
  const std::string longOne = std::string(70, '0') + "42";
  const std::vector<std::string> texts = {
      " 203 ,\t10,,20 ,1,35.5", "1x,2,3e2,-4,+5,6 7", ",,,,,", "", "7", "1,2,3,4,5,6,7,8",
      longOne + "," + longOne + ",1", std::string("12\0" "9,3", 6), "0x1A,inf,1e400,-0,.5,5."};
  for (const std::string& text : texts) {
    std::vector<std::string> pieces = util::split(text, ",");
    pieces.resize(std::max<size_t>(pieces.size(), 6));
    auto value = [&](size_t i) { return util::toNumber(util::Json(pieces[i])); };
    const BattleAction a = BattleAction::parse(text);
    EXPECT_EQ(a.code, static_cast<int>(value(0))) << text;
    EXPECT_EQ(a.actor, static_cast<int>(value(1))) << text;
    EXPECT_EQ(a.arg, static_cast<long long>(value(2))) << text;
    EXPECT_EQ(a.target, static_cast<long long>(value(3))) << text;
    EXPECT_EQ(a.kind, static_cast<int>(value(4))) << text;
    EXPECT_EQ(a.amount, value(5)) << text;
  }
}

TEST(BattleJournalTest, DiscoveryLines) {
  BattleLog l = BattleLog::fromJson(fixtureLog());
  EXPECT_EQ(plainText(discoveryLines(l.side2, false)), "발견:Lv.8 늑대 (HP:100)\n발견:Lv.9 곰[BOSS] (HP:120)\n");
  EXPECT_EQ(plainText(discoveryLines(l.side2, true)), "전투 개시\n전투 개시\n");
  EXPECT_EQ(discoveryLines(l.side2, false)[1].color, journal::kBlue);
}

TEST(BattleJournalTest, ActionLinesByCodeAndKind) {
  ConfigData cfg = tables();
  JournalNames names{"용사", "루나"};
  LineFighter hero{"용사", 1, 10}, wolf{"늑대", 2, 20}, partner{"루나", 1, 11}, enemyHero{"용사", 2, 21};
  struct Case {
    const char* action;
    LineFighter actor, target;
    const char* text;
  };
  const Case cases[] = {
      {"1,10,1,20,1,40", hero, wolf, "[3]용사님이 늑대 에게 일반 공격 사용 40피해 "},
      {"1,20,1,10,2,300", wolf, hero, "[3]늑대이(가) 용사 에게 일반 공격 사용 300피해(치명타)"},
      {"1,10,101,10,4,50", hero, hero, "[3]용사님이 자신 에게 화염구 사용 50체력 회복 "},
      {"2,20,1,20,6,0", wolf, wolf, "[3]늑대이(가) 스턴 상태, 턴 넘김. "},
      {"2,20,2,20,1,0", wolf, wolf, "[3]늑대이(가) 동결 상태, 턴 넘김 "},
      {"2,20,3,20,1,0", wolf, wolf, ""},
      {"5,20,3,10,1,9", wolf, hero, "[3]늑대이(가) 용사 에게 9피해 "},
      {"1,10,777,20,3,5", hero, wolf, "[3]용사님이 늑대 에게 언노운 스킬777사용 5피해(회피)"},
      {"1,10,1,20,5,8", hero, wolf, "[3]용사님이 일반 공격 사용 8피해 받은"},
      {"1,10,1,10,7,20", hero, hero, "[3]용사님이 일반 공격 사용 20마력회복 "},
      {"1,20,1,20,17,20", wolf, wolf, "[3]늑대이(가) 일반 공격 사용 20마력감소 "},
      {"1,20,1,10,8,30", wolf, hero, "[3]늑대이(가) 일반 공격 사용 30 피해를마법 방패 흡수 발생 "},
      {"1,11,1,20,6,0", partner, wolf, "[3]루나님이 늑대 에게 일반 공격 사용 "},
      {"504,10,0,20,1,12", hero, wolf, "[3]용사님이 12체력 탈취 "},
      {"1,21,1,10,1,3", enemyHero, hero, "[3]용사님이 용사 에게 일반 공격 사용 3피해 "},
      {"1001,10,5,3,0,0", hero, hero, ""},
      {"0,10,5,20,1,3", hero, wolf, ""},
  };
  for (const auto& c : cases) {
    RichMessage m = actionLine(BattleAction::parse(c.action), 3, c.actor, c.target, names, cfg);
    EXPECT_EQ(plainText(m), c.text) << c.action;
  }
  // Colours: the actor in its side's colour, the target in the other's, the amount red, the skill olive.
  RichMessage crit = actionLine(BattleAction::parse("1,20,101,10,2,300"), 1, wolf, hero, names, cfg);
  EXPECT_EQ(crit[0].color, journal::kOrange);
  EXPECT_EQ(crit[1].color, journal::kBlue);
  EXPECT_EQ(crit[3].color, journal::kPurple);
  EXPECT_EQ(crit[5].color, journal::kOlive);
  EXPECT_EQ(crit[7].color, journal::kRed);
}

TEST(BattleReplayTest, PlaysTheFixtureActionByAction) {
  ConfigData cfg = tables();
  BattleReplay r(cfg, namesOf("용사", "루나"), "", BattleLog::fromJson(fixtureLog()));
  Recorder view;
  RichMessage found = r.setup(&view);
  EXPECT_EQ(plainText(found), "발견:Lv.8 늑대 (HP:100)\n발견:Lv.9 곰[BOSS] (HP:120)\n");
  EXPECT_EQ(r.fighter(21)->name, "곰[BOSS]");
  EXPECT_EQ(view.calls[0], "hide");
  EXPECT_EQ(view.calls[3], "role 20 res/monster/7.png look");

  std::vector<RichMessage> lines;
  // Tick 1: the fire ball and its two chained buff changes.
  EXPECT_FALSE(r.step(&view, lines));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(plainText(lines[0]), "[1]용사님이 늑대 에게 화염구 사용 40피해 ");
  EXPECT_EQ(r.playCount, 1);
  EXPECT_EQ(r.fighter(20)->hp, 60);
  EXPECT_EQ(r.fighter(10)->mp, 38);  // paid once in turn 1
  EXPECT_EQ(r.fighter(20)->buff.size(), 2u);
  EXPECT_EQ(plainText(r.buffText(*r.fighter(20))), "[독3 보호1]");
  // Tick 2: a dodge still costs the points and shows MISS.
  lines.clear();
  EXPECT_FALSE(r.step(&view, lines));
  EXPECT_EQ(r.fighter(21)->hp, 105);
  EXPECT_EQ(view.calls.back(), "tip 21 MISS");
  // Tick 3: a crit of 300 leaves the hero at 0, not below.
  EXPECT_FALSE(r.step(&view, lines));
  EXPECT_EQ(r.fighter(10)->hp, 0);
  // Tick 4: the heal stops at the maximum.
  EXPECT_FALSE(r.step(&view, lines));
  EXPECT_EQ(r.fighter(10)->hp, 200);
  // Tick 5: a buff change that opens an entry takes its own tick.
  lines.clear();
  EXPECT_FALSE(r.step(&view, lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(r.fighter(21)->buff.at(5), 2);
  EXPECT_EQ(r.playCount, 5);
  // Tick 6: the last action plays and ends the battle; it does not count.
  EXPECT_TRUE(r.step(&view, lines));
  EXPECT_EQ(r.playCount, 5);
  EXPECT_EQ(r.fighter(11)->hp, 143);
}

TEST(BattleReplayTest, SideTwoLeaderPaysManaOnlyInTheArena) {
  ConfigData cfg = tables();
  util::Json sides = {{fighter("용사", 10, 200, 50)}, {fighter("적", 10, 200, 50)}};
  util::Json turn = {{{"log", {"1,20,101,10,1,1"}}}, {{"log", {"1,20,101,10,1,1"}}}};
  util::Json log = {1, sides, {turn, turn}};
  for (const char* kind : {"pvp", "pvf", "record", ""}) {
    BattleReplay r(cfg, namesOf("용사", ""), kind, BattleLog::fromJson(log));
    r.setup(nullptr);
    std::vector<RichMessage> lines;
    while (!r.step(nullptr, lines)) {
    }
    EXPECT_EQ(r.fighter(20)->mp, std::string(kind) == "pvp" ? 26 : 50) << kind;
  }
}

TEST(BattleReplayTest, NormalAttackUsesUpTheTurnsPayment) {
  ConfigData cfg = tables();
  util::Json sides = {{fighter("용사", 10, 200, 50)}, {fighter("a", 1, 99, 0), fighter("b", 1, 99, 0)}};
  util::Json turn1 = {{{"log", {"1,10,1,20,1,1", "1,10,101,21,1,1"}}}};
  util::Json turn2 = {{{"log", {"1,10,101,20,1,1", "1,10,101,21,1,1"}}}};
  BattleReplay r(cfg, namesOf("용사", ""), "", BattleLog::fromJson({1, sides, {turn1, turn2}}));
  r.setup(nullptr);
  std::vector<RichMessage> lines;
  while (!r.step(nullptr, lines)) {
  }
  EXPECT_EQ(r.fighter(10)->mp, 38);
  EXPECT_EQ(lines.size(), 4u);
}

TEST(BattleReplayTest, EmptyLogsEndAtOnceAndUnknownFightersThrow) {
  ConfigData cfg = tables();
  util::Json sides = {{fighter("용사", 10, 200, 50)}, {fighter("a", 1, 99, 0)}};
  BattleReplay empty(cfg, {}, "", BattleLog::fromJson({1, sides, util::Json::array()}));
  empty.setup(nullptr);
  std::vector<RichMessage> lines;
  EXPECT_TRUE(empty.step(nullptr, lines));

  util::Json gaps = {util::Json::array(), {{{"log", util::Json::array()}}, {{"log", {"1,10,1,20,1,5"}}}}};
  BattleReplay skipped(cfg, {}, "", BattleLog::fromJson({1, sides, gaps}));
  skipped.setup(nullptr);
  EXPECT_TRUE(skipped.step(nullptr, lines));
  EXPECT_EQ(skipped.fighter(20)->hp, 94);

  BattleReplay bad(cfg, {}, "", BattleLog::fromJson({1, sides, {{{{"log", {"1,10,1,23,1,5"}}}}}}));
  bad.setup(nullptr);
  EXPECT_THROW(bad.step(nullptr, lines), BattleDataError);
}

TEST(BattleReplayTest, EnemyLookAndTipsByKind) {
  EXPECT_FLOAT_EQ(enemyLookFor("").scale, 0.75f);
  EXPECT_TRUE(enemyLookFor("pvf").manaBar);
  EXPECT_FALSE(enemyLookFor("pvb").manaBar);
  EXPECT_EQ(damageTipFor(2, 5).font, "res/ui/bmtfont.proj/battleyellow.fnt");
  EXPECT_EQ(damageTipFor(17, 5).text, "-5");
  EXPECT_EQ(damageTipFor(1, 0).text, "");
  EXPECT_EQ(damageTipFor(9, 3).text, "-3");
}

TEST(BattleJournalTest, ListKeepsOnlyWhatIsNearTheScreen) {
  BattleJournal j(nullptr, nullptr, 580, 420);
  for (int i = 0; i < 1000; ++i) j.appendText({jel("line " + std::to_string(i))});
  EXPECT_EQ(j.totalLines(), 1000u);
  EXPECT_LT(j.lines().size(), 40u);
  EXPECT_GE(j.current()->bottom(), 0);
  EXPECT_EQ(j.recent().back(), "line 999\n");
  // With a finger on the journal, lines go on below; the next line after release scrolls.
  j.setTouching(true);
  for (int i = 0; i < 5; ++i) j.appendText({jel("held")});
  EXPECT_LT(j.current()->bottom(), 0);
  j.setTouching(false);
  j.appendText({jel("after")});
  EXPECT_GE(j.current()->bottom(), 0);
}

}  // namespace replay_test
