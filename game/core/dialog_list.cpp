// The table of every dialog the client opens by name.
#include "game/core/dialog_manager.h"

namespace game {

void registerAllDialogs(DialogRegistry& r) {
  registerCoreDialogs(r);
}

}  // namespace game
