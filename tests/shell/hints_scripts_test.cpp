// Every tutorial hint with a dialog shown once by playing, headless and fast, against a local
// server on the same game clock: the demo mage (the third character of demo-multi) at level 120
// without an advanced class, every stage open (the newest region's boss is far above the hero),
// a legendary weapon its only worn piece and a mail holding a rune; the server has seen no hint of the mage.
// The run ends with exit code 0 only when every `expect` of its script held; the server's
// record of the hints is checked here.
#include <gtest/gtest.h>

#include <string>

#include "tests/core/demo_scripts.h"
#include "devserver/social/social_state.h"
#include "util/json.h"

namespace hints_scripts_test {

namespace {

using scripttest::Outcome;
using util::Json;

class HintScripts : public scripttest::DemoMultiScripts {
 protected:
  HintScripts() : DemoMultiScripts("shell", "hint-scripts") {}
};

TEST_F(HintScripts, EveryHintOnceInPlay) {
  state().updatePlayer(mage, [](Json& r) {
    r["ulv"] = 120;
    r["senior"] = 0;
    r["umid"] = 80;
    r["nowmid"] = 80;
  });
  Json bag = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  ASSERT_TRUE(bag.is_object());
  bool weapon = false;
  for (auto& e : bag["equips"]) {
    if (util::toInt(e["euser"]) != 1) continue;
    if (util::toInt(e["etype"]) == 1) {
      e["star"] = 4;  // a legendary piece of level 30 or more can be polished
      weapon = util::toInt(e["lv"]) >= 30;
    } else {
      e["euser"] = 0;  // only the weapon worn: the last region's boss wins
    }
  }
  ASSERT_TRUE(weapon) << "the mage wears no weapon of level 30 or more";
  setData("bag", bag);
  devserver::deliverMail(state(), mage, {{"mtype", 0}, {"mcontent", "룬 선물입니다."}, {"itemid", 3011}, {"count", 1}},
                         static_cast<long long>(clock.now()));

  Outcome r = run("hints.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);

  // Each of the eighteen hints was seen once, the first boss step among them; the growth
  // mission has no dialog and is not among them.
  const char* const keys[] = {"battle", "map",         "skill",     "skillupgrade", "partner", "powerEle",
                              "senior", "enchant",     "melt",      "skillupgradeBag", "delequipnew", "suit",
                              "crossBattle", "abyss",  "build1",    "build2",       "build3"};
  Json g = util::parseOrDiscarded(state().data(mage, "guide").value_or("{}"));
  for (const char* k : keys) EXPECT_EQ(util::toInt(g[k]), 1) << k;
  EXPECT_EQ(util::toInt(g["boss"]), 1);
  EXPECT_EQ(countIn(r.log, "devserver: viewGuide uid"), 18u);
}

}  // namespace

}  // namespace hints_scripts_test
