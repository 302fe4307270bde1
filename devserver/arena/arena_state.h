// What the competition commands share: the arena ladder (every ranked hero
// and the computer-controlled players, kept in player_data 0 "arena"), the
// computer players' records and fighters, the day of the server, and the
// registration of the command files of this folder.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "devserver/inventory.h"
#include "util/json.h"

namespace devserver {

class State;
struct CommandContext;
class CommandGroup;

constexpr long long kArenaNpcs = 40;       // uids 1..40 hold the first places at the start
constexpr long long kArenaWait = 300;      // seconds between two challenges
constexpr long long kArenaSkipPrice = 50;  // gems to end the wait or buy a challenge

// The refusals the competition commands answer alike.
inline constexpr const char* kMsgNoGems = "젬이 부족합니다.";
inline constexpr const char* kMsgNoLog = "전투 기록을 찾을 수 없습니다.";
inline constexpr const char* kMsgNoWait = "대기 시간이 없습니다.";

// A computer-controlled player's record (uid below 10000), or nothing.
std::optional<util::Json> npcRecord(long long uid);
// A hero's or a computer player's record, the card's and the lists' view.
std::optional<util::Json> anyPlayer(CommandContext& c, long long uid);
// The fighter of a hero (its worn set) or of a computer player.
std::optional<FighterStats> arenaFighter(CommandContext& c, long long uid);

// The ladder, best first; a hero not on it yet is added at its end.
std::vector<long long> loadLadder(State& st);
void saveLadder(State& st, const std::vector<long long>& ladder);
// 1-based place; 0 when not on the ladder.
long long placeOf(const std::vector<long long>& ladder, long long uid);
long long ensurePlaced(State& st, long long uid);
// The reward of a place, paid daily: honour (item 7) and gold (item 1).
util::Json placeAwards(long long place);

// The arena's own record of a hero (player_data "pvpstate"): the end of the wait.
long long arenaWaitLeft(CommandContext& c);
void startArenaWait(CommandContext& c);

// Today, by the server's day counter of the player record.
long long serverToday(CommandContext& c);

// Every hero of the server (job chosen).
std::vector<util::Json> allHeroes(State& st);

void registerLadderCommands(CommandGroup& g);
void registerTowerCommands(CommandGroup& g);

}  // namespace devserver

namespace devserver {

// The sky tower of a hero: the best floor cleared per difficulty (player_data
// "tower", {"1": floor, ...}) and the day's record ("towerday").
constexpr long long kTowerFloors = 13;
constexpr long long kTowerWait = 300;       // seconds after a lost fight
constexpr long long kTowerSkipPrice = 20;   // gems to end the wait
constexpr long long kTowerSweepPrice = 20;  // gems per floor swept at VIP 0
constexpr long long kTowerSweepCap = 300;

struct TowerDay {
  long long day = 0, refreshnum = 0, waitUntil = 0;
  std::vector<long long> tids;  // floors done today
};
util::Json towerBest(CommandContext& c);
long long bestFloor(const util::Json& best, long long difficulty);
// The difficulties open: the first, and each whose lower one is cleared to its tenth floor.
long long openDifficulties(const util::Json& best);
// The highest floor open in a difficulty as a tid; d x 1000 when it is not open.
long long maxTid(const util::Json& best, long long difficulty);
TowerDay loadTowerDay(CommandContext& c);
void saveTowerDay(CommandContext& c, const TowerDay& t);

}  // namespace devserver
