// The competitions that run on the server's own schedule: cross-server season
// battles (the matching queue, the fight, the season's points and ranking),
// team battles (founding, applying, the roster, the bouts and their logs) and
// the faction war (its snapshot, the revive, the treasury, the notice, the
// seat contests). Registered with the arena's commands.
#pragma once
#include "devserver/command_table.h"
#include "util/json.h"

namespace devserver {

class State;

void registerCrossBattleCommands(CommandGroup& g);
void registerGvgCommands(CommandGroup& g);
// The team battles' work of the day once its hour has passed: the applicants
// placed an hour before the battle hour, the tournament fought at it (logs
// kept, the players mailed). Every team-battle command runs it first, and so
// does the login, so a player's mailbox holds the result when the game opens.
struct CommandContext;
void settleTeamBattles(CommandContext& c);
void registerInfluenceCommands(CommandGroup& g);

// The cross-server state record of a player as the hub hands it to the
// cross-server screen: {index, rank, seasonts, active, times, logid, maxlogid}.
util::Json crossBattleInfo(State& state, long long nowSeconds, long long uid);

}  // namespace devserver
