// The manor of a hero as the server keeps it (player_data "manor"): the five
// building levels, the one construction under way, the research levels and
// the research in training, and the mining partner with its vein. Every end
// is a time of the server's clock; the state is brought up to date (finished
// constructions and trainings applied) whenever it is read.
#pragma once
#include <map>
#include <string>

#include "util/json.h"

namespace devserver {

class State;
struct CommandContext;
class CommandGroup;

struct ManorState {
  long long build[6] = {0, 0, 0, 0, 0, 0};  // levels of buildings 1-5 (index 0 unused)
  long long building = 0, buildEnd = 0;     // the construction under way, 0 none
  long long build4id = 0, build4End = 0;    // the research in training, 0 none
  long long build5type = 0, build5End = 0;  // the vein mined (1 normal, 2 rare), 0 none
  long long partner = 0;                    // the partner at work in the mine, 0 none
  std::map<long long, long long> research;  // research id -> level
};

// The gem price of a speed-up of that many seconds: 10 for each started six minutes, at most 1500.
long long manorSpeedUpPrice(long long seconds);

// The hero's manor at server time now, finished constructions and trainings applied (not saved).
ManorState loadManor(State& state, long long uid, long long now);
void saveManor(State& state, long long uid, const ManorState& m);
// The research levels as "id|level" pairs joined by commas ("getEquip"), and the mining partner.
std::string manorResearchText(State& state, long long uid, long long now);
long long manorPartner(State& state, long long uid, long long now);

void registerManorCommands(CommandGroup& g);

}  // namespace devserver
