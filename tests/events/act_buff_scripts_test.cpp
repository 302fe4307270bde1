// A scripted run of the program, headless and fast, against a local server on
// the same game clock: the demo mage opens the exclusive equipment sale from
// the event list, buys two pieces and finds the set closed. The run ends with exit code 0 only when every `expect` of its script
// held; the floating messages it showed and the server's state are checked here.
//
// The screenshots of docs/images come from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='BuffPackageScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace act_buff_scripts_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class BuffPackageScripts : public scripttest::DemoMultiScripts {
 protected:
  BuffPackageScripts() : DemoMultiScripts("events", "buff-package-scripts") {}
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    server->state().updatePlayer(mage, [](Json& r) { r["ug"] = 1500; });
  }
};

TEST_F(BuffPackageScripts, TheExclusiveEquipmentSale) {
  Outcome r = run("act_buff.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity", "checkActOpen2", "getAct40Info", "getAct40Reward", "getUserBuff"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(shown(r, "젬 -588"));
  EXPECT_TRUE(shown(r, "젬 -288"));
  EXPECT_TRUE(shown(r, "성공"));
  EXPECT_TRUE(shown(r, "이미 구매"));
  Json record = *server->state().player(mage);
  EXPECT_EQ(util::toNumber(record["ug"]), 1500 - 588 - 288);
  Json sale = util::parseOrDiscarded(server->state().data(mage, "act40").value_or("{}"));
  EXPECT_EQ(sale, Json({{"v1", 1}, {"v2", 0}, {"v3", 1}}));
  // The gems spent count towards the red pouches of the New Year package.
  Json pouches = util::parseOrDiscarded(server->state().data(mage, "act41").value_or("{}"));
  EXPECT_EQ(pouches["v10"], 876);
}

}  // namespace

}  // namespace act_buff_scripts_test
