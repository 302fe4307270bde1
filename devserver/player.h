// The player's record as the server keeps it, and the player-info object
// (Uinfo) that "login", "getUinfo" and many other replies carry.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "util/json.h"

namespace devserver {

struct ServerContext;

// A new character without a hero yet (job 0, no name): the new-character path
// of the client then calls "setUinfo".
util::Json newPlayerRecord(const ServerContext& server);
// Every player-info field, from the record, 0 (or "") where the record has none.
util::Json makeUinfo(const util::Json& record, const ServerContext& server);
// The stage a new player starts on: the lowest stage of the tables, else 1.
long long firstStage(const ServerContext& server);

// The events run in 30-day windows of server seconds; the start of the current one.
long long eventRunStart(const ServerContext& server);

// Every gem the server takes goes through here: it lowers the record's gems
// and counts them as spent today and in the current event run (the spending
// events read these). False, nothing taken, when the gems are short; a price
// of 0 or less takes nothing.
bool spendGems(util::Json& record, double gems, const ServerContext& server);
// The gems the record counts as spent today (the day of refreshDaily) and in
// the current event run; 0 once the day or the run has turned.
long long gemsSpentToday(const util::Json& record, const ServerContext& server);
long long gemsSpentInRun(const util::Json& record, const ServerContext& server);

// The daily counters (boss and arena attempts, purchases, sweeps) start
// afresh at 06:00 server time. Returns true when the record was changed.
bool refreshDaily(util::Json& record, const ServerContext& server);
// The daily number of the counters a new day gives back.
constexpr long long kDailyBossAttempts = 5;
constexpr long long kDailyArenaAttempts = 10;

class State;
// Gives a character its hero (job, sex, name) and the combat power of the
// starting set; false when the name is taken or the hero exists.
bool makeHero(State& state, long long uid, long long job, long long sex, const std::string& name,
              const ServerContext& server);
// The demo accounts of docs/devserver.md, made when missing. A demo hero
// whose name `extras` holds gets that subsystem's own starting state too (the
// smith's bag, the forge's pieces): the subsystems sit above this file, so
// the wiring hands their seeders in.
using DemoSeed = std::function<void(State& state, long long uid, const ServerContext& server)>;
void seedDemoAccounts(State& state, const ServerContext& server, const std::map<std::string, DemoSeed>& extras);

}  // namespace devserver
