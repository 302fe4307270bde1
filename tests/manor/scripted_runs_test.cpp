// Scripted runs of the manor, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi) at
// hero level 40, with a main castle at level 6, building materials in the bag
// and the manor's hints seen. The server holds the stage battles off (the loop
// rests). Each run ends with exit code 0 only when every `expect` of its
// script held; the floating messages it showed, the commands the server
// carried out and the server's state afterwards are checked here.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_manor --gtest_filter='ManorScripts.*'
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
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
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

class ManorScripts : public ::testing::Test {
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
      o.script = std::string(AB_TEST_DIR) + "/manor/scripts/" + script;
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

  std::string dir = coretest::scratchDir("manor-scripts");
  ForwardingClock clock;
  devserver::Options so;
  std::unique_ptr<devserver::DevServer> server;
  long long mage = 0;
};

TEST_F(ManorScripts, UpgradeSpeedUpResearchAndDispatch) {
  state().updatePlayer(mage, [](Json& r) {
    r["ulv"] = 40;
    r["ucoin"] = 200000;
    r["ug"] = 500;
  });
  setData("guide", Json{{"build1", 1}, {"build2", 1}, {"build3", 1}});
  setData("manor", Json{{"build1", 6}, {"build2", 1}, {"build4", 1}, {"build5", 1}});
  Json bag = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  ASSERT_TRUE(bag.is_object());
  bag["items"]["81"] = 100;
  bag["items"]["82"] = 100;
  setData("bag", bag);

  Outcome r = run("manor.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  // The materials of smithy level 2 (cfg_build), the speed-up of its four minutes, the research's gold.
  EXPECT_TRUE(shown(r, "-목재*40"));
  EXPECT_TRUE(shown(r, "-석재*32"));
  EXPECT_TRUE(shown(r, "-젬*10"));
  EXPECT_TRUE(shown(r, "-대량의 금화*50000"));
  for (const char* command : {"getMyBuildInfo", "upBuildOther", "quickBuilding", "upBuildSkill", "setPartnerBuild"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;

  // The server's side: charged once each, the smithy built, the research and the mining under way.
  Json p = state().player(mage).value();
  EXPECT_EQ(p["ug"], 490);
  EXPECT_EQ(p["ucoin"], 150000);
  Json b = util::parseOrDiscarded(state().data(mage, "bag").value_or("{}"));
  EXPECT_EQ(b["items"]["81"], 60);
  EXPECT_EQ(b["items"]["82"], 68);
  Json m = util::parseOrDiscarded(state().data(mage, "manor").value_or("{}"));
  EXPECT_EQ(m["build2"], 2);
  EXPECT_EQ(m["building"], 0);
  EXPECT_EQ(m["build4id"], 1);
  EXPECT_EQ(m["build5type"], 1);
  EXPECT_EQ(m["partner"], 101);
}

}  // namespace
