#include "app/app.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <future>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>
#include <utility>

#include "app/game_start.h"
#include "devserver/devserver.h"
#include "app/client_host.h"
#include "engine/drawables.h"
#include "engine/font_metrics.h"
#include "engine/scene.h"
#include "platform/key_value_store.h"
#include "render/event_router.h"
#include "render/font_library.h"
#include "render/picture_info.h"
#include "render/picture_library.h"
#include "render/resource_paths.h"
#include "render/sdl_renderer.h"
#include "render/window.h"
#include "ui/layout_loader.h"
#include "ui/wheel.h"
#include "util/log.h"

namespace app {

namespace fs = std::filesystem;

constexpr double kFrame = 1.0 / 60.0;
// The game's name, as its loading screen shows it, and its icon (an imported
// picture, also the installed desktop entry's).
constexpr const char* kWindowTitle = "자동 전투";
constexpr const char* kWindowIcon = "res/icon/autobattle.png";

App::App(Options options) : options_(std::move(options)) {
  startGame = showSampleScreen;
  onBack = [this] {
    util::logLine("back key: leaving");
    quit(0);
  };
  onTextInput = [this](const std::string& s) { focus_.insertText(s); };
  onEditKey = [this](const std::string& k) {
    if (k == "Backspace") focus_.deleteBackward();
    if (k == "Return") focus_.pressReturn();
  };
}

App::~App() {
  if (serverStart_.joinable()) serverStart_.join();  // its failure, if any, no longer matters
  closeFastClock();
  runner_.reset();
  router_.reset();
  layouts_.reset();
  director_.reset();  // the scenes go before the renderers and fonts they were drawn with
  offscreen_.reset();
  window_.reset();
  engine::installFontMetrics(nullptr);
  engine::installTextureInfo(nullptr);
  pictures_.reset();
  fonts_.reset();
  devServer_.reset();
  if (sdlReady_) SDL_Quit();
}

std::string App::downloadDir() const { return (fs::path(options_.dataDir) / "download").string(); }

void App::quit(int code) {
  if (!quit_) exitCode_ = code;
  quit_ = true;
}

static bool readFile(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// A script is a short text: anything longer (an endless device, a wrong file) is refused.
constexpr size_t kMaxScriptBytes = 1 << 20;

// Reads at most limit bytes; false when the file cannot be read, `tooLong` when it has more.
static bool readFileUpTo(const std::string& file, size_t limit, std::string& out, bool& tooLong) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.resize(limit + 1);
  in.read(out.data(), static_cast<std::streamsize>(out.size()));
  if (in.bad()) return false;
  out.resize(static_cast<size_t>(in.gcount()));
  tooLong = out.size() > limit;
  return true;
}

// With --fast the game time goes on from where the last run on the same data
// folder left it; a run that saved "next battle at t" finds t behind it, not
// as far ahead as the last run lasted.
static constexpr const char* kFastClockFile = "fast-clock";
// Seconds of game time between two saves: no more than the shortest battle
// lasts (its replay and the 3-s rest after it), so a run killed at any moment
// is less than one battle behind when it starts again.
static constexpr double kFastSaveInterval = 3;

static double savedFastTime(const std::string& dataDir) {
  std::ifstream in(fs::path(dataDir) / kFastClockFile);
  double t = 0;
  return in >> t ? t : 0;
}

// The time as text of one fixed length (padded with spaces, which the reader
// skips), so that a later save can write it over the last in place.
static constexpr int kFastTimeBytes = 25;
static int formatFastTime(char (&text)[kFastTimeBytes + 1], double t) {
  std::snprintf(text, sizeof text, "%-24.17g\n", t);
  return kFastTimeBytes;
}

// Written beside the file, then renamed over it, so that a full disk or a
// kill at any moment leaves either the old time or the new one, never an
// empty or half-written file. Not synced: a fast day saves 28,800 times, and
// two disk syncs a save were a quarter of its wall time; a kill of the process
// cannot lose a renamed file (it is in the kernel's cache), and what a machine
// crash can lose is a few seconds of a test clock, not the player's state,
// which lives on the server.
static bool writeFastTime(const fs::path& file, double t, std::string& why) {
  fs::path tmp = file;
  tmp += ".tmp";
  char text[kFastTimeBytes + 1];
  const int n = formatFastTime(text, t);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = tmp.string() + ": " + std::strerror(errno);
    return false;
  }
  bool ok = true;
  for (int done = 0; ok && done < n;) {
    ssize_t w = ::write(fd, text + done, static_cast<size_t>(n - done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) ok = false;
    else done += static_cast<int>(w);
  }
  if (!ok) why = tmp.string() + ": " + std::strerror(errno ? errno : EIO);
  if (::close(fd) != 0 && ok) {
    ok = false;
    why = tmp.string() + ": " + std::strerror(errno);
  }
  std::error_code ec;
  if (!ok) {
    fs::remove(tmp, ec);
    return false;
  }
  fs::rename(tmp, file, ec);
  if (ec) {
    why = file.string() + ": " + ec.message();
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

// The first save of a run makes the file whole by a rename; the later ones
// write the same number of bytes over it in place through a descriptor kept
// open. A rename over an existing file makes the file system start writing the
// new one out at once (its guard for programs that skip the sync), which cost
// a fast day a sixth of its client thread; one small write at offset 0 cannot
// be cut in half by a kill. A write that fails or comes up short goes back to
// the rename, which leaves the old time or the new one whole.
void App::saveFastTime() {
  if (!manual_) return;
  // Tried again at the next interval when it fails, not at every frame.
  lastFastSave_ = manual_->elapsed();
  const double t = manual_->now();
  if (fastClockFd_ >= 0) {
    char text[kFastTimeBytes + 1];
    const int n = formatFastTime(text, t);
    ssize_t w;
    do w = ::pwrite(fastClockFd_, text, static_cast<size_t>(n), 0);
    while (w < 0 && errno == EINTR);
    if (w == n) return;
    closeFastClock();
  }
  const fs::path file = fs::path(options_.dataDir) / kFastClockFile;
  std::string why;
  if (!writeFastTime(file, t, why)) {
    util::logWarn("the fast clock was not saved: " + why);
    return;
  }
  fastClockFd_ = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
}

void App::closeFastClock() {
  if (fastClockFd_ >= 0) ::close(fastClockFd_);
  fastClockFd_ = -1;
}

bool App::setup(std::string& error) {
  if (setUp_) return true;
  if (!prepareFolders(error)) return false;
  Script script;
  bool haveScript = !options_.script.empty();
  if (haveScript && !readScript(script, error)) return false;

  startClock();

  // The local server's start (on a fresh folder: its state file and update
  // packages, each synced to disk) runs beside the program's own. The
  // client's build needs only its address; the rest of its start runs beside
  // the client's build and the first frame, and ends before the second.
  configUrl_ = !options_.configUrl.empty() ? options_.configUrl : settings_.configUrl;
  std::promise<void> listening;
  std::future<void> address = listening.get_future();
  if (configUrl_.empty()) {
    serverStart_ = std::thread([this, listening = std::move(listening)]() mutable {
      bool told = false;
      auto tell = [&] {
        if (!told) listening.set_value();
        told = true;
      };
      try {
        startDevServer(tell);
      } catch (...) {
        serverFailure_ = std::current_exception();
      }
      tell();
    });
  } else {
    listening.set_value();
  }
  if (SDL_Init(0) == 0) sdlReady_ = true;
  if (prepareGame) prepareGame(*this);

  openResources();
  openWindow();
  routeInput();
  if (!settings_.file.empty()) util::logLine("settings: " + settings_.file);

  director_->runWithScene(engine::Scene::create());
  if (haveScript) startScript(std::move(script));
  address.wait();
  // A start that failed before it had an address fails the set-up, as it did
  // when the set-up waited for all of it.
  if (configUrl_.empty()) finishServerStart();
  setUp_ = true;
  startClient();
  return true;
}

void App::finishServerStart() {
  if (!serverStart_.joinable()) return;
  serverStart_.join();
  if (std::exception_ptr failure = std::exchange(serverFailure_, nullptr)) std::rethrow_exception(failure);
}

// The real clock, or with --fast a manual one; the director runs on it.
void App::startClock() {
  if (options_.fast) {
    // A fixed start on a new data folder: the same script gives the same run.
    // On a used one the time goes on from where the last run left it.
    double start = std::max(util::ManualClock().now(), savedFastTime(options_.dataDir));
    auto m = std::make_unique<util::ManualClock>(start);
    manual_ = m.get();
    clock_ = std::move(m);
  } else {
    clock_ = std::make_unique<util::RealClock>();
  }
  director_ = std::make_unique<engine::Director>(*clock_);
  director_->setErrorHook([](const std::string& e) { util::logWarn("error: " + e); });
}

bool App::prepareFolders(std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(options_.assets, ec)) {
    error = "the resource root " + options_.assets + " is not a folder";
    return false;
  }
  // A folder without the game's resources would show a blank screen for ever.
  const fs::path root(options_.assets);
  if (!fs::is_regular_file(root / "src/cfg/cfg.json", ec) || !fs::is_directory(root / "res/ui", ec)) {
    error = "the resource root " + options_.assets + " holds no game resources (src/cfg/cfg.json and res/ui/)";
    return false;
  }
  // What the program writes (the store, the downloads, the local server's
  // state) is the user's alone.
  ::umask(077);
  const bool ours = !fs::exists(options_.dataDir, ec) || fs::exists(fs::path(options_.dataDir) / "local.sqlite", ec);
  fs::create_directories(options_.dataDir, ec);
  if (!fs::is_directory(options_.dataDir, ec)) {
    error = "cannot use the data folder " + options_.dataDir;
    return false;
  }
  // A folder made by the program, or one it used before, is closed to others
  // (a folder that merely was given, such as a shared one, is left as it is).
  // Changed only when it is not so already: a change of a folder waits for
  // the file system's journal, which a busy disk keeps from the first frame.
  if (ours && fs::status(options_.dataDir, ec).permissions() != fs::perms::owner_all)
    fs::permissions(options_.dataDir, fs::perms::owner_all, fs::perm_options::replace, ec);
  {
    const bool given = !options_.settings.empty();
    const std::string file = given ? options_.settings : (fs::path(options_.dataDir) / "settings.json").string();
    if (!loadSettings(file, given, settings_, error)) return false;
  }
  return true;
}

bool App::readScript(Script& script, std::string& error) {
  std::error_code ec;
  std::string text, why;
  bool tooLong = false;
  if (fs::is_directory(options_.script, ec)) {
    error = "the script " + options_.script + " is a folder";
    return false;
  }
  if (!readFileUpTo(options_.script, kMaxScriptBytes, text, tooLong)) {
    error = "cannot read the script " + options_.script;
    return false;
  }
  if (tooLong) {
    error = "the script " + options_.script + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    return false;
  }
  if (!parseScript(text, script, why)) {
    error = "script " + options_.script + ", " + why;
    return false;
  }
  return true;
}

void App::openResources() {
  std::error_code ec;
  // Downloaded files first, then the imported art, then the packaged resources.
  paths_ = std::make_shared<render::ResourcePaths>(std::vector<std::string>{downloadDir(), options_.art, options_.assets});
  if (!options_.art.empty()) {
    if (fs::is_directory(options_.art, ec))
      util::logLine("imported art: " + options_.art);
    else
      util::logLine("no imported art at " + options_.art + " (bash scripts/setup.sh makes it); pictures missing from " +
                    options_.assets + " are drawn as placeholders");
  }
  fonts_ = render::FontLibrary::forProcess();
  if (fonts_->usable()) engine::installFontMetrics(std::make_shared<render::TtfFontMetrics>(fonts_));
  pictures_ = std::make_shared<render::PictureInfo>(paths_);
  engine::installTextureInfo(pictures_);
}

// The window, or headless when there is none to be had or nobody could see it.
void App::openWindow() {
  headless_ = options_.headless;
  if (!headless_) {
    std::string why;
    window_ = render::Window::open(kWindowTitle, paths_, fonts_, why, !options_.fast);
    if (!window_) {
      util::logLine(why + "; running headless");
      headless_ = true;
    } else {
      std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
      const char* asked = std::getenv("SDL_VIDEODRIVER");
      if ((driver == "offscreen" || driver == "dummy") && !(asked && *asked)) {
        // SDL fell back to a driver without a screen: nobody would see the window.
        util::logLine("no display (only the " + driver + " video driver); running headless");
        window_.reset();
        headless_ = true;
      } else {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(window_->renderer().sdlRenderer(), &info);
        util::logLine("window on the " + driver + " video driver (" + (info.name ? info.name : "?") + " renderer)");
        window_->setIcon(paths_->find(kWindowIcon));
      }
    }
  }
  setWinSize();
  if (window_) director_->setRenderer(&window_->renderer());
  // After the window: its own handling of a stop signal (a quit event) stays.
  util::flushLogOnStop();
  // Then a stop signal waits for the local store's writes before it goes on.
  platform::ThreadedSqliteStore::keepWritesOnStopSignals();
}

// The window's events to the director and the game's hooks, and typed text
// to the box that holds the keyboard.
void App::routeInput() {
  if (window_) {
    render::InputHandlers h;
    h.back = [this] { if (onBack) onBack(); };
    h.active = [this] { if (onActive) onActive(); };
    h.inactive = [this] { if (onInactive) onInactive(); };
    h.quit = [this] { quit(0); };
    h.resized = [this] { setWinSize(); };
    h.text = [this](const std::string& s) { if (onTextInput) onTextInput(s); };
    h.editKey = [this](const std::string& k) { if (onEditKey) onEditKey(k); };
    h.wheel = [this](engine::Vec2 at, engine::Vec2 amount) {
      wheelTaken_ = ui::wheelAt(director_->touches(), at, amount);
    };
    router_ = std::make_unique<render::EventRouter>(*director_, std::move(h));
  }

  layouts_ = std::make_unique<ui::LayoutLoader>([paths = paths_](const std::string& p) -> std::optional<std::string> {
    std::string full = paths->find(p), text;
    if (full.empty() || !readFile(full, text)) return std::nullopt;
    return text;
  });
  layouts_->setTextInputFocus(&focus_);
  // The window's text input (and an input method's composition) runs only while a box has the keyboard.
  focus_.setActiveListener([this](bool on) {
    if (!window_) return;
    if (on)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  });
  if (window_) SDL_StopTextInput();
}

void App::startScript(Script script) {
  // A script types and presses keys the way the window hands them on.
  ScriptKeyboard keys;
  keys.focus = &focus_;
  keys.text = [this](const std::string& s) { if (onTextInput) onTextInput(s); };
  keys.key = [this](const std::string& k) {
    if (k == "Escape") {
      if (onBack) onBack();
    } else if (onEditKey) {
      onEditKey(k);
    }
  };
  // With a window the script's pointer goes through the window's own events,
  // at the pixels where the window shows the widget.
  ScriptPointer pointer;
  if (window_) {
    pointer.tap = [this](engine::Vec2 p) {
      pushMouse(SDL_MOUSEBUTTONDOWN, p);
      pushMouse(SDL_MOUSEBUTTONUP, p);
      router_->pump();
    };
    pointer.wheel = [this](engine::Vec2 p, int notch) {
      pushMouse(SDL_MOUSEMOTION, p);
      SDL_Event e{};
      e.type = SDL_MOUSEWHEEL;
      e.wheel.windowID = window_->id();
      e.wheel.y = -notch;  // SDL counts away from the player as positive
      e.wheel.preciseY = static_cast<float>(-notch);
      e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
      wheelTaken_ = false;
      SDL_PushEvent(&e);
      router_->pump();
      return wheelTaken_;
    };
  }
  runner_ = std::make_unique<ScriptRunner>(
      std::move(script), *director_,
      [this](const std::string& f, std::string& why) {
        return keepShot && !keepShot(f) ? drawOffscreen(why) : saveFrame(f, why);
      },
      std::move(keys), std::move(pointer));
  runner_->setWindowShot([this](const std::string& windowFile, const std::string& offscreenFile, std::string& why) {
    return saveWindowFrame(windowFile, offscreenFile, why);
  });
}

// The game's start: a failure is reported, and the program runs on to show it.
void App::startClient() {
  try {
    if (startGame) startGame(*this);
  } catch (const std::exception& e) {
    director_->reportError(std::string("start-up: ") + e.what());
  } catch (...) {
    director_->reportError("start-up: unknown error");
  }
}

void App::startDevServer(const std::function<void()>& listening) {
  devserver::Options o;
  o.assetDir = options_.assets;
  o.stateDir = (fs::path(options_.dataDir) / "devserver").string();
  o.offerUpdates = true;       // the two chained resource packages
  o.broadcastInterval = 180;   // a chat broadcast every three minutes
  o.demoAccounts = true;       // demo-new, demo-hero, demo-multi (docs/devserver.md)
  o.guildLeague = true;        // computer guilds in the weekly guild war
  // The chat server expects the handshake the client sends.
  if (settings_.client.chatHandshake) o.chatHandshake = *settings_.client.chatHandshake;
  o.battleSeed = options_.battleSeed;
  // With --fast the server must keep game time too, or every battle would
  // come back as "rest" because no real time has passed since the last.
  // Nor does it sync its state to disk per reply (a fast run would spend most
  // of its time waiting for the disk); the file is synced when it stops.
  if (manual_) {
    o.clock = manual_;
    o.syncEachCommit = false;
  }
  devserver::DevServer* starting = nullptr;
  // Called only inside start() below, while what it refers to lives.
  o.onListening = [this, &starting, &listening] {
    configUrl_ = starting->configUrl();
    listening();
  };
  std::error_code ec;
  fs::create_directories(o.stateDir, ec);
  auto server = std::make_unique<devserver::DevServer>(o);
  starting = server.get();
  if (!server->start()) {
    // After the address was given out the client asks a closed port, and its
    // requests fail as they do with no server at all.
    util::logWarn("the local development server did not start; no server configuration endpoint");
    return;
  }
  util::logLine("local development server: " + server->configUrl());
  devServer_ = std::move(server);
}

game::ClientSettings App::clientSettings() const {
  game::ClientSettings s = settings_.client;
  if (!configUrl_.empty()) {
    s.serverUrlRel = configUrl_;
    // --config-url moves both endpoints; the settings file may name its test endpoint.
    if (!options_.configUrl.empty() || !s.serverUrlDev) s.serverUrlDev = testEndpointOf(configUrl_);
  }
  return s;
}

void App::setWinSize() {
  engine::Size s = window_ ? window_->updateDesignSize() : engine::Size(render::kDesignWidth, render::kDesignHeight);
  director_->setWinSize(s);
}

void App::frame() {
  if (!setUp_ || quit_) return;
  if (manual_) {
    // The server's start-up work runs beside the first frame; from the second
    // on, a fast run needs its replies at the game time a real run gets them.
    if (devServer_ && director_->frameNumber() == 1) devServer_->waitUntilReady();
    if (beforeFastFrame) beforeFastFrame();
    manual_->advanceBy(kFrame);
    // Saved now and then too, so that a run that is killed comes back less
    // than one battle behind the server's record of its next battle.
    if (manual_->elapsed() - lastFastSave_ >= kFastSaveInterval) saveFastTime();
  }
  if (router_) router_->pump();
  if (manual_ && window_) {
    // A --fast run steps game frames as fast as the machine allows; a window
    // shows at most about 60 of them a real second, so only those are drawn
    // (a frame saved from the window is drawn anew when it is saved).
    const auto now = std::chrono::steady_clock::now();
    const bool draw = now - lastFastDraw_ >= std::chrono::duration<double>(kFrame);
    if (draw) lastFastDraw_ = now;
    director_->setRenderer(draw ? &window_->renderer() : nullptr);
  }
  director_->tick();
  if (runner_ && !quit_) {
    runner_->update();
    if (runner_->failed()) {
      util::flushLog();  // the log lines before it come first
      std::cerr << "autobattle: script " << options_.script << ", " << runner_->error() << '\n';
      quit(1);
    } else if (runner_->finished() && options_.runFor < 0) {
      quit(0);
    }
  }
  // The server's start ran beside the first frame.
  if (serverStart_.joinable()) finishServerStart();
  if (afterFirstFrame) std::exchange(afterFirstFrame, nullptr)();
  if (options_.runFor >= 0 && clock_->elapsed() + 1e-9 >= options_.runFor && !quit_) {
    if (runner_ && !runner_->finished()) {
      // A script cut short has not checked what it was written to check.
      util::flushLog();
      std::cerr << "autobattle: script " << options_.script << " not finished after " << options_.runFor
                << " s of game time\n";
      quit(1);
    } else {
      quit(0);
    }
  }
}

void App::purgeTextures() {
  if (window_) window_->renderer().purge();
  if (offscreen_) offscreen_->purge();
  if (pictures_) pictures_->purge();
}

bool App::saveFrame(const std::string& file, std::string& error) {
  if (!drawOffscreen(error)) return false;
  if (!offscreen_->savePng(file)) {
    error = "cannot write the picture";
    return false;
  }
  return true;
}

bool App::drawOffscreen(std::string& error) {
  engine::Scene* scene = director_ ? director_->getRunningScene() : nullptr;
  if (!scene) {
    error = "no scene is running";
    return false;
  }
  engine::Size s = director_->getWinSize();
  int w = static_cast<int>(s.width + 0.5f), h = static_cast<int>(s.height + 0.5f);
  if (!offscreen_ || offscreen_->outputWidth() != w || offscreen_->outputHeight() != h) {
    offscreen_.reset();
    offscreen_ = render::SdlRenderer::offscreen(w, h, paths_, fonts_, &error);
    if (!offscreen_) return false;
  }
  offscreen_->draw(*scene);
  return true;
}

void App::pushMouse(uint32_t type, engine::Vec2 design) {
  // Window pixels from design points (y up): the inverse of what SDL does to
  // the window's mouse events for the renderer's logical size.
  int x = 0, y = 0;
  SDL_RenderLogicalToWindow(window_->renderer().sdlRenderer(), design.x, director_->getWinSize().height - design.y, &x,
                            &y);
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = window_->id();
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.windowID = window_->id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

bool App::saveWindowFrame(const std::string& windowFile, const std::string& offscreenFile, std::string& error) {
  engine::Scene* scene = director_ ? director_->getRunningScene() : nullptr;
  if (!window_) {
    error = "no window (the run is headless)";
    return false;
  }
  if (!scene) {
    error = "no scene is running";
    return false;
  }
  // The frame on screen drawn again and read back before it is shown, then the
  // same frame offscreen: nothing runs between the two.
  if (!window_->renderer().drawAndSavePng(*scene, windowFile)) {
    error = "cannot read the window's picture back or write " + windowFile;
    return false;
  }
  return saveFrame(offscreenFile, error);
}

int App::finish() {
  if (setUp_) saveFastTime();
  closeFastClock();
  if (!options_.screenshot.empty() && setUp_) {
    std::string why;
    if (!saveFrame(options_.screenshot, why)) {
      util::flushLog();
      std::cerr << "autobattle: screenshot " << options_.screenshot << ": " << why << '\n';
      if (exitCode_ == 0) exitCode_ = 1;
    }
  }
  return exitCode_;
}

int App::run() {
  std::string error;
  if (!setup(error)) {
    util::flushLog();
    std::cerr << "autobattle: " << error << '\n';
    return 2;
  }
  while (!quit_) {
    double start = clock_->elapsed();
    frame();
    if (!manual_) {
      // About 60 frames a second on real time (a window's vsync may already have waited).
      double left = kFrame - (clock_->elapsed() - start);
      if (left > 0.0005) {
        if (betweenFrames)
          betweenFrames(left);
        else
          std::this_thread::sleep_for(std::chrono::duration<double>(left));
      }
    }
  }
  return finish();
}

void showSampleScreen(App& app) {
  engine::Scene* scene = app.director().getRunningScene();
  if (!scene) return;
  engine::Size win = app.director().getWinSize();
  try {
    ui::Widget::Ptr root = app.layouts().load("res/ui/sample.json");
    // The 640 column is centred on a wide window.
    root->setPosition(win.height / win.width < 1.5f ? (win.width - 640) / 2 : 0, 0);
    scene->addChild(root);
    return;
  } catch (const std::exception& e) {
    util::logLine(std::string("sample layout not shown (") + e.what() + "); showing the title");
  }
  auto title = engine::Label::create("자동 전투 클라이언트", 40);
  title->setName("lbl_title");
  title->setPosition(win.width / 2, win.height / 2);
  scene->addChild(title);
}

int runMain(int argc, char** argv) {
  // GnuTLS comes in with libcurl (through its RTMP and LDAP libraries) and,
  // unless told not to, sets itself up as it loads: its priorities, its
  // ciphers' tables and its random source, about 0.7 MB kept resident for a
  // library nothing here uses (HTTPS goes through OpenSSL). Those libraries
  // set it up themselves before they use it. Set while only this thread runs,
  // before the HTTP client opens libcurl; a value already given is kept.
  setenv("GNUTLS_NO_IMPLICIT_INIT", "1", 0);
  util::bufferLogToStderr();
  try {
    ParseResult p = parseArgs(argc, argv);
    if (!p.ok) {
      util::flushLog();
      std::cerr << "autobattle: " << p.error << "\n(see autobattle --help)\n";
      return 2;
    }
    if (p.options.help) {
      std::cout << usageText();
      return 0;
    }
    // With a window the picture decoders load beside the set-up (the first
    // texture waits for them if it must); a headless run reads its pictures'
    // sizes from their headers and opens the decoders at its first screenshot.
    if (!p.options.headless) render::openPictureLibraryAhead();
    App app(p.options);
    ClientPreparation prepared;              // outlives the host
    std::unique_ptr<game::ClientHost> host;  // goes before the App's director
    app.prepareGame = [&prepared](App& a) { prepareClient(a, prepared); };
    app.startGame = [&host, &prepared](App& a) { startClient(a, host, &prepared); };
    int rc = app.run();
    host.reset();
    return rc;
  } catch (const std::exception& e) {
    util::flushLog();
    std::cerr << "autobattle: " << e.what() << '\n';
    return 1;
  } catch (...) {
    util::flushLog();
    std::cerr << "autobattle: unknown error\n";
    return 1;
  }
}

}  // namespace app
