// The world exploration: "getAct32Info/Reward/Gift" (Activity32 and Activity42
// share them) and "getAct20004Info/Reward/Gift" (the level event). Each try
// lands on a country drawn from the player's own sequence and grants that
// country's items; 2 + VIP level / 4 (rounded up) tries a day are free, every
// further one costs 100 gems. Reaching 3, 6, 9 and 12 different countries
// opens four souvenirs, claimed one at a time. The countries and souvenirs of
// a player are kept in player_data ("act32", "act20004") for one run of the
// event; the tries count again every server day.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/events/events.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgGems = "젬이 부족합니다.";
const char* const kMsgNotReached = "도달한 국가 수가 부족합니다.";
const char* const kMsgClaimed = "이미 수령한 기념품입니다.";
const char* const kMsgBadKey = "잘못된 기념품입니다.";

constexpr long long kPrice = 100;
constexpr size_t kCountries = 12;

// What a try in each country grants (coins, strengthening stones, enchant dust, gem boxes).
const std::array<Grant, kCountries> kCountryGrants = {{
    {{1, 20000}}, {{3, 30}}, {{1, 30000}}, {{10, 10}}, {{3, 50}}, {{1, 50000}},
    {{13, 1}}, {{3, 80}}, {{10, 20}}, {{1, 80000}}, {{3, 100}}, {{13, 2}},
}};
// The souvenirs at 3, 6, 9 and 12 countries.
const std::array<Grant, 4> kSouvenirs = {{
    {{3, 100}, {1, 50000}},
    {{3, 200}, {13, 1}},
    {{10, 50}, {13, 3}},
    {{43, 1}, {13, 5}},
}};

struct Exploration {
  const char* key;      // player_data key
  std::uint32_t salt;   // the player's sequence differs between the two explorations
};
const Exploration k32{"act32", 32};
const Exploration k20004{"act20004", 20004};

long long vipOf(const Player& p) { return std::max(0LL, util::toInt(util::field(p.record, "vip"))); }
long long freeTries(long long vip) { return 2 + (vip + 3) / 4; }

// The player's record of this run: countries[12], gifts[4] (0/1), day, num (tries that day), draws (all tries).
util::Json recordOf(CommandContext& c, const Exploration& e) {
  util::Json s = playerData(c, e.key);
  util::Json r = {{"run", runStart(c)}, {"day", serverDay(c)}, {"num", 0}, {"draws", 0}};
  util::Json countries = util::Json::array(), gifts = util::Json::array();
  const bool sameRun = util::toInt(util::field(s, "run")) == runStart(c);
  const util::Json& oc = util::field(s, "countries");
  const util::Json& og = util::field(s, "gifts");
  for (size_t i = 0; i < kCountries; ++i)
    countries.push_back(sameRun && oc.is_array() && i < oc.size() ? std::max(0LL, util::toInt(oc[i])) : 0);
  for (size_t i = 0; i < 4; ++i)
    gifts.push_back(sameRun && og.is_array() && i < og.size() && util::toInt(og[i]) == 1 ? 1 : 0);
  r["countries"] = countries;
  r["gifts"] = gifts;
  if (sameRun) {
    r["draws"] = std::max(0LL, util::toInt(util::field(s, "draws")));
    if (util::toInt(util::field(s, "day")) == serverDay(c)) r["num"] = std::max(0LL, util::toInt(util::field(s, "num")));
  }
  return r;
}

long long reached(const util::Json& r) {
  long long n = 0;
  for (const util::Json& v : r["countries"])
    if (util::toInt(v) > 0) ++n;
  return n;
}

util::Json dayOf(const util::Json& r) {
  util::Json d = {{"num", r["num"]}};
  for (size_t i = 0; i < 4; ++i) d[fmt::format("v{}", i + 1)] = r["gifts"][i];
  return d;
}

std::string timeText(CommandContext& c) {
  return fmt::format("이벤트 종료까지 {}일", (runEnd(c) - c.server.nowSeconds() + kDaySeconds - 1) / kDaySeconds);
}

util::Json info(CommandContext& c, const Exploration& e) {
  util::Json r = recordOf(c, e);
  return util::Json::array({1, r["countries"], dayOf(r), timeText(c)});
}

// [] -> [1, country 1-12, granted, countries, day]
util::Json explore(CommandContext& c, const Exploration& e) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = recordOf(c, e);
    Player p = loadHero(c);
    const long long num = util::toInt(r["num"]);
    if (num >= freeTries(vipOf(p)) && !spendGems(p.record, kPrice, c.server)) {
      result = declined(kMsgGems);
      return;
    }
    const long long draws = util::toInt(r["draws"]) + 1;
    std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(draws), e.salt};
    std::mt19937 rng(seq);
    const size_t country = rng() % kCountries;
    util::Json granted = credit(p, kCountryGrants[country]);
    savePlayerAndBag(c, p);
    r["countries"][country] = util::toInt(r["countries"][country]) + 1;
    r["num"] = num + 1;
    r["draws"] = draws;
    setPlayerData(c, e.key, r);
    result = util::Json::array({1, static_cast<long long>(country) + 1, granted, r["countries"], dayOf(r)});
  });
  return result;
}

// ["v1".."v4"] -> [1, granted, countries, day]
util::Json souvenir(CommandContext& c, const Exploration& e) {
  const std::string key = c.args.text(1);
  if (key.size() != 2 || key[0] != 'v' || key[1] < '1' || key[1] > '4') return declined(kMsgBadKey);
  const size_t i = static_cast<size_t>(key[1] - '1');
  util::Json result;
  c.state.transaction([&] {
    util::Json r = recordOf(c, e);
    if (reached(r) < 3 * static_cast<long long>(i + 1)) {
      result = declined(kMsgNotReached);
      return;
    }
    if (util::toInt(r["gifts"][i]) == 1) {
      result = declined(kMsgClaimed);
      return;
    }
    Player p = loadHero(c);
    util::Json granted = credit(p, kSouvenirs[i]);
    savePlayerAndBag(c, p);
    r["gifts"][i] = 1;
    setPlayerData(c, e.key, r);
    result = util::Json::array({1, granted, r["countries"], dayOf(r)});
  });
  return result;
}

util::Json getAct32Info(CommandContext& c) { return info(c, k32); }
util::Json getAct32Reward(CommandContext& c) { return explore(c, k32); }
util::Json getAct32Gift(CommandContext& c) { return souvenir(c, k32); }
util::Json getAct20004Info(CommandContext& c) { return info(c, k20004); }
util::Json getAct20004Reward(CommandContext& c) { return explore(c, k20004); }
util::Json getAct20004Gift(CommandContext& c) { return souvenir(c, k20004); }

}  // namespace

void registerExploreCommands(CommandGroup& g) {
  const char* infoForm = "[1, twelve country values (tries landed there), {num: tries today, v1-v4: souvenir claimed 0/1}, time text]";
  const char* tryForm =
      "[1, country 1-12, granted ItemRecord list, countries, day's state]: 2 + VIP/4 (rounded up) free tries a "
      "server day, then 100 gems each; [0, message] when short of gems";
  const char* giftForm =
      "[1, granted ItemRecord list, countries, day's state]: souvenir i at 3*i countries reached, once a run; "
      "[0, message] when not reached, claimed or not v1-v4";
  g.add({"getAct32Info", getAct32Info, {}, infoForm});
  g.add({"getAct32Reward", getAct32Reward, {}, tryForm});
  g.add({"getAct32Gift", getAct32Gift, {text("key", 2)}, giftForm, util::Json::array({0, kMsgBadKey})});
  g.add({"getAct20004Info", getAct20004Info, {}, infoForm});
  g.add({"getAct20004Reward", getAct20004Reward, {}, tryForm});
  g.add({"getAct20004Gift", getAct20004Gift, {text("key", 2)}, giftForm, util::Json::array({0, kMsgBadKey})});
}

}  // namespace devserver
