// The fixed rules the progression dialogs draw from, as tables of the cases
// that matter: element caps by hero level, free researches by VIP, the gem
// price ladder, the medal bar, the shown medal effect and the rune figures.
#include <gtest/gtest.h>

#include "game/data/colors.h"
#include "game/hero/progression_rules.h"

namespace progression_rules_test {

namespace {

TEST(ProgressionRules, ElementCapsByHeroLevel) {
  struct Case {
    int ulv;
    int fireEarth, windWater;
  } cases[] = {{19, 0, 0}, {20, 5, 5}, {29, 5, 5}, {35, 10, 5}, {40, 10, 10}, {55, 15, 10},
               {60, 15, 15}, {70, 20, 20}, {89, 20, 20}, {90, 25, 25}, {120, 25, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ulv);
    EXPECT_EQ(game::elementCap(c.ulv, 1), c.fireEarth);
    EXPECT_EQ(game::elementCap(c.ulv, 2), c.fireEarth);
    EXPECT_EQ(game::elementCap(c.ulv, 3), c.windWater);
    EXPECT_EQ(game::elementCap(c.ulv, 4), c.windWater);
  }
}

TEST(ProgressionRules, FreeResearchesByVipAndTheGemLadder) {
  struct Vip {
    int vip, free;
  } vips[] = {{0, 3}, {1, 4}, {3, 4}, {4, 5}, {8, 5}, {9, 6}, {13, 6}, {14, 8}, {20, 8}};
  for (const auto& v : vips) EXPECT_EQ(game::freeResearches(v.vip), v.free) << "VIP " << v.vip;
  struct Price {
    int n, gems;
  } prices[] = {{1, 100}, {2, 100}, {3, 200}, {6, 200}, {7, 400}, {10, 400},
                {11, 800}, {15, 800}, {16, 1200}, {40, 1200}};
  for (const auto& p : prices) EXPECT_EQ(game::researchPrice(p.n), p.gems) << "research " << p.n;
}

TEST(ProgressionRules, TheMedalBarCountsTowardTheNextStarAndBeyond8000AtFive) {
  struct Case {
    int stars;
    double exp;
    long long counted, need;
    int percent;
  } cases[] = {
      {0, 600, 600, 500, 100},    // more than enough: full
      {0, 499, 499, 500, 100},    // 99.8 % shows as 100, yet the star is not reached
      {0, 250, 250, 500, 50},
      {2, 2250, 750, 1500, 50},   // 1500 at two stars
      {5, 9000, 1000, 2500, 40},
      {5, 10501, 2501, 2500, 100},
      {5, 8000, 0, 2500, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stars << " stars, " << c.exp);
    game::MedalBar b = game::medalBar(c.stars, c.exp);
    EXPECT_EQ(b.counted, c.counted);
    EXPECT_EQ(b.need, c.need);
    EXPECT_EQ(b.percent, c.percent);
  }
  // The change's review: from 8000 on the need is 2500 whatever the stars.
  game::MedalBar review = game::changeBar(5, 9000);
  EXPECT_EQ(review.counted, 1000);
  EXPECT_EQ(review.need, 2500);
  EXPECT_EQ(review.percent, 40);
  EXPECT_EQ(game::changeBar(3, 8500).need, 2500);
  EXPECT_EQ(game::changeBar(3, 3600).need, 2000);
}

TEST(ProgressionRules, ShownEffectsAndRuneFigures) {
  EXPECT_EQ(game::effectShown(250), 3);
  EXPECT_EQ(game::effectShown(249), 2);
  EXPECT_EQ(game::runePicture(1013), "res/skill/1103.png");
  EXPECT_EQ(game::runePicture(3095), "res/skill/1305.png");
  EXPECT_EQ(game::runePicture(101), "");
  struct Rate {
    int n;
    engine::Color3 color;
  } rates[] = {{1, game::colors::Red}, {2, game::colors::Red}, {3, game::colors::BlueE}, {4, game::colors::BlueE},
               {5, game::colors::Green}};
  for (const auto& r : rates) EXPECT_EQ(game::fuseRateColor(r.n), r.color) << r.n << " runes";
  EXPECT_EQ(game::runeExchangeCost(1), 0);
  EXPECT_EQ(game::runeExchangeCost(2), 50);
  EXPECT_EQ(game::runeExchangeCost(5), 2500);
  EXPECT_EQ(game::starTotal(5), 8000);
  EXPECT_EQ(game::seniorGradeCost(5), 2500);
}

}  // namespace

}  // namespace progression_rules_test
