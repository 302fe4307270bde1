// A scripted run of the program, headless and fast, against a local server on
// the same game clock: the demo mage (the third character of demo-multi, VIP 1)
// opens the world exploration and the level exploration from the event list
// and makes one free try in each. The run ends with exit code 0 only when every
// `expect` of its script held; the messages it showed, the commands the server
// carried out and what the server kept are checked here.
//
// The screenshots of docs/images come from this run:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_events --gtest_filter='ExploreScripts.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

class ExploreScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    so.assetDir = AB_ASSET_DIR;
    so.demoAccounts = true;
    so.offerUpdates = true;
    so.broadcastInterval = 180;
    so.clock = &clock;
    server = std::make_unique<devserver::DevServer>(so);
    ASSERT_TRUE(server->start());
    // No stage battles: the loop rests, so the only requests are the screens'.
    server->setFault("pve", devserver::FaultSpec{devserver::Fault::Refusal, 0, "점검 중"});
    auto account = server->state().findAccount("local", "demo-multi");
    ASSERT_TRUE(account);
    auto heroes = server->state().playersOf(*account);
    ASSERT_EQ(heroes.size(), 3u);
    mage = heroes[2];
    server->state().updatePlayer(mage, [](Json& r) {
      r["ug"] = 500;
      r["mooncard"] = 3;
    });
  }
  void TearDown() override {
    server.reset();
    fs::remove_all(dir);
  }

  Outcome run(const std::string& script) {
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
  std::string tail(const Outcome& r) { return r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0); }

  std::string dir = coretest::scratchDir("explore-scripts");
  ForwardingClock clock;
  devserver::Options so;
  std::unique_ptr<devserver::DevServer> server;
  long long mage = 0;
};

TEST_F(ExploreScripts, TheExplorationsFromTheEventList) {
  Outcome r = run("act_explore.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"getGiftActivity", "checkActOpen2", "getAct32Info", "getAct32Reward",
                              "getAct20004Info", "getAct20004Reward"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  EXPECT_TRUE(shown(r, "획득: ")) << "each try credits its country's items";
  EXPECT_TRUE(shown(r, "수령 가능한 기념품이 없습니다"));
  // Free tries: no gems taken; each exploration kept one try.
  EXPECT_EQ(util::toNumber((*server->state().player(mage))["ug"]), 500);
  for (const char* key : {"act32", "act20004"})
    EXPECT_EQ(util::toInt(util::parseOrDiscarded(server->state().data(mage, key).value_or("{}"))["num"]), 1) << key;
}

}  // namespace
