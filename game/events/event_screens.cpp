#include "game/events/event_screens.h"

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/events/shop_ui.h"

namespace game {

void registerEvents(Client& client) {
  client.screens().add("shopUI", [](Client& c) { return std::make_unique<ShopUI>(c); });
  DialogRegistry& r = client.dialogRegistry();
  r.add("ActivityList", [] { return std::make_unique<ActivityList>(); });
  r.add("Charge", [] { return std::make_unique<PlaceholderDialog>("충전"); });
  r.add("Gift", [] { return std::make_unique<PlaceholderDialog>("선물"); });
  r.add("Vip", [] { return std::make_unique<PlaceholderDialog>("VIP"); });
  registerShop(client);
}

}  // namespace game
