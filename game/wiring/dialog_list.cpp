// The table of every dialog the client opens by name.
#include "game/kit/dialog_manager.h"
#include "game/shell/game_ui.h"
#include "game/login/login_dialogs.h"

namespace game {

void registerAllDialogs(DialogRegistry& r) {
  registerCoreDialogs(r);
  registerLoginDialogs(r);
  registerShellDialogs(r);
}

}  // namespace game
