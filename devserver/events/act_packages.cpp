// The charge-earned packages: "getAct69Info" (the player's charge, the
// packages it earned, one per 100 gems charged, and those opened),
// "getAct69Reward" (one package opened: one of six contents drawn by the
// server's generator) and "getAct69Rank" (the three who opened most). The
// openings are kept in player_data "act69", the ranking in that of 0.
#include <algorithm>
#include <random>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/events.h"
#include "devserver/fields.h"
#include "devserver/inventory.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNoPackage = "열 수 있는 패키지가 없습니다.";
constexpr long long kGemsAPackage = 100;

util::Json record(CommandContext& c, const util::Json& player) {
  util::Json s = util::parseOrDiscarded(c.state.data(c.uid, "act69").value_or("{}"));
  const long long charge = amount(player, "vippay");
  return {{"v1", charge}, {"v2", charge / kGemsAPackage}, {"v3", amount(s, "v3")}};
}

util::Json getAct69Info(CommandContext& c) {
  Player p = loadHero(c);
  return util::Json::array({1, record(c, p.record)});
}

// {} -> [1, granted list, record]
util::Json getAct69Reward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json r = record(c, p.record);
    if (amount(r, "v3") >= amount(r, "v2")) {
      result = declined(kMsgNoPackage);
      return;
    }
    struct Content {
      long long item, count;
    };
    const Content contents[6] = {{2, 388}, {2, 188}, {2, 88}, {3, 100}, {62, 1}, {1, 14000 * std::max(1LL, amount(p.record, "ulv"))}};
    const Content& k = contents[std::discrete_distribution<int>({2, 5, 13, 30, 25, 25})(c.rng)];
    util::Json granted = util::Json::array();
    if (k.item == 1 || k.item == 2) {
      const char* field = k.item == 1 ? "ucoin" : "ug";
      p.record[field] = util::toNumber(util::field(p.record, field)) + static_cast<double>(k.count);
    } else {
      p.bag.add(k.item, k.count);
    }
    addItemRecord(granted, k.item, k.count);
    r["v3"] = amount(r, "v3") + 1;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act69", util::Json({{"v3", r["v3"]}}).dump());
    util::Json all = util::parseOrDiscarded(c.state.data(0, "act69rank").value_or("[]"));
    if (!all.is_array()) all = util::Json::array();
    bool found = false;
    for (util::Json& e : all)
      if (util::toInt(e["uid"]) == c.uid) {
        e["v4"] = r["v3"];
        e["uname"] = util::toText(util::field(p.record, "uname"));
        found = true;
      }
    if (!found) all.push_back({{"uid", c.uid}, {"uname", util::toText(util::field(p.record, "uname"))}, {"v4", r["v3"]}});
    c.state.setData(0, "act69rank", all.dump());
    result = util::Json::array({1, granted, r});
  });
  return result;
}

// {} -> [1, up to three {uname, v4}]: the packages opened, most first (the earlier opener first on a tie).
util::Json getAct69Rank(CommandContext& c) {
  util::Json all = util::parseOrDiscarded(c.state.data(0, "act69rank").value_or("[]"));
  if (!all.is_array()) all = util::Json::array();
  std::stable_sort(all.begin(), all.end(), [](const util::Json& a, const util::Json& b) { return amount(a, "v4") > amount(b, "v4"); });
  util::Json top = util::Json::array();
  for (size_t i = 0; i < all.size() && i < 3; ++i) top.push_back({{"uname", all[i]["uname"]}, {"v4", all[i]["v4"]}});
  return util::Json::array({1, top});
}

}  // namespace

void registerPackageCommands(CommandGroup& g) {
  g.add({"getAct69Info", getAct69Info, {},
         "[1, {v1 gems charged, v2 packages earned (one per 100), v3 packages opened}]"});
  g.add({"getAct69Reward", getAct69Reward, {},
         "[1, granted list, record]: a package opened (388/188/88 gems, 100 stones, item 62 or 14000 x level gold); "
         "[0, message] without a package left"});
  g.add({"getAct69Rank", getAct69Rank, {}, "[1, up to three {uname, v4 packages opened}]"});
}

}  // namespace devserver
