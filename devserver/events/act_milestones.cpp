// Charge milestones claimed one by one: "getAct48*" (six milestones with
// gems) and "getAct50*" (milestones and rewards named by the server). The
// charged total is the player's `vippay`, the server's only record of charged
// gems; the claims are kept per run in player_data "act48" and "act50".
#include <fmt/format.h>

#include <array>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/events/events.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgClaimed = "이미 수령한 보상입니다.";
const char* const kMsgShort = "충전 금액이 부족합니다.";
const char* const kMsgBad = "잘못된 보상 단계입니다.";

// Paired by index with k48Gems: milestone 4 needs 5000 charged gems and grants 1000 of item 2.
// Claims are stored by position, so reordering or inserting entries during a run would attach
// existing claims to other milestones.
const std::array<long long, 6> k48Rungs = {500, 1000, 3000, 5000, 10000, 20000};
const std::array<long long, 6> k48Gems = {100, 200, 600, 1000, 2000, 4000};
struct Milestone50 {
  long long threshold;
  Grant reward;
};
// The position here picks the stored flag (c1 to c3), while the threshold is what the player sends
// and the key of the reward map. Thresholds must therefore stay distinct, because the lookup stops
// at the first match.
const std::array<Milestone50, 3> k50 = {{
    {500, {{2, 50}, {3, 200}}},
    {1000, {{2, 100}, {13, 2}}},
    {3000, {{2, 300}, {43, 1}}},
}};

// The claimed flags of this run, 1-based.
std::vector<long long> flags(CommandContext& c, const char* key, size_t n) {
  // Index 0 is left unused so that out[k] matches key "ck". A record stamped with another run
  // yields all zeros, which is how claims start again without the old record being deleted.
  util::Json s = playerData(c, key);
  std::vector<long long> out(n + 1, 0);
  if (util::toInt(util::field(s, "run")) != runStart(c)) return out;
  for (size_t k = 1; k <= n; ++k) out[k] = util::toInt(util::field(s, fmt::format("c{}", k).c_str())) ? 1 : 0;
  return out;
}

// The vector's size decides which keys are written, so pass the full one from flags() with the new
// claim set. Stamping the current run is what makes flags() accept the record later.
void saveFlags(CommandContext& c, const char* key, const std::vector<long long>& f) {
  util::Json s = {{"run", runStart(c)}};
  for (size_t k = 1; k < f.size(); ++k) s[fmt::format("c{}", k)] = f[k];
  setPlayerData(c, key, s);
}

util::Json milestoneRecord(long long total, const std::vector<long long>& f) {
  util::Json r = {{"v1", total}};
  // The total occupies v1, so each flag moves up by one: milestone 1 is sent as v2 and milestone 6
  // as v7.
  for (size_t k = 1; k < f.size(); ++k) r[fmt::format("v{}", k + 1)] = f[k];
  return r;
}

// Claims milestone k (1-based) of threshold t with the grant.
util::Json claim(CommandContext& c, const char* key, size_t n, size_t k, long long t, const Grant& g) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    std::vector<long long> f = flags(c, key, n);
    if (f[k]) {
      result = declined(kMsgClaimed);
      return;
    }
    // Only this milestone's own threshold counts, so reached milestones can be claimed in any
    // order. With 3200 charged, milestones 1 to 3 of "act48" are open and 4 is refused; an exact
    // match is enough.
    if (chargedGems(p) < t) {
      result = declined(kMsgShort);
      return;
    }
    util::Json granted = credit(p, g);
    f[k] = 1;
    savePlayerAndBag(c, p);
    saveFlags(c, key, f);
    result = util::Json::array({1, milestoneRecord(chargedGems(p), f), granted});
  });
  return result;
}

util::Json getAct48Info(CommandContext& c) {
  return util::Json::array({1, milestoneRecord(chargedGems(loadHero(c)), flags(c, "act48", k48Rungs.size()))});
}

util::Json getAct48Reward(CommandContext& c) {
  const long long k = c.args.whole(1);
  // The check has to precede the subtraction: 0 would otherwise become a huge index once converted
  // to size_t.
  if (k < 1 || k > static_cast<long long>(k48Rungs.size())) return declined(kMsgBad);
  const size_t i = static_cast<size_t>(k - 1);
  return claim(c, "act48", k48Rungs.size(), static_cast<size_t>(k), k48Rungs[i], {{2, k48Gems[i]}});
}

util::Json getAct50Info(CommandContext& c) {
  util::Json map = util::Json::object();
  for (const Milestone50& m : k50) map[std::to_string(m.threshold)] = itemRecords(m.reward);
  return util::Json::array({1, milestoneRecord(chargedGems(loadHero(c)), flags(c, "act50", k50.size())), map});
}

util::Json getAct50Reward(CommandContext& c) {
  const long long t = c.args.whole(1);
  // The argument is a threshold, not a milestone number: 1000 matches i = 1, so claim() gets k = 2
  // and the flag appears as v3. A value between thresholds, such as 700, is refused.
  for (size_t i = 0; i < k50.size(); ++i)
    if (k50[i].threshold == t) return claim(c, "act50", k50.size(), i + 1, t, k50[i].reward);
  return declined(kMsgBad);
}

// The display pages: the five milestones of charged gems "9" to "300", each reached or not.
const std::array<const char*, 5> kPageKeys = {"9", "30", "90", "150", "300"};
// Matched by index to kPageKeys, so both arrays must keep the same order.
const std::array<Grant, 5> kPageRewards = {{
    {{3, 50}},
    {{3, 100}, {1, 100000}},
    {{13, 2}, {1, 200000}},
    {{13, 4}, {10, 50}},
    {{43, 1}, {13, 8}},
}};

// A flag here means reached, not claimed, and nothing is saved. The keys double as thresholds
// through std::stoll, which throws on text that doesn't start with a number. A total of 100 sets
// "9", "30" and "90" to 1 and leaves "150" and "300" at 0.
util::Json displayPage(CommandContext& c) {
  const long long total = chargedGems(loadHero(c));
  util::Json flagsOut = util::Json::object(), map = util::Json::object();
  for (size_t k = 0; k < kPageKeys.size(); ++k) {
    flagsOut[kPageKeys[k]] = total >= std::stoll(kPageKeys[k]) ? 1 : 0;
    map[kPageKeys[k]] = itemRecords(kPageRewards[k]);
  }
  return util::Json::array({1, flagsOut, map, fmt::format("누적 충전 {}젬", total)});
}

util::Json getAct12030Info(CommandContext& c) { return displayPage(c); }
util::Json getAct12130Info(CommandContext& c) { return displayPage(c); }
util::Json getAct30Info(CommandContext& c) { return displayPage(c); }

util::Json getAct45Info(CommandContext& c) {
  return util::Json::array({1, util::Json{{"v9", chargedGems(loadHero(c))}}});
}

}  // namespace

void registerActMilestoneCommands(CommandGroup& g) {
  const char* page = "[1, flags {\"9\", \"30\", \"90\", \"150\", \"300\"}: 1 when the charged gems reach it, reward map by the "
                     "same keys, text]";
  g.add({"getAct12030Info", getAct12030Info, {}, page});
  g.add({"getAct12130Info", getAct12130Info, {}, page});
  g.add({"getAct30Info", getAct30Info, {}, page});
  g.add({"getAct45Info", getAct45Info, {}, "[1, {v9: charged gems}]"});
  g.add({"getAct48Info", getAct48Info, {}, "[1, {v1: charged gems (`vippay`), v2..v7: milestones 1-6 claimed}]"});
  g.add({"getAct48Reward", getAct48Reward, {whole("milestone")},
         "[1, state record, granted ItemRecord list]: the gems of milestone 1-6 (500-20000 charged), once per run; "
         "[0, message] below it, claimed or not 1-6"});
  g.add({"getAct50Info", getAct50Info, {},
         "[1, {v1: charged gems, v2..v4: claimed}, reward map {\"500\", \"1000\", \"3000\": ItemRecord list}]"});
  g.add({"getAct50Reward", getAct50Reward, {whole("threshold")},
         "[1, state record, granted ItemRecord list]: a milestone by its threshold, once per run; [0, message] below "
         "it, claimed or not a threshold"});
}

}  // namespace devserver
