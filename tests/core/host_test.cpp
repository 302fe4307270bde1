// The program's host of the client: start-up on real desktop services and
// the restart that replaces the client at the next frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/wiring/wiring.h"
#include "tests/core/core_fixture.h"
#include "game/kit/alert_manager.h"
#include "game/kit/message_manager.h"
#include "app/client_host.h"
#include "game/core/startup.h"

namespace host_test {

using namespace coretest;

namespace {

TEST(Host, StartsTheClientAndRebuildsItOnRestart) {
  util::ManualClock clock;
  engine::Director director(clock);
  director.setWinSize({768, 1024});
  director.runWithScene(engine::Scene::create());  // the program's own first scene
  const std::string dir = scratchDir("host");
  std::filesystem::create_directories(dir);
  int exits = 0;
  {
    game::ClientSettings settings;
    settings.serverUrlRel = "http://127.0.0.1:9/p11/serverconfig.php";
    settings.serverUrlDev = "http://127.0.0.1:9/p11/serverconfig_dev.php";
    game::ClientHost host(director, clock,
                          {AB_ASSET_DIR, dir + "/download", dir + "/store.sqlite", settings, true, [&] { ++exits; }, ""});
    host.start();
    game::Client* first = host.client();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->config().serverUrl_dev, "http://127.0.0.1:9/p11/serverconfig_dev.php");
    // The first start of the process: the background even though a scene ran before.
    EXPECT_NE(director.getRunningScene()->getChildByName(game::Startup::kBackgroundName), nullptr);
    engine::advance(director, clock, 0.5);  // the splash is on screen
    host.onBack();
    EXPECT_NE(first->alertManager().curAlert(), nullptr);
    host.onActive();
    EXPECT_EQ(first->alertManager().curAlert(), nullptr);

    host.restart();
    EXPECT_EQ(host.client(), first);  // not from inside the call
    engine::advance(director, clock, 1.0 / 60);
    ASSERT_NE(host.client(), nullptr);
    EXPECT_EQ(director.sceneCount(), 1u);
    EXPECT_EQ(director.getRunningScene()->getChildByName(game::Startup::kBackgroundName), nullptr);
    engine::advance(director, clock, 2);  // the old splash's sequence never calls the old client
    EXPECT_EQ(host.client()->errorTrapper().reported().size(), 0u);
  }
  std::filesystem::remove_all(dir);
  EXPECT_EQ(exits, 0);
}

TEST(Host, DestroyingTheClientTakesItsLayersOffTheStage) {
  Services s;
  s.director.runWithScene(engine::Scene::create());
  auto client = game::makeClient(s.services());
  client->alertManager().ok("t", {client->RTE("m")});
  client->messageManager().show("메시지");
  client->errorTrapper().trap("crash", true, std::string("t"));
  EXPECT_EQ(s.director.getRunningScene()->getChildrenCount(), 3u);
  client.reset();
  EXPECT_EQ(s.director.getRunningScene()->getChildrenCount(), 0u);
  engine::advance(s.director, s.clock, 5);
}

}  // namespace

}  // namespace host_test
