// The guilds of the local world: their records (player_data 0 "clubs"), each
// player's membership (player_data "club") and the guild commands.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "util/json.h"

namespace devserver {

class CommandGroup;
class State;

constexpr long long kClubOpenLevel = 12;   // the guild opens
constexpr long long kClubFoundLevel = 18;  // founding opens
constexpr long long kClubFoundPrice = 100; // gems
constexpr long long kClubRejoinWait = 24 * 3600;
constexpr size_t kClubNameBytes = 24;

// The places of a guild of that level.
long long clubMaxCount(long long clv);

void registerClubCommands(CommandGroup& g);
// Adds `count` guilds of computer-played members (each with a name no guild
// has, a level of 1-5 and members of its level) to the world, drawn from
// `seed`; they register for the weekly war by themselves. Their names.
std::vector<std::string> seedComputerGuilds(State& st, int count, unsigned seed);
// The weekly guild war (devserver/social/club_war.cpp), part of the guild's commands.
void registerClubWarCommands(CommandGroup& g);

}  // namespace devserver
