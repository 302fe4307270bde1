// The item exchanges: an event currency spent on fixed rewards.
//   10002 gnome tears     "getGoblinNum", "getGoblinItem"   (player_data "act2")
//   10029 Christmas tickets "getAct29Info", "getAct29Reward" (player_data "act29")
//   10036 roses           "getAct36Info", "getAct36Reward"   (player_data "act36")
//   10056 outings/coupons "getAct56Info", "getAct56Reward", "getAct56Free" (player_data "act56")
// In play the currencies come from the event's tasks; here a player's first
// info of an event hands out a starting stock, so that every exchange can be
// tried. The prices are the server's own: the client only names the exchange.
#include <array>
#include <cmath>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/events.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/events/event_rules.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/rewards.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNoTears = "노움의 눈물이 부족합니다.";
const char* const kMsgNotExchangeable = "교환할 수 없는 아이템입니다.";
const char* const kMsgNoTickets = "더 많은 교환권이 필요합니다.";
const char* const kMsgNoXmasPackage = "수령 가능한 성탄 패키지가 없습니다.";
const char* const kMsgNoSuchExchange = "존재하지 않는 교환입니다.";
const char* const kMsgNoRoses = "교환에 필요한 장미꽃 부족";
const char* const kMsgNoCoupons = "쿠폰이 부족합니다.";
const char* const kMsgTaken = "이미 교환한 보상입니다.";

constexpr long long kStartTears = 120;
constexpr long long kStartTickets = 80, kStartPackageTickets = 25;
constexpr long long kStartRoses = 2000;
constexpr long long kOutingPrice = 150;
constexpr long long kTimedDays = 7;

// The cfg_item type of an item (4: a timed item), 0 when unknown.
long long itemType(const ServerContext& s, long long id) {
  const util::Json& t = util::field(s.tables, "cfg_item");
  if (t.is_array())
    for (const util::Json& r : t)
      if (num(r, "itemid") == id) return num(r, "type");
  return 0;
}

// One event's record of the player, with the starting stock the first time.
util::Json loadExchangeRecord(CommandContext& c, const char* key, const util::Json& start) {
  util::Json r = util::parseOrDiscarded(c.state.data(c.uid, key).value_or(""));
  if (!r.is_object()) return start;
  for (auto it = start.begin(); it != start.end(); ++it)
    if (!r.contains(it.key())) r[it.key()] = it.value();
  return r;
}
void saveRecord(CommandContext& c, const char* key, const util::Json& r) { c.state.setData(c.uid, key, r.dump()); }

// A draw of this player's own sequence: the same requests on the same state draw the same values.
std::mt19937 drawRng(CommandContext& c, util::Json& record) {
  const long long n = num(record, "draws") + 1;
  record["draws"] = n;
  std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(n), 56u};
  return std::mt19937(seq);
}

struct ExchangeGrant {
  long long id, n;
};

// Credits the goods to the record or bag (timed items as timed items) and lists them.
void creditGoods(CommandContext& c, Player& p, const std::vector<ExchangeGrant>& goods, util::Json& list) {
  const long long now = c.server.nowSeconds();
  for (const ExchangeGrant& g : goods) {
    if (g.n <= 0) continue;
    if (g.id != 1 && g.id != 2 && itemType(c.server, g.id) == 4) {
      p.bag.timed.push_back({{"itemid", g.id}, {"count", g.n}, {"endts", now + kTimedDays * 86400}, {"buffts", 0}});
      addItemRecord(list, g.id, g.n);
    } else {
      credit(p, g.id, g.n, list);
    }
  }
}

// The rune of grade `grade` of one of the hero's class skills, drawn.
long long classRune(const Player& p, long long grade, std::mt19937& rng) {
  const long long job = std::clamp(num(p.record, "ujob"), 1LL, 3LL);
  return job * 1000 + static_cast<long long>(rng() % 10 + 1) * 10 + grade;
}

// ---------------------------------------------------------------- gnome tears

struct TearExchange {
  long long itemid, price;
};
// The four exchanges of the tears dialog (its layout shows the same prices).
constexpr std::array<TearExchange, 4> kTearExchanges = {{{41, 20}, {42, 60}, {13, 40}, {6, 100}}};

util::Json tearsRecord(CommandContext& c) { return loadExchangeRecord(c, "act2", {{"tears", kStartTears}}); }

util::Json getGoblinNum(CommandContext& c) {
  util::Json r = tearsRecord(c);
  saveRecord(c, "act2", r);
  return util::Json::array({1, num(r, "tears"), "이벤트 기간: 상시 진행"});
}

// [item id] -> [1, ItemRecord, tears left]; item 6 is a piece of equipment for the hero's class and level.
util::Json getGoblinItem(CommandContext& c) {
  const long long id = c.args.whole(1);
  const TearExchange* x = nullptr;
  for (const TearExchange& t : kTearExchanges)
    if (t.itemid == id) x = &t;
  if (!x) return declined(kMsgNotExchangeable);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = tearsRecord(c);
    const long long tears = num(r, "tears");
    if (tears < x->price) {
      result = declined(kMsgNoTears);
      return;
    }
    Player p = loadHero(c);
    util::Json record;
    if (id == 6) {
      std::mt19937 rng = drawRng(c, r);
      const util::Json* model = dropModel(c.server, num(p.record, "ujob"), std::max(1LL, num(p.record, "ulv")), rng);
      if (!model) {
        result = declined(kMsgNotExchangeable);
        return;
      }
      util::Json piece = makeEquip(*model, 3, p.bag, rng);
      p.bag.equips.push_back(piece);
      record = {{"itemid", 6}, {"count", piece}};
    } else {
      p.bag.add(id, 1);
      record = {{"itemid", id}, {"count", 1}};
    }
    r["tears"] = tears - x->price;
    savePlayerAndBag(c, p);
    saveRecord(c, "act2", r);
    result = util::Json::array({1, record, tears - x->price});
  });
  return result;
}

// ---------------------------------------------------------------- Christmas tickets

util::Json ticketRecord(CommandContext& c) {
  return loadExchangeRecord(c, "act29", {{"v1", kStartTickets}, {"v2", kStartPackageTickets}});
}
util::Json ticketsOf(const util::Json& r) { return {{"v1", num(r, "v1")}, {"v2", num(r, "v2")}}; }

util::Json getAct29Info(CommandContext& c) {
  util::Json r = ticketRecord(c);
  saveRecord(c, "act29", r);
  return util::Json::array({1, ticketsOf(r), "크리스마스 이벤트: 이벤트 기간 동안 교환할 수 있습니다."});
}

// [15], [50]: an exchange of that many tickets of v1; [0]: one package for every full ten of v2.
util::Json getAct29Reward(CommandContext& c) {
  const long long kind = c.args.whole(1);
  if (kind != 0 && kind != 15 && kind != 50) return declined(kMsgNoSuchExchange);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = ticketRecord(c);
    Player p = loadHero(c);
    std::vector<ExchangeGrant> goods;
    if (kind == 0) {
      const long long packages = num(r, "v2") / 10;
      if (packages <= 0) {
        result = declined(kMsgNoXmasPackage);
        return;
      }
      r["v2"] = num(r, "v2") - packages * 10;
      goods = {{1, 200000 * packages}, {3, 100 * packages}};
    } else {
      if (num(r, "v1") < kind) {
        result = declined(kMsgNoTickets);
        return;
      }
      r["v1"] = num(r, "v1") - kind;
      goods = kind == 15 ? std::vector<ExchangeGrant>{{3, 150}, {13, 1}} : std::vector<ExchangeGrant>{{3, 600}, {42, 1}};
    }
    util::Json list = util::Json::array();
    creditGoods(c, p, goods, list);
    savePlayerAndBag(c, p);
    saveRecord(c, "act29", r);
    result = util::Json::array({1, list, ticketsOf(r)});
  });
  return result;
}

// ---------------------------------------------------------------- roses

util::Json roseRecord(CommandContext& c) { return loadExchangeRecord(c, "act36", {{"roses", kStartRoses}}); }

util::Json getAct36Info(CommandContext& c) {
  util::Json r = roseRecord(c);
  saveRecord(c, "act36", r);
  return util::Json::array({1, {{"v8", num(r, "roses")}}, "장미꽃 이벤트: 이벤트 기간 동안 교환할 수 있습니다."});
}

// The seven rose exchanges, by their price; a rune grade of 0 means no rune.
struct RoseExchange {
  long long roses;
  std::vector<ExchangeGrant> goods;
  long long rune;
};
const std::vector<RoseExchange>& roseExchanges() {
  static const std::vector<RoseExchange> rows = {
      {1314, {{3, 2000}, {9, 2000}, {71, 1}, {73, 1}}, 0},
      {520, {{9, 1000}, {72, 1}}, 0},
      {188, {{3, 200}}, 4},
      {88, {{3, 100}}, 3},
      {58, {{42, 2}, {51, 1888}}, 0},
      {18, {{13, 1}}, 0},
      {6, {{41, 1}}, 0},
  };
  return rows;
}

// [the row's roses] -> [1, reward list]
util::Json getAct36Reward(CommandContext& c) {
  const long long roses = c.args.whole(1);
  const RoseExchange* x = nullptr;
  for (const RoseExchange& e : roseExchanges())
    if (e.roses == roses) x = &e;
  if (!x) return declined(kMsgNoSuchExchange);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = roseRecord(c);
    if (num(r, "roses") < x->roses) {
      result = declined(kMsgNoRoses);
      return;
    }
    Player p = loadHero(c);
    std::vector<ExchangeGrant> goods = x->goods;
    if (x->rune > 0) {
      std::mt19937 rng = drawRng(c, r);
      goods.insert(goods.begin(), ExchangeGrant{classRune(p, x->rune, rng), 1});
    }
    r["roses"] = num(r, "roses") - x->roses;
    util::Json list = util::Json::array();
    creditGoods(c, p, goods, list);
    savePlayerAndBag(c, p);
    saveRecord(c, "act36", r);
    result = util::Json::array({1, list});
  });
  return result;
}

// ---------------------------------------------------------------- outings and coupons

// The record with the free outings of an earlier day forgotten.
util::Json outingRecord(CommandContext& c) {
  util::Json r = loadExchangeRecord(c, "act56", {{"v1", 0}, {"v2", 0}, {"v3", 0}, {"v4", 0}, {"day", serverDay(c.server)}});
  if (num(r, "day") != serverDay(c.server)) {
    r["day"] = serverDay(c.server);
    r["v2"] = 0;
  }
  return r;
}
util::Json outingOf(const util::Json& r) {
  return {{"v1", num(r, "v1")}, {"v2", num(r, "v2")}, {"v3", num(r, "v3")}, {"v4", num(r, "v4")}};
}

util::Json getAct56Info(CommandContext& c) {
  util::Json r = outingRecord(c);
  saveRecord(c, "act56", r);
  return util::Json::array({1, outingOf(r)});
}

// [] -> [1, reward list, outing record]: free while the day's free outings last, then for 150 gems.
util::Json getAct56Reward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = outingRecord(c);
    Player p = loadHero(c);
    const long long vip = std::max(0LL, num(p.record, "vip"));
    const long long free = (vip + 1 + 2) / 3;
    if (num(r, "v2") >= free) {
      const double gems = util::toNumber(util::field(p.record, "ug"));
      if (gems < static_cast<double>(kOutingPrice)) {
        result = declined(kMsgGemsShort);
        return;
      }
      spendGems(p.record, kOutingPrice, c.server);
    }
    r["v2"] = num(r, "v2") + 1;
    std::mt19937 rng = drawRng(c, r);
    r["v1"] = num(r, "v1") + static_cast<long long>(rng() % 21 + 10);  // 10-30 coupons
    static const ExchangeGrant kFinds[] = {{1, 50000}, {3, 50}, {12, 1}, {10, 20}};
    util::Json list = util::Json::array();
    creditGoods(c, p, {kFinds[rng() % 4]}, list);
    savePlayerAndBag(c, p);
    saveRecord(c, "act56", r);
    result = util::Json::array({1, list, outingOf(r)});
  });
  return result;
}

struct CouponExchange {
  long long coupons;
  std::vector<ExchangeGrant> goods;
  long long rune;       // a class rune of this grade besides (0: none)
  const char* onceKey;  // the record's flag of an exchange taken once
};
const std::vector<CouponExchange>& couponExchanges() {
  static const std::vector<CouponExchange> rows = {
      {50, {{13, 1}}, 0, nullptr},          {100, {{42, 2}, {51, 1888}}, 0, nullptr},
      {500, {{3, 200}}, 4, "v3"},           {500, {{3, 1000}}, 0, "v4"},
      {1000, {{73, 1}}, 0, nullptr},        {1000, {{71, 1}}, 0, nullptr},
      {1000, {{72, 1}}, 0, nullptr},
  };
  return rows;
}

// [row 1-7] -> [1, reward list, outing record]
util::Json getAct56Free(CommandContext& c) {
  const long long row = c.args.whole(1);
  if (row < 1 || row > static_cast<long long>(couponExchanges().size())) return declined(kMsgNoSuchExchange);
  const CouponExchange& x = couponExchanges()[static_cast<size_t>(row - 1)];
  util::Json result;
  c.state.transaction([&] {
    util::Json r = outingRecord(c);
    if (x.onceKey && num(r, x.onceKey) >= 1) {
      result = declined(kMsgTaken);
      return;
    }
    if (num(r, "v1") < x.coupons) {
      result = declined(kMsgNoCoupons);
      return;
    }
    Player p = loadHero(c);
    std::vector<ExchangeGrant> goods = x.goods;
    if (x.rune > 0) {
      std::mt19937 rng = drawRng(c, r);
      goods.insert(goods.begin(), ExchangeGrant{classRune(p, x.rune, rng), 1});
    }
    r["v1"] = num(r, "v1") - x.coupons;
    if (x.onceKey) r[x.onceKey] = 1;
    util::Json list = util::Json::array();
    creditGoods(c, p, goods, list);
    savePlayerAndBag(c, p);
    saveRecord(c, "act56", r);
    result = util::Json::array({1, list, outingOf(r)});
  });
  return result;
}

}  // namespace

void registerExchangeCommands(CommandGroup& g) {
  g.add({"getGoblinNum", getGoblinNum, {}, "[1, gnome tears, time text] (120 tears at the first call)"});
  g.add({"getGoblinItem", getGoblinItem, {whole("itemid")},
         "[1, ItemRecord, tears left]: item 41 for 20 tears, 42 for 60, 13 for 40, a grade-3 piece (item 6, an "
         "EquipRecord) for 100; [0, message] short of tears or for another item"});
  g.add({"getAct29Info", getAct29Info, {},
         "[1, {v1, v2}, time text]: v1 tickets for the 15/50 exchanges, v2 one package per full ten (80 and 25 at "
         "the first call)"});
  g.add({"getAct29Reward", getAct29Reward, {whole("kind")},
         "[1, reward list, {v1, v2}]: [15] or [50] spends that many of v1, [0] turns every full ten of v2 into a "
         "package (200000 gold, 100 stones); [0, message] short of tickets, no package or another kind"});
  g.add({"getAct36Info", getAct36Info, {}, "[1, {v8: roses}, time text] (2000 roses at the first call)"});
  g.add({"getAct36Reward", getAct36Reward, {whole("roses")},
         "[1, reward list]: the exchange of that price (1314, 520, 188, 88, 58, 18, 6 roses); [0, message] short "
         "of roses or for another price"});
  g.add({"getAct56Info", getAct56Info, {},
         "[1, {v1 coupons, v2 free outings used today, v3, v4 rows 3 and 4 taken}]"});
  g.add({"getAct56Reward", getAct56Reward, {},
         "[1, reward list, outing record]: an outing, free (VIP+3)/3 times a server day (rounded down), then 150 gems; 10-30 "
         "coupons and one find, drawn from the player's own sequence; [0, message] short of gems"});
  g.add({"getAct56Free", getAct56Free, {whole("row")},
         "[1, reward list, outing record]: the coupon exchange of row 1-7 (50, 100, 500, 500, 1000, 1000, 1000 "
         "coupons; rows 3 and 4 once); [0, message] short of coupons, taken already or another row"});
}

}  // namespace devserver
