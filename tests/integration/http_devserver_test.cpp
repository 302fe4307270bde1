// The real HTTP client against the local development server: every fault the
// server can play is reported by the client as the failure it is, and a
// healthy reply is a success.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devserver/devserver.h"
#include "platform/http_client.h"
#include "util/json.h"
#include "util/text.h"

namespace http_devserver_test {

namespace {

struct Fixture {
  devserver::DevServer server{devserver::Options{}};
  platform::CurlHttpClient http{platform::HttpOptions{2.0, 2.0, 0}};
  Fixture() { EXPECT_TRUE(server.start()); }

  // One POST, pumped until its callback ran (real time, bounded).
  platform::HttpResult post(const std::string& body, double timeout = -1) {
    platform::HttpRequest req;
    req.url = server.commandUrl();
    req.body = body;
    req.timeoutSeconds = timeout;
    bool done = false;
    platform::HttpResult out;
    http.send(req, [&](const platform::HttpResult& r) {
      out = r;
      done = true;
    });
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done && std::chrono::steady_clock::now() < until) {
      http.waitForActivity(20);
      http.poll();
    }
    EXPECT_TRUE(done) << "no completion for " << body;
    return out;
  }
};

std::string body(const std::string& func) {
  return "cmd=c&ver=3.4.12&func=" + func + "&uid=0&uidkey=&platform=local&param=" + util::urlEncode("{}");
}

}  // namespace

TEST(HttpAgainstDevServer, HealthyRoundTripIsASuccess) {
  Fixture f;
  platform::HttpResult r = f.post(body("getRandName"));
  ASSERT_TRUE(r.ok) << r.error;
  util::Json env = util::parseOrDiscarded(r.body);
  ASSERT_TRUE(env.is_array());
}

TEST(HttpAgainstDevServer, EachFaultModeIsTheFailureItIs) {
  using devserver::Fault;
  struct Case {
    const char* what;
    Fault fault;
    bool transportOk;  // what the HTTP layer must say
  } cases[] = {
      {"dropped connection", Fault::Drop, false},
      {"reset connection", Fault::Reset, false},
      {"truncated 200", Fault::Truncated, false},
      {"HTTP 500", Fault::Http500, false},
      // These arrive whole: it is the command channel's job to refuse them.
      {"empty body", Fault::Empty, true},
      {"not JSON", Fault::NotJson, true},
      {"status-0 refusal", Fault::Refusal, true},
  };
  Fixture f;
  for (const Case& c : cases) {
    f.server.setFault("getRandName", devserver::FaultSpec{c.fault, 0, "거절"});
    platform::HttpResult r = f.post(body("getRandName"));
    EXPECT_EQ(r.ok, c.transportOk) << c.what << ": status " << r.status << " error " << r.error;
    if (!c.transportOk) {
      EXPECT_FALSE(r.error.empty()) << c.what;
    }
  }
  f.server.clearFaults();
  EXPECT_TRUE(f.post(body("getRandName")).ok);
}

TEST(HttpAgainstDevServer, ADelayPastTheTimeOutFails) {
  Fixture f;
  f.server.setFault("getRandName", devserver::FaultSpec{devserver::Fault::Delay, 1.5, ""});
  platform::HttpResult r = f.post(body("getRandName"), 0.5);
  EXPECT_FALSE(r.ok);
  f.server.clearFaults();
}

}  // namespace http_devserver_test
