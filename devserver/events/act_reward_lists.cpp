// Rungs claimed one after another: by the days on which the player charged
// ("getAct47*" counts days with 900 charged gems, "getStartChargeAct*" days
// with any charge) and by the hero's level ("getAllAct27RewardInfo",
// "getMyAct27*" with a stock per rung for the whole server, "getAllAct10*",
// "getMyAct10*").
//
// The gems charged on each server day come from `chargeDays` (event_rules). The
// rungs claimed are kept per run in player_data ("act47", "act4").
#include <fmt/format.h>

#include <algorithm>
#include <random>
#include <vector>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/events/events.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {

namespace {

const char* const kMsgAllClaimed = "모든 보상을 이미 수령하셨습니다.";
const char* const kMsgFewDays = "누적 충전 일수가 부족합니다.";

// The days of this run on which at least `gems` were charged.
long long daysWith(const util::Json& record, long long gems) {
  long long n = 0;
  const util::Json& days = util::field(record, "days");
  if (days.is_object())
    for (auto it = days.begin(); it != days.end(); ++it)
      if (util::toInt(it.value()) >= gems) ++n;
  return n;
}

// --- the charge-day lists

struct Rung {
  std::vector<std::pair<long long, long long>> items;  // item id, count
  long long equip = 0;   // Activity4: the cfg_equip id of a piece; Activity47: a hero-grade piece for the job (1)
  long long grade = 0;   // its grade
};

struct DayList {
  const char* key;   // player_data key of the rungs claimed
  long long gems;    // charged gems that make a day count
  bool equipAsGift;  // the piece is shown by a name and a count (Activity47)
  std::vector<Rung> rungs;
};

const char* const kGiftName = "영웅 장비";

const DayList kAct47{"act47", 900, true,
                     {{{{2, 100}, {3, 200}}, 0, 0},
                      {{{1, 200000}, {13, 2}}, 0, 0},
                      {{{3, 500}}, 1, 3},
                      {{{10, 100}, {13, 3}}, 0, 0},
                      {{{2, 300}, {43, 1}}, 0, 0},
                      {{{13, 5}}, 1, 3},
                      {{{2, 500}, {43, 2}, {79, 1}}, 0, 0}}};

const DayList kAct4{"act4", 1, false,
                    {{{{2, 50}, {3, 100}}, 0, 0},
                     {{{1, 100000}}, 7030, 2},
                     {{{3, 300}, {12, 2}}, 0, 0},
                     {{{10, 50}}, 9050, 3},
                     {{{2, 200}, {13, 3}}, 0, 0}}};

long long claimedOf(CommandContext& c, const DayList& l) {
  util::Json s = playerData(c, l.key);
  if (num(s, "run") != runStart(c)) return 0;
  return std::clamp(num(s, "claimed"), 0LL, static_cast<long long>(l.rungs.size()));
}

util::Json rungPreview(const DayList& l, const Rung& r) {
  util::Json out = util::Json::array();
  for (auto [id, n] : r.items) out.push_back({{"itemid", id}, {"count", n}});
  if (r.equip > 0) {
    if (l.equipAsGift)
      out.push_back({{"itemid", 6}, {"name", kGiftName}, {"count", 1}});
    else
      out.push_back({{"itemid", 6}, {"count", {{"eid", r.equip}, {"pcount", r.grade}, {"sock", 0}, {"advp", 0}}}});
  }
  return out;
}

util::Json dayStatus(CommandContext& c, const DayList& l, const Player& p) {
  return util::Json::array(
      {1, runEnd(c) - c.server.nowSeconds(), daysWith(chargeDays(c, p), l.gems), claimedOf(c, l)});
}

util::Json dayInfo(CommandContext& c, const DayList& l) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    result = dayStatus(c, l, p);
    if (c.args.whole(1, 0) == 1) {
      util::Json table = util::Json::array();
      for (const Rung& r : l.rungs) table.push_back(rungPreview(l, r));
      result.push_back(table);
    }
  });
  return result;
}

// [0] -> [1, granted ItemRecord list, status]: the next rung when its days are reached.
util::Json dayReward(CommandContext& c, const DayList& l) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    const long long n = claimedOf(c, l);
    if (n >= static_cast<long long>(l.rungs.size())) {
      result = declined(kMsgAllClaimed);
      return;
    }
    if (daysWith(chargeDays(c, p), l.gems) < n + 1) {
      result = declined(kMsgFewDays);
      return;
    }
    const Rung& r = l.rungs[static_cast<size_t>(n)];
    util::Json granted = credit(p, r.items);
    if (r.equip > 0) {
      std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(n), 47u};
      std::mt19937 rng(seq);
      const util::Json* model = nullptr;
      if (l.equipAsGift)
        model = dropModel(c.server, num(p.record, "ujob"), std::max(1LL, num(p.record, "ulv")), rng);
      else if (const util::Json& row = tables::row(c.server, "cfg_equip", "eid", r.equip); row.is_object())
        model = &row;
      if (model) {
        util::Json piece = makeEquip(*model, static_cast<int>(r.grade), p.bag, rng);
        p.bag.equips.push_back(piece);
        granted.push_back({{"itemid", 6}, {"count", piece}});
      }
    }
    savePlayerAndBag(c, p);
    setPlayerData(c, l.key, {{"run", runStart(c)}, {"claimed", n + 1}});
    result = util::Json::array({1, granted, dayStatus(c, l, p)});
  });
  return result;
}

util::Json getAct47Info(CommandContext& c) { return dayInfo(c, kAct47); }
util::Json getAct47Reward(CommandContext& c) { return dayReward(c, kAct47); }
util::Json getStartChargeActInfo(CommandContext& c) { return dayInfo(c, kAct4); }
util::Json getStartChargeActReward(CommandContext& c) { return dayReward(c, kAct4); }

}  // namespace

void registerRewardListCommands(CommandGroup& g) {
  const char* info =
      "[1, seconds left, charge days, rungs claimed(, reward table: one ItemRecord list per rung, when asked with 1)]";
  g.add({"getAct47Info", getAct47Info, {whole("table")},
         std::string(info) + ": a charge day has 900 charged gems (`vippay` grown that server day); seven rungs"});
  g.add({"getAct47Reward", getAct47Reward, {whole("any")},
         "[1, granted ItemRecord list, status as the info]: the next rung when the charge days reach it, once per run; "
         "[0, message] otherwise"});
  g.add({"getStartChargeActInfo", getStartChargeActInfo, {whole("table")},
         std::string(info) + ": a charge day has any charge; five rungs"});
  g.add({"getStartChargeActReward", getStartChargeActReward, {whole("any")},
         "[1, granted ItemRecord list, status as the info]: the next rung when the charge days reach it, once per run; "
         "[0, message] otherwise"});
}

}  // namespace devserver
