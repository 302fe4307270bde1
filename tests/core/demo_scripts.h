// The fixture of the scripted runs: a local server on the program's own clock,
// as the program's own (the demo accounts, the update offer the scripts' login
// steps answer, chat broadcasts), stage battles refused ("점검 중") so that the
// battle loop rests and the only requests are the screens' own, and the run of
// a script from the suite's own scripts folder. A suite derives from it and
// names its folder and scratch folder; it changes the server's options `so` in
// its constructor or before this SetUp, and sets up its player's record after
// it. With the demo accounts, demo-multi's characters are at hand.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/core/core_fixture.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "tests/core/scripted_run.h"
#include "tests/devserver/helpers.h"
#include "util/json.h"

namespace scripttest {

class DemoMultiScripts : public ::testing::Test {
 protected:
  // `scripts`: the folder under tests/ that holds the suite's scripts; `scratch`: the
  // name of its scratch folder.
  DemoMultiScripts(std::string scripts, const std::string& scratch)
      : scripts_(std::move(scripts)), dir(coretest::scratchDir(scratch)) {
    coretest::shareParsedFiles();
    so.assetDir = AB_ASSET_DIR;
    so.demoAccounts = true;
    so.offerUpdates = true;
    so.broadcastInterval = 180;
    so.clock = &clock;
    so.passwordRounds = dstest::kTestPasswordRounds;  // new accounts' hashes, as the server tests' (helpers.h)
  }

  void SetUp() override { startServer(); }
  // (Re)starts the server from `so`, as a test that changes a server setting does.
  void startServer() {
    server.reset();
    server = std::make_unique<devserver::DevServer>(so);
    ASSERT_TRUE(server->start());
    server->setFault("pve", devserver::FaultSpec{devserver::Fault::Refusal, 0, "점검 중"});
    if (!so.demoAccounts) return;
    auto account = server->state().findAccount("local", "demo-multi");
    ASSERT_TRUE(account);
    heroes = server->state().playersOf(*account);
    ASSERT_EQ(heroes.size(), 3u);
    hunter = heroes[1];
    mage = heroes[2];
  }
  void TearDown() override {
    server.reset();
    std::filesystem::remove_all(dir);
  }

  devserver::State& state() { return server->state(); }
  // Sets one of the mage's stored records.
  void setData(const std::string& key, const util::Json& value) { state().setData(mage, key, value.dump()); }

  // Runs the script; `entered` runs once when the game has shown its main screen.
  Outcome run(const std::string& script, const std::function<void(game::Client&)>& entered = {}) {
    RunSetup setup;
    setup.dir = dir;
    setup.script = std::string(AB_TEST_DIR) + "/" + scripts_ + "/scripts/" + script;
    setup.server = server.get();
    setup.clock = &clock;
    // A new install for each run: its login steps answer the update offer every time.
    if (freshData) setup.options = [this](app::Options& o) { o.dataDir = dir + "/data" + std::to_string(++runs); };
    setup.entered = entered;
    setup.beforeFrame = beforeFrame;
    return runScript(setup);
  }
  static bool shown(const Outcome& r, const std::string& text) { return r.shown(text); }
  static std::string tail(const Outcome& r) { return r.tail(); }
  // Whether the server carried out `command` for some player during the run.
  static bool ran(const Outcome& r, const std::string& command) {
    return r.log.find("devserver: " + command + " uid") != std::string::npos;
  }
  // How often `needle` stands in `text` (the log lines of a command, say).
  static size_t countIn(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t p = text.find(needle); p != std::string::npos; p = text.find(needle, p + needle.size())) ++n;
    return n;
  }

 private:
  std::string scripts_;

 protected:
  std::string dir;
  ForwardingClock clock;
  devserver::Options so;
  std::unique_ptr<devserver::DevServer> server;
  bool freshData = false;  // each run on a data folder of its own
  std::function<bool(app::App&)> beforeFrame;  // RunSetup::beforeFrame of the runs
  int runs = 0;
  std::vector<long long> heroes;  // demo-multi's characters: knight (level 12), hunter (35), mage (82)
  long long hunter = 0;
  long long mage = 0;
};

}  // namespace scripttest
