// The VIP page's packages: "getAct61Info" (which levels' packages were bought)
// and "getAct61Reward" (buys the package of a level once, for gems, when the
// player's VIP level has reached it). The flags are kept in player_data "act61".
#include <array>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/events/events.h"
#include "devserver/player.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgVipShort = "VIP등급이 모자랍니다, 결제하세요.";
const char* const kMsgBadLevel = "잘못된 VIP 등급입니다.";
constexpr long long kTop = 15;

struct VipPackage {
  long long cost;
  long long stones, fame, enchantDust, runeShards;  // items 3, 8, 10, 9
};
// The price and contents of the packages of levels 1 to 15; gold is 100000 x level on top.
// (The pieces of equipment the page describes for some levels are not made here.)
const std::array<VipPackage, 15> kVipPackages = {{
    {66, 0, 0, 0, 0},      {98, 100, 0, 0, 0},   {128, 0, 0, 0, 0},     {188, 200, 0, 0, 0},
    {258, 100, 0, 0, 0},   {458, 300, 0, 0, 0},  {688, 0, 0, 0, 0},     {988, 500, 0, 0, 0},
    {1288, 0, 2000, 100, 0}, {1088, 600, 0, 0, 0}, {1688, 0, 0, 0, 0},  {1888, 700, 0, 0, 0},
    {5888, 0, 0, 0, 0},    {0, 0, 0, 0, 2500},   {0, 0, 0, 200, 0},
}};

util::Json loadVipFlags(CommandContext& c) {
  util::Json f = util::parseOrDiscarded(c.state.data(c.uid, "act61").value_or("[]"));
  util::Json out = util::Json::array();
  for (long long i = 0; i <= kTop; ++i)
    out.push_back(f.is_array() && static_cast<size_t>(i) < f.size() ? util::toInt(f[static_cast<size_t>(i)]) : 0);
  return out;
}

util::Json getAct61Info(CommandContext& c) { return util::Json::array({1, loadVipFlags(c)}); }

// [L] -> [1, granted ItemRecord list, flags]
util::Json getAct61Reward(CommandContext& c) {
  const long long level = c.args.whole(1);
  if (level < 1 || level > kTop) return declined(kMsgBadLevel);
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json flags = loadVipFlags(c);
    if (util::toInt(util::field(p.record, "vip")) < level) {
      result = declined(kMsgVipShort);
      return;
    }
    if (util::toInt(flags[static_cast<size_t>(level)]) == 1) {
      result = declined(kMsgBought);
      return;
    }
    const VipPackage& k = kVipPackages[static_cast<size_t>(level - 1)];
    const double gems = util::toNumber(util::field(p.record, "ug"));
    if (gems < static_cast<double>(k.cost)) {
      result = declined(kMsgNoGems);
      return;
    }
    spendGems(p.record, k.cost, c.server);
    const long long gold = 100000 * level;
    p.record["ucoin"] = util::toNumber(util::field(p.record, "ucoin")) + static_cast<double>(gold);
    util::Json granted = util::Json::array();
    addItemRecord(granted, 1, gold);
    for (auto [id, n] : {std::pair{3LL, k.stones}, {8LL, k.fame}, {10LL, k.enchantDust}, {9LL, k.runeShards}}) {
      if (n <= 0) continue;
      p.bag.add(id, n);
      addItemRecord(granted, id, n);
    }
    flags[static_cast<size_t>(level)] = 1;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act61", flags.dump());
    result = util::Json::array({1, granted, flags});
  });
  return result;
}

}  // namespace

void registerVipCommands(CommandGroup& g) {
  g.add({"getAct61Info", getAct61Info, {}, "[1, bought flags of VIP levels 0-15]"});
  g.add({"getAct61Reward", getAct61Reward, {whole("level")},
         "[1, granted ItemRecord list, bought flags]: the package of a VIP level reached, once, for the server's "
         "price in gems; [0, message] below the level, bought already, short of gems or a level not 1-15"});
}

}  // namespace devserver
