/*
 * Holds the ordered list of subsystems and builds the command table from it by running each
 * registration function on a group that stamps the subsystem's name.
 */
#include "devserver/commands.h"

namespace devserver {

const std::vector<Subsystem>& subsystems() {
  static const std::vector<Subsystem> list = {
      {"account", "account login, characters, the clock, the client's reports", registerAccountCommands},
      {"shell", "tutorial hints, timed bonuses, service switches", registerShellCommands},
      {"bag", "the bag, the worn set, item use", registerBagCommands},
      {"hero", "partners, the advanced class", registerHeroCommands},
      {"battle", "stage battles, the stage boss, sweeps, the stage map, the automatic sale",
       registerBattleCommands},
      {"arena", "duels and their logs, the sky tower, the endless abyss", registerArenaCommands},
      {"chat", "the recent speakers of the chat", registerChatCommands},
      {"social", "the guild, friend requests", registerSocialCommands},
      {"events", "gifts, sales, purchases", registerEventsCommands},
      {"manor", "buildings, research, mining with partners", registerManorCommands},
  };
  return list;
}

// Builds a new table on each call. A command that CommandTable::add refuses, such as a name used
// by two subsystems, ends the build with its std::logic_error.
CommandTable allCommands() {
  CommandTable t;
  for (const Subsystem& s : subsystems()) {
    CommandGroup g(t, s.name);
    s.registerCommands(g);
  }
  return t;
}

}  // namespace devserver
