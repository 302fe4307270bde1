// The local server against slow and greedy peers: a command's round trip
// while connections trickle their requests a byte at a time, and the memory a
// 100 MB body costs the server (refused by its length, or cut off unmeasured).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "devserver/devserver.h"
#include "platform/http_client.h"
#include "util/json.h"
#include "util/text.h"

namespace {

int connectTo(int port) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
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

std::string body(const std::string& cmd, const std::string& func, long long uid, const std::string& key,
                 const util::Json& params) {
  return "cmd=" + cmd + "&ver=3.4.12&func=" + func + "&uid=" + std::to_string(uid) + "&uidkey=" +
         util::urlEncode(key) + "&platform=local&param=" + util::urlEncode(util::dumpParams(params));
}

util::Json postOnce(platform::CurlHttpClient& http, const std::string& url, const std::string& b, bool* ok = nullptr) {
  util::Json out;
  bool done = false;
  http.post(url, b, [&](const platform::HttpResult& r) {
    out = util::parseOrDiscarded(r.body);
    if (ok) *ok = r.ok;
    done = true;
  });
  while (!done) {
    http.waitForActivity(50);
    http.poll();
  }
  return out;
}

// Peak resident memory of the process since the last reset, in bytes.
long long peakResident() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
  return 0;
}
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// range(0) connections each send one byte of a request every half second
// (never slow enough for a read time-out) while one player's "getServerTime"
// round trips are timed on a connection of its own.
void roundTripBesideSlowPeers(benchmark::State& state) {
  devserver::DevServer server{devserver::Options{}};
  if (!server.start()) {
    state.SkipWithError("dev server did not start");
    return;
  }
  platform::CurlHttpClient http;
  const std::string url = server.commandUrl();
  util::Json acc = postOnce(http, url, body("g", "loginAccount", 0, "", util::Json::array({"local", "bench", "pw"})));
  const long long uid = util::toInt(acc[1][1]);
  const std::string key = util::toText(acc[1][2]);
  const std::string request = "POST /game/command HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Padding: " +
                              std::string(4000, 'p') + "\r\n\r\n";
  std::vector<int> slow;
  for (int i = 0; i < state.range(0); ++i) slow.push_back(connectTo(server.httpPort()));
  std::atomic<bool> stop{false};
  std::thread trickle([&] {
    for (size_t at = 0; !stop && at < request.size(); ++at) {
      for (int fd : slow)
        if (fd >= 0) ::send(fd, request.data() + at, 1, MSG_NOSIGNAL);
      for (int i = 0; i < 50 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  const std::string b = body("c", "getServerTime", uid, key, util::Json::array());
  int failed = 0;
  postOnce(http, url, b);  // opens the connection
  for (auto _ : state) {
    bool ok = false;
    util::Json env = postOnce(http, url, b, &ok);
    failed += ok && env.is_array() && util::toInt(env[0]) == 1 ? 0 : 1;
  }
  stop = true;
  trickle.join();
  for (int fd : slow)
    if (fd >= 0) close(fd);
  if (failed) state.SkipWithError("requests failed");
  state.counters["slow_peers"] = static_cast<double>(state.range(0));
}

// One 100 MB body a round, sent as fast as the server takes it: range(0) 0
// declares its length, 1 is chunked. Reports the growth of the process's
// peak memory over the round (the client side reuses one 64 KiB chunk).
void largeBody(benchmark::State& state) {
  devserver::DevServer server{devserver::Options{}};
  if (!server.start()) {
    state.SkipWithError("dev server did not start");
    return;
  }
  const bool chunked = state.range(0) == 1;
  const long long total = 100ll << 20;
  double growth = 0;
  long long sentBytes = 0;
  for (auto _ : state) {
    resetPeak();
    const long long before = peakResident();
    int fd = connectTo(server.httpPort());
    std::string head = "POST /game/command HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/octet-stream\r\n";
    head += chunked ? "Transfer-Encoding: chunked\r\n\r\n" : "Content-Length: " + std::to_string(total) + "\r\n\r\n";
    ::send(fd, head.data(), head.size(), MSG_NOSIGNAL);
    std::string chunk(65536, 'y');
    if (chunked) chunk = "10000\r\n" + chunk + "\r\n";
    long long sent = 0;
    while (sent < total) {
      ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += n;
    }
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 5000) > 0) {
      [[maybe_unused]] ssize_t r = recv(fd, buf, sizeof buf, 0);  // the refusal, or the end
    }
    close(fd);
    growth = std::max(growth, static_cast<double>(peakResident() - before) / (1 << 20));
    sentBytes = std::max(sentBytes, sent);
  }
  state.counters["peak_growth_MiB"] = growth;
  state.counters["sent_MiB"] = static_cast<double>(sentBytes) / (1 << 20);
}

}  // namespace

BENCHMARK(roundTripBesideSlowPeers)
    ->Name("BM_RoundTripBesideSlowPeers")
    ->Arg(0)
    ->Arg(40)
    ->Arg(200)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(largeBody)->Name("BM_LargeBody")->Arg(0)->Arg(1)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
