// Scripted runs of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi,
// level 82) opens the charge-day and level reward lists from the event list
// and claims from them. Each run ends with exit code 0 only when every
// `expect` of its script held; the floating messages it showed, the commands
// the server carried out and what the server credited are checked here.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='RewardListScripts.*'
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace act_reward_lists_scripts_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class RewardListScripts : public scripttest::DemoMultiScripts {
 protected:
  RewardListScripts() : DemoMultiScripts("events", "reward-list-scripts") {}
  long long claimed(const std::string& key) {
    return util::toInt(util::parseOrDiscarded(server->state().data(mage, key).value_or("{}"))["claimed"]);
  }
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

TEST_F(RewardListScripts, TheLevelListsFromTheEventList) {
  // The 50 rung's stock is gone in this run of the events (the run is known once the program's clock is).
  auto soldOut = [this](game::Client&) {
    const long long now = static_cast<long long>(std::floor(clock.now()));
    server->state().setData(0, "act27stock",
                            Json({{"run", now - now % (30 * 86400)}, {"taken", Json::array({0, 0, 100, 0, 0, 0})}}).dump());
  };
  Outcome r = run("act_level_lists.txt", soldOut);
  ASSERT_EQ(r.rc, 0) << r.tail();
  for (const char* command : {"getAllAct27RewardInfo", "getMyAct27Info", "getMyAct27Reward", "getAllAct10RewardInfo",
                              "getMyAct10Info", "getMyAct10Reward"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(r.shown("수령 성공!"));
  EXPECT_TRUE(r.shown("획득: 강화석*200"));
  EXPECT_TRUE(r.shown("40Lv 희귀 투구 획득"));
  EXPECT_TRUE(r.shown("40Lv 희귀 흉부 획득"));
  EXPECT_TRUE(r.shown("획득: 금화*50000"));
  // Two claims and the pass over the sold-out rung; one claim of the other list.
  EXPECT_EQ(claimed("act27"), 3);
  EXPECT_EQ(claimed("act10"), 1);
}

}  // namespace

}  // namespace act_reward_lists_scripts_test
