// The level reward lists: "getAllAct27RewardInfo", "getMyAct27Info" and
// "getMyAct27Reward" (six rungs by hero level, some with a stock for the
// whole server), "getAllAct10RewardInfo", "getMyAct10Info" and
// "getMyAct10Reward" (six rungs at levels 10 to 35). A claim takes the next
// rung once the hero's level reaches it; a rung of Activity27 whose stock is
// gone is passed over by its claim, which then grants nothing. The rungs
// claimed are kept per run in player_data ("act27", "act10"), the stock taken
// per run under the server's own record (uid 0, "act27stock").
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <random>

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
const char* const kMsgLevel = "레벨이 부족합니다.";
constexpr long long kUnlimited = 99999;

struct Piece {
  long long eid, grade, advp;
  bool suit;
};

struct LevelRung {
  long long lv;
  long long amount;  // kUnlimited or below 0: no stock
  std::vector<std::pair<long long, long long>> items;
  std::vector<Piece> pieces;
};

// Two set pieces on the 40 rung, a mythic piece on 50 and a dual mythic on 70.
const std::array<LevelRung, 6> kAct27 = {{
    {30, kUnlimited, {{2, 100}, {3, 200}}, {}},
    {40, -1, {{1, 300000}}, {{9030, 2, 0, true}, {9050, 2, 0, true}}},
    {50, 100, {{3, 500}}, {{11030, 3, 1, false}}},
    {60, 50, {{13, 3}, {10, 100}}, {}},
    {70, 20, {{2, 300}}, {{15050, 3, 2005, false}}},
    {80, 10, {{43, 2}, {79, 2}}, {}},
}};

// Rung k at level 5 x (k + 1); every piece is a set piece here.
const std::array<LevelRung, 6> kAct10 = {{
    {10, kUnlimited, {{1, 50000}, {3, 50}}, {}},
    {15, kUnlimited, {{2, 50}}, {{3030, 2, 0, true}, {3050, 2, 0, true}}},
    {20, kUnlimited, {{3, 150}, {12, 1}}, {}},
    {25, kUnlimited, {{2, 100}}, {{5030, 3, 0, true}}},
    {30, kUnlimited, {{1, 200000}, {13, 1}}, {}},
    {35, kUnlimited, {{2, 200}, {10, 50}}, {}},
}};

bool limited(const LevelRung& r) { return r.amount >= 0 && r.amount != kUnlimited; }

util::Json preview(const LevelRung& r, bool withSuit) {
  util::Json out = util::Json::array();
  for (const Piece& p : r.pieces) {
    util::Json t = {{"eid", p.eid}, {"pcount", p.grade}, {"sock", 0}, {"advp", p.advp}};
    if (withSuit) t["is_suit"] = p.suit ? 1 : 0;
    out.push_back({{"itemid", 6}, {"count", t}});
  }
  for (auto [id, n] : r.items) out.push_back({{"itemid", id}, {"count", n}});
  return out;
}

long long claimedOf(CommandContext& c, const char* key, size_t n) {
  util::Json s = playerData(c, key);
  if (num(s, "run") != runStart(c)) return 0;
  return std::clamp(num(s, "claimed"), 0LL, static_cast<long long>(n));
}

// The stock taken from each rung of Activity27 in this run: {run, taken: [six counts]}.
util::Json stockRecord(CommandContext& c) {
  util::Json s = util::parseOrDiscarded(c.state.data(0, "act27stock").value_or("{}"));
  if (!s.is_object() || num(s, "run") != runStart(c) || !util::field(s, "taken").is_array())
    s = {{"run", runStart(c)}, {"taken", util::Json::array({0, 0, 0, 0, 0, 0})}};
  return s;
}

long long remainOf(const util::Json& stock, size_t k) {
  const LevelRung& r = kAct27[k];
  if (!limited(r)) return kUnlimited;
  const util::Json& taken = util::field(stock, "taken");
  return std::max(0LL, r.amount - (k < taken.size() ? util::toInt(taken[k]) : 0));
}

long long reachedOf(const Player& p, const std::array<LevelRung, 6>& rungs) {
  const long long lv = num(p.record, "ulv");
  long long n = 0;
  for (const LevelRung& r : rungs)
    if (lv >= r.lv) ++n;
  return n;
}

// Credits the rung's items and pieces: the granted ItemRecord list.
util::Json grantRung(CommandContext& c, Player& p, const LevelRung& r, long long k) {
  util::Json granted = credit(p, r.items);
  std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(r.lv)};
  std::mt19937 rng(seq);
  for (const Piece& piece : r.pieces) {
    const util::Json& model = tables::row(c.server, "cfg_equip", "eid", piece.eid);
    if (!model.is_object()) continue;
    util::Json e = makeEquip(model, static_cast<int>(piece.grade), p.bag, rng);
    if (piece.advp > 0) e["advp"] = piece.advp;
    p.bag.equips.push_back(e);
    granted.push_back({{"itemid", 6}, {"count", e}});
  }
  return granted;
}

util::Json getAllAct27RewardInfo(CommandContext& c) {
  util::Json stock = stockRecord(c);
  util::Json list = util::Json::array();
  for (size_t k = 0; k < kAct27.size(); ++k) {
    const LevelRung& r = kAct27[k];
    list.push_back({{"lv", r.lv}, {"item", preview(r, true)}, {"amount", r.amount}, {"remain", remainOf(stock, k)}});
  }
  return util::Json::array({1, list});
}

util::Json getMyAct27Info(CommandContext& c) {
  Player p = loadHero(c);
  return util::Json::array({1, runEnd(c) - c.server.nowSeconds(), 0, claimedOf(c, "act27", kAct27.size()),
                            reachedOf(p, kAct27)});
}

// {} -> [1, granted ItemRecord list, level of the rung claimed]; a sold-out rung is passed with nothing granted.
util::Json getMyAct27Reward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    const long long n = claimedOf(c, "act27", kAct27.size());
    if (n >= static_cast<long long>(kAct27.size())) {
      result = declined(kMsgAllClaimed);
      return;
    }
    const LevelRung& r = kAct27[static_cast<size_t>(n)];
    if (num(p.record, "ulv") < r.lv) {
      result = declined(kMsgLevel);
      return;
    }
    util::Json granted = util::Json::array();
    util::Json stock = stockRecord(c);
    if (remainOf(stock, static_cast<size_t>(n)) >= 1) {
      granted = grantRung(c, p, r, n);
      if (limited(r)) {
        stock["taken"][static_cast<size_t>(n)] = util::toInt(stock["taken"][static_cast<size_t>(n)]) + 1;
        c.state.setData(0, "act27stock", stock.dump());
      }
      savePlayerAndBag(c, p);
    }
    setPlayerData(c, "act27", {{"run", runStart(c)}, {"claimed", n + 1}});
    result = util::Json::array({1, granted, r.lv});
  });
  return result;
}

util::Json getAllAct10RewardInfo(CommandContext&) {
  util::Json list = util::Json::array();
  for (const LevelRung& r : kAct10) list.push_back({{"lv", r.lv}, {"item", preview(r, false)}});
  return util::Json::array({1, list});
}

long long claimedLevel(long long claimed) { return claimed == 0 ? 0 : kAct10[static_cast<size_t>(claimed - 1)].lv; }

util::Json getMyAct10Info(CommandContext& c) {
  return util::Json::array(
      {1, runEnd(c) - c.server.nowSeconds(), claimedLevel(claimedOf(c, "act10", kAct10.size()))});
}

util::Json getMyAct10Reward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    const long long n = claimedOf(c, "act10", kAct10.size());
    if (n >= static_cast<long long>(kAct10.size())) {
      result = declined(kMsgAllClaimed);
      return;
    }
    const LevelRung& r = kAct10[static_cast<size_t>(n)];
    if (num(p.record, "ulv") < r.lv) {
      result = declined(kMsgLevel);
      return;
    }
    util::Json granted = grantRung(c, p, r, n);
    savePlayerAndBag(c, p);
    setPlayerData(c, "act10", {{"run", runStart(c)}, {"claimed", n + 1}});
    result = util::Json::array({1, granted, r.lv});
  });
  return result;
}

}  // namespace

void registerLevelListCommands(CommandGroup& g) {
  g.add({"getAllAct27RewardInfo", getAllAct27RewardInfo, {},
         "[1, six rungs {lv: 30-80, item: ItemRecord list (pieces as templates with is_suit), amount: stock for the "
         "whole server (99999 or -1 none), remain: stock left this run}]"});
  g.add({"getMyAct27Info", getMyAct27Info, {}, "[1, seconds left, 0, rungs claimed, rungs the hero's level reaches]"});
  g.add({"getMyAct27Reward", getMyAct27Reward, {},
         "[1, granted ItemRecord list, level of the rung]: the next rung once the level reaches it, from its stock; "
         "a sold-out rung is passed with nothing granted; [0, message] below its level or when all are claimed"});
  g.add({"getAllAct10RewardInfo", getAllAct10RewardInfo, {},
         "[1, six rungs {lv: 10-35, item: ItemRecord list (pieces as templates)}]"});
  g.add({"getMyAct10Info", getMyAct10Info, {}, "[1, seconds left, level of the highest rung claimed or 0]"});
  g.add({"getMyAct10Reward", getMyAct10Reward, {},
         "[1, granted ItemRecord list, level of the rung]: the next rung once the level reaches it; [0, message] "
         "below its level or when all are claimed"});
}

}  // namespace devserver
