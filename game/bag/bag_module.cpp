// The bag subsystem's screens and dialogs, by name.
#include "game/bag/bag_ui.h"
#include "game/bag/equip_ui.h"
#include "game/core/client.h"

namespace game {

void registerBag(Client& client) {
  ScreenRegistry& s = client.screens();
  s.add("bagUI", [](Client& c) { return std::make_unique<BagUI>(c); });
  s.add("equipUI", [](Client& c) { return std::make_unique<EquipUI>(c); });
  DialogRegistry& d = client.dialogRegistry();
  d.add("EquipRonglian", [] { return std::make_unique<PlaceholderDialog>("용광로"); });
}

}  // namespace game
