// The Halloween events: "getAct15Info" (pumpkins, summons, candies), the
// pumpkin exchanges and hand-ins ("Act15changeNanGua"), and the boss summon
// ("Act15BossReward" grants and decides the fall, "Act15fuckboss" hands over
// its blows). Every hour of the event brings 3 candies and a pumpkin, a chief
// one time in five, drawn by the server's generator; kept in player_data "act15".
#include <algorithm>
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

const char* const kMsgShort = "호박이 부족합니다.";
const char* const kMsgNoCandy = "캔디가 부족합니다.";
const char* const kMsgBadExchange = "잘못된 교환입니다.";
const char* const kMsgNoBoss = "소환된 마령이 없습니다.";
constexpr long long kHour = 3600;
constexpr long long kMaxHoursCounted = 24 * 30;
constexpr long long kSummonCandies = 10;
constexpr long long kLeastFame = 100;
constexpr long long kBossHp = 10000;

struct Halloween {
  long long minions = 0, chiefs = 0, summons = 0, candies = 0, ts = 0;
  util::Json blows = util::Json::array();  // the fall of the last summon, until handed over
};

Halloween load(CommandContext& c) {
  util::Json s = util::parseOrDiscarded(c.state.data(c.uid, "act15").value_or("{}"));
  auto num = [&](const char* k) { return std::max(0LL, util::toInt(util::field(s, k))); };
  Halloween h{num("minions"), num("chiefs"), num("summons"), num("candies"), 0};
  const long long now = c.server.nowSeconds();
  h.ts = s.contains("ts") ? std::min(util::toInt(s["ts"]), now) : now;
  if (util::field(s, "blows").is_array()) h.blows = s["blows"];
  const long long hours = (now - h.ts) / kHour;
  std::bernoulli_distribution chief(0.2);
  for (long long i = 0; i < std::min(hours, kMaxHoursCounted); ++i) {
    h.candies += 3;
    ++(chief(c.rng) ? h.chiefs : h.minions);
  }
  h.ts += hours * kHour;
  return h;
}

void save(CommandContext& c, const Halloween& h) {
  c.state.setData(c.uid, "act15",
                  util::Json({{"minions", h.minions}, {"chiefs", h.chiefs}, {"summons", h.summons},
                              {"candies", h.candies}, {"ts", h.ts}, {"blows", h.blows}})
                      .dump());
}

util::Json getAct15Info(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Halloween h = load(c);
    save(c, h);
    result = util::Json::array(
        {1, util::Json::array({h.minions, h.chiefs, h.summons, h.candies, kLeastFame}), daysLeftText(c)});
  });
  return result;
}

// [exchange 1-5] -> [1, granted list]: 1-3 take minions and chiefs (10+2, 30+3, 80+10),
// 4 hands in a chief (100 fame), 5 a minion (20000 gold). Candies come as item 0.
util::Json changeNanGua(CommandContext& c) {
  const long long n = c.args.whole(1);
  if (n < 1 || n > 5) return declined(kMsgBadExchange);
  struct Exchange {
    long long minions, chiefs, item, count, candies;
  };
  static const Exchange kExchanges[5] = {
      {10, 2, 1, 200000, 6}, {30, 3, 8, 1000, 12}, {80, 10, 3, 1000, 30}, {0, 1, 8, 100, 0}, {1, 0, 1, 20000, 0}};
  const Exchange& x = kExchanges[n - 1];
  util::Json result;
  c.state.transaction([&] {
    Halloween h = load(c);
    if (h.minions < x.minions || h.chiefs < x.chiefs) {
      save(c, h);
      result = declined(kMsgShort);
      return;
    }
    h.minions -= x.minions;
    h.chiefs -= x.chiefs;
    Player p = loadHero(c);
    util::Json granted = util::Json::array();
    credit(p, x.item, x.count, granted);
    if (x.candies > 0) {
      h.candies += x.candies;
      granted.push_back({{"itemid", 0}, {"count", x.candies}});
    }
    savePlayerAndBag(c, p);
    save(c, h);
    result = util::Json::array({1, granted});
  });
  return result;
}

// {} -> [1, list A (fame), list B (stones)]: 10 candies summon the boss; its fall is decided here.
util::Json bossReward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Halloween h = load(c);
    if (h.candies < kSummonCandies) {
      save(c, h);
      result = declined(kMsgNoCandy);
      return;
    }
    h.candies -= kSummonCandies;
    ++h.summons;
    Player p = loadHero(c);
    util::Json a = util::Json::array(), b = util::Json::array();
    credit(p, 8, kLeastFame + std::uniform_int_distribution<long long>(0, 100)(c.rng), a);
    credit(p, 3, std::uniform_int_distribution<long long>(50, 150)(c.rng), b);
    h.blows = util::Json::array();
    std::uniform_int_distribution<long long> blow(1500, 4500);
    for (long long hp = kBossHp; hp > 0;) {
      const long long d = blow(c.rng);
      h.blows.push_back(d);
      hp -= d;
    }
    savePlayerAndBag(c, p);
    save(c, h);
    result = util::Json::array({1, a, b});
  });
  return result;
}

// {} -> the blows of the last summon as a bare list (no result code), once; [0, message] without one.
util::Json fuckBoss(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Halloween h = load(c);
    if (h.blows.empty()) {
      save(c, h);
      result = declined(kMsgNoBoss);
      return;
    }
    result = h.blows;
    h.blows = util::Json::array();
    save(c, h);
  });
  return result;
}

}  // namespace

void registerHalloweenCommands(CommandGroup& g) {
  g.add({"getAct15Info", getAct15Info, {},
         "[1, [minions, chiefs, summons, candies, least fame], time text]: every hour 3 candies and a pumpkin (a "
         "chief one time in five)"});
  g.add({"Act15changeNanGua", changeNanGua, {whole("exchange")},
         "[1, granted list]: exchange 1-3 (10+2, 30+3, 80+10 pumpkins: gold, fame, stones, and 6, 12, 30 candies "
         "as item 0), 4 a chief (100 fame), 5 a minion (20000 gold); [0, message] short or not 1-5"});
  g.add({"Act15BossReward", bossReward, {},
         "[1, fame list, stones list]: 10 candies summon the boss (its blows kept for Act15fuckboss); [0, message] "
         "short of candies"});
  g.add({"Act15fuckboss", fuckBoss, {},
         "the blows of the last summon, a bare list of HP losses that brings 10000 to 0, once; [0, message] "
         "without a summon"});
}

}  // namespace devserver
