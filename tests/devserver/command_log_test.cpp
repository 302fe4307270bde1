// The command log: with AB_DEVSERVER_COMMAND_LOG set, the server writes down
// the name of each command whose handler ran, once.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/devserver/helpers.h"

namespace command_log_test {

using namespace dstest;
namespace fs = std::filesystem;

namespace {

// Points the log at a folder of its own for one test, and back afterwards
// (the suite itself runs with the variable set).
class CommandLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* v = std::getenv("AB_DEVSERVER_COMMAND_LOG")) saved_ = v;
    dir_ = fs::temp_directory_path() / ("ab-command-log-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    setenv("AB_DEVSERVER_COMMAND_LOG", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (saved_)
      setenv("AB_DEVSERVER_COMMAND_LOG", saved_->c_str(), 1);
    else
      unsetenv("AB_DEVSERVER_COMMAND_LOG");
    fs::remove_all(dir_);
  }
  std::vector<std::string> logged() const {
    std::vector<std::string> lines;
    std::ifstream in(dir_ / ("commands-" + std::to_string(::getpid()) + ".log"));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
  fs::path dir_;
  std::optional<std::string> saved_;
};

}  // namespace

TEST_F(CommandLogTest, OnlyCommandsWhoseHandlerRanAreWrittenOnceEach) {
  devserver::DevServer server(memoryOptions());
  ASSERT_TRUE(server.start());
  int port = server.httpPort();
  Session s = loginOne(port, "logged");
  EXPECT_EQ(playerCommand(port, s, "getServerTime")[0], 1);
  EXPECT_EQ(playerCommand(port, s, "getServerTime")[0], 1);
  // Refused before the handler: a bad parameter, no session, an unknown name.
  EXPECT_EQ(playerCommand(port, s, "pve", Json::array({"x"}))[1][0], 0);
  EXPECT_EQ(playerCommand(port, Session{s.uid, "wrong"}, "getBag")[0], 0);
  EXPECT_EQ(playerCommand(port, s, "noSuchCommand")[0], 0);
  server.stop();
  EXPECT_EQ(logged(), (std::vector<std::string>{"loginAccount", "getServerTime"}));
}

}  // namespace command_log_test
