// The chat socket: framing, authentication, relaying, guild lines, broadcasts and faults.
#include "tests/devserver/helpers.h"

namespace chat_test {

using namespace dstest;
using devserver::chat::FieldReader;
using devserver::chat::Frame;
using devserver::chat::FrameBuffer;
using devserver::chat::FrameWriter;
namespace chat = devserver::chat;

TEST(ChatFrames, BufferCutsFramesWhateverTheReads) {
  std::string a = FrameWriter(chat::kText).addInt(7).addString("안녕").frame();
  std::string b = FrameWriter(99).frame();
  std::optional<std::uint32_t> bad;
  {  // split over three reads: only the last byte completes it
    FrameBuffer buf;
    buf.append(a.substr(0, 3));
    EXPECT_FALSE(buf.next(bad));
    buf.append(a.substr(3, 5));
    EXPECT_FALSE(buf.next(bad));
    buf.append(a.substr(8));
    auto f = buf.next(bad);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->code, chat::kText);
    FieldReader r(f->fields);
    EXPECT_EQ(r.readInt(), 7);
    EXPECT_EQ(r.readString(), "안녕");
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(buf.buffered(), 0u);
  }
  {  // two frames in one read, then a bare length field that waits
    FrameBuffer buf;
    buf.append(a + b + b.substr(0, 4));
    EXPECT_EQ(buf.next(bad)->code, chat::kText);
    EXPECT_EQ(buf.next(bad)->code, 99);
    EXPECT_FALSE(buf.next(bad));
    EXPECT_FALSE(bad);
    EXPECT_EQ(buf.buffered(), 4u);
  }
  for (std::uint32_t len : {0u, 3u, (1u << 20) + 1, 0xffffffffu}) {
    FrameBuffer buf;
    std::string head;
    chat::putInt(head, static_cast<std::int32_t>(len));
    buf.append(head + "abcd");
    EXPECT_FALSE(buf.next(bad));
    ASSERT_TRUE(bad) << len;
    EXPECT_EQ(*bad, len);
  }
}

TEST(ChatFrames, ReaderRefusesFieldsPastTheEnd) {
  std::string fields;
  chat::putInt(fields, 5);
  fields += std::string("\x00\x09" "abc", 5);  // a string that claims 9 bytes
  FieldReader r(fields);
  EXPECT_EQ(r.readInt(), 5);
  EXPECT_THROW(r.readString(), std::out_of_range);
  FieldReader empty("");
  EXPECT_THROW(empty.readInt(), std::out_of_range);
  EXPECT_THROW(FrameWriter(1).addString(std::string(70000, 'x')), std::length_error);
}

namespace {

struct Line {
  long long sender = 0;
  std::string name;
  Json body;
  std::optional<int> sex;
};

Line readLine(const Frame& f) {
  FieldReader r(f.fields);
  Line l;
  l.sender = r.readInt();
  l.name = r.readString();
  l.body = util::parseOrDiscarded(r.readString());
  if (r.remaining() >= 4) l.sex = r.readInt();
  return l;
}

Json message(const std::string& text, long long cid = 0) {
  Json m = {{"content", Json::array({{{"msg", text}}})}};
  if (cid) m["cid"] = cid;
  return m;
}

class ChatTest : public DevServerTest {
 protected:
  // Authenticates and checks the reply; returns the guild id the server gave.
  long long authOk(ChatClient& c, long long uid) {
    c.auth(uid);
    auto f = c.nextOf(chat::kAuthReply);
    EXPECT_TRUE(f);
    if (!f) return -1;
    FieldReader r(f->fields);
    EXPECT_EQ(r.readInt(), 1);
    r.readInt();
    return r.readInt();
  }
  void joinGuild(long long uid, long long cid) {
    server->state().updatePlayer(uid, [&](Json& p) {
      p["cid"] = cid;
      p["cname"] = "길드";
    });
  }
};

}  // namespace

TEST_F(ChatTest, WorldLineReachesEveryAuthenticatedClient) {
  Session a = heroSession(port, "chatA", "가나");
  Session b = heroSession(port, "chatB", "다라");
  ChatClient ca(server->chatPort()), cb(server->chatPort()), stranger(server->chatPort());
  ASSERT_TRUE(ca.connected() && cb.connected() && stranger.connected());
  EXPECT_EQ(authOk(ca, a.uid), 0);
  EXPECT_EQ(authOk(cb, b.uid), 0);
  ca.say(a.uid, message("안녕하세요 & 반가워요"));
  for (ChatClient* c : {&ca, &cb}) {
    auto f = c->nextOf(chat::kTextLine);
    ASSERT_TRUE(f);
    Line l = readLine(*f);
    EXPECT_EQ(l.sender, a.uid);
    EXPECT_EQ(l.name, "가나");
    EXPECT_EQ(l.sex, 1);
    EXPECT_EQ(l.body["content"][0]["msg"], "안녕하세요 & 반가워요");
    EXPECT_GT(l.body["ts"].get<long long>(), 0);  // the server stamps the time
    EXPECT_FALSE(l.body.contains("cid"));
  }
  // A connection that never authenticated gets nothing; its own lines are dropped.
  stranger.say(a.uid, message("가짜"));
  cb.say(b.uid, message("끝"));
  auto last = ca.nextOf(chat::kTextLine);
  ASSERT_TRUE(last);
  EXPECT_EQ(readLine(*last).body["content"][0]["msg"], "끝");
}

TEST_F(ChatTest, AuthenticationNeedsTheHandshakeAndALiveSession) {
  Session a = heroSession(port, "authA", "인증");
  struct Case {
    const char* what;
    long long uid;
    std::int32_t handshake;
  } cases[] = {
      {"wrong handshake", a.uid, devserver::kDefaultChatHandshake + 1},
      {"unknown player", 424242, devserver::kDefaultChatHandshake},
  };
  for (const Case& c : cases) {
    ChatClient cl(server->chatPort());
    cl.auth(c.uid, c.handshake);
    auto f = cl.nextOf(chat::kAuthReply);
    ASSERT_TRUE(f) << c.what;
    EXPECT_EQ(FieldReader(f->fields).readInt(), 0) << c.what;
  }
  playerCommand(port, a, "logout");
  ChatClient cl(server->chatPort());
  cl.auth(a.uid);
  auto f = cl.nextOf(chat::kAuthReply);
  ASSERT_TRUE(f);
  EXPECT_EQ(FieldReader(f->fields).readInt(), 0) << "logged out";
}

TEST_F(ChatTest, GuildLineReachesOnlyTheGuild) {
  Session a = heroSession(port, "guildA", "길드원1");
  Session b = heroSession(port, "guildB", "길드원2");
  Session c = heroSession(port, "guildC", "외부인");
  joinGuild(a.uid, 77);
  joinGuild(b.uid, 77);
  ChatClient ca(server->chatPort()), cb(server->chatPort()), cc(server->chatPort());
  EXPECT_EQ(authOk(ca, a.uid), 77);
  EXPECT_EQ(authOk(cb, b.uid), 77);
  EXPECT_EQ(authOk(cc, c.uid), 0);
  ca.say(a.uid, message("길드 전용", 77));
  ca.say(a.uid, message("모두에게"));
  auto fb = cb.nextOf(chat::kTextLine);
  ASSERT_TRUE(fb);
  EXPECT_EQ(readLine(*fb).body["cid"], 77);
  EXPECT_EQ(readLine(*fb).body["content"][0]["msg"], "길드 전용");
  // The outsider's first line is the world line: the guild line never came.
  auto fc = cc.nextOf(chat::kTextLine);
  ASSERT_TRUE(fc);
  EXPECT_EQ(readLine(*fc).body["content"][0]["msg"], "모두에게");
  // A line for a guild the sender is not in goes nowhere.
  cc.say(c.uid, message("침입", 77));
  cc.say(c.uid, message("표시"));
  auto fa = ca.nextOf(chat::kTextLine);  // the guild line
  fa = ca.nextOf(chat::kTextLine);       // the world line
  fa = ca.nextOf(chat::kTextLine);
  ASSERT_TRUE(fa);
  EXPECT_EQ(readLine(*fa).body["content"][0]["msg"], "표시");
}

TEST_F(ChatTest, GuildChangeUpdatesMembership) {
  Session a = heroSession(port, "moveA", "이동1");
  Session b = heroSession(port, "moveB", "이동2");
  joinGuild(a.uid, 5);
  ChatClient ca(server->chatPort()), cb(server->chatPort());
  authOk(ca, a.uid);
  EXPECT_EQ(authOk(cb, b.uid), 0);
  joinGuild(b.uid, 5);  // b joins the guild after connecting
  auto guildChange = [](long long uid, long long cid) {
    return FrameWriter(chat::kGuildChange).addInt(static_cast<std::int32_t>(uid)).addInt(static_cast<std::int32_t>(cid)).frame();
  };
  cb.sendBytes(guildChange(b.uid, 9));  // not b's guild: ignored
  cb.sendBytes(guildChange(b.uid, 5));
  cb.say(b.uid, message("합류", 5));
  auto f = ca.nextOf(chat::kTextLine);
  ASSERT_TRUE(f);
  EXPECT_EQ(readLine(*f).body["content"][0]["msg"], "합류");
  // Leaving (0) stops the guild lines.
  ca.sendBytes(guildChange(a.uid, 0));
  // Frames of one connection are handled in order: once a's own world line
  // comes back, its leaving has been handled too (b's lines come on another
  // connection, which the server may read first).
  ca.say(a.uid, message("확인"));
  f = ca.nextOf(chat::kTextLine);
  ASSERT_TRUE(f);
  EXPECT_EQ(readLine(*f).body["content"][0]["msg"], "확인");
  cb.say(b.uid, message("비밀", 5));
  cb.say(b.uid, message("공개"));
  f = ca.nextOf(chat::kTextLine);
  ASSERT_TRUE(f);
  EXPECT_EQ(readLine(*f).body["content"][0]["msg"], "공개");
}

TEST_F(ChatTest, SplitAndJoinedFramesAreReadAndBadOnesSkipped) {
  Session a = heroSession(port, "splitA", "조각");
  ChatClient ca(server->chatPort());
  authOk(ca, a.uid);
  std::string line = FrameWriter(chat::kText).addInt(static_cast<std::int32_t>(a.uid)).addString(message("조각난 줄").dump()).frame();
  // One frame byte by byte.
  for (char ch : line) ca.sendBytes(std::string(1, ch));
  auto f = ca.nextOf(chat::kTextLine);
  ASSERT_TRUE(f);
  EXPECT_EQ(readLine(*f).body["content"][0]["msg"], "조각난 줄");
  // A broken body, an unknown packet and a short frame, then a good line, all in one write.
  std::string broken = FrameWriter(chat::kText).addInt(static_cast<std::int32_t>(a.uid)).addString("{not json").frame();
  std::string unknown = FrameWriter(7).addInt(1).frame();
  std::string shortAuth = FrameWriter(chat::kAuth).addInt(1).frame();
  std::string good = FrameWriter(chat::kText).addInt(static_cast<std::int32_t>(a.uid)).addString(message("다음 줄").dump()).frame();
  ca.sendBytes(broken + unknown + shortAuth + good);
  f = ca.nextOf(chat::kTextLine);
  ASSERT_TRUE(f);
  EXPECT_EQ(readLine(*f).body["content"][0]["msg"], "다음 줄");
}

TEST_F(ChatTest, OutOfBoundsLengthClosesTheConnection) {
  Session a = heroSession(port, "bigA", "거대");
  for (std::uint32_t len : {(1u << 20) + 1, 2u}) {
    ChatClient ca(server->chatPort());
    authOk(ca, a.uid);
    std::string head;
    chat::putInt(head, static_cast<std::int32_t>(len));
    ca.sendBytes(head + "xxxx");
    EXPECT_FALSE(ca.next());
    EXPECT_TRUE(ca.closed()) << len;
  }
  // The server goes on serving others.
  ChatClient fresh(server->chatPort());
  EXPECT_EQ(authOk(fresh, a.uid), 0);
}

// What a chat connection may hold is bounded: connections past the limit
// are closed at once, and one that does not read what it is sent is closed
// when its unsent bytes pass the limit. Others are served as before.
TEST(ChatLimits, ConnectionsAndUnsentBytesAreCapped) {
  devserver::Options o = memoryOptions();
  o.chatMaxConnections = 3;
  o.chatMaxUnsentBytes = 256 * 1024;
  devserver::DevServer server(o);
  ASSERT_TRUE(server.start());
  Session a = heroSession(server.httpPort(), "capA", "제한");
  std::vector<std::unique_ptr<ChatClient>> kept;
  for (int i = 0; i < 3; ++i) kept.push_back(std::make_unique<ChatClient>(server.chatPort()));
  ChatClient extra(server.chatPort());
  EXPECT_FALSE(extra.next());
  EXPECT_TRUE(extra.closed());
  // The kept ones still work. kept[0] and kept[2] read every line sent; kept[1]
  // authenticates and then reads nothing.
  for (int i : {0, 1, 2}) kept[i]->auth(a.uid);
  ASSERT_TRUE(kept[0]->nextOf(chat::kAuthReply));
  ASSERT_TRUE(kept[2]->nextOf(chat::kAuthReply));
  // World lines go out until the server lets kept[1] go, which a new connection
  // finds out: it is refused while the three places are taken. How much the
  // kernel buffers for a peer that does not read varies with the machine and
  // its load, so the test does not guess it; 60 MB is far past any of them.
  const Json line = {{"content", {{{"msg", std::string(30000, 'x')}}}}};
  std::unique_ptr<ChatClient> again;
  int sent = 0;
  for (; sent < 2000 && !again; ++sent) {
    kept[0]->say(a.uid, line);
    ASSERT_TRUE(kept[0]->nextOf(chat::kTextLine)) << sent;
    ASSERT_TRUE(kept[2]->nextOf(chat::kTextLine)) << sent;
    if (sent % 20 != 19) continue;
    auto probe = std::make_unique<ChatClient>(server.chatPort());
    probe->auth(a.uid);
    if (probe->nextOf(chat::kAuthReply)) again = std::move(probe);  // a place was freed
  }
  ASSERT_TRUE(again) << "kept[1] was never closed after " << sent << " lines";
  // Now kept[1] reads: what the sockets held, then the end of the connection.
  int lines = 0;
  while (kept[1]->next()) ++lines;
  EXPECT_TRUE(kept[1]->closed()) << lines << " frames read";
  EXPECT_LT(lines, sent);
}

TEST_F(ChatTest, DropFaultClosesClientConnections) {
  Session a = heroSession(port, "dropA", "끊김");
  ChatClient ca(server->chatPort());
  authOk(ca, a.uid);
  server->setFault("chat", {devserver::Fault::Drop, 0, ""});
  EXPECT_FALSE(ca.next());
  EXPECT_TRUE(ca.closed());
  {
    ChatClient during(server->chatPort());
    EXPECT_FALSE(during.next());
    EXPECT_TRUE(during.closed());
  }
  server->setFault("chat", {devserver::Fault::Reset, 0, ""});
  {
    ChatClient during(server->chatPort());
    EXPECT_FALSE(during.next());
    EXPECT_EQ(during.closedErrno(), ECONNRESET);
  }
  server->clearFaults();
  ChatClient after(server->chatPort());
  EXPECT_EQ(authOk(after, a.uid), 0);
}

TEST(ChatBroadcast, SendsTheBannerToAuthenticatedClients) {
  devserver::Options o = memoryOptions();
  o.broadcastInterval = 0.05;
  devserver::DevServer srv(o);
  ASSERT_TRUE(srv.start());
  Session a = heroSession(srv.httpPort(), "bannerA", "방송");
  ChatClient ca(srv.chatPort());
  ca.auth(a.uid);
  ASSERT_TRUE(ca.nextOf(chat::kAuthReply));
  auto f = ca.nextOf(chat::kBroadcast);
  ASSERT_TRUE(f);
  Json rich = util::parseOrDiscarded(FieldReader(f->fields).readString());
  ASSERT_TRUE(rich.is_array());
  ASSERT_FALSE(rich.empty());
  EXPECT_TRUE(rich[0]["text"].is_string());
  EXPECT_EQ(rich[0]["color"].size(), 3u);
}

}  // namespace chat_test
