/*
 * Builds and tears down the context that the rest of the game runs in, and forwards its global
 * calls to the objects it owns. Construction makes the runtime only; install() then supplies the
 * factories and shared parts, and the login screen and game shell are made from those factories on
 * demand. Errors from engine hooks and guarded calls meet in one trap. A liveness token, dropped
 * first on destruction, tells callbacks that outlast the client to do nothing.
 */
#include "game/core/client.h"

#include <exception>

#include "engine/director.h"
#include "engine/sprite_frames.h"
#include "game/core/alert_service.h"
#include "game/core/command.h"
#include "game/core/config.h"
#include "game/core/dialog_registry.h"
#include "game/core/error_trap.h"
#include "game/core/platform_bridge.h"
#include "game/core/screen_registry.h"
#include "game/core/server_clock.h"
#include "game/core/service_registry.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/core/timers.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/phone_bridge.h"
#include "ui/layout_loader.h"
#include "util/clock.h"
#include "util/text.h"

namespace game {

Client::Client(ClientServices services, ClientSettings settings) : services_(std::move(services)) {
  targetPlatform = services_.target;
  platform::FileUtils* files = &services_.files;
  layouts_ = std::make_unique<ui::LayoutLoader>([files](const std::string& path) { return files->readText(path); });
  layouts_->setTextInputFocus(services_.keyboard);
  spriteFrames_ = std::make_unique<engine::SpriteFrameCache>(
      [files](const std::string& path) { return files->readText(path); });
  config_ = std::make_unique<Config>(services_.store);
  // An override replaces the configured value only when it is present, so an explicit false or
  // empty string still counts as one.
  if (settings.serverUrlRel) config_->serverUrl_rel = *settings.serverUrlRel;
  if (settings.serverUrlDev) config_->serverUrl_dev = *settings.serverUrlDev;
  if (settings.font) config_->font = *settings.font;
  if (settings.isTest) config_->isTest = *settings.isTest;
  if (settings.testModeCode) config_->testModeCode = *settings.testModeCode;
  if (settings.communityUrl) config_->communityUrl = *settings.communityUrl;
  if (settings.supportUrl) config_->supportUrl = *settings.supportUrl;
  if (settings.chatHandshake) config_->chatHandshake = *settings.chatHandshake;
  if (settings.updateMaxUnpackedBytes) config_->updateMaxUnpackedBytes = *settings.updateMaxUnpackedBytes;
  if (settings.updateMaxUnpackRatio) config_->updateMaxUnpackRatio = *settings.updateMaxUnpackRatio;
  user_ = std::make_unique<User>();
  configData_ = std::make_unique<ConfigData>();
  // From here on objects receive a client still under construction. Accessors such as channel()
  // dereference their pointer unchecked, so a constructor called here may use only members made
  // above it; keep that in mind when reordering.
  scheduler_ = std::make_unique<Scheduler>(*this);
  errorTrap_ = std::make_unique<ErrorTrap>(*this);
  platform_ = std::make_unique<Platform>(*this);
  channel_ = std::make_unique<CommandChannel>(*this);
  serverClock_ = std::make_unique<ServerClock>(services_.clock);
  serviceRegistry_ = std::make_unique<ServiceRegistry>();
  registry_ = std::make_unique<DialogRegistry>();
  screens_ = std::make_unique<ScreenRegistry>(*this);
  startup_ = std::make_unique<Startup>(*this);
  updateStep_ = std::make_shared<WaitingUpdateStep>();

  // Errors of action callbacks and touches reach the trap without a crash
  // setting of their own.
  std::weak_ptr<bool> alive = alive_;
  // The director outlives this client and the destructor leaves the hook installed, so the token
  // is tested before the captured pointer is used.
  services_.director.setErrorHook([this, alive](const std::string& what) {
    if (!alive.expired()) errorTrap(what);
  });
  // HTTP completions are handed over on the game thread, once a frame.
  platform::HttpClient* http = &services_.http;
  // The callback captures the HTTP client alone, not this object.
  httpPollTimer_ = services_.director.getScheduler().schedule([http](double) { http->poll(); }, 0);
}

Client::~Client() {
  *alive_ = false;
  // Expires every weak token before anything is taken apart, so replies and hook errors arriving
  // during the teardown below are dropped.
  alive_.reset();
  // The engine's scheduler survives a rebuild; without this, each new client would add another
  // poll per frame.
  services_.director.getScheduler().unschedule(httpPollTimer_);
  // The layers this context put on the stage go with it; its timers stop
  // when the scheduler object goes.
  if (parts_.teardown) parts_.teardown();
  screens_.reset();
  gameUI_.reset();
  loginUI_.reset();
  // Drops the client's references to the wired parts while the scheduler, configuration and
  // channel still exist; left to member destruction, updateStep_ would go before them.
  parts_ = {};
}

void Client::install(ClientParts parts) {
  // The alert manager stands for the whole set. The throw comes before the move, so the first
  // wiring stays intact.
  if (parts_.alerts) throw std::logic_error("the client is wired twice");
  parts_ = std::move(parts);
}

AlertService& Client::alerts() {
  if (!parts_.alertService) throw std::logic_error("the client is not wired: no alerts");
  return *parts_.alertService;
}

LoginUI& Client::loginUI() {
  if (!loginUI_) {
    if (!parts_.makeLoginUI) throw std::logic_error("the client is not wired: no login screen");
    loginUI_ = parts_.makeLoginUI(*this);
  }
  return *loginUI_;
}

GameUI& Client::gameUI() {
  if (!gameUI_) {
    if (!parts_.makeGameUI) throw std::logic_error("the client is not wired: no game shell");
    // The pointer is set only after the factory returns. A factory that calls gameUI() itself, or
    // shellService() before registering that service, would start a second construction.
    gameUI_ = parts_.makeGameUI(*this);
  }
  return *gameUI_;
}

ShellService& Client::shellService() {
  // The shell offers its services when it is made, at its first use.
  if (!serviceRegistry_->find<ShellService>()) gameUI();
  return serviceRegistry_->get<ShellService>();
}

// updateStep() dereferences without a check, so step must not be null.
void Client::setUpdateStep(std::shared_ptr<UpdateStep> step) { updateStep_ = std::move(step); }

void Client::errorTrap(const std::string& message, std::optional<bool> showCrash) {
  errorTrap_->trap(message, showCrash);
}

// Returns normally even when fn failed, so a caller that needs to know must record success inside
// fn.
void Client::guard(const std::function<void()>& fn, std::optional<bool> showCrash) {
  try {
    fn();
  } catch (const std::exception& e) {
    errorTrap(e.what(), showCrash);
  } catch (...) {
    errorTrap("unknown error", showCrash);
  }
}

// The returned request may never have been posted: when a click repeats a paid command that
// another click still has in flight, the channel returns it unsent and neither callback nor
// onError runs.
std::shared_ptr<Command> Client::sendCommand(const std::string& func, std::function<void(const util::Json&)> callback,
                                             const util::Json& params,
                                             std::function<void(const std::string&, const std::string&)> onError,
                                             bool noLoading) {
  return channel_->sendCommand(func, std::move(callback), params, std::move(onError), noLoading);
}

RichElement Client::RTE(std::string text, float size, engine::Color3 color) const {
  return makeRTE(std::move(text), config_->font, size, color);
}

double Client::getSystemTime() const { return services_.clock.now(); }

double Client::serverNow() const { return serverClock_->now(); }

void Client::doExitApplication() {
  // Recorded even when no exit function was supplied, so exitRequested() still reports the
  // request.
  exitRequested_ = true;
  if (services_.exitApplication) services_.exitApplication();
}

bool Client::resourceExists(const std::string& relative, bool* firstLookup) {
  auto it = resourceLookups_.find(relative);
  // Has to be read before the next line, which points the iterator at the new entry. Misses are
  // cached too: a path not found once stays false until the cache is cleared.
  if (firstLookup) *firstLookup = it == resourceLookups_.end();
  if (it == resourceLookups_.end()) it = resourceLookups_.emplace(relative, services_.files.exists(relative)).first;
  return it->second;
}

void Client::deleteDownloadDir2() {
  // Cached answers may refer to files in the download folder, so they are forgotten on both
  // branches, before any deletion.
  resourceLookups_.clear();
  if (isIOS())
    platform_->callNativeFunc("MyPlatform", "deleteTmpDir", nullptr);
  else if (!services_.files.downloadDirIsEmpty())
    // An empty folder (a first start's, made a moment before) is kept: a
    // folder deleted and made again waits twice for the file system's
    // journal, on the first frame's way.
    services_.files.removeDownloadDir();
}

void Client::addSecret(const std::string& secret) {
  // Shorter strings are ignored, since masking one or two characters would blank out unrelated
  // text.
  if (secret.size() >= 3) secrets_.push_back(secret);
}

std::string Client::maskSecretsIn(std::string text) const {
  std::vector<std::string> all = secrets_;
  // The session key is read from the player record at each call, so a changed key needs no
  // registration. The record is null until the constructor reaches it; before that only registered
  // secrets apply.
  if (user_) {
    auto addKey = [&all](const util::Json& k) {
      if (k.is_string() && k.get_ref<const std::string&>().size() >= 3) all.push_back(k.get<std::string>());
    };
    // Does nothing unless the field is a string. In the array form places count from 1, so an
    // entry [7, "abcd"] contributes "abcd".
    addKey(user_->uidkey);
    // Before a character is chosen the field holds the account's characters,
    // each with its own key.
    if (user_->uidkey.is_array())
      for (const auto& entry : user_->uidkey) addKey(util::at(entry, 2));
  }
  for (const auto& s : all) {
    text = util::replaceAll(std::move(text), s, "***");
    // The same secret as it stands inside a form body.
    std::string encoded = util::urlEncode(s);
    // A secret "a&b" is first replaced as written, then as "a%26b". When encoding changes nothing,
    // the second pass is skipped.
    if (encoded != s) text = util::replaceAll(std::move(text), encoded, "***");
  }
  return text;
}

}  // namespace game
