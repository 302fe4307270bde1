// The chat connection end to end against the local development server's chat
// socket: real sockets on loopback, the game clock advanced by hand. The
// socket connects in real time, so the pump sleeps a little between steps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "devserver/devserver.h"
#include "devserver/state.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "game/chat/chat.h"
#include "game/chat/chat_panel.h"
#include "platform/key_value_store.h"
#include "platform/socket_client.h"

namespace chat_devserver_test {

using namespace game;

namespace {

struct RecordingLog : RichTextLog {
  std::vector<std::vector<LogElement>> lines;
  void appendText(const util::Json&, const std::vector<LogElement>& elements) override {
    lines.push_back(elements);
  }
  bool has(const std::string& text) const {
    for (const auto& l : lines)
      for (const auto& e : l)
        if (e.text.text == text) return true;
    return false;
  }
};

// One player's chat: its connection over a real socket and the panel on it.
struct Player {
  long long uid;
  std::string address;
  util::ManualClock& clock;
  engine::Director& director;
  platform::MemoryStore store;
  RecordingLog world, club;
  Chat chat;
  std::unique_ptr<ChatPanel> panel;

  Player(long long id, std::string addr, util::ManualClock& c, engine::Director& d)
      : uid(id),
        address(std::move(addr)),
        clock(c),
        director(d),
        chat(
            d.getScheduler(), c, [&c] { return std::make_unique<platform::TcpSocketClient>(c); },
            ChatIdentity{[this] { return uid; }, [this] { return address; }, [] { return 0.0; }}) {
    ChatPanelServices s{clock, store, nullptr, {}, {}, {}, {}, {}, {}};
    panel = std::make_unique<ChatPanel>(chat, s);
    panel->init(world, club);
  }
};

struct Net {
  util::ManualClock clock;
  engine::Director director{clock};
  Net() {
    director.runWithScene(engine::Scene::create());
    director.tick();
  }
  // Steps game time by 0.05 s with a short real pause until done() or the step budget is used.
  bool pumpUntil(const std::function<bool()>& done, int steps = 400) {
    for (int i = 0; i < steps; ++i) {
      if (done()) return true;
      engine::advance(director, clock, 0.05);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
};

long long makePlayer(devserver::State& state, const std::string& name, int sex, long long guild) {
  long long account = state.createAccount("local", name, "unused");
  long long uid = state.createPlayer(account, {{"uname", name}, {"sex", sex}, {"cid", guild}, {"ulv", 1}});
  state.setSession(uid, "session-" + name);
  return uid;
}

std::string tempDir() {
  char tmpl[] = "/tmp/chat_e2e_XXXXXX";
  const char* d = mkdtemp(tmpl);
  return d ? d : "";
}

}  // namespace

TEST(ChatEndToEnd, AWorldLineFromOnePlayerReachesTheOther) {
  devserver::Options o;
  o.chatPort = 0;
  devserver::DevServer server(o);
  ASSERT_TRUE(server.start());
  long long a = makePlayer(server.state(), "철수", 1, 0);
  long long b = makePlayer(server.state(), "영희", 2, 0);
  std::string address = "127.0.0.1:" + std::to_string(server.chatPort());

  Net net;
  Player pa(a, address, net.clock, net.director);
  Player pb(b, address, net.clock, net.director);
  ASSERT_TRUE(net.pumpUntil([&] { return pa.chat.connected() && pb.chat.connected(); }));
  // Both authentication replies are in before the line is sent.
  net.pumpUntil([] { return false; }, 10);

  std::string box = "안녕하세요";
  ASSERT_TRUE(pa.panel->onSendButton(box));
  ASSERT_TRUE(net.pumpUntil([&] { return pb.world.has("안녕하세요"); }));
  EXPECT_TRUE(pb.world.has("철수"));
  EXPECT_EQ(pb.panel->recentUids().front(), std::to_string(a));
  // The sender sees its own line only when the server relays it back.
  EXPECT_TRUE(net.pumpUntil([&] { return pa.world.has("안녕하세요"); }));
}

TEST(ChatEndToEnd, AuthenticatesAgainAfterTheServerRestarts) {
  std::string dir = tempDir();
  ASSERT_FALSE(dir.empty());
  devserver::Options o;
  o.chatPort = 0;
  o.stateDir = dir;
  auto server = std::make_unique<devserver::DevServer>(o);
  ASSERT_TRUE(server->start());
  long long uid = makePlayer(server->state(), "민수", 1, 33);
  int port = server->chatPort();

  Net net;
  Player p(uid, "127.0.0.1:" + std::to_string(port), net.clock, net.director);
  ASSERT_TRUE(net.pumpUntil([&] { return p.chat.myClubId() == 33; }));
  EXPECT_TRUE(p.world.has("서버 연결 성공..."));

  // Locally the guild is gone; only a new authentication brings the server's id back.
  p.chat.updateClub(0);
  net.pumpUntil([] { return false; }, 5);
  server->stop();
  server.reset();
  ASSERT_TRUE(net.pumpUntil([&] { return !p.chat.connected(); }));
  EXPECT_TRUE(p.world.has("네트워크 오류，인터넷 연결 상태를 확인해주세요."));
  EXPECT_EQ(p.chat.myClubId(), 0);

  o.chatPort = port;
  server = std::make_unique<devserver::DevServer>(o);
  ASSERT_TRUE(server->start());
  double lostAt = net.clock.now();
  ASSERT_TRUE(net.pumpUntil([&] { return p.chat.myClubId() == 33; }, 400));
  // The client waited its 5 s before trying again.
  EXPECT_GE(net.clock.now() - lostAt, 4.9);
  server->stop();
  std::filesystem::remove_all(dir);
}

TEST(ChatEndToEnd, AGuildLineReachesTheGuildOnly) {
  devserver::Options o;
  o.chatPort = 0;
  devserver::DevServer server(o);
  ASSERT_TRUE(server.start());
  long long a = makePlayer(server.state(), "길드장", 1, 33);
  long long b = makePlayer(server.state(), "길드원", 2, 33);
  long long c = makePlayer(server.state(), "외부인", 1, 0);
  std::string address = "127.0.0.1:" + std::to_string(server.chatPort());

  Net net;
  Player pa(a, address, net.clock, net.director);
  Player pb(b, address, net.clock, net.director);
  Player pc(c, address, net.clock, net.director);
  ASSERT_TRUE(net.pumpUntil(
      [&] { return pa.chat.myClubId() == 33 && pb.chat.myClubId() == 33 && pc.chat.connected(); }));
  net.pumpUntil([] { return false; }, 10);

  pa.panel->onChannelButton();
  ASSERT_EQ(pa.panel->curChannel(), "club");
  std::string box = "길드 보스 갑시다";
  ASSERT_TRUE(pa.panel->onSendButton(box));
  ASSERT_TRUE(net.pumpUntil([&] { return pb.club.has("길드 보스 갑시다"); }));
  EXPECT_TRUE(pb.club.has("[길드]"));
  EXPECT_TRUE(pb.world.has("길드 보스 갑시다"));
  EXPECT_EQ(pb.panel->recentUidsClub().front(), std::to_string(a));
  EXPECT_NE(pb.chat.clubRecentChatTS(), 0);
  // The outsider's logs stay without it, also after the relay had time to reach it.
  net.pumpUntil([] { return false; }, 20);
  EXPECT_FALSE(pc.world.has("길드 보스 갑시다"));
  EXPECT_FALSE(pc.club.has("길드 보스 갑시다"));
}

}  // namespace chat_devserver_test
