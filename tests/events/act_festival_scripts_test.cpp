// A scripted run of the program, headless and fast, against a local server on
// the same game clock: the demo mage opens the holiday foods from the event
// list's special tab, makes a combination and hands one food in on its detail
// sheet, finds the national-day sheet refusing a collectible it lacks, then
// exchanges pumpkins and hands a minion in on the Halloween sheet.
//
// The screenshots of docs/images come from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='FestivalScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace act_festival_scripts_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class FestivalScripts : public scripttest::DemoMultiScripts {
 protected:
  FestivalScripts() : DemoMultiScripts("events", "festival-scripts") {}
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    server->state().setData(mage, "act6", Json({{"counts", Json::array({1, 2, 1, 1, 1})}}).dump());
    server->state().setData(mage, "act15", Json({{"minions", 12}, {"chiefs", 3}, {"candies", 5}}).dump());
  }
};

TEST_F(FestivalScripts, TheHolidayFoodsAndTheNationalDayCollectibles) {
  Outcome r = run("act_festival.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity2", "checkActOpen2", "getChihuoInfo", "getChihuoComb",
                              "getChihuoReward", "getGuoqingInfo", "getGuoqingReward", "getAct15Info",
                              "Act15changeNanGua"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(shown(r, "수집품이 부족합니다."));
  Json foods = util::parseOrDiscarded(server->state().data(mage, "act6").value_or("{}"));
  EXPECT_EQ(foods["counts"], Json::array({0, 0, 0, 1, 1}));
  EXPECT_TRUE(shown(r, "Y(^o^)Y 캔디 6개 획득")) << "the candies exchange 1 granted";
  EXPECT_EQ(countIn(r.log, "devserver: getChihuoReward uid"), 2u) << "one refused, one granted";
  EXPECT_EQ(countIn(r.log, "devserver: getGuoqingReward uid"), 1u);
  EXPECT_TRUE(shown(r, "획득: 금화*200000"));
  EXPECT_TRUE(shown(r, "획득: 금화*20000"));
  Json pumpkins = util::parseOrDiscarded(server->state().data(mage, "act15").value_or("{}"));
  EXPECT_EQ(pumpkins["minions"], 1);
  EXPECT_EQ(pumpkins["chiefs"], 1);
  EXPECT_EQ(pumpkins["candies"], 11);
}

}  // namespace

}  // namespace act_festival_scripts_test
