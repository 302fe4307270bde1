// Start-up: what runs when the client's context is built (or rebuilt after a
// resource update), the engine's callbacks into the client, and the sound
// operations.
//
// One start: the download folder goes in front of the packaged resources;
// runStartup fixes the layout origin, resets the download folder of a new
// build, makes the first scene; on the next frame the platform type is
// chosen, the splash shows for 0.8 s and fades in 0.2 s, and the update step
// takes over.
#pragma once
#include <optional>
#include <string>

#include "engine/node.h"
#include "util/json.h"

namespace game {

class Client;

// The update step's screen and its start. The real step (server list, app
// and resource updates) plugs in here; until it exists the default one lays
// its screen and stops there.
class UpdateStep {
 public:
  virtual ~UpdateStep() = default;
  // Builds the update screen and returns its root.
  virtual engine::Node::Ptr init(Client& client) = 0;
  virtual void doGetServerInfo() = 0;
  // The server-configuration reply the step took, for the screens that follow
  // its settings; null while none has come (or for a step that asks none).
  virtual const util::Json* serverConfiguration() const { return nullptr; }
};

// Shows "res/ui/autoupdate.json" and goes no further.
class WaitingUpdateStep final : public UpdateStep {
 public:
  engine::Node::Ptr init(Client& client) override;
  void doGetServerInfo() override {}
  engine::Node* root() const { return root_.get(); }

 private:
  engine::Node::Ptr root_;
};

class Startup {
 public:
  explicit Startup(Client& client) : client_(client) {}
  // A splash still on the stage goes with the context its sequence calls.
  ~Startup();
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  // Loading the start module: the download folder first in the search path,
  // "realpath: " in the log, then runStartup under the error trap.
  // firstStart: whether this is the first start of the process; by default
  // it is when no scene runs yet (a program that shows a scene of its own
  // before the client says so).
  void load(std::optional<bool> firstStart = std::nullopt);
  void runStartup(std::optional<bool> firstStart = std::nullopt);
  void showIconThenStartAutoUpdate(double seconds = 0.8);
  void doStartAutoUpdate();

  // Engine callbacks.
  void applicationOnActive();
  void applicationOnDeactive();
  void escapeKeyPressed();

  // Sound operations. Paths resolve through the search path; a missing file
  // plays nothing.
  void playGameMusic(const std::string& name);
  void stopAllGameMusic();
  void stopAllGameEffect();
  // The click sound: only when the stored "effect" is 1; "0" is silent;
  // none is "main".
  void playClickSound(const std::optional<std::string>& sound = std::nullopt);

  static constexpr const char* kBackground = "res/wide_bg_02.jpg";
  static constexpr const char* kSplash = "res/ui/images/img_02.png";
  static constexpr const char* kBackgroundName = "wide_bg";

  engine::Node* splash() const { return splash_.get(); }

 private:
  Client& client_;
  engine::Node::Ptr splash_;
};

}  // namespace game
