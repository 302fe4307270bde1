// The local server's discount events: rerolls free by VIP level and then for
// gems, the bargain bought for its price, medal prices that rise per purchase.
#include "tests/devserver/helpers.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/clock.h"

namespace act_discount_commands_test {

using namespace dstest;

namespace {

// Every test here works as one logged-in hero on a server whose clock moves only by hand: it
// writes the player's record directly, sends commands, then reads the gems back from the server's
// state rather than from the reply.
class DiscountCommands : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    o.clock = &clock;
    startWith(std::move(o));
    s = heroSession(port, "bargainer", "특가왕");
  }
  // The outer 1 says the command was answered. The returned e[1] carries the command's own status,
  // so a refusal such as [0, "젬 부족"] still passes the check here.
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json e = playerCommand(port, s, func, params);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  void setRecord(const std::function<void(Json&)>& change) { server->state().updatePlayer(s.uid, change); }
  double gems() { return util::toNumber((*server->state().player(s.uid))["ug"]); }
  util::ManualClock clock;
  Session s;
};

TEST_F(DiscountCommands, RerollsAreFreeByVipThenCostTenGems) {
  struct Case {
    long long vip, free;
  } cases[] = {{0, 3}, {1, 4}, {4, 4}, {5, 5}, {8, 6}, {11, 7}, {15, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vip);
    // Clearing the stored data puts the count of free rerolls back to 0. The cases share one
    // server day, so the previous case's count would otherwise carry over.
    server->state().setData(s.uid, "act46", "");
    setRecord([&](Json& r) {
      r["vip"] = c.vip;
      r["ug"] = 15;
    });
    Json info = result("getAct46Info");
    ASSERT_EQ(info[0], 1);
    EXPECT_EQ(info[1]["v5"], 0);
    for (long long i = 1; i <= c.free; ++i) EXPECT_EQ(result("getAct46Refresh")[1]["v5"], i);
    EXPECT_EQ(gems(), 15);
    // The 15 gems cover one paid reroll, 15 - 10 = 5, and the 5 left are too few for the next.
    Json paid = result("getAct46Refresh");
    ASSERT_EQ(paid[0], 1);
    EXPECT_EQ(paid[1]["v5"], c.free) << "a paid reroll is not a free one";
    EXPECT_EQ(gems(), 5);
    EXPECT_EQ(result("getAct46Refresh"), Json::array({0, "젬 부족"}));
  }
  clock.advanceBy(86400);
  EXPECT_EQ(result("getAct46Info")[1]["v5"], 0) << "a new server day";
}

TEST_F(DiscountCommands, TheBargainIsBothOffersForItsPrice) {
  setRecord([](Json& r) { r["ug"] = 300; });
  Json offers = result("getAct46Info")[1];
  Json bought = result("getAct46Reward");
  ASSERT_EQ(bought[0], 1) << bought.dump();
  EXPECT_EQ(gems(), 12);
  long long total = 0;
  for (const Json& e : bought[2]) total += util::toInt(e["count"]);
  EXPECT_EQ(total, util::toInt(offers["v3"]) + util::toInt(offers["v4"]));
  // After 300 - 288 the 12 gems left cannot pay again. The refusal must not draw new offers
  // either, since the record read next has to equal the one the purchase returned.
  EXPECT_EQ(result("getAct46Reward"), Json::array({0, "젬 부족"}));
  // The same requests on the same state draw the same offers.
  EXPECT_EQ(result("getAct46Info")[1], bought[1]);
}

TEST_F(DiscountCommands, MedalPricesRiseWithEachPurchaseOfTheDay) {
  setRecord([](Json& r) { r["ug"] = 500; });
  EXPECT_EQ(result("getAct49Info")[1], Json({{"n1", 50}, {"n2", 120}, {"n3", 300}}));
  Json r = result("getAct49Reward", Json::array({1}));
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(r[1], Json::array({{{"itemid", 61}, {"count", 10}}}));
  // Only the item bought gets dearer, 50 to 75, and the gems taken are the old 50: 500 becomes
  // 450, and item 3 then leaves 450 - 300 = 150.
  EXPECT_EQ(r[2], Json({{"n1", 75}, {"n2", 120}, {"n3", 300}}));
  EXPECT_EQ(gems(), 450);
  ASSERT_EQ(result("getAct49Reward", Json::array({3}))[0], 1);
  EXPECT_EQ(gems(), 150);
  EXPECT_EQ(result("getAct49Reward", Json::array({3})), Json::array({0, "젬 부족"}));
  // Item numbers run from 1 to 3, so these are the neighbours just outside the range.
  for (long long i : {0LL, 4LL}) EXPECT_EQ(result("getAct49Reward", Json::array({i}))[0], 0) << i;
  clock.advanceBy(86400);
  EXPECT_EQ(result("getAct49Info")[1]["n1"], 50);
}

TEST_F(DiscountCommands, OpeningPackagesKeepTheirStockPerPlayer) {
  // Enough for the 5000 package with 300 left over, which is too little for package 3 but pays for
  // package 1.
  setRecord([](Json& r) { r["ug"] = 5300; });
  Json info = result("getAct11Info")[1];
  ASSERT_EQ(info["giftinfo"].size(), 5u);
  EXPECT_GT(util::toInt(info["leftts"]), 0);
  EXPECT_TRUE(info["note"].is_array());
  EXPECT_EQ(info["giftinfo"][1], Json({{"type", 2}, {"num", 1}, {"cost", 5000}}));
  Json top = result("buyAct11Gift", Json::array({2}));
  ASSERT_EQ(top[0], 1) << top.dump();
  int pieces = 0;
  // Counts the entries that name item 6, not the amounts they carry.
  for (const Json& e : top[1]) pieces += e["itemid"] == 6 ? 1 : 0;
  EXPECT_EQ(pieces, 3);
  EXPECT_EQ(gems(), 300);
  // The 300 gems left could not pay 5000 either, so this message shows that stock is checked
  // before gems.
  EXPECT_EQ(result("buyAct11Gift", Json::array({2})), Json::array({0, "남은 수량이 없습니다."}));
  EXPECT_EQ(result("buyAct11Gift", Json::array({3})), Json::array({0, "젬 부족"}));
  Json lucky = result("buyAct11Gift", Json::array({1}));
  ASSERT_EQ(lucky[0], 1);
  EXPECT_EQ(lucky[1].size(), 1u) << "one of the five";
  Json after = result("getAct11Info")[1]["giftinfo"];
  EXPECT_EQ(after[0]["num"], 9);
  EXPECT_EQ(after[1]["num"], 0);
  EXPECT_EQ(result("buyAct11Gift", Json::array({6}))[0], 0);
}

}  // namespace

}  // namespace act_discount_commands_test
