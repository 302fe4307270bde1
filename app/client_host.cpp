/*
 * Owns the desktop services and the client that runs over them, and replaces that client on
 * request. start() and the restart timer both go through build(), which hands the client
 * references to the services, so these must outlive it and are reused by the next one. restart()
 * only schedules the swap, which then happens in a scheduler callback. Two waiting functions pump
 * the HTTP client around frames, one against real time and one against the host's clock.
 */
#include "app/client_host.h"

#include <chrono>
#include <cmath>
#include <thread>
#include "game/wiring/wiring.h"

#include "engine/director.h"
#include "game/login/auto_update.h"
#include "game/core/config.h"
#include "game/core/startup.h"
#include "game/login/login_ui.h"
#include "platform/audio.h"
#include "platform/credential_store.h"
#include "ui/layout_loader.h"
#include "platform/file_utils.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/phone_bridge.h"
#include "util/log.h"
#include "util/text.h"

namespace game {

// The body reads options_, because options has been moved from by then. A store passed in is used
// as it is, and options_.storeFile is then not opened here.
ClientHost::ClientHost(engine::Director& director, util::Clock& clock, HostOptions options,
                       std::unique_ptr<platform::KeyValueStore> store)
    : director_(director), clock_(clock), options_(std::move(options)), store_(std::move(store)) {
  platform::HttpOptions http;
  http.loadLibraryAtOnce = false;  // see afterFirstFrame
  http_ = std::make_unique<platform::CurlHttpClient>(http);
  if (!store_) store_ = std::make_unique<platform::ThreadedSqliteStore>(options_.storeFile);
  files_ = std::make_unique<platform::FileUtils>(options_.assetDir, options_.downloadDir, options_.artDir);
  audio_ = platform::createAudio(options_.headless);
  phone_ = std::make_unique<platform::DesktopPhoneBridge>();
  credentials_ = platform::createCredentialStore();
}

// The timer's callback captures this, so a restart still pending is cancelled first. The client
// goes next, while the services and callbacks it refers to are still alive.
ClientHost::~ClientHost() {
  if (restartTimer_) director_.getScheduler().unschedule(restartTimer_);
  client_.reset();
}

void ClientHost::build(bool firstStart) {
  client_.reset();  // the old context's layers, timers and late replies go with it
  ClientServices services{director_, clock_, *http_, *store_, *files_, *audio_, *phone_, nullptr,
                          TargetPlatform::Other, options_.exitApplication, [this] { restart(); }, textInput_};
  client_ = makeClient(std::move(services), options_.settings);
  // The update step and the key ring of the desktop account dialog.
  client_->setUpdateStep(std::make_unique<AutoUpdate>(*client_, [this] { restart(); }));
  client_->loginUI().credentials = credentials_.get();
  // Start-up runs last, so that it finds the update step and the credentials in place.
  client_->startup().load(firstStart);
}

void ClientHost::start() { build(true); }

void ClientHost::afterFirstFrame() { http_->loadLibraryAhead(); }

void ClientHost::settleNetwork(int maxMs) {
  using Clock = std::chrono::steady_clock;
  // Most frames of a fast run have nothing in flight: no clock read for them.
  if (http_->pending() == 0) return;
  // Real time, not clock_: a hand-advanced clock stands still during this loop and would never
  // reach the deadline.
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(maxMs);
  while (http_->pending() > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    http_->waitForActivity(static_cast<int>(left));
    http_->poll();
  }
}

void ClientHost::waitBetweenFrames(double seconds) {
  const double end = clock_.elapsed() + seconds;
  for (;;) {
    double left = end - clock_.elapsed();
    if (left <= 0) return;
    if (http_->pending() == 0) {
      std::this_thread::sleep_for(std::chrono::duration<double>(left));
      return;
    }
    // Rounded up: with 0.4 ms left this asks for 1 ms, where truncation would ask for 0 and could
    // make the loop spin.
    http_->waitForActivity(static_cast<int>(std::ceil(left * 1000)));
    http_->poll();
  }
}

void ClientHost::restart() {
  if (restartPending_) return;
  restartPending_ = true;
  // An engine timer of the host, not of the client: the client it would
  // belong to is the one being replaced.
  restartTimer_ = director_.getScheduler().schedule(
      [this](double) {
        // Cleared before the build, so that the new client can request a restart of its own.
        restartPending_ = false;
        restartTimer_ = 0;
        util::logLine("restarting the client");
        client_.reset();  // its layers first, then the pictures they held
        if (purgeTextures_) purgeTextures_();
        build(false);
      },
      0, 0);
}

void ClientHost::onBack() {
  if (client_) client_->guard([this] { client_->startup().escapeKeyPressed(); });
}

void ClientHost::onActive() {
  if (client_) client_->guard([this] { client_->startup().applicationOnActive(); });
}

void ClientHost::onInactive() {
  if (client_) client_->guard([this] { client_->startup().applicationOnDeactive(); });
}

}  // namespace game
