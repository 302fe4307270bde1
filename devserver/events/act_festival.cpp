// The festival collections: the holiday foods ("getChihuoInfo",
// "getChihuoComb", "getChihuoReward") and the national-day collectibles
// ("getGuoqingInfo", "getGuoqingComb", "getGuoqingReward"). The player finds
// one collectible of a kind drawn by the server's generator for every hour of
// the event; the counts are kept in player_data ("act6", "act8").
#include <algorithm>
#include <array>
#include <random>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/events.h"
#include "devserver/events/event_rules.h"
#include "devserver/inventory.h"
#include "devserver/rewards.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

// The two collections run the same three routines, info, combine and handIn. They differ only in
// the Collection passed in, so a change to a routine affects both festivals.
const char* const kMsgShort = "수집품이 부족합니다.";
const char* const kMsgBadComb = "잘못된 조합입니다.";
const char* const kMsgBadKind = "잘못된 수집품입니다.";
constexpr long long kHour = 3600;
// Caps one catch-up at 720 draws, however long the player stayed away.
constexpr long long kMaxHoursCounted = 24 * 30;  // one event's length

// The key selects the stored record, so the counts and clock of one festival never touch the
// other's.
struct Collection {
  const char* key;
  long long item35, count35;  // the hand-in reward of kinds 3 and 5 (kinds 1, 2, 4: 50000 gold)
};
constexpr Collection kFoods{"act6", 8, 200};
constexpr Collection kNational{"act8", 12, 5};

// Combination n takes one of each kind 1..needs[n] and gives its reward.
struct Combination {
  int kinds;
  long long item, count;
};
// Combination 2, for example, is {4, 8, 500}: it takes one each of kinds 1 to 4, leaves kind 5
// alone and credits 500 of item 8.
constexpr std::array<Combination, 3> kCombinations = {{{3, 1, 200000}, {4, 8, 500}, {5, 3, 300}}};

// The counts with the hours since the last look counted in; saved.
std::array<long long, 5> loadCounts(CommandContext& c, const Collection& k) {
  // A missing record reads as an empty object, which gives five zero counts and a clock that
  // starts now.
  util::Json s = util::parseOrDiscarded(c.state.data(c.uid, k.key).value_or("{}"));
  std::array<long long, 5> counts{};
  const util::Json& list = util::field(s, "counts");
  // A short or missing list is filled with zeros and a negative count is raised to zero, so
  // callers can rely on five counts of at least 0.
  for (size_t i = 0; i < 5; ++i)
    counts[i] = list.is_array() && i < list.size() ? std::max(0LL, util::toInt(list[i])) : 0;
  const long long now = c.server.nowSeconds();
  // A stored time later than the server's clock is pulled back to now, so the hours below cannot
  // be negative.
  long long since = s.contains("ts") ? std::min(util::toInt(s["ts"]), now) : now;
  const long long hours = (now - since) / kHour;
  std::uniform_int_distribution<int> kind(0, 4);
  for (long long h = 0; h < std::min(hours, kMaxHoursCounted); ++h) ++counts[static_cast<size_t>(kind(c.rng))];
  // Only whole hours are used up. With ts 10000 and now 18000, two hours are drawn and ts becomes
  // 17200, so the remaining 800 seconds count towards the next find. Hours above the cap are
  // passed over here too and are not drawn later.
  since += hours * kHour;
  // Written even when no hour has passed, because the first look must store its time for later
  // hours to be measured from.
  c.state.setData(c.uid, k.key, util::Json({{"counts", counts}, {"ts", since}}).dump());
  return counts;
}

// Replaces the counts alone and keeps the ts that loadCounts has just stored. Call it after
// loadCounts in the same transaction; a record without ts would restart the clock at the next
// look.
void saveCounts(CommandContext& c, const Collection& k, const std::array<long long, 5>& counts) {
  util::Json s = util::parseOrDiscarded(c.state.data(c.uid, k.key).value_or("{}"));
  if (!s.is_object()) s = util::Json::object();
  s["counts"] = counts;
  c.state.setData(c.uid, k.key, s.dump());
}

util::Json info(CommandContext& c, const Collection& k) {
  util::Json result;
  // Even this query draws finds and writes the record, hence the transaction.
  c.state.transaction([&] { result = util::Json::array({1, loadCounts(c, k), daysLeftText(c)}); });
  return result;
}

// [combination 1-3] -> [1, granted list]
util::Json combine(CommandContext& c, const Collection& k) {
  const long long n = c.args.whole(1);
  if (n < 1 || n > 3) return declined(kMsgBadComb);
  util::Json result;
  c.state.transaction([&] {
    std::array<long long, 5> counts = loadCounts(c, k);
    const Combination& m = kCombinations[static_cast<size_t>(n - 1)];
    // Every kind is checked before any is taken, so a refusal leaves the counts as loadCounts
    // stored them.
    for (int i = 0; i < m.kinds; ++i)
      if (counts[static_cast<size_t>(i)] < 1) {
        result = declined(kMsgShort);
        return;
      }
    for (int i = 0; i < m.kinds; ++i) --counts[static_cast<size_t>(i)];
    Player p = loadHero(c);
    util::Json granted = util::Json::array();
    credit(p, m.item, m.count, granted);
    savePlayerAndBag(c, p);
    saveCounts(c, k, counts);
    result = util::Json::array({1, granted});
  });
  return result;
}

// [kind 1-5] -> [1, granted list]: one collectible handed in.
util::Json handIn(CommandContext& c, const Collection& k) {
  const long long kind = c.args.whole(1);
  if (kind < 1 || kind > 5) return declined(kMsgBadKind);
  util::Json result;
  c.state.transaction([&] {
    std::array<long long, 5> counts = loadCounts(c, k);
    // A reference into the array, so the decrement below reaches saveCounts.
    long long& have = counts[static_cast<size_t>(kind - 1)];
    if (have < 1) {
      result = declined(kMsgShort);
      return;
    }
    --have;
    Player p = loadHero(c);
    util::Json granted = util::Json::array();
    if (kind == 3 || kind == 5)
      credit(p, k.item35, k.count35, granted);
    else
      credit(p, 1, 50000, granted);
    savePlayerAndBag(c, p);
    saveCounts(c, k, counts);
    result = util::Json::array({1, granted});
  });
  return result;
}

util::Json getChihuoInfo(CommandContext& c) { return info(c, kFoods); }
util::Json getChihuoComb(CommandContext& c) { return combine(c, kFoods); }
util::Json getChihuoReward(CommandContext& c) { return handIn(c, kFoods); }
util::Json getGuoqingInfo(CommandContext& c) { return info(c, kNational); }
util::Json getGuoqingComb(CommandContext& c) { return combine(c, kNational); }
util::Json getGuoqingReward(CommandContext& c) { return handIn(c, kNational); }

}  // namespace

void registerFestivalCommands(CommandGroup& g) {
  // Both festivals share these two texts because kCombinations serves both; the hand-in texts
  // differ with item35 and count35. The amounts are written out by hand, so change them together
  // with the tables.
  const char* infoDoc = "[1, five counts, time text]: one collectible of a random kind for every hour of the event";
  const char* combDoc =
      "[1, granted list]: combination 1 (kinds 1-3, 200000 gold), 2 (kinds 1-4, 500 fame) or 3 (all five, 300 "
      "stones), one of each kind taken; [0, message] short or a combination not 1-3";
  g.add({"getChihuoInfo", getChihuoInfo, {}, infoDoc});
  g.add({"getChihuoComb", getChihuoComb, {whole("combination")}, combDoc});
  g.add({"getChihuoReward", getChihuoReward, {whole("kind")},
         "[1, granted list]: one of kind 1-5 handed in (kinds 1, 2, 4: 50000 gold; 3, 5: 200 fame); [0, message] "
         "none of it or a kind not 1-5"});
  g.add({"getGuoqingInfo", getGuoqingInfo, {}, infoDoc});
  g.add({"getGuoqingComb", getGuoqingComb, {whole("combination")}, combDoc});
  g.add({"getGuoqingReward", getGuoqingReward, {whole("kind")},
         "[1, granted list]: one of kind 1-5 handed in (kinds 1, 2, 4: 50000 gold; 3, 5: 5 gem boxes); [0, "
         "message] none of it or a kind not 1-5"});
}

}  // namespace devserver
