// The program's start, as a player sees it: `autobattle --headless` started
// as a process, in real time, against the bundled local server. Timed from
// the process's start: until its first frame, on a data folder already
// updated and on a fresh one, and until the login screen is on stage on an
// updated folder (1.0 s of it is the splash). Each repetition starts the
// program once on a fresh copy of the folder.
//
// The program tells when by its script: a `dump` step runs at the end of a
// frame, so the first frame is the moment the first dump file appears, and
// the login screen the first dump (one a frame after the splash) that holds
// the login panel.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string tempDir(const char* what) {
  std::string tmpl = (fs::temp_directory_path() / (std::string("ab_startup_") + what + "_XXXXXX")).string();
  return mkdtemp(tmpl.data());
}

std::string fileText(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

pid_t spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
  return pid;
}

int finish(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The program timed: this build's, or the one AB_STARTUP_PROGRAM names (an
// older build's, run in turns with this one in the same minutes).
std::string programPath() {
  const char* other = std::getenv("AB_STARTUP_PROGRAM");
  return other && *other ? other : AB_APP_BINARY;
}

std::vector<std::string> program(const std::string& data, const std::string& script, bool fast = false) {
  std::vector<std::string> a{programPath(), "--headless", "--data-dir", data, "--script", script};
  if (fast) a.push_back("--fast");
  return a;
}

// A data folder that has taken the server's two update packages: the first
// start's update step run to its end, fast, with the taps a player makes.
const std::string& updatedFolder() {
  static const std::string dir = [] {
    std::string d = tempDir("updated");
    std::ofstream(d + "/update.txt") << "wait 2.5\ntap btn_close\nwait 4\ntap btn_close\nwait 2.5\n";
    if (finish(spawn(program(d + "/data", d + "/update.txt", true))) != 0)
      throw std::runtime_error("the update run failed");
    return d + "/data";
  }();
  return dir;
}

// One start on a copy of `source` ("" = a fresh folder). Returns the
// milliseconds until the marker file holds `wanted` ("" = until it exists).
double startOnce(const std::string& source, const std::string& script, const std::string& wanted) {
  std::string work = tempDir("run");
  std::string data = work + "/data", mark = work + "/mark.json";
  if (!source.empty()) fs::copy(source, data, fs::copy_options::recursive);
  std::string text = script;
  for (size_t at; (at = text.find("MARK")) != std::string::npos;) text.replace(at, 4, mark);
  std::ofstream(work + "/script.txt") << text;
  auto t0 = Clock::now();
  pid_t pid = spawn(program(data, work + "/script.txt"));
  double ms = -1;
  while (Clock::now() - t0 < std::chrono::seconds(20)) {
    std::error_code ec;
    if (fs::exists(mark, ec) && (wanted.empty() || fileText(mark).find(wanted) != std::string::npos)) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  kill(pid, SIGTERM);
  finish(pid);
  std::error_code ec;
  fs::remove_all(work, ec);
  return ms;
}

void run(benchmark::State& state, const std::string& source, const std::string& script, const std::string& wanted) {
  for (auto _ : state) {
    double ms = startOnce(source, script, wanted);
    if (ms < 0) {
      state.SkipWithError("the program did not get there within 20 s");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
  }
}

// The first frame's script step writes the marker.
const char* const kFirstFrame = "dump MARK\nwait 5\n";

void BM_FirstFrameUpdatedFolder(benchmark::State& state) { run(state, updatedFolder(), kFirstFrame, ""); }
BENCHMARK(BM_FirstFrameUpdatedFolder)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_FirstFrameFreshFolder(benchmark::State& state) { run(state, "", kFirstFrame, ""); }
BENCHMARK(BM_FirstFrameFreshFolder)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// From the end of the splash on, the visible tree is written every frame.
std::string loginScript() {
  std::string s = "wait 0.99\n";
  for (int i = 0; i < 120; ++i) s += "dump MARK\n";
  return s;
}

void BM_LoginScreenUpdatedFolder(benchmark::State& state) {
  run(state, updatedFolder(), loginScript(), "\"pnl_login\"");
}
BENCHMARK(BM_LoginScreenUpdatedFolder)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
