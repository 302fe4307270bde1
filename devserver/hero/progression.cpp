// Hero progression commands: the rune workshop ("getFuwenInfo", "buyFuwenOnce",
// "buyFuwenTen", "getFuwenByLevel", "upgradeFuwen1", "exchangeFuwen"), the
// advanced class ("getUserSeniorTask1", "setSeniorTask", "resetSeniorTask",
// "getSeniorTask", "getUserSeniorSkill", "upgradeSeniorStar",
// "upgradeSeniorSkill", "changeUserSenior") and element power ("getMyElement",
// "upgradeElement", "researchElement", "changeElement"). Prices, caps and
// gains are the server's own; the client's figures are never taken.
#include "devserver/daily_tasks.h"
#include "devserver/hero/progression.h"

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <vector>

#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/player_record.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/text.h"

namespace devserver {
namespace {

// Item ids as used in replies and the bag. Gold is credited to the record's "ucoin", while shards
// are held in the bag under their id.
constexpr long long kGold = 1, kShards = 9;
constexpr long long kSeniorLevel = 80;
constexpr long long kChangeCost = 1000;
// Indexed by rune grade. The zeros for 0 and 1 are placeholders, since exchangeFuwen refuses
// grades outside 2 to 5.
constexpr long long kExchangeRunes[6] = {0, 0, 50, 200, 750, 2500};
constexpr long long kStarNeed[6] = {0, 500, 1000, 1500, 2000, 3000};
// Running sums of kStarNeed: 500, 500 + 1000 = 1500, 1500 + 1500 = 3000 and so on. Change both
// tables together, or the experience counted toward the next star will be off.
constexpr long long kStarTotal[6] = {0, 500, 1500, 3000, 5000, 8000};
// Indexed by the grade to be reached, so going from grade 2 to 3 costs entry 3, which is 900.
constexpr long long kGradeCost[6] = {0, 300, 600, 900, 1500, 2500};
// Index 0 is for "task1", index 1 for "task2" and index 2 for "task3".
constexpr long long kMissionTarget[3] = {80, 30000, 1};
constexpr long long kCrystalSwap = 5000, kCrystalGain = 2500;

// A day number by whole division: second 172799 is still day 1 and 172800 is day 2. Daily counters
// change over at that boundary, without any time zone shift.
long long today(const ServerContext& s) { return s.nowSeconds() / 86400; }

// A daily counter object of the record ({day, ...}), started afresh on a new day.
util::Json& daily(util::Json& r, const char* key, const ServerContext& s) {
  util::Json& d = r[key];
  // An object from another day is replaced whole, so its counters read as 0 again. The reference
  // returned points into the record, so a change to it lasts once the caller saves that record.
  if (!d.is_object() || num(d, "day") != today(s)) d = util::Json{{"day", today(s)}};
  return d;
}

util::Json refuse(const std::string& text) { return util::Json::array({0, text}); }
util::Json item(long long id, long long n) { return util::Json{{"itemid", id}, {"count", n}}; }

// Power is derived from the record and the bag, so call this after the changes to both and before
// saving the record.
void updatePower(util::Json& r, const Bag& bag) { r["zhanli"] = combatPower(heroStats(r, bag)); }

// ---------------------------------------------------------------- runes

bool isRune(const ServerContext& s, long long id) {
  // A rune id has four digits: the first is the job and the last the grade, so 2034 is a job 2
  // rune of grade 4. The item table must also list it as type 3.
  return id >= 1000 && id <= 9999 && num(tables::row(s, "cfg_item", "itemid", id), "type") == 3;
}

// A rune of the job of grade g, drawn from the tables' runes.
long long drawRune(const ServerContext& s, long long job, int grade, std::mt19937& rng) {
  std::vector<long long> ids;
  for (const util::Json* row : tables::rows(s, "cfg_item")) {
    long long id = num(*row, "itemid");
    if (num(*row, "type") == 3 && id / 1000 == job && id % 10 == grade) ids.push_back(id);
  }
  // 0 means the table has no rune of that job and grade; buyRunes skips such a draw.
  if (ids.empty()) return 0;
  return ids[std::uniform_int_distribution<size_t>(0, ids.size() - 1)(rng)];
}

int drawGrade(std::mt19937& rng, int lowest) {
  // 60 / 25 / 10 / 4 / 1 in a hundred for grades 1-5, raised to the lowest allowed.
  int roll = std::uniform_int_distribution<int>(1, 100)(rng);
  // Rolls 1-60 give grade 1, 61-85 grade 2, 86-95 grade 3, 96-99 grade 4 and 100 grade 5.
  int g = roll <= 60 ? 1 : roll <= 85 ? 2 : roll <= 95 ? 3 : roll <= 99 ? 4 : 5;
  // A low grade is raised, not rolled again. With a lowest grade of 3, rolls 1 to 95 all become
  // grade 3, while grades 4 and 5 keep their 4 and 1 in a hundred.
  return std::max(g, lowest);
}

// Held to 1-3 because the result is matched against the first digit of rune ids and used to work
// out advanced class ids.
long long jobOf(const util::Json& r) { return std::clamp(num(r, "ujob"), 1LL, 3LL); }

util::Json getFuwenInfo(CommandContext& c) {
  util::Json r = playerRecord(c);
  // Opening the counter may reset it for a new day, which is why this query saves the record.
  util::Json& d = daily(r, "fuwen", c.server);
  c.state.savePlayer(c.uid, r);
  Bag bag = loadBag(c.state, c.uid, r, c.server);
  return util::Json::array({1, num(d, "one"), num(r, "fuwenTen"), bag.count(kShards)});
}

util::Json buyRunes(CommandContext& c, bool ten) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    util::Json& d = daily(r, "fuwen", c.server);
    // "fuwenTen" sits in the record itself and is not reset daily, so the 1500 price applies to
    // the first ten-buy ever. "one" sits in the daily object, so a free single buy returns each
    // day.
    long long price = ten ? (num(r, "fuwenTen") == 0 ? 1500 : 2500) : (num(d, "one") == 0 ? 0 : 280);
    if (num(r, "ug") < price) {
      result = refuse("젬이 부족합니다.");
      return;
    }
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    util::Json list = util::Json::array();
    long long job = jobOf(r);
    // Ten runes plus the extra one.
    int n = ten ? 11 : 1;
    for (int i = 0; i < n; ++i) {
      // Every ten-buy brings one extra rune of grade 3 or better first.
      long long id = drawRune(c.server, job, drawGrade(c.rng, ten && i == 0 ? 3 : 1), c.rng);
      if (id == 0) continue;
      bag.add(id, 1);
      list.push_back(item(id, 1));
    }
    spendGems(r, price, c.server);
    // The counters move after the price has been worked out from them. The daily one is part of
    // the record, so savePlayer below stores it too.
    if (ten)
      r["fuwenTen"] = num(r, "fuwenTen") + 1;
    else
      d["one"] = num(d, "one") + 1;
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, list});
  });
  return result;
}

util::Json buyFuwenOnce(CommandContext& c) { return buyRunes(c, false); }
util::Json buyFuwenTen(CommandContext& c) { return buyRunes(c, true); }

util::Json getFuwenByLevel(CommandContext& c) {
  long long grade = c.args.whole(1);
  if (grade < 1 || grade > 5) return refuse(kMsgBadParam);
  util::Json r = playerRecord(c);
  Bag bag = loadBag(c.state, c.uid, r, c.server);
  util::Json list = util::Json::array();
  for (const auto& [id, n] : bag.items) {
    if (!isRune(c.server, id) || id % 10 != grade) continue;
    // A stacked rune is listed once per piece: with three of one id and four of the next, the
    // reply holds the first id three times and the second twice. Five is also the most that
    // upgradeFuwen1 accepts.
    for (long long k = 0; k < n && list.size() < 5; ++k) list.push_back(id);
  }
  return util::Json::array({1, list});
}

util::Json upgradeFuwen1(CommandContext& c) {
  std::vector<long long> ids;
  for (const std::string& part : util::split(c.args.text(1), ",")) ids.push_back(util::toInt(util::Json(part)));
  if (ids.empty() || ids.size() > 5) return refuse("룬을 1~5개 넣어주세요.");
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    // Counts how often each id was placed. Two copies of one rune need two in the bag; checking
    // the ids one by one would let a single piece pass twice.
    std::map<long long, long long> need;
    for (long long id : ids) {
      // The first rune sets the grade that the others must share. Their jobs may differ.
      if (!isRune(c.server, id) || id % 10 != ids[0] % 10) {
        result = refuse("같은 등급의 룬만 융합할 수 있습니다.");
        return;
      }
      ++need[id];
    }
    // All amounts are checked before the first rune is taken, so a refusal leaves the bag whole.
    for (const auto& [id, n] : need)
      if (bag.count(id) < n) {
        result = refuse("룬이 부족합니다.");
        return;
      }
    for (const auto& [id, n] : need) bag.add(id, -n);
    int grade = static_cast<int>(ids[0] % 10);
    long long n = static_cast<long long>(ids.size());
    long long code = 2;
    util::Json list = util::Json::array();
    // Each rune adds 20 points: three succeed on a roll of 60 or less, five always. Grade 5 has
    // nothing above it and goes straight to the shard branch.
    if (grade < 5 && std::uniform_int_distribution<int>(1, 100)(c.rng) <= 20 * n) {
      // The new rune teaches the first placed rune's skill at the next grade.
      long long made = ids[0] + 1;
      // Adding 1 to the id raises its last digit, the grade. If the table lacks that rune, any
      // rune of the first one's job at the next grade is drawn instead.
      if (!isRune(c.server, made)) made = drawRune(c.server, ids[0] / 1000, grade + 1, c.rng);
      bag.add(made, 1);
      list.push_back(item(made, 1));
      code = 1;
    } else {
      // A failed fusion of three grade 3 runes returns 10 x 3 x 3 = 90 shards. Grade 5 runes are
      // worth 250 each, and that result also carries code 2.
      long long shards = grade == 5 ? 250 * n : 10 * grade * n;
      bag.add(kShards, shards);
      list.push_back(item(kShards, shards));
    }
    saveBag(c.state, c.uid, bag);
    result = util::Json::array({code, list, bag.count(kShards)});
  });
  return result;
}

util::Json exchangeFuwen(CommandContext& c) {
  long long id = c.args.whole(1);
  long long grade = id % 10;
  // The grade check also keeps the index into kExchangeRunes within the table.
  if (!isRune(c.server, id) || grade < 2 || grade > 5) return refuse("교환할 수 없는 룬입니다.");
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    long long cost = kExchangeRunes[grade];
    if (bag.count(kShards) < cost) {
      result = refuse("룬 파편이 부족합니다.");
      return;
    }
    bag.add(kShards, -cost);
    bag.add(id, 1);
    saveBag(c.state, c.uid, bag);
    // The first item is the amount spent, written as a positive count; the second is the rune
    // gained.
    result = util::Json::array({1, util::Json::array({item(kShards, cost), item(id, 1)}), bag.count(kShards)});
  });
  return result;
}

// ---------------------------------------------------------------- the advanced class

// The five class skills of a class, in id order.
std::vector<long long> classSkills(const ServerContext& s, long long cls) {
  std::vector<long long> out;
  // Ids from 1000 up are left out because graded skills take that form, as base x 10 + grade.
  for (const util::Json* row : tables::rows(s, "cfg_skill"))
    if (num(*row, "sjob") == cls && num(*row, "sid") < 1000) out.push_back(num(*row, "sid"));
  std::sort(out.begin(), out.end());
  if (out.size() > 5) out.resize(5);
  return out;
}

// Undoes the graded form for three-digit bases: 4123 is base 412 at grade 3 and gives 412, while a
// plain 412 comes back unchanged.
long long baseOf(long long id) { return id >= 1000 ? id / 10 : id; }

// A missing field or one that is not an array counts as no ids.
std::vector<long long> idList(const util::Json& j) {
  std::vector<long long> out;
  if (j.is_array())
    for (const util::Json& v : j) out.push_back(util::toInt(v));
  return out;
}

// The bag holds the set as comma-separated text. Empty parts and ids of 0 or below are dropped,
// and setSkillSet writes the same form back.
std::vector<long long> skillSet(const Bag& bag) {
  std::vector<long long> out;
  for (const std::string& part : util::split(bag.skills, ","))
    if (long long id = util::toInt(util::Json(part)); id > 0) out.push_back(id);
  return out;
}

void setSkillSet(Bag& bag, const std::vector<long long>& ids) {
  std::string text;
  for (long long id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  bag.skills = text;
}

util::Json setsReply(const std::vector<long long>& set) {
  util::Json a = util::Json::array();
  for (long long id : set) a.push_back(id);
  return a;
}

util::Json getUserSeniorTask1(CommandContext& c) {
  util::Json r = playerRecord(c);
  if (num(r, "senior") != 0) return refuse("이미 전직을 완료하였습니다.");
  if (num(r, "ulv") < kSeniorLevel) return refuse("80레벨부터 전직할 수 있습니다.");
  // Code 2 tells the client that no direction is chosen yet; code 1 comes with the running task.
  const util::Json& task = util::field(r, "seniortask");
  if (!task.is_object()) return util::Json::array({2});
  return util::Json::array({1, task});
}

util::Json setSeniorTask(CommandContext& c) {
  long long choice = c.args.whole(1);
  if (choice != 1 && choice != 2) return refuse(kMsgBadParam);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    // A direction already chosen blocks a second choice, so resetSeniorTask must drop it first,
    // together with its progress.
    if (num(r, "senior") != 0 || num(r, "ulv") < kSeniorLevel || util::field(r, "seniortask").is_object()) {
      result = refuse("지금은 승급 방향을 선택할 수 없습니다.");
      return;
    }
    // Job 1 gets class 4 or 5, job 2 gets 6 or 7 and job 3 gets 8 or 9. The even id belongs to
    // choice 1. changeUserSenior relies on this pairing.
    util::Json task = {{"senior", 2 * jobOf(r) + 1 + choice}, {"task1", 0}, {"task2", 0}, {"task3", 0}};
    r["seniortask"] = task;
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, task});
  });
  return result;
}

util::Json resetSeniorTask(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    if (!util::field(r, "seniortask").is_object()) {
      result = refuse("선택한 승급 방향이 없습니다.");
      return;
    }
    r.erase("seniortask");
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1});
  });
  return result;
}

util::Json getSeniorTask(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    const util::Json& task = util::field(r, "seniortask");
    // Without a chosen task, or once advanced, done starts false and the loop over the missions
    // does not run. This command is the one that carries out the advancement, and these tests keep
    // it from paying out twice.
    bool done = task.is_object() && num(r, "senior") == 0;
    for (int m = 0; done && m < 3; ++m)
      done = num(task, ("task" + std::to_string(m + 1)).c_str()) >= kMissionTarget[m];
    if (!done) {
      result = refuse("승급 임무를 모두 완료한 후 승급할 수 있습니다.");
      return;
    }
    // The class id is copied out here because task refers into the record, and the erase of
    // "seniortask" below removes what it points to.
    long long cls = num(task, "senior");
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    // The advancement's grant: gold and rune shards.
    util::Json granted = util::Json::array({item(kGold, 100000), item(kShards, 500)});
    r["ucoin"] = num(r, "ucoin") + 100000;
    bag.add(kShards, 500);
    // The star count and the chosen skills start empty for the new class. They are set before
    // updatePower so that the power is worked out from the new state.
    r["senior"] = cls;
    r["seniorstar"] = 0;
    r["seniorskill"] = util::Json::array();
    r.erase("seniortask");
    updatePower(r, bag);
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, granted, cls});
  });
  return result;
}

// The class skills at their grades, in the fixed order.
util::Json gradedClassSkills(const ServerContext& s, const util::Json& r) {
  util::Json out = util::Json::array();
  const util::Json& grades = util::field(r, "seniorgrade");
  for (long long base : classSkills(s, num(r, "senior"))) {
    // Grades are kept under the base id as text. A skill without an entry is listed by its plain
    // base id, one at grade 2 as base x 10 + 2.
    long long g = grades.is_object() ? num(grades, std::to_string(base).c_str()) : 0;
    out.push_back(g > 0 ? base * 10 + g : base);
  }
  return out;
}

util::Json getUserSeniorSkill(CommandContext& c) {
  util::Json r = playerRecord(c);
  if (num(r, "senior") == 0) return refuse("전직 후 이용할 수 있습니다.");
  return util::Json::array({1, gradedClassSkills(c.server, r)});
}

util::Json upgradeSeniorStar(CommandContext& c) {
  long long sid = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    // The clamp keeps stars, and stars + 1 after the check for five, inside the star tables.
    long long cls = num(r, "senior"), stars = std::clamp(num(r, "seniorstar"), 0LL, 5LL);
    if (cls == 0) {
      result = refuse("전직 후 이용할 수 있습니다.");
      return;
    }
    if (stars >= 5) {
      result = refuse("승급훈장의 별이 가득 찼습니다");
      return;
    }
    std::vector<long long> own = classSkills(c.server, cls), chosen = idList(util::field(r, "seniorskill"));
    // The skill must belong to the class and not be chosen yet, so each star brings a different
    // one. Plain ids suffice for the comparison, since grades can be raised only at five stars.
    if (std::find(own.begin(), own.end(), sid) == own.end() ||
        std::find(chosen.begin(), chosen.end(), sid) != chosen.end()) {
      result = refuse("선택할 수 없는 스킬입니다.");
      return;
    }
    // Stars do not use up experience; what earlier stars needed is subtracted instead. At two
    // stars with 2900 the rest is 2900 - 1500 = 1400, below the 1500 needed, while 3000 is enough.
    if (num(r, "seniorexp") - kStarTotal[stars] < kStarNeed[stars + 1]) {
      result = refuse("승급훈장 경험치 부족");
      return;
    }
    chosen.push_back(sid);
    r["seniorskill"] = setsReply(chosen);
    r["seniorstar"] = stars + 1;
    // The bag is loaded for the power calculation alone and is not changed, so it is not saved.
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    updatePower(r, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, stars + 1, r["zhanli"]});
  });
  return result;
}

util::Json upgradeSeniorSkill(CommandContext& c) {
  long long base = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    std::vector<long long> own = classSkills(c.server, num(r, "senior"));
    if (num(r, "senior") == 0 || num(r, "seniorstar") < 5 || std::find(own.begin(), own.end(), base) == own.end()) {
      result = refuse("진급할 수 없는 스킬입니다.");
      return;
    }
    // The brackets create the field when it is absent, and it then becomes an empty object. If a
    // later check refuses, the record is not saved and this leaves no trace.
    util::Json& grades = r["seniorgrade"];
    if (!grades.is_object()) grades = util::Json::object();
    std::string key = std::to_string(base);
    long long g = num(grades, key.c_str());
    if (g >= 5) {
      result = refuse("이미 최고 등급입니다.");
      return;
    }
    long long cost = kGradeCost[g + 1];
    // The 8000 that the five stars needed stay reserved. Going from grade 2 to 3 takes 900, so
    // "seniorexp" must be at least 8900.
    if (num(r, "seniorexp") - kStarTotal[5] < cost) {
      result = refuse("진급 경험치가 부족합니다.");
      return;
    }
    long long next = base * 10 + g + 1;
    grades[key] = g + 1;
    // Unlike stars, grades do spend experience. The sum is kept in "seniorspent" so that
    // changeUserSenior can give it back.
    r["seniorexp"] = num(r, "seniorexp") - cost;
    r["seniorspent"] = num(r, "seniorspent") + cost;
    std::vector<long long> chosen = idList(util::field(r, "seniorskill"));
    // The graded id changes with each step, so it is replaced wherever the skill is held: in the
    // chosen list here and in the bag's set below. Matching by base finds it at its previous
    // grade.
    for (long long& id : chosen)
      if (baseOf(id) == base) id = next;
    r["seniorskill"] = setsReply(chosen);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    std::vector<long long> set = skillSet(bag);
    for (long long& id : set)
      if (baseOf(id) == base) id = next;
    setSkillSet(bag, set);
    updatePower(r, bag);
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    util::Json s = setsReply(set);
    // One skill set is stored, and it is sent four times for the battle, arena, team and boss sets
    // of the reply.
    result = util::Json::array({1, s, s, s, s, r["zhanli"]});
  });
  return result;
}

util::Json changeUserSenior(CommandContext& c) {
  std::vector<long long> ids;
  for (const std::string& part : util::split(c.args.text(1), ","))
    if (long long id = util::toInt(util::Json(part)); id > 0) ids.push_back(id);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    long long cls = num(r, "senior");
    if (cls < 4 || cls > 9) {
      result = refuse("전직 후 이용할 수 있습니다.");
      return;
    }
    // The other class of the same job.
    long long other = cls % 2 == 0 ? cls + 1 : cls - 1;
    std::vector<long long> own = classSkills(c.server, other);
    std::set<long long> distinct(ids.begin(), ids.end());
    // The player names as many skills of the other class as there are stars, without repeats. The
    // stars themselves are kept through the change.
    bool fits = static_cast<long long>(ids.size()) == num(r, "seniorstar") && distinct.size() == ids.size();
    for (long long id : ids) fits = fits && std::find(own.begin(), own.end(), id) != own.end();
    if (!fits) {
      result = refuse("학습 스킬 선택");
      return;
    }
    if (num(r, "ug") < kChangeCost) {
      result = refuse("젬 부족");
      return;
    }
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    std::vector<long long> set, old = classSkills(c.server, cls);
    // Skills of the class being left are taken out of the set, graded ones included, since the
    // comparison uses the base. The new class's skills are not put into the set here.
    for (long long id : skillSet(bag))
      if (std::find(old.begin(), old.end(), baseOf(id)) == old.end()) set.push_back(id);
    setSkillSet(bag, set);
    spendGems(r, kChangeCost, c.server);
    r["senior"] = other;
    // Grades start again at 0; the experience spent on them comes back.
    r["seniorexp"] = num(r, "seniorexp") + num(r, "seniorspent");
    r["seniorspent"] = 0;
    r["seniorgrade"] = util::Json::object();
    r["seniorskill"] = setsReply(ids);
    updatePower(r, bag);
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    util::Json s = setsReply(set);
    result = util::Json::array({1, other, r["seniorexp"], r["seniorskill"], s, s, s, s, r["zhanli"]});
  });
  return result;
}

// ---------------------------------------------------------------- element power

long long elementCap(long long ulv, long long e) {
  bool firm = e <= 2;  // fire and earth open earlier than wind and water
  if (ulv < 20) return 0;
  if (ulv < 30) return 5;
  // At hero level 35 elements 1 and 2 may reach 10 and elements 3 and 4 only 5; from 40 all four
  // may reach 10. The same gap appears between 50 and 59, with 15 against 10.
  if (ulv < 40) return firm ? 10 : 5;
  if (ulv < 50) return 10;
  if (ulv < 60) return firm ? 15 : 10;
  if (ulv < 70) return 15;
  if (ulv < 90) return 20;
  return 25;
}

// The limit for one day, compared with the "free" counter: VIP 1 to 3 get 4, 4 to 8 get 5, 9 to 13
// get 6 and higher ranks 8.
long long freeResearches(long long vip) {
  if (vip <= 0) return 3;
  if (vip <= 3) return 4;
  if (vip <= 8) return 5;
  if (vip <= 13) return 6;
  return 8;
}

// n is the number of the research about to be made that day, counted from 1, so callers pass the
// counter plus one. The first six cost 2 x 100 + 4 x 200 = 1000 gems together.
long long researchPrice(long long n) {
  if (n <= 2) return 100;
  if (n <= 6) return 200;
  if (n <= 10) return 400;
  if (n <= 15) return 800;
  return 1200;
}

util::Json getMyElement(CommandContext& c) {
  util::Json r = playerRecord(c);
  // As with the rune counters, the record is saved because reading them may start a new day.
  util::Json& d = daily(r, "research", c.server);
  c.state.savePlayer(c.uid, r);
  return util::Json::array({1, num(d, "free"), num(d, "gem")});
}

util::Json upgradeElement(CommandContext& c) {
  long long e = c.args.whole(1);
  if (e < 1 || e > 4) return refuse(kMsgBadParam);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    auto lv = elementLevels(r);
    long long n = lv[e - 1];
    if (n >= elementCap(num(r, "ulv"), e) || n >= 25) {
      result = refuse("이미 최고 레벨입니다");
      return;
    }
    // The row is the one for the level to be reached: element 2 at level 7 looks up 20008.
    const util::Json& row = tables::row(c.server, "cfg_element", "eid", e * 10000 + n + 1);
    long long count = num(row, "count"), coin = num(row, "coin");
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    // A missing row is refused explicitly, so a level the table does not define cannot be gained.
    // The crystals of element e are item 50 + e, which makes 53 those of element 3.
    if (row.is_null() || bag.count(50 + e) < count || num(r, "ucoin") < coin) {
      result = refuse("승급 재료 부족");
      return;
    }
    bag.add(50 + e, -count);
    r["ucoin"] = num(r, "ucoin") - coin;
    lv[e - 1] = n + 1;
    r["elements"] = util::Json::array({lv[0], lv[1], lv[2], lv[3]});
    updatePower(r, bag);
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, n + 1, r["zhanli"]});
  });
  return result;
}

util::Json researchElement(CommandContext& c) {
  long long kind = c.args.whole(1);
  if (kind != 1 && kind != 2) return refuse(kMsgBadParam);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    util::Json& d = daily(r, "research", c.server);
    long long price = 0;
    if (kind == 1) {
      if (num(d, "free") >= freeResearches(num(r, "vip"))) {
        result = refuse("연구 횟수 부족");
        return;
      }
    } else {
      // The price follows from how many gem researches were made today, before this one is
      // counted.
      price = researchPrice(num(d, "gem") + 1);
      if (num(r, "ug") < price) {
        result = refuse("젬 부족");
        return;
      }
    }
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    // Only gem research can be a great success, at one in ten. For kind 1 the test stops before
    // drawing, so no random value is used up.
    long long great = kind == 2 && std::uniform_int_distribution<int>(1, 10)(c.rng) == 1 ? 1 : 0;
    long long e = std::uniform_int_distribution<long long>(1, 4)(c.rng);
    long long n = kind == 1 ? std::uniform_int_distribution<long long>(20, 50)(c.rng)
                            : std::uniform_int_distribution<long long>(100, 200)(c.rng);
    // A great success doubles the amount drawn, so 150 crystals become 300 and the most possible
    // is 400.
    if (great) n *= 2;
    bag.add(50 + e, n);
    // For a free research the price is still 0 here, so both kinds share the same path.
    spendGems(r, price, c.server);
    d[kind == 1 ? "free" : "gem"] = num(d, kind == 1 ? "free" : "gem") + 1;
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, util::Json::array({item(50 + e, n)}), great});
  });
  return result;
}

util::Json changeElement(CommandContext& c) {
  long long from = c.args.whole(1), to = c.args.whole(2);
  // These are the crystals' item ids, not element numbers 1 to 4. Equal ids are refused because
  // such a swap would merely halve the crystals.
  if (from < 51 || from > 54 || to < 51 || to > 54 || from == to) return refuse(kMsgBadParam);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    if (bag.count(from) < kCrystalSwap) {
      result = refuse("현재 결정 부족");
      return;
    }
    bag.add(from, -kCrystalSwap);
    bag.add(to, kCrystalGain);
    // Only the bag has changed, so the player record is not saved.
    saveBag(c.state, c.uid, bag);
    result = util::Json::array({1, "원소 전환 성공"});
  });
  return result;
}

}  // namespace

// Gives the chosen class skills as comma-separated ids, graded where a grade was raised; the text
// is empty when none is chosen.
std::string seniorSkillText(const util::Json& record) {
  std::string out;
  for (long long id : idList(util::field(record, "seniorskill"))) out += (out.empty() ? "" : ",") + std::to_string(id);
  return out;
}

std::string elementText(const util::Json& record) {
  auto lv = elementLevels(record);
  std::string out;
  // Uses the same numbering as the element table: levels 3, 0, 12 and 5 give
  // "10003,20000,30012,40005". An element at level 0 is still listed.
  for (long long e = 1; e <= 4; ++e) out += (e > 1 ? "," : "") + std::to_string(e * 10000 + lv[e - 1]);
  return out;
}

// Adds n to one mission's progress in the record it is given; the caller has to save that record.
// Calls with no effect, such as a mission outside 1 to 3, a hero already advanced or no direction
// chosen, are ignored without an error. Progress may run past the target, since getSeniorTask asks
// for at least that much.
void countSeniorMission(util::Json& record, int mission, long long n) {
  if (mission < 1 || mission > 3 || n <= 0 || num(record, "senior") != 0) return;
  auto task = record.find("seniortask");
  if (task == record.end() || !task->is_object()) return;
  std::string key = "task" + std::to_string(mission);
  (*task)[key] = num(*task, key.c_str()) + n;
}

void registerProgressionCommands(CommandGroup& g) {
  // The parameter lists follow the positions the handlers read, starting at index 1. The reply
  // texts repeat prices and limits held in the constants and functions above, so change them
  // together.
  g.add({"getFuwenInfo", getFuwenInfo, {}, "[1, single buys today, ten-buys made, rune shards]"});
  g.add({"buyFuwenOnce", countingTask(task::kRunes, buyFuwenOnce), {},
         "[1, one ItemRecord]: the first single buy of a day is free, then 280 gems; [0, message] without the gems"});
  g.add({"buyFuwenTen", countingTask(task::kRunes, buyFuwenTen), {},
         "[1, eleven ItemRecords]: the extra rune (grade 3 or better) first; 1500 gems the first time, then 2500"});
  g.add({"getFuwenByLevel", getFuwenByLevel, {whole("grade")}, "[1, up to five rune ids of that grade from the bag]"});
  g.add({"upgradeFuwen1", countingTask(task::kRunes, upgradeFuwen1), {text("runes", 64)},
         "[1, [new rune], shards] fused (20% a rune), [2, [shards gained], shards] failed or grade 5; [0, message]"});
  g.add({"exchangeFuwen", countingTask(task::kRunes, exchangeFuwen), {whole("rune")},
         "[1, [shards spent, rune gained], shards left]: grade 2-5 for 50/200/750/2500 shards; [0, message]"});
  g.add({"getUserSeniorTask1", getUserSeniorTask1, {},
         "[1, SeniorTask] while missions run, [2] at level 80 without a choice; otherwise [0, message]"});
  g.add({"setSeniorTask", setSeniorTask, {whole("row")}, "[1, SeniorTask]: the job's class of that row (1 or 2)"});
  g.add({"resetSeniorTask", resetSeniorTask, {}, "[1]: the choice and all mission progress dropped"});
  g.add({"getSeniorTask", getSeniorTask, {},
         "[1, ItemRecords granted, class id] once the three missions are done; [0, message] before"});
  g.add({"getUserSeniorSkill", getUserSeniorSkill, {}, "[1, the class's five class skill ids at their grades]"});
  g.add({"upgradeSeniorStar", upgradeSeniorStar, {whole("skill")},
         "[1, stars, zhanli]: one more star with that class skill, when the medal experience suffices"});
  g.add({"upgradeSeniorSkill", upgradeSeniorSkill, {whole("base")},
         "[1, battle, arena, team, boss sets, zhanli]: the class skill one grade up at five stars (300-2500 exp)"});
  g.add({"changeUserSenior", changeUserSenior, {text("skills", 64)},
         "[1, class, medal exp, class skills, four sets, zhanli]: the job's other class for 1000 gems"});
  g.add({"getMyElement", getMyElement, {}, "[1, free researches used today, gem researches made today]"});
  g.add({"upgradeElement", countingTask(task::kElement, upgradeElement), {whole("element")},
         "[1, new level, zhanli]: one level for the row's crystals and gold, up to the cap by hero level"});
  g.add({"researchElement", researchElement, {whole("kind")},
         "[1, [crystals gained], great-success flag]: kind 1 free (3-8 a day by VIP), 2 for 100-1200 gems"});
  g.add({"changeElement", changeElement, {whole("from"), whole("to")},
         "[1, text]: 5000 crystals of one element become 2500 of another"});
}

}  // namespace devserver
