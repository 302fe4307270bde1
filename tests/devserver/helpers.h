// Shared pieces of the development-server tests: a running server, command
// posts, raw HTTP exchanges and a small blocking chat client.
#pragma once
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "devserver/chat_frame.h"
#include "devserver/devserver.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/json.h"
#include "util/text.h"

namespace dstest {

using util::Json;

// Passwords are kept with fewer rounds of the slow hash than the default (still
// salted and checked the same way; the records name their rounds): a new
// account's 60,000 rounds were most of the server tests' time. The default is
// checked against the docs.
inline constexpr int kTestPasswordRounds = 1000;

// The servers of a test process share one parse of each tables file
// (devserver::ParsedTables); each still gets its own copy of the tables. The
// standalone server and the program install none.
inline void shareParsedTables() {
  static const bool installed = [] {
    if (!devserver::ParsedTables::installed())
      devserver::ParsedTables::install(std::make_shared<devserver::ParsedTables>());
    return true;
  }();
  (void)installed;
}

inline devserver::Options memoryOptions() {
  shareParsedTables();
  devserver::Options o;
  o.assetDir = AB_ASSET_DIR;
  o.passwordRounds = kTestPasswordRounds;
  return o;
}

// The encoded form body of one command, as the client writes it.
inline std::string commandBody(const std::string& cmd, const std::string& func, long long uid,
                               const std::string& uidkey, const std::string& paramText) {
  std::string b = "cmd=" + cmd + "&ver=" + util::urlEncode("3.4.12") + "&func=" + util::urlEncode(func);
  if (cmd == "c") b += "&uid=" + std::to_string(uid) + "&uidkey=" + util::urlEncode(uidkey);
  return b + "&platform=local&param=" + util::urlEncode(paramText);
}

struct HttpAnswer {
  int status = 0;
  std::string body;
  bool transportOk = false;
};

inline HttpAnswer post(int port, const std::string& path, const std::string& body,
                       const char* type = "application/x-www-form-urlencoded") {
  httplib::Client cli("127.0.0.1", port);
  cli.set_read_timeout(10, 0);
  auto res = cli.Post(path.c_str(), body, type);
  HttpAnswer a;
  if (res) {
    a.transportOk = true;
    a.status = res->status;
    a.body = res->body;
  }
  return a;
}

// The decoded reply envelope of one command (null when the reply is not JSON).
inline Json command(int port, const std::string& body) {
  HttpAnswer a = post(port, "/game/command", body);
  EXPECT_TRUE(a.transportOk);
  EXPECT_EQ(a.status, 200);
  return util::parseOrDiscarded(a.body);
}

struct Session {
  long long uid = 0;
  std::string key;
};

inline Json accountLogin(int port, const std::string& account, const std::string& password) {
  Json params = Json::array({"local", account, password});
  return command(port, commandBody("g", "loginAccount", 0, "", params.dump()));
}

inline Json playerCommand(int port, const Session& s, const std::string& func, const Json& params = Json::array()) {
  return command(port, commandBody("c", func, s.uid, s.key, util::dumpParams(params)));
}

// loginAccount for an account with one character, then "login".
inline Session loginOne(int port, const std::string& account, const std::string& password = "pw") {
  Json r = accountLogin(port, account, password);
  Session s;
  if (!r.is_array() || r[0] != 1 || !r[1].is_array() || r[1][0] != 1) {
    ADD_FAILURE() << "loginAccount failed: " << r.dump();
    return s;
  }
  s.uid = r[1][1].get<long long>();
  s.key = r[1][2].get<std::string>();
  return s;
}

// A character with a hero, logged in.
inline Session heroSession(int port, const std::string& account, const std::string& name) {
  Session s = loginOne(port, account);
  Json r = playerCommand(port, s, "setUinfo", Json::array({1, name, 1}));
  EXPECT_EQ(r[1], 1) << r.dump();
  return s;
}

// `receiveBuffer` > 0 fixes the socket's receive buffer (the kernel otherwise grows it).
inline int connectTo(int port, int receiveBuffer = 0) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (receiveBuffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

inline void sendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

struct RawResult {
  std::string bytes;  // everything received until the peer closed
  int endErrno = 0;   // 0: orderly close; ECONNRESET: reset
};

// Sends one HTTP request on a fresh connection and reads until the server closes it.
inline RawResult rawExchange(int port, const std::string& request) {
  RawResult r;
  int fd = connectTo(port);
  if (fd < 0) {
    r.endErrno = errno;
    return r;
  }
  sendAll(fd, request);
  char buf[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) {
      r.endErrno = ETIMEDOUT;
      break;
    }
    ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n > 0) {
      r.bytes.append(buf, static_cast<size_t>(n));
      continue;
    }
    r.endErrno = n == 0 ? 0 : errno;
    break;
  }
  close(fd);
  return r;
}

inline std::string rawPost(const std::string& path, const std::string& body) {
  return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A blocking chat client for tests.
class ChatClient {
 public:
  explicit ChatClient(int port, int receiveBuffer = 0) : fd_(connectTo(port, receiveBuffer)) {}
  ~ChatClient() {
    if (fd_ >= 0) close(fd_);
  }
  bool connected() const { return fd_ >= 0; }
  void sendBytes(const std::string& bytes) { sendAll(fd_, bytes); }
  void auth(long long uid, std::int32_t handshake = devserver::kDefaultChatHandshake) {
    sendBytes(devserver::chat::FrameWriter(devserver::chat::kAuth)
                  .addInt(static_cast<std::int32_t>(uid))
                  .addInt(handshake)
                  .addInt(0)
                  .frame());
  }
  void say(long long uid, const Json& message) {
    sendBytes(devserver::chat::FrameWriter(devserver::chat::kText)
                  .addInt(static_cast<std::int32_t>(uid))
                  .addString(message.dump())
                  .frame());
  }
  // The next frame, or nothing when the connection closed (or nothing came within a generous wait).
  std::optional<devserver::chat::Frame> next() {
    std::optional<std::uint32_t> bad;
    for (;;) {
      if (auto f = buf_.next(bad)) return f;
      if (bad) return std::nullopt;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 10000) <= 0) return std::nullopt;
      char b[4096];
      ssize_t n = recv(fd_, b, sizeof b, 0);
      if (n <= 0) {
        closedErrno_ = n == 0 ? 0 : errno;
        closed_ = true;
        return std::nullopt;
      }
      buf_.append(std::string_view(b, static_cast<size_t>(n)));
    }
  }
  // The next frame with this code, skipping others (broadcasts and the like).
  std::optional<devserver::chat::Frame> nextOf(std::int32_t code) {
    while (auto f = next())
      if (f->code == code) return f;
    return std::nullopt;
  }
  bool closed() const { return closed_; }
  int closedErrno() const { return closedErrno_; }

 private:
  int fd_;
  devserver::chat::FrameBuffer buf_;
  bool closed_ = false;
  int closedErrno_ = 0;
};

// Fixture: a server with its state in memory.
class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override { startWith(memoryOptions()); }
  void startWith(devserver::Options o) {
    server = std::make_unique<devserver::DevServer>(std::move(o));
    ASSERT_TRUE(server->start());
    port = server->httpPort();
  }
  std::unique_ptr<devserver::DevServer> server;
  int port = 0;
};

}  // namespace dstest
