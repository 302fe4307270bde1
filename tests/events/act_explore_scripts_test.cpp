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

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace act_explore_scripts_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class ExploreScripts : public scripttest::DemoMultiScripts {
 protected:
  ExploreScripts() : DemoMultiScripts("events", "explore-scripts") {}
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    server->state().updatePlayer(mage, [](Json& r) {
      r["ug"] = 500;
      r["mooncard"] = 3;
    });
  }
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

}  // namespace act_explore_scripts_test
