// Scripted runs of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi,
// level 82, VIP 1) opens the monthly card's page, the growth fund, the charge
// ladder, a charge milestone and the charge-point package from the event list and claims from them. Each run ends with exit code 0 only when
// every `expect` of its script held; the floating messages it showed, the
// commands the server carried out and what the server credited are checked here.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='ActClaimScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace act_claims_scripts_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class ActClaimScripts : public scripttest::DemoMultiScripts {
 protected:
  ActClaimScripts() : DemoMultiScripts("events", "act-claim-scripts") {}
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    server->state().updatePlayer(mage, [](Json& r) {
      r["ug"] = 500;
      r["mooncard"] = 3;
    });
  }
};

TEST_F(ActClaimScripts, TheMonthlyCardFromTheEventList) {
  Outcome r = run("act_claims.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity", "checkActOpen2", "getAct23Info", "getAct23Reward"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  // The first claim of the card: the three boxes; the second the same day is refused.
  EXPECT_TRUE(shown(r, "획득: 젬*100"));
  EXPECT_TRUE(shown(r, "획득: 금화*100000"));
  EXPECT_TRUE(shown(r, "획득: 은 열쇠*5"));
  EXPECT_TRUE(shown(r, "오늘은 이미 월간 카드 보상을 수령하셨습니다."));
  Json record = *server->state().player(mage);
  EXPECT_EQ(util::toNumber(record["ug"]), 500 + 100);
  EXPECT_EQ(util::toInt(record["mooncard"]), 2);
}

TEST_F(ActClaimScripts, TheGrowthFundFromTheEventList) {
  server->state().updatePlayer(mage, [](Json& r) { r["ug"] = 1200; });
  Outcome r = run("growth_fund.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity2", "checkActOpen2", "getAct24Info", "getAct24Buy", "getAct24Reward"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(shown(r, "성장기금을 우선 구매해주세요.o(-.-)o"));
  EXPECT_TRUE(shown(r, "획득: 장비 재료*100"));
  EXPECT_TRUE(shown(r, "획득: 젬*750"));
  EXPECT_TRUE(shown(r, "이미 수령 가능한 자금을 모두 수령하셨습니다."));
  // Level 82 reaches all fourteen rungs (100 + 50 per rung after the first).
  Json record = *server->state().player(mage);
  EXPECT_EQ(util::toNumber(record["ug"]), 1200 - 999 + 5950);
}

TEST_F(ActClaimScripts, TheChargeLadderFromTheEventList) {
  server->state().updatePlayer(mage, [](Json& r) { r["vippay"] = 100; });
  Outcome r = run("act_ladders.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity2", "checkActOpen2", "getAct20AllRewardInfo", "getAct20UgInfo",
                              "getAct20UgReward"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(shown(r, "획득: 강화석*100"));
  EXPECT_TRUE(shown(r, "획득: 금화*50000"));
  EXPECT_TRUE(shown(r, "수령 가능한 보상이 없습니다."));
  EXPECT_EQ(util::toInt(util::parseOrDiscarded(server->state().data(mage, "act20").value_or("{}"))["claimed"]), 1);
}

TEST_F(ActClaimScripts, AChargeMilestoneFromTheEventList) {
  server->state().updatePlayer(mage, [](Json& r) { r["vippay"] = 500; });
  Outcome r = run("act_milestones.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity2", "checkActOpen2", "getAct50Info", "getAct50Reward"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(shown(r, "획득: 젬*50"));
  EXPECT_TRUE(shown(r, "획득: 강화석*200"));
  EXPECT_EQ(util::toNumber((*server->state().player(mage))["ug"]), 500 + 50);
}

TEST_F(ActClaimScripts, TheChargePointPackageFromTheEventList) {
  server->state().updatePlayer(mage, [](Json& r) { r["vippay"] = 1000; });
  Outcome r = run("act_charge_points.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity2", "checkActOpen2", "getAct14Info", "getAct14Reward", "getAct14Gift"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(shown(r, "획득: 강화석*100"));
  EXPECT_TRUE(shown(r, "패키지를 더 수령한 뒤에 받을 수 있습니다."));
  EXPECT_EQ(util::toInt(util::parseOrDiscarded(server->state().data(mage, "act14").value_or("{}"))["claimed"]), 1);
}

}  // namespace

}  // namespace act_claims_scripts_test
