/*
 * Turns a named command with a text value into a change of the stored game state, answering with a
 * success flag and a sentence for the tester. runAdmin picks a helper by name; the helper parses
 * its value strictly, and a malformed one is refused with the reason. Commands aimed at a player
 * first split PLAYER=REST through targetOf, and those that need the game's own rules then build a
 * Scope, so that the same functions game commands use can run. The clock shift lives both in the
 * state and in the running server: advanceDays writes both, and loadClockShift copies the stored
 * one back.
 */
#include "devserver/admin.h"

#include <charconv>
#include <cmath>
#include <random>

#include "devserver/battle_rules.h"
#include "devserver/dispatcher.h"
#include "devserver/events/charge.h"
#include "devserver/events/event_rules.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/server_context.h"
#include "devserver/social/club.h"
#include "devserver/social/social_state.h"
#include "devserver/state.h"
#include "util/text.h"

namespace devserver {
namespace {

// Also the upper bound for player ids, item ids and trade codes, since wholeOf needs a range for
// each.
constexpr long long kMaxAmount = 2000000000000LL;  // gems, gold, counts: beyond any play
constexpr double kMaxDays = 3650;
constexpr int kMaxGuilds = 100;
// The refusal texts below repeat these limits, the day limit and the guild limit as literal
// numbers, so a change here needs one there too.
constexpr size_t kMaxTitleBytes = 64, kMaxTextBytes = 1000;

AdminOutcome failed(std::string why) { return {false, std::move(why)}; }
AdminOutcome done(std::string what) { return {true, std::move(what)}; }

// The whole text must be one number in range: "12x" fails because parsing stops at the x, and an
// overflow fails through ec. On failure out keeps its old value.
bool wholeOf(const std::string& s, long long& out, long long lo, long long hi) {
  long long v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// "PLAYER=REST": the player (an id, a character name, or a local account of one
// character) and the rest.
struct Target {
  long long uid = 0;
  std::string name, rest;
};
// Splits at the first '=', so the rest may hold more of them: "Ann=Hi|a=b" gives "Ann" and
// "Hi|a=b". The order of the lookups decides ties: id, then character name, then local account. On
// false, why holds the refusal.
bool targetOf(State& st, const std::string& value, Target& t, std::string& why) {
  const size_t eq = value.find('=');
  if (eq == std::string::npos || eq == 0) {
    why = "needs PLAYER=VALUE, not '" + value + "'";
    return false;
  }
  const std::string who = value.substr(0, eq);
  t.rest = value.substr(eq + 1);
  long long id = 0;
  // A number that is no existing player's id falls through, so a character or account named with
  // digits can still be found.
  if (wholeOf(who, id, 1, kMaxAmount) && st.player(id)) {
    t.uid = id;
  } else if (auto byName = st.playerByName(who)) {
    t.uid = *byName;
  } else if (auto account = st.findAccount("local", who)) {
    std::vector<long long> heroes = st.playersOf(*account);
    // An account with no character is refused here as well as one with several, so heroes[0] below
    // exists.
    if (heroes.size() != 1) {
      why = "account " + who + " has " + std::to_string(heroes.size()) + " characters: name one of them";
      return false;
    }
    t.uid = heroes[0];
  } else {
    why = "no player " + who;
    return false;
  }
  // Read from the record, so the answer shows the character's name even when an id or account was
  // given.
  t.name = util::toText(util::field(*st.player(t.uid), "uname"));
  return true;
}

// A command context for one player, as a game command of that player gets.
struct Scope {
  // The order of these members matters: they are initialised as declared, and args is built from
  // none and specs, then c from request, args and rng.
  CommandRequest request;
  util::Json none = util::Json::array();
  std::vector<ParamSpec> specs;
  Params args{none, specs};
  std::mt19937 rng;
  CommandContext c;
  Scope(State& st, const ServerContext& s, long long uid, unsigned seed) : rng(seed), c{st, s, request, uid, args, rng} {}
};

std::string who(const Target& t) { return t.name.empty() ? std::to_string(t.uid) : t.name + " (" + std::to_string(t.uid) + ")"; }

// Stays 0 when the table has no rows, which leaves 0 as the one level set-vip accepts.
long long vipMax(const ServerContext& s) {
  long long m = 0;
  for (const util::Json* r : tables::rows(s, "cfg_vip")) m = std::max(m, num(*r, "vip"));
  return m;
}
long long vipPay(const ServerContext& s, long long vip) { return num(tables::vipRow(s, vip), "pay"); }

// The charge-day record takes a total the administration set as its own, not as gems charged today.
void acknowledgeCharged(CommandContext& c, const util::Json& record) {
  util::Json r = playerData(c, "chargedays");
  // Copied from the record passed in, so the caller must have put the new vippay there first.
  r["last"] = num(record, "vippay");
  if (!r.contains("days")) r["days"] = util::Json::object();
  setPlayerData(c, "chargedays", r);
}

// Handles six commands, and a name that matches no branch is treated as set-item, so a new one
// needs its own branch above that part. The refusals all return before savePlayerAndBag.
AdminOutcome setNumber(State& st, ServerContext& s, const std::string& name, const std::string& value, unsigned seed) {
  Target t;
  std::string why;
  if (!targetOf(st, value, t, why)) return failed(why);
  Scope sc(st, s, t.uid, seed);
  CommandContext& c = sc.c;
  Player p = loadHero(c);
  // A ujob of 0 means no hero was chosen yet. Level and items need one; VIP, charged total, gems
  // and gold do not.
  const bool hero = num(p.record, "ujob") != 0;
  long long n = 0;
  if (name == "set-level") {
    const long long cap = tables::maxLevel(s);
    if (!hero) return failed(who(t) + " has no hero yet");
    if (!wholeOf(t.rest, n, 1, cap)) return failed("a level is 1 to " + std::to_string(cap) + ", not '" + t.rest + "'");
    // At the level's first experience, as a hero that has just reached it.
    p.record["ulv"] = n;
    p.record["uexp"] = num(tables::row(s, "cfg_exp", "lv", n), "allexp");
    savePlayerAndBag(c, p);
    return done(who(t) + ": level " + std::to_string(n));
  }
  if (name == "set-vip") {
    const long long top = vipMax(s);
    if (!wholeOf(t.rest, n, 0, top)) return failed("a VIP level is 0 to " + std::to_string(top) + ", not '" + t.rest + "'");
    // The charged total moves into the level's span, so the VIP line agrees with the level.
    long long charged = std::max(num(p.record, "vippay"), vipPay(s, n));
    // The top level has no next row to bound it, so a larger total is kept there.
    if (n < top) charged = std::min(charged, vipPay(s, n + 1) - 1);
    p.record["vip"] = n;
    p.record["vippay"] = charged;
    savePlayerAndBag(c, p);
    acknowledgeCharged(c, p.record);
    return done(who(t) + ": VIP " + std::to_string(n) + ", charged total " + std::to_string(charged));
  }
  if (name == "set-charged") {
    if (!wholeOf(t.rest, n, 0, kMaxAmount)) return failed("a charged total is a whole number of gems, not '" + t.rest + "'");
    // Has to run while the record still carries the old vippay.
    chargeDays(c, p);  // what was charged before stays on its day
    p.record["vippay"] = n;
    p.record["vip"] = vipForCharged(c, n);
    // Only a record without the field gets one; an existing value stays, even when the total is
    // set back to 0.
    if (!p.record.contains("paygift")) p.record["paygift"] = n > 0 ? 1 : 0;
    savePlayerAndBag(c, p);
    chargeDays(c, p);  // a rise counts as charged today, as a purchase's does
    return done(who(t) + ": charged total " + std::to_string(n) + ", VIP " + std::to_string(num(p.record, "vip")));
  }
  if (name == "set-gems" || name == "set-gold") {
    if (!wholeOf(t.rest, n, 0, kMaxAmount)) return failed("an amount is a whole number from 0, not '" + t.rest + "'");
    p.record[name == "set-gems" ? "ug" : "ucoin"] = n;
    savePlayerAndBag(c, p);
    return done(who(t) + ": " + (name == "set-gems" ? "gems " : "gold ") + std::to_string(n));
  }
  // set-item: ITEM:COUNT through the bag.
  if (!hero) return failed(who(t) + " has no hero yet");
  const size_t colon = t.rest.find(':');
  long long item = 0;
  if (colon == std::string::npos || !wholeOf(t.rest.substr(0, colon), item, 1, kMaxAmount) ||
      !wholeOf(t.rest.substr(colon + 1), n, 0, kMaxAmount))
    return failed("needs PLAYER=ITEM:COUNT, not '" + value + "'");
  if (item == 1 || item == 2) return failed("gold and gems are --set-gold and --set-gems");
  if (!tables::knownItem(s, item)) return failed("no item " + std::to_string(item) + " in cfg_item");
  // The bag takes a difference, not a target: holding 5 and asking for 3 adds -2, and a count of 0
  // takes away all that is held.
  p.bag.add(item, n - p.bag.count(item));
  savePlayerAndBag(c, p);
  return done(who(t) + ": item " + std::to_string(item) + " x" + std::to_string(n));
}

// PLAYER=TITLE|TEXT[|ITEM:COUNT,ITEM:COUNT...]: a system mail with its attachments.
AdminOutcome sendMail(State& st, ServerContext& s, const std::string& value) {
  // Attachments are all checked before deliverMail is called, so one bad pair refuses the whole
  // mail.
  Target t;
  std::string why;
  if (!targetOf(st, value, t, why)) return failed(why);
  // The bar separates the parts, so a title or text cannot contain one: what follows a second bar
  // is read as attachments, and a third bar is refused.
  std::vector<std::string> parts = util::split(t.rest, "|");
  if (parts.size() < 2 || parts.size() > 3 || parts[0].empty() || parts[1].empty())
    return failed("needs PLAYER=TITLE|TEXT[|ITEM:COUNT,...], not '" + value + "'");
  // These sizes are bytes: a Hangul syllable takes three in UTF-8, so 64 bytes hold 21 of them.
  if (parts[0].size() > kMaxTitleBytes || parts[1].size() > kMaxTextBytes)
    return failed("a title is at most 64 bytes and a text 1000");
  std::string items;
  if (parts.size() == 3)
    for (const std::string& pair : util::split(parts[2], ",")) {
      const size_t colon = pair.find(':');
      long long id = 0, n = 0;
      if (colon == std::string::npos || !wholeOf(pair.substr(0, colon), id, 1, kMaxAmount) ||
          !wholeOf(pair.substr(colon + 1), n, 1, kMaxAmount))
        return failed("an attachment is ITEM:COUNT, not '" + pair + "'");
      if (!tables::knownItem(s, id)) return failed("no item " + std::to_string(id) + " in cfg_item");
      // Rewrites the command's form into the mail's: "5:2,7:1" becomes "5|2,7|1". Without
      // attachments the string stays empty.
      items += (items.empty() ? "" : ",") + std::to_string(id) + "|" + std::to_string(n);
    }
  util::Json mail = {{"mtype", 0}, {"mtitle", parts[0]}, {"mcontent", parts[1]}, {"items", items},
                     {"ts", s.nowSeconds()}};
  const long long mid = deliverMail(st, t.uid, mail, s.nowSeconds());
  return done(who(t) + ": mail " + std::to_string(mid) + " \"" + parts[0] + "\"");
}

AdminOutcome advanceDays(State& st, ServerContext& s, const std::string& value) {
  double days = 0;
  // from_chars also reads "inf" and "nan" as doubles. A nan passes both range comparisons, so the
  // isfinite test is what refuses it.
  auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), days);
  if (value.empty() || ec != std::errc() || p != value.data() + value.size() || !std::isfinite(days) || days <= 0 ||
      days > kMaxDays)
    return failed("days are a number above 0 and up to 3650, not '" + value + "'");
  // Adds to the stored shift, so repeated commands accumulate: 0.5 gives 43200 seconds, and a
  // second 0.5 makes it 86400.
  const long long shift = util::toInt(util::Json(st.data(0, "clockShift").value_or("0"))) + std::llround(days * 86400);
  st.setData(0, "clockShift", std::to_string(shift));
  // Set before the message is built, because that reads nowSeconds. Relaxed order makes the value
  // itself atomic but orders no other memory around it.
  s.clockShift.store(shift, std::memory_order_relaxed);
  return done("server clock " + std::to_string(shift) + " s ahead, now " + std::to_string(s.nowSeconds()));
}

AdminOutcome seedGuilds(State& st, const std::string& value, unsigned seed) {
  long long n = 0;
  if (!wholeOf(value, n, 1, kMaxGuilds)) return failed("a number of guilds is 1 to 100, not '" + value + "'");
  // The answer counts the names returned here, not the number asked for.
  std::vector<std::string> names = seedComputerGuilds(st, static_cast<int>(n), seed);
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return done(std::to_string(names.size()) + " guilds: " + list);
}

// Both commands end in payTrade and differ in where the code comes from: "charge" opens a trade
// for the named player, while "pay-trade" takes the code as its value.
AdminOutcome charge(State& st, ServerContext& s, const std::string& name, const std::string& value, unsigned seed) {
  long long code = 0;
  if (name == "charge") {
    Target t;
    std::string why;
    if (!targetOf(st, value, t, why)) return failed(why);
    long long row = 0;
    if (!wholeOf(t.rest, row, 1, static_cast<long long>(chargePackages().size())))
      return failed("a package row is 1 (the monthly card) to 6, not '" + t.rest + "'");
    const ChargePackage& pkg = chargePackages().at(row);
    Scope sc(st, s, t.uid, seed);
    code = openTrade(sc.c, "local", row == kMonthlyCardRow ? 2 : 1, pkg.price, pkg.gems);
  } else if (!wholeOf(value, code, 1, kMaxAmount)) {
    return failed("a trade code is a whole number, not '" + value + "'");
  }
  // No player is named in this context (uid 0); the one credited is read from the result of
  // payTrade.
  Scope sc(st, s, 0, seed);
  std::string why;
  auto paid = payTrade(sc.c, code, why);
  if (!paid) return failed(why);
  return done("trade " + std::to_string(code) + " paid: player " + std::to_string(paid->uid) + " +" +
              std::to_string(paid->gems) + " gems, charged total " + std::to_string(paid->charged) + ", VIP " +
              std::to_string(paid->vip));
}

}  // namespace

// Built once on the first call, so the reference stays valid. A name listed here also needs a
// branch in runAdmin, or isAdminCommand accepts it and runAdmin answers that it is unknown.
const std::vector<AdminSpec>& adminCommands() {
  static const std::vector<AdminSpec> t = {
      {"set-level", "PLAYER=N", "the hero's level, at that level's first experience"},
      {"set-vip", "PLAYER=N", "the VIP level; the charged total moves into that level's span"},
      {"set-gems", "PLAYER=N", "the gems"},
      {"set-gold", "PLAYER=N", "the gold"},
      {"set-item", "PLAYER=ITEM:COUNT", "how many of an item of cfg_item the bag holds"},
      {"set-charged", "PLAYER=N", "the charged total (vippay) and the VIP level it reaches; a rise counts as "
                                  "charged today"},
      {"mail", "PLAYER=TITLE|TEXT[|ITEM:COUNT,...]", "a system mail, with attachments claimed in the mailbox"},
      {"charge", "PLAYER=ROW", "a test charge of the desktop charge screen's row (1 the monthly card, 2-6 gems), "
                               "credited as a paid purchase"},
      {"pay-trade", "CODE", "pays the trade code a client asked for (getTradeCodeNew), credited as a purchase"},
      {"advance-days", "DAYS", "moves the server clock forward (a decimal: 0.5 is twelve hours); kept in the state"},
      {"seed-guilds", "N", "adds N guilds of computer-played members that register for the weekly war"},
  };
  return t;
}

bool isAdminCommand(const std::string& name) {
  for (const AdminSpec& a : adminCommands())
    if (name == a.name) return true;
  return false;
}

AdminOutcome runAdmin(State& state, ServerContext& server, const AdminCommand& command, unsigned seed) {
  const std::string& n = command.name;
  try {
    if (n == "set-level" || n == "set-vip" || n == "set-gems" || n == "set-gold" || n == "set-item" ||
        n == "set-charged")
      return setNumber(state, server, n, command.value, seed);
    if (n == "mail") return sendMail(state, server, command.value);
    if (n == "advance-days") return advanceDays(state, server, command.value);
    if (n == "seed-guilds") return seedGuilds(state, command.value, seed);
    if (n == "charge" || n == "pay-trade") return charge(state, server, n, command.value, seed);
  } catch (const std::exception& e) {
    // An exception from a helper becomes an ordinary refusal with the command's name in front.
    // Nothing is rolled back here.
    return failed(n + ": " + e.what());
  }
  return failed("unknown admin command " + n);
}

// Replaces the running shift instead of adding to it, so calling it again does not move the clock
// twice. With nothing stored the shift is 0.
void loadClockShift(State& state, ServerContext& server) {
  server.clockShift.store(util::toInt(util::Json(state.data(0, "clockShift").value_or("0"))),
                          std::memory_order_relaxed);
}

}  // namespace devserver
