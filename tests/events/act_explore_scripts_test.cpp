// A scripted run of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi, VIP 1)
// opens the world exploration and the level exploration from the event list
// and makes one free try in each. The run ends with exit code 0 only when every
// `expect` of its script held; the messages it showed, the commands the server
// carried out and what the server kept are checked here.
//
// The screenshots of docs/images come from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='ExploreScripts.*'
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

class ExploreScripts : public ::testing::Test {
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
      r["mooncard"] = 3;
    });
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

  std::string dir = coretest::scratchDir("explore-scripts");
  ForwardingClock clock;
  devserver::Options so;
  std::unique_ptr<devserver::DevServer> server;
  long long mage = 0;
};

TEST_F(ExploreScripts, TheExplorationsFromTheEventList) {
  Outcome r = run("act_explore.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity", "checkActOpen2", "getAct32Info", "getAct32Reward",
                              "getAct20004Info", "getAct20004Reward"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(shown(r, "획득: ")) << "each try credits its country's items";
  EXPECT_TRUE(shown(r, "수령 가능한 기념품이 없습니다"));
  // Free tries: no gems taken; each exploration kept one try.
  EXPECT_EQ(util::toNumber((*server->state().player(mage))["ug"]), 500);
  for (const char* key : {"act32", "act20004"})
    EXPECT_EQ(util::toInt(util::parseOrDiscarded(server->state().data(mage, key).value_or("{}"))["num"]), 1) << key;
}

}  // namespace
