// The bag's commands beyond the containers: using items (chests, materials,
// medal experience, runes, timed stacks, gem merging and dismantling) and the
// operations on one piece (enhancement, enchantment, reroll, polishing,
// sockets and gems, gem upgrade). Their registration runs inside the bag's.
#pragma once
#include "devserver/command_table.h"
#include "util/json.h"

namespace devserver {

struct CommandContext;

// The item ids of the upgrade stones and the dust, and the refusal for a piece the bag does not hold.
inline constexpr long long kStones = 3, kDust = 10;
inline constexpr const char* kMsgNoPiece = "장비를 찾을 수 없습니다.";

void registerItemUseCommands(CommandGroup& g);
void registerEquipOpCommands(CommandGroup& g);

// "useItem" with item 4: ten equipment materials make one piece.
util::Json useMaterials(CommandContext& c);

class State;
struct ServerContext;
// The demo smith's record and bag (the demo account "demo-smith").
void seedDemoSmith(State& state, long long uid, const ServerContext& server);
// The demo forge hero's furnace, mythic and set pieces (the demo account "demo-forge").
void seedDemoForge(State& state, long long uid, const ServerContext& server);

// The level of a gem id (colour × 100 + level) and its colour; 0 for ids that are no gems.
int gemColour(long long id);
int gemLevel(long long id);

}  // namespace devserver
