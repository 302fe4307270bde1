/*
 * Runs the libcurl-backed HTTP client against local servers, then checks its fake counterpart and
 * the masking of request bodies. A test queues requests with post() or get(), and drive()
 * alternates waitForActivity() and poll() until a callback has stored what the test waits for.
 * Callbacks run inside poll() on the test's own thread, so the locals they write need no lock. The
 * server's handlers run on other threads, which is why Gates has a mutex. Routes are registered in
 * SetUp(), but a fixture test calls srv.start() itself before it asks for a URL.
 */
#include "platform/http_client.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "tests/platform/fixtures.h"

namespace http_client_test {

using platform::CurlHttpClient;
using platform::HttpOptions;
using platform::HttpResult;

namespace {

// Polls until done() holds; the real-time bound only keeps a broken build
// from hanging the test run.
template <typename Pred>
bool drive(CurlHttpClient& http, Pred done, double maxSeconds = 20) {
  // The steady clock keeps a change of the system time from cutting the wait short or stretching
  // it.
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (!done()) {
    // The deadline is looked at after done(), so a last poll that satisfies done() counts as
    // success even if it ended late.
    if (std::chrono::steady_clock::now() > end) return false;
    http.waitForActivity(10);
    http.poll();
  }
  return true;
}

// Requests that wait on the server until the test opens their gate.
struct Gates {
  // Guards open and closing, which the test thread writes and the server's handler threads read.
  std::mutex m;
  std::condition_variable cv;
  std::set<std::string> open;
  bool closing = false;
  // An id stays in the set, so a gate opened before its request arrives lets that request straight
  // through. Waiters sleep on different ids, hence notify_all: waking one alone could pick a
  // handler whose gate is still shut and leave the right one asleep.
  void release(const std::string& id) {
    std::lock_guard<std::mutex> l(m);
    open.insert(id);
    cv.notify_all();
  }
  // Lets go of handlers whose gate was not opened; without it they would block for good.
  void shutDown() {
    std::lock_guard<std::mutex> l(m);
    closing = true;
    cv.notify_all();
  }
  // The predicate is tested before sleeping and after each wake-up, so an earlier release is not
  // missed and a spurious wake-up does no harm. The lock is given up while asleep, which lets
  // release() in.
  void wait(const std::string& id) {
    std::unique_lock<std::mutex> l(m);
    cv.wait(l, [&] { return closing || open.count(id); });
  }
};

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    srv.server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content("echo:" + req.body, "text/plain");
    });
    srv.server.Get("/file", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(200000, 'z'), "application/octet-stream");
    });
    srv.server.Post("/fail", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server broke", "text/plain");
    });
    srv.server.Post("/notjson", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not json</html>", "text/html");
    });
    // The request body is both the gate's id and the answer, so a test can tell from the result
    // which gate let it through.
    srv.server.Post("/gate", [this](const httplib::Request& req, httplib::Response& res) {
      gates.wait(req.body);
      res.set_content(req.body, "text/plain");
    });
  }
  // Runs before the members are destroyed, so a handler still held at a gate can return before the
  // server goes.
  void TearDown() override { gates.shutDown(); }

  Gates gates;  // declared before the server so it outlives the handlers
  fixtures::HttpServer srv;
};

TEST_F(HttpClientTest, PostRoundTripDeliversOnlyInsidePollOnTheCallingThread) {
  srv.start();
  CurlHttpClient http;
  int calls = 0;
  HttpResult got;
  std::thread::id where;
  // A body with the form separators and Korean text arrives byte for byte.
  const std::string body = "cmd=c&func=login&param=%5B%22%ED%95%9C%22%5D&x=가+나";
  http.post(srv.url("/echo"), body, [&](const HttpResult& r) {
    ++calls;
    got = r;
    where = std::this_thread::get_id();
  });
  // post() must not call back by itself, however fast the local server answers; the result waits
  // for poll().
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(http.pending(), 1u);
  ASSERT_TRUE(drive(http, [&] { return calls > 0; }));
  // drive() stops after the poll that made the first call, so a second call within that same poll
  // would show here.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(where, std::this_thread::get_id());
  EXPECT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.status, 200);
  EXPECT_EQ(got.body, "echo:" + body);
  EXPECT_TRUE(got.error.empty());
  EXPECT_EQ(http.pending(), 0u);
}

TEST_F(HttpClientTest, GetReportsProgressAndTheWholeBody) {
  srv.start();
  CurlHttpClient http;
  HttpResult got;
  bool done = false;
  // Both are overwritten by each progress call, so the checks below ask for a last report at the
  // full size, not for some report on the way.
  uint64_t last = 0, total = 0;
  http.get(srv.url("/file"), [&](const HttpResult& r) { got = r, done = true; },
           [&](uint64_t now, uint64_t all) { last = now, total = all; });
  ASSERT_TRUE(drive(http, [&] { return done; }));
  EXPECT_TRUE(got.ok) << got.error;
  EXPECT_EQ(got.body.size(), 200000u);
  EXPECT_EQ(last, 200000u);
  EXPECT_EQ(total, 200000u);
}

TEST_F(HttpClientTest, SeveralRequestsInFlightCompleteAsTheyArrive) {
  srv.start();
  CurlHttpClient http;
  std::vector<std::string> order;
  for (const char* id : {"a", "b", "c"}) {
    // The three handlers block at their gates, so no answer can come before a release. A failure
    // is stored with its error text, which then shows up in the failed comparison.
    http.post(srv.url("/gate"), id, [&](const HttpResult& r) { order.push_back(r.ok ? r.body : "fail:" + r.error); });
  }
  // Open the gates in reverse order; each answer must come through while the
  // earlier-sent requests are still waiting.
  for (const char* id : {"c", "b", "a"}) {
    size_t before = order.size();
    gates.release(id);
    ASSERT_TRUE(drive(http, [&] { return order.size() > before; }));
    EXPECT_EQ(order.back(), id);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(HttpClientTest, ACallbackThatThrowsDoesNotStopTheOthers) {
  srv.start();
  CurlHttpClient http;
  int good = 0;
  // If the exception escaped poll(), it would pass through drive() and fail the test.
  http.post(srv.url("/echo"), "1", [](const HttpResult&) { throw std::runtime_error("handler bug"); });
  http.post(srv.url("/echo"), "2", [&](const HttpResult& r) { good += r.ok; });
  // Waits on pending() because the throwing callback leaves no mark of its own; this also shows
  // that its request is taken off the list.
  ASSERT_TRUE(drive(http, [&] { return http.pending() == 0; }));
  EXPECT_EQ(good, 1);
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest) {
  srv.start();
  CurlHttpClient http;
  std::string second;
  http.post(srv.url("/echo"), "one", [&](const HttpResult&) {
    // Sent while poll() is still handing out results, so the client's bookkeeping has to bear a
    // new request at that moment. The inner lambda refers to the test's own variable second, not
    // to the outer closure, and so stays valid once that closure is gone.
    http.post(srv.url("/echo"), "two", [&](const HttpResult& r) { second = r.body; });
  });
  ASSERT_TRUE(drive(http, [&] { return !second.empty(); }));
  EXPECT_EQ(second, "echo:two");
}

// Every transport fault is a failure, never a success with what arrived.
TEST_F(HttpClientTest, TransportFaultsAreFailures) {
  srv.start();
  fixtures::BadHttpServer truncated(fixtures::BadHttpServer::Mode::Truncated);
  fixtures::BadHttpServer reset(fixtures::BadHttpServer::Mode::Reset);
  fixtures::BadHttpServer dropped(fixtures::BadHttpServer::Mode::Drop);
  struct Case {
    const char* name;
    std::string url;
    long status;  // expected status (0: no response)
  };
  const Case cases[] = {
      {"refused port", "http://127.0.0.1:" + std::to_string(fixtures::freePort()) + "/x", 0},
      {"truncated 200", truncated.url(), 200},
      {"connection reset", reset.url(), 0},
      {"dropped without reply", dropped.url(), 0},
      {"HTTP 500", srv.url("/fail"), 500},
      {"time-out", srv.url("/gate"), 0},
      {"not http", "file:///etc/hostname", 0},
  };
  HttpOptions short_;
  // The "/gate" request posts an id that is not released before the checks, so it can end only by
  // this time-out.
  short_.timeoutSeconds = 0.4;
  CurlHttpClient http(short_);
  // Sized up front, since callbacks write by index in whatever order the requests end.
  std::vector<HttpResult> results(std::size(cases));
  std::vector<bool> done(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    // i is captured by value: the callbacks run after the loop, when a reference to it would
    // dangle.
    http.post(cases[i].url, "never-opened", [&, i](const HttpResult& r) { results[i] = r, done[i] = true; });
  }
  ASSERT_TRUE(drive(http, [&] { return http.pending() == 0; }));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Tells a callback that reported failure from one that did not run, whose slot would still
    // hold a default result.
    EXPECT_TRUE(done[i]);
    EXPECT_FALSE(results[i].ok);
    EXPECT_EQ(results[i].status, cases[i].status);
    EXPECT_FALSE(results[i].error.empty());
  }
  // Index 4 is the "HTTP 500" row; a row added above it shifts this number.
  EXPECT_EQ(results[4].body, "server broke");  // the body of an error answer is kept
}

// A command must reach the server at most once: when a kept connection is
// reset after the server read the request, that request fails; it is never
// posted again on a fresh connection behind the caller's back.
TEST(HttpClient, ARequestResetAfterItWasReadIsAFailureNotAResend) {
  fixtures::BadHttpServer server(fixtures::BadHttpServer::Mode::KeepThenReset);
  CurlHttpClient http;
  HttpResult first, second;
  int done = 0;
  // This request has to succeed first, so that there is a kept connection for the second one to
  // meet its reset on.
  http.post(server.url(), "func=pve", [&](const HttpResult& r) { first = r, ++done; });
  ASSERT_TRUE(drive(http, [&] { return done == 1; }));
  ASSERT_TRUE(first.ok) << first.error;
  // The same connection is reused for the next command, which the server reads and then resets.
  http.post(server.url(), "func=pve", [&](const HttpResult& r) { second = r, ++done; });
  ASSERT_TRUE(drive(http, [&] { return done == 2; }));
  EXPECT_FALSE(second.ok);
  EXPECT_FALSE(second.error.empty());
  // Give a resend every chance to arrive before counting.
  for (int i = 0; i < 20; ++i) {
    http.waitForActivity(10);
    http.poll();
  }
  // One read per post. A silent resend of the second command would make it 3.
  EXPECT_EQ(server.requestsRead(), 2);
}

TEST_F(HttpClientTest, ANonJsonBodyIsStillATransportSuccess) {
  srv.start();
  CurlHttpClient http;
  HttpResult got;
  bool done = false;
  http.post(srv.url("/notjson"), "", [&](const HttpResult& r) { got = r, done = true; });
  ASSERT_TRUE(drive(http, [&] { return done; }));
  // ok speaks of the transfer and the status; whether the body parses is left to the caller.
  EXPECT_TRUE(got.ok);
  EXPECT_EQ(got.body, "<html>not json</html>");
}

// A client told to load libcurl only when asked answers as one that loads it at
// once, whether the first request or loadLibraryAhead() starts the loading
// (asked again, or after the request, it starts nothing new); never asked, it
// goes without ever loading it.
TEST_F(HttpClientTest, ALibraryLoadedWhenAskedServesTheSameRequests) {
  srv.start();
  enum class Ask { ByTheRequestOnly, AheadTwice, AfterTheRequest };
  for (Ask ask : {Ask::ByTheRequestOnly, Ask::AheadTwice, Ask::AfterTheRequest}) {
    SCOPED_TRACE(static_cast<int>(ask));
    platform::HttpOptions o;
    o.loadLibraryAtOnce = false;
    // A new client for each way of asking, so no pass leans on the loading state of the client
    // before it.
    CurlHttpClient http(o);
    if (ask == Ask::AheadTwice) {
      http.loadLibraryAhead();
      http.loadLibraryAhead();
    }
    HttpResult got;
    int calls = 0;
    // In the pass without loadLibraryAhead(), this call starts the loading, so the request has to
    // be held until the library can send it. The count of 1 below shows it is not sent twice when
    // loading is also asked for separately.
    http.post(srv.url("/echo"), "한글", [&](const HttpResult& r) {
      ++calls;
      got = r;
    });
    if (ask == Ask::AfterTheRequest) http.loadLibraryAhead();
    ASSERT_TRUE(drive(http, [&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.body, "echo:한글");
  }
  platform::HttpOptions o;
  o.loadLibraryAtOnce = false;
  // poll(), pending() and, at the end of the test, the destructor have to work with no library
  // loaded.
  CurlHttpClient unused(o);
  unused.poll();
  EXPECT_EQ(unused.pending(), 0u);
}

TEST(HttpClient, DestroyedWithRequestsInFlightCallsNothing) {
  fixtures::BadHttpServer dropped(fixtures::BadHttpServer::Mode::Drop);
  bool called = false;
  {
    // The client's life ends with this block while its request is open. The flag and the server
    // outlive it, so a callback made from the destructor would be seen.
    CurlHttpClient http;
    http.post(dropped.url(), "x", [&](const HttpResult&) { called = true; });
    http.poll();
  }
  EXPECT_FALSE(called);
}

// HTTPS checks the server's certificate: a self-signed one is refused.
TEST(HttpClientTls, AnUntrustedCertificateIsRefused) {
  // Without the command-line tool there is neither a certificate nor a server, so the test is
  // skipped instead of failed.
  if (std::system("openssl version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl tool";
  fixtures::TempDir dir;
  const std::string make = "cd " + dir.path() +
                           " && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
                           " -keyout key.pem -out cert.pem -days 1 -subj /CN=127.0.0.1"
                           " -addext subjectAltName=IP:127.0.0.1 > /dev/null 2>&1";
  ASSERT_EQ(std::system(make.c_str()), 0);
  const int port = fixtures::freePort();
  const std::string accept = "127.0.0.1:" + std::to_string(port);
  pid_t server = fork();
  ASSERT_GE(server, 0);
  // The child leaves by exec or _exit(), so it neither runs the test program's exit handlers nor
  // flushes output buffers copied from the parent. execlp() returns only when it fails.
  if (server == 0) {
    if (chdir(dir.path().c_str()) != 0) _exit(2);
    execlp("openssl", "openssl", "s_server", "-accept", accept.c_str(), "-cert", "cert.pem", "-key", "key.pem",
           "-www", "-quiet", static_cast<char*>(nullptr));
    _exit(3);
  }
  bool listening = false;
  // Tries for about 5 seconds (500 times 10 ms); the assignment in the condition keeps the last
  // answer for the checks below.
  for (int i = 0; i < 500 && !(listening = fixtures::canConnect(port)); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  HttpResult got;
  bool done = false;
  // No ASSERT stands between here and waitpid(): it would return from the test and leave the
  // server process running.
  if (listening) {
    CurlHttpClient http;
    http.post("https://" + accept + "/", "a=1", [&](const HttpResult& r) { got = r, done = true; });
    drive(http, [&] { return done; });
  }
  kill(server, SIGTERM);
  waitpid(server, nullptr, 0);
  ASSERT_TRUE(listening) << "the TLS server did not start";
  ASSERT_TRUE(done);
  EXPECT_FALSE(got.ok);
  // The error has to mention the certificate, so a plain connection failure does not pass for a
  // refusal.
  EXPECT_NE(got.error.find("certificate"), std::string::npos) << got.error;
}

TEST(FakeHttpClient, RecordsRequestsAndAnswersAtTheNextPoll) {
  platform::FakeHttpClient http;
  std::vector<std::string> seen;
  http.post("http://game/cmd", "func=a", [&](const HttpResult& r) { seen.push_back(r.body); });
  http.get("http://cfg/version", [&](const HttpResult& r) { seen.push_back(r.ok ? "ok" : r.error); });
  // Requests are numbered from 0 in the order they were sent, and the answers below use those
  // numbers.
  ASSERT_EQ(http.openRequests(), (std::vector<size_t>{0, 1}));
  EXPECT_EQ(http.requests()[0].request.body, "func=a");
  EXPECT_EQ(http.requests()[1].request.method, platform::HttpRequest::Method::Get);
  http.answerFailure(1, "refused");
  http.answerOk(0, "[1]");
  EXPECT_TRUE(seen.empty());
  http.poll();
  // Callbacks run in the order the answers were given, not the order of sending: request 1 was
  // answered first.
  EXPECT_EQ(seen, (std::vector<std::string>{"refused", "[1]"}));
  EXPECT_EQ(http.pending(), 0u);
}

TEST(MaskSecrets, HidesSessionKeysAndLoginPasswords) {
  struct Case {
    std::string body, logged;
  };
  // The value of uidkey is masked up to the next "&", even when it is empty. param is masked just
  // for loginAccount, so the pve row keeps its %5B3%5D. In the unencoded row the mask runs past
  // the "&" inside the password, because stopping there would leave uid=1 and the rest of the
  // password in the log.
  const Case cases[] = {
      {"cmd=c&ver=3.4.12&func=pve&uid=5&uidkey=abcdef&platform=local&param=%5B3%5D",
       "cmd=c&ver=3.4.12&func=pve&uid=5&uidkey=***&platform=local&param=%5B3%5D"},
      {"cmd=g&ver=3.4.12&func=loginAccount&platform=local&param=%5B%22local%22%2C%22me%22%2C%22pw%22%5D",
       "cmd=g&ver=3.4.12&func=loginAccount&platform=local&param=***"},
      // An unencoded password with "&" in it is still hidden entirely.
      {"cmd=g&func=loginAccount&param=[\"local\",\"me\",\"p&uid=1&x\"]", "cmd=g&func=loginAccount&param=***"},
      {"uidkey=&func=getBag", "uidkey=***&func=getBag"},
      {"func=getBag&param={}", "func=getBag&param={}"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::maskSecrets(c.body), c.logged) << c.body;
  }
}

}  // namespace

}  // namespace http_client_test
