// A scripted run of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi, level
// 82, VIP 1) opens the bargain shop from the event list's special tab, rerolls
// once free and once for gems, and buys the bargain. The run ends with exit code
// 0 only when every `expect` of its script held; the floating messages it showed
// and the server's records are checked here.
//
// The screenshot of docs/images comes from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='DiscountScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace act_discount_runs_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class DiscountScripts : public scripttest::DemoMultiScripts {
 protected:
  DiscountScripts() : DemoMultiScripts("events", "discount-scripts") {}
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    server->state().updatePlayer(mage, [](Json& r) {
      r["ug"] = 500;
      r["vippay"] = 100;
    });
  }
};

TEST_F(DiscountScripts, ARerollAndABargain) {
  Outcome r = run("act_discount.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity2", "checkActOpen2", "getAct46Info", "getAct46Refresh", "getAct46Reward"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(shown(r, "젬 -10"));
  EXPECT_TRUE(shown(r, "젬 -288"));
  EXPECT_TRUE(shown(r, "획득: "));
  EXPECT_EQ(util::toNumber((*server->state().player(mage))["ug"]), 500 - 10 - 288);
}

}  // namespace

}  // namespace act_discount_runs_test
