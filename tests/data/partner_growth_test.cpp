// The numbers of partner growth the client works out itself: the mastery cap
// and prices, the partner-skill refresh price and open slots, the stored
// skill locks in both forms, the title order and the rename wait's text.
#include <gtest/gtest.h>

#include "game/data/config_data.h"
#include "game/data/partner_growth.h"
#include "game/data/time_format.h"

namespace partner_growth_test {

namespace {

using namespace game;

TEST(PartnerGrowth, MasteryCapAndPriceFollowTheHeroLevel) {
  struct Case {
    int level;
    double cap, gold;
  } cases[] = {{25, 0.6, 25000}, {50, 1.1, 50000}, {23, 0.5, 25000},
               {22, 0.5, 20000}, {24, 0.5, 25000}, {1, 0.1, 0}};
  for (const auto& c : cases) {
    EXPECT_NEAR(masteryCap(c.level), c.cap, 1e-12) << c.level;
    EXPECT_EQ(masteryGold(c.level), c.gold) << c.level;
  }
  EXPECT_EQ(trainingGold(37) * 50, 37 * 500 * 50);
  // Kept values are 0 on the wire.
  auto fields = masteryLockFields({true, false, true, false, false});
  EXPECT_EQ(fields, (std::array<int, 5>{0, 1, 0, 1, 1}));
  EXPECT_EQ(lockedCount(fields), 2);
}

TEST(PartnerGrowth, MasteryBarsSplitAtSixtyPercentOfTheCap) {
  // At hero level 25 the cap is 0.6.
  MasteryBar above = masteryBar(0.4, masteryCap(25));
  EXPECT_TRUE(above.upper);
  EXPECT_NEAR(above.percent, 66.67, 0.01);
  MasteryBar below = masteryBar(0.3, masteryCap(25));
  EXPECT_FALSE(below.upper);
  EXPECT_NEAR(below.percent, 50, 1e-9);
  EXPECT_EQ(masteryBar(0.9, 0.6).percent, 100);  // the upper bar stops at full
}

TEST(PartnerGrowth, SkillRefreshPriceFollowsTheDaysCountAndTheLocks) {
  struct Case {
    int count, locks, gems;
  } cases[] = {{0, 0, 0}, {3, 2, 0}, {4, 1, 20}, {7, 0, 20}, {12, 2, 90}, {4, 4, 50}, {19, 0, 40}};
  for (const auto& c : cases)
    EXPECT_EQ(partnerSkillCost(c.count, c.locks), c.gems) << c.count << "/" << c.locks;
  struct Slots {
    int level, open;
  } slots[] = {{4, 0}, {5, 1}, {14, 1}, {15, 2}, {34, 3}, {35, 4}, {90, 4}};
  for (const auto& s : slots) EXPECT_EQ(openSkillSlots(s.level), s.open) << s.level;
  EXPECT_EQ(skillSlotLevel(4), 35);
}

TEST(PartnerGrowth, SkillLocksAreStoredAsAListAndTheOlderNumberIsStillRead) {
  EXPECT_EQ(skillLockKey(25, 2), "lock252");
  // Skill ids of four digits (graded skills) keep their slot in the list form.
  std::array<int, 4> locks{1011, 0, 11, 2035};
  EXPECT_EQ(readSkillLocks(skillLockText(locks)), locks);
  struct Case {
    const char* stored;
    std::array<int, 4> locks;
  } cases[] = {
      {"101000011000", {101, 0, 11, 0}},  // the older twelve digits
      {"000000000301", {0, 0, 0, 301}},   // zero-padded
      {"", {0, 0, 0, 0}},
      {"abc", {0, 0, 0, 0}},
      {"[101]", {101, 0, 0, 0}},
      {"[\"x\", -3, 12]", {0, 0, 12, 0}},
      {"{\"a\":1}", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(readSkillLocks(c.stored), c.locks) << c.stored;
}

TEST(PartnerGrowth, TitlesRankWornThenOwnedThenTypeHighestFirst) {
  std::map<int, TitleRow> table;
  for (auto [id, type] : {std::pair{1, 2}, {2, 3}, {3, 4}, {4, 2}, {5, 4}})
    table[id] = TitleRow{id, "t", "", type};
  // Title 4 is worn but missing from the owned list: it still ranks first.
  auto rows = rankedTitles(table, {1, 2}, 4);
  std::vector<std::pair<int, int>> got;
  for (const auto& e : rows) got.push_back({e.row->chid, e.myChen});
  std::vector<std::pair<int, int>> want = {{4, 2}, {2, 1}, {1, 1}, {3, 0}, {5, 0}};
  EXPECT_EQ(got, want);
}

TEST(PartnerGrowth, RenameWaitTextByItsSize) {
  EXPECT_EQ(renameWaitText(3601), timeFormatMin(3601));
  EXPECT_EQ(renameWaitText(3600), timeFormat(3600));
  EXPECT_EQ(renameWaitText(1), timeFormat(1));
  EXPECT_EQ(renameWaitText(0), "닉네임은 7일에 한번만 변경 가능합니다");
  EXPECT_EQ(renameWaitText(-5), "닉네임은 7일에 한번만 변경 가능합니다");
}

}  // namespace

}  // namespace partner_growth_test
