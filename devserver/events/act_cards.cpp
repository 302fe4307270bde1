// The mid-autumn mystery gift (event 10003): three cards face down; turning one
// reveals an offer drawn from the player's own sequence (an item, or a piece of
// equipment for the hero's class, with a price in gems), which the player may
// buy or put back. Draws a server day: 3 + VIP level. player_data "act3".
// The card opening (event 10009) is the same play without the putting back:
// free opens a day 3 + VIP level, the offer bought or left until the next day.
// player_data "act9".
// The gem-package card (event 10005): a turned card shows a package of two
// items for gold or gems; refreshes are free 3 + VIP level times a server day,
// then 50 gems; buying one package makes milestone 1 claimable, three make
// milestone 2. player_data "act5".
// The singles-day gauge (event 10017): three choices paid in goddess currency
// fill a gauge with gains drawn from the player's own sequence; a full gauge
// (10000) lets the player flip a card for a prize. player_data "act17".
#include <array>
#include <tuple>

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

// These refusals are shared: the mystery gift, the card opening and the gem package use the turned
// and no-card texts, the first two use the daily limit, and the bad card text also answers a wrong
// gauge choice.
const char* const kMsgTurned = "이미 카드를 뒤집었습니다.";
const char* const kMsgNoDraws = "금일 뽑기 횟수를 모두 사용했습니다.";
const char* const kMsgNoCard = "뒤집은 카드가 없습니다.";
const char* const kMsgBadCard = "잘못된 카드입니다.";

// The field order is item, price, count, which is also the argument order giftNumber takes after
// the id. A row has to fit that packing: price below 10,000 and count below 100.
struct ItemOffer {
  long long itemid, price, count;
};
// Both the mystery gift and the card opening draw from this table, with equal chances for the five
// rows. The ids stay below 1000 because buyOffer takes 1000 and up as equipment.
const std::array<ItemOffer, 5> kItemOffers = {{{8, 300, 5}, {13, 200, 3}, {23, 150, 2}, {43, 400, 1}, {3, 100, 50}}};
constexpr long long kEquipPrice = 1500;

// The gift number: id × 10,000,000 + price × 1000 + amount × 10 + card.
long long giftNumber(long long id, long long price, long long amount, long long card) {
  return id * 10000000 + price * 1000 + amount * 10 + card;
}

// Reads the saved record and rolls it over to the current server day without saving it; the caller
// has to. Only the day's count goes back to zero: a turned card (midgift) survives midnight, and
// so does draws, the lifetime counter that seeds the offers.
util::Json drawRecord(CommandContext& c) {
  util::Json r = util::parseOrDiscarded(c.state.data(c.uid, "act3").value_or(""));
  if (!r.is_object()) r = util::Json::object();
  if (num(r, "day") != serverDay(c.server)) {
    r["day"] = serverDay(c.server);
    r["midnum"] = 0;
  }
  return r;
}
// Gives the client only the day's count and the turned gift, leaving out the draws counter behind
// the seed.
util::Json drawOf(const util::Json& r) { return {{"midnum", num(r, "midnum")}, {"midgift", num(r, "midgift")}}; }
void save(CommandContext& c, const util::Json& r) { c.state.setData(c.uid, "act3", r.dump()); }

util::Json getMidAutumnInfo(CommandContext& c) {
  util::Json r = drawRecord(c);
  save(c, r);
  return util::Json::array({1, drawOf(r), "추석 이벤트: 이벤트 기간 동안 진행"});
}

// [card 1-3] -> [1, draw record]
util::Json viewMidAutumnGift(CommandContext& c) {
  const long long card = c.args.whole(1);
  if (card < 1 || card > 3) return declined(kMsgBadCard);
  util::Json result;
  c.state.transaction([&] {
    // The record is read inside the transaction, so the turned-card and limit checks work on the
    // same state that is saved at the end.
    util::Json r = drawRecord(c);
    Player p = loadHero(c);
    if (num(r, "midgift") > 0) {
      result = declined(kMsgTurned);
      return;
    }
    // A VIP level of 2 gives 5 draws: with midnum at 4 the turn goes through, at 5 it is declined.
    // The max keeps a negative level from cutting the base of 3.
    if (num(r, "midnum") >= 3 + std::max(0LL, num(p.record, "vip"))) {
      result = declined(kMsgNoDraws);
      return;
    }
    // The seed is the player, the ordinal of this draw and a constant for this event. The same
    // draw therefore gives the same offer if it is repeated, and the constant keeps the events'
    // sequences apart. The counter is not reset by day; otherwise each day would replay the same
    // offers.
    const long long n = num(r, "draws") + 1;
    std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(n), 3u};
    std::mt19937 rng(seq);
    long long gift = 0;
    // One draw in six tries for equipment, picked for the hero's class and level, with level at
    // least 1. The piece's etype travels in the amount digits.
    if (rng() % 6 == 0) {
      if (const util::Json* m = dropModel(c.server, num(p.record, "ujob"), std::max(1LL, num(p.record, "ulv")), rng))
        gift = giftNumber(num(*m, "eid"), kEquipPrice, num(*m, "etype"), card);
    }
    // Reached for the other five in six, and also when dropModel found no piece, so a turned card
    // always has an offer.
    if (gift == 0) {
      const ItemOffer& o = kItemOffers[rng() % kItemOffers.size()];
      gift = giftNumber(o.itemid, o.price, o.count, card);
    }
    r["draws"] = n;
    r["midnum"] = num(r, "midnum") + 1;
    r["midgift"] = gift;
    save(c, r);
    result = util::Json::array({1, drawOf(r)});
  });
  return result;
}

// [] -> [1]: the turned card is put back unbought.
util::Json resetMidAutumnGift(CommandContext& c) {
  util::Json r = drawRecord(c);
  r["midgift"] = 0;
  save(c, r);
  return util::Json::array({1});
}

// The packed offer bought for its price: [1, ItemRecord] (a piece as item 6), or the refusal.
util::Json buyOffer(CommandContext& c, long long gift) {
  // Undoes giftNumber: 80300052 gives id 8, then 300052 / 1000 = 300 gems, then 52 / 10 = 5
  // pieces. The card digit falls away in the last division.
  const long long id = gift / 10000000, price = gift % 10000000 / 1000, amount = gift % 1000 / 10;
  Player p = loadHero(c);
  const double gems = util::toNumber(util::field(p.record, "ug"));
  // Checked before anything is added to the bag, so a refusal leaves the player as he was.
  if (gems < static_cast<double>(price)) return declined(kMsgNoGems);
  util::Json record;
  // Ids from 1000 up are looked up in the equipment table. For these the amount is the piece's
  // etype, not a quantity, and exactly one piece is made.
  if (id >= 1000) {
    const util::Json* model = nullptr;
    const util::Json& t = util::field(c.server.tables, "cfg_equip");
    if (t.is_array())
      for (const util::Json& m : t)
        if (num(m, "eid") == id) model = &m;
    // A model that is gone from the table, or a table that is no array, ends here with no gems
    // spent.
    if (!model) return declined(kMsgNoCard);
    std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(gift % 100000), 33u};
    std::mt19937 rng(seq);
    util::Json piece = makeEquip(*model, 4, p.bag, rng);
    piece["advp"] = 1;  // a mythic piece
    p.bag.equips.push_back(piece);
    // The reply carries the whole piece in place of a number, under item 6, so the client can show
    // what was made.
    record = {{"itemid", 6}, {"count", piece}};
  } else {
    p.bag.add(id, amount);
    record = {{"itemid", id}, {"count", amount}};
  }
  // The payment comes last, after every way to refuse, and is saved together with the bag in one
  // call.
  spendGems(p.record, price, c.server);
  savePlayerAndBag(c, p);
  return util::Json::array({1, record});
}

// [] -> [1, ItemRecord]: the turned card's offer for its price.
util::Json buyMidAutumnGift(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = drawRecord(c);
    const long long gift = num(r, "midgift");
    if (gift <= 0) {
      result = declined(kMsgNoCard);
      return;
    }
    // On a refusal the record is left alone, so the card stays turned and can be bought later or
    // put back.
    result = buyOffer(c, gift);
    if (util::toInt(util::at(result, 1)) != 1) return;
    r["midgift"] = 0;
    save(c, r);
  });
  return result;
}

// ---------------------------------------------------------------- the card opening

util::Json cardRecord(CommandContext& c) {
  util::Json r = util::parseOrDiscarded(c.state.data(c.uid, "act9").value_or(""));
  if (!r.is_object()) r = util::Json::object();
  if (num(r, "day") != serverDay(c.server)) r = {{"day", serverDay(c.server)}, {"num", 0}, {"itemid", 0}, {"count", 0},
                                             {"pos", 0}, {"price", 0}, {"draws", num(r, "draws")}};
  return r;
}
// Leaves out the price and the draws counter; the client receives the offer as separate fields
// rather than as a packed number.
util::Json cardOf(const util::Json& r) {
  return {{"num", num(r, "num")}, {"itemid", num(r, "itemid")}, {"count", num(r, "count")}, {"pos", num(r, "pos")}};
}

util::Json getAct9CardInfo(CommandContext& c) {
  util::Json r = cardRecord(c);
  c.state.setData(c.uid, "act9", r.dump());
  return util::Json::array({1, cardOf(r), "카드 오픈 이벤트: 이벤트 기간 동안 진행"});
}

// [card 1-3] -> [1, card record]
util::Json openAct9Card(CommandContext& c) {
  const long long pos = c.args.whole(1);
  if (pos < 1 || pos > 3) return declined(kMsgBadCard);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = cardRecord(c);
    Player p = loadHero(c);
    // itemid doubles as the flag for an open card; it returns to 0 by buying or by the change of
    // day. Since this check comes first, a player with a card open and no opens left is told about
    // the card.
    if (num(r, "itemid") != 0) {
      result = declined(kMsgTurned);
      return;
    }
    if (num(r, "num") >= 3 + std::max(0LL, num(p.record, "vip"))) {
      result = declined(kMsgNoDraws);
      return;
    }
    const long long n = num(r, "draws") + 1;
    std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(n), 9u};
    std::mt19937 rng(seq);
    // The same one-in-six draw as the mystery gift, with a null model falling through to the item
    // table. The offer is kept in separate fields here.
    const util::Json* m = rng() % 6 == 0 ? dropModel(c.server, num(p.record, "ujob"), std::max(1LL, num(p.record, "ulv")), rng)
                                         : nullptr;
    if (m) {
      r["itemid"] = num(*m, "eid");
      r["count"] = num(*m, "etype");
      r["price"] = kEquipPrice;
    } else {
      const ItemOffer& o = kItemOffers[rng() % kItemOffers.size()];
      r["itemid"] = o.itemid;
      r["count"] = o.count;
      r["price"] = o.price;
    }
    r["pos"] = pos;
    r["draws"] = n;
    // Opening uses up one of the day's opens whether or not the offer is bought afterwards.
    r["num"] = num(r, "num") + 1;
    c.state.setData(c.uid, "act9", r.dump());
    result = util::Json::array({1, cardOf(r)});
  });
  return result;
}

// [] -> [1, ItemRecord]: the opened card's offer for its price.
util::Json buyAct9Card(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = cardRecord(c);
    const long long id = num(r, "itemid");
    if (id == 0) {
      result = declined(kMsgNoCard);
      return;
    }
    // Packs the stored fields into the gift form that buyOffer takes apart again, so both events
    // share one purchase path.
    result = buyOffer(c, giftNumber(id, num(r, "price"), num(r, "count"), num(r, "pos")));
    if (util::toInt(util::at(result, 1)) != 1) return;
    // Clearing itemid is what allows the next opening. The count and price of the sold offer stay
    // in the record until an opening overwrites them or the day changes.
    r["itemid"] = 0;
    r["pos"] = 0;
    c.state.setData(c.uid, "act9", r.dump());
  });
  return result;
}

// ---------------------------------------------------------------- the gem-package card

const char* const kMsgNoMilestone = "받을 수 있는 보상이 없습니다.";
const char* const kMsgNoGold = "금화가 부족합니다.";
constexpr long long kRefreshPrice = 50;

// Only the refresh count n belongs to the day. The turned package, the purchases and the
// milestones taken carry over, so three purchases may be spread over several days.
util::Json packageRecord(CommandContext& c) {
  util::Json r = util::parseOrDiscarded(c.state.data(c.uid, "act5").value_or(""));
  if (!r.is_object()) r = util::Json::object();
  if (num(r, "day") != serverDay(c.server)) {
    r["day"] = serverDay(c.server);
    r["n"] = 0;
  }
  return r;
}
// The price is a parameter because resetGemAct answers with the refresh cost in that place. Each
// milestone is 1 only while enough packages were bought and it has not been taken: with three
// bought and the first taken, reward1 is 0 and reward2 is 1.
util::Json packageOf(const util::Json& r, long long price) {
  const long long bought = num(r, "bought");
  auto state = [&](long long need, const char* taken) { return bought >= need && num(r, taken) == 0 ? 1 : 0; };
  return {{"pos", num(r, "pos")},  {"item1", num(r, "item1")}, {"item2", num(r, "item2")}, {"price", price},
          {"reward1", state(1, "taken1")}, {"reward2", state(3, "taken2")}, {"n", num(r, "n")}};
}
util::Json packageOf(const util::Json& r) { return packageOf(r, num(r, "price")); }

util::Json getGemActInfo(CommandContext& c) {
  util::Json r = packageRecord(c);
  c.state.setData(c.uid, "act5", r.dump());
  return util::Json::array({1, packageOf(r), "보석 패키지 이벤트: 이벤트 기간 동안 진행"});
}

// [card 1-3] -> [1, package record]
util::Json viewGemActGift(CommandContext& c) {
  const long long pos = c.args.whole(1);
  if (pos < 1 || pos > 3) return declined(kMsgBadCard);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = packageRecord(c);
    // pos above 0 marks a turned card. There is no daily limit on turning here; a card must be
    // bought or put back before another can be turned.
    if (num(r, "pos") > 0) {
      result = declined(kMsgTurned);
      return;
    }
    const long long n = num(r, "draws") + 1;
    std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(n), 5u};
    std::mt19937 rng(seq);
    static const std::array<std::array<long long, 5>, 4> kPackages = {{
        // item1, count1, item2, count2, price × 10 + currency (1 gold, 2 gems)
        {12, 5, 0, 0, 3000 * 10 + 2},
        {13, 3, 3, 99, 500 * 10 + 2},
        {42, 2, 23, 2, 800 * 10 + 2},
        {3, 50, 12, 2, 500000 * 10 + 1},
    }};
    // With the first row, item 12 five times becomes 1205, and a second item of 0 stays 0. Two
    // digits hold the count, so 99 is the most a row can give; 100 would change the item id.
    const auto& k = kPackages[rng() % kPackages.size()];
    r["draws"] = n;
    r["pos"] = pos;
    r["item1"] = k[0] * 100 + k[1];
    r["item2"] = k[2] > 0 ? k[2] * 100 + k[3] : 0;
    r["price"] = k[4];
    c.state.setData(c.uid, "act5", r.dump());
    result = util::Json::array({1, packageOf(r)});
  });
  return result;
}

// [] -> [1, package record with the gems it cost as price]: the card put back.
util::Json resetGemAct(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = packageRecord(c);
    Player p = loadHero(c);
    // The test uses the count before this refresh is added, and n starts again at 0 on a new
    // server day.
    const long long cost = num(r, "n") > 3 + std::max(0LL, num(p.record, "vip")) ? kRefreshPrice : 0;
    if (cost > 0) {
      const double gems = util::toNumber(util::field(p.record, "ug"));
      if (gems < static_cast<double>(cost)) {
        result = declined(kMsgNoGems);
        return;
      }
      spendGems(p.record, cost, c.server);
      savePlayerAndBag(c, p);
    }
    r["n"] = num(r, "n") + 1;
    r["pos"] = 0;
    c.state.setData(c.uid, "act5", r.dump());
    // The price in this reply is the gems just paid, 0 for a free refresh. The package's own price
    // in the record is not touched.
    result = util::Json::array({1, packageOf(r, cost)});
  });
  return result;
}

// Splits the packed items, 1205 into item 12 and count 5, and puts each into the bag and the reply
// list together so the two agree. An empty second slot is skipped.
void creditPackage(Player& p, const util::Json& r, util::Json& list) {
  for (const char* k : {"item1", "item2"}) {
    const long long v = num(r, k);
    if (v <= 0) continue;
    p.bag.add(v / 100, v % 100);
    addItemRecord(list, v / 100, v % 100);
  }
}

// [] -> [1, reward list, package record]
util::Json buyGemAct(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = packageRecord(c);
    if (num(r, "pos") <= 0) {
      result = declined(kMsgNoCard);
      return;
    }
    Player p = loadHero(c);
    // The last digit chooses the currency and the rest is the amount: 5000001 is 500,000 gold,
    // 30002 is 3000 gems.
    const long long price = num(r, "price") / 10;
    const char* field = num(r, "price") % 10 == 1 ? "ucoin" : "ug";
    const double have = util::toNumber(util::field(p.record, field));
    if (have < static_cast<double>(price)) {
      result = declined(field[1] == 'c' ? kMsgNoGold : kMsgNoGems);
      return;
    }
    // The second letter tells the two field names apart, \"ucoin\" from \"ug\". Gold is subtracted
    // directly, while gems go through spendGems as in the other purchases.
    if (field[1] == 'c')
      p.record[field] = have - static_cast<double>(price);
    else
      spendGems(p.record, price, c.server);
    util::Json list = util::Json::array();
    creditPackage(p, r, list);
    // pos is what marks the package as sold. item1, item2 and price keep their old values, so they
    // mean something only while pos is above 0.
    r["pos"] = 0;
    r["bought"] = num(r, "bought") + 1;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act5", r.dump());
    result = util::Json::array({1, list, packageOf(r)});
  });
  return result;
}

// [1 or 2] -> [1, reward list, package record]
util::Json getGemActReward(CommandContext& c) {
  const long long k = c.args.whole(1);
  if (k != 1 && k != 2) return declined(kMsgNoMilestone);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = packageRecord(c);
    // Asks the same packageOf that the client sees, so what is shown as claimable and what is paid
    // cannot drift apart.
    if (util::toInt(packageOf(r)[k == 1 ? "reward1" : "reward2"]) <= 0) {
      result = declined(kMsgNoMilestone);
      return;
    }
    Player p = loadHero(c);
    util::Json list = util::Json::array();
    const long long id = k == 1 ? 13 : 43, n = k == 1 ? 2 : 1;
    p.bag.add(id, n);
    addItemRecord(list, id, n);
    // Set in the same transaction as the credit; this flag is what makes a milestone pay only
    // once.
    r[k == 1 ? "taken1" : "taken2"] = 1;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act5", r.dump());
    result = util::Json::array({1, list, packageOf(r)});
  });
  return result;
}

// ---------------------------------------------------------------- the singles-day gauge

const char* const kMsgGaugeFull = "카드를 먼저 뒤집으세요.";
const char* const kMsgGaugeShort = "게이지가 아직 가득 차지 않았습니다.";
const char* const kMsgNoCurrency = "여신의 화폐가 부족합니다.";
constexpr long long kFull = 10000, kStartCurrency = 1000;

const std::array<std::tuple<long long, long long, long long, long long, long long>, 3> kChoices = {{
    {10, 50, 250, 1, 20000},  // cost, gains, prize item and count
    {50, 100, 600, 3, 30},
    {200, 0, 7000, 13, 1},
}};

// The gauge has no day in its record: currency and gauge carry over from one server day to the
// next. The starting currency is given only when no readable record exists.
util::Json gaugeRecord(CommandContext& c) {
  util::Json r = util::parseOrDiscarded(c.state.data(c.uid, "act17").value_or(""));
  if (!r.is_object()) r = {{"rmb", kStartCurrency}, {"index", 0}, {"draws", 0}};
  return r;
}
// Advances draws in the caller's record, so the caller has to save that record or the next call
// repeats the same numbers. Filling the gauge and flipping the card share the counter and thus one
// sequence.
std::mt19937 gaugeRng(CommandContext& c, util::Json& r) {
  const long long n = num(r, "draws") + 1;
  r["draws"] = n;
  std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(n), 17u};
  return std::mt19937(seq);
}

util::Json act17info(CommandContext& c) {
  util::Json r = gaugeRecord(c);
  c.state.setData(c.uid, "act17", r.dump());
  return util::Json::array({1, num(r, "rmb"), num(r, "index"), "솔로 데이 이벤트: 이벤트 기간 동안 진행"});
}

// [choice 1-3] -> [1, reward list, new gauge, currency]
util::Json Act17RewardNew(CommandContext& c) {
  const long long choice = c.args.whole(1);
  if (choice < 1 || choice > 3) return declined(kMsgBadCard);
  // Named copies rather than a structured binding: the lambda below uses them, and not every
  // compiler the project builds with lets a lambda capture a binding.
  const auto& chosen = kChoices[static_cast<size_t>(choice - 1)];
  const long long cost = std::get<0>(chosen), lo = std::get<1>(chosen), hi = std::get<2>(chosen);
  const long long prize = std::get<3>(chosen), count = std::get<4>(chosen);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = gaugeRecord(c);
    // A full gauge has to be spent with fanpai first; otherwise currency would go into gains that
    // the cap below throws away.
    if (num(r, "index") >= kFull) {
      result = declined(kMsgGaugeFull);
      return;
    }
    if (num(r, "rmb") < cost) {
      result = declined(kMsgNoCurrency);
      return;
    }
    std::mt19937 rng = gaugeRng(c, r);
    // The + 1 makes the upper bound reachable: the first choice gives 50 + a remainder of 0 to
    // 200, so 50 to 250.
    const long long gain = lo + static_cast<long long>(rng() % static_cast<std::uint32_t>(hi - lo + 1));
    r["rmb"] = num(r, "rmb") - cost;
    // The gauge stops at full: 9900 with a gain of 250 becomes 10000 and the excess is lost.
    r["index"] = std::min(kFull, num(r, "index") + gain);
    Player p = loadHero(c);
    util::Json list = util::Json::array();
    credit(p, prize, count, list);
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act17", r.dump());
    result = util::Json::array({1, list, num(r, "index"), num(r, "rmb")});
  });
  return result;
}

// [] -> [1, reward list, face number 1-4] with a full gauge, which empties.
util::Json fanpai(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = gaugeRecord(c);
    if (num(r, "index") < kFull) {
      result = declined(kMsgGaugeShort);
      return;
    }
    std::mt19937 rng = gaugeRng(c, r);
    // The face is 1 to 4 for the client and one less as the index into the prizes, all four
    // equally likely: face 3 gives 5 of item 13.
    const long long face = static_cast<long long>(rng() % 4) + 1;
    static const std::array<std::pair<long long, long long>, 4> kPrizes = {{{42, 2}, {43, 1}, {13, 5}, {8, 1000}}};
    const auto [id, n] = kPrizes[static_cast<size_t>(face - 1)];
    Player p = loadHero(c);
    p.bag.add(id, n);
    util::Json list = util::Json::array();
    addItemRecord(list, id, n);
    // The gauge goes back to 0 in the same transaction as the prize, so one full gauge pays one
    // flip.
    r["index"] = 0;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act17", r.dump());
    result = util::Json::array({1, list, face});
  });
  return result;
}

}  // namespace

// The declared arguments have to match what the handlers read: each command with a whole number
// here reads it as c.args.whole(1) and checks its range itself.
void registerCardCommands(CommandGroup& g) {
  g.add({"getGemActInfo", getGemActInfo, {},
         "[1, {pos, item1, item2 (id×100 + count), price (×10 + 1 gold, else gems), reward1, reward2 (1: "
         "claimable), n: today's refreshes}, time text]"});
  g.add({"viewGemActGift", viewGemActGift, {whole("card")},
         "[1, package record]: card 1-3 turned, its package drawn from the player's own sequence; [0, message] a "
         "card turned already or another card"});
  g.add({"resetGemAct", resetGemAct, {},
         "[1, package record whose price is the gems the refresh cost]: free while today's refreshes are at most 3 "
         "+ VIP level, then 50 gems; [0, message] short of gems"});
  g.add({"buyGemAct", buyGemAct, {},
         "[1, reward list, package record]: the turned package for its gold or gems; [0, message] none turned or "
         "short of the price"});
  g.add({"getGemActReward", getGemActReward, {whole("milestone")},
         "[1, reward list, package record]: milestone 1 (after one purchase) or 2 (after three), once; [0, "
         "message] not claimable"});
  g.add({"act17info", act17info, {}, "[1, goddess currency, gauge (full at 10000), time text] (1000 currency at first)"});
  g.add({"Act17RewardNew", Act17RewardNew, {whole("choice")},
         "[1, reward list, new gauge, currency]: choice 1-3 for 10, 50 or 200 currency, gains 50-250, 100-600 or "
         "0-7000 drawn from the player's own sequence, a prize each; [0, message] the gauge full, too little "
         "currency or another choice"});
  g.add({"fanpai", fanpai, {},
         "[1, reward list, face number 1-4]: the card flipped with a full gauge, which empties; [0, message] "
         "before the gauge is full"});
  g.add({"getAct9CardInfo", getAct9CardInfo, {},
         "[1, {num: today's opens, itemid (0: none turned; 1000 and up an equipment id), count (for a piece its "
         "slot), pos}, time text]"});
  g.add({"openAct9Card", openAct9Card, {whole("card")},
         "[1, card record]: card 1-3 opened, its offer drawn as the mystery gift's; [0, message] a card open "
         "already, 3 + VIP opens used today or another card"});
  g.add({"buyAct9Card", buyAct9Card, {},
         "[1, ItemRecord]: the opened card's offer for its price; [0, message] no card open or short of gems"});
  g.add({"getMidAutumnInfo", getMidAutumnInfo, {},
         "[1, {midnum: today's draws, midgift: the turned card's gift number or 0}, time text]"});
  g.add({"viewMidAutumnGift", viewMidAutumnGift, {whole("card")},
         "[1, draw record]: card 1-3 turned, its offer (gift number id×10^7 + price×1000 + amount×10 + card: an item, "
         "or one time in six a mythic piece for the class at 1500 gems) drawn from the player's own sequence; [0, "
         "message] a card turned already, 3 + VIP draws used today or another card"});
  g.add({"resetMidAutumnGift", resetMidAutumnGift, {}, "[1]: the turned card put back"});
  g.add({"buyMidAutumnGift", buyMidAutumnGift, {},
         "[1, ItemRecord]: the turned card's offer for its price (a piece as item 6 with its EquipRecord); [0, "
         "message] no card turned or short of gems"});
}

}  // namespace devserver
