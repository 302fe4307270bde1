// Which commands a run really sent: when the environment variable
// AB_DEVSERVER_COMMAND_LOG names a folder, the dispatcher writes down the name
// of every command whose handler ran, once per server, one name a line, in
// <folder>/commands-<process id>.log. The test suite sets it for every test
// and checks afterwards that every command of the table was sent by some
// test (docs/devserver.md, "Exercised commands"). Unset, nothing is written.
#pragma once
#include <set>
#include <string>

namespace devserver {

class CommandLog {
 public:
  CommandLog();  // reads AB_DEVSERVER_COMMAND_LOG
  bool enabled() const { return !file_.empty(); }
  // Appends the name the first time this log sees it. A log that cannot be
  // written gets one warning and is given up; the command is answered anyway.
  void record(const std::string& name);

 private:
  std::string file_;
  std::set<std::string> seen_;
};

}  // namespace devserver
