// The hero's four skill sets (battles, arena, team battles, boss fights) and
// the grades its runes have given its skills, as the server keeps them
// (player_data key "skillsets"). The battle set is also the bag's list of
// skills the fights cast.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "util/json.h"

namespace devserver {

class State;
struct Bag;
struct ServerContext;

struct SkillSets {
  // By the set's member name: "skill", "pvpskill", "cvcskill", "bossskill".
  std::map<std::string, std::vector<long long>> sets;
  std::map<long long, int> grades;  // base skill id -> rune grade 1-5
};
inline const char* const kSetNames[] = {"skill", "pvpskill", "cvcskill", "bossskill"};

// The sets of a player; a player without any takes the bag's battle skills for all four.
SkillSets loadSkillSets(State& state, long long uid, const Bag& bag);
// Saves the sets; the battle set also becomes the bag's list (the caller saves the bag).
void saveSkillSets(State& state, long long uid, const SkillSets& s, Bag& bag);

// Every skill of the hero's job and class, graded by its runes, in ascending order of the
// level it needs.
std::vector<long long> allSkills(const util::Json& record, const SkillSets& s, const ServerContext& server);
// The slots a set has: 0 below level 5, 1, 2, 3 from 5, 15, 25, 4 from 35, 5 with a class.
int skillSlots(long long level, long long senior);
// The base id of a skill id (a four-digit id is base × 10 + grade).
long long baseSkill(long long id);
std::string joinIds(const std::vector<long long>& ids);

}  // namespace devserver
