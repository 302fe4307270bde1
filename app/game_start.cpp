#include "app/game_start.h"

#include <filesystem>

#include "app/app.h"
#include "app/client_host.h"
#include "platform/key_value_store.h"

namespace app {

namespace {
std::string storeFile(App& app) {
  return (std::filesystem::path(app.options().dataDir) / "local.sqlite").string();
}
}  // namespace

ClientPreparation::ClientPreparation() = default;
ClientPreparation::~ClientPreparation() = default;

void prepareClient(App& app, ClientPreparation& prepared) {
  std::filesystem::create_directories(app.options().dataDir);
  prepared.store = std::make_unique<platform::ThreadedSqliteStore>(storeFile(app));
}

void startClient(App& app, std::unique_ptr<game::ClientHost>& host, ClientPreparation* prepared) {
  game::HostOptions o;
  o.assetDir = app.options().assets;
  o.downloadDir = app.downloadDir();
  o.artDir = app.options().art;
  std::filesystem::create_directories(app.options().dataDir);
  o.storeFile = storeFile(app);
  o.settings = app.clientSettings();
  o.headless = app.headless();
  o.exitApplication = [&app] { app.quit(0); };
  std::unique_ptr<platform::KeyValueStore> store;
  if (prepared && prepared->store) store = std::move(prepared->store);
  host = std::make_unique<game::ClientHost>(app.director(), app.clock(), o, std::move(store));
  game::ClientHost* h = host.get();
  h->setPurgeTextures([&app] { app.purgeTextures(); });
  h->setTextInput(&app.textInputFocus());
  app.onBack = [h] { h->onBack(); };
  app.onActive = [h] { h->onActive(); };
  app.onInactive = [h] { h->onInactive(); };
  // A local server answers in about a millisecond; a --fast run waits for the
  // replies in flight before each frame (up to a second of real time a frame)
  // so that it sees them at the game time a real run would, however slow the
  // machine, instead of after seconds of game time.
  app.afterFirstFrame = [h] { h->afterFirstFrame(); };
  if (app.manualClock())
    app.beforeFastFrame = [h] { h->settleNetwork(1000); };
  else
    app.betweenFrames = [h](double seconds) { h->waitBetweenFrames(seconds); };
  h->start();
}

}  // namespace app
