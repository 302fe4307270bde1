// Every subsystem's commands register here, one file per subsystem
// (commands_<subsystem>.cpp), over the one state store.
#pragma once
#include "util/json.h"

namespace devserver {

class Dispatcher;
struct CommandContext;

void registerAccountCommands(Dispatcher& d);  // login, character creation, clock, reports
void registerShellCommands(Dispatcher& d);    // tutorial hints, buffs, service switches
void registerBagCommands(Dispatcher& d);      // bag, worn set, item use
void registerHeroCommands(Dispatcher& d);     // partners, advanced class
void registerEventsCommands(Dispatcher& d);   // gifts, sales, purchases
void registerSocialCommands(Dispatcher& d);   // guild, friend requests
void registerArenaCommands(Dispatcher& d);    // duels, sky tower, endless abyss
void registerBattleCommands(Dispatcher& d);   // stage battles, boss, sweeps, stage map, automatic sale
void registerChatCommands(Dispatcher& d);     // recent speakers of the chat

// All subsystems; a new commands_<subsystem>.cpp adds its line here.
void registerAllCommands(Dispatcher& d);

}  // namespace devserver
