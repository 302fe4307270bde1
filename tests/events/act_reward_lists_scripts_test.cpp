// Scripted runs of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi,
// level 82) opens the charge-day reward lists from the event list
// and claims from them. Each run ends with exit code 0 only when every
// `expect` of its script held; the floating messages it showed, the commands
// the server carried out and what the server credited are checked here.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='RewardListScripts.*'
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

class RewardListScripts : public ::testing::Test {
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
  long long claimed(const std::string& key) {
    return util::toInt(util::parseOrDiscarded(server->state().data(mage, key).value_or("{}"))["claimed"]);
  }

  std::string dir = coretest::scratchDir("reward-list-scripts");
  ForwardingClock clock;
  devserver::Options so;
  std::unique_ptr<devserver::DevServer> server;
  long long mage = 0;
};

TEST_F(RewardListScripts, TheChargeDayListsFromTheEventList) {
  server->state().updatePlayer(mage, [](Json& r) {
    r["vippay"] = 900;
    r["ug"] = 0;
  });
  Outcome r = run("act_charge_days.txt");
  ASSERT_EQ(r.rc, 0) << r.tail();
  for (const char* command : {"getGiftActivity", "checkActOpen2", "getAct47Info", "getAct47Reward",
                              "getStartChargeActInfo", "getStartChargeActReward"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(r.shown("수령 성공!"));
  EXPECT_TRUE(r.shown("획득: 젬*100"));
  EXPECT_TRUE(r.shown("획득: 강화석*200"));
  EXPECT_TRUE(r.shown("획득: 젬*50"));
  EXPECT_EQ(claimed("act47"), 1);
  EXPECT_EQ(claimed("act4"), 1);
  EXPECT_EQ(util::toNumber((*server->state().player(mage))["ug"]), 100 + 50);
}

}  // namespace
