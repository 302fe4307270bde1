// The claim pages and packages of the event list: a reward set that expires
// with the event's run ("getAct21*"), the monthly card's daily claim
// ("getAct23*"), the limited gem packages with a stock shared by the whole
// server ("getAct33*"), three-step attendance and a VIP package
// ("getAct35*"), and seven pouches, one for each of seven days of the year
// ("getAct38*"). Every player's state is kept in player_data ("act21", ...);
// the packages' stock in the server's own data ("act33stock").
#include <fmt/format.h>

#include <array>
#include <ctime>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/events.h"
#include "devserver/events/event_rules.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgRewardTaken = "이미 수령한 보상입니다.";
const char* const kMsgNoMonthCard = "월간 카드를 먼저 구매해주세요.";
const char* const kMsgCardToday = "오늘은 이미 월간 카드 보상을 수령하셨습니다.";
const char* const kMsgVip = "VIP 등급이 부족합니다.";
const char* const kMsgPackagesGone = "패키지가 모두 판매되었습니다.";
const char* const kMsgAttendedToday = "오늘은 이미 출석하셨습니다.";
const char* const kMsgAttendedAll = "출석 보상을 모두 받으셨습니다.";
const char* const kMsgNoPouch = "오늘은 열 수 있는 주머니가 없습니다.";


// --- Activity21: the set expires at the end of the event's 30-day run.
const Grant kAct21 = {{2, 200}, {3, 100}, {22, 2}};

util::Json getAct21Info(CommandContext& c) { return util::Json::array({1, runEnd(c) - c.server.nowSeconds()}); }

// Shows the contents whether or not the set was claimed; only the claim itself looks at the
// player's record.
util::Json getAct21AllRewards(CommandContext& c) { return util::Json::array({1, itemRecords(kAct21)}); }

util::Json getAct21Rweward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json s = playerData(c, "act21");
    // The record keeps the start of the run in which the set was claimed. A new run has another
    // start, so the set opens again without any reset.
    if (util::toInt(util::field(s, "run")) == runStart(c)) {
      result = declined(kMsgRewardTaken);
      return;
    }
    Player p = loadHero(c);
    util::Json granted = credit(p, kAct21);
    s["run"] = runStart(c);
    savePlayerAndBag(c, p);
    setPlayerData(c, "act21", s);
    result = util::Json::array({1, granted});
  });
  return result;
}

// --- Activity23: the monthly card (the record's `mooncard`, days left) pays once a day;
// the first claim of a card also gives coins and silver keys.
const Grant kCardDaily = {{2, 100}};
// Paid instead of the daily grant, not on top of it: it already contains the same 100 gems.
const Grant kCardFirst = {{2, 100}, {1, 100000}, {22, 5}};

// The card is checked before the day. After the claim that uses up the last card day, mooncard is
// 0, so the state is 0 rather than 2 even though today was claimed.
long long cardState(CommandContext& c, const util::Json& record, const util::Json& s) {
  if (util::toInt(util::field(record, "mooncard")) <= 0) return 0;
  if (util::toInt(util::field(s, "day")) == serverDay(c)) return 2;
  return util::toInt(util::field(s, "first")) == 0 ? 3 : 1;
}

util::Json getAct23Info(CommandContext& c) {
  Player p = loadHero(c);
  return util::Json::array({cardState(c, p.record, playerData(c, "act23"))});
}

util::Json getAct23Reward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json s = playerData(c, "act23");
    const long long state = cardState(c, p.record, s);
    // States 1 and 3 both go on to pay; they differ only in the grant chosen below.
    if (state == 0 || state == 2) {
      result = declined(state == 0 ? kMsgNoMonthCard : kMsgCardToday);
      return;
    }
    util::Json granted = credit(p, state == 3 ? kCardFirst : kCardDaily);
    // Days are counted by claims, not by the calendar: 30 becomes 29 when the reward is taken, and
    // a day without a claim takes nothing off here.
    p.record["mooncard"] = util::toInt(util::field(p.record, "mooncard")) - 1;
    s["day"] = serverDay(c);
    s["first"] = 1;
    savePlayerAndBag(c, p);
    setPlayerData(c, "act23", s);
    result = util::Json::array({1, granted});
  });
  return result;
}

// --- Activity33: package 0 once per player for 1888 gems; packages 1-4 for VIP 5 and up,
// from a stock of the whole server that is filled again at every run.
constexpr long long kAct33OncePrice = 1888;
constexpr long long kAct33Vip = 5;
// Prices and stock have four entries for packages 1 to 4, so they are indexed with k - 1, while
// kAct33Packages also holds package 0 and is indexed with k.
const std::array<long long, 4> kAct33Prices = {288, 588, 988, 1888};
const std::array<long long, 4> kAct33Stock = {50, 30, 20, 10};
const std::array<Grant, 5> kAct33Packages = {{
    {{3, 1500}, {13, 5}, {1, 1000000}},
    {{3, 300}, {1, 200000}},
    {{3, 600}, {13, 2}},
    {{10, 100}, {13, 4}},
    {{43, 1}, {13, 8}},
}};

// Returns what is left in the current run. A saved stock counts only if it bears this run's start;
// with an older one, or none, the full stock is returned. That is how the refill happens, with
// nothing written until the next sale. Negative values are read as 0.
std::array<long long, 4> act33Stock(CommandContext& c) {
  util::Json s = util::parseOrDiscarded(c.state.data(0, "act33stock").value_or("{}"));
  std::array<long long, 4> out = kAct33Stock;
  if (util::toInt(util::field(s, "run")) != runStart(c)) return out;
  for (size_t i = 0; i < out.size(); ++i) out[i] = std::max(0LL, util::toInt(util::field(s, fmt::format("sum{}", i + 1).c_str())));
  return out;
}

util::Json stockJson(const std::array<long long, 4>& s) {
  return {{"sum1", s[0]}, {"sum2", s[1]}, {"sum3", s[2]}, {"sum4", s[3]}};
}

// Rounds up to whole days: with 90,000 seconds left, (90,000 + 86,399) / 86,400 gives 2, and the
// last second still reads as 1 day.
std::string endsInDaysText(CommandContext& c) {
  return fmt::format("이벤트 종료까지 {}일", (runEnd(c) - c.server.nowSeconds() + kDaySeconds - 1) / kDaySeconds);
}

util::Json getAct33Info(CommandContext& c) {
  const long long mark = util::toInt(util::field(playerData(c, "act33"), "mark")) ? 1 : 0;
  util::Json prices = util::Json::array();
  for (long long p : kAct33Prices) prices.push_back(p);
  return util::Json::array({1, mark, prices, stockJson(act33Stock(c)), endsInDaysText(c)});
}

// The player's mark and the server's stock are both read inside the transaction, and every refusal
// comes before the grant. Package 0 looks at the mark only; the VIP level and the stock concern
// packages 1 to 4.
util::Json getAct33Reward(CommandContext& c) {
  const long long k = c.args.whole(1);
  if (k < 0 || k > 4) return declined(kMsgBadPackage);
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json s = playerData(c, "act33");
    std::array<long long, 4> stock = act33Stock(c);
    const long long price = k == 0 ? kAct33OncePrice : kAct33Prices[static_cast<size_t>(k - 1)];
    if (k == 0 && util::toInt(util::field(s, "mark"))) {
      result = declined(kMsgBought);
      return;
    }
    if (k > 0 && util::toInt(util::field(p.record, "vip")) < kAct33Vip) {
      result = declined(kMsgVip);
      return;
    }
    if (k > 0 && stock[static_cast<size_t>(k - 1)] <= 0) {
      result = declined(kMsgPackagesGone);
      return;
    }
    // The last check, because spendGems takes the gems as soon as it succeeds; a refusal after it
    // would have charged the player for nothing.
    if (!spendGems(p.record, price, c.server)) {
      result = declined(kMsgNoGems);
      return;
    }
    util::Json granted = credit(p, kAct33Packages[static_cast<size_t>(k)]);
    if (k == 0) {
      // The mark has no run beside it, so a new run does not open package 0 again, unlike the
      // stock.
      s["mark"] = 1;
      setPlayerData(c, "act33", s);
    } else {
      // A sale of package 2 from a full stock turns sum2 from 30 into 29. The run is saved with
      // it, since act33Stock would otherwise ignore the new numbers and return the full stock.
      --stock[static_cast<size_t>(k - 1)];
      util::Json saved = stockJson(stock);
      saved["run"] = runStart(c);
      // Stored under user 0, not the buyer's id, so that all players draw on one stock.
      c.state.setData(0, "act33stock", saved.dump());
    }
    savePlayerAndBag(c, p);
    result = util::Json::array({1, granted, stockJson(stock)});
  });
  return result;
}

// --- Activity35: one attendance a day, three steps, each paying gems on the server;
// the VIP 2 package once per player for 88 gems.
constexpr long long kAct35Price = 88;
constexpr long long kAct35Vip = 2;
const Grant kAct35Package = {{3, 200}, {1, 300000}};
// Indexed by the steps already done, so the first attendance pays 50, the second 100 and the third
// 200.
constexpr std::array<long long, 3> kAct35StepGems = {50, 100, 200};

// v1 is the number of steps done and ts is 1 when another can be taken now. The clamp keeps a
// stored value outside 0 to 3 from reaching the index into the step gems. A missed day loses no
// step, as only equality with today is tested.
util::Json act35Fields(CommandContext& c, const util::Json& s) {
  const long long v1 = std::clamp(util::toInt(util::field(s, "v1")), 0LL, 3LL);
  const long long ts = v1 < 3 && util::toInt(util::field(s, "day")) != serverDay(c) ? 1 : 0;
  return {{"ts", ts}, {"v1", v1}};
}

util::Json getAct35Info(CommandContext& c) {
  return util::Json::array({1, act35Fields(c, playerData(c, "act35")), endsInDaysText(c)});
}

util::Json getAct35Reward2(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json s = playerData(c, "act35");
    util::Json f = act35Fields(c, s);
    const long long v1 = util::toInt(f["v1"]);
    // ts equal to 1 implies v1 below 3, which makes the index into kAct35StepGems valid. When ts
    // is 0, v1 tells whether all steps are done or only today's.
    if (util::toInt(f["ts"]) != 1) {
      result = declined(v1 >= 3 ? kMsgAttendedAll : kMsgAttendedToday);
      return;
    }
    Player p = loadHero(c);
    const long long gems = kAct35StepGems[static_cast<size_t>(v1)];
    credit(p, {{2, gems}});
    // With v1 at 1 this pays 100 gems, stores 2 and reports the second attendance.
    s["v1"] = v1 + 1;
    s["day"] = serverDay(c);
    savePlayerAndBag(c, p);
    setPlayerData(c, "act35", s);
    result = util::Json::array({1, fmt::format("출석 {}회 보상 젬*{} 지급", v1 + 1, gems)});
  });
  return result;
}

// Shares the act35 record with the attendance. Each of the two changes only its own fields in the
// record it read, so the purchase keeps the steps and the steps keep the purchase.
util::Json getAct35Reward1(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json s = playerData(c, "act35");
    if (util::toInt(util::field(s, "bought"))) {
      result = declined(kMsgBought);
      return;
    }
    if (util::toInt(util::field(p.record, "vip")) < kAct35Vip) {
      result = declined(kMsgVip);
      return;
    }
    if (!spendGems(p.record, kAct35Price, c.server)) {
      result = declined(kMsgNoGems);
      return;
    }
    util::Json granted = credit(p, kAct35Package);
    s["bought"] = 1;
    savePlayerAndBag(c, p);
    setPlayerData(c, "act35", s);
    result = util::Json::array({1, granted});
  });
  return result;
}

// --- Activity38: pouch i opens on day 217 + i of the server's year, once.
constexpr long long kAct38FirstDay = 218;
const std::array<Grant, 7> kPouches = {{
    {{2, 188}, {3, 188}},
    {{2, 100}, {11, 1}},
    {{2, 100}, {13, 2}},
    {{2, 100}, {4, 3}},
    {{2, 100}, {43, 4}},
    {{2, 100}, {10, 5}},
    {{2, 100}, {41, 6}},
}};

// The day of the year (1 on the first of January) of the server's day.
long long dayOfYear(CommandContext& c) {
  // The server day number times the seconds of a day is read as a UTC date. Local time here could
  // shift the result to a neighbouring date.
  std::time_t t = static_cast<std::time_t>(serverDay(c) * kDaySeconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  // tm_yday counts from 0. Day 218 is the 6th of August, or the 5th in a leap year.
  return tm.tm_yday + 1;
}

// Brings the flags to plain 0 or 1 for all seven pouches, so the client gets every key even before
// the first one is opened.
util::Json pouchStates(const util::Json& s) {
  util::Json out = util::Json::object();
  for (int i = 1; i <= 7; ++i) {
    const std::string k = fmt::format("v{}", i);
    out[k] = util::toInt(util::field(s, k.c_str())) ? 1 : 0;
  }
  return out;
}

util::Json getAct38Info(CommandContext& c) {
  return util::Json::array(
      {1, pouchStates(playerData(c, "act38")), dayOfYear(c), "매일 하나씩, 7일 동안 빨간 주머니를 열 수 있습니다."});
}

util::Json getAct38Reward(CommandContext& c) {
  // Day 218 gives pouch 1 and day 224 pouch 7; day 220 gives pouch 3, which holds 100 gems and 2
  // of item 13. The player sends no number, so a pouch missed on its day cannot be asked for later
  // in the run.
  const long long i = dayOfYear(c) - kAct38FirstDay + 1;
  if (i < 1 || i > 7) return declined(kMsgNoPouch);
  util::Json result;
  c.state.transaction([&] {
    util::Json s = playerData(c, "act38");
    const std::string k = fmt::format("v{}", i);
    if (util::toInt(util::field(s, k.c_str()))) {
      result = declined(kMsgRewardTaken);
      return;
    }
    Player p = loadHero(c);
    util::Json granted = credit(p, kPouches[static_cast<size_t>(i - 1)]);
    // The flag is saved in the same transaction as the grant, so a second call on the same day
    // finds it and is declined.
    s[k] = 1;
    savePlayerAndBag(c, p);
    setPlayerData(c, "act38", s);
    result = util::Json::array({1, i, granted});
  });
  return result;
}

}  // namespace

// Of these commands only getAct33Reward takes an argument; the others work out the player's step,
// day or pouch from the stored records and the server's clock.
void registerActClaimCommands(CommandGroup& g) {
  g.add({"getAct21Info", getAct21Info, {}, "[1, seconds until the set expires (the end of the event's run)]"});
  g.add({"getAct21AllRewards", getAct21AllRewards, {}, "[1, ItemRecord list of the set]"});
  g.add({"getAct21Rweward", getAct21Rweward, {},
         "[1, granted ItemRecord list]: the set, once per run; [0, message] when claimed already"});
  g.add({"getAct23Info", getAct23Info, {},
         "[card state]: 0 no monthly card, 1 claimable, 2 claimed today, 3 claimable for the first time"});
  g.add({"getAct23Reward", getAct23Reward, {},
         "[1, granted ItemRecord list]: 100 gems a day (and coins and silver keys at the first claim), one card "
         "day used; [0, message] without a card or claimed today"});
  g.add({"getAct33Info", getAct33Info, {},
         "[1, mark, prices of packages 1-4, stock {sum1..sum4}, time text]"});
  g.add({"getAct33Reward", getAct33Reward, {whole("package")},
         "[1, granted ItemRecord list, stock {sum1..sum4}]: package 0 once for 1888 gems, 1-4 for VIP 5 from the "
         "server's stock at the server's price; [0, message] otherwise"});
  g.add({"getAct35Info", getAct35Info, {}, "[1, {ts, v1}, time text]"});
  g.add({"getAct35Reward1", getAct35Reward1, {},
         "[1, granted ItemRecord list]: the VIP 2 package once for 88 gems; [0, message] otherwise"});
  g.add({"getAct35Reward2", getAct35Reward2, {},
         "[1, text]: the next of three attendance steps, one a day, its gems credited; [0, message] otherwise"});
  g.add({"getAct38Info", getAct38Info, {}, "[1, states {v1..v7}, day of the year, time text]"});
  g.add({"getAct38Reward", getAct38Reward, {},
         "[1, pouch number, granted ItemRecord list]: today's pouch (days 218-224 of the year), once; [0, message] "
         "on another day or when opened already"});
}

}  // namespace devserver
