#include "game/events/event_screens.h"

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/events/act_buff.h"
#include "game/events/act_draws.h"
#include "game/events/act_festival.h"
#include "game/events/act_packages.h"
#include "game/events/act_porridge.h"
#include "game/events/cdkey_ui.h"
#include "game/events/charge_ui.h"
#include "game/events/gift_ui.h"
#include "game/events/vip_ui.h"

namespace game {

void ShopUI::onShow(const util::Json*) { client_->shellService().setMainHeaderVisible(true); }

void registerEvents(Client& client) {
  client.screens().add("shopUI", [](Client& c) { return std::make_unique<ShopUI>(c); });
  DialogRegistry& r = client.dialogRegistry();
  r.add("ActivityList", [] { return std::make_unique<ActivityList>(); });
  r.add("Charge", [] { return std::make_unique<Charge>(); });
  r.add("ChargeLarge", [] { return std::make_unique<ChargeLarge>(); });
  r.add("Gift", [] { return std::make_unique<Gift>(); });
  // The VIP page is an event dialog that the main screen, the player card and the charge screen open as "Vip".
  r.add("Vip", [] { return std::make_unique<Activity61>(); });
  r.add("Activity61", [] { return std::make_unique<Activity61>(); });
  r.add("CDkey", [] { return std::make_unique<CDkey>(); });
  r.add("Activity40", [] { return std::make_unique<Activity40>(); });
  r.add("Activity41", [] { return std::make_unique<Activity41>(); });
  r.add("Activity51", [] { return std::make_unique<Activity51>(); });
  r.add("Activity6", [] { return std::make_unique<Activity6>(); });
  r.add("Activity8", [] { return std::make_unique<Activity8>(); });
  r.add("Chihuoitem", [] { return std::make_unique<Chihuoitem>(); });
  r.add("Activity15", [] { return std::make_unique<Activity15>(); });
  r.add("Activity16", [] { return std::make_unique<Activity16>(); });
  r.add("Activity37", [] { return std::make_unique<Activity37>(); });
  r.add("Activity1", [] { return std::make_unique<Activity1>(); });
  r.add("Activity64", [] { return std::make_unique<Activity64>(); });
  r.add("Activity34", [] { return std::make_unique<Activity34>(); });
  r.add("Activity69", [] { return std::make_unique<Activity69>(); });
}

}  // namespace game
