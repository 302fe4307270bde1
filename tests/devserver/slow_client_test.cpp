// What slow and greedy peers may hold of the local server: connections that
// trickle a request, chat connections that never authenticate or keep frames
// half sent, and bodies far larger than any command.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/devserver/helpers.h"

namespace slow_client_test {

using namespace dstest;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// Connections that each send one byte of `request` every `every`, on a thread
// of their own, until destroyed; a connection the server closes stays closed.
class Tricklers {
 public:
  Tricklers(int port, int n, std::chrono::milliseconds every, std::string request)
      : request_(std::move(request)) {
    for (int i = 0; i < n; ++i) fds_.push_back(connectTo(port));
    thread_ = std::thread([this, every] {
      for (size_t at = 0; !stop_ && at < request_.size(); ++at) {
        for (int fd : fds_)
          if (fd >= 0) ::send(fd, request_.data() + at, 1, MSG_NOSIGNAL);
        for (auto waited = std::chrono::milliseconds(0); !stop_ && waited < every; waited += std::chrono::milliseconds(10))
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
  }
  ~Tricklers() {
    stop_ = true;
    thread_.join();
    for (int fd : fds_)
      if (fd >= 0) close(fd);
  }
  // How many of the connections the server has closed by now.
  int closedByServer() const {
    int n = 0;
    for (int fd : fds_) {
      char b[512];
      ssize_t r = recv(fd, b, sizeof b, MSG_DONTWAIT | MSG_PEEK);
      if (r == 0 || (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) ++n;
      else if (r > 0 && std::string(b, static_cast<size_t>(r)).rfind("HTTP/1.1 4", 0) == 0) ++n;
    }
    return n;
  }

 private:
  std::string request_;
  std::vector<int> fds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

const std::string kSlowRequest =
    "POST /game/command HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
    "X-Padding: " + std::string(200, 'p') + "\r\n\r\n";

// A command answered within a few seconds on a fresh connection.
bool answersPromptly(int port, const Session& s) {
  httplib::Client cli("127.0.0.1", port);
  cli.set_connection_timeout(3, 0);
  cli.set_read_timeout(3, 0);
  cli.set_write_timeout(3, 0);
  auto res = cli.Post("/game/command", commandBody("c", "getServerTime", s.uid, s.key, "{}"),
                      "application/x-www-form-urlencoded");
  return res && res->status == 200 && util::parseOrDiscarded(res->body)[0] == 1;
}

}  // namespace

// Connections each sending a byte now and then (never slow enough for a read
// time-out) do not take the server from the others: neither more of them than
// the server has workers, nor as many as its connection limit, where the one
// that has waited longest on its peer makes room.
TEST(SlowClients, TricklingConnectionsDoNotStopTheHttpServer) {
  struct Case {
    int limit;  // 0: the default
    int slow;
  } cases[] = {{0, 40}, {8, 12}};
  for (const Case& c : cases) {
    devserver::Options o = memoryOptions();
    if (c.limit > 0) o.httpMaxConnections = c.limit;
    devserver::DevServer server(o);
    ASSERT_TRUE(server.start());
    Session s = loginOne(server.httpPort(), "slow" + std::to_string(c.slow));
    Tricklers slow(server.httpPort(), c.slow, std::chrono::milliseconds(500), kSlowRequest);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(answersPromptly(server.httpPort(), s)) << c.slow << " slow connections";
    EXPECT_TRUE(answersPromptly(server.httpPort(), s)) << c.slow << " slow connections, again";
    if (c.limit > 0) {
      EXPECT_GE(slow.closedByServer(), c.slow - c.limit + 1);
    }
  }
}

// A request whose head or body does not arrive within the time limit is
// answered 408 and its connection closed, however steadily its bytes trickle
// (a byte every 20 ms: the whole head would take 2.4 s, the body 8 s). The
// limit is set short here; its default is checked against the docs.
TEST(SlowClients, ARequestMustArriveWithinItsTimeLimit) {
  devserver::Options o = memoryOptions();
  o.httpRequestSeconds = 0.25;
  devserver::DevServer server(o);
  ASSERT_TRUE(server.start());
  const std::string body = std::string(400, 'x');
  struct Case {
    const char* what;
    std::string sentAtOnce, trickled;
  } cases[] = {
      {"head", "POST /game/command HTTP/1.1\r\n", "Host: 127.0.0.1\r\nX-Padding: " + std::string(100, 'p') + "\r\n\r\n"},
      {"body", "POST /game/command HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 400\r\n\r\n", body},
  };
  for (const Case& c : cases) {
    int fd = connectTo(server.httpPort());
    ASSERT_GE(fd, 0);
    sendAll(fd, c.sentAtOnce);
    const auto start = Clock::now();
    std::string got;
    bool ended = false;
    for (size_t at = 0; !ended && secondsSince(start) < 5;) {
      if (at < c.trickled.size()) ::send(fd, c.trickled.data() + at++, 1, MSG_NOSIGNAL);
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 20) > 0) {
        char b[4096];
        ssize_t n = recv(fd, b, sizeof b, 0);
        if (n > 0) got.append(b, static_cast<size_t>(n));
        else ended = true;
      }
    }
    close(fd);
    EXPECT_TRUE(ended) << c.what;
    EXPECT_EQ(got.rfind("HTTP/1.1 408", 0), 0u) << c.what << ": " << got;
    EXPECT_LT(secondsSince(start), 2) << c.what;
  }
}

// A chat connection that does not authenticate within its time is closed,
// whether it sent nothing or a refused authentication; an authenticated one
// may stay silent past it. The time is set short here; its default is checked
// against the docs.
TEST(SlowClients, UnauthenticatedChatConnectionsAreClosedAfterTheirTime) {
  devserver::Options o = memoryOptions();
  o.chatAuthSeconds = 0.25;
  devserver::DevServer server(o);
  ASSERT_TRUE(server.start());
  Session a = heroSession(server.httpPort(), "idleA", "대기");
  ChatClient silent(server.chatPort()), refused(server.chatPort()), authed(server.chatPort());
  refused.auth(a.uid, 1);
  authed.auth(a.uid);
  ASSERT_TRUE(authed.nextOf(devserver::chat::kAuthReply));
  const auto start = Clock::now();
  EXPECT_FALSE(silent.next());
  EXPECT_TRUE(silent.closed());
  EXPECT_FALSE(refused.nextOf(devserver::chat::kTextLine));
  EXPECT_TRUE(refused.closed());
  EXPECT_LT(secondsSince(start), 3);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  authed.say(a.uid, {{"content", {{{"msg", "아직 여기"}}}}});
  EXPECT_TRUE(authed.nextOf(devserver::chat::kTextLine));
}

// Frames held half sent count against one budget across the connections: the
// connection that would pass it is closed, the others finish their frames.
TEST(SlowClients, HalfSentChatFramesShareOneBudget) {
  devserver::Options o = memoryOptions();
  o.chatMaxBufferedBytes = 1 << 20;
  devserver::DevServer server(o);
  ASSERT_TRUE(server.start());
  Session a = heroSession(server.httpPort(), "halfA", "반쪽");
  // World lines padded to 600 KB: their fields, then bytes the server ignores.
  auto frame = [&](int i) {
    std::string f = devserver::chat::FrameWriter(devserver::chat::kText)
                        .addInt(static_cast<std::int32_t>(a.uid))
                        .addString(Json{{"content", {{{"msg", "큰 줄 " + std::to_string(i)}}}}}.dump())
                        .addString(std::string(60000, 'z'))
                        .frame();
    std::string padded = f + std::string(600000 - f.size(), 'z');
    std::string len;
    devserver::chat::putInt(len, static_cast<std::int32_t>(padded.size() - 4));
    return padded.replace(0, 4, len);
  };
  auto lineText = [](const std::optional<devserver::chat::Frame>& f) {
    if (!f) return std::string("(none)");
    devserver::chat::FieldReader r(f->fields);
    r.readInt();
    r.readString();
    return util::toText(util::parseOrDiscarded(r.readString())["content"][0]["msg"]);
  };
  const size_t half = 400000;
  std::vector<std::unique_ptr<ChatClient>> c;
  for (int i = 0; i < 3; ++i) {
    c.push_back(std::make_unique<ChatClient>(server.chatPort()));
    c.back()->auth(a.uid);
    ASSERT_TRUE(c.back()->nextOf(devserver::chat::kAuthReply));
  }
  for (int i = 0; i < 3; ++i) {
    c[i]->sendBytes(frame(i).substr(0, half));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  // The third passed the budget.
  EXPECT_FALSE(c[2]->nextOf(devserver::chat::kTextLine));
  EXPECT_TRUE(c[2]->closed());
  // The first two finish their frames, and both lines reach both.
  for (int i = 0; i < 2; ++i) {
    c[i]->sendBytes(frame(i).substr(half));
    for (int j = 0; j < 2; ++j) EXPECT_EQ(lineText(c[j]->nextOf(devserver::chat::kTextLine)), "큰 줄 " + std::to_string(i)) << j;
  }
}

namespace {

// The process's peak resident memory so far, in bytes.
long long peakResident() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
}

}  // namespace

// A body larger than any command can send is refused by its declared length
// before it is read, and one without a length is read no further than that:
// sending 100 MB either way does not raise the server's memory.
TEST(LargeBodies, AreRefusedWithoutBeingRead) {
  devserver::DevServer server(memoryOptions());
  ASSERT_TRUE(server.start());
  const int port = server.httpPort();
  const long long total = 100ll << 20;
  {
    // Refused by its length alone: the answer comes though the body never does.
    int fd = connectTo(port);
    sendAll(fd, "POST /game/command HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n"
                "Content-Length: " + std::to_string(total) + "\r\n\r\n" + std::string(65536, 'x'));
    pollfd p{fd, POLLIN, 0};
    std::string got;
    if (poll(&p, 1, 3000) > 0) {
      char b[4096];
      ssize_t n = recv(fd, b, sizeof b, 0);
      if (n > 0) got.assign(b, static_cast<size_t>(n));
    }
    close(fd);
    EXPECT_EQ(got.rfind("HTTP/1.1 413", 0), 0u) << got;
  }
  struct Case {
    const char* what;
    bool chunked;
  } cases[] = {{"declared length", false}, {"chunked", true}};
  for (const Case& c : cases) {
    const long long before = peakResident();
    int fd = connectTo(port);
    std::string head = "POST /game/command HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n";
    head += c.chunked ? "Transfer-Encoding: chunked\r\n\r\n" : "Content-Length: " + std::to_string(total) + "\r\n\r\n";
    sendAll(fd, head);
    std::string chunk(65536, 'y');
    if (c.chunked) chunk = "10000\r\n" + chunk + "\r\n";
    long long sent = 0;
    bool cut = false;
    while (sent < total && !cut) {
      ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
      if (n <= 0) cut = true;
      else sent += n;
    }
    if (c.chunked && !cut) sendAll(fd, "0\r\n\r\n");
    std::string answer;
    char b[4096];
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) > 0) {
      ssize_t n = recv(fd, b, sizeof b, 0);
      if (n > 0) answer.assign(b, static_cast<size_t>(n));
    }
    close(fd);
    EXPECT_LT(peakResident() - before, 50ll << 20) << c.what;
    EXPECT_TRUE(cut || answer.rfind("HTTP/1.1 4", 0) == 0) << c.what << ": " << answer.substr(0, 40);
  }
  // The largest body a command may send still gets through, whatever its type:
  // a report at its byte limit, of characters that escape the most.
  Session s = loginOne(port, "bigreport");
  const std::string report(65536, '\x01');
  HttpAnswer a = post(port, "/game/command",
                      commandBody("c", "logreport", s.uid, s.key, Json::array({report}).dump()), "text/plain");
  ASSERT_TRUE(a.transportOk);
  EXPECT_EQ(util::parseOrDiscarded(a.body)[0], 1) << a.body.substr(0, 80);
  // The server goes on answering.
  EXPECT_TRUE(answersPromptly(port, s));
}

}  // namespace slow_client_test
