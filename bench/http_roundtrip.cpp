// Command round trips through the HTTP client against a loopback server that
// answers a small JSON body: one request at a time, and 16 in flight.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <functional>
#include <thread>

#include "devserver/devserver.h"
#include "platform/http_client.h"
#include "util/json.h"
#include "util/text.h"

namespace {

class LoopbackServer {
 public:
  LoopbackServer() {
    server_.Post("/cmd", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"([1,[1,{"coin":1200,"ulv":35,"exp":98765}]])", "application/json");
    });
    // Answers go out at once (no Nagle wait on the header/body split), and
    // there are more workers than connections, since a kept-alive connection
    // holds its worker.
    server_.set_tcp_nodelay(true);
    server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
    server_.set_keep_alive_max_count(1000000);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/cmd"; }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

const std::string kBody = "cmd=c&ver=3.4.12&func=getUinfo&uid=1001&uidkey=k&platform=local&param=%7B%7D";

// Times rounds of `inFlight` posts of `body` sent together and all completed;
// `good` tells a successful reply. An untimed first round opens the
// connections that the timed rounds reuse.
void timeRounds(benchmark::State& state, platform::CurlHttpClient& http, const std::string& url,
                const std::string& body, const std::function<bool(const platform::HttpResult&)>& good) {
  const int inFlight = static_cast<int>(state.range(0));
  int failed = 0;
  auto round = [&] {
    int done = 0;
    for (int i = 0; i < inFlight; ++i) {
      http.post(url, body, [&](const platform::HttpResult& r) {
        ++done;
        failed += good(r) ? 0 : 1;
      });
    }
    while (done < inFlight) {
      http.waitForActivity(50);
      http.poll();
    }
  };
  round();
  for (auto _ : state) round();
  if (failed) state.SkipWithError("requests failed");
  state.SetItemsProcessed(state.iterations() * inFlight);
  state.counters["in_flight"] = inFlight;
}

void roundTrips(benchmark::State& state) {
  LoopbackServer server;
  platform::CurlHttpClient http;
  // Opening 16 connections at once to a plain cpp-httplib server costs about a
  // second in the untimed round: its listen queue holds only 5.
  timeRounds(state, http, server.url(), kBody, [](const platform::HttpResult& r) { return r.ok; });
}

// The same against the local development server: form decoding, the session
// check, the dispatch table and the SQLite state are in every round trip.
std::string devBody(const std::string& cmd, const std::string& func, long long uid, const std::string& key,
                    const util::Json& params) {
  return "cmd=" + cmd + "&ver=3.4.12&func=" + func + "&uid=" + std::to_string(uid) + "&uidkey=" +
         util::urlEncode(key) + "&platform=local&param=" + util::urlEncode(util::dumpParams(params));
}

util::Json postOnce(platform::CurlHttpClient& http, const std::string& url, const std::string& body) {
  util::Json out;
  bool done = false;
  http.post(url, body, [&](const platform::HttpResult& r) {
    out = util::parseOrDiscarded(r.body);
    done = true;
  });
  while (!done) {
    http.waitForActivity(50);
    http.poll();
  }
  return out;
}

void devServerRoundTrips(benchmark::State& state) {
  devserver::DevServer server{devserver::Options{}};
  if (!server.start()) {
    state.SkipWithError("dev server did not start");
    return;
  }
  platform::CurlHttpClient http;
  const std::string url = server.commandUrl();
  util::Json acc = postOnce(http, url, devBody("g", "loginAccount", 0, "", util::Json::array({"local", "bench", "pw"})));
  long long uid = util::toInt(acc[1][1]);
  std::string key = util::toText(acc[1][2]);
  postOnce(http, url, devBody("c", "setUinfo", uid, key, util::Json::array({1, "벤치", 1})));
  timeRounds(state, http, url, devBody("c", "getServerTime", uid, key, util::Json::array()),
             [](const platform::HttpResult& r) {
               util::Json env = util::parseOrDiscarded(r.body);
               return r.ok && env.is_array() && util::toInt(env[0]) == 1;
             });
}

}  // namespace

BENCHMARK(devServerRoundTrips)->Name("BM_DevServerCommandRoundTrip")->Arg(1)->Arg(16)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(roundTrips)->Name("BM_HttpRoundTrip")->Arg(1)->Arg(16)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
