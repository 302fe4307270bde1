// Start-up: the layout origin, the reset of a new build, the first scene and
// the restart, the platform choice, the splash and the hand-over to the
// update step; the engine callbacks and the sound operations.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "game/wiring/wiring.h"
#include "tests/core/core_fixture.h"
#include "engine/director.h"
#include "game/kit/alert_manager.h"
#include "game/core/config.h"
#include "game/core/platform_bridge.h"
#include "game/core/startup.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"

namespace startup_test {

using namespace coretest;

namespace {

// A client whose start module has not been loaded yet; no scene runs.
struct Boot {
  // Only builds the client. Each test calls load() itself, so it can first prepare the store, the
  // folders or the phone's answers. The default window has the ratio 1.5, which needs no
  // background.
  explicit Boot(engine::Size win = {640, 960}, game::TargetPlatform t = game::TargetPlatform::Other) : s(win) {
    client = game::makeClient(s.services(t));
  }
  // Moves the clock and the director on together, so splash and fade times pass without real
  // waiting.
  void run(double seconds) { engine::advance(s.director, s.clock, seconds); }
  engine::Scene* scene() { return s.director.getRunningScene(); }
  Services s;
  // Declared after the services it is built on, so it is destroyed before them.
  std::unique_ptr<game::Client> client;
};

// What one window size must lead to: where the layout starts, and whether a background node fills
// the rest.
struct OriginCase {
  engine::Size win;
  engine::Vec2 origin;
  bool background;
};

// The expected origin is half of the width beyond 640: (768 - 640) / 2 = 64 and (1280 - 640) / 2 =
// 320. Windows of ratio 1.5 or taller start at 0 and get no background.
TEST(Startup, OriginAndBackgroundByWindowRatio) {
  const OriginCase cases[] = {
      {{640, 960}, {0, 0}, false},     // exactly 1.5
      {{640, 1136}, {0, 0}, false},    // taller
      {{768, 1024}, {64, 0}, true},    // 1.33
      {{1280, 960}, {320, 0}, true},   // wider than high
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.win.width);
    Boot b(c.win);
    b.client->startup().load();
    EXPECT_EQ(b.client->globalOrigin, c.origin);
    ASSERT_NE(b.scene(), nullptr);
    engine::Node* bg = b.scene()->getChildByName(game::Startup::kBackgroundName);
    EXPECT_EQ(bg != nullptr, c.background);
    if (bg) {
      // Below 0, so the background is drawn behind the scene's ordinary children.
      EXPECT_EQ(bg->getLocalZOrder(), -1);
      EXPECT_EQ(bg->getPosition(), engine::Vec2(360, 480));
    }
  }
}

TEST(Startup, NewBuildResetsTheDownloadFolderAndVersions) {
  Boot b;
  std::filesystem::create_directories(b.s.downloadDir + "/res");
  std::ofstream(b.s.downloadDir + "/res/old.txt") << "old";
  // Older than the build's own 3.4.12, which is what makes load() treat this as a new build. The
  // downloaded version is overwritten along with it, as the files it described are gone.
  b.s.store.set("installedVersion", "3.4.11");
  b.s.store.set("downloadedVersion", "3.4.11.7");
  b.client->startup().load();
  EXPECT_EQ(b.s.store.get("installedVersion"), "3.4.12");
  EXPECT_EQ(b.s.store.get("downloadedVersion"), "3.4.12");
  EXPECT_FALSE(std::filesystem::exists(b.s.downloadDir + "/res/old.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(b.s.downloadDir));
}

// What a first start or a new build finds where the downloads go, and what it
// leaves there. An empty folder (the one a first start has just made) is kept
// as it is: the same directory, never deleted and made again; anything an
// older build left goes.
TEST(Startup, NewBuildKeepsAnEmptyDownloadFolderAndClearsAnyOtherOne) {
  // The states differ in what counts as empty: a folder holding nothing but an empty subfolder is
  // not, and a plain file where the folder belongs has to give way to a folder.
  enum class Before { Nothing, EmptyFolder, OldFiles, OldEmptySubfolder, AFileInItsPlace };
  struct Case {
    const char* name;
    Before before;
    const char* installed;  // "" for a first start
    bool sameFolderKept;
  };
  const Case cases[] = {
      {"first start, no folder yet", Before::Nothing, "", false},
      {"first start, its folder just made", Before::EmptyFolder, "", true},
      {"new build, nothing downloaded", Before::EmptyFolder, "3.4.11", true},
      {"new build, an older build's files", Before::OldFiles, "3.4.11", false},
      {"new build, an older build's empty subfolder", Before::OldEmptySubfolder, "3.4.11", false},
      {"first start, an empty file where the folder goes", Before::AFileInItsPlace, "", false},
  };
  namespace fs = std::filesystem;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Boot b;
    const std::string dl = b.s.downloadDir;
    switch (c.before) {
      case Before::Nothing: break;
      case Before::EmptyFolder: fs::create_directories(dl); break;
      case Before::OldFiles:
        fs::create_directories(dl + "/res/ui");
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before load() runs.
        std::ofstream(dl + "/res/ui/old.json") << "{}";
        std::ofstream(dl + "/version.txt") << "3.4.11.7";
        break;
      case Before::OldEmptySubfolder: fs::create_directories(dl + "/res"); break;
      // Opening the stream creates the empty file. The call to flush() makes this an expression;
      // without it the line would declare a new stream variable named dl.
      case Before::AFileInItsPlace: std::ofstream(dl).flush(); break;
    }
    if (*c.installed) b.s.store.set("installedVersion", c.installed);
    // Held open, a folder that is deleted keeps its inode with no links left,
    // so "the same folder" cannot be mistaken for a new one with a reused number.
    const int held = c.before == Before::Nothing ? -1 : ::open(dl.c_str(), O_RDONLY);
    b.client->startup().load();
    EXPECT_TRUE(fs::is_directory(dl));
    EXPECT_TRUE(fs::is_empty(dl));
    EXPECT_EQ(b.s.store.get("installedVersion"), "3.4.12");
    EXPECT_EQ(b.s.store.get("downloadedVersion"), "3.4.12");
    // With no folder beforehand there is nothing to compare, so that case checks only the folder
    // and versions left behind.
    if (held >= 0) {
      struct stat was {}, now {};
      ASSERT_EQ(::fstat(held, &was), 0);
      ASSERT_EQ(::stat(dl.c_str(), &now), 0);
      // A link count above 0 means the held directory was not deleted, and equal inode numbers
      // mean the path still leads to it. Both must hold for the folder to count as kept; a deleted
      // one fails on the first.
      EXPECT_EQ(was.st_nlink > 0 && was.st_ino == now.st_ino, c.sameFolderKept);
      ::close(held);
    }
  }
}

// A store whose file could not be used (a full disk) starts empty for the
// run; its emptiness says nothing about the files downloaded earlier.
TEST(Startup, AStoreThatCannotSaveLeavesTheDownloadFolderAlone) {
  // Works like a normal store during the run but reports that it is not persistent, which is the
  // one answer this test turns on.
  struct RunOnlyStore final : platform::KeyValueStore {
    std::map<std::string, std::string> values;
    std::string get(const std::string& k) const override {
      auto it = values.find(k);
      return it == values.end() ? std::string() : it->second;
    }
    // The comma operator stores the value first and then returns true, so a write always reports
    // success.
    bool set(const std::string& k, const std::string& v) override { return values[k] = v, true; }
    bool remove(const std::string& k) override { return values.erase(k), true; }
    bool persistent() const override { return false; }
  } store;
  Services s;
  std::filesystem::create_directories(s.downloadDir + "/res");
  std::ofstream(s.downloadDir + "/res/pack.txt") << "from a package";
  game::ClientServices services = s.services();
  // Takes the engine services from s but puts the local store in place of its own. Both s and
  // store are declared before the client and so outlive it.
  auto client = game::makeClient(game::ClientServices{services.director, services.clock, services.http, store,
                                                      services.files, services.audio, services.phone, nullptr,
                                                      game::TargetPlatform::Other, {}, {}});
  client->startup().load();
  // The store has no installedVersion, which would otherwise mean a first start and clear the
  // folder. Since the store cannot persist, the missing key must not cost the player these files.
  EXPECT_TRUE(std::filesystem::exists(s.downloadDir + "/res/pack.txt"));
}

TEST(Startup, TheStagingFolderOfAnUnpackingCutShortGoesAtStart) {
  Boot b;
  // Set to the current build so that no reset takes place. The staging folder must then go by
  // itself, while the real downloads stay.
  b.s.store.set("installedVersion", "3.4.12");
  // The staging folder lies beside the download folder, not in it: its name is the folder's path
  // with .staging added.
  std::filesystem::create_directories(b.s.downloadDir + ".staging/res");
  std::ofstream(b.s.downloadDir + ".staging/res/half.png") << "half";
  std::filesystem::create_directories(b.s.downloadDir);
  std::ofstream(b.s.downloadDir + "/kept.txt") << "kept";
  b.client->startup().load();
  EXPECT_FALSE(std::filesystem::exists(b.s.downloadDir + ".staging"));
  EXPECT_TRUE(std::filesystem::exists(b.s.downloadDir + "/kept.txt"));
}

// With no stored versions, both keys are filled from the build, and the config reports that same
// version.
TEST(Startup, FreshInstallationStoresTheBuiltInVersion) {
  Boot b;
  b.client->startup().load();
  EXPECT_EQ(b.s.store.get("installedVersion"), "3.4.12");
  EXPECT_EQ(b.s.store.get("downloadedVersion"), "3.4.12");
  EXPECT_EQ(b.client->config().getCurVersion(), "3.4.12");
}

TEST(Startup, SameBuildLeavesDownloadsAndVersionAlone) {
  Boot b;
  std::filesystem::create_directories(b.s.downloadDir);
  std::ofstream(b.s.downloadDir + "/kept.txt") << "kept";
  b.s.store.set("installedVersion", "3.4.12");
  b.s.store.set("downloadedVersion", "3.4.12.3");
  b.client->startup().load();
  EXPECT_TRUE(std::filesystem::exists(b.s.downloadDir + "/kept.txt"));
  EXPECT_EQ(b.s.store.get("downloadedVersion"), "3.4.12.3");
  EXPECT_EQ(b.client->config().getCurVersion(), "3.4.12.3");
}

TEST(Startup, PlatformIsChosenOnTheNextFrameThenSplashThenUpdateScreen) {
  // This window has the origin (64, 0), so the last check can tell a screen placed at the origin
  // from one left at 0.
  Boot b({768, 1024});
  b.client->startup().load();
  // load() has returned but no frame has run, so the choice is still open.
  EXPECT_EQ(b.client->platform().platformType, "");
  b.run(1.0 / 60);
  EXPECT_EQ(b.client->platform().platformType, "local");
  EXPECT_TRUE(b.client->config().isTest);
  ASSERT_NE(b.client->startup().splash(), nullptr);
  engine::Node* splash = b.client->startup().splash();
  EXPECT_EQ(splash->getParent(), b.scene());
  // The centre of the whole window, 768 / 2 and 1024 / 2, not moved by the layout origin.
  EXPECT_EQ(splash->getPosition(), engine::Vec2(384, 512));
  b.run(0.9);  // 0.8 s shown, now fading
  ASSERT_NE(b.client->startup().splash(), nullptr);
  EXPECT_LT(b.client->startup().splash()->getOpacity(), 255);
  // A cast to a reference throws if another update step is installed, so the test fails here
  // instead of going on with a null pointer.
  auto& step = dynamic_cast<game::WaitingUpdateStep&>(b.client->updateStep());
  EXPECT_EQ(step.root(), nullptr);
  // About 1.12 s in all: the 0.8 s display and the fade are over, so the splash is gone and the
  // update screen has taken its place.
  b.run(0.2);
  EXPECT_EQ(b.client->startup().splash(), nullptr);
  ASSERT_NE(step.root(), nullptr);
  EXPECT_EQ(step.root()->getParent(), b.scene());
  EXPECT_EQ(step.root()->getLocalZOrder(), 5);
  EXPECT_EQ(step.root()->getPosition(), engine::Vec2(64, 0));
}

TEST(Startup, UpdateScreenShownAgainIsOneScreen) {
  Boot b;
  b.client->startup().load();
  // Long enough for the splash to end, so the first update screen is already up when it is asked
  // for again.
  b.run(2);
  b.client->startup().doStartAutoUpdate();  // the login screen coming back from the game
  size_t screens = 0;
  // The update screen is the child at order 5; each match adds 1.
  for (const auto& n : b.scene()->getChildren()) screens += n->getLocalZOrder() == 5;
  EXPECT_EQ(screens, 1u);
}

TEST(Startup, PhonesChooseTheirPlatformTypeAndLeaveTestMode) {
  {
    Boot b({640, 960}, game::TargetPlatform::Android);
    b.client->startup().load();
    b.run(0.05);
    EXPECT_EQ(b.client->platform().platformType, "kr");
    EXPECT_FALSE(b.client->config().isTest);
  }
  {
    Boot b({640, 960}, game::TargetPlatform::IPhone);
    // The type comes from the phone's answer, so the answer must be in place before load() and the
    // frames that ask for it.
    b.s.phone.setAnswer("MyPlatform", "getPlatformName", "appstore");
    b.client->startup().load();
    b.run(0.05);
    EXPECT_EQ(b.client->platform().platformType, "appstore");
    EXPECT_FALSE(b.client->config().isTest);
  }
}

TEST(Startup, RestartReplacesTheSceneWithoutBackground) {
  Boot b({768, 1024});
  b.client->startup().load();
  b.run(2);
  // After the restart this pointer is only compared, never followed, as its scene may be gone.
  engine::Scene* first = b.scene();
  ASSERT_NE(first->getChildByName(game::Startup::kBackgroundName), nullptr);
  // Destroys the old client before the new one is built. Assigning directly would build the second
  // while the first still used the same services.
  b.client.reset();
  b.client = game::makeClient(b.s.services());
  b.client->startup().load();
  EXPECT_NE(b.scene(), first);
  EXPECT_EQ(b.s.director.sceneCount(), 1u);
  // The window is the same as at first start, so the background is missing because of the restart
  // and not because of the ratio; the origin is still worked out.
  EXPECT_EQ(b.scene()->getChildByName(game::Startup::kBackgroundName), nullptr);
  EXPECT_EQ(b.client->globalOrigin, engine::Vec2(64, 0));
  b.run(2);
  auto& step = dynamic_cast<game::WaitingUpdateStep&>(b.client->updateStep());
  ASSERT_NE(step.root(), nullptr);
  EXPECT_EQ(step.root()->getPosition(), engine::Vec2(64, 0));
}

TEST(Startup, ErrorInTheStartFunctionGoesToTheTrap) {
  Boot b;
  b.s.director.setWinSize({640, 960});
  b.client->setUpdateStep(nullptr);
  struct Failing : game::UpdateStep {
    // Called when the splash hands over, not in load(), so the error appears only once the run
    // below has got that far.
    engine::Node::Ptr init(game::Client&) override { throw std::runtime_error("no update screen"); }
    void doGetServerInfo() override {}
  };
  b.client->setUpdateStep(std::make_unique<Failing>());
  b.client->startup().load();
  b.run(2);
  ASSERT_EQ(b.client->errorTrapper().reported().size(), 1u);
  EXPECT_NE(b.client->errorTrapper().reported()[0].find("no update screen"), std::string::npos);
}

// --- engine callbacks ---

using Callbacks = CoreTest;

// The question is dismissed without an answer: yes stays 0, while the game's own onActive hook
// still runs once.
TEST_F(Callbacks, ReturnToForegroundClosesAnOpenQuestion) {
  int yes = 0, active = 0;
  client->shell().loaded = true;
  client->shell().onActive = [&] { ++active; };
  client->alertManager().yesno("질문", {client->RTE("?")}, [&] { ++yes; });
  client->startup().applicationOnActive();
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(active, 1);
}

TEST_F(Callbacks, ReturnToForegroundKeepsAnAlertThatIsTheOnlyWayOn) {
  client->sendCommand("getBag", nullptr);
  // Envelope status 2 opens an alert of the channel's own, which has to survive the return to the
  // foreground.
  reply(0, R"([2,"업데이트 하세요"])");
  ASSERT_NE(client->alertManager().curAlert(), nullptr);
  client->startup().applicationOnActive();
  ASSERT_NE(client->alertManager().curAlert(), nullptr);
  // Still attached to a parent, so the alert is on the screen and not merely remembered by the
  // manager.
  EXPECT_TRUE(client->alertManager().curAlert()->root->getParent());
}

TEST_F(Callbacks, BackKeyBeforeLoginAsksWhetherToQuit) {
  client->startup().escapeKeyPressed();
  auto* yn = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
  ASSERT_NE(yn, nullptr);
  EXPECT_EQ(game::getWidgetText(ui::find(yn->root.get(), "lbl_title")), "도움말");
  yn->pressYes();
  EXPECT_EQ(s.exits, 1);
  EXPECT_TRUE(s.phone.calls().empty());  // no notification off Android
}

TEST_F(Callbacks, BackKeyInTheGameAsksTheMainScreen) {
  int asked = 0;
  // Both a player id and a loaded main screen are needed before the key goes to the main screen's
  // exitGame hook; the second half clears just the screen.
  client->user().uid = 5;
  client->shell().mainUILoaded = true;
  client->shell().exitGame = [&] { ++asked; };
  client->startup().escapeKeyPressed();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
  // A player id without a main screen (the new-character screen) asks to quit.
  client->shell().mainUILoaded = false;
  client->startup().escapeKeyPressed();
  EXPECT_NE(client->alertManager().curAlert(), nullptr);
}

TEST_F(Callbacks, ExitPromptOnAndroidShowsTheNotificationFirst) {
  // The fixture's client goes first, so that two clients do not share the same services.
  client.reset();
  auto androidOwner = game::makeClient(s.services(game::TargetPlatform::Android));
  game::Client& android = *androidOwner;
  android.platform().doExitGame();
  auto* yn = dynamic_cast<game::YesNoOK*>(android.alertManager().curAlert());
  ASSERT_NE(yn, nullptr);
  yn->pressYes();
  // The counterpart of the earlier quit test, where the phone gets no call at all on another
  // platform.
  ASSERT_NE(s.phone.lastCall("PushNotification", "showLocalNotification"), nullptr);
  EXPECT_EQ(s.exits, 1);
}

// --- sounds ---

// Sound files in the download folder, which the search path finds first.
void addSound(Services& s, const std::string& name) {
  // These tests look only at which path is played, so a few bytes are enough for the file to be
  // found.
  std::filesystem::create_directories(s.downloadDir + "/res/sound");
  std::ofstream(s.downloadDir + "/res/sound/" + name + ".mp3") << "ID3";
}

TEST_F(Callbacks, MusicPlaysOnlyWhenTheSettingIsOn) {
  addSound(s, "bg2");
  client->startup().playGameMusic("bg2");
  EXPECT_TRUE(s.audio.calls().empty());
  client->shell().music = 1;
  client->startup().playGameMusic("bg2");
  // A track with no file makes no audio call, so the count stays at 1.
  client->startup().playGameMusic("no-such-track");
  ASSERT_EQ(s.audio.calls().size(), 1u);
  EXPECT_NE(s.audio.calls()[0].find("res/sound/bg2.mp3"), std::string::npos);
  client->startup().stopAllGameMusic();
  client->startup().stopAllGameEffect();
  // One play plus the two stops. Stopping reaches the audio service each time.
  EXPECT_EQ(s.audio.calls().size(), 3u);
}

TEST_F(Callbacks, ClickSoundFollowsTheStoredEffectSetting) {
  addSound(s, "main");
  addSound(s, "coin");
  client->startup().playClickSound();
  EXPECT_TRUE(s.audio.calls().empty());  // never written: silent
  // The setting is read from the store at every click, so writing it now takes effect on the next
  // sound without a reload.
  s.store.set("effect", "1");
  client->startup().playClickSound();
  // The name "0" asks for silence. Of the three clicks only two play: the default main and the
  // named coin.
  client->startup().playClickSound(std::string("0"));
  client->startup().playClickSound(std::string("coin"));
  ASSERT_EQ(s.audio.calls().size(), 2u);
  EXPECT_NE(s.audio.calls()[0].find("res/sound/main.mp3"), std::string::npos);
  EXPECT_NE(s.audio.calls()[1].find("res/sound/coin.mp3"), std::string::npos);
}

}  // namespace

}  // namespace startup_test
