// The program: picks the backend (a window, or headless), the clock (real, or
// a manual one stepped 1/60 s per frame with --fast), the resource root, the
// server-configuration endpoint (the in-process development server unless one
// is given), and runs the director's frames, routing input to the game.
//
// The game plugs in through `startGame`, called once the first scene runs;
// until the game's start-up exists it shows the sample layout. The input
// hooks (back key, active / inactive, text input) are set by the game too.
#pragma once
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/options.h"
#include "app/script.h"
#include "app/settings.h"
#include "engine/director.h"
#include "ui/text_input.h"
#include "util/clock.h"

namespace devserver {
class DevServer;
}
namespace render {
class EventRouter;
class FontLibrary;
class PictureInfo;
class ResourcePaths;
class SdlRenderer;
class Window;
}  // namespace render
namespace ui {
class LayoutLoader;
}

namespace app {

class App {
 public:
  explicit App(Options options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Sets up, runs frames until the end, writes the screenshot; the exit code.
  int run();

  // --- the pieces, for run() and for tests that step frames themselves ---
  // False and a message when the program cannot start (a bad argument: exit code 2).
  bool setup(std::string& error);
  // One frame: time, input, timers and actions, drawing, the script.
  void frame();
  bool done() const { return quit_; }
  int exitCode() const { return exitCode_; }
  // Ends the run after this frame with the given exit code.
  void quit(int code = 0);
  // Runs what is left to do at the end (the screenshot); the exit code.
  int finish();

  const Options& options() const { return options_; }
  engine::Director& director() { return *director_; }
  util::Clock& clock() { return *clock_; }
  util::ManualClock* manualClock() { return manual_; }  // with --fast
  bool headless() const { return headless_; }
  render::Window* window() { return window_.get(); }
  render::ResourcePaths& resourcePaths() { return *paths_; }
  std::shared_ptr<render::FontLibrary> fonts() { return fonts_; }
  ui::LayoutLoader& layouts() { return *layouts_; }
  // Where typed text goes: the edit box or text field that holds the keyboard.
  ui::TextInputFocus& textInputFocus() { return focus_; }
  // The download folder inside the data directory; searched before the resource root.
  std::string downloadDir() const;
  // The endpoint the game asks for its server list ("" when none could be started).
  const std::string& configUrl() const { return configUrl_; }
  // The settings read at start, with the configuration endpoints as they
  // came out: --config-url, else the settings file's, else the local server's.
  game::ClientSettings clientSettings() const;
  // The local server, once its start has ended (waits for it).
  devserver::DevServer* devServer() {
    finishServerStart();
    return devServer_.get();
  }
  ScriptRunner* script() { return runner_.get(); }

  // Forgets every cached texture, text and picture size (after a resource
  // update changed the files: the client host calls it when it rebuilds the client).
  void purgeTextures();

  // Draws the running scene offscreen at the design size and writes it as PNG.
  bool saveFrame(const std::string& file, std::string& error);
  // With a window: the running scene as the window shows it (read back from
  // its renderer, at the window's size) to `windowFile`, and the same frame
  // drawn offscreen to `offscreenFile`, so that the two can be compared.
  bool saveWindowFrame(const std::string& windowFile, const std::string& offscreenFile, std::string& error);

  // --- hooks for the game ---
  std::function<void(App&)> startGame;  // default: showSampleScreen
  // Called early in the set-up, once the data folder stands and the local
  // server is starting: for work of the game's start that can run meanwhile.
  std::function<void(App&)> prepareGame;
  std::function<void()> onBack;         // Esc (default: ends the program)
  std::function<void()> onActive;
  std::function<void()> onInactive;
  // Called before each frame with --fast: lets outside replies catch up with game time.
  std::function<void()> beforeFastFrame;
  // In a real-time run, what fills the rest of each 1/60 s after a frame
  // (given the seconds left); default: sleep them.
  std::function<void(double)> betweenFrames;
  // Once, after the first frame: the start-up work the first frame need not
  // wait for.
  std::function<void()> afterFirstFrame;
  std::function<void(const std::string&)> onTextInput;  // typed text (default: to textInputFocus())
  std::function<void(const std::string&)> onEditKey;    // "Backspace", "Return" (default: the same)
  // Whether a script's `shot` writes the frame it draws to its file (unset:
  // always). A caller that looks at none of the files answers false: the
  // frame is still drawn offscreen, the picture not encoded nor written.
  std::function<bool(const std::string& file)> keepShot;

 private:
  // The steps of setup(), in their order.
  // The resource root and the data folder checked, the settings read.
  bool prepareFolders(std::string& error);
  bool readScript(Script& script, std::string& error);
  void startClock();
  // The resource search path, the fonts and the picture sizes.
  void openResources();
  void openWindow();
  void routeInput();
  void startScript(Script script);
  void startClient();
  void saveFastTime();
  void closeFastClock();
  // The local server's start, on a thread of its own; `listening` is called
  // once configUrl_ holds its address (or the start ended without one).
  void startDevServer(const std::function<void()>& listening);
  // Waits for the server's start to end; a failure it threw is thrown here.
  void finishServerStart();
  void setWinSize();
  // Puts a left-button or motion event of the window at a design point on SDL's queue.
  void pushMouse(uint32_t type, engine::Vec2 design);
  // The running scene drawn into the offscreen picture at the design size.
  bool drawOffscreen(std::string& error);

  Options options_;
  ui::TextInputFocus focus_;  // outlives the widgets (destroyed after the director)
  std::unique_ptr<util::Clock> clock_;
  util::ManualClock* manual_ = nullptr;
  double lastFastSave_ = 0;  // game time of the last save of the fast clock
  int fastClockFd_ = -1;     // the saved fast clock, kept open for the saves after the first
  // Real time of the last frame drawn into the window of a --fast run.
  std::chrono::steady_clock::time_point lastFastDraw_{};
  std::shared_ptr<render::ResourcePaths> paths_;
  std::shared_ptr<render::FontLibrary> fonts_;
  std::shared_ptr<render::PictureInfo> pictures_;
  std::unique_ptr<devserver::DevServer> devServer_;  // set by the start's thread, read after finishServerStart()
  std::thread serverStart_;
  std::exception_ptr serverFailure_;
  std::unique_ptr<render::Window> window_;
  std::unique_ptr<render::SdlRenderer> offscreen_;
  std::unique_ptr<engine::Director> director_;
  std::unique_ptr<ui::LayoutLoader> layouts_;
  std::unique_ptr<render::EventRouter> router_;
  std::unique_ptr<ScriptRunner> runner_;
  std::string configUrl_;
  Settings settings_;
  bool headless_ = false;
  bool wheelTaken_ = false;  // whether the last wheel event moved a view
  bool sdlReady_ = false;
  bool setUp_ = false;
  bool quit_ = false;
  int exitCode_ = 0;
  double lastFrameAt_ = -1;
};

// Until the game's start-up exists: the sample layout res/ui/sample.json, or,
// without it, a title label.
void showSampleScreen(App& app);

// The program's main: parses the arguments and runs the App; the exit code.
int runMain(int argc, char** argv);

}  // namespace app
