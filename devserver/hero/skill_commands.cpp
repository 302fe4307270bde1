// The hero's skills and skill sets ("getUserAllSkill", the four set saves)
// and the signature on the player card ("getUserSig").
#include <algorithm>
#include <set>

#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/hero/skill_sets.h"
#include "devserver/inventory.h"
#include "devserver/player_record.h"
#include "devserver/state.h"
#include "util/text.h"

namespace devserver {
namespace {

// {} -> [1, [skill ids]]: every skill of the hero's job and class, graded by its runes.
util::Json getUserAllSkill(CommandContext& c) {
  util::Json r = playerRecord(c);
  Bag bag = loadBag(c.state, c.uid, r, c.server);
  return util::Json::array({1, allSkills(r, loadSkillSets(c.state, c.uid, bag), c.server)});
}

// [ids joined by commas, or "0" for the default] -> [1, the stored set (comma list), combat power
// for the battle set]: the ids must be skills the hero has, of its level, each once, no more than
// its slots.
util::Json saveSet(CommandContext& c, const char* set) {
  std::string text = c.args.text(1);
  // A lone 0 sets the set back to its default, the empty set (an empty arena set fights with the
  // battle set).
  if (text == "0") text.clear();
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    SkillSets s = loadSkillSets(c.state, c.uid, bag);
    std::vector<long long> all = allSkills(r, s, c.server);
    std::vector<long long> ids;
    std::set<long long> bases;
    for (const std::string& part : util::split(text, ",")) {
      if (part.empty()) continue;
      long long id = util::toInt(util::Json(part));
      if (std::find(all.begin(), all.end(), id) == all.end()) {
        result = util::Json::array({0, "배우지 않은 스킬입니다."});
        return;
      }
      if (num(tables::row(c.server, "cfg_skill", "sid", baseSkill(id)), "slv") > num(r, "ulv")) {
        result = util::Json::array({0, "레벨이 부족한 스킬입니다."});
        return;
      }
      if (!bases.insert(baseSkill(id)).second) {
        result = util::Json::array({0, "같은 스킬은 한 번만 장착할 수 있습니다."});
        return;
      }
      ids.push_back(id);
    }
    if (static_cast<long long>(ids.size()) > skillSlots(num(r, "ulv"), num(r, "senior"))) {
      result = util::Json::array({0, "장착 가능한 스킬 수를 넘었습니다."});
      return;
    }
    s.sets[set] = ids;
    saveSkillSets(c.state, c.uid, s, bag);
    saveBag(c.state, c.uid, bag);
    result = util::Json::array({1, joinIds(ids)});
    if (std::string(set) == "skill") {
      r["zhanli"] = combatPower(heroStats(r, bag));
      c.state.savePlayer(c.uid, r);
      result.push_back(r["zhanli"]);
    }
  });
  return result;
}
util::Json setSkill(CommandContext& c) { return saveSet(c, "skill"); }
util::Json setPvpSkill(CommandContext& c) { return saveSet(c, "pvpskill"); }
util::Json setCvcSkill(CommandContext& c) { return saveSet(c, "cvcskill"); }
util::Json setBossSkill(CommandContext& c) { return saveSet(c, "bossskill"); }

// {} -> [1, signature]: the text the player set ("sig" of the record), "" when none.
util::Json getUserSig(CommandContext& c) {
  return util::Json::array({1, util::toText(util::field(playerRecord(c), "sig"))});
}

}  // namespace

void registerSkillCommands(CommandGroup& g) {
  g.add(
      {"getUserAllSkill",
       getUserAllSkill,
       {},
       "[1, [skill ids]]: the skills of the hero's job and class (graded by runes), by the level they need"});
  const char* form =
      "[1, the stored set (comma list)]: skills the hero has, of its level, each once, at most its slots "
      "(0/1/2/3/4 "
      "from level 0/5/15/25/35, 5 with a class); [0, message] otherwise";
  g.add({"setSkill",
         setSkill,
         {text("ids", 200)},
         "[1, the stored set (comma list), combat power]: the battle set, which the fights cast; refusals as "
         "setPvpSkill"});
  g.add({"setPvpSkill",
         setPvpSkill,
         {text("ids", 200)},
         std::string(form) + "; \"0\" stores the default, the empty set, and answers [1, \"\"]"});
  g.add({"setCvcSkill", setCvcSkill, {text("ids", 200)}, form});
  g.add({"setBossSkill", setBossSkill, {text("ids", 200)}, form});
  g.add({"getUserSig", getUserSig, {}, "[1, signature]: \"\" when none was set"});
}

}  // namespace devserver
