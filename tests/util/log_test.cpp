// The program's log written to stderr in blocks: what reaches the file when
// the program ends in each of the ways it can, each in a child process whose
// stderr is a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "util/log.h"

namespace log_test {

namespace {

struct Ending {
  const char* what;
  std::function<void()> end;  // runs in the child after its lines
  bool linesKept;
  int signal;  // 0: it exits
};

// Runs lines and an ending in a child whose stderr goes to a file; returns the file.
std::string childLog(const Ending& e, int* signalled) {
  char path[] = "/tmp/ab_log_test_XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fd, STDERR_FILENO);
    util::bufferLogToStderr();
    for (int i = 1; i <= 3; ++i) util::logLine("line " + std::to_string(i));
    e.end();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  *signalled = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  close(fd);
  unlink(path);
  return ss.str();
}

}  // namespace

TEST(BufferedLog, TheLastLinesReachTheFileHoweverTheProgramEnds) {
  const Ending endings[] = {
      {"the program returns", [] { std::exit(0); }, true, 0},
#if !defined(__SANITIZE_ADDRESS__)
      // Under the address sanitizer its own handler takes the crash signals and ends the process.
      {"a crash", [] { std::raise(SIGSEGV); }, true, SIGSEGV},
#endif
      {"an abort (an uncaught exception ends so)", [] { std::abort(); }, true, SIGABRT},
      {"an error line, then the process killed", [] {
         util::logError("error: the last words");
         std::raise(SIGKILL);
       },
       true, SIGKILL},
      {"a terminate signal once the stop signals are caught", [] {
         util::flushLogOnStop();
         std::raise(SIGTERM);
       },
       true, SIGTERM},
      // Held lines are written in blocks: a process gone without any of
      // the above (no exit, no signal it could catch) has not written them.
      {"killed without an error line", [] { std::raise(SIGKILL); }, false, SIGKILL},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.what);
    int sig = 0;
    std::string log = childLog(e, &sig);
    EXPECT_EQ(sig, e.signal);
    if (e.linesKept)
      EXPECT_EQ(log.rfind("line 1\nline 2\nline 3\n", 0), 0u) << log;
    else
      EXPECT_EQ(log, "");
  }
}

TEST(BufferedLog, LinesOverABlockAndLongLinesKeepTheirOrder) {
  const Ending many{"many lines", [] {
                      for (int i = 0; i < 20000; ++i) util::logLine("row " + std::to_string(i));
                      util::logLine(std::string(200000, 'x'));  // cut to 1024 bytes and a note
                      util::logLine("after");
                      std::exit(0);
                    },
                    true, 0};
  int sig = 0;
  std::string log = childLog(many, &sig);
  std::istringstream lines(log);
  std::string line;
  for (int i = 1; i <= 3; ++i) {
    std::getline(lines, line);
    EXPECT_EQ(line, "line " + std::to_string(i));
  }
  for (int i = 0; i < 20000; ++i) {
    std::getline(lines, line);
    ASSERT_EQ(line, "row " + std::to_string(i));
  }
  std::getline(lines, line);
  EXPECT_EQ(line, util::cutForLog(std::string(200000, 'x')));
  std::getline(lines, line);
  EXPECT_EQ(line, "after");
  EXPECT_FALSE(std::getline(lines, line));
}

}  // namespace log_test
