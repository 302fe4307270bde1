// Two programs as players run them, in one process against one local
// server: each the whole program (its window-less frame loop, its own data
// folder, its keyboard, its script), stepped frame by frame side by side.
// One types a line in the chat; the other, in the same world, sees it come in.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/client_host.h"
#include "app/game_start.h"
#include "devserver/devserver.h"

namespace two_programs_test {

namespace {

namespace fs = std::filesystem;

std::string tempDir(const char* name) {
  std::string tmpl = (fs::temp_directory_path() / (std::string("ab-two-programs-") + name + "-XXXXXX")).string();
  const char* d = mkdtemp(tmpl.data());
  return d ? d : "";
}

struct Program {
  std::string dir;
  app::App app;
  std::unique_ptr<game::ClientHost> host;

  Program(const std::string& configUrl, const std::string& script, const char* name)
      : dir(tempDir(name)), app(options(configUrl, script, dir)) {
    app.startGame = [this](app::App& self) { app::startClient(self, host); };
  }
  ~Program() {
    host.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  static app::Options options(const std::string& configUrl, const std::string& script, const std::string& dir) {
    app::Options o;
    o.headless = true;
    o.fast = true;
    o.dataDir = dir;
    o.assets = AB_ASSET_DIR;
    o.configUrl = configUrl;
    o.script = std::string(AB_TEST_DIR) + "/chat/scripts/" + script;
    o.runFor = 300;  // a script still running by then has failed
    return o;
  }
};

TEST(TwoPrograms, OnePlayersLineReachesAnotherClient) {
  devserver::Options so;
  so.assetDir = AB_ASSET_DIR;
  so.offerUpdates = true;  // as the program's own local server: the same dialogs at the start
  so.demoAccounts = true;
  devserver::DevServer server(so);
  ASSERT_TRUE(server.start());

  Program speaker(server.configUrl(), "say_hello.txt", "speaker");
  Program listener(server.configUrl(), "hear_hello.txt", "listener");
  std::string error;
  ASSERT_TRUE(speaker.app.setup(error)) << error;
  ASSERT_TRUE(listener.app.setup(error)) << error;
  // Frame by frame, side by side; the sockets and the server run in real
  // time, so each round leaves them a moment. Each program keeps running
  // (and stays in the chat) after its own script has ended, until the other's
  // has too; then both stop, as a program whose script ended does, instead of
  // running on to the end of their game time.
  auto over = [](Program& p) { return p.app.done() || (p.app.script() && p.app.script()->finished()); };
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while ((!speaker.app.done() || !listener.app.done()) && std::chrono::steady_clock::now() < limit) {
    if (over(speaker) && over(listener)) {
      for (Program* p : {&speaker, &listener})
        if (!p->app.done()) p->app.quit(0);
      break;
    }
    if (!speaker.app.done()) speaker.app.frame();
    if (!listener.app.done()) listener.app.frame();
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  ASSERT_TRUE(speaker.app.done() && listener.app.done()) << "the scripts did not end in time";
  EXPECT_EQ(speaker.app.finish(), 0) << (speaker.app.script() ? speaker.app.script()->error() : "");
  EXPECT_EQ(listener.app.finish(), 0) << (listener.app.script() ? listener.app.script()->error() : "");
  ASSERT_TRUE(speaker.app.script() && listener.app.script());
  EXPECT_TRUE(speaker.app.script()->finished() && !speaker.app.script()->failed()) << speaker.app.script()->error();
  EXPECT_TRUE(listener.app.script()->finished() && !listener.app.script()->failed())
      << listener.app.script()->error();
}

}  // namespace

}  // namespace two_programs_test
