/*
 * Computes the hero's stat sheet from tables kept on User, one for each source of bonuses plus
 * userProps for the base and derived values. The on...Props functions rebuild their own source
 * table, and statSheetValue adds the sources up and applies the paired percentage. buildStatSheet
 * runs these steps in order, but it does not touch userEquipProps, so onEquipProps has to run
 * before it when equipment changes.
 */
#include "game/data/stat_formulas.h"

#include <cmath>

#include <fmt/format.h>

#include "util/text.h"

namespace game {

namespace {
double whole(double x) { return static_cast<double>(util::roundHalfUp(x)); }

// Index i of both arrays stands for property i + 1, and the row index is the job minus one.
struct JobRow {
  int base[4];
  int growth[4];
};
const JobRow kJobRows[3] = {
    {{11, 9, 9, 11}, {3, 1, 1, 2}},
    {{9, 12, 9, 10}, {1, 3, 1, 2}},
    {{9, 9, 12, 10}, {1, 1, 3, 2}},
};
}  // namespace

// Job 1 at level 10 gets property 1 = 11 + 3 * 10 = 41. Another job gets no attributes, just the
// fixed 10 and 11.
PropTable getBaseProps(int job, int level) {
  PropTable t;
  if (job >= 1 && job <= 3) {
    const JobRow& r = kJobRows[job - 1];
    for (int i = 0; i < 4; ++i) t[i + 1] = r.base[i] + r.growth[i] * static_cast<double>(level);
  }
  t[10] = 5;
  t[11] = 10;
  return t;
}

void onEquipProps(User& user, std::string_view propString) {
  PropTable t;
  equipPropsToTable(t, propString);
  // The whole table is replaced, so nothing from equipment worn earlier stays behind.
  user.userEquipProps = std::move(t);
}

double getSvalue(const ConfigData& cfg, int key, PropId id) {
  if (key % 10000 == 0) return 0;
  auto it = cfg.cfg_element.find(key);
  if (it == cfg.cfg_element.end()) return 0;
  double result = 0;
  for (const auto& [pid, value] : parsePropString(it->second.svalue)) {
    if (pid == id) result = value;  // the last pair naming the id wins
  }
  return result;
}

void onEleProps(User& user, const ConfigData& cfg, const std::map<int, int>& levels) {
  // Indexed by element number; slot 0 is an empty filler because elements start at 1.
  static const std::vector<PropId> kProps[5] = {{}, {10, 11}, {5}, {34}, {39}};
  PropTable t;
  for (int e = 1; e <= 4; ++e) {
    auto it = levels.find(e);
    int level = it == levels.end() ? 0 : it->second;
    // Element 2 at level 15 looks up row 20015. An element missing from levels counts as level 0,
    // for which getSvalue gives 0.
    int key = e * 10000 + level;
    for (PropId p : kProps[e]) t[p] = getSvalue(cfg, key, p);
  }
  user.userEleProps = std::move(t);
}

void onManorProps(User& user, const ConfigData& cfg, const std::map<int, int>& levels) {
  PropTable t;
  for (const auto& [rid, level] : levels) {
    auto it = cfg.cfg_research.find(rid);
    if (it == cfg.cfg_research.end()) continue;  // a missing research contributes nothing
    auto [pid, amount] = splitBarPair(it->second.value);
    t[static_cast<PropId>(pid)] = static_cast<double>(amount) * level;
  }
  user.userManorProps = std::move(t);
}

long long researchBonusPercent(const ResearchRow& row, int level) {
  const size_t bar = row.value.find('|');
  const double v = bar == std::string::npos ? 0 : util::toNumber(util::Json(row.value.substr(bar + 1)));
  // A value of "7|50" at level 3 gives 150 / 100 = 1.5, shown as 1.
  return static_cast<long long>(std::floor(v * level / 100));
}

void onSeniorProps(User& user, const ConfigData& cfg, const std::vector<int>& skills) {
  PropTable t;
  for (int sid : skills) {
    const SkillRecord* s = cfg.skill(sid);
    if (!s) continue;
    auto [pid, amount] = splitBarPair(s->seniorvalue);
    t[static_cast<PropId>(pid)] = static_cast<double>(user.seniorstar == 5 ? amount * 2 : amount);
  }
  user.userSeniorProps = std::move(t);
}

long long getBuffValueBySid(int sid, const BuffRow& buff, int position) {
  const std::string* list = nullptr;
  if (sid < 1000) {
    list = &buff.bvalue[0];
  } else {
    // The last digit of a graded id selects the list: 1032 reads bvalue[2]. A last digit outside
    // 1-5 yields 0.
    int grade = sid % 10;
    if (grade < 1 || grade > 5) return 0;
    list = &buff.bvalue[grade];
  }
  // Positions count from 1, and one past the end of the list yields 0 instead of reading beyond
  // it.
  if (position < 1) return 0;
  auto parts = util::split(*list, ",");
  if (static_cast<size_t>(position) > parts.size()) return 0;
  return textToInt(parts[position - 1]);
}

void onSkillProps(User& user, const ConfigData& cfg, const std::vector<int>& skills) {
  struct Effect {
    PropId prop;
    int position;
  };
  // Keyed by the base skill id: the property it feeds and the 1-based position of its value in the
  // buff list. Skills not listed here add nothing to the sheet.
  static const std::map<int, Effect> kEffects = {
      {103, {48, 2}}, {110, {13, 1}}, {208, {14, 2}}, {210, {38, 1}}, {305, {40, 2}},
      {310, {37, 2}}, {403, {14, 2}}, {505, {39, 1}}, {603, {48, 2}}, {605, {38, 2}},
      {901, {21, 2}}, {904, {48, 2}}, {905, {13, 1}}};
  PropTable t;
  for (int sid : skills) {
    int base = sid;
    while (base >= 1000) base /= 10;  // the first three digits
    auto eff = kEffects.find(base);
    if (eff == kEffects.end()) continue;
    const SkillRecord* s = cfg.skill(sid);
    if (!s) continue;
    auto b = cfg.cfg_buff.find(s->buffid);
    if (b == cfg.cfg_buff.end()) continue;
    // For skill 1032 the base is 103, so property 48 takes the second value of the list for grade
    // 2.
    t[eff->second.prop] = static_cast<double>(getBuffValueBySid(s->sid, b->second, eff->second.position));
  }
  user.userSkillProps = std::move(t);
}

void updateSecondProps(PropTable& t, int job, int level) {
  // Reads the table as it stands at that moment. The attributes 1-4 used as inputs are not written
  // below, so the order of the assignments does not affect them.
  auto v = [&](PropId id) { return propOf(t, id); };
  double lv = level;
  t[26] = v(26) + v(4) * 10;
  t[27] = v(27) + lv * 20;
  t[31] = v(31) + v(1);
  // With property 1 at 41, level 10 and no earlier value: 24.6 + 60 = 84.6, stored as 85.
  t[7] = whole(v(7) + v(1) * 0.6 + 0.6 * lv * lv);
  t[8] = v(8) + v(2) * 0.2;
  t[12] = v(12) + v(2);
  t[6] = v(6) + v(3);
  t[9] = v(9) + v(4);
  t[5] = v(5);
  t[46] = v(46);
  t[47] = v(47);
  if (job >= 1 && job <= 3) {
    double main = v(job);  // the main attribute of job j is property j
    t[10] = v(10) + main * 0.5;
    t[11] = v(11) + main;
  }
}

void updateThirdPros(PropTable& t, const PropTable& e) {
  auto v = [&](PropId id) { return propOf(t, id); };
  // Bonuses are in hundredths of a percent: 250 becomes a factor of 1.025.
  auto pct = [&](PropId id) { return 1.0 + propOf(e, id) / 10000.0; };
  t[26] = whole(v(26) * pct(39));
  t[31] = v(31) * pct(33);
  t[7] = v(7) * pct(35);
  t[8] = v(8) * pct(36);
  t[12] = v(12) * pct(38);
  t[6] = v(6) * pct(34);
  t[9] = v(9) * pct(37);
  t[5] = v(5) * pct(48);
  t[1] = v(1) * pct(41);
  t[2] = v(2) * pct(42);
  t[3] = v(3) * pct(43);
  t[4] = v(4) * pct(44);
  t[10] = v(10) + v(14);
  t[11] = v(11) + v(14);
}

double offsetByClubSkill(const ConfigData& cfg, const util::Json& myclub, int n) {
  if (!myclub.is_object()) return 0;
  std::string key = fmt::format("cskill{}", n);
  long long sid = util::toInt(util::field(myclub, key.c_str()));
  // An id of zero or less means the line has no learnt skill, so the cost offset is 0.
  if (sid <= 0) return 0;
  auto it = cfg.cfg_club_skill.find(static_cast<int>(sid));
  return it == cfg.cfg_club_skill.end() ? 0 : it->second.svalue;
}

const std::map<PropId, PropId>& statSheetPairs() {
  static const std::map<PropId, PropId> pairs = {{1, 41},  {2, 42},  {3, 43},  {4, 44},  {5, 48},
                                                 {6, 34},  {7, 35},  {8, 36},  {9, 37},  {10, 14},
                                                 {11, 14}, {12, 38}, {26, 39}, {27, 40}, {31, 33}};
  return pairs;
}

double statSheetValue(const User& u, PropId p) {
  double others = propOf(u.userEquipProps, p) + propOf(u.userEleProps, p) + propOf(u.userSkillProps, p) +
                  propOf(u.userSeniorProps, p) + propOf(u.userManorProps, p);
  // userProps holds the base or derived part without the other sources; a value already containing
  // them would be counted twice here.
  double s = propOf(u.userProps, p) + others;
  const auto& pairs = statSheetPairs();
  auto it = pairs.find(p);
  if (it == pairs.end()) return s;
  PropId q = it->second;
  double bonus = propOf(u.userEquipProps, q) + propOf(u.userEleProps, q) + propOf(u.userSkillProps, q) +
                 propOf(u.userSeniorProps, q) + propOf(u.userManorProps, q);
  // A sum of 200 with a bonus of 150 gives 200 * 1.015 = 203. Properties without a pair have
  // returned above, unrounded.
  return whole(s * (1 + bonus / 10000.0));
}

std::string statSheetDamage(const User& user) {
  return util::numText(statSheetValue(user, 10)) + "-" + util::numText(statSheetValue(user, 11));
}

void buildStatSheet(User& user, const ConfigData& cfg) {
  onSkillProps(user, cfg, user.userSkill);
  onEleProps(user, cfg, user.elementLevel);
  onSeniorProps(user, cfg, user.userSeniorSkill);
  onManorProps(user, cfg, user.userManorSkill);
  // Must follow the four rebuilds and precede the loop below, since statSheetValue reads all of
  // these tables. Resetting here also drops the derived entries of an earlier build, which emplace
  // would otherwise keep.
  user.userProps = getBaseProps(user.ujob, user.ulv);

  PropTable attrs;
  // The derived values start from the full attributes, with equipment and percentage bonuses
  // included.
  for (PropId p = 1; p <= 4; ++p) attrs[p] = statSheetValue(user, p);
  updateSecondProps(attrs, user.ujob, user.ulv);
  for (const auto& [id, value] : attrs) {
    if (id == 10 || id == 11) {
      // Present for jobs 1-3; with another job updateSecondProps writes neither, and the base 5
      // and 10 remain.
      user.userProps[id] = value;  // the derived damage replaces the base 5 and 10
    } else {
      // Keeps 1-4 at their base values: storing the totals from attrs would make statSheetValue
      // add equipment and the other sources a second time.
      user.userProps.emplace(id, value);  // only where the sheet has no entry yet
    }
  }
}

}  // namespace game
