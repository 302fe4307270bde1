// The administration of the local server: changes a tester makes to the game
// state from the program's command line (autobattle-devserver --set-gems ...)
// instead of editing the SQLite file by hand. Each one goes through the
// server's own rules (the bag's operations, the mailbox's delivery, the VIP
// table, the purchase credit) and runs while no game command does. None of
// them is a game command: no client can send one.
#pragma once
#include <string>
#include <vector>

namespace devserver {

class State;
struct ServerContext;

struct AdminCommand {
  std::string name;   // the option without its dashes: "set-gems", "mail", ...
  std::string value;  // the option's value as given
};

struct AdminOutcome {
  bool ok = false;
  std::string message;  // what was done, or why nothing was
};

struct AdminSpec {
  const char* name;
  const char* value;    // the form of the value, for the usage text
  const char* meaning;  // one line
};
// Every admin command, in the order the usage text lists them.
const std::vector<AdminSpec>& adminCommands();
bool isAdminCommand(const std::string& name);

// Carries out one admin command on the state (the caller keeps game commands
// out meanwhile; DevServer::admin does). A player is named by its id, its
// character name, or the name of a local account with one character.
AdminOutcome runAdmin(State& state, ServerContext& server, const AdminCommand& command, unsigned seed);

// Loads the clock shift the administration stored (at the server's start).
void loadClockShift(State& state, ServerContext& server);

}  // namespace devserver
