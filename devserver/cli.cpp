#include "devserver/cli.h"

#include <charconv>
#include <cmath>

namespace devserver {
namespace {

bool parsePort(const std::string& s, int& out) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < 0 || v > 65535) return false;
  out = v;
  return true;
}

bool parseSeconds(const std::string& s, double& out) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

std::string usageText() {
  return "usage: autobattle-devserver [options]\n"
         "  The local development server: server configuration, game commands and chat on 127.0.0.1.\n"
         "  --port N          HTTP port (0 = any free port; default 0)\n"
         "  --chat-port N     chat socket port (0 = any free port; default 0)\n"
         "  --state DIR       keep the game state in DIR (default: in memory, lost at exit)\n"
         "  --assets DIR      resource root; its src/cfg/cfg.json seeds the game tables\n"
         "  --broadcast SEC   send a chat broadcast every SEC seconds (0 = none; default 0)\n"
         "  --updates         offer the two chained resource packages (default: the client is current)\n"
         "  --seed N          seed of the battle simulation (the same requests give the same logs)\n"
         "  --offline MIN     a battle request after MIN minutes without one gets the offline report (default 10)\n"
         "  --no-demo         do not create the demo accounts (demo-new, demo-hero, demo-multi)\n"
         "  --list-commands   print every game command (name, subsystem, access, parameters, result; one a\n"
         "                    line, tab-separated) and exit; --list-commands=markdown prints the docs' tables\n"
         "  --help            show this text\n"
         "Runs until SIGINT or SIGTERM.\n";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  cl.options.assetDir = AB_ASSET_DIR;
  cl.options.demoAccounts = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      cl.help = true;
      continue;
    }
    if (a == "--list-commands" || a == "--list-commands=markdown") {
      cl.listCommands = a == "--list-commands" ? "text" : "markdown";
      continue;
    }
    if (a == "--updates" || a == "--no-demo") {
      (a == "--updates" ? cl.options.offerUpdates : cl.options.demoAccounts) = a == "--updates";
      continue;
    }
    bool known = a == "--port" || a == "--chat-port" || a == "--state" || a == "--assets" || a == "--broadcast" ||
                 a == "--seed" || a == "--offline";
    if (!known) {
      cl.error = "unknown argument: " + a;
      return cl;
    }
    if (i + 1 >= args.size()) {
      cl.error = a + " needs a value";
      return cl;
    }
    const std::string& v = args[++i];
    bool ok = true;
    if (a == "--port")
      ok = parsePort(v, cl.options.httpPort);
    else if (a == "--chat-port")
      ok = parsePort(v, cl.options.chatPort);
    else if (a == "--broadcast")
      ok = parseSeconds(v, cl.options.broadcastInterval);
    else if (a == "--offline")
      ok = parseSeconds(v, cl.options.offlineMinutes);
    else if (a == "--seed") {
      std::uint32_t seed = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      ok = !v.empty() && ec == std::errc() && p == v.data() + v.size();
      if (ok) cl.options.battleSeed = seed;
    }
    else if (v.empty())
      ok = false;
    else if (a == "--state")
      cl.options.stateDir = v;
    else
      cl.options.assetDir = v;
    if (!ok) {
      cl.error = "bad value for " + a + ": '" + v + "'";
      return cl;
    }
  }
  return cl;
}

}  // namespace devserver
