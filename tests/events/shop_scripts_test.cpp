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

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "../core/core_fixture.h"
#include "app/app.h"
#include "app/client_host.h"
#include "app/game_start.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "engine/drawables.h"
#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/core/timers.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/shell/game_ui.h"
#include "util/clock.h"

namespace {

namespace fs = std::filesystem;
using util::Json;

// The server runs on the program's clock, which exists only once the program does.
class ForwardingClock final : public util::Clock {
 public:
  const util::Clock* target = nullptr;
  double now() const override { return target ? target->now() : base_.now(); }
  double elapsed() const override { return target ? target->elapsed() : 0; }

 private:
  util::ManualClock base_;
};

struct Outcome {
  int rc = -1;
  std::set<std::string> messages;  // every floating message shown
  std::string log;
};

class ShopScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    so.assetDir = AB_ASSET_DIR;
    so.demoAccounts = true;
    so.offerUpdates = true;
    so.broadcastInterval = 180;
    so.clock = &clock;
    server = std::make_unique<devserver::DevServer>(so);
    ASSERT_TRUE(server->start());
    server->setFault("pve", devserver::FaultSpec{devserver::Fault::Refusal, 0, "점검 중"});
    auto account = server->state().findAccount("local", "demo-multi");
    ASSERT_TRUE(account);
    auto heroes = server->state().playersOf(*account);
    ASSERT_EQ(heroes.size(), 3u);
    mage = heroes[2];
  }
  void TearDown() override {
    server.reset();
    fs::remove_all(dir);
  }
  devserver::State& state() { return server->state(); }
  void setData(const std::string& key, const Json& value) { state().setData(mage, key, value.dump()); }

  Outcome run(const std::string& script, const std::function<void(game::Client&)>& entered = {}) {
    Outcome r;
    fs::create_directories(dir);
    const char* shots = std::getenv("AB_SHOTS_DIR");
    fs::path shotsDir = shots && *shots ? fs::path(shots) : fs::path(dir) / "shots";
    fs::create_directories(shotsDir);
    fs::path before = fs::current_path();
    fs::current_path(shotsDir);  // the script's shots land here
    coretest::LogCapture log;
    {
      app::Options o;
      o.headless = true;
      o.fast = true;
      o.dataDir = dir + "/data";
      o.assets = AB_ASSET_DIR;
      o.art = AB_ART_DIR;
      o.configUrl = server->configUrl();
      o.script = std::string(AB_TEST_DIR) + "/events/scripts/" + script;
      app::App a(o);
      std::unique_ptr<game::ClientHost> host;
      bool done = false;
      a.startGame = [&](app::App& self) {
        clock.target = &self.clock();
        app::startClient(self, host);
        auto settle = self.beforeFastFrame;
        self.beforeFastFrame = [&, settle] {
          if (settle) settle();
          game::Client* c = host ? host->client() : nullptr;
          if (!c || !c->shell().loaded) return;
          for (const auto& n : c->messageManager().messageList()) {
            if (auto* l = dynamic_cast<engine::Label*>(n.get()))
              r.messages.insert(l->getString());
            else
              r.messages.insert(game::richTextPlain(*n));
          }
          if (!done && c->shellService().entered()) {
            done = true;
            if (entered) entered(*c);
          }
        };
      };
      r.rc = a.run();
      host.reset();
      clock.target = nullptr;
    }
    fs::current_path(before);
    r.log = log.text();
    return r;
  }
  bool shown(const Outcome& r, const std::string& text) {
    for (const auto& m : r.messages)
      if (m.find(text) != std::string::npos) return true;
    return false;
  }
  static size_t countIn(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + needle.size())) ++n;
    return n;
  }
  std::string tail(const Outcome& r) { return r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0); }

  std::string dir = coretest::scratchDir("shop-scripts");
  ForwardingClock clock;
  devserver::Options so;
  std::unique_ptr<devserver::DevServer> server;
  long long mage = 0;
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
