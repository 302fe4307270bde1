// The chat connection over the socket double: event lines, authentication,
// the receive loop and the reconnection after a refused frame.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/scene.h"
#include "game/chat/chat.h"
#include "platform/socket_client.h"

namespace chat_connection_test {

using namespace game;

namespace {

const std::string kConnecting = "서버와 연결중...";
const std::string kConnected = "서버 연결 성공...";
const std::string kClosing = "네트워크 연결 종료...";
const std::string kNetError = "네트워크 오류，인터넷 연결 상태를 확인해주세요.";

std::string frame(const ChatWriter& w) { return frameChatPayload(w.payload()); }

// Members are built in declaration order and destroyed in reverse, so chat must stay last: its
// factory and identity callbacks read the fields above it. They also hold this rig's address, so a
// Rig must not be copied or moved. sock is a borrowed pointer to the newest client, and made
// counts how many the factory has handed out.
struct Rig {
  util::ManualClock clock;
  engine::Director director{clock};
  platform::FakeSocketClient* sock = nullptr;
  int made = 0;
  long long uid = 1001;
  std::string address = "127.0.0.1:7001";
  double timeDiff = 0;
  std::vector<std::string> lines;
  std::vector<engine::Color3> colours;
  std::vector<std::string> errors;
  std::vector<ChatTextLine> texts;
  std::vector<ChatColouredLine> coloured;
  Chat chat{director.getScheduler(), clock,
            [this] {
              auto s = std::make_unique<platform::FakeSocketClient>();
              sock = s.get();
              ++made;
              return s;
            },
            ChatIdentity{[this] { return uid; }, [this] { return address; }, [this] { return timeDiff; }}};

  Rig() {
    ChatHandlers h;
    h.statusLine = [this](const std::string& t, engine::Color3 c) {
      lines.push_back(t);
      colours.push_back(c);
    };
    h.errorTrap = [this](const std::string& e) { errors.push_back(e); };
    h.onChat1022 = [this](const ChatTextLine& l) {
      parseChatMessage(l.body);  // as the panel does: a broken body fails the frame
      texts.push_back(l);
    };
    h.onChat1023 = [this](const ChatColouredLine& l) { coloured.push_back(l); };
    chat.setHandlers(h);
    director.runWithScene(engine::Scene::create());
    director.tick();
  }
  void run(double s) { engine::advance(director, clock, s); }
  // Only the time varies here. The 1001 is written out to match the default uid, so a test that
  // changes uid needs its own expected frame.
  std::string auth(int32_t ts) const { return frameChatPayload(encodeChatAuth(1001, 20141010, ts)); }
};

}  // namespace

TEST(ChatConnection, AuthenticatesAfterEveryConnectWithTheLastGuildLineTime) {
  Rig r;
  r.chat.connect();
  ASSERT_NE(r.sock, nullptr);
  EXPECT_EQ(r.lines, std::vector<std::string>{kConnecting});
  EXPECT_EQ(r.sock->host(), "127.0.0.1");
  EXPECT_EQ(r.sock->port(), 7001);
  EXPECT_TRUE(r.sock->autoReconnect());

  // Nothing is queued while the connection is not made.
  r.chat.doSendMsg(R"({"content":[{"msg":"early"}]})");
  EXPECT_TRUE(r.sock->sent().empty());

  r.sock->connect();
  EXPECT_TRUE(r.chat.connected());
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[1], kConnected);
  EXPECT_EQ(r.colours[1], engine::Color3(0, 183, 0));
  ASSERT_EQ(r.sock->sent().size(), 1u);
  // No guild line has been noted yet, so the first authentication carries time 0.
  EXPECT_EQ(r.sock->sent()[0], r.auth(0));

  // The reply's guild id; a guild line remembered in the server's time.
  r.sock->receive(frame(ChatWriter(kChatAuthReply).putInt(1).putInt(3).putInt(77)));
  EXPECT_EQ(r.chat.myClubId(), 77);
  r.timeDiff = 100.5;
  r.chat.noteClubLine();
  // timeDiff is how far the device runs ahead of the server, so it is subtracted. With a clock at
  // 1000 the result would be 899.5, floored to 899. The clock stands still between the note and
  // this line, which makes an exact comparison possible.
  int32_t expectTs = static_cast<int32_t>(std::floor(r.clock.now() - 100.5));
  EXPECT_EQ(r.chat.clubRecentChatTS(), expectTs);

  r.sock->loseConnection();
  EXPECT_FALSE(r.chat.connected());
  // The first two lines were checked above. The slice proves that a loss adds exactly these two,
  // the closing line before the error line.
  EXPECT_EQ(std::vector<std::string>(r.lines.begin() + 2, r.lines.end()),
            (std::vector<std::string>{kClosing, kNetError}));
  EXPECT_FALSE(r.chat.sendData(encodeChatRawText("lost")));

  r.sock->connect();
  // Two frames in total, both authentications: neither the early message nor the "lost" packet was
  // kept back and sent after the reconnect.
  ASSERT_EQ(r.sock->sent().size(), 2u);
  EXPECT_EQ(r.sock->sent()[1], r.auth(expectTs));
}

TEST(ChatConnection, ConnectFailureWritesBothLinesAndTheClientRetriesByItself) {
  Rig r;
  r.chat.connect();
  r.sock->failToConnect();
  EXPECT_EQ(r.lines, (std::vector<std::string>{kConnecting, kClosing, kNetError}));
  EXPECT_TRUE(r.chat.hasClient());
  // The failed client is kept and no second one is made, so any retry is up to that same object.
  EXPECT_EQ(r.made, 1);
}

TEST(ChatConnection, PollsEveryFiftyMillisecondsUntilClosed) {
  Rig r;
  r.chat.connect();
  r.run(1.0);
  // One second at 0.05 s per poll gives 20 updates. The tolerance of one allows for where the
  // first and last polls fall.
  EXPECT_NEAR(r.sock->updates(), 20, 1);
  platform::FakeSocketClient* first = r.sock;
  r.chat.close();
  EXPECT_TRUE(first->closedByOwner());
  EXPECT_FALSE(r.chat.hasClient());
  EXPECT_EQ(r.lines.back(), kClosing);
  int before = first->updates();
  r.run(1.0);
  // An unchanged count over another full second shows that close() also stopped the polling.
  EXPECT_EQ(first->updates(), before);
}

TEST(ChatConnection, SwitchedOffAndOnAgainAuthenticatesWithTheRememberedTime) {
  Rig r;
  r.chat.connect();
  r.sock->connect();
  r.chat.noteClubLine();
  int32_t ts = r.chat.clubRecentChatTS();
  ASSERT_NE(ts, 0);
  r.chat.close();
  r.lines.clear();
  r.chat.connect();
  // Unlike a lost connection, close() gives up the client, so connect() asks the factory for a
  // second one. The remembered guild time lives in the chat and outlasts it.
  EXPECT_EQ(r.made, 2);
  EXPECT_EQ(r.lines, std::vector<std::string>{kConnecting});
  r.sock->connect();
  // sock now points at the second client, whose list starts empty, hence one frame here and not
  // two.
  ASSERT_EQ(r.sock->sent().size(), 1u);
  EXPECT_EQ(r.sock->sent()[0], r.auth(ts));
}

TEST(ChatConnection, GuildChangeWhileDisconnectedIsLocalUntilTheNextAuthReply) {
  Rig r;
  r.chat.connect();
  r.sock->connect();
  r.sock->receive(frame(ChatWriter(kChatAuthReply).putInt(1).putInt(0).putInt(5)));
  r.chat.noteClubLine();
  r.sock->loseConnection();
  r.chat.updateClub(0);
  EXPECT_EQ(r.chat.myClubId(), 0);
  // The remembered time belongs to the old guild, so changing the guild clears it, and the next
  // authentication carries 0 again.
  EXPECT_EQ(r.chat.clubRecentChatTS(), 0);
  EXPECT_EQ(r.sock->sent().size(), 1u);  // the guild change was lost
  r.sock->connect();
  EXPECT_EQ(r.sock->sent().back(), r.auth(0));
  r.sock->receive(frame(ChatWriter(kChatAuthReply).putInt(1).putInt(0).putInt(9)));
  EXPECT_EQ(r.chat.myClubId(), 9);

  r.chat.updateClub(12);
  // With a connection up, the same call does send a packet, holding the player's uid and the new
  // guild id.
  EXPECT_EQ(r.sock->sent().back(), frameChatPayload(encodeChatClubChange(1001, 12)));
}

TEST(ChatConnection, UnknownCodesAreSkippedAndABrokenFrameIsReportedOnce) {
  Rig r;
  r.chat.connect();
  r.sock->connect();
  std::string unknown = frame(ChatWriter(7).putInt(1).putString("whatever"));
  // The framing is sound and only the JSON body is broken, so the failure comes from the text
  // handler while the frame's end is still known.
  std::string broken = frame(ChatWriter(kChatTextLine).putInt(5).putString("a").putString("{not json"));
  std::string good = frame(ChatWriter(kChatTextLine).putInt(6).putString("b").putString(R"({"content":[]})"));
  std::string longer = frame(ChatWriter(kChatColouredLine)
                                 .putInt(1)
                                 .putInt(2)
                                 .putInt(0)
                                 .putString("n")
                                 .putString("t")
                                 .putInt(99)
                                 .putString("extra trailing fields"));
  // All four frames arrive in one read, so the receive loop has to step over the unknown and the
  // broken one to reach the two behind them.
  r.sock->receive(unknown + broken + good + longer);
  // The single error belongs to the broken body; an unknown code is not reported.
  EXPECT_EQ(r.errors.size(), 1u);
  ASSERT_EQ(r.texts.size(), 1u);
  EXPECT_EQ(r.texts[0].senderId, 6);
  ASSERT_EQ(r.coloured.size(), 1u);
  EXPECT_EQ(r.coloured[0].text, "t");
  EXPECT_TRUE(r.chat.connected());
}

TEST(ChatConnection, AFrameSplitOverReadsIsHandledOnceAndTheBufferIsNewPerConnection) {
  Rig r;
  r.chat.connect();
  r.sock->connect();
  std::string f = frame(ChatWriter(kChatTextLine).putInt(6).putString("b").putString(R"({"content":[]})"));
  // The pieces are bytes 0 to 1, 2 to 11 and the rest, so the first cut falls inside the length at
  // the front of the frame.
  r.sock->receive(f.substr(0, 2));
  r.sock->receive(f.substr(2, 10));
  EXPECT_TRUE(r.texts.empty());
  r.sock->receive(f.substr(12));
  EXPECT_EQ(r.texts.size(), 1u);
  // Half a frame, then the connection drops: the new connection starts clean.
  r.sock->receive(f.substr(0, 9));
  r.sock->loseConnection();
  r.sock->connect();
  r.sock->receive(f);
  // Had the nine old bytes stayed in the buffer, this frame would have been read from the wrong
  // place and not arrived whole.
  EXPECT_EQ(r.texts.size(), 2u);
  EXPECT_TRUE(r.errors.empty());
}

TEST(ChatConnection, ARefusedLengthClosesAndReconnectsFiveSecondsLater) {
  Rig r;
  r.chat.connect();
  r.run(0.1);
  r.sock->connect();
  r.lines.clear();
  // The explicit count of 4 is needed: without it the string would end at the first zero byte and
  // only "junk" would be received.
  r.sock->receive(std::string("\0\0\0\2", 4) + "junk");
  EXPECT_TRUE(r.sock->closedByOwner());
  EXPECT_FALSE(r.chat.connected());
  EXPECT_EQ(r.lines, (std::vector<std::string>{kClosing, kNetError}));
  EXPECT_EQ(r.sock->creates(), 1);
  r.run(4.9);
  EXPECT_EQ(r.sock->creates(), 1);
  // 4.9 s was still too early; 0.2 s more makes 5.1 s, so the two checks bracket the five second
  // wait.
  r.run(0.2);
  EXPECT_EQ(r.sock->creates(), 2);
  EXPECT_EQ(r.made, 1);  // the same client, made to connect again
  r.sock->connect();
  EXPECT_EQ(r.sock->sent().back(), r.auth(0));
  r.sock->receive(frame(ChatWriter(kChatTextLine).putInt(6).putString("b").putString(R"({"content":[]})")));
  // A normal frame gets through, so nothing of the refused bytes is left in front of it.
  EXPECT_EQ(r.texts.size(), 1u);
}

TEST(ChatConnection, AnAddressWithoutAPortMakesNoClient) {
  // In order: empty, no colon, no port, no host, a port that is not a number, and one above 65535.
  // Each address gets a fresh rig, and the connecting line is still written, with no error line
  // after it.
  for (const char* address : {"", "127.0.0.1", "127.0.0.1:", ":80", "host:port", "host:70000"}) {
    Rig r;
    r.address = address;
    r.chat.connect();
    EXPECT_FALSE(r.chat.hasClient()) << address;
    EXPECT_EQ(r.lines, std::vector<std::string>{kConnecting});
  }
}

}  // namespace chat_connection_test
