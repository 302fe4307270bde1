// The bag subsystem's screens and dialogs, by name.
#include "game/bag/bag_dialogs.h"
#include "game/bag/bag_select.h"
#include "game/bag/bag_ui.h"
#include "game/bag/equip_detail_dialog.h"
#include "game/bag/equip_ui.h"
#include "game/bag/forge_dialogs.h"
#include "game/bag/gem_dialogs.h"
#include "game/bag/item_detail.h"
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
  // The item detail and its picker, the operations on one piece, the gems.
  registerItemDialogs(client);
  registerEquipOpDialogs(client);
  registerGemDialogs(client);
  listenForBadges(client);
}

}  // namespace game
