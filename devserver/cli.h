// Command-line options of the autobattle-devserver program.
#pragma once
#include <string>
#include <vector>

#include "devserver/devserver.h"

namespace devserver {

struct CommandLine {
  Options options;
  bool help = false;
  // --list-commands: print the command table and exit; "markdown" with
  // --list-commands=markdown (the docs' tables).
  std::string listCommands;
  // --fault NAME=KIND[:SECONDS], in the order given (a later one for the same name wins).
  std::vector<std::pair<std::string, FaultSpec>> faults;
  // The admin options (--set-gems PLAYER=N ...), carried out in the order given
  // once the state is ready and before the server is announced.
  std::vector<AdminCommand> admin;
  bool adminOnly = false;  // --admin-only: exit after them instead of serving
  std::string error;  // non-empty: a bad argument, the message to print
};

// Reads "NAME=KIND[:SECONDS]" (kinds: none, delay, drop, reset, empty,
// truncated, notjson, http500, refusal; seconds for delay only); false and
// a reason when it is not one.
bool parseFault(const std::string& text, std::string& name, FaultSpec& spec, std::string& error);

// Reads the arguments after the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace devserver
