// The bag subsystem's dialogs that the shell opens. TO BE FILLED IN by the
// bag and equipment screens.
#include "game/bag/bag_ui.h"

namespace game {

void registerBagDialogs(DialogRegistry& r) {
  r.add("EquipRonglian", [] { return std::make_unique<PlaceholderDialog>("용광로"); });
}

}  // namespace game
