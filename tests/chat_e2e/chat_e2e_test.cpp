// Whole clients in one process against one local server: each has its own
// director, hand-advanced clock, real HTTP and storage, enters the game the
// way the shell does and reaches the chat through the battle screen. The
// sockets and the server run in real time, so every frame of game time is
// followed by a short real pause, and every wait has a real-time limit so a
// failure ends the test instead of hanging it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/wiring/wiring.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/touch.h"
#include "game/battle/battle_ui.h"
#include "game/chat/chat_panel.h"
#include "game/chat/chat_ui.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/kit/dialog_manager.h"
#include "game/core/platform_bridge.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_text_scroll.h"
#include "game/data/user.h"
#include "game/shell/game_ui.h"
#include "game/login/login_ui.h"
#include "game/shell/settings.h"
#include "platform/audio.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/phone_bridge.h"
#include "ui/edit_box.h"
#include "ui/layout_loader.h"
#include "ui/text_input.h"

namespace chat_e2e_test {

namespace {

namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr long long kGuild = 1;  // "새벽 기사단" of the local world

std::string tempDir(const char* name) {
  std::string tmpl = (fs::temp_directory_path() / (std::string("ab-chat-e2e-") + name + "-XXXXXX")).string();
  const char* d = mkdtemp(tmpl.data());
  return d ? d : "";
}

// Collects what is logged while it lives.
class LogCapture {
 public:
  LogCapture() : old_(std::clog.rdbuf(buf_.rdbuf())) {}
  ~LogCapture() { std::clog.rdbuf(old_); }
  size_t count(const std::string& needle) const {
    const std::string t = buf_.str();
    size_t n = 0;
    for (size_t p = t.find(needle); p != std::string::npos; p = t.find(needle, p + needle.size())) ++n;
    return n;
  }

 private:
  std::ostringstream buf_;
  std::streambuf* old_;
};

// A player of the local world with a live session, as a login would leave it.
struct Account {
  long long uid = 0;
  std::string key;
  std::string name;
  int sex = 1;
  long long guild = 0;  // `cid`: 0 = no guild
};

Account makePlayer(devserver::State& state, const std::string& name, int sex, long long guild) {
  Account a;
  long long account = state.createAccount("local", "acct-" + name, "unused");
  a.uid = state.createPlayer(account, {{"uname", name}, {"sex", sex}, {"ujob", 1}, {"ulv", 10}, {"cid", guild},
                                       {"ucoin", 1000}, {"ug", 100}, {"bag", 100}, {"zhanli", 500}});
  a.key = "session-" + std::to_string(a.uid);
  state.setSession(a.uid, a.key);
  a.name = name;
  a.sex = sex;
  a.guild = guild;
  return a;
}

// One whole client: its own engine, clock and services over real HTTP.
struct Player {
  util::ManualClock clock;
  engine::Director director{clock};
  platform::CurlHttpClient http;
  platform::MemoryStore store;
  std::string downloadDir = tempDir("dl");
  platform::FileUtils files{AB_ASSET_DIR, downloadDir};
  platform::RecordingAudio audio;
  platform::RecordingPhoneBridge phone;
  ui::TextInputFocus keyboard;  // the program's keyboard, as the app hands it to the layouts
  std::unique_ptr<game::Client> client;
  Account account;

  Player() {
    director.setWinSize({640, 960});
    client = game::makeClient(game::ClientServices{
        director, clock, http, store, files, audio, phone, nullptr, game::TargetPlatform::Other, [] {}, {}});
    client->layouts().setTextInputFocus(&keyboard);
    director.runWithScene(engine::Scene::create());
    director.tick();
    client->loginUI().loadCfgData();
    client->platform().platformType = "local";
  }
  ~Player() {
    client.reset();
    fs::remove_all(downloadDir);
  }

  // The end of the login sequence: the chosen world, the session, the player record handed to the shell.
  void enter(const devserver::DevServer& server, const Account& a) {
    account = a;
    // The configuration endpoint the login went through (the entry's event list asks it for the news).
    client->config().serverUrl_rel = server.configUrl();
    client->config().serverUrl_dev = server.configUrl(true);
    client->user().server = {{"url", server.commandUrl()},
                             {"index", 1},
                             {"chatserver", "127.0.0.1:" + std::to_string(server.chatPort())}};
    client->user().uid = a.uid;
    client->user().uidkey = a.key;
    util::Json uinfo = {{"uid", a.uid}, {"uname", a.name}, {"ujob", 1}, {"sex", a.sex}, {"ulv", 10},
                        {"ucoin", 1000}, {"ug", 100}, {"bag", 100}, {"zhanli", 500}, {"vip", 0},
                        {"cid", a.guild}};
    client->loginUI().hooks.onLoadUinfo(uinfo);
    client->gameUI().doEnterGame();
  }

  game::GameUI& game() { return client->gameUI(); }
  game::ChatUI* chatUI() { return game::battleUI(*client).chatUI; }
  game::Chat* chat() { return chatUI() ? &chatUI()->chat() : nullptr; }
  bool connected() { return chat() && chat()->connected(); }

  void frame() {
    http.waitForActivity(1);
    engine::advance(director, clock, kFrame);
  }

  static bool logHas(game::RichTextScroll& log, const std::string& text) {
    for (const auto& l : log.lines())
      for (const auto& e : l.arg)
        if (e.text.text.find(text) != std::string::npos) return true;
    return false;
  }
  bool worldHas(const std::string& text) { return chatUI() && logHas(chatUI()->view().worldChatRTS(), text); }
  bool clubHas(const std::string& text) { return chatUI() && logHas(chatUI()->view().clubChatRTS(), text); }
  size_t worldCount(const std::string& text) {
    size_t n = 0;
    if (!chatUI()) return 0;
    for (const auto& l : chatUI()->view().worldChatRTS().lines())
      for (const auto& e : l.arg)
        if (e.text.text.find(text) != std::string::npos) ++n;
    return n;
  }

  // A tap on the middle of a widget, as a finger does it.
  void tap(engine::Node* n) {
    engine::Size s = n->getContentSize();
    director.touches().tap(n->convertToWorldSpace({s.width / 2, s.height / 2}));
  }
  // Says a line as a player does: the battle tab in chat mode (dialogs out of
  // the way), a tap on the input box, the keys, a tap on the send button.
  void say(const std::string& text) {
    client->dialogManager().closeAllDialog();
    if (game().getCurUIName() != "battleUI") game().switchTo("battleUI");
    game::BattleUI& battle = game::battleUI(*client);
    if (!battle.inChatMode) tap(ui::find(battle.ui.get(), "btn_chat"));
    tap(&chatUI()->view().editBox());
    keyboard.insertText(text);
    tap(ui::find(battle.ui.get(), "btn_do_send"));
  }
};

// Runs a frame of every player (each followed by a short real pause) until
// done() holds or the real-time limit passes.
bool pumpUntil(const std::vector<Player*>& players, const std::function<bool()>& done, double realLimit = 15) {
  const auto end = Steady::now() + std::chrono::duration<double>(realLimit);
  while (!done()) {
    if (Steady::now() > end) return false;
    for (Player* p : players) p->frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// Game time on every player's clock, with the network given its real time.
void pumpFor(const std::vector<Player*>& players, double gameSeconds) {
  const double until = players.front()->clock.now() + gameSeconds;
  pumpUntil(players, [&] { return players.front()->clock.now() >= until; }, 30);
}

class ChatEndToEnd : public ::testing::Test {
 protected:
  void TearDown() override {
    players.clear();
    if (server) server->stop();
    server.reset();
    if (!stateDir.empty()) fs::remove_all(stateDir);
  }

  void startServer(double broadcastInterval = 0, bool keepState = false, int httpPort = 0, int chatPort = 0) {
    if (keepState && stateDir.empty()) stateDir = tempDir("state");
    options.chatPort = chatPort;
    options.httpPort = httpPort;
    options.broadcastInterval = broadcastInterval;
    options.assetDir = AB_ASSET_DIR;
    options.stateDir = stateDir;
    server = std::make_unique<devserver::DevServer>(options);
    ASSERT_TRUE(server->start());
  }

  Player& addPlayer(const std::string& name, int sex, long long guild) {
    players.push_back(std::make_unique<Player>());
    Player& p = *players.back();
    p.enter(*server, makePlayer(server->state(), name, sex, guild));
    return p;
  }

  std::vector<Player*> all() {
    std::vector<Player*> out;
    for (auto& p : players) out.push_back(p.get());
    return out;
  }

  // Every player is on the main screen, the entry's loading layout gone, with its chat
  // authenticated (its guild known).
  void waitInGame() {
    ASSERT_TRUE(pumpUntil(all(), [&] {
      for (auto& p : players) {
        if (p->game().getCurUIName() != "mainUI" || p->game().gameLoadingUI || !p->connected()) return false;
        if (p->chat()->myClubId() != p->account.guild) return false;
      }
      return true;
    })) << "a client did not reach the game with its chat connected";
    // Let the authentication replies settle before anything is said.
    pumpFor(all(), 0.3);
  }

  devserver::Options options;
  std::unique_ptr<devserver::DevServer> server;
  std::string stateDir;
  std::vector<std::unique_ptr<Player>> players;
};

}  // namespace

TEST_F(ChatEndToEnd, ALineTypedByOnePlayerReachesTheOtherWithinASecond) {
  startServer();
  Player& a = addPlayer("철수", 1, 0);
  Player& b = addPlayer("영희", 2, 0);
  waitInGame();
  EXPECT_TRUE(a.worldHas("서버 연결 성공..."));

  a.say("안녕하세요 모두");
  EXPECT_TRUE(a.chatUI()->view().editBox().getText().empty());  // the box is emptied once sent
  const double sentAt = b.clock.now();
  ASSERT_TRUE(pumpUntil(all(), [&] { return b.worldHas("안녕하세요 모두"); }));
  EXPECT_LE(b.clock.now() - sentAt, 1.0);
  EXPECT_TRUE(b.worldHas("철수"));
  ASSERT_FALSE(b.chatUI()->panel().recentUids().empty());
  EXPECT_EQ(b.chatUI()->panel().recentUids().front(), std::to_string(a.account.uid));
  // The sender's own line comes back through the server.
  EXPECT_TRUE(pumpUntil(all(), [&] { return a.worldHas("안녕하세요 모두"); }));
}

TEST_F(ChatEndToEnd, AGuildLineReachesOnlyTheGuildsMembers) {
  startServer();
  Player& leader = addPlayer("길드장", 1, kGuild);
  Player& member = addPlayer("길드원", 2, kGuild);
  Player& outsider = addPlayer("외부인", 1, 0);
  waitInGame();

  leader.chatUI()->panel().onChannelButton();
  ASSERT_EQ(leader.chatUI()->panel().curChannel(), "club");
  leader.say("길드 보스 갑시다");
  ASSERT_TRUE(pumpUntil(all(), [&] { return member.clubHas("길드 보스 갑시다"); }));
  EXPECT_TRUE(member.clubHas("[길드]"));
  // A world line said next (after the ten seconds between two lines) is the marker that
  // everything said before it has been relayed.
  leader.chatUI()->panel().onChannelButton();
  ASSERT_EQ(leader.chatUI()->panel().curChannel(), "world");
  pumpFor(all(), game::ChatPanel::kSendInterval + 0.1);
  leader.say("월드에도 인사");
  ASSERT_TRUE(leader.chatUI()->view().editBox().getText().empty()) << "the second line was not sent";
  ASSERT_TRUE(pumpUntil(all(), [&] { return outsider.worldHas("월드에도 인사"); }));
  EXPECT_FALSE(outsider.worldHas("길드 보스 갑시다"));
  EXPECT_FALSE(outsider.clubHas("길드 보스 갑시다"));
  // The outsider cannot switch to the guild channel.
  outsider.chatUI()->panel().onChannelButton();
  EXPECT_EQ(outsider.chatUI()->panel().curChannel(), "world");
}

TEST_F(ChatEndToEnd, ABroadcastReachesEveryoneAsALogLineAndABanner) {
  startServer(0.3);
  Player& a = addPlayer("철수", 1, 0);
  Player& b = addPlayer("영희", 2, 0);
  waitInGame();
  ASSERT_TRUE(pumpUntil(all(), [&] { return a.worldHas("[공지] ") && b.worldHas("[공지] "); }));
  for (Player* p : all()) {
    EXPECT_TRUE(p->worldHas("개발 서버 방송 테스트입니다.") || p->worldHas("보스에 도전하고 보상을 받으세요!"));
    EXPECT_FALSE(p->client->messageManager().systemBroadcastList().empty());
    EXPECT_NE(p->client->messageManager().bannerStrip(), nullptr);
  }
}

TEST_F(ChatEndToEnd, ReconnectsByItselfAfterTheChatServerComesBack) {
  startServer(0, true);
  Player& p = addPlayer("민수", 1, kGuild);
  waitInGame();
  const int httpPort = server->httpPort(), chatPort = server->chatPort();

  // The server can only be stopped whole; it comes back on the same ports over the same state.
  server->stop();
  server.reset();
  ASSERT_TRUE(pumpUntil(all(), [&] { return !p.connected(); }));
  const double lostAt = p.clock.now();
  // A lost connection writes both lines.
  EXPECT_TRUE(p.worldHas("네트워크 연결 종료..."));
  EXPECT_TRUE(p.worldHas("네트워크 오류，인터넷 연결 상태를 확인해주세요."));
  // Locally the guild is gone (the change cannot reach the server now); only a new
  // authentication reply brings the server's guild id back.
  p.chat()->updateClub(0);
  ASSERT_EQ(p.chat()->myClubId(), 0);
  LogCapture log;
  startServer(0, true, httpPort, chatPort);
  ASSERT_EQ(server->chatPort(), chatPort);

  const size_t connecting = p.worldCount("서버와 연결중...");
  const size_t success = p.worldCount("서버 연결 성공...");
  ASSERT_TRUE(pumpUntil(all(), [&] { return p.connected() && p.chat()->myClubId() == kGuild; }));
  // It waited its five seconds of game time before trying again.
  EXPECT_GE(p.clock.now() - lostAt, 4.9);
  EXPECT_LT(p.clock.now() - lostAt, 7.0);
  // The socket tries again by itself, without a further line; the success is written and
  // authenticated again (the guild id above comes from the new authentication reply).
  EXPECT_EQ(p.worldCount("서버와 연결중..."), connecting);
  EXPECT_GT(p.worldCount("서버 연결 성공..."), success);
  EXPECT_EQ(log.count("chat onAuth 1"), 1u);

  // And it is heard again: its line comes back through the restarted server.
  p.say("다시 왔어요");
  EXPECT_TRUE(pumpUntil(all(), [&] { return p.worldHas("다시 왔어요"); }));
}

TEST_F(ChatEndToEnd, TurningTheChatOffInTheSettingsClosesTheConnection) {
  startServer();
  Player& a = addPlayer("철수", 1, 0);
  Player& b = addPlayer("영희", 2, 0);
  waitInGame();
  ASSERT_EQ(a.store.get("disableChat"), "1");

  const size_t closedLines = a.worldCount("네트워크 연결 종료...");
  auto& dialog = a.client->dialogManager().showDialog<game::SoundInfo>("SoundInfo");
  dialog.tapChat();
  dialog.save();
  EXPECT_EQ(a.store.get("disableChat"), "0");
  EXPECT_FALSE(a.chat()->hasClient());
  EXPECT_FALSE(a.connected());
  EXPECT_TRUE(a.worldHas("현재 채팅 종료..."));
  EXPECT_EQ(a.worldCount("네트워크 연결 종료..."), closedLines + 1);

  // The line said by the other player no longer reaches it, and it does not reconnect by itself.
  b.say("아무도 없나요");
  ASSERT_TRUE(pumpUntil(all(), [&] { return b.worldHas("아무도 없나요"); }));
  pumpFor(all(), 6.0);
  EXPECT_FALSE(a.worldHas("아무도 없나요"));
  EXPECT_FALSE(a.chat()->hasClient());
}

}  // namespace chat_e2e_test
