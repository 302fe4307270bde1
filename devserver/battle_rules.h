// What every battle of the server shares, stage battles and competitions
// alike: the player's battle record (the rest between battles, the running
// statistics, the seed of the next fight), the spoils of a won fight credited
// in the stored state before the answer leaves, and the frame of a special
// battle (checks, rest, fight, credit, reply). The fights themselves are
// battle_sim.*.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "devserver/battle_sim.h"
#include "devserver/inventory.h"
#include "util/json.h"

namespace devserver {

class State;
struct CommandContext;

extern const char* const kMsgNoHero;

constexpr long long kRestAfterBattle = 3;  // battletime = replay seconds + this
constexpr int kGrades = 5;

// What the server keeps about a player's battles (player_data "battle").
struct BattleState {
  long long nextAt = 0;       // no battle before this second (status 2 until then)
  long long lastRequest = 0;  // the last battle request: a long gap means the player was away
  long long count = 0;        // battles fought, part of the seed of the next one
  // Running figures of the current stage, for the statistics the replies carry.
  long long statMid = 0, fights = 0, wins = 0, coins = 0, exp = 0, drops = 0, monsters = 0, seconds = 0;
};

BattleState loadBattle(State& st, long long uid);
void saveBattle(State& st, long long uid, const BattleState& b);

// The generator of one battle (and the battle counted): with a seed option, a
// function of the seed, the player and the battle's number, so a replayed
// sequence of requests gives the same logs; otherwise fresh randomness.
std::mt19937 battleRng(CommandContext& c, BattleState& b);

// Gains of one battle or of a report, as they are credited.
struct Gains {
  long long exp = 0, coins = 0, stones = 0, gems = 0, medal = 0;
  util::Json drops = util::Json::array();  // EquipDrops of one battle
  util::Json items = util::Json::array();  // ItemRecords
  util::Json kept = util::Json::array();   // EquipRecords that went into the bag
  long long box = 0, boxitem = 0, boxcount = 0;
  long long dropped[kGrades] = {}, sold[kGrades] = {};
  long long overflow = 0;  // pieces sold because the bag was full
};

// Adds n of an item to an ItemRecord list, merging with its row.
void addItemRecord(util::Json& list, long long id, long long n);

// Rolls and credits the spoils of a won fight against `monsters` foes of
// `level` on stage `mid`; `scale` makes a boss worth more. A report of many
// battles has no place for gems, so battles summed in one win none.
void winSpoils(CommandContext& c, util::Json& record, Bag& bag, long long mid, int monsters, long long level,
               long long scale, std::mt19937& rng, Gains& g, bool inReport = false);

// The BattleLog [result, fighters, turns, exp, coins, drops, stones, gems, items, medal].
util::Json battleLog(const FightResult& f, const Gains& g);
// The same, the fight's turns and fighters and the gains' lists moved into it
// rather than copied (a stage battle's log is the bulk of its reply).
util::Json battleLog(FightResult&& f, Gains&& g);
// The `stat` of the replies: [win %, battles/h, coins/h, exp/h, drops per monster], "" before any.
util::Json statsOf(const BattleState& b);
// Counts a stage battle into the statistics (a new stage starts them afresh).
void countStats(BattleState& b, long long mid, bool won, int monsters, long long seconds, const Gains& g);

// The player's record (daily counters brought up to today) and bag.
struct Player {
  util::Json record;
  Bag bag;
};
Player loadHero(CommandContext& c);
// Saves both, with the combat power of the worn set. `worn`, when given, is
// the hero's worn totals (wornProps) as the caller summed them, the worn set
// unchanged since (a battle's drops go into the bag unworn).
void savePlayerAndBag(CommandContext& c, Player& p, const std::map<long long, double>* worn = nullptr);

// A battle command's own refusal, [0, message] as the result.
util::Json declined(const std::string& message);

// The rest rule: no battle before the previous one has been played out
// (status 2 with the seconds left). Marks the request in any case.
std::optional<util::Json> tooSoon(CommandContext& c, BattleState& b);

// The payload of one fight: {log, battletime, box, boxitem, boxcount}.
util::Json fightPayload(const FightResult& f, const Gains& g);

// A special battle (boss, duel, tower, abyss): `prepare` checks the battle's
// own rules and sets `refused` to refuse it (a refused battle starts no
// wait); it returns the fight, which is run only after the rest rule, gets
// the battle's generator, credits the player and returns fightPayload's form.
// The answer is [1, payload with type, stat and nowmid], the refusal or the rest.
using BattleFight = std::function<util::Json(Player&, std::mt19937&)>;
using BattlePrepare = std::function<BattleFight(Player&, std::optional<util::Json>& refused)>;
util::Json specialBattle(CommandContext& c, const std::string& type, const BattlePrepare& prepare);

// Two lines of fighters, weakest first, meet one pair at a time (the guilds'
// and the teams' wars): each bout's strengths are rolled within 15 % either
// way, the winner stays for the next bout with a kill and a tenth of the
// loser's strength to its score, the loser gets a twentieth of the weaker
// roll. True when the first line still stands at the end.
template <class Entry, class Strength>
bool fightInLine(std::vector<Entry>& first, std::vector<Entry>& second, Strength strength, std::mt19937& rng) {
  std::uniform_real_distribution<double> spread(0.85, 1.15);
  size_t at[2] = {0, 0};
  while (at[0] < first.size() && at[1] < second.size()) {
    Entry& x = first[at[0]];
    Entry& y = second[at[1]];
    const double sx = strength(x) * spread(rng), sy = strength(y) * spread(rng);
    Entry& won = sx >= sy ? x : y;
    Entry& lost = sx >= sy ? y : x;
    won.kill += 1;
    won.score += std::llround(strength(lost) / 10);
    lost.score += std::llround(std::min(sx, sy) / 20);
    ++at[sx >= sy ? 1 : 0];
  }
  return at[0] < first.size();
}

}  // namespace devserver
