// The local server's cost of a stage battle ("pve") as a game day asks for it:
// one hero on a fresh state file (no sync per commit, as the program's fast
// runs), seeded battles one after another over a kept-alive loopback
// connection, the clock moved on by each battle's length. The time is the
// process's CPU (the server's connection thread and this client together)
// per battle, over the first 3,000 battles of a fresh hero, so the bag grows
// as it does in a day (about 26 KB by the end).
//
//   build/bench/bench_devserver_battles --benchmark_repetitions=5 2>/dev/null
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "devserver/devserver.h"
#include "util/clock.h"
#include "util/json.h"
#include "util/text.h"

namespace {

using util::Json;

std::string body(const std::string& cmd, const std::string& func, long long uid, const std::string& key,
                 const std::string& params) {
  std::string b = "cmd=" + cmd + "&ver=" + util::urlEncode("3.4.12") + "&func=" + util::urlEncode(func);
  if (cmd == "c") b += "&uid=" + std::to_string(uid) + "&uidkey=" + util::urlEncode(key);
  return b + "&platform=local&param=" + util::urlEncode(params);
}

void StageBattles(benchmark::State& st) {
  const std::string dir = std::filesystem::temp_directory_path() / ("ab-bench-battles-" + std::to_string(::getpid()));
  long long fought = 0;
  for (auto _ : st) {
    st.PauseTiming();
    std::filesystem::remove_all(dir);
    util::ManualClock clock;
    devserver::Options o;
    o.assetDir = AB_ASSET_DIR;
    o.stateDir = dir;
    o.syncEachCommit = false;
    o.passwordRounds = 1000;
    o.clock = &clock;
    o.battleSeed = 7;
    o.offlineMinutes = 10;
    auto server = std::make_unique<devserver::DevServer>(o);
    if (!server->start()) throw std::runtime_error("the server did not start");
    server->waitUntilReady();
    httplib::Client cli("127.0.0.1", server->httpPort());
    cli.set_keep_alive(true);
    cli.set_tcp_nodelay(true);
    cli.set_read_timeout(10, 0);
    auto send = [&](const std::string& b) {
      auto res = cli.Post("/game/command", b, "application/x-www-form-urlencoded");
      if (!res || res->status != 200) throw std::runtime_error("no answer");
      return util::parseOrDiscarded(res->body);
    };
    Json login = send(body("g", "loginAccount", 0, "", Json::array({"local", "bencher", "pw-Bench-1"}).dump()));
    const long long uid = login[1][1].get<long long>();
    const std::string key = login[1][2].get<std::string>();
    send(body("c", "setUinfo", uid, key, util::dumpParams(Json::array({1, "용사", 1}))));
    const std::string pve = body("c", "pve", uid, key, util::dumpParams(Json::array({1})));
    st.ResumeTiming();
    for (int i = 0; i < 3000; ++i) {
      Json r = send(pve);
      if (r[1][0] == 1) {
        clock.advanceBy(r[1][1]["battletime"].get<double>() + 1);
        ++fought;
      } else if (r[1][0] == 2) {
        clock.advanceBy(r[1][1].get<double>());
      }
    }
    st.PauseTiming();
    server.reset();
    std::filesystem::remove_all(dir);
    st.ResumeTiming();
  }
  st.SetItemsProcessed(st.iterations() * 3000);
  st.counters["battles"] = static_cast<double>(fought) / static_cast<double>(st.iterations());
}
BENCHMARK(StageBattles)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
