// The program in-process, headless on game time (a fast run lets the replies
// in flight arrive before each frame), against its local server,
// twice on one data folder: the first run applies both update packages,
// restarts, logs a new account in and creates its hero; the second applies
// nothing and remembers the account name and the world chosen last.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/core/core_fixture.h"
#include "app/app.h"
#include "app/game_start.h"
#include "app/client_host.h"

namespace scripted_run_test {

namespace {

namespace fs = std::filesystem;

int runScript(const std::string& dataDir, const std::string& script) {
  app::Options o;
  o.headless = true;
  o.fast = true;
  o.dataDir = dataDir;
  o.assets = AB_ASSET_DIR;
  o.script = std::string(AB_TEST_DIR) + "/login/scripts/" + script;
  app::App a(o);
  std::unique_ptr<game::ClientHost> host;
  a.startGame = [&host](app::App& self) { app::startClient(self, host); };
  int rc = a.run();
  host.reset();
  return rc;
}

bool anyFileHolds(const std::string& dir, const std::string& needle) {
  for (auto& f : fs::recursive_directory_iterator(dir)) {
    if (!f.is_regular_file()) continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (text.find(needle) != std::string::npos) return true;
  }
  return false;
}

TEST(ScriptedRun, FreshFolderUpdatesAndCreatesAHeroThenTheSecondRunRemembers) {
  const std::string dir = coretest::scratchDir("scripted");
  fs::create_directories(dir);
  {
    coretest::LogCapture log;
    ASSERT_EQ(runScript(dir, "first_run.txt"), 0) << log.text();
    std::string text = log.text();
    EXPECT_NE(text.find("resource package applied: now 3.4.13"), std::string::npos);
    EXPECT_NE(text.find("resource package applied: now 3.4.14"), std::string::npos);
    EXPECT_EQ(log.count("update: restarting the client's logic"), 1u);
    EXPECT_NE(text.find("new character: \"용사\" accepted"), std::string::npos);
    EXPECT_EQ(text.find("pw-Secret-77"), std::string::npos);
  }
  {
    coretest::LogCapture log;
    ASSERT_EQ(runScript(dir, "second_run.txt"), 0) << log.text();
    EXPECT_EQ(log.text().find("resource package applied"), std::string::npos);
    EXPECT_EQ(log.count("update: restarting the client's logic"), 0u);
  }
  EXPECT_FALSE(anyFileHolds(dir, "pw-Secret-77"));
  fs::remove_all(dir);
  // The scripts' pictures land in the working folder.
  for (const char* shot : {"1-update-done.png", "2-login-account.png", "3-server-list.png", "4-intro.png",
                           "5-new-character.png", "6-second-run.png"})
    fs::remove(shot);
}

}  // namespace

}  // namespace scripted_run_test
