// Paid buttons tapped again while their request waits, in a scripted run of
// the program against a local server slowed down for the two paid commands:
// the shop's goods tapped twice and the jackpot draw (Activity64) three times
// each pay once. The server's record is compared before and after.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "util/json.h"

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
  // Slower than the fast run waits for the network before each frame (a second at most), so that the next
  // taps come while the request is on its way, as they do for a player on a slow connection: the shop's
  // second tap comes after one such wait, the draw's third after two; each keeps a margin of 1.5 s.
  server->setFault("buyEquip", devserver::FaultSpec{devserver::Fault::Delay, 2.5, ""});
  server->setFault("getAct64Reward", devserver::FaultSpec{devserver::Fault::Delay, 3.5, ""});
  const Json bagBefore = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  const size_t piecesBefore = bagBefore["equips"].size();
  scripttest::Outcome r = run("paid_taps.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_EQ(countIn(r.log, "devserver: buyEquip uid"), 1u);
  EXPECT_EQ(countIn(r.log, "devserver: getAct64Reward uid"), 1u);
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
