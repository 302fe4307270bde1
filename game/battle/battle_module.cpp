// The battle subsystem's screens and dialogs, by name.
#include "game/battle/battle_set.h"
#include "game/battle/battle_ui.h"
#include "game/battle/boss_fall.h"
#include "game/battle/buff_dialog.h"
#include "game/battle/map.h"
#include "game/core/client.h"

namespace game {

// Registers factories, so nothing is built here. The names are lookup keys: the battle loop
// switches to "mapUI" and opens "BossFall", so renaming either means changing it there too. Dialog
// factories take no Client, unlike the screens'.
void registerBattle(Client& client) {
  ScreenRegistry& s = client.screens();
  s.add("battleUI", [](Client& c) { return std::make_unique<BattleUI>(c); });
  s.add("mapUI", [](Client& c) { return std::make_unique<Map>(c); });
  DialogRegistry& d = client.dialogRegistry();
  d.add("BossFall", [] { return std::make_unique<BossFall>(); });
  d.add("BattleSet", [] { return std::make_unique<BattleSet>(); });
  d.add("Buff", [] { return std::make_unique<BuffDialog>(); });
}

}  // namespace game
