#include "devserver/commands.h"

#include "devserver/dispatcher.h"

namespace devserver {

void registerAllCommands(Dispatcher& d) {
  registerAccountCommands(d);
  registerShellCommands(d);
  registerBagCommands(d);
  registerHeroCommands(d);
  registerEventsCommands(d);
  registerSocialCommands(d);
  registerArenaCommands(d);
  registerBattleCommands(d);
  registerChatCommands(d);
}

}  // namespace devserver
