/*
 * Turns the program's argument strings into a CommandLine and builds the help text.
 * parseCommandLine walks the arguments once, left to right, and passes values to parsePort,
 * parseSeconds and parseFault. It stops at the first bad argument with a message in error; what
 * was read before it stays in the result, so a caller has to look at error first. Admin options
 * are only collected here, with their values unread.
 */
#include "devserver/cli.h"

#include <charconv>
#include <cmath>

namespace devserver {
namespace {

// The whole string has to be the number: from_chars skips no leading space or plus sign, and p
// must reach the end, so "80x" and " 80" are refused. On failure out keeps its value.
bool parsePort(const std::string& s, int& out) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < 0 || v > 65535) return false;
  out = v;
  return true;
}

// Follows the same whole-string rule as parsePort, but takes fractions such as 0.5. from_chars
// also reads "inf" and "nan", which is why the result is tested for being finite.
bool parseSeconds(const std::string& s, double& out) {
  double v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v < 0) return false;
  out = v;
  return true;
}

}  // namespace

// Cuts at the first '=' and then at the first ':' after it: "chat=delay:3" gives name "chat", kind
// "delay" and seconds "3". The name is not compared with a list here. When the result is false,
// name and spec may already have been overwritten.
bool parseFault(const std::string& text, std::string& name, FaultSpec& spec, std::string& error) {
  size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "--fault needs NAME=KIND[:SECONDS], not '" + text + "'";
    return false;
  }
  name = text.substr(0, eq);
  std::string kind = text.substr(eq + 1), seconds;
  if (size_t colon = kind.find(':'); colon != std::string::npos) {
    seconds = kind.substr(colon + 1);
    kind = kind.substr(0, colon);
  }
  static const std::pair<const char*, Fault> kinds[] = {
      {"none", Fault::None},   {"delay", Fault::Delay},         {"drop", Fault::Drop},
      {"reset", Fault::Reset}, {"empty", Fault::Empty},         {"truncated", Fault::Truncated},
      {"notjson", Fault::NotJson}, {"http500", Fault::Http500}, {"refusal", Fault::Refusal}};
  // A spec the caller used before must not carry its old delay into this one.
  spec = FaultSpec{};
  bool known = false;
  for (const auto& [n, k] : kinds)
    if (kind == n) {
      spec.kind = k;
      known = true;
    }
  if (!known) {
    error = "--fault " + text + ": unknown kind '" + kind +
            "' (none, delay, drop, reset, empty, truncated, notjson, http500, refusal)";
    return false;
  }
  // Both "delay" and "delay:" leave seconds empty, which parseSeconds refuses, so a delay always
  // has an explicit length.
  if (spec.kind == Fault::Delay) {
    if (!parseSeconds(seconds, spec.delaySeconds)) {
      error = "--fault " + text + ": delay needs its seconds (delay:3)";
      return false;
    }
  } else if (!seconds.empty()) {
    error = "--fault " + text + ": only delay takes seconds";
    return false;
  }
  return true;
}

std::string usageText() {
  std::string admin =
      "Admin options: each changes the game state by the server's own rules, in the order given, before\n"
      "the server is announced (PLAYER: a player id, a character name, or a local account of one character):\n";
  // The admin lines come from the table, so an option added there shows up in the help by itself;
  // the options in the fixed text below are kept by hand.
  for (const AdminSpec& a : adminCommands()) {
    std::string left = std::string("  --") + a.name + " " + a.value;
    // Meanings start at column 44: a left part of 30 characters gets 14 spaces, and one of 44 or
    // more puts its meaning on the next line.
    admin += left + (left.size() < 44 ? std::string(44 - left.size(), ' ') : "\n" + std::string(44, ' ')) + a.meaning + "\n";
  }
  admin += "  --admin-only                              carry out the admin options and exit without serving\n";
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
         "  --fault NAME=KIND[:SECONDS]\n"
         "                    make NAME misbehave (a command, * for every command, serverlist,\n"
         "                    serverlistdetail, servernews, errorLog, update or chat); KIND is none, delay\n"
         "                    (with its seconds: delay:3), drop, reset, empty, truncated, notjson, http500 or\n"
         "                    refusal; may be given more than once\n"
         "  --list-commands   print every game command (name, subsystem, access, parameters, result; one a\n"
         "                    line, tab-separated) and exit; --list-commands=markdown prints the docs' tables\n"
         "  --help            show this text\n"
         "Runs until SIGINT or SIGTERM.\n" +
         admin;
}

// --help does not end the walk, so "--help --bogus" still reports the unknown argument. A
// single-valued option given twice keeps the last value, while faults and admin options add up.
CommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  cl.options.assetDir = AB_ASSET_DIR;
  cl.options.demoAccounts = true;
  cl.options.guildLeague = true;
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
    if (a == "--admin-only") {
      cl.adminOnly = true;
      continue;
    }
    if (a.rfind("--", 0) == 0 && isAdminCommand(a.substr(2))) {
      if (i + 1 >= args.size()) {
        cl.error = a + " needs a value";
        return cl;
      }
      // The next argument is taken as it stands, even when it starts with dashes, and ++i keeps
      // the loop from reading it again as an option.
      cl.admin.push_back({a.substr(2), args[++i]});
      continue;
    }
    // The comparison picks the field and is also the value stored: --updates sets offerUpdates to
    // true, --no-demo sets demoAccounts to false.
    if (a == "--updates" || a == "--no-demo") {
      (a == "--updates" ? cl.options.offerUpdates : cl.options.demoAccounts) = a == "--updates";
      continue;
    }
    bool known = a == "--port" || a == "--chat-port" || a == "--state" || a == "--assets" || a == "--broadcast" ||
                 a == "--seed" || a == "--offline" || a == "--fault";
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
    if (a == "--fault") {
      std::pair<std::string, FaultSpec> f;
      // parseFault has already written its own message into cl.error, so this case does not go
      // through the "bad value" text below.
      if (!parseFault(v, f.first, f.second, cl.error)) return cl;
      cl.faults.push_back(std::move(f));
      continue;
    }
    if (a == "--port")
      ok = parsePort(v, cl.options.httpPort);
    else if (a == "--chat-port")
      ok = parsePort(v, cl.options.chatPort);
    else if (a == "--broadcast")
      ok = parseSeconds(v, cl.options.broadcastInterval);
    else if (a == "--offline")
      ok = parseSeconds(v, cl.options.offlineMinutes);
    else if (a == "--seed") {
      // The unsigned 32-bit type sets the range: "-1" and 4294967296 are both refused. battleSeed
      // is assigned only on success, since its being set at all is what makes battles repeatable.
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
