#include "game/events/event_screens.h"

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/events/activity_level.h"
#include "game/events/cdkey_ui.h"
#include "game/events/charge_ui.h"
#include "game/events/gift_ui.h"
#include "game/events/shop_ui.h"
#include "game/events/vip_ui.h"

namespace game {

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
  r.add("ActLevel_1", [] { return std::make_unique<ActLevel1>(); });
  r.add("ActLevel_2", [] { return std::make_unique<ActLevelNotice>("res/ui/actLevel_2.json", 2, "btn_shop", "shopUI"); });
  r.add("ActLevel_3", [] { return std::make_unique<ActLevelNotice>("res/ui/actLevel_3.json", 3, "btn_go", "equipUI"); });
  registerShop(client);
}

}  // namespace game
