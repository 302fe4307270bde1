/*
 * Builds a client and attaches the shared UI managers, services and subsystem registrations to it.
 * The wiring gathers the managers and a few factory callbacks in one bundle, hands that bundle to
 * the client, and then runs the kit's and each subsystem's registration against the same client.
 */
#include "game/wiring/wiring.h"

#include "game/arena/arena_screens.h"
#include "game/bag/bag_ui.h"
#include "game/battle/battle_ui.h"
#include "game/chat/chat_recent.h"
#include "game/core/dialog_registry.h"
#include "game/core/platform_bridge.h"
#include "game/events/event_screens.h"
#include "game/hero/hero_screens.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/services.h"
#include "game/login/login_dialogs.h"
#include "game/login/login_ui.h"
#include "game/manor/manor_screens.h"
#include "game/shell/game_ui.h"
#include "game/social/social_screens.h"

namespace game {

std::unique_ptr<Client> makeClient(ClientServices services, ClientSettings settings) {
  auto client = std::make_unique<Client>(std::move(services), std::move(settings));
  wireClient(*client);
  return client;
}

void wireClient(Client& client) {
  ClientParts parts;
  parts.alerts = std::make_shared<AlertManager>(client);
  // This is a plain pointer to the object parts.alerts owns, so it stays valid only while a shared
  // owner of the manager lives.
  parts.alertService = parts.alerts.get();
  parts.dialogs = std::make_shared<DialogManager>(client, client.dialogRegistry());
  parts.messages = std::make_shared<MessageManager>(client);
  parts.inventory = std::make_shared<Inventory>(client);
  parts.voiceChat = std::make_shared<VoiceChat>(client);
  parts.analytics = std::make_shared<AnalyticsLog>(client);
  parts.usageStats = std::make_shared<UsageStats>();
  // The callbacks capture nothing and work on the client passed to them, so the login UI is built
  // when the callback runs, not during wiring.
  parts.makeLoginUI = [](Client& c) {
    auto login = std::make_shared<LoginUI>(c);
    // The game shell takes over the login's entry points.
    installGameEntryHooks(c, login->hooks);
    return login;
  };
  parts.loadPlatformModule = [](Client& c) {
    c.platform().getPlatform();
    c.platform().initSDK();
  };
  parts.makeGameUI = [](Client& c) { return std::make_shared<GameUI>(c); };
  // The pointers are taken before install, because moving the bundle leaves its shared pointers
  // empty. The teardown closure shares no ownership through them, so it must run while the three
  // managers still exist.
  MessageManager* messages = parts.messages.get();
  DialogManager* dialogs = parts.dialogs.get();
  AlertManager* alerts = parts.alerts.get();
  parts.teardown = [messages, dialogs, alerts] {
    messages->purgeAll();
    dialogs->doCleanup();
    alerts->releaseAll();
  };
  // The bundle is moved from here; nothing below may read it.
  client.install(std::move(parts));

  // Every subsystem's screens and dialogs, one line each.
  registerKitDialogs(client.dialogRegistry());
  registerLogin(client);
  registerShell(client);
  registerChat(client);
  registerBattle(client);
  registerBag(client);
  registerHero(client);
  registerArena(client);
  registerSocial(client);
  registerEvents(client);
  registerManor(client);
}

}  // namespace game
