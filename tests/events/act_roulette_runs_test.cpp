// A scripted run of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi, level
// 82, VIP 1) opens the medal roulette from the event list, spins its free wheel
// once, trades medals in the exchange, then opens the rune roulette and spins it
// once, and picks a card of the lucky number. The run ends with exit code 0
// only when every `expect` of its script held; the server's records are
// checked here.
//
// The screenshots of docs/images come from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='RouletteScripts.*'
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace act_roulette_runs_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class RouletteScripts : public scripttest::DemoMultiScripts {
 protected:
  RouletteScripts() : DemoMultiScripts("events", "roulette-scripts") {}
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    server->state().updatePlayer(mage, [](Json& r) {
      r["ug"] = 2000;
      r["vippay"] = 100;
    });
    // Medals from earlier days, enough for the exchange's first row.
    server->state().setData(mage, "act13", Json({{"day", 0}, {"medals", 12}}).dump());
    // Lucky numbers from earlier days: 17 gathered, two phases claimed, in the server's cycle of 20.
    server->state().setData(mage, "act19", Json({{"day", 0}, {"v2", 17}, {"v4", 2}}).dump());
  }
};

TEST_F(RouletteScripts, TheRoulettesSpunOnce) {
  Outcome r = run("act_roulette.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getAct13Info", "getAct13Free", "Act13changexz", "getAct2001Cfg",
                              "getAct2001Info", "getAct2001Reward"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(shown(r, "획득: "));
  Json wheel = util::parseOrDiscarded(server->state().data(mage, "act13").value_or("{}"));
  EXPECT_EQ(wheel["used"], 1);
  EXPECT_EQ(wheel["medals"], 12 + 1 - 10) << "a medal for the spin, ten for the exchange";
  Json runes = util::parseOrDiscarded(server->state().data(mage, "act2001").value_or("{}"));
  EXPECT_EQ(runes["v1"], 1);
  EXPECT_EQ(runes["v2"], 0) << "the free spin used";
  EXPECT_EQ(runes["v3"], 5);
  // The wheel stopped in the sector of the reward map that holds the prize won (the stop angle is
  // c - 30 .. c + 30 with c = -60 x (sector - 1), after whole turns).
  const char* prizes[6] = {"강화석*50", "명성*30", "룬 조각*100", "강화석*80", "명성*200", "룬 조각*150"};
  int won = 0;
  for (int s = 1; s <= 6; ++s)
    if (r.messages.count(prizes[s - 1])) won = s;
  ASSERT_NE(won, 0) << "one prize of the map shown";
  std::ifstream in(r.shots / "act2001.json");
  ASSERT_TRUE(in) << "the dump of the rune roulette";
  const Json tree = Json::parse(in);
  std::optional<double> rotation;
  std::function<void(const Json&)> walk = [&](const Json& n) {
    if (n.value("name", "") == "img_dir") rotation = n.value("rotation", 0.0);
    for (const Json& c : n["children"]) walk(c);
  };
  walk(tree);
  ASSERT_TRUE(rotation) << "the pointer in the dump";
  const double off = std::remainder(*rotation - (-60.0 * (won - 1)), 360.0);
  EXPECT_LE(std::abs(off), 30.0) << "prize of sector " << won << ", pointer at " << *rotation;
  Json lucky = util::parseOrDiscarded(server->state().data(mage, "act19").value_or("{}"));
  EXPECT_EQ(lucky["v1"], 1) << "one pick of the lucky number";
  EXPECT_NE(r.log.find("devserver: getAct19One uid"), std::string::npos);
  EXPECT_EQ(util::toNumber((*server->state().player(mage))["ug"]), 2000)
      << "the spins and the pick were free";
}

}  // namespace

}  // namespace act_roulette_runs_test
