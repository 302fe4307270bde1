// A scripted run of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi,
// level 82, VIP 1) opens the shop from the main screen, buys a piece for gold,
// refreshes the stock for gems, buys on the secret tab and buys gold once. The
// run ends with exit code 0 only when every `expect` of its script held; the
// floating messages it showed and what the server kept are checked here.
//
// The screenshots of docs/images come from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='ShopScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/timers.h"
#include "game/kit/dialog_manager.h"
#include "game/shell/game_ui.h"
#include "util/clock.h"

namespace shop_scripts_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class ShopScripts : public scripttest::DemoMultiScripts {
 protected:
  ShopScripts() : DemoMultiScripts("events", "shop-scripts") {}
};

TEST_F(ShopScripts, TheShopFromTheMainScreen) {
  state().updatePlayer(mage, [](Json& r) {
    r["ucoin"] = 1000000;
    r["ug"] = 1000;
  });
  const Json bagBefore = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  const size_t piecesBefore =
      bagBefore.is_object() && bagBefore["equips"].is_array() ? bagBefore["equips"].size() : 0;
  Outcome r = run("shop.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "아이템：")) << "the piece's purchase message";
  EXPECT_TRUE(shown(r, "10개 구매 성공")) << "the secret goods' purchase message";
  EXPECT_TRUE(shown(r, "금화 +82000"));
  EXPECT_EQ(countIn(r.log, "devserver: buyEquip uid"), 1u);
  EXPECT_EQ(countIn(r.log, "devserver: resetShop1 uid"), 1u);
  EXPECT_EQ(countIn(r.log, "devserver: buyEquipNew uid"), 1u);
  EXPECT_EQ(countIn(r.log, "devserver: buyCoin uid"), 1u);
  const Json after = state().player(mage).value_or(Json::object());
  EXPECT_EQ(after["ug"], 975) << "the refresh's 25 gems; the first gold purchase is free";
  EXPECT_EQ(after["buycoin"], 1);
  const Json bag = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  EXPECT_EQ(bag["equips"].size(), piecesBefore + 1) << "the piece is in the server's bag";
  const Json shop = util::parseOrDiscarded(state().data(mage, "shop").value_or("{}"));
  EXPECT_EQ(shop["reset"], 1);
}

TEST_F(ShopScripts, TheMarket) {
  state().updatePlayer(mage, [](Json& r) {
    r["ucoin"] = 1000000;
    r["ug"] = 1000;
  });
  Outcome r = run("market.txt", [](game::Client& c) {
    // The test's entry to the market, which the manor screen's button opens, once the entry's own
    // dialogs are closed.
    c.scheduler().performWithDelayGlobal([&c] { c.dialogManager().showDialog("ManorMarket"); }, 6.0);
  });
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "10개 구매 성공"));
  EXPECT_EQ(countIn(r.log, "devserver: buyEquipNew uid"), 1u);
  EXPECT_EQ(countIn(r.log, "devserver: resetShopSM uid"), 1u);
  EXPECT_EQ(state().player(mage).value()["ug"], 975);
  const Json shop = util::parseOrDiscarded(state().data(mage, "shop").value_or("{}"));
  EXPECT_EQ(shop["reset1"], 1);
}

}  // namespace

}  // namespace shop_scripts_test
