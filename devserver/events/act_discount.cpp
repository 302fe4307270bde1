// The discount packages sold for gems at event prices:
//   10011 the opening discount packages "getAct11Info", "buyAct11Gift" (player_data "act11"):
//         five packages with a stock per player and a discount price, until the run's end;
//   10046 the bargain shop "getAct46Info", "getAct46Refresh", "getAct46Reward" (player_data "act46"):
//         two offers drawn from the player's own sequence, rerolled free a few times a server
//         day by VIP level and then for 10 gems, both bought together for 288 gems;
//   10049 three discounted medal items "getAct49Info", "getAct49Reward" (player_data "act49"):
//         each purchase of an item raises its price for the rest of the server day.
#include <array>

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

const char* const kMsgBadItem = "존재하지 않는 상품입니다.";
const char* const kMsgSoldOut = "남은 수량이 없습니다.";
constexpr long long kRerollPrice = 10;
constexpr long long kBargainPrice = 288;

util::Json loadRecord(CommandContext& c, const char* key) {
  util::Json r = util::parseOrDiscarded(c.state.data(c.uid, key).value_or(""));
  return r.is_object() ? r : util::Json::object();
}

// ---------------------------------------------------------------- the bargain shop

// Free rerolls a day by VIP level.
long long freeRerolls(long long vip) {
  if (vip <= 0) return 3;
  if (vip <= 4) return 4;
  if (vip <= 7) return 5;
  if (vip <= 10) return 6;
  if (vip <= 14) return 7;
  return 8;
}

struct Offer {
  long long itemid, count;  // itemid 0: a rune of the hero's class
};
const std::array<Offer, 8> kOffers = {
    {{3, 500}, {13, 2}, {12, 5}, {42, 1}, {43, 1}, {23, 2}, {10, 100}, {0, 1}}};

void drawOffers(CommandContext& c, util::Json& r, long long job) {
  const long long n = num(r, "draws") + 1;
  r["draws"] = n;
  std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(n), 46u};
  std::mt19937 rng(seq);
  for (const char* slot : {"1", "2"}) {
    const Offer& o = kOffers[rng() % kOffers.size()];
    long long id = o.itemid;
    if (id == 0) id = std::clamp(job, 1LL, 3LL) * 1000 + static_cast<long long>(rng() % 10 + 1) * 10 + 3;
    r[std::string("v") + slot] = id;
    r[slot[0] == '1' ? "v3" : "v4"] = o.count;
  }
}

// The shop of today, with offers drawn the first time.
util::Json bargainRecord(CommandContext& c, const Player& p) {
  util::Json r = loadRecord(c, "act46");
  if (!r.contains("v1")) drawOffers(c, r, num(p.record, "ujob"));
  if (num(r, "day") != serverDay(c.server)) {
    r["day"] = serverDay(c.server);
    r["v5"] = 0;
  }
  return r;
}
util::Json bargainOf(const util::Json& r) {
  return {{"v1", num(r, "v1")}, {"v2", num(r, "v2")}, {"v3", num(r, "v3")}, {"v4", num(r, "v4")},
          {"v5", num(r, "v5")}};
}

util::Json getAct46Info(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json r = bargainRecord(c, p);
    c.state.setData(c.uid, "act46", r.dump());
    result = util::Json::array({1, bargainOf(r)});
  });
  return result;
}

// [] -> [1, info record]: free while today's free rerolls last, then 10 gems.
util::Json getAct46Refresh(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json r = bargainRecord(c, p);
    const bool free = num(r, "v5") < freeRerolls(num(p.record, "vip"));
    if (!free && !spendGems(p.record, kRerollPrice, c.server)) {
      result = declined(kMsgGemsShort);
      return;
    }
    if (free) r["v5"] = num(r, "v5") + 1;
    drawOffers(c, r, num(p.record, "ujob"));
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act46", r.dump());
    result = util::Json::array({1, bargainOf(r)});
  });
  return result;
}

// [] -> [1, info record, reward list]: both offers for 288 gems, then two new ones.
util::Json getAct46Reward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json r = bargainRecord(c, p);
    if (!spendGems(p.record, kBargainPrice, c.server)) {
      result = declined(kMsgGemsShort);
      return;
    }
    util::Json list = util::Json::array();
    for (auto [id, n] : {std::pair{num(r, "v1"), num(r, "v3")}, {num(r, "v2"), num(r, "v4")}}) {
      p.bag.add(id, n);
      addItemRecord(list, id, n);
    }
    drawOffers(c, r, num(p.record, "ujob"));
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act46", r.dump());
    result = util::Json::array({1, bargainOf(r), list});
  });
  return result;
}

// ---------------------------------------------------------------- three medal items

struct MedalItem {
  long long itemid, count, price;  // the price of the day's first purchase
};
const std::array<MedalItem, 3> kMedalItems = {{{61, 10, 50}, {62, 5, 120}, {63, 2, 300}}};

// Today's purchases of each item.
util::Json medalRecord(CommandContext& c) {
  util::Json r = loadRecord(c, "act49");
  if (num(r, "day") != serverDay(c.server)) r = {{"day", serverDay(c.server)}, {"b1", 0}, {"b2", 0}, {"b3", 0}};
  return r;
}
// An item's price after `bought` purchases today: half the first price more each time.
long long medalPrice(size_t i, long long bought) { return kMedalItems[i].price + bought * (kMedalItems[i].price / 2); }
util::Json pricesOf(const util::Json& r) {
  util::Json p = util::Json::object();
  for (size_t i = 0; i < kMedalItems.size(); ++i) {
    const std::string k = std::to_string(i + 1);
    p["n" + k] = medalPrice(i, num(r, ("b" + k).c_str()));
  }
  return p;
}

util::Json getAct49Info(CommandContext& c) { return util::Json::array({1, pricesOf(medalRecord(c))}); }

// [item 1-3] -> [1, reward list, prices]
util::Json getAct49Reward(CommandContext& c) {
  const long long i = c.args.whole(1);
  if (i < 1 || i > 3) return declined(kMsgBadItem);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = medalRecord(c);
    const std::string key = "b" + std::to_string(i);
    const MedalItem& item = kMedalItems[static_cast<size_t>(i - 1)];
    Player p = loadHero(c);
    if (!spendGems(p.record, medalPrice(static_cast<size_t>(i - 1), num(r, key.c_str())), c.server)) {
      result = declined(kMsgGemsShort);
      return;
    }
    r[key] = num(r, key.c_str()) + 1;
    p.bag.add(item.itemid, item.count);
    util::Json list = util::Json::array();
    addItemRecord(list, item.itemid, item.count);
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act49", r.dump());
    result = util::Json::array({1, list, pricesOf(r)});
  });
  return result;
}

// ---------------------------------------------------------------- opening discount packages

struct Package {
  long long cost, stock;  // the discount price in gems; purchases a player may make
  std::vector<std::pair<long long, long long>> goods;  // item 6: a grade-4 piece for the class
  bool oneOfThem;                                      // the buyer gets one of the goods at random
};
const std::vector<Package>& packages() {
  static const std::vector<Package> p = {
      {40, 10, {{4, 10}, {23, 1}, {13, 1}, {43, 1}, {11, 1}}, true},
      {5000, 1, {{8, 2000}, {6, 1}, {6, 1}, {6, 1}, {11, 10}}, false},
      {2000, 1, {{406, 1}, {13, 4}, {12, 20}}, false},
      {600, 10, {{1, 800000}, {43, 1}, {23, 2}}, false},
      {200, 10, {{1, 200000}, {42, 1}, {22, 2}}, false},
  };
  return p;
}

// The offer ends with the current 30-day run of events.
long long offerLeft(const ServerContext& s) {
  const long long now = s.nowSeconds(), run = 30 * 86400;
  return now - now % run + run - now;
}

util::Json getAct11Info(CommandContext& c) {
  const util::Json bought = loadRecord(c, "act11");
  util::Json info = util::Json::array();
  for (size_t i = 0; i < packages().size(); ++i) {
    const long long left = packages()[i].stock - num(bought, std::to_string(i + 1).c_str());
    info.push_back({{"type", static_cast<long long>(i + 1)}, {"num", std::max(0LL, left)}, {"cost", packages()[i].cost}});
  }
  util::Json note = util::Json::array({{{"text", "서버 오픈 기념 할인! "}, {"size", 22}, {"color", {255, 255, 255}}},
                                       {{"text", "기간 한정"}, {"size", 22}, {"color", {255, 204, 0}}}});
  return util::Json::array({1, {{"note", note}, {"leftts", offerLeft(c.server)}, {"giftinfo", info}}});
}

// [tab 1-5] -> [1, reward list] for the package's discount price while its stock lasts.
util::Json buyAct11Gift(CommandContext& c) {
  const long long tab = c.args.whole(1);
  if (tab < 1 || tab > static_cast<long long>(packages().size())) return declined(kMsgBadItem);
  const Package& k = packages()[static_cast<size_t>(tab - 1)];
  util::Json result;
  c.state.transaction([&] {
    util::Json bought = loadRecord(c, "act11");
    const std::string key = std::to_string(tab);
    if (num(bought, key.c_str()) >= k.stock) {
      result = declined(kMsgSoldOut);
      return;
    }
    Player p = loadHero(c);
    if (!spendGems(p.record, k.cost, c.server)) {
      result = declined(kMsgGemsShort);
      return;
    }
    const long long n = num(bought, "draws") + 1;
    std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(n), 11u};
    std::mt19937 rng(seq);
    auto goods = k.goods;
    if (k.oneOfThem) goods = {goods[rng() % goods.size()]};
    util::Json list = util::Json::array();
    for (auto [id, count] : goods) {
      if (id == 6) {
        const util::Json* model = dropModel(c.server, num(p.record, "ujob"), std::max(1LL, num(p.record, "ulv")), rng);
        if (!model) continue;
        util::Json piece = makeEquip(*model, 4, p.bag, rng);
        p.bag.equips.push_back(piece);
        list.push_back({{"itemid", 6}, {"count", piece}});
        continue;
      }
      credit(p, id, count, list);
    }
    bought[key] = num(bought, key.c_str()) + 1;
    bought["draws"] = n;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act11", bought.dump());
    result = util::Json::array({1, list});
  });
  return result;
}

}  // namespace

void registerDiscountCommands(CommandGroup& g) {
  g.add({"getAct11Info", getAct11Info, {},
         "[1, {note: rich-text element list, leftts: seconds to the end of the run, giftinfo: [{type 1-5, num "
         "stock left, cost}]}] (prices 40, 5000, 2000, 600, 200 gems; stock 10, 1, 1, 10, 10 per player)"});
  g.add({"buyAct11Gift", buyAct11Gift, {whole("tab")},
         "[1, reward list]: the package of the tab for its discount price (tab 1 one of its five goods drawn from "
         "the player's own sequence, tab 2 with three grade-4 pieces for the class); [0, message] sold out, short "
         "of gems or another tab"});
  g.add({"getAct46Info", getAct46Info, {},
         "[1, {v1, v2 offer items, v3, v4 their counts, v5 free rerolls used today}] (offers drawn from the "
         "player's own sequence; an id of 1000 or more is a rune of the hero's class)"});
  g.add({"getAct46Refresh", getAct46Refresh, {},
         "[1, info record]: two new offers, free 3-8 times a server day by VIP level, then for 10 gems; [0, "
         "message] short of gems"});
  g.add({"getAct46Reward", getAct46Reward, {},
         "[1, info record, reward list]: both offers for 288 gems, credited, then two new offers; [0, message] "
         "short of gems"});
  g.add({"getAct49Info", getAct49Info, {},
         "[1, {n1, n2, n3}]: today's prices of items 61, 62 and 63 (50, 120, 300 gems, each purchase adding half "
         "of that for the rest of the server day)"});
  g.add({"getAct49Reward", getAct49Reward, {whole("item")},
         "[1, reward list, {n1, n2, n3}]: item 1-3 (10 of 61, 5 of 62, 2 of 63) for its price of now; [0, "
         "message] short of gems or another item"});
}

}  // namespace devserver
