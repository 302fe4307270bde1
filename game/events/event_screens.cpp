#include "game/events/event_screens.h"

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/events/card_ui.h"
#include "game/events/cdkey_ui.h"
#include "game/events/charge_ui.h"
#include "game/events/discount_ui.h"
#include "game/events/exchange_ui.h"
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
  r.add("Activity2", [] { return std::make_unique<Activity2>(); });
  r.add("Activity29", [] { return std::make_unique<Activity29>(); });
  r.add("Activity36", [] { return std::make_unique<Activity36>(); });
  r.add("Activity56", [] { return std::make_unique<Activity56>(); });
  r.add("Activity56_1", [] { return std::make_unique<Activity56_1>(); });
  r.add("Activity46", [] { return std::make_unique<Activity46>(); });
  r.add("Activity11", [] { return std::make_unique<Activity11>(); });
  r.add("Activity3", [] { return std::make_unique<Activity3>(); });
  r.add("Activity9", [] { return std::make_unique<Activity9>(); });
  r.add("Activity17", [] { return std::make_unique<Activity17>(); });
  r.add("Activity5", [] { return std::make_unique<Activity5>(); });
  r.add("Activity49", [] { return std::make_unique<Activity49>(); });
}

}  // namespace game
