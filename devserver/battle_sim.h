// The fights themselves: side 1 (the hero) against side 2 (monsters, a boss or
// another hero), turn by turn, written as the battle log the client replays.
// Everything random comes from the generator passed in, so a seeded generator
// gives the same log for the same fighters.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "devserver/inventory.h"
#include "util/json.h"

namespace devserver {

struct ServerContext;

// Battle result codes (element 1 of the log).
constexpr int kSide1Won = 1;
constexpr int kSide2Won = 0;
constexpr int kEnemyFled = 2;
constexpr int kMaxTurns = 30;

struct FightResult {
  int result = kEnemyFled;
  util::Json fighters = util::Json::array();  // [[side 1 Combatants], [side 2 Combatants]]
  util::Json turns = util::Json::array();     // [[TurnEntry...]...]
  int ticks = 0;                              // seconds the client's replay takes
};

// How side 2 fights: monsters attack; a player casts skills too, paying mana
// for them in the arena only (the client charges a friend's skills nothing,
// so the server does not either and both show the same mana).
enum class Side2 { Monsters, ArenaPlayer, FriendPlayer };

FightResult fight(const ServerContext& server, const std::vector<FighterStats>& side1,
                  const std::vector<FighterStats>& side2, Side2 kind, std::mt19937& rng);

// The one-second steps of a replay: every action, except that buff changes
// following an action of the same entry play in that action's second.
int replayTicks(const util::Json& turns);

// Side 2 of a stage battle: one to three monsters of the stage's level.
std::vector<FighterStats> stageMonsters(const ServerContext& server, long long mid, std::mt19937& rng);
FighterStats stageBoss(const ServerContext& server, long long mid);
FighterStats towerBoss(const ServerContext& server, const util::Json& towerRow);
FighterStats abyssBoss(long long floor, long long failures);
std::string abyssBossName(long long floor);
std::string abyssBossPicture(long long floor);

}  // namespace devserver
