// The local server's shop: prices from the goods codes and the tables (never
// the client's), both purchase forms, the refresh ladders halved by the sale,
// the secret stock bought by index, the gold purchase's allowance and steps,
// and the stock kept across a restart.
#include <filesystem>
#include <set>

#include "tests/devserver/helpers.h"
#include "util/clock.h"

namespace shop_server_test {

namespace {

using namespace dstest;
long long n(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }

// Runs the local server in memory on a clock that moves only when a test moves it, so neither the
// day nor the secret period changes in the middle of a test. The hero starts with VIP 1 and plenty
// of both currencies; tests that want a refusal lower ug or vip themselves.
class ShopServerTest : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    o.clock = &clock;
    startWith(o);
    s = heroSession(port, "shopper", "손님");
    server->state().updatePlayer(s.uid, [](Json& r) {
      r["ulv"] = 82;
      r["vip"] = 1;
      r["ucoin"] = 1000000;
      r["ug"] = 5000;
    });
  }
  // Checks the outer envelope and returns the command's own answer. A refused purchase still has 1
  // outside, and its 0 and text are inside, so refusals can be sent through here too.
  Json send(const std::string& func, const Json& params = Json::array()) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  // Reads what the server has stored, so a balance is not checked against an answer alone.
  Json record() { return server->state().player(s.uid).value_or(Json::object()); }
  std::vector<long long> codes(const Json& text) {
    std::vector<long long> out;
    // An empty part has to be skipped, since std::stoll throws on an empty string and the bought
    // list starts as "".
    for (const std::string& p : util::split(text.get<std::string>(), ","))
      if (!p.empty()) out.push_back(std::stoll(p));
    return out;
  }
  util::ManualClock clock;
  Session s;
};

TEST_F(ShopServerTest, TheNormalStockSellsByTheCodesPriceInBothForms) {
  Json stock = send("getShopnew1")[1];
  EXPECT_EQ(stock["v"], 1);
  EXPECT_EQ(stock["buys"], "");
  const std::vector<long long> goods = codes(stock["goods"]);
  ASSERT_EQ(goods.size(), 6u);
  EXPECT_EQ(send("getShopnew1")[1]["goods"], stock["goods"]) << "the same stock all day";
  double coin = n(record(), "ucoin"), gems = n(record(), "ug");
  long long luck = 0;
  for (long long code : goods) {
    // 170131013 gives high 17013 and low 1013, whose tens digit 1 means gold. 2311023 gives 231
    // and 1023: the tens digit 2 means gems, and 231 / 10 is item id 23. A high part of 1000 or
    // more is a piece, reported under item id 6 when it sells for gems.
    const long long low = code % 10000, high = code / 10000;
    const bool forGems = low / 10 % 10 >= 2;
    Json r = send("buyEquip", Json::array({code}));
    if (!forGems) {
      // A piece for gold of quality 3: level x 3000, reported with the new player info.
      ASSERT_EQ(r[0], 1) << r.dump();
      EXPECT_EQ(n(r[1], "ceid"), high);
      EXPECT_EQ(n(r[1], "star"), 3);
      const long long lv = n(r[1], "lv");
      coin -= static_cast<double>(lv * 3000);
      EXPECT_EQ(n(r[2], "ucoin"), static_cast<long long>(coin));
    } else {
      ASSERT_EQ(r[0], 2) << r.dump();
      // Only purchases for gems raise the luck, so n must equal their number and not the six goods
      // bought.
      ++luck;
      gems -= static_cast<double>(n(r[1], "price"));
      EXPECT_EQ(n(r[1], "buytype"), 2);
      if (high >= 1000)
        EXPECT_EQ(n(r[1], "itemid"), 6);
      else
        EXPECT_EQ(n(r[1], "itemid"), high / 10);
    }
    EXPECT_EQ(playerCommand(port, s, "buyEquip", Json::array({code}))[1][0], 0) << "bought once";
  }
  EXPECT_EQ(n(record(), "ug"), static_cast<long long>(gems));
  EXPECT_EQ(n(record(), "ucoin"), static_cast<long long>(coin));
  Json after = send("getShopnew1")[1];
  EXPECT_EQ(n(after, "n"), luck);
  EXPECT_EQ(codes(after["buys"]).size(), 6u);
  EXPECT_EQ(playerCommand(port, s, "buyEquip", Json::array({2311023}))[1][0], 0) << "not in the stock";
}

TEST_F(ShopServerTest, RefreshesClimbTheLadderAtHalfPriceAndRefuseWithoutGems) {
  // The sale 20002 always runs here, so every price is halved.
  Json before = send("getShopnew1")[1];
  // These are the prices at counts 0 to 3; before halving they are 50, 100, 100 and 200.
  for (long long price : {25, 50, 50, 100}) {
    const long long gems = n(record(), "ug");
    Json r = send("resetShop1");
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_EQ(n(record(), "ug"), gems - price);
  }
  EXPECT_EQ(n(send("getShopnew1")[1], "reset"), 4);
  // After four normal refreshes the secret ladder still begins at 25, so the two counts are
  // separate. Both come back in the normal stock, as reset and reset1.
  for (long long price : {25, 50}) {
    const long long gems = n(record(), "ug");
    Json r = send("resetShopSM");
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_EQ(r[1].size(), 8u);
    EXPECT_EQ(n(record(), "ug"), gems - price);
  }
  EXPECT_EQ(n(send("getShopnew1")[1], "reset1"), 2);
  // 10 gems are below the lowest step of 25, so both refreshes refuse and must leave the balance
  // alone.
  server->state().updatePlayer(s.uid, [](Json& r) { r["ug"] = 10; });
  EXPECT_EQ(send("resetShop1"), Json::array({0, "젬이 부족합니다."}));
  EXPECT_EQ(send("resetShopSM")[0], 0);
  EXPECT_EQ(n(record(), "ug"), 10);
}

TEST_F(ShopServerTest, TheSecretStockSellsByIndexForItsCurrency) {
  Json list = send("getShopSM")[1];
  ASSERT_EQ(list.size(), 8u);
  std::set<long long> indexes;
  for (const Json& g : list) indexes.insert(n(g, "index"));
  EXPECT_EQ(indexes, (std::set<long long>{1, 2, 3, 4, 5, 6, 7, 8}));
  const Json& third = list[2];
  ASSERT_EQ(n(third, "ctype"), 1) << "slot 3 always sells for gold";
  const double coin = n(record(), "ucoin");
  Json r = send("buyEquipNew", Json::array({2, 3}));
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(n(r[1][0], "itemid"), n(third, "itemid"));
  EXPECT_EQ(n(r[2], "ucoin"), static_cast<long long>(coin) - n(third, "cnum"));
  EXPECT_EQ(n(send("getShopSM")[1][2], "buy"), 1);
  EXPECT_EQ(send("buyEquipNew", Json::array({2, 3}))[0], 0) << "bought once";
  EXPECT_EQ(send("buyEquipNew", Json::array({1, 4}))[0], 0) << "another kind";
  EXPECT_EQ(send("buyEquipNew", Json::array({2, 9}))[0], 0) << "no such index";
  server->state().updatePlayer(s.uid, [](Json& r) { r["vip"] = 0; });
  // Index 8 has not been bought yet, so what refuses it is the VIP level just lowered to 0.
  EXPECT_EQ(send("buyEquipNew", Json::array({2, 8})), Json::array({0, "VIP 전용 상품입니다."}));
  // A new period deals a new stock.
  clock.advanceBy(12 * 3600);
  // Twelve hours reach at least one of the hours 0, 12, 18 and 21 on the shop's label, wherever
  // the clock starts. Slot 3 was bought above, so a 0 shows that its mark went with the old stock.
  Json next = send("getShopSM")[1];
  EXPECT_EQ(n(next[2], "buy"), 0);
}

TEST_F(ShopServerTest, GoldPurchasesFollowTheVipAllowanceAndSteps) {
  server->state().updatePlayer(s.uid, [](Json& r) { r["ug"] = 25; });
  // The first of the day is free, then 10 gems each (82 x 1000 gold).
  Json r = send("buyCoin");
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(r[1], 82000);
  EXPECT_EQ(n(r[2], "buycoin"), 1);
  EXPECT_EQ(n(r[2], "ug"), 25);
  // All: two more at 10 gems; the gems end before the allowance (7 at VIP 1).
  r = send("buyCoinAll");
  // 25 - 2 x 10 = 5 gems, and 2 x 82000 = 164000 gold. Running out of gems on the way is still a
  // success for what was bought.
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(r[1], 164000);
  EXPECT_EQ(n(r[2], "buycoin"), 3);
  EXPECT_EQ(n(r[2], "ug"), 5);
  EXPECT_EQ(send("buyCoin"), Json::array({0, "젬이 부족합니다."}));
  server->state().updatePlayer(s.uid, [](Json& r) { r["ug"] = 10000; });
  r = send("buyCoinAll");
  ASSERT_EQ(r[0], 1);
  // The count goes from 3 up to the 7 of VIP 1, and the next refusal names the allowance, not the
  // gems.
  EXPECT_EQ(n(r[2], "buycoin"), 7);
  EXPECT_EQ(send("buyCoin"), Json::array({0, "오늘의 금화 구매 횟수를 모두 사용했습니다."}));
  // The guild skill of line 1 adds its share; a new day counts afresh.
  server->state().setData(s.uid, "myclub", Json{{"cskill1", 110}}.dump());
  clock.advanceBy(86400);
  r = send("buyCoin");
  ASSERT_EQ(r[0], 1) << r.dump();
  // 82000 and a tenth more make 90200.
  EXPECT_EQ(r[1], 90200);
  EXPECT_EQ(n(r[2], "buycoin"), 1);
}

TEST(ShopState, TheStockAndItsPurchasesSurviveARestart) {
  namespace fs = std::filesystem;
  // The process id keeps runs at the same time apart, and clearing the directory keeps an earlier
  // run's state out of the first server.
  fs::path dir = fs::temp_directory_path() / ("ab-devserver-shop-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // Both servers share this clock and it never moves, so no new stock is due after the restart.
  util::ManualClock clock;
  devserver::Options o = memoryOptions();
  o.stateDir = dir.string();
  o.clock = &clock;
  Session s;
  Json stock;
  {
    // The block destroys this server before the second one opens the same directory.
    devserver::DevServer server(o);
    ASSERT_TRUE(server.start());
    s = heroSession(server.httpPort(), "keeper2", "단골");
    server.state().updatePlayer(s.uid, [](Json& r) { r["ug"] = 5000; });
    stock = playerCommand(server.httpPort(), s, "getShopnew1")[1][1];
    long long item = 0;  // the goods of slot 5, an item for gems that needs no VIP level
    for (const std::string& p : util::split(stock["goods"].get<std::string>(), ","))
      if (std::stoll(p) % 10000 / 1000 == 5) item = std::stoll(p);
    EXPECT_EQ(playerCommand(server.httpPort(), s, "buyEquip", Json::array({item}))[1][0], 2);
  }
  {
    devserver::DevServer server(o);
    ASSERT_TRUE(server.start());
    // There is no new login: the session from before the restart must still be accepted.
    Json r = playerCommand(server.httpPort(), s, "getShopnew1");
    ASSERT_EQ(r[1][0], 1) << r.dump();
    EXPECT_EQ(r[1][1]["goods"], stock["goods"]);
    EXPECT_EQ(util::split(r[1][1]["buys"].get<std::string>(), ",").size(), 1u);
    EXPECT_EQ(r[1][1]["n"], 1);
  }
  fs::remove_all(dir);
}

}  // namespace

}  // namespace shop_server_test
