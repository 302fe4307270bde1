// The furnace's figures as tables of cases: the smithy's discount, the
// mythic craft's gems, the experience curve, the absorbing gold, the
// inheritance price, the mythic offers and the set scan.
#include <gtest/gtest.h>

#include "game/data/forge_formulas.h"
#include "tests/data/tables_fixture.h"

namespace forge_formulas_test {

using game::EquipRecord;
using util::Json;

TEST(ForgeFormulas, SmithyDiscount) {
  struct Case {
    long long price;
    int level;
    long long expected;
  };
  // Each level takes 3% off: level 10 turns 3000 into 2100, and level 33 leaves 1%, 30. Level 34
  // would be 102% off and is held at 0, while a negative level counts as no discount.
  const Case cases[] = {
      {3000, 0, 3000}, {3000, 10, 2100}, {20000, 10, 14000}, {5000, 10, 3500}, {2000, 10, 1400},
      {2000, 1, 1940}, {3000, 33, 30},   {3000, 34, 0},      {20000, 50, 0},   {3000, -2, 3000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::smithyPrice(c.price, c.level), c.expected) << c.price << "@" << c.level;
}

TEST(ForgeFormulas, MythicCraftGemsAfterTheFreeOnes) {
  // Up to 1 it costs nothing; from 2 on the price is 50 x (dz3 - 1), held at 200 from 5 upwards.
  const std::pair<int, long long> cases[] = {{0, 0}, {1, 0}, {2, 50}, {3, 100}, {4, 150}, {5, 200}, {9, 200}};
  for (const auto& [dz3, gems] : cases) EXPECT_EQ(game::mythicCraftGems(dz3), gems) << dz3;
}

TEST(ForgeFormulas, MythicFameAndSlotTable) {
  // A dual craft costs ten times the single one. The last argument is a discount level with the
  // same rate as smithyPrice: level 10 turns 2000 into 1400 and 20000 into 14000.
  EXPECT_EQ(game::mythicFame(1, false, 0), 2000);
  EXPECT_EQ(game::mythicFame(1, true, 0), 20000);
  EXPECT_EQ(game::mythicFame(14, false, 10), 1400);
  EXPECT_EQ(game::mythicFame(14, true, 10), 14000);
  EXPECT_EQ(game::mythicFame(4, false, 0), 0);  // no mythic craft for slot 4
  // The dual code is second × 1000 + first, as advp encodes it.
  for (const game::MythicSlot& s : game::mythicSlots()) EXPECT_EQ(s.dualCode % 1000, s.mythicProp) << s.slot;
  EXPECT_EQ(game::mythicSlot(10)->dualCode, 13038);
  // The leading space belongs to the stored name. Slot 0 has no entry and gives an empty text.
  EXPECT_EQ(game::mythicSlotName(1), " 주무기");
  EXPECT_EQ(game::mythicSlotName(14), "반지");
  EXPECT_EQ(game::mythicSlotName(0), "");
}

TEST(ForgeFormulas, MythicExperienceCurve) {
  struct Case {
    int advlv;
    bool dual;
    long long lower, upper;
  };
  // Single mythic bounds are squares, (advlv - 1)² and advlv², so level 5 runs from 16 to 25. Dual
  // bounds are 1.4 times those with the fraction dropped: 22.4 becomes 22 and 1.4 x 25 = 35. The
  // upper bound of one level is the lower bound of the next.
  const Case cases[] = {{1, false, 0, 1}, {2, false, 1, 4},  {5, false, 16, 25},
                        {2, true, 1, 5},  {5, true, 22, 35}, {15, true, 274, 315}};
  for (const Case& c : cases) {
    game::ExpBounds b = game::mythicExpBounds(c.advlv, c.dual);
    EXPECT_EQ(b.lower, c.lower) << c.advlv << c.dual;
    EXPECT_EQ(b.upper, c.upper) << c.advlv << c.dual;
  }
}

TEST(ForgeFormulas, AbsorbGoldPreview) {
  std::vector<EquipRecord> inputs(3);
  inputs[0].advexp = 0;
  inputs[1].advexp = 5;
  inputs[2].advexp = 99;
  // Each input is worth its own experience plus 1, so a piece with none still counts: 1 + 6 + 100
  // = 107.
  EXPECT_EQ(game::absorbExpGain(inputs), 107);
  // Gold is 100 x gain x level squared, with the level first cut to its ten, so 62 counts as 60.
  EXPECT_EQ(game::absorbGold(107, 62), 107LL * 100 * 60 * 60);
  EXPECT_EQ(game::absorbGold(0, 62), 0);
  EXPECT_EQ(game::absorbGold(3, 1), 300);  // level 1 counts as 1, not 0
  EXPECT_EQ(game::absorbGold(3, 4), 300);  // 4 cut down to 0 counts as 1
}

TEST(ForgeFormulas, InheritancePrice) {
  struct Case {
    bool dual;
    int l1, l2, advlv;
    double cut;
    long long expected;
  };
  // The target level 72 counts as 70, and 25 is the mythic level 5 squared: 1300 x 25 = 32500.
  const long long raise = (70 * 70 - 60 * 60) * 25;
  // A single mythic pays a flat 10000 plus 100 x raise, a dual one 80000 plus 140 x raise. The cut
  // is in hundredths of a percent and applies to the flat part too: 500 takes 5% off, so the first
  // case is 3260000 x 0.95 = 3097000 and the last 80000 x 0.95 = 76000.
  const Case cases[] = {
      {false, 60, 72, 5, 500, (10000 + 100 * raise) * 95 / 100},
      {true, 60, 72, 5, 500, (80000 + 140 * raise) * 95 / 100},
      {false, 60, 72, 5, 0, 10000 + 100 * raise},
      {false, 70, 60, 9, 0, 10000},  // a lower target: the flat price whatever the mythic level
      {true, 70, 70, 9, 0, 80000},
      {false, 62, 64, 9, 0, 10000},  // both count as 60
      {true, 60, 60, 3, 500, 76000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(game::inheritGold(c.dual, c.l1, c.l2, c.advlv, c.cut), c.expected)
        << c.dual << " " << c.l1 << "->" << c.l2 << " cut " << c.cut;
}

TEST(ForgeFormulas, MythicOffersTakeTheBestModelPerSlot) {
  Json t = testdata::emptyTables();
  // Appends a row to t through the reference capture, so the calls have to come before the tables
  // are loaded. Their order matters as well, because the first of two equal models wins.
  auto model = [&](int eid, int lv, int etype, int ejob) {
    t["cfg_equip"].push_back({{"eid", eid},
                              {"ename", "m" + std::to_string(eid)},
                              {"lv", lv},
                              {"etype", etype},
                              {"ejob", ejob},
                              {"picindex", "1"},
                              {"p1", 5},
                              {"p2", 0},
                              {"p1min", 1},
                              {"p1max", 2},
                              {"p2min", 0}});
  };
  model(100, 55, 1, 2);  // the hunter's weapon of 55
  model(101, 57, 1, 1);  // a warrior's: not for a hunter
  model(102, 60, 1, 2);  // above the hero's level
  model(103, 50, 1, 0);
  model(200, 55, 5, 0);  // two chests of 55: the first met stays
  model(201, 55, 5, 2);
  model(300, 20, 4, 0);  // slot 4 has no mythic craft
  testdata::Loaded l(t);
  // The hero is level 57 and of class 2. In slot 1 model 100 (level 55) beats 103 (level 50),
  // while 101 fails on class and 102 on level. A model of the hero's own class gets no preference
  // over one open to all classes, so 200 stays ahead of 201.
  std::vector<game::MythicOffer> offers = game::mythicOffers(l.cfg, 57, 2, 0);
  ASSERT_EQ(offers.size(), 2u);
  EXPECT_EQ(offers[0].eid, 100);
  EXPECT_EQ(offers[1].eid, 200);
  EXPECT_EQ(offers[0].credit, 2000);
  EXPECT_EQ(game::mythicOffers(l.cfg, 57, 2, 10)[0].credit, 1400);
  // At level 40 the one model low enough is 300, and its slot has no mythic craft.
  EXPECT_TRUE(game::mythicOffers(l.cfg, 40, 2, 0).empty());
}

TEST(ForgeFormulas, SetScanKeepsTheLowestMythicLevelAtTheLinesThreshold) {
  auto piece = [](long long eid, int etype, int lv, int advp, int advlv, int issuit = 0) {
    EquipRecord e;
    e.eid = eid;
    e.etype = etype;
    e.lv = lv;
    e.advp = advp;
    e.advlv = advlv;
    e.issuit = issuit;
    return e;
  };
  std::map<long long, EquipRecord> pieces;
  for (EquipRecord e : {piece(1, 6, 120, 39037, 18), piece(2, 6, 120, 39037, 16),  // two belts: 16 stays
                        piece(3, 3, 120, 25033, 14),                               // below 15: no candidate
                        piece(4, 14, 119, 29047, 20),                              // level 119
                        piece(5, 10, 120, 38, 20),                                 // single mythic
                        piece(6, 12, 120, 30034, 20, 1),                           // a set piece
                        piece(7, 5, 120, 21048, 15)})
    pieces[e.eid] = e;
  // A candidate needs level 120, a dual advp and a mythic level of at least 15; piece 7 sits
  // exactly on that limit. Set pieces go to ownSuits instead, and both results are keyed by slot.
  game::SuitScan s = game::scanSuitCandidates(pieces);
  ASSERT_EQ(s.ownEquip.size(), 2u);
  EXPECT_EQ(s.ownEquip.at(6).eid, 2);
  EXPECT_EQ(s.ownEquip.at(5).eid, 7);
  EXPECT_EQ(s.ownSuits.size(), 1u);
  EXPECT_EQ(s.ownSuits.at(12).eid, 6);
}

TEST(ForgeFormulas, SetTablesAndEthers) {
  ASSERT_EQ(game::suitNeeds().size(), 8u);
  EXPECT_EQ(game::suitNeedOfSlot(6)->row, 1);
  EXPECT_EQ(game::suitNeedOfSlot(5)->row, 8);
  EXPECT_EQ(game::suitNeedOfSlot(5)->blueprint, 70);
  // The lookups return a null pointer for a slot or effect that has no entry, so callers must
  // check before reading a field.
  EXPECT_EQ(game::suitNeedOfSlot(1), nullptr);
  EXPECT_EQ(game::suitEffect(4)->setName, "광폭");
  EXPECT_EQ(game::suitEffect(3), nullptr);
  // No value and 0 are different answers: 275 has no result at all, while 276 gives a valid 0.
  EXPECT_FALSE(game::suitEthers(275).has_value());
  EXPECT_EQ(game::suitEthers(276), 0);
  EXPECT_EQ(game::suitEthers(575), 3);
}

}  // namespace forge_formulas_test
