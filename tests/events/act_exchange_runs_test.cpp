// A scripted run of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi, level
// 82, VIP 1) opens the outing event from the event list, goes out once free and
// once for gems, and spends coupons in the coupon exchange. The run ends with
// exit code 0 only when every `expect` of its script held; the floating messages
// it showed and the server's records are checked here.
//
// The screenshots of docs/images come from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='ExchangeScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace act_exchange_runs_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class ExchangeScripts : public scripttest::DemoMultiScripts {
 protected:
  ExchangeScripts() : DemoMultiScripts("events", "exchange-scripts") {}
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    server->state().updatePlayer(mage, [](Json& r) {
      r["ug"] = 500;
      r["vippay"] = 100;
    });
    server->state().setData(mage, "act56", Json({{"v1", 1500}, {"v2", 0}, {"v3", 0}, {"v4", 0}}).dump());
  }
};

TEST_F(ExchangeScripts, AnOutingAndACouponExchange) {
  Outcome r = run("act_exchange.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity", "checkActOpen2", "getAct56Info", "getAct56Reward", "getAct56Free"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  // The paid outing's gems, the exchange's card, then too few coupons for another.
  EXPECT_TRUE(shown(r, "-젬*150"));
  EXPECT_TRUE(shown(r, "획득: 금화 2배 물약*1"));
  EXPECT_TRUE(shown(r, "쿠폰이 부족합니다."));
  Json outing = util::parseOrDiscarded(server->state().data(mage, "act56").value_or("{}"));
  EXPECT_EQ(outing["v2"], 2);
  const long long coupons = util::toInt(outing["v1"]);
  EXPECT_GE(coupons, 500 + 20);
  EXPECT_LE(coupons, 500 + 60);
  EXPECT_EQ(util::toNumber((*server->state().player(mage))["ug"]), 500 - 150);
}

}  // namespace

}  // namespace act_exchange_runs_test
