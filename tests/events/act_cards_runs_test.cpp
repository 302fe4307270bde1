// A scripted run of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi, level
// 82, VIP 1) opens the mystery gift from the event list's special tab, turns the
// middle card and buys its offer, then opens a card of the card opening and buys it. The run ends with exit code 0 only when every
// `expect` of its script held; the server's records are checked here.
//
// The screenshot of docs/images comes from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='CardScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace act_cards_runs_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class CardScripts : public scripttest::DemoMultiScripts {
 protected:
  CardScripts() : DemoMultiScripts("events", "card-scripts") {}
  void SetUp() override {
    DemoMultiScripts::SetUp();
    if (HasFatalFailure()) return;
    server->state().updatePlayer(mage, [](Json& r) {
      r["ug"] = 2000;
      r["vippay"] = 100;
    });
  }
};

TEST_F(CardScripts, AMysteryGiftTurnedAndBought) {
  Outcome r = run("act_cards.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getMidAutumnInfo", "viewMidAutumnGift", "buyMidAutumnGift", "getAct9CardInfo",
                              "openAct9Card", "buyAct9Card"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(shown(r, "획득") || shown(r, "신화 획득："));
  Json draw = util::parseOrDiscarded(server->state().data(mage, "act3").value_or("{}"));
  EXPECT_EQ(draw["midnum"], 1);
  EXPECT_EQ(draw["midgift"], 0) << "bought";
  EXPECT_LT(util::toNumber((*server->state().player(mage))["ug"]), 2000);
  Json opened = util::parseOrDiscarded(server->state().data(mage, "act9").value_or("{}"));
  EXPECT_EQ(opened["num"], 1);
  EXPECT_EQ(opened["itemid"], 0) << "bought";
}

}  // namespace

}  // namespace act_cards_runs_test
