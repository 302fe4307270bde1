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

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace act_spending_scripts_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class ActSpendingScripts : public scripttest::DemoMultiScripts {
 protected:
  ActSpendingScripts() : DemoMultiScripts("events", "act-spending-scripts") {}
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    server->state().updatePlayer(mage, [](Json& r) { r["ug"] = 1000; });
  }
  Json record() { return *server->state().player(mage); }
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

}  // namespace act_spending_scripts_test
