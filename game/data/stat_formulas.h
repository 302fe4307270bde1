// The stat formulas of the player's sheet: base attributes by job and level, the property
// tables contributed by equipment, element power, battle skills, class skills and manor
// research, the derived properties, and the guild-skill bonuses that some costs use.
// The server stays the authority for fights and combat power; these only feed displays.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/config_data.h"
#include "game/data/prop_table.h"
#include "game/data/user.h"
#include "util/json.h"

namespace game {

// Properties 1-4 by job and level, 10 = 5 and 11 = 10.
PropTable getBaseProps(int job, int level);

// userEquipProps becomes a new table of the text's sums.
void onEquipProps(User& user, std::string_view propString);

// The element level's value of a property; 0 for level 0 (key mod 10000 == 0) or a missing row.
double getSvalue(const ConfigData& cfg, int key, PropId id);

// userEleProps from element levels (element 1-4 -> level).
void onEleProps(User& user, const ConfigData& cfg, const std::map<int, int>& levels);
// userManorProps from research levels (research id -> level).
void onManorProps(User& user, const ConfigData& cfg, const std::map<int, int>& levels);
// The bonus a research shows at a level, in whole percent: the amount per
// level of its `value` (hundredths of a percent) times the level, over 100,
// rounded down; 0 for a value without an amount.
long long researchBonusPercent(const ResearchRow& row, int level);
// userSeniorProps from class-skill ids (doubled at five medal stars).
void onSeniorProps(User& user, const ConfigData& cfg, const std::vector<int>& skills);
// One value of a buff row's lists: bvalue for a base skill, bvalue<grade> for a graded one.
long long getBuffValueBySid(int sid, const BuffRow& buff, int position);
// userSkillProps from battle-skill ids.
void onSkillProps(User& user, const ConfigData& cfg, const std::vector<int>& skills);

// Adds the derived properties into t (job, or a partner's main attribute 1-3).
void updateSecondProps(PropTable& t, int job, int level);
// Applies the percentage bonuses of equipProps (the player's userEquipProps).
void updateThirdPros(PropTable& t, const PropTable& equipProps);

// The learnt guild skill's effect (hundredths of a percent) of line n, or 0. `myclub` is the
// player's guild membership record as the guild reply gives it (null when not in a guild);
// its field "cskill<n>" holds the learnt skill id of the line.
double offsetByClubSkill(const ConfigData& cfg, const util::Json& myclub, int n);

// The percentage property paired with each sheet property (1 -> 41, ..., 31 -> 33).
const std::map<PropId, PropId>& statSheetPairs();

// Builds the hero's stat sheet: recomputes the skill, element, class-skill and research
// tables, resets userProps to the base values and fills in the derived ones.
void buildStatSheet(User& user, const ConfigData& cfg);
// The sheet value of property p over the six tables, with its paired percentage bonus.
double statSheetValue(const User& user, PropId p);
// The sheet's damage: the values of 10 and 11 joined by a dash ("11-22").
std::string statSheetDamage(const User& user);

}  // namespace game
