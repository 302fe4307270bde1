// Paid buttons tapped again while their request waits, in a scripted run of
// the program against a local server that holds the two paid commands' replies:
// the shop's goods tapped twice and the jackpot draw (Activity64) three times
// each pay once. The server's record is compared before and after.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "app/script.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "util/json.h"

namespace paid_taps_scripts_test {

namespace {

using util::Json;

class PaidTapScripts : public scripttest::DemoMultiScripts {
 protected:
  PaidTapScripts() : DemoMultiScripts("events", "paid-tap-scripts") {}
};

TEST_F(PaidTapScripts, ASecondTapWhileThePurchaseWaitsPaysNothing) {
  state().updatePlayer(mage, [](Json& r) {
    r["ucoin"] = 1000000;
    r["ug"] = 1000;
  });
  // Each paid reply is held until the script has made all of its button's taps, as for a player on a slow
  // connection, however fast or loaded the machine: the frames between the first and the last tap go on
  // without waiting for the reply (the fast run otherwise waits up to a second a frame for it), and the
  // server answers once the frame after the last tap has begun. The steps are the script's own.
  app::Script script;
  {
    std::ifstream f(std::string(AB_TEST_DIR) + "/events/scripts/paid_taps.txt");
    std::stringstream text;
    text << f.rdbuf();
    std::string error;
    ASSERT_TRUE(app::parseScript(text.str(), script, error)) << error;
  }
  struct Taps {
    size_t first = SIZE_MAX, last = 0;
  };
  auto tapsOf = [&](const std::string& button) {
    Taps t;
    for (size_t i = 0; i < script.steps.size(); ++i)
      if (script.steps[i].kind == app::ScriptStep::Kind::Tap && script.steps[i].name == button) {
        t.first = std::min(t.first, i);
        t.last = i;
      }
    return t;
  };
  const Taps buy = tapsOf("btn_buy"), draw = tapsOf("btn_get");
  ASSERT_LT(buy.first, buy.last) << "two taps of the shop's button";
  ASSERT_LE(draw.first + 2, draw.last) << "three taps of the draw's button";
  std::atomic<size_t> stepsDone{0};  // read by the server's threads
  std::atomic<bool> heldAtLastTap[2] = {false, false};
  auto heldUntil = [&](const Taps& t, std::atomic<bool>& held) {
    return [&stepsDone, &held, last = t.last] {
      if (stepsDone.load() <= last) return false;
      held = true;  // still unanswered when the last tap was made
      return true;
    };
  };
  // The hold's limit only ends a run that never makes its taps.
  server->setFault("buyEquip", devserver::FaultSpec{devserver::Fault::Delay, 20, "", heldUntil(buy, heldAtLastTap[0])});
  server->setFault("getAct64Reward",
                   devserver::FaultSpec{devserver::Fault::Delay, 20, "", heldUntil(draw, heldAtLastTap[1])});
  beforeFrame = [&](app::App& a) {
    const size_t done = a.script() ? a.script()->stepsDone() : 0;
    stepsDone = done;
    auto between = [done](const Taps& t) { return done > t.first && done <= t.last; };
    return !between(buy) && !between(draw);
  };
  const Json bagBefore = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  const size_t piecesBefore = bagBefore["equips"].size();
  scripttest::Outcome r = run("paid_taps.txt");
  server->clearFaults();  // their holds read this test's locals
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_EQ(countIn(r.log, "devserver: buyEquip uid"), 1u);
  EXPECT_EQ(countIn(r.log, "devserver: getAct64Reward uid"), 1u);
  EXPECT_TRUE(heldAtLastTap[0]) << "the purchase was answered only after its second tap";
  EXPECT_TRUE(heldAtLastTap[1]) << "the draw was answered only after its third tap";
  const Json after = state().player(mage).value_or(Json::object());
  std::ifstream in(r.shots / "paid-taps-end.json");
  ASSERT_TRUE(in) << "the script's last dump";
  std::map<std::string, std::string> shownText;
  std::function<void(const Json&)> walk = [&](const Json& n) {
    if (!n.is_object()) return;
    if (n.contains("name") && n.contains("text")) shownText.emplace(n["name"].get<std::string>(), n["text"].get<std::string>());
    if (n.contains("children"))
      for (const auto& c : n["children"]) walk(c);
  };
  walk(Json::parse(in));
  EXPECT_EQ(shownText["lbm_zuanshi"], util::numText(util::toNumber(after["ug"])));
  EXPECT_EQ(shownText["lbm_coin"], util::numText(util::toNumber(after["ucoin"])));
  // One draw of 50 gems: what is left is 950 and the draw's prizes, never a second 50 less.
  EXPECT_GE(util::toNumber(after["ug"]), 950);
  const Json bag = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  EXPECT_EQ(bag["equips"].size(), piecesBefore + 1) << "one piece in the server's bag";
}

}  // namespace

}  // namespace paid_taps_scripts_test
