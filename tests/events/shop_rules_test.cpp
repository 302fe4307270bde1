// The shop's counting rules on the shipped tables: goods codes decoded and
// priced in both price forms, the goods without a price, the order of the
// grid, the luck rate, the refresh ladder, the gold-purchase steps and the
// market's discount.
#include "tests/events/shop_fixture.h"

namespace shoptest::shop_rules_test {
namespace {

struct PriceCase {
  long long code;
  bool discountForm;
  long long price;  // 0: left out
  int buytype, cheap, senior, isItem, num, ceid;
};

TEST_F(ShopTest, GoodsCodesDecodeAndPriceInBothForms) {
  const game::ConfigData& cfg = client->configData();
  // 17013 is a level-80 staff; item 23 the gold key.
  const PriceCase cases[] = {
      // slot 6, discount 2, gems, quality 3: a VIP piece at 50 x 8 / 10
      {170136253, true, 40, 2, 8, 1, 1, 1, 17013},
      {170136253, false, 45, 2, 0, 0, 1, 1, 17013},
      // the gold key, one piece, slot 1, for gems: 240 in the discount form, 45 in the plain one
      {2311023, true, 240, 2, 10, 0, 2, 1, 23},
      {2311023, false, 45, 2, 0, 0, 2, 1, 23},
      // count digit 0 sells ten, priced by the key ending in 0
      {2301023, true, 2200, 2, 10, 0, 2, 10, 23},
      // a piece for gold of quality 3: level x 3000, with its discount
      {170131013, true, 240000, 1, 10, 0, 1, 1, 17013},
      {170131513, true, 120000, 1, 5, 0, 1, 1, 17013},
      {170131013, false, 240000, 1, 0, 0, 1, 1, 17013},
      // for gold at quality 2: "1" in the discount form, level x 500 in the plain one
      {170131012, true, 1, 1, 10, 0, 1, 1, 17013},
      {170131012, false, 40000, 1, 0, 0, 1, 1, 17013},
      // an item for gold: "1"; in the plain form it has no level, so the gem prices apply
      {2311013, true, 1, 1, 10, 0, 2, 1, 23},
      {2311013, false, 45, 1, 0, 0, 2, 1, 23},
      // quality 4 pieces for gems, cheap 1 and 5
      {170137924, true, 24, 2, 1, 1, 1, 1, 17013},
      {170138524, false, 288, 2, 0, 0, 1, 1, 17013},
      {2212523, true, 35, 2, 5, 0, 2, 1, 22},
      // no price entry: left out
      {170136222, true, 0, 0, 0, 0, 0, 0, 0},
      {2321023, true, 0, 0, 0, 0, 0, 0, 0},
      {170136225, false, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + (c.discountForm ? " discount form" : " plain form"));
    std::optional<game::ShopGoods> g = game::decodeGoods(cfg, c.code, c.discountForm);
    if (c.price == 0) {
      EXPECT_FALSE(g);
      continue;
    }
    ASSERT_TRUE(g);
    EXPECT_EQ(g->eid, c.code);
    EXPECT_EQ(g->price, c.price);
    EXPECT_EQ(g->buytype, c.buytype);
    EXPECT_EQ(g->cheap, c.cheap);
    EXPECT_EQ(g->senior, c.senior);
    EXPECT_EQ(g->isItem, c.isItem);
    EXPECT_EQ(g->num, c.num);
    EXPECT_EQ(g->ceid, c.ceid);
  }
  EXPECT_EQ(game::decodeGoods(cfg, 2311023, true)->ename, "금 열쇠");
  EXPECT_EQ(game::decodeGoods(cfg, 170136253, true)->ename, "용린 지팡이");
  EXPECT_TRUE((game::GoodsCode{170135000}.hidden()));
  EXPECT_FALSE((game::GoodsCode{170135001}.hidden()));
}

TEST_F(ShopTest, CodeListsDropSmallCodesAndZeroBuys) {
  EXPECT_EQ(game::splitCodes("5,10,11,2311023", 10), (std::vector<long long>{11, 2311023}));
  EXPECT_EQ(game::splitCodes("0,7,x,2311023", std::nullopt), (std::vector<long long>{7, 2311023}));
  EXPECT_TRUE(game::splitCodes("", 10).empty());
  std::vector<long long> goods = {2311023, 170136253, 2213523, 170138524, 2211023};
  game::sortGoods(goods);
  EXPECT_EQ(goods, (std::vector<long long>{170138524, 170136253, 2213523, 2311023, 2211023}));
}

TEST_F(ShopTest, LuckRateAndRefreshLadder) {
  const std::pair<double, long long> rates[] = {{0, 100},  {1, 119},   {3, 152},
                                                {20, 300}, {380, 480}, {1e9, 500}};
  for (auto [n, rate] : rates) EXPECT_EQ(game::luckRate(n), rate) << n;
  const long long ladder[] = {50, 100, 100, 200, 200, 200, 350, 350, 350, 350, 500, 500};
  const long long sale[] = {25, 50, 50, 100, 100, 100, 175, 175, 175, 175, 250, 250};
  for (long long count = 0; count < 12; ++count) {
    EXPECT_EQ(game::refreshPrice(count, false), ladder[count]) << count;
    EXPECT_EQ(game::refreshPrice(count, true), sale[count]) << count;
  }
  EXPECT_EQ(game::refreshPrice(40, false), 500);
}

TEST_F(ShopTest, GoldStepsFollowTheTableLevelAndGuildBonus) {
  const game::ConfigData& cfg = client->configData();
  struct Case {
    long long n;
    int level;
    double bonus;
    long long coin, price;
  } cases[] = {
      {1, 82, 0, 82000, 0},  {2, 82, 0, 82000, 10},  {3, 82, 1000, 90200, 10},
      {4, 1, 500, 1050, 20}, {16, 10, 0, 10000, 80}, {999, 120, 0, 120000, 100},
  };
  for (const Case& c : cases) {
    auto step = game::coinStep(cfg, c.n, c.level, c.bonus);
    ASSERT_TRUE(step) << c.n;
    EXPECT_EQ(step->coin, c.coin) << c.n;
    EXPECT_EQ(step->price, c.price) << c.n;
  }
  EXPECT_FALSE(game::coinStep(cfg, 1000, 82, 0));
  EXPECT_FALSE(game::coinStep(cfg, 0, 82, 0));
}

TEST_F(ShopTest, TheMarketTakesTwoPercentPerLevelInDoubles) {
  const std::tuple<double, int, long long> cases[] = {{100, 0, 100}, {100, 3, 94},    {100, 10, 80},
                                                      {50, 3, 47},   {2150, 3, 2020}, {1, 10, 0}};
  for (auto [cnum, level, shown] : cases)
    EXPECT_EQ(game::marketPrice(cnum, level), shown) << cnum << " " << level;
}

}  // namespace
}  // namespace shoptest
