// Scripted runs of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi)
// spends gems in the shop, then claims from the spending ladders of the event
// list. Each run ends with exit code 0 only when every `expect` of its script
// held; the floating messages it showed, the commands the server carried out
// and what the server recorded are checked here.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='ActSpendingScripts.*'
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

class ActSpendingScripts : public ::testing::Test {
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
    server->state().updatePlayer(mage, [](Json& r) { r["ug"] = 1000; });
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
  Json record() { return *server->state().player(mage); }
  bool ran(const Outcome& r, const char* command) {
    return r.log.find(std::string("devserver: ") + command + " uid") != std::string::npos;
  }

  std::string dir = coretest::scratchDir("act-spending-scripts");
  ForwardingClock clock;
  devserver::Options so;
  std::unique_ptr<devserver::DevServer> server;
  long long mage = 0;
};

TEST_F(ActSpendingScripts, TheRunsSpendingLadderFromTheEventList) {
  Outcome r = run("act_spending.txt");
  ASSERT_EQ(r.rc, 0) << r.tail();
  for (const char* command : {"resetShop1", "getGiftActivity", "checkActOpen2", "getAct43Info", "getAct43Reward"})
    EXPECT_TRUE(ran(r, command)) << command;
  EXPECT_TRUE(r.shown("획득: 강화석*50"));
  EXPECT_TRUE(r.shown("획득: 금화*50000"));
  EXPECT_TRUE(r.shown("수령 가능한 보상이 없습니다."));
  EXPECT_EQ(util::toInt(record()["spentinrun"]), 125);
  EXPECT_EQ(util::toNumber(record()["ug"]), 1000 - 125);
  EXPECT_EQ(util::toInt(util::parseOrDiscarded(server->state().data(mage, "act43").value_or("{}"))["c1"]), 1);
}

TEST_F(ActSpendingScripts, TodaysSpendingLadderFromTheEventList) {
  Outcome r = run("act_spending_today.txt");
  ASSERT_EQ(r.rc, 0) << r.tail();
  for (const char* command : {"resetShop1", "getGiftActivity2", "checkActOpen2", "getCostUgActInfo", "getCostUgActReward"})
    EXPECT_TRUE(ran(r, command)) << command;
  EXPECT_TRUE(r.shown("수령 가능한 보상이 없습니다."));
  EXPECT_EQ(util::toInt(record()["spenttoday"]), 125);
  EXPECT_EQ(util::toInt(util::parseOrDiscarded(server->state().data(mage, "act7").value_or("{}"))["claimed"]), 1);
}

}  // namespace
