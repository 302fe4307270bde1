// The table of every dialog the client opens by name.
#include "game/core/dialog_manager.h"
#include "game/shell/game_ui.h"
#include "game/shell/login_dialogs.h"

namespace game {

void registerAllDialogs(DialogRegistry& r) {
  registerCoreDialogs(r);
  registerLoginDialogs(r);
  registerShellDialogs(r);
}

}  // namespace game
