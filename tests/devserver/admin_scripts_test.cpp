// The administration as a tester uses it: the admin options on the
// autobattle-devserver program's command line change a state folder, and the
// program (the client, headless and fast) played against a server on that
// state shows what they set. The run ends with exit code 0 only when every
// `expect` of its script held.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"

namespace admin_scripts_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

// The program beside this test in the build tree (build/tests/.. -> build/devserver/).
fs::path programPath() {
  std::error_code ec;
  auto self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : self.parent_path().parent_path() / "devserver" / "autobattle-devserver";
}

// Runs the program with the arguments (each quoted for the shell); its exit code and output.
int runProgram(const std::vector<std::string>& args, std::string& output, const fs::path& scratch) {
  std::string line = programPath().string();
  for (const std::string& a : args) {
    std::string q = "'";
    for (char ch : a) q += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    line += " " + q + "'";
  }
  const fs::path out = scratch / "program-output.txt";
  int status = std::system((line + " > '" + out.string() + "' 2>&1").c_str());
  std::ifstream in(out);
  std::stringstream ss;
  ss << in.rdbuf();
  output = ss.str();
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The server starts, on the state folder the command lines changed, when a test calls startServer().
class AdminScripts : public scripttest::DemoMultiScripts {
 protected:
  AdminScripts() : DemoMultiScripts("devserver", "admin-scripts") {
    so.stateDir = dir + "/state";
    so.broadcastInterval = 0;  // no chat broadcast comes between the steps
  }
  void SetUp() override {
    if (!fs::exists(programPath())) GTEST_SKIP() << "program not built at " << programPath();
    fs::create_directories(dir + "/state");
  }
};

TEST_F(AdminScripts, TheCommandLinesChangesShowInPlay) {
  std::string out;
  int rc = runProgram({"--state", dir + "/state", "--set-level", "데모전사=30", "--set-gems", "데모전사=5000",
                       "--set-gold", "데모전사=9000", "--set-vip", "데모전사=3", "--mail",
                       "데모전사=운영자 선물|점검 보상입니다.|2:100", "--admin-only"},
                      out, dir);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("devserver: --set-level: 데모전사"), std::string::npos) << out;
  EXPECT_EQ(out.find("http port"), std::string::npos) << "--admin-only does not serve";
  // A refused option exits 1 and says why; what came before it stays done, what comes after is not done.
  std::string bad;
  EXPECT_EQ(runProgram({"--state", dir + "/state", "--set-gold", "데모전사=9000", "--set-gems", "nobody=1",
                        "--set-gems", "데모전사=1", "--admin-only"},
                       bad, dir),
            1);
  EXPECT_NE(bad.find("no player nobody"), std::string::npos) << bad;
  EXPECT_EQ(bad.find("gems 1\n"), std::string::npos) << bad;

  startServer();
  const long long hero = *server->state().playerByName("데모전사");
  scripttest::Outcome r = run("admin.txt");
  ASSERT_EQ(r.rc, 0) << r.tail();
  EXPECT_NE(r.log.find("devserver: getMailReward uid"), std::string::npos);
  // The server's record after the claim: the mail's 100 gems on the 5000 set.
  Json rec = *server->state().player(hero);
  EXPECT_EQ(util::toInt(rec["ug"]), 5100);
  EXPECT_EQ(util::toInt(rec["ucoin"]), 9000);
  EXPECT_EQ(util::toInt(rec["vip"]), 3);
  EXPECT_EQ(util::toInt(rec["ulv"]), 30);
}

}  // namespace

}  // namespace admin_scripts_test
