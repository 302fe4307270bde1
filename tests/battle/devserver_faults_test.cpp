// The battle loop alone (no tab, no widget) over the real HTTP client against
// the local server's fault modes: a dropped connection, a truncated reply, a
// reply that is not JSON and a reply delayed past the HTTP time-out each rest
// 30 s with "네트워크 오류..", and the next battle follows.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "game/wiring/wiring.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "game/battle/battle_loop.h"
#include "game/battle/map.h"
#include "game/core/client.h"
#include "game/data/user.h"
#include "platform/audio.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/phone_bridge.h"
#include "tests/battle/battle_fixture.h"
#include "util/clock.h"

namespace devserver_faults_test {

namespace {

constexpr double kTransferSeconds = 0.6;

struct NetRig {
  util::ManualClock clock;
  engine::Director director{clock};
  // A short transfer limit, so that the delayed reply's case waits out little
  // real time; the other faults are answered well within it.
  platform::CurlHttpClient http{platform::HttpOptions{kTransferSeconds, 1.0, 0}};
  platform::MemoryStore store;
  std::string dl = (std::filesystem::temp_directory_path() / "ab-battle-net-dl").string();
  platform::FileUtils files{AB_ASSET_DIR, dl};
  platform::RecordingAudio audio;
  platform::RecordingPhoneBridge phone;
  std::unique_ptr<devserver::DevServer> server;
  std::unique_ptr<game::Client> client;
  battletest::RecordingHost host;
  std::unique_ptr<game::Map> map;
  std::unique_ptr<game::BattleLoop> loop;

  NetRig() {
    devserver::Options o;
    o.assetDir = AB_ASSET_DIR;
    o.clock = &clock;
    o.battleSeed = 3;
    o.chatPort = 0;
    server = std::make_unique<devserver::DevServer>(o);
    EXPECT_TRUE(server->start());
    long long account = server->state().createAccount("local", "net-battle", "unused");
    long long uid = server->state().createPlayer(
        account, {{"uname", "용사"}, {"ujob", 1}, {"usex", 1}, {"ulv", 5}, {"umid", 1}, {"nowmid", 1}});
    server->state().setSession(uid, "k");
    client = game::makeClient(game::ClientServices{director, clock, http, store, files, audio, phone, nullptr,
                                                   game::TargetPlatform::Other, [] {}, {}});
    director.runWithScene(engine::Scene::create());
    director.tick();
    client->user().uid = uid;
    client->user().uidkey = "k";
    client->user().uname = "용사";
    client->user().server = {{"url", server->commandUrl()}};
    battletest::Rig::tables(client->configData());
    map = std::make_unique<game::Map>(*client);
    map->mapid = 1;
    loop = std::make_unique<game::BattleLoop>(*client);
    loop->setHost(&host);
    loop->setMap(map.get());
    loop->start();
  }
  ~NetRig() {
    loop.reset();
    map.reset();
    client.reset();
    server.reset();
    std::filesystem::remove_all(dl);
  }
  // Real time passes for the sockets; game time only in small frames.
  bool pumpUntil(const std::function<bool()>& done, double seconds = 6) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
      engine::advance(director, clock, 0.01, 0.01);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  }
  std::string restText() {
    auto l = loop->waitRichText.lock();
    return l && !l->elements.empty() ? l->elements[0].text : "";
  }
};

}  // namespace

TEST(BattleLoopNet, ServerFaultModesRestThirtySecondsAndTheNextBattleFollows) {
  struct Case {
    const char* name;
    devserver::FaultSpec fault;
  };
  const Case cases[] = {
      {"dropped", {devserver::Fault::Drop, 0, ""}},
      {"truncated", {devserver::Fault::Truncated, 0, ""}},
      {"not JSON", {devserver::Fault::NotJson, 0, ""}},
      {"delayed past the time-out", {devserver::Fault::Delay, 2.5 * kTransferSeconds, ""}},
  };
  for (const auto& c : cases) {
    NetRig r;
    r.server->setFault("pve", c.fault);
    r.loop->startNextBattle();
    ASSERT_TRUE(r.pumpUntil([&] { return r.loop->battleState == game::BattleState::Resting; })) << c.name;
    EXPECT_EQ(r.restText(), "네트워크 오류..") << c.name;
    r.server->clearFaults();
    // 31 ticks later the next request goes out and is played.
    engine::advance(r.director, r.clock, 31, 0.25);
    EXPECT_TRUE(r.pumpUntil([&] { return r.loop->battleState == game::BattleState::Playing; })) << c.name << " " << r.restText();
  }
}

}  // namespace devserver_faults_test
