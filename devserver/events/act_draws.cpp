// Wishes and draws: the couple wish ("getAct37Info", "getAct37Reward1",
// "getAct37Reward2"), the search ("getSearchTimes", "doSearchGem",
// "doSearchCoin") and the jackpot draw ("getAct64Info", "getAct64Reward").
// Each player's counts are kept per server day in player_data ("act37",
// "act1", "act64"); the jackpot is the server's own (player_data of 0). Prizes
// are drawn by the server's generator.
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

const char* const kMsgPointsFull = "기원치가 가득찼습니다, 보상을 수령하세요";
const char* const kMsgPointsShort = "기원치 부족, 수령 불가";
const char* const kMsgNoSearch = "탐색 가능 횟수가 없습니다.";
const char* const kMsgNoDraw = "오늘의 참가 횟수를 모두 사용했습니다.";

constexpr long long kWishPrice = 150, kDrawPrice = 50, kSearchesADay = 10, kJackpotStart = 10000;

// ---------------------------------------------------------------- the couple wish
long long freeWishes(long long vip) {
  if (vip >= 15) return 6;
  if (vip >= 11) return 5;
  if (vip >= 8) return 4;
  if (vip >= 5) return 3;
  if (vip >= 1) return 2;
  return 1;
}

struct Prize {
  long long item, count;
};
// The eleven prizes of the help page: element crystals, stones, a gem pouch, boss tickets, fame, fragments, runes.
constexpr std::array<Prize, 11> kWishPrizes = {{{51, 2}, {52, 2}, {53, 2}, {54, 2}, {3, 50}, {12, 1}, {11, 1},
                                                {8, 100}, {4, 5}, {9, 20}, {10, 5}}};

// The wish record of today: the free wishes renewed each server day.
util::Json wishRecord(CommandContext& c, const util::Json& player) {
  util::Json s = playerData(c, "act37");
  if (num(s, "day") != serverDay(c)) {
    s["day"] = serverDay(c);
    s["v1"] = freeWishes(num(player, "vip"));
    s["v4"] = 0;
  }
  for (const char* k : {"v1", "v2", "v3", "v4"}) s[k] = std::max(0LL, num(s, k));
  return s;
}

util::Json publicWish(const util::Json& s) {
  return {{"v1", num(s, "v1")}, {"v2", num(s, "v2")}, {"v3", num(s, "v3")}, {"v4", num(s, "v4")}};
}

util::Json getAct37Info(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json s = wishRecord(c, p.record);
    c.state.setData(c.uid, "act37", s.dump());
    result = util::Json::array({1, publicWish(s), daysLeftText(c)});
  });
  return result;
}

// {} -> [1, record, prizes, critical]: paid by a free wish, then a wick, then 150 gems.
util::Json getAct37Reward1(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json s = wishRecord(c, p.record);
    if (num(s, "v3") >= 6) {
      result = declined(kMsgPointsFull);
      return;
    }
    if (num(s, "v1") > 0) {
      s["v1"] = num(s, "v1") - 1;
    } else if (num(s, "v2") > 0) {
      s["v2"] = num(s, "v2") - 1;
    } else {
      const double gems = util::toNumber(util::field(p.record, "ug"));
      if (gems < kWishPrice) {
        result = declined(kMsgNoGems);
        return;
      }
      spendGems(p.record, kWishPrice, c.server);
    }
    const Prize& prize = kWishPrizes[std::uniform_int_distribution<size_t>(0, kWishPrizes.size() - 1)(c.rng)];
    const bool critical = std::bernoulli_distribution(0.1)(c.rng);
    util::Json granted = util::Json::array();
    credit(p, prize.item, critical ? 2 * prize.count : prize.count, granted);
    s["v3"] = num(s, "v3") + 1;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act37", s.dump());
    result = util::Json::array({1, publicWish(s), granted, critical ? 1 : 0});
  });
  return result;
}

// {} -> [1, record]: six wish points become a wick.
util::Json getAct37Reward2(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json s = wishRecord(c, p.record);
    if (num(s, "v3") < 6) {
      result = declined(kMsgPointsShort);
      return;
    }
    s["v3"] = num(s, "v3") - 6;
    s["v2"] = num(s, "v2") + 1;
    c.state.setData(c.uid, "act37", s.dump());
    result = util::Json::array({1, publicWish(s)});
  });
  return result;
}

// ---------------------------------------------------------------- the search
long long searchesLeft(CommandContext& c) {
  util::Json s = playerData(c, "act1");
  return num(s, "day") == serverDay(c) ? std::max(0LL, kSearchesADay - num(s, "used")) : kSearchesADay;
}

util::Json getSearchTimes(CommandContext& c) { return util::Json::array({1, searchesLeft(c), daysLeftText(c)}); }

// {} -> [1, ItemRecord]: one search of the day; gems find a jewel of level 1-3, gold a sum of gold.
util::Json search(CommandContext& c, bool gem) {
  util::Json result;
  c.state.transaction([&] {
    const long long left = searchesLeft(c);
    if (left <= 0) {
      result = declined(kMsgNoSearch);
      return;
    }
    Player p = loadHero(c);
    util::Json granted = util::Json::array();
    if (gem) {
      static constexpr long long kJewels[] = {101, 102, 103, 201, 202, 203};
      credit(p, kJewels[std::uniform_int_distribution<int>(0, 5)(c.rng)], 1, granted);
    } else {
      credit(p, 1, 1000 * std::uniform_int_distribution<long long>(10, 50)(c.rng), granted);
    }
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act1", util::Json({{"day", serverDay(c)}, {"used", kSearchesADay - left + 1}}).dump());
    result = util::Json::array({1, granted[0]});
  });
  return result;
}

util::Json doSearchGem(CommandContext& c) { return search(c, true); }
util::Json doSearchCoin(CommandContext& c) { return search(c, false); }

// ---------------------------------------------------------------- the jackpot draw
// 50 x (VIP / 5 + 1), rounded down.
long long dailyDraws(long long vip) { return 50 + 10 * std::max(0LL, vip); }

long long jackpot(CommandContext& c) {
  auto j = c.state.data(0, "act64jackpot");
  return j ? std::max(kJackpotStart, util::toInt(util::Json(*j))) : kJackpotStart;
}

util::Json tryRecord(CommandContext& c) {
  util::Json s = playerData(c, "act64");
  return {{"v1", num(s, "day") == serverDay(c) ? num(s, "v1") : 0}};
}

util::Json getAct64Info(CommandContext& c) { return util::Json::array({1, tryRecord(c), jackpot(c)}); }

// {} -> [1, prizes, try record, jackpot]: 50 gems a draw, a fifth of it into the jackpot, which one
// draw in a hundred wins whole.
util::Json getAct64Reward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json tries = tryRecord(c);
    if (num(tries, "v1") >= dailyDraws(num(p.record, "vip"))) {
      result = declined(kMsgNoDraw);
      return;
    }
    const double gems = util::toNumber(util::field(p.record, "ug"));
    if (gems < kDrawPrice) {
      result = declined(kMsgNoGems);
      return;
    }
    spendGems(p.record, kDrawPrice, c.server);
    long long pot = jackpot(c) + kDrawPrice / 5;
    util::Json granted = util::Json::array();
    // The pictures' prizes 1-7 by weight; the eighth, the jackpot, one time in a hundred.
    static constexpr Prize kPrizes[7] = {{3, 30}, {10, 5}, {4, 5}, {11, 1}, {8, 50}, {1, 30000}, {2, 30}};
    if (std::uniform_int_distribution<int>(1, 100)(c.rng) == 1) {
      credit(p, 2, pot, granted);
      pot = kJackpotStart;
    } else {
      const Prize& prize = kPrizes[std::discrete_distribution<int>({20, 15, 20, 10, 15, 15, 5})(c.rng)];
      credit(p, prize.item, prize.count, granted);
    }
    tries["v1"] = num(tries, "v1") + 1;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act64", util::Json({{"day", serverDay(c)}, {"v1", tries["v1"]}}).dump());
    c.state.setData(0, "act64jackpot", std::to_string(pot));
    result = util::Json::array({1, granted, tries, pot});
  });
  return result;
}

}  // namespace

void registerDrawCommands(CommandGroup& g) {
  g.add({"getAct37Info", getAct37Info, {},
         "[1, {v1 free wishes (1-6 a day by VIP), v2 wicks, v3 wish points, v4 gems charged today}, time text]"});
  g.add({"getAct37Reward1", getAct37Reward1, {},
         "[1, record, prize list, critical 0/1]: a wish paid by a free wish, a wick or 150 gems (one of eleven "
         "prizes, doubled one time in ten; a wish point); [0, message] at 6 points or short of gems"});
  g.add({"getAct37Reward2", getAct37Reward2, {},
         "[1, record]: six wish points for a wick; [0, message] below six"});
  g.add({"getSearchTimes", getSearchTimes, {}, "[1, searches left today (10 a day), time text]"});
  g.add({"doSearchGem", doSearchGem, {},
         "[1, ItemRecord]: a search finds a jewel of level 1-3; [0, message] without a search left"});
  g.add({"doSearchCoin", doSearchCoin, {},
         "[1, ItemRecord]: a search finds 10000-50000 gold; [0, message] without a search left"});
  g.add({"getAct64Info", getAct64Info, {}, "[1, {v1 draws today}, jackpot in gems]"});
  g.add({"getAct64Reward", getAct64Reward, {},
         "[1, prize list, {v1}, jackpot]: a draw for 50 gems (10 into the jackpot, won whole one time in a "
         "hundred), 50 + 10 x VIP a day; [0, message] when the day's draws are used or short of gems"});
}

}  // namespace devserver
