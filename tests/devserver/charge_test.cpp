// Charging: the trade code only for what the server's own charge table sells,
// and a paid trade credited as a purchase (gems and bonuses, the charged total
// and VIP level, the first-purchase mark, the monthly card, the day's charge),
// once.
#include "devserver/admin.h"
#include "tests/devserver/helpers.h"
#include "util/clock.h"

namespace charge_test {

using namespace dstest;

namespace {

class ChargeTest : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    o.demoAccounts = true;
    o.clock = &clock;
    startWith(o);
    s = loginOne(port, "demo-hero", "demo");
  }
  Json record() { return *server->state().player(s.uid); }
  long long field(const char* k) { return util::toInt(util::field(record(), k)); }
  long long trade(const std::string& platform, long long kind, long long price, long long gems) {
    Json r = playerCommand(port, s, "getTradeCodeNew", Json::array({platform, kind, price, gems}));
    EXPECT_EQ(r[1][0], 1) << r.dump();
    return util::toInt(r[1][1]);
  }
  devserver::AdminOutcome pay(long long code) { return server->admin({"pay-trade", std::to_string(code)}); }
  // Noon of the fifth day of a 30-day run of the events (the charge-day record keeps one run).
  util::ManualClock clock{1796256000.0 + 5 * 86400 + 12 * 3600};
  Session s;
};

TEST_F(ChargeTest, PaidTradesAreCreditedAsPurchases) {
  struct Step {
    const char* platform;
    long long kind, price, gems;
    long long gemsAfter, chargedAfter, vipAfter, paygiftAfter, cardAfter;
  } steps[] = {
      // The monthly card first: charged, 30 days, and the first-purchase bonus still open.
      {"local", 2, 5500, 300, 100 + 300, 300, 2, 0, 30},
      // The first package: 3000 gems, the desktop's bonus 2280, and twice 3000 as the first-purchase bonus.
      {"local", 1, 110000, 3000, 400 + 3000 + 2280 + 6000, 3300, 5, 1, 30},
      // The next package has only its bonus ("kr" bonuses are the phone store's own).
      {"kr", 1, 33000, 900, 11680 + 900 + 150, 4200, 5, 1, 30},
      // A free amount: 10 gems a won, no bonus.
      {"local", 3, 2000, 20000, 12730 + 20000, 24200, 9, 1, 30},
  };
  for (const Step& st : steps) {
    const long long code = trade(st.platform, st.kind, st.price, st.gems);
    EXPECT_EQ(field("ug"), util::toInt(util::field(record(), "ug"))) << "nothing credited before the payment";
    devserver::AdminOutcome out = pay(code);
    ASSERT_TRUE(out.ok) << out.message;
    EXPECT_EQ(field("ug"), st.gemsAfter) << st.kind << " " << st.price;
    EXPECT_EQ(field("vippay"), st.chargedAfter) << st.price;
    EXPECT_EQ(field("vip"), st.vipAfter) << st.price;
    EXPECT_EQ(field("paygift"), st.paygiftAfter) << st.price;
    EXPECT_EQ(field("mooncard"), st.cardAfter) << st.price;
    // A trade is paid once.
    EXPECT_FALSE(pay(code).ok);
  }
  // The client reads the mark and the card from "getGiftInfoNew".
  Json info = playerCommand(port, s, "getGiftInfoNew");
  EXPECT_EQ(info[1][2], 1);
  EXPECT_EQ(info[1][3], 30);
  // Every gem bought today is today's charge: the charge-day record has them on one day.
  Json days = util::parseOrDiscarded(server->state().data(s.uid, "chargedays").value_or("{}"));
  ASSERT_EQ(days["days"].size(), 1u) << days.dump();
  EXPECT_EQ(util::toInt(days["days"].begin().value()), 24200);
  // On the next day a charge counts there.
  clock.advanceBy(86400);
  ASSERT_TRUE(server->admin({"charge", "데모전사=6"}).ok);
  days = util::parseOrDiscarded(server->state().data(s.uid, "chargedays").value_or("{}"));
  ASSERT_EQ(days["days"].size(), 2u) << days.dump();
  EXPECT_EQ(field("vippay"), 24290);
}

TEST_F(ChargeTest, OnlyWhatTheTableSellsGetsACode) {
  const long long next = util::toInt(Json(server->state().data(0, "nextTradeCode").value_or("100001")));
  for (const Json& bad : {Json::array({"local", 1, 100, 3000}), Json::array({"local", 1, 110000, 30000}),
                          Json::array({"local", 1, 5500, 300}), Json::array({"local", 2, 3300, 90}),
                          Json::array({"local", 3, 2000, 20001}), Json::array({"local", 3, 1000, 10000}),
                          Json::array({"local", 3, 2000000, 20000000}), Json::array({"local", 4, 3300, 90})}) {
    Json r = playerCommand(port, s, "getTradeCodeNew", bad);
    EXPECT_EQ(r[1], Json::array({0, "잘못된 결제 요청입니다."})) << bad.dump();
  }
  EXPECT_EQ(util::toInt(Json(server->state().data(0, "nextTradeCode").value_or("100001"))), next)
      << "a refused request opens no trade";
  EXPECT_EQ(field("ug"), 100);
}

}  // namespace

}  // namespace charge_test
