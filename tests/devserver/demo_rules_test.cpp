// Every demo account is a state the game could reach: each hero's experience
// lies within its level, each mythic piece's experience within its mythic
// level (stretched for a dual piece), and each medal star has the class skill
// chosen with it, with the medal experience the stars took. The rules are the
// client's own formulas, so a demo record the screens would draw as "-4/5" or
// with empty medal rows fails here.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/data/config_data.h"
#include "game/data/forge_formulas.h"
#include "game/data/user.h"
#include "game/hero/progression_rules.h"
#include "tests/devserver/helpers.h"
#include "util/json.h"

namespace demo_rules_test {

namespace {

using util::Json;

long long n(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }

// The shipped tables, as the client reads them.
const game::ConfigData& tables() {
  static game::ConfigData* cfg = [] {
    auto* c = new game::ConfigData;
    game::User u;
    c->loadCfgDataFromFile(std::string(AB_ASSET_DIR) + "/src/cfg/cfg.json", u);
    return c;
  }();
  return *cfg;
}

// What is wrong with one stored hero, each fault on a line of its own ("" when nothing is).
std::string faults(const Json& r, const Json& bag) {
  std::string out;
  auto fault = [&out](const std::string& why) { out += why + "\n"; };
  const game::ConfigData& cfg = tables();
  long long lv = n(r, "ulv"), exp = n(r, "uexp");
  const game::LevelRow* level = cfg.level(static_cast<int>(lv));
  if (!level) {
    fault("no level row " + std::to_string(lv));
  } else if (exp < level->allexp || exp >= level->allexp + level->maxexp) {
    fault("experience " + std::to_string(exp) + " outside level " + std::to_string(lv));
  }
  const Json& equips = util::field(bag, "equips");
  for (const Json& e : equips.is_array() ? equips : Json::array()) {
    long long advp = n(e, "advp");
    if (advp == 0) continue;
    std::string piece = "piece " + std::to_string(n(e, "eid"));
    long long advlv = n(e, "advlv"), advexp = n(e, "advexp");
    if (advlv < 1) {
      fault(piece + ": mythic without a mythic level");
      continue;
    }
    game::ExpBounds b = game::mythicExpBounds(static_cast<int>(advlv), advp >= 1000);
    if (advexp < b.lower || advexp >= b.upper)
      fault(piece + ": mythic level " + std::to_string(advlv) + " with experience " + std::to_string(advexp) +
            " (its span is " + std::to_string(b.lower) + " to " + std::to_string(b.upper) + ")");
  }
  long long senior = n(r, "senior"), stars = n(r, "seniorstar");
  const Json& chosen = util::field(r, "seniorskill");
  std::vector<long long> skills;
  if (chosen.is_array())
    for (const Json& id : chosen) skills.push_back(util::toInt(id));
  if (stars < 0 || stars > 5) fault("medal stars " + std::to_string(stars));
  if (senior == 0 && (stars != 0 || !skills.empty())) fault("medal stars or class skills without a class");
  if (static_cast<long long>(skills.size()) != stars)
    fault(std::to_string(stars) + " medal stars with " + std::to_string(skills.size()) + " class skills chosen");
  std::set<long long> bases;
  for (long long id : skills) {
    long long base = id >= 1000 ? id / 10 : id;
    const game::SkillRecord* row = cfg.skill(static_cast<int>(base));
    if (!row || row->sjob != senior) fault("class skill " + std::to_string(id) + " not of the class");
    if (!bases.insert(base).second) fault("class skill " + std::to_string(id) + " chosen twice");
  }
  if (stars >= 0 && stars <= 5 && n(r, "seniorexp") < game::starTotal(static_cast<int>(stars)))
    fault(std::to_string(stars) + " medal stars with medal experience " + std::to_string(n(r, "seniorexp")));
  return out;
}

TEST(DemoRules, EveryDemoHeroIsAReachableState) {
  devserver::Options o = dstest::memoryOptions();
  o.demoAccounts = true;
  devserver::DevServer server(o);
  ASSERT_TRUE(server.start());
  devserver::State& state = server.state();
  int heroes = 0;
  for (const char* account : {"demo-new", "demo-hero", "demo-multi", "demo-forge", "demo-smith"}) {
    auto id = state.findAccount("local", account);
    ASSERT_TRUE(id) << account;
    for (long long uid : state.playersOf(*id)) {
      Json r = state.player(uid).value();
      if (n(r, "ujob") == 0) continue;  // no hero yet
      ++heroes;
      Json bag = util::parseOrDiscarded(state.data(uid, "bag").value_or("{}"));
      EXPECT_EQ(faults(r, bag), "") << account << " / " << util::toText(util::field(r, "uname"));
    }
  }
  EXPECT_EQ(heroes, 6);
}

// The rules themselves catch the two states the demo data once had.
TEST(DemoRules, TheRulesCatchAMythicBelowItsSpanAndStarsWithoutSkills) {
  Json r = {{"ulv", 1}, {"uexp", 0}, {"senior", 0}, {"seniorstar", 0}};
  Json ring = {{"eid", 7}, {"advp", 39}, {"advlv", 3}, {"advexp", 4}};
  Json bag = {{"equips", Json::array({ring})}};
  EXPECT_EQ(faults(r, bag), "");
  struct Case {
    const char* what;
    Json record, piece;
    const char* fault;
  };
  Json smith = {{"ulv", 1}, {"uexp", 0}, {"senior", 4}, {"seniorstar", 2}, {"seniorexp", 1500}};
  Json twoSkills = smith;
  twoSkills["seniorskill"] = Json::array({401, 402});
  Json sameTwice = smith;
  sameTwice["seniorskill"] = Json::array({401, 4011});
  Json poor = twoSkills;
  poor["seniorexp"] = 1499;
  const Case cases[] = {
      {"mythic level 3 at 0", r, {{"eid", 7}, {"advp", 39}, {"advlv", 3}, {"advexp", 0}}, "mythic level 3"},
      {"mythic level 3 at 9", r, {{"eid", 7}, {"advp", 39}, {"advlv", 3}, {"advexp", 9}}, "mythic level 3"},
      {"dual mythic level 3 at 4", r, {{"eid", 7}, {"advp", 25033}, {"advlv", 3}, {"advexp", 4}}, "(its span is 5"},
      {"stars without skills", smith, ring, "2 medal stars with 0 class skills"},
      {"a skill chosen twice", sameTwice, ring, "chosen twice"},
      {"stars without their experience", poor, ring, "medal experience 1499"},
      {"experience of the next level", {{"ulv", 1}, {"uexp", 120}}, ring, "outside level 1"},
  };
  for (const Case& c : cases) {
    std::string f = faults(c.record, {{"equips", Json::array({c.piece})}});
    EXPECT_NE(f.find(c.fault), std::string::npos) << c.what << ": " << f;
  }
  EXPECT_EQ(faults(twoSkills, bag), "");
}

}  // namespace

}  // namespace demo_rules_test
