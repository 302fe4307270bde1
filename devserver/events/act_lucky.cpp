// The lucky number ("getAct19Info", "getAct19One", "getact19LevelReward"):
// the day's lucky number, six numbers drawn at each pick, the lucky numbers
// gathered in cycles of 20 with a reward at 5, 10 and 20, and the three
// players who gathered most. Each player's record is kept in player_data
// "act19" (the picks renewed each server day). Numbers are drawn by the
// server's generator.
#include <algorithm>
#include <cmath>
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

const char* const kMsgClaimFirst = "단계 보상을 먼저 수령하세요.";
const char* const kMsgNotReached = "아직 단계 보상을 받을 수 없습니다.";
const char* const kMsgBadCard = "카드를 다시 선택하세요.";

constexpr long long kPrice = 50;
constexpr long long kThresholds[3] = {5, 10, 20};

// The lucky number of the day, 1-9, the same for every player.
long long luckyNumber(const CommandContext& c) { return 1 + (serverDay(c) * 7 + 3) % 9; }

long long freePicks(long long vip) { return 3 + std::llround(static_cast<double>(std::max(0LL, vip)) / 2.0); }

util::Json load(CommandContext& c, long long uid) {
  util::Json s = util::parseOrDiscarded(c.state.data(uid, "act19").value_or("{}"));
  if (!s.is_object()) s = util::Json::object();
  if (num(s, "day") != serverDay(c)) {
    s["day"] = serverDay(c);
    s["v1"] = 0;
  }
  for (const char* k : {"v1", "v2", "v4", "v5"}) s[k] = std::max(0LL, num(s, k));
  s["v4"] = std::min(3LL, num(s, "v4"));
  return s;
}

util::Json publicState(const util::Json& s) {
  return {{"v1", num(s, "v1")}, {"v2", num(s, "v2")}, {"v4", num(s, "v4")}, {"v5", num(s, "v5")}};
}

bool reached(const util::Json& s) {
  const long long at = num(s, "v2") % kThresholds[2], phase = num(s, "v4");
  if (phase == 0) return at >= kThresholds[0];
  if (phase == 1) return at >= kThresholds[1];
  if (phase == 2) return num(s, "v2") != 0 && at == 0;
  return false;
}

util::Json topThree(CommandContext& c) {
  struct Entry {
    long long uid, v2;
  };
  std::vector<Entry> all;
  for (long long uid : c.state.allPlayers()) {
    auto d = c.state.data(uid, "act19");
    if (!d) continue;
    const long long v2 = num(util::parseOrDiscarded(*d), "v2");
    if (v2 > 0) all.push_back({uid, v2});
  }
  std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.v2 > b.v2; });
  util::Json out = util::Json::array();
  for (size_t i = 0; i < all.size() && i < 3; ++i) {
    auto p = c.state.player(all[i].uid);
    if (!p) continue;
    out.push_back({{"ujob", num(*p, "ujob")},
                   {"sex", num(*p, "sex")},
                   {"uname", util::field(*p, "uname")},
                   {"v6", all[i].v2}});
  }
  return out;
}

util::Json getAct19Info(CommandContext& c) {
  util::Json s = load(c, c.uid);
  util::Json gifts =
      util::Json::array({util::Json{{"itemid", 2}, {"count", 500}}, util::Json{{"itemid", 2}, {"count", 300}},
                         util::Json{{"itemid", 2}, {"count", 100}}});
  return util::Json::array({1, luckyNumber(c), publicState(s), daysLeftText(c), topThree(c), gifts,
                            util::Json::array({kThresholds[0], kThresholds[1], kThresholds[2]})});
}

// [card 1-6] -> [1, six numbers, lucky number, grants, state]: a free pick of the day or one for 50 gems;
// the picked card's number, when lucky, gathers one; every pick brings 20 stones.
util::Json getAct19One(CommandContext& c) {
  const long long card = c.args.whole(1);
  if (card < 1 || card > 6) return declined(kMsgBadCard);
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json s = load(c, c.uid);
    if (reached(s)) {
      result = declined(kMsgClaimFirst);
      return;
    }
    if (num(s, "v1") >= freePicks(num(p.record, "vip"))) {
      const double gems = util::toNumber(util::field(p.record, "ug"));
      if (gems < kPrice) {
        result = declined(kMsgNoGems);
        return;
      }
      spendGems(p.record, kPrice, c.server);
    }
    const long long lucky = luckyNumber(c);
    util::Json numbers = util::Json::array();
    std::uniform_int_distribution<long long> digit(1, 9);
    for (int k = 0; k < 6; ++k) numbers.push_back(digit(c.rng));
    // One pick in three finds the lucky number under the picked card.
    if (std::bernoulli_distribution(1.0 / 3)(c.rng)) numbers[card - 1] = lucky;
    if (util::toInt(numbers[card - 1]) == lucky) s["v2"] = num(s, "v2") + 1;
    s["v1"] = num(s, "v1") + 1;
    s["v5"] = num(s, "v5") + 1;
    util::Json granted = util::Json::array();
    credit(p, 3, 20, granted);
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act19", s.dump());
    result = util::Json::array({1, numbers, lucky, granted, publicState(s)});
  });
  return result;
}

// {} -> [1, grants, state]: the reward of the phase reached (boss tickets, a mythic fragment, 200 gems).
util::Json getact19LevelReward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json s = load(c, c.uid);
    if (!reached(s)) {
      result = declined(kMsgNotReached);
      return;
    }
    Player p = loadHero(c);
    static constexpr long long kRewards[3][2] = {{11, 2}, {4, 3}, {2, 200}};
    const long long phase = num(s, "v4");
    util::Json granted = util::Json::array();
    credit(p, kRewards[phase][0], kRewards[phase][1], granted);
    s["v4"] = phase + 1;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act19", s.dump());
    result = util::Json::array({1, granted, publicState(s)});
  });
  return result;
}

}  // namespace

void registerLuckyNumberCommands(CommandGroup& g) {
  g.add({"getAct19Info",
         getAct19Info,
         {},
         "[1, lucky number 1-9 of the day, {v1 picks today, v2 lucky numbers, v4 phases claimed, v5 picks}, "
         "time "
         "text, top three {ujob, sex, uname, v6}, the places' gifts, thresholds 5/10/20]"});
  g.add({"getAct19One",
         getAct19One,
         {whole("card")},
         "[1, six numbers, lucky number, grants (20 stones), state]: a pick, free 3 + VIP/2 a day, then 50 "
         "gems; "
         "[0, message] for another card, on a claim board or short of gems"});
  g.add({"getact19LevelReward",
         getact19LevelReward,
         {},
         "[1, grants, state]: the reward of the phase reached; [0, message] before it"});
}

}  // namespace devserver
