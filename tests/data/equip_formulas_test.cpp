/*
 * Pins the equipment arithmetic to worked figures: enhanced values, enhancement cost, furnace
 * points, scores, names, ordering and the whole-body level. Plain formulas are called directly,
 * while those that need a gem or equipment row run in a fixture with small tables. updateEquipInfo
 * parses the property and gem strings and leaves two scores on the record, one with enhancement
 * and gems and one without; equipCompare then works from the stored score.
 */
#include <gtest/gtest.h>

#include "game/data/equip_formulas.h"
#include "tests/data/tables_fixture.h"

namespace equip_formulas_test {

using game::EquipRecord;
using util::Json;

TEST(EquipFormulas, RealValueAcrossQualitiesAndLevels) {
  struct Case {
    int uplv;
    long long expected[5];
  };
  // The gain scales with quality + 1: at +7 quality 0 gains 16 on 100 and quality 4 gains 5 x 16 =
  // 80, hence 180. The step per level rises too: at quality 0 it averages 2 up to +5 and 3 from
  // there to +10.
  const Case cases[] = {{0, {100, 100, 100, 100, 100}},
                        {5, {110, 120, 130, 140, 150}},
                        {7, {116, 132, 148, 164, 180}},
                        {10, {125, 150, 175, 200, 225}},
                        {25, {200, 300, 400, 500, 600}}};
  for (const auto& c : cases) {
    for (int q = 0; q <= 4; ++q) {
      EXPECT_EQ(game::getRealPvalue(100, q, c.uplv), c.expected[q]) << c.uplv << "/" << q;
    }
  }
  EXPECT_EQ(game::getRealPvalue(100, 2, 15), 234);  // the double product is just below 235
  // The last two arguments are plain factors on the result: 100 x 1.2 x 1.2 = 144.
  EXPECT_EQ(game::getRealPvalue(100, 4, 0, 1.2, 1.2), 144);
  EXPECT_EQ(game::getRealPvalue(100, 9, 25), 100);  // unknown quality: no enhancement gain
}

TEST(EquipFormulas, EnhancementCost) {
  struct Case {
    int quality, uplv, itemLevel, slot;
    long long stones, percent;
  };
  // The percent column fits the gain of the next level: 2 at +0, 4 at +12 and 6 at +24, times
  // quality + 1, so the second case gives 6 x 5 = 30. Item level 101 instead of 100 lifts the
  // stones from 757 to 1059 but leaves the percent alone.
  const Case cases[] = {
      {4, 0, 50, 1, 59, 10},     {4, 24, 110, 1, 11834, 30},  {3, 12, 100, 6, 757, 16},
      {3, 12, 101, 6, 1059, 16}, {0, 0, 1, 3, 0, 2},
  };
  for (const auto& c : cases) {
    auto r = game::getEquipUpInfo(c.quality, c.uplv, c.itemLevel, c.slot);
    EXPECT_EQ(r.stones, c.stones) << c.quality << "/" << c.uplv << "/" << c.itemLevel;
    EXPECT_EQ(r.percent, c.percent);
  }
}

TEST(EquipFormulas, FurnacePointsAndFactors) {
  // The sixth entry is for quality 5, one past the known range of 0 to 4, which is worth 0.
  const int points[] = {5, 10, 20, 50, 150, 0};
  for (int q = 0; q <= 5; ++q) {
    EXPECT_EQ(game::getRonglianValue(q), points[q]);
  }
  EXPECT_EQ(game::getRonglianValue(-1), 0);
  EXPECT_EQ(game::slotFactor(1), 2);
  EXPECT_EQ(game::slotFactor(12), 0.5);
  EXPECT_EQ(game::slotFactor(14), 1);
}

class EquipTables : public ::testing::Test {
 protected:
  void SetUp() override {
    Json t = testdata::emptyTables();
    t["cfg_gem"].push_back({{"itemid", 101}, {"name", "힘의 보석"}, {"type", 1}, {"value", 15}});
    t["cfg_gem"].push_back({{"itemid", 305}, {"name", "지능의 보석"}, {"type", 3}, {"value", 40}});
    t["cfg_equip"].push_back({{"eid", 1}, {"ename", "검"}, {"lv", 23}});
    t["cfg_equip"].push_back({{"eid", 2}, {"ename", "투구"}, {"lv", 3}});
    t["cfg_equip"].push_back({{"eid", 3}, {"ename", "반지"}, {"lv", 40}});
    cfg.loadCfgData(t.dump(), user);
  }
  game::ConfigData cfg;
  game::User user;
};

TEST_F(EquipTables, ScoresOfTheWorkedExample) {
  // At +7 and quality 4 the main 100 becomes 180. The two entries for property 1 add up to 40, and
  // extras count double: 180 + 2 x (40 + 20) = 300. The old score takes the plain 100 and removes
  // the gem's 15: 100 + 2 x (25 + 20) = 190.
  EquipRecord e = EquipRecord::fromJson(Json{{"p1", 1}, {"p1value", 100}, {"p2", 0}, {"star", 4}, {"uplv", 7},
                                             {"pstr", "1|30,2|20,1|10"}, {"sock", 1}, {"gemstr", "101"}});
  game::updateEquipInfo(cfg, e);
  EXPECT_EQ(e.ptable, (game::PropTable{{1, 40}, {2, 20}}));
  EXPECT_DOUBLE_EQ(e.score, 300);
  EXPECT_EQ(e.old_ptable, (game::PropTable{{1, 25}, {2, 20}}));
  EXPECT_DOUBLE_EQ(e.oldscore, 190);
}

TEST_F(EquipTables, ScoreCases) {
  struct Case {
    const char* what;
    Json piece;
    double score, oldscore;
  };
  // Property 26 counts a tenth: 1005 x 1.5 is cut to 1507 and scores 150.7. With gems 101, 305,
  // 101 the two of property 1 take 15 off once, not twice, so the old score is 10 + 2 x (35 + 5) =
  // 90. A gem beyond the open sockets, or of a property the piece lacks, takes nothing off.
  const Case cases[] = {
      {"HP scores a tenth", {{"p1", 26}, {"p1value", 1005}, {"star", 4}, {"uplv", 5}}, 150.7, 100.5},
      {"damage range", {{"p1", 10}, {"p1value", 40}, {"p2", 11}, {"p2value", 80}, {"star", 0}, {"uplv", 5}}, 132, 120},
      {"no second property", {{"p1", 5}, {"p1value", 50}, {"p2", 0}, {"p2value", 999}}, 50, 50},
      {"empty pstr", {{"p1", 1}, {"p1value", 10}, {"pstr", ""}}, 10, 10},
      {"gems of zeros", {{"p1", 1}, {"p1value", 10}, {"pstr", "3|10"}, {"sock", 2}, {"gemstr", "0,0"}}, 30, 30},
      {"two gems, later one stands",
       {{"p1", 1}, {"p1value", 10}, {"pstr", "1|50,3|45"}, {"sock", 3}, {"gemstr", "101,305,101"}}, 200, 90},
      {"gem beyond the open sockets", {{"p1", 1}, {"p1value", 10}, {"pstr", "1|50"}, {"sock", 0}, {"gemstr", "101"}}, 110,
       110},
      {"gem of a property the piece lacks", {{"p1", 1}, {"p1value", 10}, {"pstr", "2|5"}, {"sock", 1}, {"gemstr", "305"}},
       20, 20},
      {"ids 0 and below are dropped", {{"p1", 1}, {"p1value", 10}, {"pstr", "0|9,-1|9,4|1"}}, 12, 12},
  };
  for (const auto& c : cases) {
    EquipRecord e = EquipRecord::fromJson(c.piece);
    game::updateEquipInfo(cfg, e);
    EXPECT_DOUBLE_EQ(e.score, c.score) << c.what;
    EXPECT_DOUBLE_EQ(e.oldscore, c.oldscore) << c.what;
  }
  EquipRecord e = EquipRecord::fromJson(Json{{"p1", 1}, {"p1value", 10}, {"pstr", ""}});
  game::updateEquipInfo(cfg, e);
  EXPECT_TRUE(e.ptable.empty());
}

TEST_F(EquipTables, Names) {
  struct Case {
    int ceid, uplv;
    const char* given;
    const char* expected;
  };
  // Levels are cut to their ten, but level 3 shows as Lv1 and not Lv0. A given name replaces the
  // table's, the +n suffix is left out at 0, and an unknown ceid yields the error text alone,
  // without level or suffix.
  const Case cases[] = {{1, 7, "", "Lv20 검+7"}, {2, 0, "", "Lv1 투구"}, {3, 0, "광폭반지", "Lv40 광폭반지"},
                        {99, 3, "", "잘못된 장비"}};
  for (const auto& c : cases) {
    EquipRecord e;
    e.ceid = c.ceid;
    e.uplv = c.uplv;
    EXPECT_EQ(game::getEquipName(cfg, e, c.given), c.expected);
  }
}

TEST_F(EquipTables, CompareOrdersByScoreThenMythicThenLevel) {
  EquipRecord a, b;
  a.score = 10;
  b.score = 9;
  EXPECT_TRUE(game::equipCompare(cfg, a, b));
  EXPECT_FALSE(game::equipCompare(cfg, b, a));
  // With equal scores the mythic piece wins although its model is level 3 against 40. When all
  // three criteria tie, neither piece comes before the other, as std::sort requires of a
  // comparator.
  b.score = 10;
  b.advp = 39;
  b.ceid = 2;  // lower level
  a.ceid = 3;
  EXPECT_TRUE(game::equipCompare(cfg, b, a));
  EXPECT_FALSE(game::equipCompare(cfg, a, b));
  b.advp = 0;
  EXPECT_TRUE(game::equipCompare(cfg, a, b));
  b.ceid = 3;
  EXPECT_FALSE(game::equipCompare(cfg, a, b));
  EXPECT_FALSE(game::equipCompare(cfg, b, a));
}

TEST_F(EquipTables, WholeBodyEnhancement) {
  long long id = 100;
  // userEquip maps a slot to the eid worn there and userEquips maps that eid to the record, so
  // both have to be filled. The weakest piece sets the result, here slot 7 at +4.
  for (const auto& [slot, name] : game::ConfigData::cfg_equip_etype) {
    EquipRecord e;
    e.eid = ++id;
    e.etype = slot;
    e.uplv = slot == 7 ? 4 : 9;
    user.userEquips[e.eid] = e;
    user.userEquip[slot] = e.eid;
  }
  EXPECT_EQ(game::getEquipMinUpLv(user), 4);
  user.userEquip[12] = 0;  // one empty slot
  EXPECT_EQ(game::getEquipMinUpLv(user), 0);

  std::map<int, EquipRecord> other;
  for (const auto& [slot, name] : game::ConfigData::cfg_equip_etype) {
    other[slot].uplv = 12;
  }
  other[3].uplv = 11;
  EXPECT_EQ(game::getEquipMinUpLvPvp(other), 11);
  // This map is keyed by slot and holds the records themselves, so an empty slot is a missing key
  // rather than an eid of 0.
  other.erase(14);
  EXPECT_EQ(game::getEquipMinUpLvPvp(other), 0);
}

TEST(EquipFormulas, PredicatesAndIdLists) {
  EquipRecord e;
  EXPECT_FALSE(game::isEquiped(e));
  e.euser = 1;
  EXPECT_TRUE(game::isEquiped(e));
  EXPECT_FALSE(game::isEquipedByPartner(e));
  e.euser = 37;
  EXPECT_TRUE(game::isEquipedByPartner(e));
  e.gemstr = "";
  EXPECT_FALSE(game::isGemEquip(e));
  // Zeros still count: the check looks at whether gemstr has text, not at whether a socket holds a
  // gem.
  e.gemstr = "0,0";
  EXPECT_TRUE(game::isGemEquip(e));
  e.advp = 39;
  EXPECT_TRUE(game::isAdvEquip(e));
  EXPECT_FALSE(game::isAdv2Equip(e));
  // 2039 is 2 x 1000 + 39: the remainder is the first property and the quotient the second. Plain
  // 39 has no second one.
  e.advp = 2039;
  EXPECT_TRUE(game::isAdv2Equip(e));
  EXPECT_EQ(e.advFirstId(), 39);
  EXPECT_EQ(e.advSecondId(), 2);
  e.ejob = 2;
  EXPECT_TRUE(game::isJobFit(e, 2));
  EXPECT_FALSE(game::isJobFit(e, 1));
  // ejob 0 means no class restriction.
  e.ejob = 0;
  EXPECT_TRUE(game::isJobFit(e, 3));

  std::vector<EquipRecord> list(3);
  list[0].eid = 5;
  list[1].eid = 12;
  list[2].eid = 7;
  EXPECT_EQ(game::equipToString(list), "5,12,7");
  EXPECT_EQ(game::equipToString(std::vector<EquipRecord>{}), "");
}

}  // namespace equip_formulas_test
