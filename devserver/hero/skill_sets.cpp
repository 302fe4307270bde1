/*
 * Turns the stored JSON of a player's skill sets and grades into a SkillSets value and back, and
 * derives from it which skill ids a hero has. Grades are kept by base id, and allSkills folds them
 * into the ids it returns. A change goes through load, edit and save, since saving rebuilds the
 * whole JSON from the value given.
 */
#include "devserver/hero/skill_sets.h"

#include <algorithm>

#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/state.h"
#include "util/text.h"

namespace devserver {
namespace {

// Takes a JSON array or comma-separated text; entries that do not convert to a positive number are
// dropped.
std::vector<long long> idsOf(const util::Json& v) {
  std::vector<long long> out;
  if (v.is_array()) {
    for (const auto& e : v)
      if (long long id = util::toInt(e); id > 0) out.push_back(id);
  } else {
    for (const std::string& part : util::split(util::toText(v), ","))
      if (long long id = util::toInt(util::Json(part)); id > 0) out.push_back(id);
  }
  return out;
}

}  // namespace

long long baseSkill(long long id) { return id >= 1000 ? id / 10 : id; }

std::string joinIds(const std::vector<long long>& ids) {
  std::string out;
  for (long long id : ids) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

// A class adds its slot only from level 35: level 30 with one still has 3.
int skillSlots(long long level, long long senior) {
  if (level < 5) return 0;
  if (level < 15) return 1;
  if (level < 25) return 2;
  if (level < 35) return 3;
  return senior > 0 ? 5 : 4;
}

SkillSets loadSkillSets(State& state, long long uid, const Bag& bag) {
  SkillSets s;
  util::Json j = util::parseOrDiscarded(state.data(uid, "skillsets").value_or(""));
  // The fallback works set by set: a missing name takes the bag's skills, while a stored empty
  // array stays empty.
  for (const char* name : kSetNames)
    s.sets[name] = j.is_object() && j.contains(name) ? idsOf(j[name]) : idsOf(util::Json(bag.skills));
  if (j.is_object() && j.contains("grades") && j["grades"].is_object())
    for (auto it = j["grades"].begin(); it != j["grades"].end(); ++it) {
      long long base = util::toInt(util::Json(it.key()));
      // A stored 7 becomes 5; 0 or less means ungraded and is left out.
      int grade = static_cast<int>(std::clamp(util::toInt(it.value()), 0LL, 5LL));
      if (base > 0 && grade > 0) s.grades[base] = grade;
    }
  return s;
}

void saveSkillSets(State& state, long long uid, const SkillSets& s, Bag& bag) {
  util::Json j = util::Json::object();
  for (const auto& [name, ids] : s.sets) j[name] = ids;
  util::Json grades = util::Json::object();
  for (const auto& [base, grade] : s.grades) grades[std::to_string(base)] = grade;
  j["grades"] = grades;
  state.setData(uid, "skillsets", j.dump());
  auto battle = s.sets.find("skill");
  if (battle != s.sets.end()) bag.skills = joinIds(battle->second);
}

std::vector<long long> allSkills(const util::Json& record, const SkillSets& s, const ServerContext& server) {
  long long job = num(record, "ujob"), senior = num(record, "senior");
  std::vector<std::pair<long long, long long>> found;  // slv, id
  for (const util::Json* r : tables::rows(server, "cfg_skill")) {
    long long sid = num(*r, "sid"), owner = num(*r, "sjob");
    if (sid <= 0 || sid >= 1000) continue;
    // Without the zero test, a hero with no class would also match rows whose sjob is 0.
    if (owner != job && (senior == 0 || owner != senior)) continue;
    auto g = s.grades.find(sid);
    // Base 120 at grade 3 gives 1203, which baseSkill turns back into 120.
    long long id = g == s.grades.end() ? sid : sid * 10 + g->second;
    found.emplace_back(num(*r, "slv"), id);
  }
  // Stable, so skills needing the same level keep their table order.
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<long long> out;
  for (const auto& [slv, id] : found) out.push_back(id);
  return out;
}

}  // namespace devserver
