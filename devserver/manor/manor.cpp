// Manor commands: the state ("getMyBuildInfo"), building upgrades
// ("upBuild1", "upBuildOther"), research training ("upBuildSkill"), the
// three gem speed-ups ("quickBuilding", "quickBuild4", "quickBuild5") and
// mining with a partner ("setPartnerBuild", "getPartnerBuild"). Costs and
// times come from cfg_build and the research price table; every duration runs
// on the server's clock, and every price is worked out here from the time
// left, whatever the client showed.
#include <algorithm>
#include <cmath>
#include <random>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/manor/manor_state.h"
#include "devserver/partners.h"
#include "devserver/player.h"
#include "devserver/rewards.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/field_table.h"
#include "util/log.h"

namespace devserver {

namespace {

// Refusal texts, handed to declined(). The handlers refuse before they spend or save, so a refused
// command leaves the stored manor and player as they were.
const char* const kMsgBusy = "이미 건축 중인 건물이 있습니다.";
const char* const kMsgMaxLevel = "이미 최고 레벨입니다.";
const char* const kMsgCastleFirst = "메인성 레벨을 먼저 올려주세요.";
const char* const kMsgTrainClosed = "메인성 4레벨 개방";
const char* const kMsgMineClosed = "메인성 6레벨 개방";
const char* const kMsgNoMaterials = "재료가 부족합니다.";
const char* const kMsgNoGems = "젬이 부족합니다.";
const char* const kMsgNoGold = "금화가 부족합니다.";
const char* const kMsgNoBuilding = "가속할 건축이 없습니다.";
const char* const kMsgNoResearch = "가속할 연구가 없습니다.";
const char* const kMsgNoMining = "채굴 중인 광산이 없습니다.";
const char* const kMsgMiningRuns = "채굴이 아직 끝나지 않았습니다.";
const char* const kMsgUnknownResearch = "연구 정보를 찾을 수 없습니다.";
const char* const kMsgResearchLocked = "훈련장 레벨이 부족합니다.";
const char* const kMsgResearchCap = "최고 스킬 레벨에 도달했습니다.";
const char* const kMsgResearchRuns = "이미 훈련 중인 연구가 있습니다.";
const char* const kMsgNoPartner = "용병을 찾을 수 없습니다.";
const char* const kMsgPartnerFights = "출전중, 채광불가";
const char* const kMsgOneMiner = "최대 1명의 용병 채광 가능";
const char* const kMsgRareClosed = "광산 6레벨 개방";
const char* const kMsgBadVein = "잘못된 광맥입니다.";
const char* const kMsgNotMining = "채광 중인 용병이 아닙니다.";

constexpr long long kMaxLevel = 10;
// Slot 0 only keeps the index equal to the vein number; setPartnerBuild accepts just 1 and 2.
constexpr long long kMiningSeconds[3] = {0, 3600, 7200};  // by vein

// The research price and time by target level (gold, seconds, gems).
struct SkillCost {
  long long gold, seconds, gems;
};
// Indexed by the level being trained to, so a research at level s pays row s + 1. Row 0 is never
// charged. Going from 6 to 7 costs row 7: 10000000 gold, 28800 seconds and 20 gems, the first row
// with a gem price.
constexpr SkillCost kSkillCost[11] = {{0, 0, 0},
                                      {50000, 300, 0},
                                      {200000, 1800, 0},
                                      {500000, 3600, 0},
                                      {1000000, 7200, 0},
                                      {2000000, 14400, 0},
                                      {5000000, 21600, 0},
                                      {10000000, 28800, 20},
                                      {20000000, 43200, 40},
                                      {50000000, 86400, 80},
                                      {50000000, 172800, 200}};

std::string buildKey(int n) { return "build" + std::to_string(n); }

// Clamps what was stored, because building later serves as an index into build and build5type
// selects the yield. A stored building of 9 becomes 5, and a level of 12 becomes 10. End times and
// ids are taken unclamped.
ManorState fromJson(const util::Json& j) {
  ManorState m;
  for (int n = 1; n <= 5; ++n) m.build[n] = std::clamp(num(j, buildKey(n).c_str()), 0LL, kMaxLevel);
  m.building = std::clamp(num(j, "building"), 0LL, 5LL);
  m.buildEnd = num(j, "buildEnd");
  m.build4id = num(j, "build4id");
  m.build4End = num(j, "build4End");
  m.build5type = std::clamp(num(j, "build5type"), 0LL, 2LL);
  m.build5End = num(j, "build5End");
  m.partner = num(j, "partner");
  const util::Json& r = util::field(j, "research");
  if (r.is_object())
    for (auto it = r.begin(); it != r.end(); ++it) {
      // JSON object keys are text, so the id is converted back from its key. Entries whose id or
      // level is zero or below are dropped: an untrained research is simply absent from the map.
      long long id = util::toInt(util::Json(it.key())), lv = util::toInt(it.value());
      if (id > 0 && lv > 0) m.research[id] = std::min(lv, kMaxLevel);
    }
  return m;
}

// Writes the same keys fromJson reads. A field added to one must be added to the other, or it is
// lost at the next save.
util::Json toJson(const ManorState& m) {
  util::Json j = util::Json::object();
  for (int n = 1; n <= 5; ++n) j[buildKey(n)] = m.build[n];
  j["building"] = m.building;
  j["buildEnd"] = m.buildEnd;
  j["build4id"] = m.build4id;
  j["build4End"] = m.build4End;
  j["build5type"] = m.build5type;
  j["build5End"] = m.build5End;
  j["partner"] = m.partner;
  util::Json r = util::Json::object();
  for (const auto& [id, lv] : m.research) r[std::to_string(id)] = lv;
  j["research"] = r;
  return j;
}

// Raises the building under construction by one level, at most to 10, and frees the slot. Clearing
// building makes a second call do nothing, so one construction can't count twice.
void finishConstruction(ManorState& m) {
  if (m.building > 0) m.build[m.building] = std::min(kMaxLevel, m.build[m.building] + 1);
  m.building = m.buildEnd = 0;
}

void finishResearch(ManorState& m) {
  // Indexing the map creates a first-time research at 0, which this step then turns into level 1.
  if (m.build4id > 0) m.research[m.build4id] = std::min(kMaxLevel, m.research[m.build4id] + 1);
  m.build4id = m.build4End = 0;
}

// The state as the client reads it.
util::Json buildInfo(const ManorState& m, const util::Json& record, long long now) {
  util::Json j = util::Json::object();
  for (int n = 1; n <= 5; ++n) j[buildKey(n)] = m.build[n];
  j["building"] = m.building;
  // The client gets seconds left rather than an end time, so it doesn't depend on its own clock
  // agreeing with the server's. An idle slot reports 0.
  j["ts"] = m.building > 0 ? std::max(0LL, m.buildEnd - now) : 0;
  j["bname"] = util::toText(util::field(record, "uname")) + "의 영지";
  j["build4id"] = m.build4id;
  j["build4ts"] = m.build4id > 0 ? std::max(0LL, m.build4End - now) : 0;
  j["build5type"] = m.build5type;
  // A build5type above 0 with 0 seconds left means the mining is over but its yield hasn't been
  // collected yet.
  j["build5ts"] = m.build5type > 0 ? std::max(0LL, m.build5End - now) : 0;
  return j;
}

// What one command works on. The time is read once, so the checks, the new end times and the
// answer of a command agree on the same moment.
struct Manor {
  Player p;
  ManorState m;
  long long now = 0;
};

// Common start of the handlers: reads the hero and the manor, with constructions and trainings
// that have run out already applied. The result is a working copy, and changes last only once the
// handler saves them. If a handler refuses instead, nothing is lost, since the next load applies
// the same finished jobs again.
Manor load(CommandContext& c) {
  Manor x{loadHero(c), {}, c.server.nowSeconds()};
  x.m = loadManor(c.state, c.uid, x.now);
  return x;
}

util::Json info(const Manor& x) { return buildInfo(x.m, x.p.record, x.now); }

// Item ids 1 and 2 are gold and gems, which live in the player record; other ids are counted in
// the bag. This lets a cost list mix currencies and materials.
long long have(const Player& p, long long id) {
  if (id == 1) return num(p.record, "ucoin");
  if (id == 2) return num(p.record, "ug");
  return p.bag.count(id);
}

util::Json itemRecord(long long id, long long n) { return {{"itemid", id}, {"count", n}}; }

// The yield of a finished (or sped-up) mining: ore, and what the partner's main attribute favours;
// more at a higher mine level, twice as much from the rare vein.
util::Json mineYield(CommandContext& c, Manor& x) {
  // Stays 1 when the partner can't be found, so the mining still pays out. The clamp keeps the
  // value within rows 1 to 3 of kFavoured.
  long long mainp = 1;
  Partners partners = loadPartners(c.state, c.uid, x.p.record);
  if (const util::Json* pr = partners.find(x.m.partner)) mainp = std::clamp(num(*pr, "mainp"), 1LL, 3LL);
  // A level 6 mine on the rare vein gives (1 + 0.6) * 2 = 3.2. With an ore base of 10 and a spread
  // of 90 to 110 percent, that comes to 28 to 35 ore after rounding down.
  const double factor = (1 + 0.1 * static_cast<double>(x.m.build[5])) * (x.m.build5type == 2 ? 2 : 1);
  std::uniform_int_distribution<int> spread(90, 110);
  auto amount = [&](long long base) {
    return std::max(1LL, static_cast<long long>(std::floor(base * factor * spread(c.rng) / 100.0)));
  };
  // Item id and base amount by main attribute. Id 1 is gold, as in have(), which is why its base
  // is so much larger.
  static const long long kFavoured[4][2] = {{0, 0}, {3, 20}, {13, 2}, {1, 50000}};
  util::Json items = util::Json::array();
  // The ore and the favoured item each draw their own spread, so one can come out high and the
  // other low.
  for (auto [id, base] : {std::pair<long long, long long>{83, 10}, {kFavoured[mainp][0], kFavoured[mainp][1]}}) {
    long long n = amount(base);
    credit(x.p, id, n);
    items.push_back(itemRecord(id, n));
  }
  // Cleared only after the amounts are worked out, since the factor and the partner lookup read
  // these fields. With build5type at 0, a second collection is refused.
  x.m.build5type = x.m.build5End = 0;
  x.m.partner = 0;
  return items;
}

// Stores both halves of a command that moves goods. The callers run it inside a transaction, so
// that payment and manor change belong together.
void save(CommandContext& c, Manor& x) {
  savePlayerAndBag(c, x.p);
  saveManor(c.state, c.uid, x.m);
}

util::Json getMyBuildInfo(CommandContext& c) {
  Manor x = load(c);
  // Writes down the jobs that load just finished. The player is unchanged, so the manor alone is
  // saved.
  saveManor(c.state, c.uid, x.m);
  return util::Json::array({1, info(x)});
}

// Starts the next level of building n: the rules are checked first, then the price is read and
// compared with what the player has, and only then is it paid and the construction begun.
util::Json upgrade(CommandContext& c, int n) {
  util::Json result;
  c.state.transaction([&] {
    Manor x = load(c);
    const long long level = x.m.build[n];
    // The form return void(...) sets the result and leaves the lambda in one statement; the outer
    // function then returns it.
    if (x.m.building > 0) return void(result = declined(kMsgBusy));
    if (level >= kMaxLevel) return void(result = declined(kMsgMaxLevel));
    if (n == 4 && x.m.build[1] < 4) return void(result = declined(kMsgTrainClosed));
    if (n == 5 && x.m.build[1] < 6) return void(result = declined(kMsgMineClosed));
    // No other building may outgrow the castle: with a castle at level 5, a building at 5 is
    // refused and one at 4 may rise.
    if (n > 1 && level >= x.m.build[1]) return void(result = declined(kMsgCastleFirst));
    const util::Json* row = nullptr;
    for (const util::Json* r : tables::rows(c.server, "cfg_build"))
      if (num(*r, "id") == n && num(*r, "level") == level + 1) row = r;
    // Without a table row for the next level there is no price to charge, so the building counts
    // as fully built even below level 10.
    if (!row) return void(result = declined(kMsgMaxLevel));
    std::vector<std::pair<long long, long long>> cost;
    const std::string text = util::toText(util::field(*row, "cost"));
    size_t start = 0;
    // Splits a cost such as "1|5000,83|20" into the pairs (1, 5000) and (83, 20). The first comma
    // is at 6, so the second entry starts at 7. Entries without a bar, or with an id or count not
    // above zero, are skipped.
    while (start <= text.size()) {
      size_t end = text.find(',', start);
      std::string entry = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
      size_t bar = entry.find('|');
      if (bar != std::string::npos) {
        long long id = util::toInt(util::Json(entry.substr(0, bar)));
        long long count = util::toInt(util::Json(entry.substr(bar + 1)));
        if (id > 0 && count > 0) cost.emplace_back(id, count);
      }
      // Has to come before the step forward: npos + 1 wraps round to 0, and the loop would read
      // the text from the start again without end.
      if (end == std::string::npos) break;
      start = end + 1;
    }
    // The whole list is checked before the first payment, so a shortage in the last entry doesn't
    // leave the earlier ones spent.
    for (const auto& [id, count] : cost)
      if (have(x.p, id) < count) return void(result = declined(kMsgNoMaterials));
    util::Json spent = util::Json::array();
    for (const auto& [id, count] : cost) {
      // Gems are taken through spendGems, which also gets the server context; gold and materials
      // are a credit of a negative amount.
      if (id == 2)
        spendGems(x.p.record, count, c.server);
      else
        credit(x.p, id, -count);
      spent.push_back(itemRecord(id, count));
    }
    x.m.building = n;
    x.m.buildEnd = x.now + std::max(0LL, num(*row, "ts"));
    // A row with no building time is finished at once, so the answer already shows the new level
    // and an empty slot.
    if (x.m.buildEnd <= x.now) finishConstruction(x.m);
    save(c, x);
    result = util::Json::array({1, info(x), spent});
  });
  return result;
}

util::Json upBuild1(CommandContext& c) { return upgrade(c, 1); }

util::Json upBuildOther(CommandContext& c) {
  long long n = c.args.whole(1);
  // The castle has its own command, and the upper bound keeps n within the five buildings before
  // it is used as an index.
  if (n < 2 || n > 5) return declined(kMsgBadParam);
  return upgrade(c, static_cast<int>(n));
}

const util::Json* researchRow(CommandContext& c, long long id) {
  for (const util::Json* r : tables::rows(c.server, "cfg_research"))
    if (num(*r, "id") == id) return r;
  return nullptr;
}

// Starts training a research to its next level. The price comes from kSkillCost, while
// cfg_research supplies the conditions: the training ground level needed and the research that
// must come first.
util::Json upBuildSkill(CommandContext& c) {
  const long long id = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    Manor x = load(c);
    const util::Json* row = researchRow(c, id);
    if (!row) return void(result = declined(kMsgUnknownResearch));
    // Tests with count first, because indexing alone would insert a level 0 entry that a save
    // would then write out.
    const long long s = x.m.research.count(id) ? x.m.research[id] : 0;
    if (x.m.build[4] < num(*row, "needlv")) return void(result = declined(kMsgResearchLocked));
    // A research may reach the training ground's level but not pass it. The second test also keeps
    // s + 1 within the price table.
    if (s >= x.m.build[4] || s >= kMaxLevel) return void(result = declined(kMsgResearchCap));
    if (x.m.build4id > 0) return void(result = declined(kMsgResearchRuns));
    const long long pre = num(*row, "preid"), prelv = num(*row, "prelv");
    // A preid of 0 means no prerequisite. Otherwise the earlier research must have reached prelv,
    // with an untrained one counting as 0.
    if (pre > 0 && (x.m.research.count(pre) ? x.m.research[pre] : 0) < prelv) {
      const util::Json* p = researchRow(c, pre);
      return void(result = declined("이전 스킬 습득 필요 " + (p ? util::toText(util::field(*p, "name")) : "") + "+" +
                                    std::to_string(prelv)));
    }
    const SkillCost& cost = kSkillCost[s + 1];
    if (have(x.p, 1) < cost.gold) return void(result = declined(kMsgNoGold));
    if (have(x.p, 2) < cost.gems) return void(result = declined(kMsgNoGems));
    credit(x.p, 1, -cost.gold);
    spendGems(x.p.record, cost.gems, c.server);
    x.m.build4id = id;
    // Every row from 1 to 10 has a time above zero, so unlike upgrade this has no case that
    // finishes at once.
    x.m.build4End = x.now + cost.seconds;
    save(c, x);
    result = util::Json::array({1, info(x), cost.gold, cost.gems});
  });
  return result;
}

// A speed-up: the price of the time left, then the end at once.
util::Json speedUp(CommandContext& c, int kind) {
  // Kind 1 is the construction, 2 the research and 3 the mining. The kind picks the slot and its
  // end time; the price and the gem check are then the same for the three.
  util::Json result;
  c.state.transaction([&] {
    Manor x = load(c);
    long long end = 0;
    if (kind == 1) {
      if (x.m.building == 0) return void(result = declined(kMsgNoBuilding));
      end = x.m.buildEnd;
    } else if (kind == 2) {
      if (x.m.build4id == 0) return void(result = declined(kMsgNoResearch));
      end = x.m.build4End;
    } else {
      if (x.m.build5type == 0) return void(result = declined(kMsgNoMining));
      end = x.m.build5End;
    }
    // Load finishes due constructions and trainings but leaves a due mining in place. Speeding up
    // a mining that is already over therefore costs 0 gems and just collects it.
    const long long price = manorSpeedUpPrice(std::max(0LL, end - x.now));
    if (have(x.p, 2) < price) return void(result = declined(kMsgNoGems));
    spendGems(x.p.record, price, c.server);
    util::Json yielded;
    if (kind == 1) finishConstruction(x.m);
    if (kind == 2) finishResearch(x.m);
    // Runs before the save because it credits the player and empties the mining slot, and both
    // have to be stored.
    if (kind == 3) yielded = mineYield(c, x);
    save(c, x);
    // The gems charged go last, so the client debits what was charged.
    if (kind == 3)
      result = util::Json::array({1, info(x), yielded, price});
    else
      result = util::Json::array({1, info(x), price});
  });
  return result;
}

util::Json quickBuilding(CommandContext& c) { return speedUp(c, 1); }
util::Json quickBuild4(CommandContext& c) { return speedUp(c, 2); }
util::Json quickBuild5(CommandContext& c) { return speedUp(c, 3); }

util::Json setPartnerBuild(CommandContext& c) {
  const long long pid = c.args.whole(1), send = c.args.whole(2), vein = c.args.whole(3);
  util::Json result;
  c.state.transaction([&] {
    Manor x = load(c);
    // Zero calls the partner back; any other value sends one out.
    if (send == 0) {
      // The test for 0 matters when nobody is mining: a pid of 0 would otherwise match the empty
      // slot.
      if (x.m.partner == 0 || x.m.partner != pid) return void(result = declined(kMsgNotMining));
      // The end time isn't looked at, so calling back a partner whose mining is already over gives
      // up that yield too.
      x.m.partner = x.m.build5type = x.m.build5End = 0;  // called back: nothing is mined
      saveManor(c.state, c.uid, x.m);
      return void(result = util::Json::array({1, info(x)}));
    }
    if (vein != 1 && vein != 2) return void(result = declined(kMsgBadVein));
    if (x.m.build[1] < 6) return void(result = declined(kMsgMineClosed));
    if (vein == 2 && x.m.build[5] < 6) return void(result = declined(kMsgRareClosed));
    // A mining that is over but not collected still holds the slot, so its yield must be fetched
    // before another partner is sent.
    if (x.m.build5type > 0) return void(result = declined(kMsgOneMiner));
    Partners partners = loadPartners(c.state, c.uid, x.p.record);
    if (!partners.find(pid)) return void(result = declined(kMsgNoPartner));
    // A partner can't fight and mine at once; this is the check on the mining side.
    if (partners.fighting == pid) return void(result = declined(kMsgPartnerFights));
    x.m.partner = pid;
    x.m.build5type = vein;
    x.m.build5End = x.now + kMiningSeconds[vein];
    saveManor(c.state, c.uid, x.m);
    result = util::Json::array({1, info(x)});
  });
  return result;
}

util::Json getPartnerBuild(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Manor x = load(c);
    if (x.m.build5type == 0) return void(result = declined(kMsgNoMining));
    // An end time equal to now counts as over, the same as loadManor does for the other two slots.
    if (x.m.build5End > x.now) return void(result = declined(kMsgMiningRuns));
    util::Json items = mineYield(c, x);
    save(c, x);
    result = util::Json::array({1, info(x), items});
  });
  return result;
}

}  // namespace

// Rounds up twice, first to whole minutes and then to steps of six minutes at 10 gems each. 361
// seconds make 7 minutes, so 2 steps and 20 gems; a full hour costs 100. The cap of 1500 is
// reached at 15 hours.
long long manorSpeedUpPrice(long long seconds) {
  if (seconds <= 0) return 0;
  long long minutes = (seconds + 59) / 60;
  return std::min(1500LL, 10 * ((minutes + 5) / 6));
}

// A player without a stored manor gets a default ManorState, and so does one whose stored value
// isn't an object, with a warning logged. The finished jobs are applied to the returned copy
// alone; storing it is up to the caller.
ManorState loadManor(State& state, long long uid, long long now) {
  ManorState m;
  if (std::shared_ptr<const util::Json> j = state.dataJson(uid, "manor")) {
    if (j->is_object())
      m = fromJson(*j);
    else
      util::logWarn("devserver: the manor of player " + std::to_string(uid) + " is damaged; it starts anew");
  }
  // Mining is left out here because its yield needs the player, the bag and the partner, which
  // this function doesn't have. It waits for getPartnerBuild or quickBuild5.
  if (m.building > 0 && m.buildEnd <= now) finishConstruction(m);
  if (m.build4id > 0 && m.build4End <= now) finishResearch(m);
  return m;
}

void saveManor(State& state, long long uid, const ManorState& m) { state.setDataJson(uid, "manor", toJson(m)); }

// Lists the research levels as "id|level" pairs, for example "101|3,205|1", and is empty when
// nothing is trained. A training that has run out by now is included at its new level, even if no
// manor command has saved it yet.
std::string manorResearchText(State& state, long long uid, long long now) {
  std::string out;
  for (const auto& [id, lv] : loadManor(state, uid, now).research)
    out += (out.empty() ? "" : ",") + std::to_string(id) + "|" + std::to_string(lv);
  return out;
}

// The partner is still reported after the mining time has run out, until the yield is collected or
// the partner is called back; 0 means nobody is mining.
long long manorPartner(State& state, long long uid, long long now) { return loadManor(state, uid, now).partner; }

// The declared parameters must keep the order the handlers read them in, counted from 1:
// setPartnerBuild takes partnerid as whole(1), send as whole(2) and vein as whole(3).
void registerManorCommands(CommandGroup& g) {
  const std::string info =
      "BuildInfo {build1..build5, building, ts, bname, build4id, build4ts, build5type, build5ts}";
  g.add({"getMyBuildInfo", getMyBuildInfo, {}, "[1, " + info + "]: finished constructions and trainings applied"});
  g.add({"upBuild1", upBuild1, {},
         "[1, BuildInfo, ItemRecords spent]: the main castle's next level from cfg_build; [0, message] while "
         "another building is built, at level 10 or without the materials"});
  g.add({"upBuildOther", upBuildOther, {whole("building")},
         "[1, BuildInfo, ItemRecords spent]: building 2-5, at most the main castle's level (the training ground "
         "from castle level 4, the mine from 6)"});
  g.add({"upBuildSkill", upBuildSkill, {whole("id")},
         "[1, BuildInfo, gold spent, gems spent]: a research of cfg_research trained to its next level (at most "
         "the training ground's level), one at a time, its prerequisite met"});
  g.add({"quickBuilding", quickBuilding, {},
         "[1, BuildInfo, gems spent]: the construction ends now for 10 gems per started six minutes left (at "
         "most 1500)"});
  g.add({"quickBuild4", quickBuild4, {}, "[1, BuildInfo, gems spent]: the research ends now, priced the same"});
  g.add({"quickBuild5", quickBuild5, {},
         "[1, BuildInfo, ItemRecords yielded, gems spent]: the mining ends now, priced the same, its yield granted"});
  g.add({"setPartnerBuild", setPartnerBuild, {whole("partnerid"), whole("send"), whole("vein")},
         "[1, BuildInfo]: send 1 puts a resting partner to a vein (1 normal, 1 hour; 2 rare from mine level 6, 2 "
         "hours); send 0 calls the mining partner back without yield"});
  g.add({"getPartnerBuild", getPartnerBuild, {},
         "[1, BuildInfo, ItemRecords yielded]: a finished mining collected: ore and what the partner's main "
         "attribute favours, 10 % more per mine level, twice from the rare vein"});
}

}  // namespace devserver
