// The list of subsystems whose commands the server answers. Each has a folder
// devserver/<subsystem>/ with its handlers and one registration function that
// adds its commands to the table; a new subsystem adds its line here and in
// commands.cpp.
#pragma once
#include <vector>

#include "devserver/command_table.h"

namespace devserver {

void registerAccountCommands(CommandGroup& g);
void registerShellCommands(CommandGroup& g);
void registerBagCommands(CommandGroup& g);
// The furnace's commands, part of the bag's group.
void registerForgeCommands(CommandGroup& g);
void registerHeroCommands(CommandGroup& g);
// The hero's skill sets and the card's signature, added inside the hero's registration.
void registerSkillCommands(CommandGroup& g);
// Partner training, mastery, skills and names; the hero's name, signature and titles (part of the hero's).
void registerPartnerGrowthCommands(CommandGroup& g);
void registerBattleCommands(CommandGroup& g);
void registerArenaCommands(CommandGroup& g);
void registerChatCommands(CommandGroup& g);
void registerSocialCommands(CommandGroup& g);
void registerEventsCommands(CommandGroup& g);
// The shop's two stocks and the gold purchase, part of the events' group.
void registerShopCommands(CommandGroup& g);
void registerManorCommands(CommandGroup& g);

// Every subsystem, in the order the listing and the docs show them.
const std::vector<Subsystem>& subsystems();
// The table of every command of every subsystem.
CommandTable allCommands();

}  // namespace devserver
