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

#include "../core/core_fixture.h"
#include "../core/scripted_run.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::ForwardingClock;
using scripttest::Outcome;

class ExchangeScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    so.assetDir = AB_ASSET_DIR;
    so.demoAccounts = true;
    so.offerUpdates = true;
    so.broadcastInterval = 180;
    so.clock = &clock;
    server = std::make_unique<devserver::DevServer>(so);
    ASSERT_TRUE(server->start());
    // No stage battles: the loop rests, so the only requests are the screens'.
    server->setFault("pve", devserver::FaultSpec{devserver::Fault::Refusal, 0, "점검 중"});
    auto account = server->state().findAccount("local", "demo-multi");
    ASSERT_TRUE(account);
    auto heroes = server->state().playersOf(*account);
    ASSERT_EQ(heroes.size(), 3u);
    mage = heroes[2];
    server->state().updatePlayer(mage, [](Json& r) {
      r["ug"] = 500;
      r["vippay"] = 100;
    });
    server->state().setData(mage, "act56", Json({{"v1", 1500}, {"v2", 0}, {"v3", 0}, {"v4", 0}}).dump());
  }
  void TearDown() override {
    server.reset();
    fs::remove_all(dir);
  }

  Outcome run(const std::string& script) {
    scripttest::RunSetup setup;
    setup.dir = dir;
    setup.script = std::string(AB_TEST_DIR) + "/events/scripts/" + script;
    setup.server = server.get();
    setup.clock = &clock;
    return scripttest::runScript(setup);
  }
  bool shown(const Outcome& r, const std::string& text) { return r.shown(text); }
  std::string tail(const Outcome& r) { return r.tail(); }

  std::string dir = coretest::scratchDir("exchange-scripts");
  ForwardingClock clock;
  devserver::Options so;
  std::unique_ptr<devserver::DevServer> server;
  long long mage = 0;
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
