// The shop: the day's normal stock of coded goods ("getShopnew1", "resetShop1",
// "buyEquip"), the secret stock renewed four times a day ("getShopSM",
// "resetShopSM", "buyEquipNew"), and the gold purchase ("buyCoin",
// "buyCoinAll"). Prices come from the goods code and the tables, never from
// the client; the stock of a day is dealt by a generator seeded from the
// player, the day and the refresh number, and kept in player_data "shop".
#include <algorithm>
#include <cmath>
#include <random>

#include "devserver/daily_tasks.h"
#include "devserver/battle_rules.h"
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/log.h"
#include "util/text.h"

namespace devserver {
namespace {

const char* const kMsgNoGoods = "판매하지 않는 상품입니다.";
const char* const kMsgGoodsBought = "이미 구매한 상품입니다.";
const char* const kMsgNoCoin = "금화가 부족합니다.";
const char* const kMsgNoMoney = "재화가 부족합니다.";
const char* const kMsgVipOnly = "VIP 전용 상품입니다.";
const char* const kMsgNoCoinLeft = "오늘의 금화 구매 횟수를 모두 사용했습니다.";
const char* const kMsgBadPurchase = "잘못된 구매 요청입니다.";

// This id only labels a piece of equipment in buyEquip's gem reply; the piece itself goes into the
// bag's equipment list.
constexpr long long kItemEquip = 6;
// Honour and fame are ordinary bag items, so they are counted and paid through the bag and not
// through the player's record.
constexpr long long kHonour = 7;
constexpr long long kFame = 8;

// The shop's day turns at midnight server time (UTC+8); the secret stock also at 12, 18 and 21.
long long shopDay(const ServerContext& s) { return (s.nowSeconds() + 8 * 3600) / 86400; }
// Four numbers per day keep the periods unique and rising: 13:00 on day 100 gives 401, 23:00 gives
// 403 and the next midnight 404.
long long secretPeriod(const ServerContext& s) {
  const long long hour = (s.nowSeconds() + 8 * 3600) % 86400 / 3600;
  const long long slot = hour < 12 ? 0 : hour < 18 ? 1 : hour < 21 ? 2 : 3;
  return shopDay(s) * 4 + slot;
}

// The sales that halve the refresh price: this server runs sale 20002 at all times (its
// "getGiftActivity3" always reports it running).
bool refreshOnSale() { return true; }

// The count is of refreshes already made, so the first one passes 0 and costs 25 after halving.
// The third passes 2 and costs 50, and from the eleventh on it is 250.
long long refreshPrice(long long count) {
  const long long k = count + 1;
  const long long price = k <= 1 ? 50 : k <= 3 ? 100 : k <= 6 ? 200 : k <= 10 ? 350 : 500;
  return refreshOnSale() ? (price + 1) / 2 : price;  // halves rounded
}

// ------------------------------------------------------------------ the goods codes

long long itemBase(long long high) {
  // The key is the item id followed by one count digit, where 0 stands for ten: 213 is three of
  // item 21, and 230 is ten of item 23. An unlisted key gives 0, which decode passes on as not for
  // sale.
  switch (high) {
    case 40: return 2200;
    case 41: return 240;
    case 100: return 300;
    case 105: return 150;
    case 210: return 220;
    case 213: return 70;
    case 220: return 650;
    case 221: return 70;
    case 223: return 200;
    case 230: return 2200;
    case 231: return 240;
    case 233: return 700;
    case 611: return 50;
    case 621: return 240;
    case 631: return 900;
    default: return 0;
  }
}

// The decoded form of one goods code. It is rebuilt from the code whenever needed and not stored,
// so the code alone fixes what is sold and at what price.
struct Goods {
  long long code = 0;
  bool equipment = false;
  long long model = 0;  // cfg_equip id, or the item id
  long long count = 1;
  int quality = 0;
  int slot = 0;
  bool gems = false;
  long long price = 0;  // 0: not for sale
};

// What a code sells and for how much (the discount form the stock always uses).
Goods decode(const ServerContext& s, long long code) {
  Goods g;
  g.code = code;
  // The last four digits are slot, discount, currency and quality; the rest names the goods. Code
  // 2316523 splits into 231 and 6523: one of item 23 in slot 6, half off, for gems. Its base of
  // 240 then gives a price of 120.
  const long long low = code % 10000, high = code / 10000;
  g.slot = static_cast<int>(low / 1000);
  // This is the part of the price still paid, in tenths: discount digit 0 leaves 10, the full
  // price, and 9 leaves 1.
  const int cheap = 10 - static_cast<int>(low / 100 % 10);
  g.gems = low / 10 % 10 >= 2;
  g.quality = static_cast<int>(low % 10);
  // Four or more digits mean a cfg_equip id. Item goods stay below 1000 here, so this form can
  // only carry item ids up to 99.
  g.equipment = high >= 1000;
  // Without discount, currency and quality digits there is nothing to price, and the goods keep
  // price 0.
  if (low % 1000 == 0) return g;
  // A base of 240 with cheap at 8 comes to 192; any fraction is rounded up.
  auto ceilCheap = [cheap](double base) { return static_cast<long long>(std::ceil(base * cheap / 10.0)); };
  if (g.equipment) {
    g.model = high;
    const util::Json& row = tables::row(s, "cfg_equip", "eid", high);
    // A model missing from the table keeps price 0, which buyEquip refuses.
    if (row.is_null()) return g;
    if (!g.gems) {
      // A quality 3 piece of level 20 at full price costs 60000 gold.
      g.price = g.quality == 3 ? ceilCheap(static_cast<double>(num(row, "lv")) * 3000) : 1;
    } else {
      // Qualities outside 3 to 5 have no gem price and end up as not for sale.
      const long long base = g.quality == 3 ? 50 : g.quality == 4 ? 240 : g.quality == 5 ? 2200 : 0;
      g.price = ceilCheap(static_cast<double>(base));
    }
  } else {
    g.model = high / 10;
    // One digit has to express the count, so 0 is read as ten.
    g.count = high % 10 == 0 ? 10 : high % 10;
    if (!tables::knownItem(s, g.model)) return g;
    g.price = g.gems ? ceilCheap(static_cast<double>(itemBase(high))) : 1;
  }
  return g;
}

// The counterpart of the digit splitting in decode. Each argument must stay within 0 to 9, or it
// would spill into its neighbour's digit.
long long lowDigits(int slot, int discount, int currency, int quality) {
  return slot * 1000 + discount * 100 + currency * 10 + quality;
}

// Six goods: VIP equipment and items for gems in slots 8-6, items for gems in 5 and 4, a piece
// of the player's level for gold in slot 1.
std::vector<long long> dealGoods(const ServerContext& s, const util::Json& record, std::mt19937& rng) {
  std::vector<long long> out;
  // A level of 0 or a missing one is dealt for as level 1.
  const long long job = num(record, "ujob"), level = std::max(1LL, num(record, "ulv"));
  auto piece = [&](int slot, int discount, int currency, int quality) {
    // When no model is found the slot is simply left out, so a stock can hold fewer than six
    // goods.
    if (const util::Json* m = dropModel(s, job, level, rng))
      out.push_back(num(*m, "eid") * 10000 + lowDigits(slot, discount, currency, quality));
  };
  // Every key listed here has a price in itemBase; one added without a case there would be dealt
  // but could not be bought.
  static const long long kItemGoods[] = {41, 100, 105, 210, 213, 220, 221, 223, 231, 233, 611, 621, 631};
  auto item = [&](int slot, int discount) {
    std::uniform_int_distribution<size_t> pick(0, std::size(kItemGoods) - 1);
    // The tries are bounded so that a table lacking these items cannot hold up the command; after
    // twenty misses the slot stays empty.
    for (int tries = 0; tries < 20; ++tries) {
      const long long high = kItemGoods[pick(rng)];
      const long long code = high * 10000 + lowDigits(slot, discount, 2, 3);
      if (std::find(out.begin(), out.end(), code) == out.end() && tables::knownItem(s, high / 10)) {
        out.push_back(code);
        return;
      }
    }
  };
  std::uniform_int_distribution<int> vipDiscount(0, 2);
  static const int kDiscounts[] = {2, 5, 9};  // badges of cheap 8, 5 and 1
  // All slots draw from one generator in turn, so reordering these calls changes what a given seed
  // deals. This quality 4 piece costs 192, 120 or 24 gems depending on the badge drawn.
  piece(8, kDiscounts[vipDiscount(rng)], 2, 4);
  piece(7, kDiscounts[vipDiscount(rng)], 2, 3);
  item(6, 5);
  item(5, 0);
  item(4, 2);
  // The one piece for gold: full price, quality 3, and outside the VIP slots.
  piece(1, 0, 1, 3);
  return out;
}

// ------------------------------------------------------------------ the stock record

struct Shop {
  // The counts cover one shop day: reset and reset1 are the refreshes of the normal and the secret
  // stock, n the goods bought for gems through buyEquip. A new day sets all three back to 0.
  long long day = 0, reset = 0, reset1 = 0, n = 0;
  // The codes on sale, and those of them already bought. Whenever goods is dealt anew, buys must
  // be emptied with it.
  std::vector<long long> goods, buys;
  long long period = 0;  // the secret stock's
  util::Json secret = util::Json::array();
};

// Zero entries are dropped and anything but an array gives an empty list, which makes loadShop
// deal a new stock.
std::vector<long long> codeList(const util::Json& v) {
  std::vector<long long> out;
  if (!v.is_array()) return out;
  for (const util::Json& x : v)
    if (long long c = util::toInt(x)) out.push_back(c);
  return out;
}

std::string joined(const std::vector<long long>& v) {
  std::string out;
  for (long long x : v) out += (out.empty() ? "" : ",") + std::to_string(x);
  return out;
}

// Equal arguments give an equal generator, so a deal can be repeated from its numbers. The last
// argument keeps the uses apart: 1 for the normal stock, 2 for the secret stock and 3 for rolling
// a bought piece. Only the low 32 bits of each enter the seed.
std::mt19937 seeded(long long uid, long long day, long long round, long long kind) {
  std::seed_seq seq{static_cast<std::uint32_t>(uid), static_cast<std::uint32_t>(day),
                    static_cast<std::uint32_t>(round), static_cast<std::uint32_t>(kind)};
  return std::mt19937(seq);
}

// The secret stock: eight goods of index 1-8 (6-8 for VIP players), each an item for one of
// gold, gems, fame (item 8) or honour (item 7).
util::Json dealSecret(const ServerContext& s, long long uid, long long period, long long round) {
  std::mt19937 rng = seeded(uid, period, round, 2);
  // The ctype values are the ones buyEquipNew charges by: 1 gold, 2 gems, 4 fame, 5 honour.
  struct Offer {
    long long itemid, count, ctype, cnum;
  };
  static const Offer kOffers[] = {
      {3, 20, 1, 30000}, {4, 5, 1, 50000}, {10, 5, 2, 60},  {11, 1, 2, 50},  {12, 1, 4, 300},
      {21, 3, 1, 40000}, {22, 1, 2, 80},   {41, 1, 5, 150}, {42, 1, 5, 400}, {61, 2, 4, 200},
      {62, 1, 2, 120},   {13, 1, 2, 200},  {3, 50, 2, 100}, {9, 10, 4, 500},
  };
  // Slot 3 always sells for gold, so that every stock has an offer any player can pay.
  static const Offer kGoldOffer = {3, 10, 1, 20000};
  // Two of the five entries are 0, so full price comes up two times in five and each discount once
  // in five.
  static const int kRates[] = {0, 0, 8, 5, 1};
  util::Json list = util::Json::array();
  std::uniform_int_distribution<size_t> pick(0, std::size(kOffers) - 1);
  std::uniform_int_distribution<size_t> rate(0, std::size(kRates) - 1);
  for (long long index = 1; index <= 8; ++index) {
    Offer o = index == 3 ? kGoldOffer : kOffers[pick(rng)];
    // An item missing from the tables is replaced by the gold offer, so the list keeps its eight
    // entries.
    if (!tables::knownItem(s, o.itemid)) o = kGoldOffer;
    const int r = kRates[rate(rng)];
    // The rate is the tenths still paid: 30000 at rate 8 becomes 24000. The reduced price is what
    // gets stored, so the purchase must not apply the rate again.
    const long long price = r == 8 || r == 5 || r == 1 ? o.cnum * r / 10 : o.cnum;
    const util::Json& item = tables::row(s, "cfg_item", "itemid", o.itemid);
    list.push_back({{"index", index},
                    {"itemid", o.itemid},
                    {"num", o.count},
                    {"frame", index >= 6   ? 4
                              : index >= 4 ? 3
                                           : 2},
                    {"ename", util::toText(util::field(item, "name"))},
                    {"ctype", o.ctype},
                    {"cnum", std::max(1LL, price)},
                    {"buy", 0},
                    {"rate", r}});
  }
  return list;
}

// Reads the stored shop and brings it up to the current day and period, in memory only. Callers
// have to save it, or a newly dealt stock is not kept. An unreadable record falls back to defaults
// and is dealt afresh.
Shop loadShop(CommandContext& c, const util::Json& record) {
  const util::Json j = util::parseOrDiscarded(c.state.data(c.uid, "shop").value_or("{}"));
  Shop s;
  s.day = num(j, "day");
  s.reset = num(j, "reset");
  s.reset1 = num(j, "reset1");
  s.n = num(j, "n");
  s.goods = codeList(util::field(j, "goods"));
  s.buys = codeList(util::field(j, "buys"));
  s.period = num(j, "period");
  if (util::field(j, "secret").is_array()) s.secret = util::field(j, "secret");
  const long long today = shopDay(c.server);
  if (s.day != today || s.goods.empty()) {  // a new day: new goods, counts afresh
    // When only the goods were missing, the day's counts stay, so neither the refresh price nor
    // the luck count starts over.
    if (s.day != today) s.reset = s.reset1 = s.n = 0;
    s.day = today;
    s.buys.clear();
    std::mt19937 rng = seeded(c.uid, today, s.reset, 1);
    s.goods = dealGoods(c.server, record, rng);
  }
  // This follows the day check because a new day clears reset1, which goes into the secret stock's
  // seed. A new period within the same day leaves reset1 alone, so the price ladder keeps climbing
  // until midnight.
  const long long period = secretPeriod(c.server);
  if (s.period != period || s.secret.empty()) {
    s.period = period;
    s.secret = dealSecret(c.server, c.uid, period, s.reset1);
  }
  return s;
}

// The lists are stored as JSON arrays, as codeList expects them back; the comma-joined text is for
// the client's reply only.
void saveShop(CommandContext& c, const Shop& s) {
  util::Json j = {{"day", s.day},     {"reset", s.reset}, {"reset1", s.reset1}, {"n", s.n},
                  {"goods", s.goods}, {"buys", s.buys},   {"period", s.period}, {"secret", s.secret}};
  c.state.setData(c.uid, "shop", j.dump());
}

// The ts sent here is the shop's day number, not a time in seconds.
util::Json stockReply(const Shop& s) {
  return util::Json::array({1,
                            {{"reset", s.reset},
                             {"reset1", s.reset1},
                             {"ts", s.day},
                             {"n", s.n},
                             {"v", 1},
                             {"goods", joined(s.goods)},
                             {"buys", joined(s.buys)}}});
}

double money(const util::Json& r, const char* k) { return util::toNumber(util::field(r, k)); }
// Makes no check of its own, so callers compare the balance first; otherwise it would go below
// zero.
void spend(util::Json& r, const char* k, double n) { r[k] = money(r, k) - n; }

// ------------------------------------------------------------------ the normal stock

util::Json getShopnew1(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    Shop s = loadShop(c, p.record);
    // Looking at the shop also saves it, since loadShop may just have dealt the stock that a later
    // purchase is checked against.
    saveShop(c, s);
    result = stockReply(s);
  });
  return result;
}

util::Json resetShop1(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    Shop s = loadShop(c, p.record);
    // The price goes by the refreshes made before this one, hence it is taken before the count
    // rises.
    const long long price = refreshPrice(s.reset);
    if (money(p.record, "ug") < static_cast<double>(price)) {
      result = declined(kMsgNoGems);
      return;
    }
    spendGems(p.record, price, c.server);
    // The count has to rise before the seeding, or the same seed would be used again.
    ++s.reset;
    // Goods bought from the old stock may be bought again if the new deal brings the same code.
    s.buys.clear();
    std::mt19937 rng = seeded(c.uid, s.day, s.reset, 1);
    s.goods = dealGoods(c.server, p.record, rng);
    savePlayerAndBag(c, p);
    saveShop(c, s);
    result = stockReply(s);
  });
  return result;
}

// [code] -> [1, EquipRecord, Uinfo] for a piece bought with gold (the luck count stays), [2,
// {itemid, count, price, buytype}] for anything bought with gems (the luck count rises).
util::Json buyEquip(CommandContext& c) {
  const long long code = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    Shop s = loadShop(c, p.record);
    // The client's code only selects among the goods dealt to this player; a well-formed code that
    // is not in the stock is refused.
    if (std::find(s.goods.begin(), s.goods.end(), code) == s.goods.end()) {
      result = declined(kMsgNoGoods);
      return;
    }
    // Each code sells once per deal, until a refresh or a new day empties the list.
    if (std::find(s.buys.begin(), s.buys.end(), code) != s.buys.end()) {
      result = declined(kMsgGoodsBought);
      return;
    }
    // Slot, currency and price are all read back from the code, so nothing but the code has to be
    // stored with the stock.
    const Goods g = decode(c.server, code);
    if (g.price <= 0) {
      result = declined(kMsgNoGoods);
      return;
    }
    // The slot is the code's thousands digit: 6523 at the end of a code means slot 6, which needs
    // VIP 1 or higher.
    if (g.slot >= 6 && g.slot <= 8 && num(p.record, "vip") < 1) {
      result = declined(kMsgVipOnly);
      return;
    }
    const char* currency = g.gems ? "ug" : "ucoin";
    if (money(p.record, currency) < static_cast<double>(g.price)) {
      result = declined(g.gems ? kMsgNoGems : kMsgNoCoin);
      return;
    }
    if (g.gems)
      spendGems(p.record, g.price, c.server);
    else
      spend(p.record, currency, static_cast<double>(g.price));
    s.buys.push_back(code);
    util::Json grant;
    if (g.equipment) {
      // The code takes the place of the round in the seed, which ties the roll to the player, the
      // day and the goods.
      std::mt19937 rng = seeded(c.uid, s.day, code, 3);
      // The quality digit could be as high as 9, so it is held to 0 to 4 before the piece is made.
      grant = makeEquip(tables::row(c.server, "cfg_equip", "eid", g.model), std::clamp(g.quality, 0, 4),
                        p.bag, rng);
      p.bag.equips.push_back(grant);
    } else {
      p.bag.add(g.model, g.count);
    }
    // Gold purchases leave the luck count alone.
    if (g.gems) ++s.n;
    savePlayerAndBag(c, p);
    saveShop(c, s);
    // The leading 1 or 2 tells the client which shape follows. Both mean a completed purchase, and
    // they match the {1, 2} given to countingTask at registration.
    if (g.equipment && !g.gems) {
      result = util::Json::array({1, grant, makeUinfo(p.record, c.server)});
    } else {
      result = util::Json::array({2,
                                  {{"itemid", g.equipment ? kItemEquip : g.model},
                                   {"count", g.equipment ? grant : util::Json(g.count)},
                                   {"price", g.price},
                                   {"buytype", g.gems ? 2 : 1}}});
    }
  });
  return result;
}

// ------------------------------------------------------------------ the secret stock

util::Json getShopSM(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    Shop s = loadShop(c, p.record);
    // The offers must be stored before the client picks one, because buyEquipNew looks the index
    // up in the saved list.
    saveShop(c, s);
    result = util::Json::array({1, s.secret});
  });
  return result;
}

util::Json resetShopSM(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    Shop s = loadShop(c, p.record);
    // The secret stock climbs its own ladder; refreshes of the normal stock do not raise this
    // price.
    const long long price = refreshPrice(s.reset1);
    if (money(p.record, "ug") < static_cast<double>(price)) {
      result = declined(kMsgNoGems);
      return;
    }
    spendGems(p.record, price, c.server);
    ++s.reset1;
    // The period stays the same and only the raised count changes the seed. The new list has every
    // buy flag at 0, so all eight offers are open again.
    s.secret = dealSecret(c.server, c.uid, s.period, s.reset1);
    savePlayerAndBag(c, p);
    saveShop(c, s);
    result = util::Json::array({1, s.secret});
  });
  return result;
}

// [2, index] -> [1, [ItemRecord], Uinfo]
util::Json buyEquipNew(CommandContext& c) {
  const long long kind = c.args.whole(1), index = c.args.whole(2);
  if (kind != 2) return declined(kMsgBadPurchase);
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    Shop s = loadShop(c, p.record);
    // Points into s.secret, so marking the offer as bought below changes the list that saveShop
    // writes. The list must not be replaced while this pointer is in use.
    util::Json* goods = nullptr;
    for (util::Json& g : s.secret)
      if (num(g, "index") == index) goods = &g;
    if (!goods) {
      result = declined(kMsgNoGoods);
      return;
    }
    if (num(*goods, "buy") == 1) {
      result = declined(kMsgGoodsBought);
      return;
    }
    // Here the VIP rule goes by the offer's index, as these goods carry no code with a slot digit.
    if (index >= 6 && index <= 8 && num(p.record, "vip") < 1) {
      result = declined(kMsgVipOnly);
      return;
    }
    // The stored price already includes the discount.
    const long long price = num(*goods, "cnum"), ctype = num(*goods, "ctype");
    if (ctype == 1 || ctype == 2) {
      const char* currency = ctype == 1 ? "ucoin" : "ug";
      if (money(p.record, currency) < static_cast<double>(price)) {
        result = declined(ctype == 1 ? kMsgNoCoin : kMsgNoGems);
        return;
      }
      if (ctype == 2)
        spendGems(p.record, price, c.server);
      else
        spend(p.record, currency, static_cast<double>(price));
    } else if (ctype == 4 || ctype == 5) {
      // Currency 4 is paid with item 8 and currency 5 with item 7; a negative count added to the
      // bag takes them out.
      const long long item = ctype == 4 ? kFame : kHonour;
      if (p.bag.count(item) < price) {
        result = declined(kMsgNoMoney);
        return;
      }
      p.bag.add(item, -price);
    } else {
      // An unknown currency is refused before the goods are added, so nothing is handed out
      // unpaid.
      result = declined(kMsgNoMoney);
      return;
    }
    const long long itemid = num(*goods, "itemid"), count = num(*goods, "num");
    p.bag.add(itemid, count);
    (*goods)["buy"] = 1;
    savePlayerAndBag(c, p);
    saveShop(c, s);
    result = util::Json::array(
        {1, util::Json::array({{{"itemid", itemid}, {"count", count}}}), makeUinfo(p.record, c.server)});
  });
  return result;
}

// ------------------------------------------------------------------ the gold purchase

// The guild skill of line 1 (hundredths of a percent more gold): the `svalue` of the skill the
// membership record ("myclub" of player_data, as the guild keeps it) holds in `cskill1`.
double coinBonus(CommandContext& c) {
  const util::Json club = util::parseOrDiscarded(c.state.data(c.uid, "myclub").value_or("{}"));
  const long long sid = num(club, "cskill1");
  // Without a guild record or a skill on this line there is no bonus, and the table is not
  // searched.
  if (sid <= 0) return 0;
  return util::toNumber(util::field(tables::row(c.server, "cfg_club_skill", "sid", sid), "svalue"));
}

// One purchase on the record: the gold gained, or 0 when the day's allowance or the gems run out
// (`why` says which).
long long buyCoinOnce(CommandContext& c, util::Json& record, double bonus, const char** why) {
  const long long done = num(record, "buycoin");
  // The number of purchases allowed per day depends on the VIP level.
  const long long allowance = num(tables::vipRow(c.server, num(record, "vip")), "buycoin");
  if (done >= allowance) {
    *why = kMsgNoCoinLeft;
    return 0;
  }
  // The steps are chosen by the number of the purchase about to be made: after two purchases the
  // row whose min to max covers 3 applies.
  const long long n = done + 1;
  for (const util::Json* row : tables::rows(c.server, "cfg_buy_coin")) {
    if (n < num(*row, "min") || n > num(*row, "max")) continue;
    const long long price = num(*row, "price");
    // This returns before the record is touched, so a refused purchase changes neither gems, gold
    // nor count.
    if (money(record, "ug") < static_cast<double>(price)) {
      *why = kMsgNoGems;
      return 0;
    }
    // A coin value of 1000 at level 20 with a bonus of 2500, which is 25 percent, gives 25000
    // gold. A level below 1 counts as 1.
    const long long gain = static_cast<long long>(std::floor(
        util::toNumber(util::field(*row, "coin")) * std::max(1LL, num(record, "ulv")) * (1 + bonus / 10000)));
    spendGems(record, price, c.server);
    record["ucoin"] = money(record, "ucoin") + static_cast<double>(gain);
    // Raising the count moves the next call on to its own step and lets the loop in buyCoins reach
    // the allowance.
    record["buycoin"] = n;
    return gain;
  }
  *why = kMsgNoCoinLeft;
  // No row covers this purchase number, which the player is told in the same words as a used-up
  // allowance.
  return 0;
}

util::Json buyCoins(CommandContext& c, bool all) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);  // a new day's purchases count afresh (refreshDaily)
    // The bonus is read once, so every purchase of the loop uses the same one.
    const double bonus = coinBonus(c);
    const char* why = kMsgNoCoinLeft;
    long long total = 0;
    // A gain of 0 ends the loop. With all set, running out of gems after some purchases still
    // counts as success, and the reason in why is used only when nothing was bought.
    while (long long gain = buyCoinOnce(c, p.record, bonus, &why)) {
      total += gain;
      if (!all) break;
    }
    if (total == 0) {
      // Saved even on refusal, because loading the hero may have renewed the daily counts.
      savePlayerAndBag(c, p);
      result = declined(why);
      return;
    }
    savePlayerAndBag(c, p);
    result = util::Json::array({1, total, makeUinfo(p.record, c.server)});
  });
  return result;
}

util::Json buyCoin(CommandContext& c) { return buyCoins(c, false); }
util::Json buyCoinAll(CommandContext& c) { return buyCoins(c, true); }

}  // namespace

void registerShopCommands(CommandGroup& g) {
  g.add(
      {"getShopnew1",
       getShopnew1,
       {},
       "[1, {reset, reset1, ts, n, v: 1, goods, buys}]: the day's six coded goods (dealt anew at midnight)"});
  g.add(
      {"resetShop1",
       resetShop1,
       {},
       "[1, new stock]: 50/100/200/350/500 gems by the day's refresh number, halved during a sale; [0, text] "
       "without the gems"});
  g.add(
      {"buyEquip",
       countingTask(task::kShopPurchase, buyEquip, {1, 2}),
       {whole("code")},
       "[1, EquipRecord, Uinfo] for a piece bought with gold; [2, {itemid, count, price, buytype}] for goods "
       "bought with gems (the luck count rises); [0, text] for goods not on sale, bought, VIP-only or unpaid",
       declined(kMsgNoGoods)});
  g.add({"getShopSM",
         getShopSM,
         {},
         "[1, eight SecretGoods]: the secret stock of the period (0, 12, 18, 21 h)"});
  g.add({"resetShopSM",
         resetShopSM,
         {},
         "[1, new secret stock]: the refresh ladder on the day's secret refreshes; [0, text] without the "
         "gems"});
  // Unlike buyEquip, this handler's successful replies lead with 1 only, so countingTask is given
  // no list here.
  g.add(
      {"buyEquipNew",
       countingTask(task::kShopPurchase, buyEquipNew),
       {whole("kind"), whole("index")},
       "[1, [ItemRecord], Uinfo]: a secret goods for gold, gems, fame (item 8) or honour (item 7); [0, text] "
       "when bought, VIP-only or unpaid",
       declined(kMsgNoGoods)});
  g.add(
      {"buyCoin",
       countingTask(task::kGoldPurchase, buyCoin),
       {},
       "[1, gold, Uinfo]: the next cfg_buy_coin step (coin x level, plus the guild skill of line 1) for its "
       "gems; [0, text] past the VIP allowance or without the gems"});
  g.add({"buyCoinAll",
         countingTask(task::kGoldPurchase, buyCoinAll),
         {},
         "[1, total gold, Uinfo]: every purchase left today that the gems pay for; [0, text] when none"});
}

}  // namespace devserver
