// The bag subsystem's screens and dialogs, by name.
#include "game/bag/bag_dialogs.h"
#include "game/bag/bag_select.h"
#include "game/bag/bag_ui.h"
#include "game/bag/equip_detail_dialog.h"
#include "game/bag/equip_ui.h"
#include "game/bag/forge_dialogs.h"
#include "game/core/client.h"
#include "game/kit/placeholders.h"

namespace game {

void registerBag(Client& client) {
  ScreenRegistry& s = client.screens();
  s.add("bagUI", [](Client& c) { return std::make_unique<BagUI>(c); });
  s.add("equipUI", [](Client& c) { return std::make_unique<EquipUI>(c); });
  DialogRegistry& d = client.dialogRegistry();
  d.add("BagFilter", [] { return std::make_unique<BagFilterDialog>(); });
  d.add("BagSellMul", [] { return std::make_unique<BagSellMul>(); });
  d.add("BagSelect", [] { return std::make_unique<BagSelect>(); });
  d.add("EquipDetail", [] { return std::make_unique<EquipDetail>(); });
  registerForge(client);
  // The dialogs these screens open that are still to come: the item detail and
  // the operations on one piece.
  d.add("ItemDetail", [] { return std::make_unique<PlaceholderDialog>("아이템 정보"); });
  d.add("EquipQianghua", [] { return std::make_unique<PlaceholderDialog>("장비 강화"); });
  d.add("EquipEnchant", [] { return std::make_unique<PlaceholderDialog>("인챈트"); });
  d.add("EquipMelt", [] { return std::make_unique<PlaceholderDialog>("단련"); });
  d.add("EquipXilian", [] { return std::make_unique<PlaceholderDialog>("재련"); });
  d.add("GemEmbed", [] { return std::make_unique<PlaceholderDialog>("보석 장착"); });
}

}  // namespace game
