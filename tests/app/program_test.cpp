// The built program, run as a player or a test script would run it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/app.h"
#include "app/client_host.h"
#include "app/game_start.h"
#include "render/font_library.h"
#include "render/window.h"
#include "engine/drawables.h"
#include "engine/scene.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "nlohmann/json.hpp"
#include "platform/key_value_store.h"
#include "util/clock.h"

namespace program_test {

namespace fs = std::filesystem;

namespace {

class Program : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "ab_app_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(tmpl.data()));
    dir_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Runs the program with the arguments; its exit code, its error output in `err`.
  int run(const std::string& args, std::string* err = nullptr) {
    std::string errFile = dir_ + "/stderr.txt";
    // A time limit, so that a program that would wait for ever fails the test instead.
    std::string cmd = std::string("cd '") + dir_ + "' && SDL_VIDEODRIVER=dummy timeout 120 '" AB_APP_BINARY "' " + args +
                      " --data-dir '" + dir_ + "/data' >/dev/null 2>'" + errFile + "'";
    int rc = std::system(cmd.c_str());
    if (err) {
      std::ifstream in(errFile);
      std::stringstream ss;
      ss << in.rdbuf();
      *err = ss.str();
    }
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ + "/" + name) << text; }
  std::string dir_;
};

}  // namespace

TEST_F(Program, HeadlessFastRunWritesAScreenshot) {
  ASSERT_EQ(run("--headless --fast --run-for 5 --screenshot out.png"), 0);
  SDL_Surface* s = IMG_Load((dir_ + "/out.png").c_str());
  ASSERT_TRUE(s) << IMG_GetError();
  EXPECT_EQ(s->w, 640);
  EXPECT_EQ(s->h, 960);
  SDL_FreeSurface(s);
}

TEST_F(Program, AnExpectOnAnAbsentWidgetExitsOneNamingIt) {
  write("s.txt", "wait 1\n# the title is on screen\nexpect lbl_nothing_here 무엇\n");
  std::string err;
  EXPECT_EQ(run("--headless --fast --script s.txt", &err), 1);
  EXPECT_NE(err.find("line 3: expect failed: no visible widget named lbl_nothing_here"), std::string::npos) << err;
}

TEST_F(Program, ScriptShotsAndDumps) {
  write("s.txt", "wait 0.5\nshot a.png\ndump tree.json\n");
  ASSERT_EQ(run("--headless --fast --script s.txt"), 0);
  EXPECT_TRUE(fs::exists(dir_ + "/a.png"));
  std::ifstream in(dir_ + "/tree.json");
  auto j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["kind"], "Scene");
  EXPECT_FALSE(j["children"].empty());
}

TEST_F(Program, BadArgumentsAndBadScriptsExitTwo) {
  write("bad.txt", "wait 1\nwiggle\n");
  std::string err;
  EXPECT_EQ(run("--frobnicate", &err), 2);
  EXPECT_NE(err.find("--frobnicate"), std::string::npos);
  EXPECT_EQ(run("--headless --run-for later", &err), 2);
  EXPECT_EQ(run("--headless --fast --script missing.txt", &err), 2);
  EXPECT_NE(err.find("missing.txt"), std::string::npos);
  EXPECT_EQ(run("--headless --fast --script bad.txt", &err), 2);
  EXPECT_NE(err.find("line 2"), std::string::npos) << err;
  EXPECT_EQ(run("--headless --fast --run-for 1 --assets /nonexistent/assets", &err), 2);
  EXPECT_EQ(run("--help", &err), 0);
}

// Start-up input the program cannot work with is refused at once, naming it:
// not a blank screen for ever, nor a read without end.
TEST_F(Program, StartInputsThatCannotWorkExitTwo) {
  fs::create_directories(dir_ + "/empty-root");
  fs::create_directories(dir_ + "/other-root/res");
  fs::create_directories(dir_ + "/a-folder");
  struct Case {
    const char* args;
    const char* said;
  } cases[] = {
      {"--assets empty-root", "empty-root"},
      {"--assets other-root", "other-root"},
      {"--script a-folder", "a-folder"},
      {"--script /dev/zero", "larger than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    std::string err;
    EXPECT_EQ(run(std::string("--headless --fast --run-for 600 ") + c.args, &err), 2);
    EXPECT_NE(err.find(c.said), std::string::npos) << err;
  }
}

// The data folder and the files the program writes there are the user's alone.
TEST_F(Program, TheDataFolderAndItsFilesAreTheUsersAlone) {
  ASSERT_EQ(run("--headless --fast --run-for 3"), 0);
  auto perms = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  EXPECT_EQ(perms(dir_ + "/data"), fs::perms::owner_all);
  int files = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir_ + "/data")) {
    SCOPED_TRACE(e.path().string());
    if (e.is_directory()) {
      EXPECT_EQ(perms(e.path()), fs::perms::owner_all);
    }
    if (e.is_regular_file()) {
      EXPECT_EQ(perms(e.path()) & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
      ++files;
    }
  }
  EXPECT_GT(files, 0);
}

// A fast run on a reused data folder goes on from the game time the last run
// reached, so the times the last run saved (the next battle) are not ahead.
TEST_F(Program, AFastRunOnAReusedDataFolderGoesOnFromTheSavedTime) {
  auto savedTime = [this] {
    std::ifstream in(dir_ + "/data/fast-clock");
    double t = 0;
    in >> t;
    return t;
  };
  ASSERT_EQ(run("--headless --fast --run-for 200"), 0);
  const double first = savedTime();
  EXPECT_NEAR(first, util::ManualClock().now() + 200, 2);
  ASSERT_EQ(run("--headless --fast --run-for 5"), 0);
  EXPECT_NEAR(savedTime(), first + 5, 2);
}

// A script still waiting when the run time is over has not checked what it was written to check.
TEST_F(Program, AScriptCutShortByRunForFails) {
  write("s.txt", "wait 10\nexpect lbl_title x\n");
  std::string err;
  EXPECT_EQ(run("--headless --fast --run-for 1 --script s.txt", &err), 1);
  EXPECT_NE(err.find("not finished"), std::string::npos) << err;
}

// In process: the App set up headless on a manual clock, stepped by hand.
TEST_F(Program, AppRunsTheStartHookAndStepsGameTime) {
  app::Options o;
  o.headless = true;
  o.fast = true;
  o.runFor = 2;
  o.dataDir = dir_ + "/data";
  o.assets = AB_ASSET_DIR;
  o.configUrl = "http://127.0.0.1:9/p11/serverconfig.php";  // no local server needed
  app::App a(o);
  int started = 0;
  a.startGame = [&](app::App& self) {
    ++started;
    EXPECT_EQ(self.configUrl(), o.configUrl);
    EXPECT_EQ(self.devServer(), nullptr);
    ASSERT_TRUE(self.director().getRunningScene());
  };
  std::string err;
  ASSERT_TRUE(a.setup(err)) << err;
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(a.headless());
  ASSERT_TRUE(a.manualClock());
  int frames = 0;
  while (!a.done()) {
    a.frame();
    ++frames;
  }
  EXPECT_EQ(a.exitCode(), 0);
  EXPECT_NEAR(frames, 120, 1);
  EXPECT_NEAR(a.clock().elapsed(), 2.0, 1e-6);
  std::string why;
  EXPECT_TRUE(a.saveFrame(dir_ + "/f.png", why)) << why;
}

// A shot its caller does not keep still passes its step (the frame is drawn)
// but leaves no file; the others are written as before.
TEST_F(Program, AShotTheCallerDoesNotKeepIsDrawnAndNotWritten) {
  write("s.txt", "wait 0.2\nshot " + dir_ + "/kept.png\nshot " + dir_ + "/skipped.png\nshot " + dir_ + "/also.png\n");
  app::Options o;
  o.headless = true;
  o.fast = true;
  o.dataDir = dir_ + "/data";
  o.assets = AB_ASSET_DIR;
  o.script = dir_ + "/s.txt";
  o.configUrl = "http://127.0.0.1:9/p11/serverconfig.php";
  app::App a(o);
  std::vector<std::string> asked;
  a.keepShot = [&](const std::string& file) {
    asked.push_back(fs::path(file).filename().string());
    return asked.back() != "skipped.png";
  };
  EXPECT_EQ(a.run(), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"kept.png", "skipped.png", "also.png"}));
  EXPECT_TRUE(fs::exists(dir_ + "/kept.png"));
  EXPECT_FALSE(fs::exists(dir_ + "/skipped.png"));
  EXPECT_TRUE(fs::exists(dir_ + "/also.png"));
}

// A program made while the process has a font library installed (a test
// process's many clients) measures and draws with that one; without, each
// opens its own.
TEST_F(Program, AProgramTakesTheInstalledFontLibraryElseOpensItsOwn) {
  struct Uninstall {
    ~Uninstall() { render::FontLibrary::install(nullptr); }
  } uninstall;
  auto shared = std::make_shared<render::FontLibrary>();
  auto fontsOf = [&](const std::string& name) {
    app::Options o;
    o.headless = true;
    o.fast = true;
    o.runFor = 0.1;
    o.dataDir = dir_ + "/" + name;
    o.assets = AB_ASSET_DIR;
    o.configUrl = "http://127.0.0.1:9/p11/serverconfig.php";
    app::App a(o);
    std::string err;
    EXPECT_TRUE(a.setup(err)) << err;
    return a.fonts();
  };
  render::FontLibrary::install(shared);
  EXPECT_EQ(fontsOf("a"), shared);
  EXPECT_EQ(fontsOf("b"), shared);
  render::FontLibrary::install(nullptr);
  auto own = fontsOf("c");
  ASSERT_TRUE(own);
  EXPECT_NE(own, shared);
}

// The program's own hooks: the data folder's local store is opened beside the
// set-up, and the client is built on that store.
TEST_F(Program, TheClientIsBuiltOnTheStoreOpenedAhead) {
  app::Options o;
  o.headless = true;
  o.fast = true;
  o.dataDir = dir_ + "/data";
  o.assets = AB_ASSET_DIR;
  o.configUrl = "http://127.0.0.1:9/p11/serverconfig.php";
  app::App a(o);
  app::ClientPreparation prepared;
  std::unique_ptr<game::ClientHost> host;
  bool openedAhead = false;
  a.prepareGame = [&](app::App& self) { app::prepareClient(self, prepared); };
  a.startGame = [&](app::App& self) {
    openedAhead = prepared.store != nullptr;
    app::startClient(self, host, &prepared);
  };
  std::string err;
  ASSERT_TRUE(a.setup(err)) << err;
  EXPECT_TRUE(openedAhead);
  EXPECT_EQ(prepared.store, nullptr);  // the host took it
  ASSERT_NE(host, nullptr);
  ASSERT_NE(host->client(), nullptr);
  game::Client& c = *host->client();
  EXPECT_TRUE(c.store().persistent());
  const std::string version = c.config().gameVersion;
  EXPECT_EQ(c.store().get(game::Config::kInstalledVersionKey), version);
  host.reset();  // the store is made on a thread of its own: its writes end with it
  ASSERT_TRUE(fs::is_regular_file(o.dataDir + "/local.sqlite"));
  platform::SqliteStore file(o.dataDir + "/local.sqlite");
  EXPECT_EQ(file.get(game::Config::kInstalledVersionKey), version);
}

// A picture that arrives in the download folder is drawn once the caches are purged.
TEST_F(Program, DownloadedPicturesShowAfterAPurge) {
  app::Options o;
  o.headless = true;
  o.fast = true;
  o.dataDir = dir_ + "/data";
  o.assets = AB_ASSET_DIR;
  o.configUrl = "http://127.0.0.1:9/p11/serverconfig.php";
  app::App a(o);
  engine::Sprite::Ptr sprite;
  a.startGame = [&](app::App& self) {
    sprite = engine::Sprite::create("res/ui/images/downloaded_only.png");
    sprite->setContentSize({100, 100});
    sprite->setPosition(320, 480);
    self.director().getRunningScene()->addChild(sprite);
  };
  std::string err;
  ASSERT_TRUE(a.setup(err)) << err;
  a.frame();
  auto centre = [&](const std::string& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    EXPECT_TRUE(s);
    if (!s) return 0u;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    Uint32 px = static_cast<Uint32*>(c->pixels)[480 * (c->pitch / 4) + 320] & 0xFFFFFFu;
    SDL_FreeSurface(c);
    return px;
  };
  ASSERT_TRUE(a.saveFrame(dir_ + "/before.png", err)) << err;
  EXPECT_NE(centre(dir_ + "/before.png"), 0xFF0000u);  // a placeholder
  fs::create_directories(a.downloadDir() + "/res/ui/images");
  SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 10, 10, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(red, nullptr, 0xFFFF0000u);
  ASSERT_EQ(IMG_SavePNG(red, (a.downloadDir() + "/res/ui/images/downloaded_only.png").c_str()), 0);
  SDL_FreeSurface(red);
  a.purgeTextures();
  ASSERT_TRUE(a.saveFrame(dir_ + "/after.png", err)) << err;
  EXPECT_EQ(centre(dir_ + "/after.png"), 0xFF0000u);
}

namespace {
// Names of the visible nodes of a dumped tree, depth first.
void collectNames(const nlohmann::json& n, std::vector<std::string>& out) {
  if (n.contains("name") && !n["name"].get<std::string>().empty()) out.push_back(n["name"]);
  if (n.contains("children"))
    for (const auto& c : n["children"]) collectNames(c, out);
}
bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }
}  // namespace

TEST_F(Program, StartShowsTheSplashThenTheUpdateScreen) {
  write("s.txt", "wait 0.5\ndump early.json\nwait 1.5\ndump later.json\n");
  ASSERT_EQ(run("--headless --fast --run-for 3 --script s.txt"), 0);
  std::vector<std::string> early, later;
  std::ifstream a(dir_ + "/early.json"), b(dir_ + "/later.json");
  collectNames(nlohmann::json::parse(a, nullptr, false), early);
  collectNames(nlohmann::json::parse(b, nullptr, false), later);
  EXPECT_TRUE(has(early, "splash"));
  EXPECT_FALSE(has(early, "pnl_update"));
  EXPECT_FALSE(has(later, "splash"));
  EXPECT_TRUE(has(later, "pnl_update"));
}

TEST_F(Program, FromLoginToTheMainScreenAndOutAgainThenTheSettingsAfterARestart) {
  const std::string scripts = std::string(AB_TEST_DIR) + "/app/scripts/";
  std::string err;
  ASSERT_EQ(run("--headless --fast --script '" + scripts + "enter_and_leave.txt'", &err), 0) << err;
  EXPECT_TRUE(fs::exists(dir_ + "/main.png"));
  EXPECT_TRUE(fs::exists(dir_ + "/main2.png"));
  ASSERT_EQ(run("--headless --fast --script '" + scripts + "restart_settings.txt'", &err), 0) << err;
  // The second program read the settings the first one stored: music off, chat off.
  platform::SqliteStore store(dir_ + "/data/local.sqlite");
  EXPECT_EQ(store.get("music"), "0");
  EXPECT_EQ(store.get("disableChat"), "0");
  EXPECT_EQ(store.get("effect"), "1");
}

// The player's way into the chat: the battle tab, the chat, a tap on the box,
// the keys, the send button, and the line back from the local server.
TEST_F(Program, ALineTypedInTheChatComesBackFromTheServer) {
  std::string err;
  ASSERT_EQ(run("--headless --fast --script '" + std::string(AB_TEST_DIR) + "/chat/scripts/say_hello.txt'", &err), 0)
      << err;
}

// The settings file in the data folder is read at start; --settings names
// another; a file that cannot be used stops the start with a message (exit 2).
TEST_F(Program, TheSettingsFileIsReadAtStart) {
  fs::create_directories(dir_ + "/data");
  write("data/settings.json", R"({"chatHandshake": 5})");
  std::string err;
  ASSERT_EQ(run("--headless --fast --run-for 1", &err), 0) << err;
  write("other.json", R"({"communityUrl": 5})");
  EXPECT_EQ(run("--headless --fast --run-for 1 --settings other.json", &err), 2);
  EXPECT_NE(err.find("settings file other.json: \"communityUrl\" must be a non-empty text"), std::string::npos) << err;
  EXPECT_EQ(run("--headless --fast --run-for 1 --settings missing.json", &err), 2);
  EXPECT_NE(err.find("settings file missing.json not found"), std::string::npos) << err;
  write("data/settings.json", "{oops");
  EXPECT_EQ(run("--headless --fast --run-for 1", &err), 2);
  EXPECT_NE(err.find("settings.json: not valid JSON"), std::string::npos) << err;
}

// A window (here on SDL's screenless dummy driver, which the test asks for)
// carries the game's name as its title.
TEST_F(Program, TheWindowIsTitledWithTheGamesName) {
  app::Options o;
  o.fast = true;
  o.dataDir = dir_ + "/data";
  o.assets = AB_ASSET_DIR;
  o.configUrl = "http://127.0.0.1:9/p11/serverconfig.php";
  app::App a(o);
  a.startGame = [](app::App&) {};
  std::string err;
  ASSERT_TRUE(a.setup(err)) << err;
  ASSERT_FALSE(a.headless());
  ASSERT_TRUE(a.window());
  EXPECT_STREQ(SDL_GetWindowTitle(a.window()->sdlWindow()), "자동 전투");
}

// The fast clock is saved often enough that a run killed at any moment comes
// back less than one battle behind (a battle lasts its replay and a 3-s rest),
// and a save that cannot be written (a full disk) keeps the last good file.
TEST_F(Program, TheFastClockIsSavedEachFewSecondsAndAFailedSaveKeepsTheLastOne) {
  app::Options o;
  o.headless = true;
  o.fast = true;
  o.dataDir = dir_ + "/data";
  o.assets = AB_ASSET_DIR;
  o.configUrl = "http://127.0.0.1:9/p11/serverconfig.php";  // no local server needed
  app::App a(o);
  std::string err;
  ASSERT_TRUE(a.setup(err)) << err;
  const std::string file = o.dataDir + "/fast-clock";
  auto saved = [&]() -> std::optional<double> {
    std::ifstream in(file);
    double t = 0;
    if (in >> t) return t;
    return std::nullopt;
  };
  auto runTo = [&](double elapsed) {
    while (a.clock().elapsed() < elapsed) a.frame();
  };
  for (double t : {4.0, 10.0, 41.0, 77.5}) {
    runTo(t);
    SCOPED_TRACE(t);
    ASSERT_TRUE(saved());
    EXPECT_LE(a.clock().now() - *saved(), 3.0 + 1e-6);
  }
  const double good = *saved();

  // No byte may be written now: every later save fails as on a full disk.
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &old);
  rlimit lim{}, none{0, 0};
  getrlimit(RLIMIT_FSIZE, &lim);
  none.rlim_max = lim.rlim_max;
  setrlimit(RLIMIT_FSIZE, &none);
  runTo(a.clock().elapsed() + 20);
  setrlimit(RLIMIT_FSIZE, &lim);
  sigaction(SIGXFSZ, &old, nullptr);
  ASSERT_TRUE(saved()) << "the saved clock was replaced by an unreadable file";
  EXPECT_DOUBLE_EQ(*saved(), good);

  runTo(a.clock().elapsed() + 5);
  ASSERT_TRUE(saved());
  EXPECT_LE(a.clock().now() - *saved(), 3.0 + 1e-6);
}

}  // namespace program_test
