// The autobattle-devserver program as a user starts it.
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "devserver/commands.h"
#include "tests/devserver/helpers.h"

namespace program_test {

using namespace dstest;

namespace {

// The program beside this test in the build tree (build/tests/.. -> build/devserver/).
std::filesystem::path programPath() {
  // The link names the running test binary itself, so the result does not depend on the working
  // directory. If it cannot be read, the empty path fails the exists() check in SetUp and the
  // tests are skipped.
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return self.parent_path().parent_path() / "devserver" / "autobattle-devserver";
}

struct Child {
  // Stays -1 when no pipe could be made, which the tests' ASSERT_GT(c.pid, 0) catches.
  pid_t pid = -1;
  // Read end of the child's standard output; the test that spawned the child closes it with
  // fclose.
  FILE* out = nullptr;
};

Child spawn(const std::vector<std::string>& args) {
  int pipefd[2];
  Child c;
  if (pipe(pipefd) != 0) return c;
  c.pid = fork();
  if (c.pid == 0) {
    // Only standard output goes into the pipe; standard error stays the test's own.
    dup2(pipefd[1], 1);
    close(pipefd[0]);
    close(pipefd[1]);
    std::vector<char*> argv;
    std::string prog = programPath().string();
    argv.push_back(prog.data());
    // execv wants writable char pointers, so argv points into prog and copy; neither may change or
    // go away before the call.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(prog.c_str(), argv.data());
    // Reached only if execv fails. _exit skips the exit handlers and stdio flushing of the forked
    // test process, and 127 differs from the 0 and 2 the tests expect.
    _exit(127);
  }
  // The parent must drop its write end, or reading c.out would never reach end of file after the
  // child exits.
  close(pipefd[1]);
  c.out = fdopen(pipefd[0], "r");
  return c;
}

// Blocks until the child ends and reaps it, so call it once per pid. Death by a signal gives -1,
// so a server killed by SIGTERM instead of shutting down itself does not pass as 0.
int waitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(programPath())) GTEST_SKIP() << "program not built at " << programPath();
  }
};

}  // namespace

TEST_F(ProgramTest, PrintsItsPortsServesAndStopsOnSigterm) {
  Child c = spawn({"--port", "0", "--chat-port", "0"});
  ASSERT_GT(c.pid, 0);
  char line[256] = {};
  // Blocks until the server prints its ports, so no request is sent before the port is known.
  ASSERT_TRUE(fgets(line, sizeof line, c.out));
  std::cmatch m;
  ASSERT_TRUE(std::regex_search(line, m, std::regex(R"(^devserver: http port (\d+), chat port (\d+)\n$)"))) << line;
  int port = std::stoi(m[1]);
  EXPECT_GT(std::stoi(m[2]), 0);
  HttpAnswer a = post(port, "/p11/serverconfig.php?func=serverlist", "");
  EXPECT_EQ(a.status, 200);
  EXPECT_TRUE(util::parseOrDiscarded(a.body).contains("serverlist"));
  kill(c.pid, SIGTERM);
  EXPECT_EQ(waitExit(c.pid), 0);
  fclose(c.out);
}

// Faults set on the command line: the server misbehaves as told from the start.
TEST_F(ProgramTest, FaultsGivenOnTheCommandLineAreInForce) {
  Child c = spawn({"--port", "0", "--chat-port", "0", "--no-demo", "--fault", "serverlist=http500", "--fault",
                   "loginAccount=refusal", "--fault", "serverlistdetail=notjson"});
  ASSERT_GT(c.pid, 0);
  // The server goes whatever the test finds.
  struct Stop {
    // A reference, so that setting c.pid to -1 at the end of the test disarms the destructor.
    Child& c;
    ~Stop() {
      if (c.pid <= 0) return;
      kill(c.pid, SIGTERM);
      waitExit(c.pid);
      fclose(c.out);
    }
  } stop{c};
  char line[256] = {};
  ASSERT_TRUE(fgets(line, sizeof line, c.out));
  std::cmatch m;
  ASSERT_TRUE(std::regex_search(line, m, std::regex(R"(http port (\d+))"))) << line;
  int port = std::stoi(m[1]);
  EXPECT_EQ(post(port, "/p11/serverconfig.php?func=serverlist", "").status, 500);
  HttpAnswer detail = post(port, "/p11/serverconfig.php?func=serverlistdetail&sids=1", "");
  EXPECT_EQ(detail.body, "<html>oops");
  Json refused = command(port, commandBody("g", "loginAccount", 0, "", "[\"local\",\"someone\",\"pw\"]"));
  ASSERT_TRUE(refused.is_array()) << refused.dump();
  EXPECT_EQ(refused[0], 0) << refused.dump();
  // What is not named behaves as usual.
  EXPECT_EQ(post(port, "/p11/serverconfig.php?func=servernews&sid=1", "").status, 200);
  kill(c.pid, SIGTERM);
  EXPECT_EQ(waitExit(c.pid), 0);
  fclose(c.out);
  // The child is reaped and its stream closed; without this, Stop would signal a stale pid and
  // close the stream twice.
  c.pid = -1;
}

TEST_F(ProgramTest, BadArgumentExitsWithTwo) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--port", "x"}, {"--bogus"}}) {
    Child c = spawn(args);
    ASSERT_GT(c.pid, 0);
    EXPECT_EQ(waitExit(c.pid), 2) << args[0];
    fclose(c.out);
  }
  Child h = spawn({"--help"});
  char line[256] = {};
  ASSERT_TRUE(fgets(line, sizeof line, h.out));
  EXPECT_NE(std::string(line).find("usage"), std::string::npos);
  EXPECT_EQ(waitExit(h.pid), 0);
  fclose(h.out);
}

// The listing is the command table, one line a command, and the program exits 0.
TEST_F(ProgramTest, ListsEveryCommandAndExits) {
  Child c = spawn({"--list-commands"});
  ASSERT_GT(c.pid, 0);
  std::vector<std::string> names;
  char line[4096];
  // Reads to end of file before waiting: a listing larger than the pipe's buffer would otherwise
  // block the child and waitExit with it.
  while (fgets(line, sizeof line, c.out)) {
    std::string l(line);
    ASSERT_FALSE(l.empty());
    // Also fails if a line outgrows the buffer, since fgets would return it in pieces.
    EXPECT_EQ(l.back(), '\n');
    names.push_back(l.substr(0, l.find('\t')));
  }
  EXPECT_EQ(waitExit(c.pid), 0);
  fclose(c.out);
  std::vector<std::string> expected;
  devserver::CommandTable table = devserver::allCommands();
  for (const devserver::Command& cmd : table.commands()) expected.push_back(cmd.name);
  // Compares order as well as content: the listing must follow the table's own sequence.
  EXPECT_EQ(names, expected);
}

}  // namespace program_test
