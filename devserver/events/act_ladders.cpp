// The five-rung charge ladders: "getAct12Ug*", "getAct20Ug*" and "getAct28*",
// and the charge-point ladder with its daily package, "getAct14*" (below).
// A rung is reached when the gems the player has charged reach its threshold;
// one claim grants the lowest rung reached and not yet claimed. The server's
// only record of charged gems is the player's `vippay` (its charge path grants
// no gems of its own): Activity20 and Activity28 count that total, the daily
// ladder (Activity12) the gems charged today. Each player's claimed step is
// kept in player_data ("act12", "act20", "act28") and starts again with every
// run of the event, the daily ladder's with every server day.
#include <fmt/format.h>

#include <array>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/events/events.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNothing = "수령 가능한 보상이 없습니다.";

using Rungs = std::array<long long, 5>;
const Rungs kRungs12 = {90, 300, 1000, 3000, 5000};
const Rungs kRungs20 = {100, 500, 1000, 3000, 5000};
const std::array<const char*, 5> kKeys28 = {"10", "50", "100", "300", "500"};
const std::array<Grant, 5> kLadderRewards = {{
    {{3, 100}, {1, 50000}},
    {{3, 300}, {13, 1}},
    {{3, 600}, {13, 3}},
    {{10, 100}, {13, 5}},
    {{43, 1}, {13, 10}},
}};

struct Ladder {
  const char* key;  // player_data key
  Rungs rungs;
  bool countSteps;  // the step is the number of rungs claimed (Activity28), not a threshold
  bool daily;       // counts today's charge, and its claims start again each server day
};
const Ladder k12{"act12", kRungs12, false, true};
const Ladder k20{"act20", kRungs20, false, false};
const Ladder k28{"act28", kRungs20, true, false};

long long total(CommandContext& c, const Ladder& l, const Player& p) {
  return l.daily ? gemsChargedToday(c, p) : chargedGems(p);
}

// What the claims are kept for: the run of the event, or the day of the daily ladder.
long long period(const CommandContext& c, const Ladder& l) { return l.daily ? serverDay(c) : runStart(c); }

// The rungs claimed in this run (today, for the daily ladder).
long long claimed(CommandContext& c, const Ladder& l) {
  util::Json s = playerData(c, l.key);
  if (util::toInt(util::field(s, "run")) != period(c, l)) return 0;
  return std::clamp(util::toInt(util::field(s, "claimed")), 0LL, 5LL);
}

long long stepOf(const Ladder& l, long long n) {
  if (n == 0) return 0;
  return l.countSteps ? n : l.rungs[static_cast<size_t>(n - 1)];
}

std::string timeText(CommandContext& c) {
  return fmt::format("이벤트 종료까지 {}일", (runEnd(c) - c.server.nowSeconds() + kDaySeconds - 1) / kDaySeconds);
}

util::Json info(CommandContext& c, const Ladder& l, const char* num, const char* step) {
  return {{num, total(c, l, loadHero(c))}, {step, stepOf(l, claimed(c, l))}};
}

// Grants the next rung: [1, granted] or a refusal.
util::Json claimNext(CommandContext& c, const Ladder& l, long long& step) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    const long long n = claimed(c, l);
    if (n >= 5 || total(c, l, p) < l.rungs[static_cast<size_t>(n)]) {
      result = declined(kMsgNothing);
      return;
    }
    util::Json granted = credit(p, kLadderRewards[static_cast<size_t>(n)]);
    savePlayerAndBag(c, p);
    setPlayerData(c, l.key, {{"run", period(c, l)}, {"claimed", n + 1}});
    step = stepOf(l, n + 1);
    result = util::Json::array({1, granted});
  });
  return result;
}

util::Json allRewards() {
  util::Json list = util::Json::array();
  for (const Grant& g : kLadderRewards) list.push_back(util::Json::array({itemRecords(g)}));
  return util::Json::array({1, list});
}

util::Json getAct12UgInfo(CommandContext& c) {
  return util::Json::array({1, info(c, k12, "act12num", "act12step"), timeText(c)});
}
util::Json getAct20UgInfo(CommandContext& c) {
  return util::Json::array({1, info(c, k20, "act20num", "act20step"), timeText(c)});
}
util::Json getAct28Info(CommandContext& c) {
  util::Json rewards = util::Json::object();
  for (size_t k = 0; k < 5; ++k) rewards[kKeys28[k]] = itemRecords(kLadderRewards[k]);
  return util::Json::array({1, info(c, k28, "v1", "v2"), rewards, timeText(c)});
}

util::Json withStep(util::Json r, long long step) {
  if (util::toInt(r[0]) != 1) return r;
  return util::Json::array({1, step, r[1]});
}

util::Json getAct12UgReward(CommandContext& c) {
  long long step = 0;
  util::Json r = claimNext(c, k12, step);
  return withStep(r, step);
}
util::Json getAct20UgReward(CommandContext& c) {
  long long step = 0;
  util::Json r = claimNext(c, k20, step);
  return withStep(r, step);
}
util::Json getAct28Reward(CommandContext& c) {
  long long step = 0;
  return claimNext(c, k28, step);
}
util::Json getAct12AllRewardInfo(CommandContext&) { return allRewards(); }
util::Json getAct20AllRewardInfo(CommandContext&) { return allRewards(); }

}  // namespace

// --- the charge-point ladder with a daily package ("getAct14*"). A charge
// point is 10 gems charged today (`gemsChargedToday`).
// One package a server day, one rung at a time; the claimed rungs and gifts
// are kept per run in player_data "act14".
namespace {

const char* const kMsg14Today = "오늘은 이미 패키지를 수령하셨습니다.";
const char* const kMsg14All = "모든 패키지를 이미 수령하셨습니다.";
const char* const kMsg14Short = "충전 포인트가 부족합니다.";
const char* const kMsg14BadGift = "잘못된 선물 번호입니다.";
const char* const kMsg14GiftClaimed = "이미 수령한 선물입니다.";
const char* const kMsg14GiftLocked = "패키지를 더 수령한 뒤에 받을 수 있습니다.";

const Rungs kRungs14 = {50, 100, 300, 500, 1000};
const std::array<Grant, 5> kPackages14 = {{
    {{3, 100}, {1, 100000}},
    {{13, 2}, {3, 200}},
    {{13, 4}, {10, 100}},
    {{43, 1}, {13, 6}},
    {{2, 4000}, {13, 8}, {1, 2000000}},  // the top rung's, as the dialog shows it once claimed
}};
// Gift n opens once 2n packages are claimed, once per run.
const std::array<Grant, 2> kGifts14 = {{{{3, 200}}, {{43, 1}}}};

struct State14 {
  long long claimed = 0, day = -1, gifts = 0;
};

State14 load14(CommandContext& c) {
  util::Json s = playerData(c, "act14");
  if (util::toInt(util::field(s, "run")) != runStart(c)) return {};
  return {std::clamp(util::toInt(util::field(s, "claimed")), 0LL, 5LL), util::toInt(util::field(s, "day")),
          util::toInt(util::field(s, "gifts"))};
}

void save14(CommandContext& c, const State14& s) {
  setPlayerData(c, "act14", {{"run", runStart(c)}, {"claimed", s.claimed}, {"day", s.day}, {"gifts", s.gifts}});
}

long long chargePoints(CommandContext& c, const Player& p) { return gemsChargedToday(c, p) / 10; }

util::Json getAct14Info(CommandContext& c) {
  const State14 s = load14(c);
  const size_t next = static_cast<size_t>(std::min(s.claimed, 4LL));
  util::Json rec = {{"isget", s.day == serverDay(c) ? 1 : 0},
                    {"gift", s.gifts},
                    {"step", s.claimed == 0 ? 0 : kRungs14[static_cast<size_t>(s.claimed - 1)]},
                    {"charge", chargePoints(c, loadHero(c))},
                    {"reward", util::Json::array({itemRecords(kPackages14[next]), kRungs14[next]})}};
  return util::Json::array({1, rec, timeText(c)});
}

util::Json getAct14Reward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    State14 s = load14(c);
    if (s.claimed >= 5) return void(result = declined(kMsg14All));
    if (s.day == serverDay(c)) return void(result = declined(kMsg14Today));
    const size_t k = static_cast<size_t>(s.claimed);
    if (chargePoints(c, p) < kRungs14[k]) return void(result = declined(kMsg14Short));
    util::Json granted = credit(p, kPackages14[k]);
    savePlayerAndBag(c, p);
    s.claimed += 1;
    s.day = serverDay(c);
    save14(c, s);
    result = util::Json::array({1, granted});
  });
  return result;
}

util::Json getAct14Gift(CommandContext& c) {
  const long long n = c.args.whole(1);
  if (n < 1 || n > 2) return declined(kMsg14BadGift);
  util::Json result;
  c.state.transaction([&] {
    State14 s = load14(c);
    const long long bit = 1LL << (n - 1);
    if (s.gifts & bit) return void(result = declined(kMsg14GiftClaimed));
    if (s.claimed < 2 * n) return void(result = declined(kMsg14GiftLocked));
    Player p = loadHero(c);
    util::Json granted = credit(p, kGifts14[static_cast<size_t>(n - 1)]);
    savePlayerAndBag(c, p);
    s.gifts |= bit;
    save14(c, s);
    result = util::Json::array({1, granted});
  });
  return result;
}

}  // namespace

void registerActLadderCommands(CommandGroup& g) {
  const char* claim =
      "the lowest rung reached by the charged gems (`vippay`) and not claimed in this run; [0, message] when none";
  g.add({"getAct12UgInfo", getAct12UgInfo, {},
         "[1, {act12num: gems charged today, act12step: threshold of the highest rung claimed today "
         "(90/300/1000/3000/5000) or 0}, time text]"});
  g.add({"getAct12UgReward", getAct12UgReward, {},
         "[1, new step, granted ItemRecord list]: the lowest rung reached by the gems charged today and not claimed "
         "today; [0, message] when none"});
  g.add({"getAct12AllRewardInfo", getAct12AllRewardInfo, {}, "[1, five entries [reward list]]"});
  g.add({"getAct20UgInfo", getAct20UgInfo, {},
         "[1, {act20num, act20step (100/500/1000/3000/5000 or 0)}, time text]"});
  g.add({"getAct20UgReward", getAct20UgReward, {}, std::string("[1, new step, granted ItemRecord list]: ") + claim});
  g.add({"getAct20AllRewardInfo", getAct20AllRewardInfo, {}, "[1, five entries [reward list]]"});
  g.add({"getAct28Info", getAct28Info, {},
         "[1, {v1: charged gems, v2: rungs claimed 0-5}, rewards {\"10\", \"50\", \"100\", \"300\", \"500\"}, time text]"});
  g.add({"getAct28Reward", getAct28Reward, {}, std::string("[1, granted ItemRecord list]: ") + claim});
  g.add({"getAct14Info", getAct14Info, {},
         "[1, {isget: today's package claimed (1) or not (0), gift: gifts claimed (bits 1, 2), step: threshold of the "
         "highest rung claimed (50/100/300/500/1000 charge points) or 0, charge: charge points (gems charged today / 10), "
         "reward: [next package ItemRecord list, its threshold]}, time text]"});
  g.add({"getAct14Reward", getAct14Reward, {},
         "[1, granted ItemRecord list]: the next rung's package when the charge points reach it, one a server day; "
         "[0, message] when claimed today, short or all claimed"});
  g.add({"getAct14Gift", getAct14Gift, {whole("gift")},
         "[1, granted ItemRecord list]: gift 1 or 2 once per run, after 2 or 4 packages; [0, message] otherwise"});
}

}  // namespace devserver
