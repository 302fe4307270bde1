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
  std::string error;  // non-empty: a bad argument, the message to print
};

// Reads the arguments after the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace devserver
