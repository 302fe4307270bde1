// The roulettes: the medal wheel ("getAct13Info", "getAct13Free",
// "getAct13Vip", "getAct13Vip10" and the medal exchange "Act13changexz") and
// the configured wheel ("getAct2001Cfg", "getAct2001Info", "getAct2001Reward").
// Each player's counts are kept per server day in player_data ("act13",
// "act2001"); the medals, the lamps and the rune progress last across days.
// Sectors are drawn by the server's generator.
#include <algorithm>
#include <array>
#include <random>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/events.h"
#include "devserver/events/event_rules.h"
#include "devserver/fields.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/rewards.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNoFree = "무료 룰렛 횟수를 모두 사용했습니다.";
const char* const kMsgFreeFirst = "무료 횟수를 먼저 소진하세요!";
const char* const kMsgRareUsed = "오늘의 레어 테이블 횟수를 모두 사용했습니다.";
const char* const kMsgNoMedals = "룰렛 메달이 부족합니다.";
const char* const kMsgNotForExchange = "교환할 수 없는 항목입니다.";

constexpr long long kFreeADay = 2, kSpinPrice = 200, kTenPrice = 1900, kRareCap = 10;

void creditPrize(Player& p, long long item, long long n, util::Json& granted) {
  credit(p, item, n);
  // One record a prize: the ten-spin lists every round, the same prize as often as it came.
  granted.push_back(util::Json{{"itemid", item}, {"count", n}});
}

// ---------------------------------------------------------------- the medal wheel
struct RoulettePrize {
  long long item, count;
  int weight;
};
// The sectors 1-6 of the two wheels, as the dialog labels them.
constexpr std::array<RoulettePrize, 6> kFreeWheel = {
    {{1, 100000, 10}, {12, 2, 25}, {11, 1, 20}, {13, 1, 15}, {4, 1, 10}, {8, 50, 20}}};
constexpr std::array<RoulettePrize, 6> kRareWheel = {
    {{8, 150, 30}, {3, 150, 30}, {11, 2, 15}, {8, 500, 10}, {3, 500, 10}, {4, 2, 5}}};

int drawSector(const std::array<RoulettePrize, 6>& wheel, std::mt19937& rng) {
  std::discrete_distribution<int> d(
      {static_cast<double>(wheel[0].weight), static_cast<double>(wheel[1].weight),
       static_cast<double>(wheel[2].weight), static_cast<double>(wheel[3].weight),
       static_cast<double>(wheel[4].weight), static_cast<double>(wheel[5].weight)});
  return d(rng) + 1;
}

// Today's record: used free spins and rare single spins renewed each server day; the medals kept.
util::Json wheelRecord(CommandContext& c) {
  util::Json s = playerData(c, "act13");
  if (num(s, "day") != serverDay(c)) {
    s["day"] = serverDay(c);
    s["used"] = 0;
    s["count"] = 0;
  }
  for (const char* k : {"used", "count", "medals"}) s[k] = std::max(0LL, num(s, k));
  return s;
}

util::Json getAct13Info(CommandContext& c) {
  util::Json s = wheelRecord(c);
  return util::Json::array({1, num(s, "used"), num(s, "count"), num(s, "medals"), kFreeADay, daysLeftText(c)});
}

// kind 0: a free spin, 1: a rare single spin for 200 gems, 2: ten rare spins for 1900 gems.
util::Json spin13(CommandContext& c, int kind) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json s = wheelRecord(c);
    const bool freeLeft = num(s, "used") < kFreeADay;
    if (kind == 0 && !freeLeft) {
      result = declined(kMsgNoFree);
      return;
    }
    if (kind > 0 && freeLeft) {
      result = declined(kMsgFreeFirst);
      return;
    }
    if (kind == 1 && num(s, "count") >= kRareCap) {
      result = declined(kMsgRareUsed);
      return;
    }
    if (kind > 0 && !spendGems(p.record, kind == 1 ? kSpinPrice : kTenPrice, c.server)) {
      result = declined(kMsgNoGems);
      return;
    }
    const auto& wheel = kind == 0 ? kFreeWheel : kRareWheel;
    util::Json granted = util::Json::array();
    int first = 0;
    for (int i = 0; i < (kind == 2 ? 10 : 1); ++i) {
      const int sector = drawSector(wheel, c.rng);
      if (first == 0) first = sector;
      creditPrize(p, wheel[sector - 1].item, wheel[sector - 1].count, granted);
    }
    long long medals = kind == 2 ? 10 : 1;
    if (kind == 2) {
      // The ten-spin's bonus: 100 stones and one more medal, told by the dialog, not listed.
      util::Json bonus = util::Json::array();
      creditPrize(p, 3, 100, bonus);
      medals += 1;
    }
    s["medals"] = num(s, "medals") + medals;
    if (kind == 0) s["used"] = num(s, "used") + 1;
    if (kind == 1) s["count"] = num(s, "count") + 1;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act13", s.dump());
    result = util::Json::array({1, granted, first});
  });
  return result;
}

util::Json getAct13Free(CommandContext& c) { return spin13(c, 0); }
util::Json getAct13Vip(CommandContext& c) { return spin13(c, 1); }
util::Json getAct13Vip10(CommandContext& c) { return spin13(c, 2); }

// [medal cost] -> [1, [ItemRecord]]: the four fixed rewards by their medal cost.
util::Json Act13changexz(CommandContext& c) {
  struct Row {
    long long cost, item, count;
  };
  static constexpr Row kRows[] = {{10, 10, 5}, {30, 9, 20}, {50, 11, 3}, {100, 8, 1000}};
  const long long cost = c.args.whole(1);
  const Row* row = nullptr;
  for (const Row& r : kRows)
    if (r.cost == cost) row = &r;
  if (!row) return declined(kMsgNotForExchange);
  util::Json result;
  c.state.transaction([&] {
    util::Json s = wheelRecord(c);
    if (num(s, "medals") < row->cost) {
      result = declined(kMsgNoMedals);
      return;
    }
    Player p = loadHero(c);
    util::Json granted = util::Json::array();
    creditPrize(p, row->item, row->count, granted);
    s["medals"] = num(s, "medals") - row->cost;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act13", s.dump());
    result = util::Json::array({1, granted});
  });
  return result;
}

// ---------------------------------------------------------------- the configured wheel
// Sector i's prize (item, count), sent as the wheel's reward map: the dialog stops at the sector whose
// prize was won, so each sector holds a prize of its own.
constexpr std::array<std::array<long long, 2>, 6> kRewards2001 = {
    {{3, 50}, {8, 30}, {9, 100}, {3, 80}, {8, 200}, {9, 150}}};
constexpr int kWeights2001[6] = {30, 25, 20, 12, 8, 5};
constexpr std::array<long long, 4> kPrices2001 = {50, 100, 150, 200};
constexpr std::array<long long, 3> kRunes2001 = {10, 20, 30};
constexpr long long kFree2001ADay = 1, kFragmentsASpin = 5;

util::Json getAct2001Cfg(CommandContext&) {
  util::Json map = util::Json::object();
  for (size_t i = 0; i < kRewards2001.size(); ++i)
    map[std::to_string(i + 1)] = util::Json::array({kRewards2001[i][0], kRewards2001[i][1]});
  util::Json prices = util::Json::array(), runes = util::Json::array();
  for (long long p : kPrices2001) prices.push_back(p);
  for (long long r : kRunes2001) runes.push_back(r);
  return util::Json::array({1, map, prices, runes});
}

// v1 lamps, v2 free spins left, v3 fragments since the last rune step, v4 rune steps, v5 paid spins today.
util::Json record2001(CommandContext& c) {
  util::Json s = playerData(c, "act2001");
  if (num(s, "day") != serverDay(c)) {
    s["day"] = serverDay(c);
    s["v2"] = kFree2001ADay;
    s["v5"] = 0;
  }
  for (const char* k : {"v1", "v2", "v3", "v4", "v5"}) s[k] = std::max(0LL, num(s, k));
  s["v1"] = std::min(6LL, num(s, "v1"));
  return s;
}

util::Json publicRoulette(const util::Json& s) {
  return {{"v1", num(s, "v1")},
          {"v2", num(s, "v2")},
          {"v3", num(s, "v3")},
          {"v4", num(s, "v4")},
          {"v5", num(s, "v5")}};
}

util::Json getAct2001Info(CommandContext& c) { return util::Json::array({1, publicRoulette(record2001(c))}); }

// {} -> [1, [[item, count], ...]]: a free spin or one at the price of the day's step; each spin lights a
// lamp and gathers rune fragments; the spin that lights the sixth lamp wins its prize twice, and the
// next one puts the lamps out.
util::Json getAct2001Reward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json s = record2001(c);
    if (num(s, "v2") > 0) {
      s["v2"] = num(s, "v2") - 1;
    } else {
      const long long step = num(s, "v5");
      const long long price =
          step < static_cast<long long>(kPrices2001.size()) ? kPrices2001[step] : kPrices2001.back();
      if (!spendGems(p.record, price, c.server)) {
        result = declined(kMsgNoGems);
        return;
      }
      s["v5"] = step + 1;
    }
    const long long lamps = num(s, "v1") >= 6 ? 0 : num(s, "v1") + 1;
    std::discrete_distribution<int> d(std::begin(kWeights2001), std::end(kWeights2001));
    const auto& prize = kRewards2001[d(c.rng)];
    util::Json granted = util::Json::array(), prizes = util::Json::array();
    for (int i = 0; i < (lamps == 6 ? 2 : 1); ++i) {
      creditPrize(p, prize[0], prize[1], granted);
      prizes.push_back(util::Json::array({prize[0], prize[1]}));
    }
    s["v1"] = lamps;
    long long fragments = num(s, "v3") + kFragmentsASpin, steps = num(s, "v4");
    for (;;) {
      const long long need =
          steps < static_cast<long long>(kRunes2001.size()) ? kRunes2001[steps] : kRunes2001.back();
      if (fragments < need) break;
      fragments -= need;
      ++steps;
    }
    s["v3"] = fragments;
    s["v4"] = steps;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act2001", s.dump());
    result = util::Json::array({1, prizes});
  });
  return result;
}

}  // namespace

void registerRouletteCommands(CommandGroup& g) {
  g.add({"getAct13Info",
         getAct13Info,
         {},
         "[1, free spins used today, rare single spins today, medals, free spins a day (2), time text]"});
  g.add({"getAct13Free",
         getAct13Free,
         {},
         "[1, prize list, sector 1-6]: a free spin of the small-prize wheel and a medal; [0, message] when "
         "today's free spins are used"});
  g.add({"getAct13Vip",
         getAct13Vip,
         {},
         "[1, prize list, sector 1-6]: a rare-table spin for 200 gems and a medal, 10 a day; [0, message] "
         "while "
         "free spins are left, at the cap or short of gems"});
  g.add(
      {"getAct13Vip10",
       getAct13Vip10,
       {},
       "[1, prize list of ten, sector of the first]: ten rare-table spins for 1900 gems, 10 medals, and the "
       "bonus of 100 stones and a medal; [0, message] while free spins are left or short of gems"});
  g.add(
      {"Act13changexz",
       Act13changexz,
       {whole("cost")},
       "[1, [ItemRecord]]: medals for a reward (10: item 10 x5, 30: item 9 x20, 50: item 11 x3, 100: item 8 "
       "x1000); [0, message] for another cost or short of medals"});
  g.add({"getAct2001Cfg",
         getAct2001Cfg,
         {},
         "[1, reward map \"1\"-\"6\" -> [item, count], price list 50/100/150/200, rune list 10/20/30]"});
  g.add({"getAct2001Info",
         getAct2001Info,
         {},
         "[1, {v1 lamps 0-6, v2 free spins left (1 a day), v3 rune fragments, v4 rune steps, v5 paid spins "
         "today}]"});
  g.add({"getAct2001Reward",
         getAct2001Reward,
         {},
         "[1, [[item, count], ...]]: a free or paid spin (the price rises with each paid spin of the day), a "
         "lamp and 5 rune fragments; the sixth lamp doubles the prize; [0, message] short of gems"});
}

}  // namespace devserver
