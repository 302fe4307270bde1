// The soak: the program (headless, --fast) against the local server on the
// same game clock for a game day, with a fault mode that changes every game
// minute, of every kind, on every command (and Drop/Reset on the chat
// socket). It checks that the program does not crash or trap an error, that
// the battle loop never stays in one state longer than its time-out plus a
// rest, and that the gold and items the client shows at the end are the
// server's. Not a Google benchmark: its figures are the ones it prints.
//
//   ./build/bench/bench_soak [--hours 24] [--seed 7]
//
// Exit 0 when every check holds, 1 otherwise; docs/benchmarks.md has the figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/client_host.h"
#include "app/game_start.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "platform/http_client.h"
#include "game/kit/inventory.h"
#include "game/battle/battle_loop.h"
#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "util/clock.h"
#include "util/json.h"

namespace fs = std::filesystem;
using devserver::Fault;
using devserver::FaultSpec;

namespace {

// The server must run on the program's game clock, which exists only once the program does.
class ForwardingClock final : public util::Clock {
 public:
  const util::Clock* target = nullptr;
  double now() const override { return target ? target->now() : base_.now(); }
  double elapsed() const override { return target ? target->elapsed() : 0; }

 private:
  util::ManualClock base_;
};

struct Mode {
  const char* name;
  std::string command;  // "*" every command, "chat" the chat socket
  FaultSpec fault;
};

// One minute each, in this order, over and over; "none" minutes between let the loop recover.
std::vector<Mode> schedule() {
  return {
      {"delay 0.3 s", "*", {Fault::Delay, 0.3, ""}}, {"none", "*", {Fault::None, 0, ""}},
      {"drop", "*", {Fault::Drop, 0, ""}},           {"reset", "*", {Fault::Reset, 0, ""}},
      {"none", "*", {Fault::None, 0, ""}},           {"empty", "*", {Fault::Empty, 0, ""}},
      {"truncated", "*", {Fault::Truncated, 0, ""}}, {"none", "*", {Fault::None, 0, ""}},
      {"not JSON", "*", {Fault::NotJson, 0, ""}},    {"HTTP 500", "*", {Fault::Http500, 0, ""}},
      {"none", "*", {Fault::None, 0, ""}},           {"refusal", "*", {Fault::Refusal, 0, ""}},
      {"chat drop", "chat", {Fault::Drop, 0, ""}},   {"chat reset", "chat", {Fault::Reset, 0, ""}},
  };
}

// The longest continuous stretch the loop spent in each state, in game seconds.
struct LoopWatch {
  std::string state = "-";
  double since = 0;
  std::map<std::string, double> longest;
  std::map<std::string, int> entered;
  double longestRestAnnounced = 0;
  void see(const game::BattleLoop& loop, double now) {
    if (loop.battleState == game::BattleState::Resting) longestRestAnnounced = std::max<double>(longestRestAnnounced, loop.waitCount);
    const std::string current = game::battleStateName(loop.battleState);
    if (current == state) return;
    if (state != "-") longest[state] = std::max(longest[state], now - since);
    state = current;
    since = now;
    ++entered[state];
  }
};

std::string argValue(int argc, char** argv, const std::string& name, const std::string& fallback) {
  for (int i = 1; i + 1 < argc; ++i)
    if (argv[i] == name) return argv[i + 1];
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const double hours = std::stod(argValue(argc, argv, "--hours", "24"));
  const unsigned seed = static_cast<unsigned>(std::stoul(argValue(argc, argv, "--seed", "7")));
  const double faultMinute = 60;
  const double settle = 300;  // the last five minutes without faults, so that both sides agree
  const double day = hours * 3600;

  const fs::path dir = fs::temp_directory_path() / ("ab-soak-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path logFile = dir / "soak.log";
  std::ofstream logOut(logFile);
  std::streambuf* oldLog = std::clog.rdbuf(logOut.rdbuf());

  ForwardingClock clock;
  devserver::Options so;
  so.assetDir = AB_ASSET_DIR;
  so.battleSeed = seed;
  so.clock = &clock;
  so.demoAccounts = true;
  so.broadcastInterval = 180;
  devserver::DevServer server(so);
  if (!server.start()) {
    std::clog.rdbuf(oldLog);
    std::cerr << "soak: the local server did not start\n";
    return 1;
  }

  // Log in with the demo hero, enter the game, open the battle tab, then let the loop run.
  const fs::path script = dir / "soak.txt";
  {
    std::ofstream s(script);
    s << "wait 6\ntype txt_account demo-hero\ntype txt_loginpassword demo\ntap btn_login\nwait 3\n"
         "tap btn_close\nwait 1\ntap login_button\nwait 6\ntap btn_close\nwait 1\ntap btn_battle\nwait "
      << static_cast<long long>(day) << "\n";
  }

  const std::vector<Mode> modes = schedule();
  std::map<std::string, int> applied;
  LoopWatch watch;
  double enteredAt = -1, nextChange = 0;
  size_t modeIndex = 0;
  std::string lastCommand;
  game::Client* client = nullptr;
  bool endedQuiet = false;
  const auto realStart = std::chrono::steady_clock::now();

  int rc = 0;
  {
    app::Options o;
    o.headless = true;
    o.fast = true;
    o.dataDir = (dir / "client").string();
    o.assets = AB_ASSET_DIR;
    o.art.clear();
    o.configUrl = server.configUrl();
    o.script = script.string();
    o.runFor = 6 + 3 + 1 + 6 + 1 + day + 30;
    app::App a(o);
    std::unique_ptr<game::ClientHost> host;
    a.startGame = [&](app::App& self) {
      clock.target = &self.clock();
      app::startClient(self, host);
      auto settleNet = self.beforeFastFrame;
      self.beforeFastFrame = [&, settleNet] {
        if (settleNet) settleNet();
        client = host ? host->client() : nullptr;
        if (!client || !client->shell().loaded) return;
        const double now = self.clock().elapsed();
        if (enteredAt < 0) enteredAt = nextChange = now;
        watch.see(game::battleUI(*client).loop(), now);
        // The end: faults cleared for the last minutes, then the first moment the loop rests
        // after a battle (its gains applied, nothing in flight, nothing the server kept that the
        // client only showed) is where both sides are compared.
        const game::BattleLoop& loop = game::battleUI(*client).loop();
        if (now > enteredAt + day - 60 && loop.battleState == game::BattleState::Resting && !loop.resyncPending() &&
            client->http().pending() == 0) {
          endedQuiet = true;
          self.quit(0);
          return;
        }
        if (now < nextChange) return;
        nextChange = now + faultMinute;
        if (!lastCommand.empty()) server.setFault(lastCommand, FaultSpec{});
        if (now > enteredAt + day - settle) {
          server.clearFaults();
          lastCommand.clear();
          return;
        }
        const Mode& m = modes[modeIndex++ % modes.size()];
        server.setFault(m.command, m.fault);
        lastCommand = m.command;
        ++applied[m.name];
      };
    };
    rc = a.run();
    // What the client shows at the end, before it goes.
    std::clog.rdbuf(oldLog);
    logOut.flush();
    const double gameSeconds = a.clock().elapsed();
    const double realSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();

    bool ok = rc == 0 && client != nullptr && endedQuiet;
    std::printf("soak: %.1f h of game time in %.0f s (real), program exit %d\n", gameSeconds / 3600, realSeconds, rc);
    std::printf("soak: fault minutes:");
    for (const auto& [name, n] : applied) std::printf(" %s %d,", name.c_str(), n);
    std::printf("\n");
    const double reqLimit = game::BattleLoop::kReqTimeoutTicks + 2;
    const double restLimit = std::max(30.0, watch.longestRestAnnounced) + 2;
    std::printf("soak: loop states entered: req %d, playing %d, rest %d\n", watch.entered["req"],
                watch.entered["playing"], watch.entered["rest"]);
    std::printf("soak: longest stretch in req %.1f s (limit %.0f), in rest %.1f s (limit %.0f), idle %.1f s\n",
                watch.longest["req"], reqLimit, watch.longest["rest"], restLimit, watch.longest[""]);
    ok = ok && watch.entered["playing"] > 0 && watch.longest["req"] <= reqLimit && watch.longest["rest"] <= restLimit &&
         watch.longest[""] <= 3;

    std::ifstream in(logFile);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    auto count = [&](const std::string& needle) {
      size_t n = 0;
      for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + 1)) ++n;
      return n;
    };
    const size_t traps = count(std::string(40, '-')) / 2;
    std::printf("soak: battles requested %zu, error-trap entries %zu\n", count("devserver: pve uid"), traps);
    ok = ok && traps == 0;

    if (client) {
      const long long uid = client->user().uid;
      util::Json info = server.state().player(uid).value_or(util::Json::object());
      const double serverGold = util::toNumber(util::field(info, "ucoin"));
      std::printf("soak: gold: client %.0f, server %.0f\n", client->user().ucoin, serverGold);
      ok = ok && client->user().ucoin == serverGold;
      util::Json bag = util::parseOrDiscarded(server.state().data(uid, "bag").value_or("{}"));
      const util::Json& items = util::field(bag, "items");
      // The client counts timed items with the others.
      std::map<int, double> timed;
      for (const auto& t : util::field(bag, "timed"))
        timed[static_cast<int>(util::toInt(util::field(t, "itemid")))] += util::toNumber(util::field(t, "count"));
      int compared = 0, differing = 0;
      for (const auto& [id, row] : client->configData().cfg_item) {
        const double mine = client->inventory().getItemCount(id);
        const double theirs = util::toNumber(util::field(items, std::to_string(id).c_str())) + timed[id];
        ++compared;
        if (mine != theirs) {
          ++differing;
          std::printf("soak: item %d: client %.0f, server %.0f\n", id, mine, theirs);
        }
      }
      std::printf("soak: items: %d kinds compared, %d differ\n", compared, differing);
      ok = ok && differing == 0;
    }
    host.reset();
    clock.target = nullptr;
    std::printf("soak: %s (log %s)\n", ok ? "every check holds" : "FAILED", logFile.string().c_str());
    if (!ok) return 1;
  }
  if (argValue(argc, argv, "--keep", "no") == "no") fs::remove_all(dir);
  return 0;
}
