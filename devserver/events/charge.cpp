/*
 * Sells gems and the monthly card in two steps, with the trade kept in between as player_data of
 * uid 0. A purchase is checked against the server's own table by purchaseProblem, then openTrade
 * stores it unpaid under a fresh code. payTrade later loads it by that code, checks it again,
 * credits the player and marks the trade paid. openTrade doesn't check the price itself, so
 * callers must ask purchaseProblem first.
 */
#include "devserver/events/charge.h"

#include <algorithm>

#include "devserver/battle_rules.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/log.h"

namespace devserver {
namespace {

// The code given when no counter is stored yet, and the lowest one openTrade hands out.
constexpr long long kFirstTradeCode = 100001;
// Upper bound for a free amount (kind 3); packages and the card are matched against the table
// instead.
constexpr long long kMaxPrice = 1000000;
constexpr long long kFirstPurchaseTimes = 2;  // the first package's gems given again this often

std::string tradeKey(long long code) { return "trade:" + std::to_string(code); }

}  // namespace

// The maps are static, so the returned reference stays valid. Prices and gems must stay equal in
// both, because purchaseProblem checks against the default table whatever the trade's platform,
// while payTrade looks for the package in the platform's own.
const std::map<long long, ChargePackage>& chargePackages(const std::string& platform) {
  // The client's cfg_ug_price and cfg_ug_price_ios; the server never takes a price from a request.
  static const std::map<long long, ChargePackage> store = {{1, {5500, 300, 0}},    {2, {110000, 3000, 1800}},
                                                           {3, {55000, 1500, 510}}, {4, {33000, 900, 150}},
                                                           {5, {11000, 300, 30}},   {6, {3300, 90, 0}}};
  static const std::map<long long, ChargePackage> other = {{1, {5500, 300, 0}},    {2, {110000, 3000, 2280}},
                                                           {3, {55000, 1500, 711}}, {4, {33000, 900, 255}},
                                                           {5, {11000, 300, 63}},   {6, {3300, 90, 9}}};
  return platform == "kr" ? store : other;
}

std::string purchaseProblem(long long kind, long long price, long long gems) {
  const auto& t = chargePackages();
  if (kind == 1) {
    for (const auto& [row, p] : t)
      if (row != kMonthlyCardRow && p.price == price && p.gems == gems) return {};
    return "no package sells " + std::to_string(gems) + " gems for " + std::to_string(price);
  }
  if (kind == 2) {
    const ChargePackage& card = t.at(kMonthlyCardRow);
    if (card.price == price && card.gems == gems) return {};
    return "the monthly card costs " + std::to_string(card.price);
  }
  if (kind == 3) {
    // The price range is tested before the multiplication, so price * 10 stays at or below
    // 10000000 and can't overflow. 2000 won must ask for exactly 20000 gems.
    if (price >= kFreeAmountMin && price <= kMaxPrice && gems == price * 10) return {};
    return "a free amount is 2000 to 1000000 won at 10 gems a won";
  }
  return "unknown kind " + std::to_string(kind);
}

long long openTrade(CommandContext& c, const std::string& platform, long long kind, long long price, long long gems) {
  long long code = kFirstTradeCode;
  c.state.transaction([&] {
    // Reading and raising the counter in one transaction keeps codes distinct: the first trade
    // gets 100001 and leaves 100002 for the next.
    if (auto t = c.state.data(0, "nextTradeCode")) code = std::max(kFirstTradeCode, util::toInt(util::Json(*t)));
    c.state.setData(0, "nextTradeCode", std::to_string(code + 1));
    c.state.setDataJson(0, tradeKey(code),
                        {{"uid", c.uid}, {"platform", platform}, {"kind", kind}, {"price", price}, {"gems", gems}, {"paid", 0},
                         {"ts", c.server.nowSeconds()}});
  });
  return code;
}

// Takes the highest level among the rows reached, so the order of cfg_vip doesn't matter. A total
// below every row gives 0.
long long vipForCharged(const CommandContext& c, long long charged) {
  long long vip = 0;
  for (const util::Json* r : tables::rows(c.server, "cfg_vip"))
    if (charged >= num(*r, "pay")) vip = std::max(vip, num(*r, "vip"));
  return vip;
}

// On failure problem holds the reason and nothing is credited; on success problem is left
// untouched.
std::optional<ChargeCredit> payTrade(CommandContext& c, long long code, std::string& problem) {
  auto trade = c.state.dataJson(0, tradeKey(code));
  if (!trade || !trade->is_object()) {
    problem = "no trade " + std::to_string(code);
    return std::nullopt;
  }
  if (num(*trade, "paid") != 0) {
    problem = "trade " + std::to_string(code) + " is paid already";
    return std::nullopt;
  }
  const long long kind = num(*trade, "kind"), price = num(*trade, "price"), gems = num(*trade, "gems");
  // The stored trade is checked again at payment, so one that no longer matches the table is
  // refused.
  if (std::string why = purchaseProblem(kind, price, gems); !why.empty()) {
    problem = "trade " + std::to_string(code) + ": " + why;
    return std::nullopt;
  }
  // The credit runs in a context for the trade's player, who may differ from the caller. c.uid
  // itself stays as it was.
  CommandContext pc{c.state, c.server, c.request, num(*trade, "uid"), c.args, c.rng};
  if (!c.state.player(pc.uid)) {
    problem = "trade " + std::to_string(code) + ": no player " + std::to_string(pc.uid);
    return std::nullopt;
  }
  ChargeCredit out;
  out.uid = pc.uid;
  c.state.transaction([&] {
    Player p = loadHero(pc);
    // Any charge made before it is in the day record before this one is counted.
    chargeDays(pc, p);
    long long credited = gems;
    if (kind == 1) {
      // For 11000 won and 300 gems on "kr", the bonus makes 330 and a first purchase adds 600, so
      // 930 are credited.
      for (const auto& [row, pkg] : chargePackages(util::toText(util::field(*trade, "platform"))))
        if (row != kMonthlyCardRow && pkg.price == price && pkg.gems == gems) credited += pkg.bonus;
      // Records from before the mark was kept count as having charged once they have a total.
      const bool first = p.record.contains("paygift") ? num(p.record, "paygift") == 0 : chargedGems(p) == 0;
      if (first) credited += kFirstPurchaseTimes * gems;
      p.record["paygift"] = 1;
    } else {
      // The mark is fixed before vippay rises. Otherwise the gems of a card or free amount would
      // make the fallback above count the player as having bought a package, and the
      // first-purchase bonus would be lost.
      if (!p.record.contains("paygift")) p.record["paygift"] = chargedGems(p) > 0 ? 1 : 0;
      // Days add up: 12 left become 42. A negative count is lifted to 0 first, so a new card gives
      // its full 30.
      if (kind == 2) p.record["mooncard"] = std::max(0LL, num(p.record, "mooncard")) + kMonthlyCardDays;
    }
    // Adds the gems bought, not credited, so bonuses don't raise the VIP level.
    const long long charged = chargedGems(p) + gems;
    p.record["ug"] = util::toNumber(util::field(p.record, "ug")) + static_cast<double>(credited);
    p.record["vippay"] = charged;
    // The larger value wins, so a level already above what the total reaches is kept.
    p.record["vip"] = std::max(num(p.record, "vip"), vipForCharged(pc, charged));
    savePlayerAndBag(pc, p);
    // p now carries the raised vippay, whereas the call before the credit saw the old total. Both
    // calls are needed, in this order, to keep this charge apart from earlier ones.
    chargeDays(pc, p);
    util::Json paid = *trade;
    // The payment time doubles as the paid mark: being nonzero, it makes a later payTrade for this
    // code stop at the check above.
    paid["paid"] = c.server.nowSeconds();
    c.state.setDataJson(0, tradeKey(code), paid);
    out.gems = credited;
    out.charged = charged;
    out.vip = num(p.record, "vip");
  });
  util::logLine("devserver: trade " + std::to_string(code) + " paid: player " + std::to_string(out.uid) + " +" +
                std::to_string(out.gems) + " gems, charged total " + std::to_string(out.charged) + ", VIP " +
                std::to_string(out.vip));
  return out;
}

}  // namespace devserver
