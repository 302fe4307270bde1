// Partner growth and names: attribute training ("upPartner", "upPartnerTen",
// "comfirmPartner"), mastery ("getoldzhuanjing", "skillzhuanjing",
// "skillzhuanjingTen", "comfirmzhuanjing"), partner skills
// ("getPartnerskill"), the partner's name ("changePname"), and the hero's
// name, signature and titles ("getRenameTsLeft", "changeUname",
// "setUserSig", "getAllChenghao", "setChenghao").
//
// The server draws every value, charges for every training it runs (a batch
// that stops early charges only the trainings run), keeps the candidate of
// the last training until it is confirmed, and decides where a batch stops
// from the conditions text the client sends.
#include <algorithm>
#include <cmath>
#include <random>

#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/partners.h"
#include "devserver/player.h"
#include "devserver/player_record.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/text.h"

namespace devserver {
namespace {

const char* const kMsgPartnerMissing = "용병을 찾을 수 없습니다.";
const char* const kMsgNoGold = "금전부족";
const char* const kMsgNoGems = "젬 부족";
const char* const kMsgNoPending = "확인할 육성 결과가 없습니다.";
constexpr long long kMasteryLevel = 25;
// Seven days in seconds, 604800. renameWait adds it to the time stored at the last rename.
constexpr long long kRenameWait = 7 * 86400;
constexpr long long kPartnerRenameGems = 100;
constexpr long long kRenameGems = 200;

// Gold and gems are read here as doubles, so balance checks and subtractions work in floating
// point and prices are cast to match. Whole-number fields such as the level and the VIP rank go
// through num instead.
double real(const util::Json& j, const char* k) { return util::toNumber(util::field(j, k)); }
long long nearest(double x) { return util::roundHalfUp(x); }

// The draws of one command: random, or with the growth seed the same for the
// same player and the same count of earlier draws (kept in the player's data).
std::mt19937 drawRng(CommandContext& c) {
  // Without a growth seed, one value of the shared generator seeds a fresh one, so a command's
  // draws vary from call to call.
  const auto& seed = c.server.options.growthSeed;
  if (!seed) return std::mt19937(c.rng());
  long long n = 0;
  if (auto text = c.state.data(c.uid, "growth-draws")) n = util::toInt(util::Json(*text));
  // The count moves by one per command, not per value: a batch of 50 trainings runs on a single
  // generator. This write goes straight to the state and does not depend on the save flag of
  // withPartner. The callers ask for the generator after their price checks, so a refused command
  // leaves the count as it was.
  c.state.setData(c.uid, "growth-draws", std::to_string(n + 1));
  // The player id is part of the seed material, so two players with the same growth seed and count
  // do not share a sequence. The id and the count are cut to 32 bits here.
  std::seed_seq seq{*seed, static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(n)};
  return std::mt19937(seq);
}

// The ticked condition boxes of a conditions text ("1|3|5").
std::vector<int> conditions(const std::string& text) {
  // Boxes keep the order and any repeats of the text. Repeats do no harm, because each box is
  // tested on its own.
  std::vector<int> out;
  for (const std::string& part : util::split(text, "|")) {
    long long n = util::toInt(util::Json(part));
    // The range check guards later indexing: the mastery code uses n - 1 as an index into five
    // values. For example "0|2|7|5" leaves 2 and 5.
    if (n >= 1 && n <= 5) out.push_back(static_cast<int>(n));
  }
  return out;
}

// ---------------------------------------------------------------- training

// Attribute k -> bonus of a PropString of the four attributes.
std::array<long long, 5> bonusOf(const std::string& text) {
  // Index 0 stays unused so that an attribute's number is its index. "1|5,3|8" gives 5 at index 1,
  // 8 at index 3 and 0 for attributes 2 and 4.
  std::array<long long, 5> out{};
  for (const std::string& pair : util::split(text, ",")) {
    auto kv = util::split(pair, "|");
    // A pair without exactly one key and one value is skipped, so an empty text yields four zeros:
    // a partner with no bonus yet trains from 0.
    if (kv.size() != 2) continue;
    long long k = util::toInt(util::Json(kv[0]));
    if (k >= 1 && k <= 4) out[k] = nearest(util::toNumber(util::Json(kv[1])));
  }
  return out;
}

// The inverse of bonusOf: all four attributes are written in order, zeros included, as in
// "1|5,2|0,3|8,4|0". Index 0 is left out.
std::string bonusText(const std::array<long long, 5>& b) {
  std::string out;
  for (int k = 1; k <= 4; ++k) out += (k > 1 ? "," : "") + std::to_string(k) + "|" + std::to_string(b[k]);
  return out;
}

// One training: each attribute moves from the bonus in force by a step the
// tier widens upward, kept between 0 and three bonus points per hero level.
std::array<long long, 5> drawBonus(const std::array<long long, 5>& old, long long level, long long tier,
                                   std::mt19937& rng) {
  // At hero level 30 the spread is 4 and the cap is 90. Tier 1 then steps from -4 to 4, tier 2
  // from -4 to 5, tier 3 from -4 to 6 and tier 4 from -4 to 8. The lower end is the same for each
  // tier; a higher tier just makes a rise likelier.
  long long spread = 1 + level / 10;
  long long lift = tier == 4 ? 4 : tier - 1;
  // The floor of 3 keeps the upper bound above the lower one in the clamp below, even for a level
  // of 0.
  long long cap = std::max<long long>(3, level * 3);
  std::array<long long, 5> out{};
  for (int k = 1; k <= 4; ++k) {
    std::uniform_int_distribution<long long> step(-spread, spread + lift);
    // The step is added to the bonus in force, not to an earlier candidate. With a bonus of 2 and
    // a step of -4 the result is 0, not -2.
    out[k] = std::clamp(old[k] + step(rng), 0LL, cap);
  }
  return out;
}

// Whether a result meets every ticked condition against the bonus in force
// (boxes 1-4: that attribute rises; box 5: the four together rise).
bool meetsBonus(const std::array<long long, 5>& r, const std::array<long long, 5>& old,
                const std::vector<int>& c) {
  // Conditions are joined by "and", and an equal value does not count as a rise. An empty list
  // would pass at once, which is why upPartnerTen refuses one before it charges.
  for (int n : c) {
    if (n <= 4 && r[n] <= old[n]) return false;
    if (n == 5 && r[1] + r[2] + r[3] + r[4] <= old[1] + old[2] + old[3] + old[4]) return false;
  }
  return true;
}

// The partner of the player's list, or a refusal; saves what change did.
template <class F>
util::Json withPartner(CommandContext& c, long long pid, F change) {
  util::Json result;
  // Loading, change and saving share one transaction. The callback gets the player record and the
  // partner by reference, edits them in place and sets save when its edits are to be stored.
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Partners partners = loadPartners(c.state, c.uid, r);
    util::Json* p = partners.find(pid);
    if (!p) {
      result = util::Json::array({0, kMsgPartnerMissing});
      return;
    }
    bool save = false;
    result = change(r, *p, save);
    // A refusal leaves save false, so edits made to the loaded copies are dropped with them. Read
    // commands such as getoldzhuanjing use the same path and never set it.
    if (!save) return;
    // Both parts are written because a training takes the price from the player record and puts
    // the candidate in the partner. Storing one alone would split payment from result.
    c.state.savePlayer(c.uid, r);
    savePartners(c.state, c.uid, partners);
  });
  return result;
}

// [partnerid, tier 2-4] -> [1, PropString of the candidate]; 20, 60 or 200 gems from VIP 2, 5 or 8.
util::Json upPartner(CommandContext& c) {
  long long pid = c.args.whole(1), tier = c.args.whole(2);
  // Price, lowest VIP rank and the refusal text shown below that rank. The text names the rank
  // too, so a changed gate needs both edited.
  struct Tier {
    long long gems, vip;
    const char* gate;
  };
  static const std::map<long long, Tier> tiers = {{2, {20, 2, "VIP2 이상만 고급육성 진행 가능"}},
                                                  {3, {60, 5, "VIP5 이상만 프리미엄 육성 진행 가능"}},
                                                  {4, {200, 8, "VIP8 이상만 지존육성 진행 가능"}}};
  auto t = tiers.find(tier);
  // Tier 1 is not in the table and is refused here; it is the tier that upPartnerTen runs for
  // gold.
  if (t == tiers.end()) return util::Json::array({0, kMsgBadParam});
  return withPartner(c, pid, [&](util::Json& r, util::Json& p, bool& save) {
    if (num(r, "vip") < t->second.vip) return util::Json::array({0, t->second.gate});
    if (real(r, "ug") < static_cast<double>(t->second.gems)) return util::Json::array({0, kMsgNoGems});
    spendGems(r, t->second.gems, c.server);
    std::mt19937 rng = drawRng(c);
    // The draw starts from "oldep", the bonus in force, so repeating a training without confirming
    // does not build on the previous candidate.
    auto cand = drawBonus(bonusOf(util::toText(util::field(p, "oldep"))), num(r, "ulv"), tier, rng);
    // The new candidate replaces an unconfirmed one. "oldep" stays as it is until comfirmPartner
    // copies the candidate over it.
    p["newep"] = bonusText(cand);
    save = true;
    return util::Json::array({1, p["newep"]});
  });
}

// [partnerid, conditions, count] -> [1, candidates run, trainings not run]; hero level x 500 gold each.
util::Json upPartnerTen(CommandContext& c) {
  long long pid = c.args.whole(1), count = c.args.whole(3);
  std::vector<int> cond = conditions(c.args.text(2));
  // The count comes from the client, so its range bounds both the loop and the length of the
  // reply.
  if (count < 1 || count > 50) return util::Json::array({0, kMsgBadParam});
  if (cond.empty()) return util::Json::array({0, "선별 조건 선택"});
  return withPartner(c, pid, [&](util::Json& r, util::Json& p, bool& save) {
    long long level = num(r, "ulv"), price = level * 500;
    // A player who cannot pay for even one training gets a refusal. Running out later is not an
    // error: the loop ends and the reply reports the rest as not run.
    if (real(r, "ucoin") < static_cast<double>(price)) return util::Json::array({0, kMsgNoGold});
    auto old = bonusOf(util::toText(util::field(p, "oldep")));
    std::mt19937 rng = drawRng(c);
    util::Json results = util::Json::array();
    long long run = 0;
    // At hero level 10 a training costs 5000 gold. With 12000 gold and a count of 10, two
    // trainings run unless the first meets the conditions, 2000 gold is left and the reply gives 8
    // as not run.
    while (run < count && real(r, "ucoin") >= static_cast<double>(price)) {
      r["ucoin"] = real(r, "ucoin") - static_cast<double>(price);
      // Each candidate is drawn from the same starting bonus, so the results are independent tries
      // and not a chain.
      auto cand = drawBonus(old, level, 1, rng);
      ++run;
      results.push_back(bonusText(cand));
      // The last training run leaves its candidate pending, whether it met the conditions or the
      // gold or the count ran out. Earlier results appear in the reply but can no longer be
      // confirmed.
      p["newep"] = bonusText(cand);
      if (meetsBonus(cand, old, cond)) break;
    }
    save = true;
    return util::Json::array({1, results, count - run});
  });
}

// [partnerid] -> [1]: the last candidate becomes the bonus in force.
util::Json comfirmPartner(CommandContext& c) {
  return withPartner(c, c.args.whole(1), [&](util::Json&, util::Json& p, bool& save) {
    std::string pending = util::toText(util::field(p, "newep"));
    // An empty "newep" means nothing is pending. Clearing it after the copy makes a second confirm
    // of the same training end here.
    if (pending.empty()) return util::Json::array({0, kMsgNoPending});
    p["oldep"] = pending;
    p["newep"] = "";
    save = true;
    return util::Json::array({1});
  });
}

// ---------------------------------------------------------------- mastery

double masteryCap(long long level) { return std::floor(static_cast<double>(level) / 5) * 0.1 + 0.1; }
// The price rounds to the nearest five levels, while masteryCap rounds down: level 27 costs 25000
// gold and level 28 costs 30000, both with a cap of 0.6.
long long masteryGold(long long level) { return nearest(static_cast<double>(level) / 5) * 5000; }

// Values are taken by position. Missing ones stay 0 and those past the fifth are ignored, so a
// partner without stored mastery starts at five zeros.
std::array<double, 5> masteryOf(const std::string& text) {
  std::array<double, 5> out{};
  auto parts = util::split(text, ",");
  for (size_t i = 0; i < 5 && i < parts.size(); ++i) out[i] = util::toNumber(util::Json(parts[i]));
  return out;
}

// Keeps the comma-separated form that masteryOf reads, since this text is stored as pending and
// later becomes the values in force.
std::string masteryText(const std::array<double, 5>& m) {
  std::string out;
  for (size_t i = 0; i < 5; ++i) out += (i ? "," : "") + util::numText(m[i]);
  return out;
}

util::Json masteryList(const std::array<double, 5>& m) {
  util::Json out = util::Json::array();
  for (double v : m) out.push_back(v);
  return out;
}

// Values in tenths from 0 to the cap; a locked value (lock field 0) is kept.
std::array<double, 5> drawMastery(const std::array<double, 5>& old, const std::array<long long, 5>& locks,
                                  long long level, std::mt19937& rng) {
  // The cap is a sum of binary fractions, so it is rounded back to a whole number of tenths.
  // Drawing integers and dividing by 10 keeps results on that grid: level 25 draws 0 to 6, giving
  // 0.0 to 0.6.
  long long tenths = nearest(masteryCap(level) * 10);
  std::uniform_int_distribution<long long> d(0, tenths);
  // Starting from a copy is what preserves the kept values. An unlocked value is drawn anew
  // without regard to its old size, so it can fall as well as rise.
  std::array<double, 5> out = old;
  for (size_t i = 0; i < 5; ++i)
    if (locks[i] != 0) out[i] = static_cast<double>(d(rng)) / 10;
  return out;
}

// The flag runs opposite to its name: 0 keeps the value and anything else lets it be redrawn.
// Other numbers are folded to 1.
std::array<long long, 5> locksOf(const Params& a, size_t first) {
  std::array<long long, 5> l{};
  for (size_t i = 0; i < 5; ++i) l[i] = a.whole(first + i) == 0 ? 0 : 1;
  return l;
}

// Gold and gems of one training, or a refusal text.
const char* masteryPrice(const util::Json& r, const std::array<long long, 5>& locks, long long times,
                         long long& gold, long long& gems) {
  if (num(r, "ulv") < kMasteryLevel) return "캐릭터 25레벨 용병 마스터리 육성 기능 오픈";
  // The two prices are set once the level check has passed; after that refusal they still hold
  // what the caller put in them.
  gold = masteryGold(num(r, "ulv"));
  // Each kept value costs 20 gems per training, so keeping two of five costs 40 and keeping none
  // costs gold alone.
  gems = 20 * static_cast<long long>(std::count(locks.begin(), locks.end(), 0));
  if (real(r, "ucoin") < static_cast<double>(gold)) return kMsgNoGold;
  if (real(r, "ug") < static_cast<double>(gems * times)) return kMsgNoGems;
  return nullptr;
}

// [partnerid] -> [1, the five values in force].
util::Json getoldzhuanjing(CommandContext& c) {
  return withPartner(c, c.args.whole(1), [&](util::Json&, util::Json& p, bool&) {
    return util::Json::array({1, masteryList(masteryOf(util::toText(util::field(p, "oldzhuanjing"))))});
  });
}

// [partnerid, lock 1-5, 0] -> [1, five values]: one training.
util::Json skillzhuanjing(CommandContext& c) {
  auto locks = locksOf(c.args, 2);
  return withPartner(c, c.args.whole(1), [&](util::Json& r, util::Json& p, bool& save) {
    long long gold = 0, gems = 0;
    // A null return means the training can be paid; otherwise it is the text to refuse with.
    if (const char* no = masteryPrice(r, locks, 1, gold, gems)) return util::Json::array({0, no});
    r["ucoin"] = real(r, "ucoin") - static_cast<double>(gold);
    spendGems(r, gems, c.server);
    std::mt19937 rng = drawRng(c);
    auto m = drawMastery(masteryOf(util::toText(util::field(p, "oldzhuanjing"))), locks, num(r, "ulv"), rng);
    // The result is pending until comfirmzhuanjing; "oldzhuanjing" is still what the next training
    // starts from.
    p["newzhuanjing"] = masteryText(m);
    save = true;
    return util::Json::array({1, masteryList(m)});
  });
}

// [partnerid, lock 1-5, conditions, count] -> [1, results run, trainings not run].
util::Json skillzhuanjingTen(CommandContext& c) {
  auto locks = locksOf(c.args, 2);
  long long count = c.args.whole(8);
  std::vector<int> cond;
  // A condition on a kept value could never be met: it is not counted.
  for (int n : conditions(c.args.text(7)))
    if (locks[static_cast<size_t>(n - 1)] != 0) cond.push_back(n);
  if (count < 1 || count > 50) return util::Json::array({0, kMsgBadParam});
  if (cond.empty()) return util::Json::array({0, "선별 조건 선택"});
  return withPartner(c, c.args.whole(1), [&](util::Json& r, util::Json& p, bool& save) {
    long long gold = 0, gems = 0;
    // Priced for one training, so a player who can pay for some of the batch may start it. The
    // loop condition checks gold and gems again before each further one.
    if (const char* no = masteryPrice(r, locks, 1, gold, gems)) return util::Json::array({0, no});
    auto old = masteryOf(util::toText(util::field(p, "oldzhuanjing")));
    std::mt19937 rng = drawRng(c);
    util::Json results = util::Json::array();
    long long run = 0;
    while (run < count && real(r, "ucoin") >= static_cast<double>(gold) &&
           real(r, "ug") >= static_cast<double>(gems)) {
      r["ucoin"] = real(r, "ucoin") - static_cast<double>(gold);
      spendGems(r, gems, c.server);
      // Both the draw and the test below use the values in force from before the batch, not the
      // previous result.
      auto m = drawMastery(old, locks, num(r, "ulv"), rng);
      ++run;
      results.push_back(masteryList(m));
      p["newzhuanjing"] = masteryText(m);
      // All remaining conditions must hold at once, each as a strict rise. cond is known to hold
      // at least one box here; an empty one would end the batch after its first training.
      bool met = std::all_of(cond.begin(), cond.end(), [&](int n) {
        return m[static_cast<size_t>(n - 1)] > old[static_cast<size_t>(n - 1)];
      });
      if (met) break;
    }
    save = true;
    return util::Json::array({1, results, count - run});
  });
}

// [partnerid] -> [1]: the pending result becomes the values in force.
util::Json comfirmzhuanjing(CommandContext& c) {
  return withPartner(c, c.args.whole(1), [&](util::Json&, util::Json& p, bool& save) {
    std::string pending = util::toText(util::field(p, "newzhuanjing"));
    if (pending.empty()) return util::Json::array({0, kMsgNoPending});
    p["oldzhuanjing"] = pending;
    p["newzhuanjing"] = "";
    save = true;
    return util::Json::array({1});
  });
}

// ---------------------------------------------------------------- skills

long long openSkillSlots(long long level) {
  // Slots open at hero levels 5, 15, 25 and 35.
  return level >= 35 ? 4 : level >= 25 ? 3 : level >= 15 ? 2 : level >= 5 ? 1 : 0;
}

// [partnerid, [lock 1-4]] -> [1, new skill string]; free while the day's count is 3 or less.
util::Json getPartnerskill(CommandContext& c) {
  const util::Json& lockList = c.args.json(2);
  if (!lockList.is_array()) return util::Json::array({0, kMsgBadParam});
  return withPartner(c, c.args.whole(1), [&](util::Json& r, util::Json& p, bool& save) {
    long long open = openSkillSlots(num(r, "ulv"));
    std::vector<long long> skills;
    for (const std::string& s : util::split(util::toText(util::field(p, "skill")), ","))
      skills.push_back(util::toInt(util::Json(s)));
    // Fits the list to the open slots: a newly opened slot starts as 0, meaning no skill, and
    // entries beyond the open slots are dropped.
    skills.resize(static_cast<size_t>(open), 0);
    // A lock holds only for the skill that is in its slot.
    std::vector<bool> kept(static_cast<size_t>(open), false);
    long long locked = 0;
    for (size_t i = 0; i < kept.size() && i < lockList.size(); ++i) {
      long long id = util::toInt(lockList[i]);
      // An id that does not match the slot's present skill is ignored. It neither protects the
      // slot nor raises the price, and 0 cannot lock an empty slot.
      if (id > 0 && id == skills[i]) {
        kept[i] = true;
        ++locked;
      }
    }
    long long used = num(r, "partnerskill");
    // With a count of 4 the root is 1, so the price is 10 gems; with 7 it is 2, so 20. Two locks
    // triple that to 60.
    long long cost =
        used <= 3 ? 0 : static_cast<long long>(std::floor(std::sqrt(used - 3.0))) * 10 * (1 + locked);
    if (real(r, "ug") < static_cast<double>(cost)) return util::Json::array({0, kMsgNoGems});
    std::vector<long long> pool;
    for (const util::Json* row : tables::rows(c.server, "cfg_skill")) {
      long long sid = num(*row, "sid");
      // Candidates are skills with ids 1 to 999 whose job equals the partner's "mainp".
      if (sid > 0 && sid < 1000 && num(*row, "sjob") == num(p, "mainp")) pool.push_back(sid);
    }
    std::mt19937 rng = drawRng(c);
    for (size_t i = 0; i < skills.size(); ++i) {
      if (kept[i]) continue;
      // Rebuilt for each slot because the previous draw changed the list. It leaves out skills
      // held in any slot, this one's current skill included, so a redrawn slot gets a different
      // skill and no skill is drawn twice.
      std::vector<long long> free;
      for (long long sid : pool)
        if (std::find(skills.begin(), skills.end(), sid) == skills.end()) free.push_back(sid);
      // With nothing left to draw, the slot keeps what it had.
      if (free.empty()) continue;
      std::uniform_int_distribution<size_t> d(0, free.size() - 1);
      skills[i] = free[d(rng)];
    }
    std::string text;
    for (size_t i = 0; i < skills.size(); ++i) text += (i ? "," : "") + std::to_string(skills[i]);
    p["skill"] = text;
    spendGems(r, cost, c.server);
    r["partnerskill"] = used + 1;
    save = true;
    return util::Json::array({1, text});
  });
}

// ---------------------------------------------------------------- names, signature, titles

// Why a name cannot be taken, or null: 1 to `limit` characters.
const char* nameProblem(const std::string& name, size_t limit) {
  if (name.empty()) return "닉네임을 입력해주세요";
  // Length is counted in characters, not bytes, so a Korean name of 18 letters fits although it
  // takes 54 bytes in UTF-8.
  if (util::utf8Length(name) > limit) return "닉네임이 너무 깁니다.";
  return nullptr;
}

// [name, partnerid] -> [1]: 100 gems.
util::Json changePname(CommandContext& c) {
  std::string name = c.args.text(1);
  if (const char* no = nameProblem(name, 18)) return util::Json::array({0, no});
  return withPartner(c, c.args.whole(2), [&](util::Json& r, util::Json& p, bool& save) {
    if (real(r, "ug") < kPartnerRenameGems) return util::Json::array({0, kMsgNoGems});
    spendGems(r, kPartnerRenameGems, c.server);
    p["name"] = name;
    save = true;
    return util::Json::array({1});
  });
}

long long renameWait(CommandContext& c, const util::Json& r) {
  long long last = num(r, "renamets");
  // A "renamets" of 0 means there has been no rename yet, so there is no wait. One day after a
  // rename, 604800 - 86400 = 518400 seconds remain; past the seventh day the result is held at 0.
  if (last == 0) return 0;
  return std::max(0LL, last + kRenameWait - c.server.nowSeconds());
}

// [0] -> [1, seconds until the next rename].
util::Json getRenameTsLeft(CommandContext& c) { return util::Json::array({1, renameWait(c, playerRecord(c))}); }

// [name] -> [1]: 200 gems, once in 7 days, a name nobody else has.
util::Json changeUname(CommandContext& c) {
  std::string name = c.args.text(1);
  if (const char* no = nameProblem(name, 18)) return util::Json::array({0, no});
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    // The wait, the name and the price are checked in this order within the transaction that saves
    // the record, and nothing is written before all three pass.
    if (renameWait(c, r) > 0) {
      result = util::Json::array({0, "닉네임은 7일에 한번만 변경 가능합니다"});
      return;
    }
    auto owner = c.state.playerByName(name);
    // The player's own present name is not treated as taken.
    if (owner && *owner != c.uid) {
      result = util::Json::array({0, "이미 사용 중인 닉네임입니다."});
      return;
    }
    if (real(r, "ug") < kRenameGems) {
      result = util::Json::array({0, kMsgNoGems});
      return;
    }
    spendGems(r, kRenameGems, c.server);
    r["uname"] = name;
    // Starts the wait that renameWait measures.
    r["renamets"] = c.server.nowSeconds();
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1});
  });
  return result;
}

// [text] -> [1]: at most 20 characters.
util::Json setUserSig(CommandContext& c) {
  std::string sig = c.args.text(1);
  // An empty signature is accepted, which clears the old one.
  if (util::utf8Length(sig) > 20) return util::Json::array({0, "서명이 너무 깁니다."});
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    r["sig"] = sig;  // the card reads it back with "getUserSig"
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1});
  });
  return result;
}

// The titles the player owns (player data "titles": a list of title ids).
std::vector<long long> ownedTitles(CommandContext& c) {
  std::vector<long long> out;
  if (auto text = c.state.data(c.uid, "titles")) {
    util::Json j = util::parseOrDiscarded(*text);
    // Missing data or text that is not a list gives no titles; ids of 0 or below are skipped.
    if (j.is_array())
      for (const auto& id : j)
        if (util::toInt(id) > 0) out.push_back(util::toInt(id));
  }
  return out;
}

// {} -> [1, [{chid}...]].
util::Json getAllChenghao(CommandContext& c) {
  playerRecord(c);
  util::Json list = util::Json::array();
  for (long long id : ownedTitles(c)) list.push_back({{"chid", id}});
  return util::Json::array({1, list});
}

// [chid, 0 for none] -> [1, the title now worn].
util::Json setChenghao(CommandContext& c) {
  long long chid = c.args.whole(1);
  auto owned = ownedTitles(c);
  // 0 skips the ownership check because it takes the title off.
  if (chid != 0 && std::find(owned.begin(), owned.end(), chid) == owned.end())
    return util::Json::array({0, "획득하지 않은 칭호입니다."});
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    r["nowchid"] = chid;
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, chid});
  });
  return result;
}

}  // namespace

void registerPartnerGrowthCommands(CommandGroup& g) {
  // The parameters must stand in the order in which the handlers read them: the first is c.args
  // index 1. For skillzhuanjingTen the locks are 2 to 6, the conditions 7 and the count 8, so
  // inserting a parameter shifts each index after it.
  g.add({"upPartner",
         upPartner,
         {whole("partnerid"), whole("tier")},
         "[1, PropString of the candidate bonus]: 20, 60 or 200 gems for tier 2, 3 or 4 from VIP 2, 5 or 8; "
         "[0, message] below the gate or without the gems"});
  g.add(
      {"upPartnerTen",
       upPartnerTen,
       {whole("partnerid"), text("conditions", 16), whole("count")},
       "[1, candidates run, trainings not run]: hero level x 500 gold per training run; the run stops at the "
       "first candidate that meets the ticked conditions"});
  g.add({"comfirmPartner",
         comfirmPartner,
         {whole("partnerid")},
         "[1]: the last candidate becomes the bonus in force; [0, message] when there is none"});
  g.add({"getoldzhuanjing", getoldzhuanjing, {whole("partnerid")}, "[1, the five mastery values in force]"});
  g.add(
      {"skillzhuanjing",
       skillzhuanjing,
       {whole("partnerid"), whole("lock1"), whole("lock2"), whole("lock3"), whole("lock4"), whole("lock5"),
        whole("zero")},
       "[1, five values]: one training from hero level 25, near(level / 5) x 5000 gold and 20 gems per kept "
       "value (lock 0)"});
  g.add(
      {"skillzhuanjingTen",
       skillzhuanjingTen,
       {whole("partnerid"), whole("lock1"), whole("lock2"), whole("lock3"), whole("lock4"), whole("lock5"),
        text("conditions", 16), whole("count")},
       "[1, results run, trainings not run]: each training priced as one; the run stops at the first result "
       "that meets the ticked conditions"});
  g.add({"comfirmzhuanjing",
         comfirmzhuanjing,
         {whole("partnerid")},
         "[1]: the pending mastery result becomes the values in force; [0, message] when there is none"});
  g.add(
      {"getPartnerskill",
       getPartnerskill,
       {whole("partnerid"), json("locks")},
       "[1, new skill string]: new skills in the open slots but the locked ones; free while the day's count "
       "is 3 or less, else floor(sqrt(count - 3)) x 10 x (1 + locks) gems"});
  g.add({"changePname",
         changePname,
         {text("name", 80), whole("partnerid")},
         "[1]: the partner's new name (1-18 characters) for 100 gems"});
  g.add(
      {"getRenameTsLeft", getRenameTsLeft, {whole("zero")}, "[1, seconds until the next rename is allowed]"});
  g.add({"changeUname",
         changeUname,
         {text("name", 80)},
         "[1]: the hero's new name (1-18 characters, not taken) for 200 gems, once in 7 days"});
  g.add({"setUserSig",
         setUserSig,
         {text("signature", 100)},
         "[1]: the card's signature (at most 20 characters)"});
  g.add({"getAllChenghao", getAllChenghao, {}, "[1, owned titles `{chid}`]"});
  g.add({"setChenghao",
         setChenghao,
         {whole("chid")},
         "[1, the title now worn]: an owned title, or 0 for none; [0, message] for a title not owned"});
}

}  // namespace devserver
