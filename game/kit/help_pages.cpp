/*
 * Looks up the page provider in the client's service registry and hands the named page to the help
 * dialog.
 */
#include "game/kit/help_pages.h"

#include "game/core/client.h"
#include "game/core/service_registry.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "util/log.h"

namespace game {

void showHelpPage(Client& client, const std::string& name, DialogModule* parent) {
  HelpPages* pages = client.serviceRegistry().find<HelpPages>();
  if (!pages) {
    util::logWarn("help page " + name + ": no shell offers the pages");
    return;
  }
  // A name the shell does not know still opens the dialog, with no text.
  RichMessage page = pages->page(name);
  client.dialogManager().showSubDialog<HelpDialog>(parent, "HelpDialog", page);
}

}  // namespace game
