// Fault modes: each misbehaves the way the client's failure paths expect.
#include "tests/devserver/helpers.h"

namespace fault_test {

using namespace dstest;
using devserver::Fault;
using devserver::FaultSpec;

namespace {

// The defaults mean "not found": status 0 for bytes that hold no complete HTTP head, and -1 for a
// missing Content-Length, which stays distinct from a declared length of 0.
struct Parsed {
  int status = 0;
  long long contentLength = -1;
  std::string body;
};

// Splits the raw bytes by hand so that the declared length and the bytes that really came can
// disagree, which is what the truncation checks measure.
Parsed parse(const std::string& raw) {
  Parsed p;
  size_t end = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/1.1 ", 0) != 0 || end == std::string::npos) return p;
  // "HTTP/1.1 " is nine characters long, so the three digits of the status start at index 9.
  p.status = std::stoi(raw.substr(9, 3));
  std::string head = raw.substr(0, end);
  size_t cl = head.find("Content-Length: ");
  // "Content-Length: " has 16 characters, and stoll stops at the line end behind the number. The
  // search covers the head alone, so the same words in a body cannot match. The spelling must
  // match exactly, including case.
  if (cl != std::string::npos) p.contentLength = std::stoll(head.substr(cl + 16));
  p.body = raw.substr(end + 4);
  return p;
}

class FaultTest : public DevServerTest {
 protected:
  void SetUp() override {
    // The server must be running and `port` set before the login, so the base SetUp comes first.
    DevServerTest::SetUp();
    s = loginOne(port, "faulty");
  }
  // Uses the raw exchange because command() expects a transported 200 answer, and because the way
  // the connection ended is part of what these tests check.
  RawResult send(const std::string& func) {
    return rawExchange(port, rawPost("/game/command", commandBody("c", func, s.uid, s.key, "{}")));
  }
  Session s;
};

}  // namespace

TEST_F(FaultTest, EachModeBehavesAsDescribed) {
  struct Case {
    const char* what;
    FaultSpec fault;
    std::function<void(const RawResult&)> check;
  } cases[] = {
      {"delay answers normally", {Fault::Delay, 0.05, ""},
       [](const RawResult& r) {
         Parsed p = parse(r.bytes);
         EXPECT_EQ(p.status, 200);
         EXPECT_EQ(util::parseOrDiscarded(p.body)[0], 1) << p.body;
       }},
      {"drop closes without an answer", {Fault::Drop, 0, ""},
       [](const RawResult& r) {
         EXPECT_TRUE(r.bytes.empty()) << r.bytes;
         // Drop and reset both deliver no bytes. They differ in the ending: 0 is an orderly close,
         // ECONNRESET an aborted connection.
         EXPECT_EQ(r.endErrno, 0);
       }},
      {"reset aborts the connection", {Fault::Reset, 0, ""},
       [](const RawResult& r) {
         EXPECT_TRUE(r.bytes.empty()) << r.bytes;
         EXPECT_EQ(r.endErrno, ECONNRESET);
       }},
      {"empty is a 200 without body", {Fault::Empty, 0, ""},
       [](const RawResult& r) {
         Parsed p = parse(r.bytes);
         EXPECT_EQ(p.status, 200);
         // 0, not -1: the header must be present and declare an empty body.
         EXPECT_EQ(p.contentLength, 0);
         EXPECT_TRUE(p.body.empty());
       }},
      {"truncated promises more than it sends", {Fault::Truncated, 0, ""},
       [](const RawResult& r) {
         Parsed p = parse(r.bytes);
         EXPECT_EQ(p.status, 200);
         EXPECT_GT(p.contentLength, static_cast<long long>(p.body.size()));
         // The connection ends in an orderly way, so the declared length is the one sign that the
         // body is cut short.
         EXPECT_EQ(r.endErrno, 0);
       }},
      {"not JSON", {Fault::NotJson, 0, ""},
       [](const RawResult& r) {
         Parsed p = parse(r.bytes);
         EXPECT_EQ(p.status, 200);
         EXPECT_EQ(p.body, "<html>oops");
       }},
      {"HTTP 500", {Fault::Http500, 0, ""}, [](const RawResult& r) { EXPECT_EQ(parse(r.bytes).status, 500); }},
      {"refusal with its message", {Fault::Refusal, 0, "점검"},
       [](const RawResult& r) {
         Json j = util::parseOrDiscarded(parse(r.bytes).body);
         EXPECT_EQ(j[0], 0);
         EXPECT_EQ(j[1], "점검");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server->setFault("getUinfo", c.fault);
    c.check(send("getUinfo"));
    // Other commands are untouched.
    EXPECT_EQ(util::parseOrDiscarded(parse(send("getServerTime").bytes).body)[0], 1);
    // A default FaultSpec under the same name lifts the fault, so the next case starts from a
    // server that answers normally. The line after it proves that.
    server->setFault("getUinfo", FaultSpec{});
    EXPECT_EQ(util::parseOrDiscarded(parse(send("getUinfo").bytes).body)[0], 1);
  }
}

TEST_F(FaultTest, StarAppliesToEveryCommandUntilCleared) {
  server->setFault("*", {Fault::Http500, 0, ""});
  EXPECT_EQ(parse(send("getUinfo").bytes).status, 500);
  // An unknown command and, below, a body that cannot be decoded get the 500 too, so "*" does not
  // depend on a command name the server recognises.
  EXPECT_EQ(parse(send("noSuchCommand").bytes).status, 500);
  EXPECT_EQ(parse(rawExchange(port, rawPost("/game/command", "garbage%")).bytes).status, 500);
  // A named fault wins over "*".
  server->setFault("getServerTime", {Fault::NotJson, 0, ""});
  EXPECT_EQ(parse(send("getServerTime").bytes).body, "<html>oops");
  // The configuration endpoint is not a command.
  EXPECT_EQ(post(port, "/p11/serverconfig.php?func=serverlist", "").status, 200);
  // Removes both the "*" entry and the named one, hence a check for a command of each kind.
  server->clearFaults();
  EXPECT_EQ(parse(send("getUinfo").bytes).status, 200);
  EXPECT_EQ(util::parseOrDiscarded(parse(send("getServerTime").bytes).body)[0], 1);
}

// A faulted command is not carried out (apart from a delayed or truncated one).
TEST_F(FaultTest, DroppedCommandHasNoEffect) {
  server->setFault("logout", {Fault::Drop, 0, ""});
  EXPECT_TRUE(send("logout").bytes.empty());
  server->clearFaults();
  // The session still works, so the dropped logout was not carried out.
  EXPECT_EQ(playerCommand(port, s, "getUinfo")[0], 1);
  server->setFault("logout", {Fault::Truncated, 0, ""});
  // The cut answer is ignored; what counts is the effect on the session.
  send("logout");
  server->clearFaults();
  EXPECT_EQ(playerCommand(port, s, "getUinfo")[0], 0);  // the truncated logout did happen
}

TEST_F(FaultTest, ConfigurationEndpointFaults) {
  const std::string list = "/p11/serverconfig.php?func=serverlist&platform=local";
  // On this endpoint the value of `func` serves as the fault name.
  server->setFault("serverlist", {Fault::Truncated, 0, ""});
  Parsed p = parse(rawExchange(port, rawPost(list, "")).bytes);
  EXPECT_GT(p.contentLength, static_cast<long long>(p.body.size()));
  server->setFault("serverlist", {Fault::Reset, 0, ""});
  EXPECT_EQ(rawExchange(port, rawPost(list, "")).endErrno, ECONNRESET);
  server->setFault("errorLog", {Fault::Empty, 0, ""});
  p = parse(rawExchange(port, rawPost("/p11/serverconfig.php?func=errorLog", "msg=x")).bytes);
  EXPECT_EQ(p.status, 200);
  EXPECT_TRUE(p.body.empty());
  // Reads the server's state directly: a faulted report is answered but not stored.
  EXPECT_TRUE(server->state().reports("errorLog").empty());
  server->clearFaults();
  EXPECT_EQ(post(port, list, "").status, 200);
}

// The Truncated fault on the update files declares the whole file and sends half of it.
TEST(UpdateFault, TruncatedSendsHalfTheFile) {
  // Needs the update option and no login, so it runs a server of its own instead of the fixture's.
  devserver::Options o = memoryOptions();
  o.offerUpdates = true;
  devserver::DevServer server(o);
  ASSERT_TRUE(server.start());
  // rawExchange reads until the server closes, so the request has to ask for Connection: close.
  const std::string get = "GET /update/package-3.4.13.zip HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
  Parsed whole = parse(rawExchange(server.httpPort(), get).bytes);
  ASSERT_EQ(whole.status, 200);
  ASSERT_GT(whole.body.size(), 100u);
  server.setFault("update", {Fault::Truncated, 0, ""});
  Parsed cut = parse(rawExchange(server.httpPort(), get).bytes);
  EXPECT_EQ(cut.contentLength, static_cast<long long>(whole.body.size()));
  // The half is an integer division: a file of 301 bytes would be cut to 150.
  EXPECT_EQ(cut.body.size(), whole.body.size() / 2);
  // Comparing inside EXPECT_TRUE keeps a failure from printing the binary content.
  EXPECT_TRUE(cut.body == whole.body.substr(0, whole.body.size() / 2));
}

}  // namespace fault_test
