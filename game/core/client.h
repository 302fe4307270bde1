// The client's context: it owns what the game treats as its global objects
// (configuration, player record, static tables, timers, alerts, dialogs,
// floating messages, the platform object, the command channel, the error
// trap) and holds references to the engine and the platform services it runs
// on. A restart after a resource update destroys it and builds a new one
// (the engine and the services stay); a test builds its own with doubles.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/types.h"
#include "game/core/rich_element.h"
#include "util/json.h"

namespace engine {
class Director;
class Node;
class SpriteFrameCache;
}
namespace util {
class Clock;
}
namespace platform {
class HttpClient;
class KeyValueStore;
class FileUtils;
class Audio;
class PhoneBridge;
class VoiceService;
}  // namespace platform
namespace ui {
class LayoutLoader;
class TextInputFocus;
}  // namespace ui

namespace game {

class Command;
class Client;
class Config;
class User;
class ConfigData;
class Scheduler;
class ErrorTrap;
class CommandChannel;
class AlertManager;
class DialogManager;
class DialogRegistry;
class MessageManager;
class Platform;
class VoiceChat;
class AnalyticsLog;
class UsageStats;
class Startup;
class UpdateStep;
class LoginUI;
class GameUI;
class AlertService;
class ScreenRegistry;
class ServiceRegistry;
class ServerClock;
class ShellService;
class Inventory;

enum class TargetPlatform { Android, IPhone, IPad, Other };

// What the client runs on. Everything here outlives the client.
struct ClientServices {
  engine::Director& director;
  util::Clock& clock;
  platform::HttpClient& http;
  platform::KeyValueStore& store;
  platform::FileUtils& files;
  platform::Audio& audio;
  platform::PhoneBridge& phone;
  platform::VoiceService* voice = nullptr;  // none: the voice wrapper calls nothing
  TargetPlatform target = TargetPlatform::Other;
  // Ends the engine's main loop (the program's exit); may be empty in tests.
  std::function<void()> exitApplication;
  // Asks for the client to be destroyed and built anew (after a resource
  // update). The owner does it outside the client's own call stack.
  std::function<void()> restartClient;
  // The keyboard: every edit box and text field of the client takes its
  // focus here. None: typing is not possible (a line says so at a tap).
  ui::TextInputFocus* keyboard = nullptr;
};

// Settings of a build, which the program may override.
struct ClientSettings {
  std::optional<std::string> serverUrlRel, serverUrlDev, font;
  std::optional<bool> isTest;
  std::optional<std::string> testModeCode, communityUrl, supportUrl;
  std::optional<std::int32_t> chatHandshake;
  std::optional<std::uint64_t> updateMaxUnpackedBytes;
  std::optional<double> updateMaxUnpackRatio;
};

// What the core reads of the game shell. The shell writes it once it is
// loaded; until then it says "not loaded".
struct ShellLink {
  bool loaded = false;
  // The shell's marker of the stay in the game: unset before the first entry,
  // 0 in the game, 1 once the player has left it.
  std::optional<int> num;
  // The shell's sound settings (`configure`): 1 is on.
  int music = 0;
  int effect = 0;
  std::function<void()> onActive;
  std::function<void()> onDeactive;
  // The main screen, when loaded, asks whether to leave the game.
  bool mainUILoaded = false;
  std::function<void()> exitGame;
  // The game root of the game scene, where the broadcast banner runs; the
  // running scene stands in while there is none.
  std::weak_ptr<engine::Node> gameRoot;
};

// What the UI kit and the subsystems put into a client when it is wired
// (game/wiring): the core knows these objects by name only, so that it never
// includes the modules built on it.
struct ClientParts {
  std::shared_ptr<AlertManager> alerts;
  AlertService* alertService = nullptr;  // the same object, as the runtime sees it
  std::shared_ptr<DialogManager> dialogs;
  std::shared_ptr<MessageManager> messages;
  // What the player owns (game/kit/inventory.h): every subsystem credits and spends through it.
  std::shared_ptr<Inventory> inventory;
  std::shared_ptr<VoiceChat> voiceChat;
  std::shared_ptr<AnalyticsLog> analytics;
  std::shared_ptr<UsageStats> usageStats;
  // The run-long objects of the login screen and the game shell, made at first use.
  std::function<std::shared_ptr<LoginUI>(Client&)> makeLoginUI;
  std::function<std::shared_ptr<GameUI>(Client&)> makeGameUI;
  // Loads the platform module of the platform type the start-up chose
  // (Platform::getPlatform, then initSDK; the modules live with the login).
  std::function<void(Client&)> loadPlatformModule;
  // Runs first when the client is destroyed: the layers the kit put on the
  // stage go with it.
  std::function<void()> teardown;
};

class Client {
 public:
  // A bare context: the runtime only. game::makeClient (game/wiring) builds
  // one and wires the UI kit, the registries and the subsystems into it.
  explicit Client(ClientServices services, ClientSettings settings = {});
  ~Client();
  // Once, by the wiring.
  void install(ClientParts parts);
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // --- services ---
  engine::Director& director() const { return services_.director; }
  util::Clock& clock() const { return services_.clock; }
  platform::HttpClient& http() const { return services_.http; }
  platform::KeyValueStore& store() const { return services_.store; }
  platform::FileUtils& files() const { return services_.files; }
  platform::Audio& audio() const { return services_.audio; }
  platform::PhoneBridge& phone() const { return services_.phone; }
  platform::VoiceService* voiceService() const { return services_.voice; }

  // --- the game's global objects ---
  Config& config() { return *config_; }
  User& user() { return *user_; }
  ConfigData& configData() { return *configData_; }
  Scheduler& scheduler() { return *scheduler_; }
  ErrorTrap& errorTrapper() { return *errorTrap_; }
  CommandChannel& channel() { return *channel_; }
  AlertManager& alertManager() { return need(parts_.alerts, "alert manager"); }
  // The alerts the runtime shows of its own.
  AlertService& alerts();
  DialogRegistry& dialogRegistry() { return *registry_; }
  ScreenRegistry& screens() { return *screens_; }
  ServiceRegistry& serviceRegistry() { return *serviceRegistry_; }
  ServerClock& serverClock() { return *serverClock_; }
  // The game shell's services (its absence is a fault of the wiring).
  ShellService& shellService();
  // What the wiring gave (the start-up reads its platform-module loader).
  const ClientParts& parts() const { return parts_; }
  DialogManager& dialogManager() { return need(parts_.dialogs, "dialog manager"); }
  MessageManager& messageManager() { return need(parts_.messages, "message manager"); }
  Inventory& inventory() { return need(parts_.inventory, "inventory"); }
  Platform& platform() { return *platform_; }
  VoiceChat& voiceChat() { return need(parts_.voiceChat, "voice chat"); }
  AnalyticsLog& analyticsLog() { return need(parts_.analytics, "analytics log"); }
  UsageStats& usageStats() { return need(parts_.usageStats, "usage statistics"); }
  Startup& startup() { return *startup_; }
  ShellLink& shell() { return shell_; }
  // Layouts by path, read through the search path (download folder first).
  ui::LayoutLoader& layouts() { return *layouts_; }
  // The sprite frames of the sheets added in this run.
  engine::SpriteFrameCache& spriteFrames() { return *spriteFrames_; }

  // The update step shown after the splash. Until the real step exists this
  // is a screen that waits.
  UpdateStep& updateStep() { return *updateStep_; }
  void setUpdateStep(std::shared_ptr<UpdateStep> step);
  // The login screen's object (`loginUI`), made at its first use; it lives
  // for the run.
  LoginUI& loginUI();
  // The game shell's object (`GameUI`), made at its first use; it lives for
  // the run.
  GameUI& gameUI();

  // Start-up values: the engine's target, and where full-screen layers go.
  TargetPlatform targetPlatform = TargetPlatform::Other;
  engine::Vec2 globalOrigin;

  // --- global helpers ---
  // The error trap; showCrash defaults to Config::isTest.
  void errorTrap(const std::string& message, std::optional<bool> showCrash = {});
  // Runs fn; an error it raises goes to the error trap. Every entry into the
  // client from outside (engine callbacks, touches, replies) goes through it.
  void guard(const std::function<void()>& fn, std::optional<bool> showCrash = {});
  std::shared_ptr<Command> sendCommand(const std::string& func, std::function<void(const util::Json&)> callback,
                                             const util::Json& params = nullptr,
                                             std::function<void(const std::string&, const std::string&)> onError = {},
                                             bool noLoading = false);
  // A rich-text element in the configured game font.
  RichElement RTE(std::string text, float size = 25, engine::Color3 color = kBlack) const;
  // Device wall clock in seconds since the epoch, with fractions.
  double getSystemTime() const;
  // Server time in seconds (the device clock minus the measured offset).
  double serverNow() const;
  void doExitApplication();
  bool exitRequested() const { return exitRequested_; }
  // Empties the download folder (iOS through the phone's code); an empty
  // folder is left as it is.
  void deleteDownloadDir2();
  // Whether a resource file is in the search path (download folder first),
  // looked up once per path while the client lives: the folders change only
  // through a resource update, after which the client is built anew (and
  // deleteDownloadDir2 forgets the answers). `firstLookup`, when given, says
  // whether this call was the one that looked.
  bool resourceExists(const std::string& relative, bool* firstLookup = nullptr);
  bool isPhone() const { return targetPlatform != TargetPlatform::Other; }
  bool isIOS() const { return targetPlatform == TargetPlatform::IPhone || targetPlatform == TargetPlatform::IPad; }

  // A text fit for a log line or an error report: the session key and every
  // registered secret (a typed password) replaced by "***".
  std::string maskSecretsIn(std::string text) const;
  void addSecret(const std::string& secret);

  // Expires when the client is destroyed; late replies check it.
  std::weak_ptr<bool> aliveToken() const { return alive_; }

 private:
  template <class T>
  static T& need(const std::shared_ptr<T>& p, const char* what) {
    if (!p) throw std::logic_error(std::string("the client is not wired: no ") + what);
    return *p;
  }

  ClientServices services_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool exitRequested_ = false;
  std::vector<std::string> secrets_;
  std::unordered_map<std::string, bool> resourceLookups_;
  ShellLink shell_;
  std::unique_ptr<ui::LayoutLoader> layouts_;
  std::unique_ptr<engine::SpriteFrameCache> spriteFrames_;
  std::unique_ptr<Config> config_;
  std::unique_ptr<User> user_;
  std::unique_ptr<ConfigData> configData_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<ErrorTrap> errorTrap_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<CommandChannel> channel_;
  std::unique_ptr<ServerClock> serverClock_;
  std::unique_ptr<ServiceRegistry> serviceRegistry_;
  std::unique_ptr<DialogRegistry> registry_;
  std::unique_ptr<Startup> startup_;
  // shared_ptr: the wired parts are complete types only in the modules above.
  ClientParts parts_;
  std::shared_ptr<UpdateStep> updateStep_;
  std::shared_ptr<LoginUI> loginUI_;
  std::shared_ptr<GameUI> gameUI_;  // destroyed before the services it uses
  std::unique_ptr<ScreenRegistry> screens_;  // the tab screens go first, before the shell
  uint64_t httpPollTimer_ = 0;
};

}  // namespace game
