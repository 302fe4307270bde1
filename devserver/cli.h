// Command-line options of the autobattle-devserver program.
#pragma once
#include <string>
#include <vector>

#include "devserver/devserver.h"

namespace devserver {

struct CommandLine {
  Options options;
  bool help = false;
  std::string error;  // non-empty: a bad argument, the message to print
};

// Reads the arguments after the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);
std::string usageText();

}  // namespace devserver
