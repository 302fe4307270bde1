// The furnace's commands: the furnace state and its offers, dismantling,
// forging and its refreshes, mythic forging, absorbing, inheritance and set
// crafting. The state (player_data key "forge") holds the three offers, the
// free refreshes and the mythic crafts of the day; the forge points are the
// player record's `forgepoint`. Every price is the server's own.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "devserver/bag/bag_ops.h"
#include "devserver/daily_tasks.h"
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/hero/progression.h"
#include "devserver/inventory.h"
#include "devserver/manor/manor_state.h"
#include "devserver/player.h"
#include "devserver/player_record.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/text.h"

namespace devserver {
namespace {

// The free refreshes are one daily allowance shared by the three offers, not three for each.
constexpr long long kFreeRefreshes = 3, kRefreshCost = 20;
// Prices before the smithy's discount; both go through smithyPrice when used.
constexpr long long kLegendaryPoints = 3000, kMythicPoints = 20000;
// Item ids. Fame is counted in the bag, while gems are the record's `ug`, and their id serves only
// to list them among the costs of a set piece.
constexpr long long kFame = 8, kGems = 2;
constexpr long long kSuitCores = 79, kSuitMaterials = 78;
// What a set piece keeps of its experience. A dual piece needs 274 for mythic level 15 and 315 for
// level 16, so 275 still stands for level 15.
constexpr long long kEtherExp = 275;

// The smithy's discount: 3 % off every forge-point and fame price per smithy level (the manor's
// building 2, as this server keeps it), never below 0. The price of the moment of the command.
long long smithyPrice(CommandContext& c, long long price) {
  long long b = loadManor(c.state, c.uid, c.server.nowSeconds()).build[2];
  // Multiplies before dividing, so only the final price is cut to a whole number: 2000 at level 1
  // is 1940, 20000 at level 5 is 17000. From level 34 on the price is 0.
  return price * std::max(0LL, 100 - 3 * std::max(0LL, b)) / 100;
}

// Used inside the transactions as `return void(result = ...)`: the lambda ends before its saves,
// so what was changed in the loaded record, bag and forge state is dropped.
util::Json forgeRefusal(const char* text) { return util::Json::array({0, text}); }

// Whole UTC days, so the forge's daily counters restart at midnight UTC.
long long dayOf(long long seconds) { return seconds / 86400; }

// Forge points a piece of each grade gives when dismantled.
long long meltValue(long long star) {
  static const long long v[] = {5, 10, 20, 50, 150};
  // A grade outside 0-4 gives no points and never reaches the table.
  return star >= 0 && star <= 4 ? v[star] : 0;
}

// Mythic forging's slots: the mythic property and the dual code.
struct MythicSlot {
  // `slot` is matched with a model's `etype`. In each row `dual` ends in the three digits of
  // `prop`, as 17014 does for 14; setEquipSuit relies on this to get the plain property back with
  // % 1000.
  long long slot, prop, dual;
};
const MythicSlot kMythic[] = {{1, 14, 17014},  {2, 35, 49035}, {3, 33, 25033}, {5, 48, 21048},
                              {6, 37, 39037},  {7, 46, 24046}, {8, 36, 28036}, {10, 38, 13038},
                              {12, 34, 30034}, {14, 47, 29047}};
// Null for a slot without a mythic property. mythicCraft uses that as its test of whether a model
// can be forged at all.
const MythicSlot* mythicSlot(long long slot) {
  for (const MythicSlot& s : kMythic)
    if (s.slot == slot) return &s;
  return nullptr;
}

// The set pieces' needs by slot: blueprint, cores, materials, gems.
struct SuitNeed {
  long long slot, blueprint, cores, materials, gems;
};
// Covers eight of the ten mythic slots: 1 and 2 have no entry, so setEquipSuit refuses pieces of
// those slots.
const SuitNeed kSuit[] = {{6, 71, 3, 300, 200},   {14, 72, 3, 500, 200}, {10, 73, 5, 500, 200},
                          {12, 74, 5, 800, 500},  {3, 75, 8, 800, 500},  {8, 76, 8, 1000, 800},
                          {7, 77, 10, 1000, 800}, {5, 70, 10, 1500, 800}};

// Level 87 counts as 85. Levels below 5 count as 1, so the squared level in a gold price does not
// turn it into 0.
long long priceLevel(long long lv) { return std::max(lv - lv % 5, 1LL); }
// Plain mythic properties have two digits and dual codes five, so 1000 separates them.
bool dualMythic(const util::Json& e) { return num(e, "advp") >= 1000; }

// The experience bounds of a mythic level, stretched by 1.4 for a dual piece.
long long lowerBound(long long n, bool dual) {
  // Level n starts at (n - 1)² experience: level 15 at 196, or at 196 × 14 / 10 = 274 for a dual
  // piece, rounded down.
  long long v = (n - 1) * (n - 1);
  return dual ? v * 14 / 10 : v;
}
// The mythic level an experience reaches.
long long mythicLevelFor(long long exp, bool dual) {
  // Climbs while the next level's bound is reached, up to level 200. Experience 99 gives level 10,
  // as level 10 starts at 81 and level 11 at 100.
  long long n = 1;
  while (lowerBound(n + 1, dual) <= exp && n < 200) ++n;
  return n;
}

// The model's level, or the piece's own if the model has none. The result can be 0 here; the
// callers pass it through priceLevel, which lifts it to 1.
long long modelLevel(const CommandContext& c, const util::Json& e) {
  long long lv = num(tables::row(c.server, "cfg_equip", "eid", num(e, "ceid")), "lv");
  return lv > 0 ? lv : num(e, "lv");
}

// Drops entries that are not positive numbers but keeps repeated ids. Callers check the length of
// this list and then put it in a set, so an id sent twice counts twice toward the limit of six but
// is handled once.
std::vector<long long> eidList(const std::string& text) {
  std::vector<long long> out;
  for (const std::string& p : util::split(text, ","))
    if (long long id = util::toInt(util::Json(p)); id > 0) out.push_back(id);
  return out;
}

// The random source of one command: seeded from the player, the bag's next
// instance id and the command, so the same requests on the same state give
// the same offers, bonus pieces and values.
std::mt19937 forgeRng(const CommandContext& c, const Bag& bag, long long salt) {
  // Each command passes its own salt, so two commands on the same bag do not share their draws. A
  // new random command needs an unused one; 1-5 and 8 are taken.
  std::seed_seq seq{static_cast<std::uint32_t>(c.uid), static_cast<std::uint32_t>(bag.nextEid),
                    static_cast<std::uint32_t>(salt)};
  return std::mt19937(seq);
}

// ---------------------------------------------------------------- the state

struct Forge {
  util::Json s;  // the stored state
};

// A random model for the hero of the highest level step up to his level, of the slot (0 any).
const util::Json* offerModel(CommandContext& c, std::mt19937& rng, const util::Json& r, long long slot = 0) {
  long long job = num(r, "ujob"), lv = std::max(1LL, num(r, "ulv"));
  std::vector<const util::Json*> fit;
  long long best = 0;
  for (const util::Json* m : tables::rows(c.server, "cfg_equip")) {
    long long ml = num(*m, "lv"), mj = num(*m, "ejob");
    // A model with `ejob` 0 fits any job. Models above the hero's level are left out before the
    // best level is sought.
    if (ml > lv || (mj != 0 && mj != job) || (slot && num(*m, "etype") != slot)) continue;
    // One pass is enough: a higher level throws away what was gathered so far. A hero of level 87
    // with models of 80, 85 and 90 draws among those of 85.
    if (ml > best) {
      best = ml;
      fit.clear();
    }
    if (ml == best) fit.push_back(m);
  }
  // Null when no model fits; each caller has to handle it.
  if (fit.empty()) return nullptr;
  return fit[std::uniform_int_distribution<size_t>(0, fit.size() - 1)(rng)];
}

// Writes a fresh offer for the tab into `s`. The offered piece takes its instance id from the bag
// now but is not added to it, so callers must save the bag as well as the state.
void newOffer(CommandContext& c, std::mt19937& rng, const util::Json& r, Bag& bag, util::Json& s,
              long long tab) {
  if (tab == 1) {
    // One offer in four is an item: a gem chest.
    if (std::uniform_int_distribution<int>(1, 4)(rng) == 1) {
      // `type` tells craft which of the two fields counts; the other is emptied so that the
      // previous offer does not linger in the reply.
      s["type"] = "item";
      s["item"] = 12;
      s["equip"] = util::Json::array();
    } else if (const util::Json* m = offerModel(c, rng, r)) {
      s["type"] = "equip";
      // Stored as [1, piece], which is why craft reads the piece at position 2.
      s["equip"] = util::Json::array({1, makeEquip(*m, 3, bag, rng)});
      s["item"] = 0;
    }
    // The price is fixed when the offer is made, 2700 points for a hero of level 85, and does not
    // move if he gains levels before crafting.
    s["forgeneed"] = 1000 + 20 * std::max(1LL, num(r, "ulv"));
    return;
  }
  // The mythic offer goes round the slots of mythic forging, one slot further at each new offer.
  const util::Json* m = nullptr;
  if (tab == 3) {
    // `turn3` only grows and is wrapped by the size of the table: turns 2 and 12 both start at
    // slot 3. If no model fits that slot the following ones are tried, at most once round.
    long long turn = num(s, "turn3");
    for (size_t i = 0; i < std::size(kMythic) && !m; ++i)
      m = offerModel(c, rng, r, kMythic[(turn + i) % std::size(kMythic)].slot);
    // Advances by one even if slots were passed over, so the next offer may find the same slot
    // again.
    s["turn3"] = turn + 1;
  } else {
    m = offerModel(c, rng, r);
  }
  // Without a fitting model the previous offer stays in place.
  if (!m) return;
  util::Json e = makeEquip(*m, 4, bag, rng);
  if (tab == 3) {
    // Only the mythic tab adds a property, the plain one of the piece's slot; dual pieces come
    // from mythicCraft.
    if (const MythicSlot* ms = mythicSlot(num(e, "etype"))) {
      e["advp"] = ms->prop;
      e["advlv"] = 1;
    }
  }
  s[tab == 2 ? "equip2" : "equip3"] = e;
}

// The stored state, a new one made (and the day's counters reset) as needed.
util::Json loadForge(CommandContext& c, std::mt19937& rng, const util::Json& r, Bag& bag) {
  // Missing or unreadable data ends as an empty object, which then passes through the daily reset
  // and the making of all three offers below.
  util::Json s = util::parseOrDiscarded(c.state.data(c.uid, "forge").value_or("{}"));
  if (!s.is_object()) s = util::Json::object();
  long long today = dayOf(c.server.nowSeconds());
  // The free refreshes and the count of mythic crafts restart together; offers and `turn3` carry
  // over to the new day.
  if (num(s, "day") != today) {
    s["day"] = today;
    s["resettime"] = kFreeRefreshes;
    s["dz3"] = 0;
  }
  s["refreshcost"] = kRefreshCost;
  // The order is fixed because the offers draw from one random source. Callers that succeed must
  // save state and bag together, or an offer's instance id would be handed out again.
  if (!s.contains("type")) newOffer(c, rng, r, bag, s, 1);
  if (!s.contains("equip2")) newOffer(c, rng, r, bag, s, 2);
  if (!s.contains("equip3")) newOffer(c, rng, r, bag, s, 3);
  return s;
}

void saveForge(CommandContext& c, const util::Json& s) { c.state.setData(c.uid, "forge", s.dump()); }

// `s` is taken by value, so the points and time added and the internal fields erased here affect
// only the reply. Save the original, not this result.
util::Json shown(CommandContext& c, const util::Json& r, util::Json s) {
  s["forgepoint"] = num(r, "forgepoint");
  s["forgets"] = c.server.nowSeconds();
  s.erase("day");
  s.erase("turn3");
  return s;
}

// ---------------------------------------------------------------- commands

// {} -> [1, ForgeInfo]
util::Json getForgeInfonew(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    std::mt19937 rng = forgeRng(c, bag, 1);
    util::Json s = loadForge(c, rng, r, bag);
    // Saved even by this query, since loading may have made offers the player is about to see and
    // craft. The record is not saved because nothing in it changes.
    saveForge(c, s);
    saveBag(c.state, c.uid, bag);  // the offers took instance ids
    result = util::Json::array({1, shown(c, r, s)});
  });
  return result;
}

// [eids] -> [1, points gained, bonus pieces [[1, record]], 0, items gained]
util::Json delEquipnew(CommandContext& c) {
  std::vector<long long> eids = eidList(c.args.text(1));
  if (eids.empty() || eids.size() > 6) return forgeRefusal("분해할 장비를 선택해주세요!");
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    std::mt19937 rng = forgeRng(c, bag, 2);
    long long gain = 0;
    // A set, so that an id sent twice does not pay twice.
    std::set<long long> going(eids.begin(), eids.end());
    for (long long eid : going) {
      util::Json* p = findEquip(bag, eid);
      // The loop only checks and adds up. A refusal at the last piece therefore leaves the earlier
      // ones untouched.
      if (!p) return void(result = forgeRefusal(kMsgNoPiece));
      if (num(*p, "euser") != 0) return void(result = forgeRefusal("착용 중인 장비는 분해할 수 없습니다."));
      if (num(*p, "advp") != 0) return void(result = forgeRefusal("신화 장비는 분해할 수 없습니다."));
      if (num(*p, "lock") != 0) return void(result = forgeRefusal("잠금 장비는 분해할 수 없습니다."));
      if (!util::toText(util::field(*p, "gemstr")).empty() && util::toText(util::field(*p, "gemstr")) != "0")
        return void(result = forgeRefusal("보석이 장착된 장비는 분해할 수 없습니다."));
      // Two pieces of grade 4 and one of grade 2 give 150 + 150 + 20 = 320 points, and three
      // stones below.
      gain += meltValue(num(*p, "star"));
    }
    // Runs after all checks, when no pointer from findEquip is in use any more.
    bag.equips.removeIf([&going](const util::Json& e) { return going.count(num(e, "eid")) > 0; });
    // One dismantle in five brings a bonus piece; every piece gives a stone back.
    util::Json bonus = util::Json::array();
    // The bonus has grade 0-3 and the hero's best model level; it goes into the bag and into the
    // reply. If no model fits there is simply no bonus.
    if (std::uniform_int_distribution<int>(1, 5)(rng) == 1)
      if (const util::Json* m = offerModel(c, rng, r)) {
        util::Json e = makeEquip(*m, std::uniform_int_distribution<int>(0, 3)(rng), bag, rng);
        bag.equips.push_back(e);
        bonus.push_back(util::Json::array({1, e}));
      }
    long long stones = static_cast<long long>(going.size());
    bag.add(kStones, stones);
    // Adds the points to the balance that craft and mythicCraft spend.
    r["forgepoint"] = num(r, "forgepoint") + gain;
    countSeniorMission(r, 2, gain);  // the dismantle points count toward the second advancement mission
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result =
        util::Json::array({1, gain, bonus, 0, util::Json::array({{{"itemid", kStones}, {"count", stones}}})});
  });
  return result;
}

// tab 1 ({}) or [tab 2/3] -> [1, ForgeInfo]: a free refresh while any is left, else one for gems.
util::Json refresh(CommandContext& c, long long tab) {
  if (tab < 1 || tab > 3) return forgeRefusal("잘못된 요청입니다.");
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    std::mt19937 rng = forgeRng(c, bag, 3);
    // May already make offers or reset the day. If the gems then turn out short, that is not
    // saved, and the next command does it again.
    util::Json s = loadForge(c, rng, r, bag);
    // Free refreshes go first, whichever tab is asked for.
    if (num(s, "resettime") > 0) {
      s["resettime"] = num(s, "resettime") - 1;
    } else {
      // The gems are compared here because the result of spendGems is not looked at.
      if (num(r, "ug") < kRefreshCost) return void(result = forgeRefusal("젬이 부족합니다."));
      spendGems(r, kRefreshCost, c.server);
    }
    newOffer(c, rng, r, bag, s, tab);
    saveForge(c, s);
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, shown(c, r, s)});
  });
  return result;
}
util::Json resetForgenew(CommandContext& c) { return refresh(c, 1); }
// Tab 1 is accepted here too and does the same as resetForgenew.
util::Json resetForgenew2(CommandContext& c) { return refresh(c, c.args.whole(1)); }

// tab 1 ({}) or [tab 2/3] -> [1, ForgeInfo, what was crafted]
util::Json craft(CommandContext& c, long long tab) {
  if (tab < 1 || tab > 3) return forgeRefusal("잘못된 요청입니다.");
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    std::mt19937 rng = forgeRng(c, bag, 4);
    util::Json s = loadForge(c, rng, r, bag);
    // Tab 1 costs what was stored with its offer, the others a constant; the smithy's discount is
    // applied at the moment of crafting.
    long long points =
        smithyPrice(c, tab == 1 ? num(s, "forgeneed") : tab == 2 ? kLegendaryPoints : kMythicPoints);
    long long gems = 0;
    // `dz3` is the number of mythic crafts already made today. The first two need no gems, the
    // third costs 50, the fourth 100, the fifth 150, and later ones 200.
    if (tab == 3 && num(s, "dz3") >= 2) gems = std::min((num(s, "dz3") - 1) * 50, 200LL);
    if (num(r, "forgepoint") < points) return void(result = forgeRefusal("분해도가 부족합니다."));
    if (num(r, "ug") < gems) return void(result = forgeRefusal("젬이 부족합니다."));
    util::Json made;
    if (tab == 1 && util::toText(util::field(s, "type")) == "item") {
      bag.add(num(s, "item"), 1);
      made = {{"type", "item"}, {"item", num(s, "item")}};
    } else {
      // A reference to the offer, into the state `s`. The piece must be copied to the bag and the
      // reply before newOffer replaces it further down.
      const util::Json& offer =
          tab == 1 ? util::at(util::field(s, "equip"), 2) : util::field(s, tab == 2 ? "equip2" : "equip3");
      if (!offer.is_object()) return void(result = forgeRefusal("제작할 장비가 없습니다."));
      // The piece goes in as it was shown, with the values and instance id it got when offered.
      bag.equips.push_back(offer);
      made = {{"type", "equip"}, {"equip", util::Json::array({1, offer})}};
    }
    r["forgepoint"] = num(r, "forgepoint") - points;
    spendGems(r, gems, c.server);
    // Counted after the gem price was worked out; the other way round, the second craft would
    // already cost gems.
    if (tab == 3) s["dz3"] = num(s, "dz3") + 1;
    // A crafted offer is replaced at once, without using up a refresh.
    newOffer(c, rng, r, bag, s, tab);
    saveForge(c, s);
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, shown(c, r, s), made});
  });
  return result;
}
util::Json dazaoForgeEquip(CommandContext& c) { return craft(c, 1); }
util::Json dazaoForgeEquip2(CommandContext& c) { return craft(c, c.args.whole(1)); }

// [model id] -> [1, the new mythic (or dual mythic) piece, forge points spent, fame spent]
util::Json mythicCraft(CommandContext& c, bool dual) {
  // The model id comes from the client and is not tied to the offers shown, so slot, level and job
  // are all checked here.
  long long modelId = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    const util::Json& m = tables::row(c.server, "cfg_equip", "eid", modelId);
    if (!m.is_object()) return void(result = forgeRefusal("제작할 수 없는 장비입니다."));
    const MythicSlot* ms = mythicSlot(num(m, "etype"));
    long long job = num(m, "ejob");
    // The same fit as in offerModel, except that any level up to the hero's is allowed, not only
    // the highest.
    if (!ms || num(m, "lv") > num(r, "ulv") || (job != 0 && job != num(r, "ujob")))
      return void(result = forgeRefusal("제작할 수 없는 장비입니다."));
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    std::mt19937 rng = forgeRng(c, bag, 5);
    // A dual piece costs ten times the fame but the same points. With smithy level 5 a plain one
    // takes 1700 fame and 17000 points. These crafts do not raise `dz3`.
    long long fame = smithyPrice(c, dual ? 20000 : 2000), points = smithyPrice(c, kMythicPoints);
    if (bag.count(kFame) < fame) return void(result = forgeRefusal("명성이 부족합니다."));
    if (num(r, "forgepoint") < points) return void(result = forgeRefusal("분해도가 부족합니다."));
    util::Json e = makeEquip(m, 4, bag, rng);
    // The only difference between the two results: the code put into `advp`, from which dualMythic
    // later tells them apart.
    e["advp"] = dual ? ms->dual : ms->prop;
    e["advlv"] = 1;
    bag.equips.push_back(e);
    bag.add(kFame, -fame);
    r["forgepoint"] = num(r, "forgepoint") - points;
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, e, points, fame});
  });
  return result;
}
util::Json dazaoAdvEquip(CommandContext& c) { return mythicCraft(c, false); }
util::Json dazaoAdv2Equip(CommandContext& c) { return mythicCraft(c, true); }

// [target eid, eids] -> [1, the target, gold spent, stones gained]
util::Json upAdvp(CommandContext& c) {
  long long target = c.args.whole(1);
  std::vector<long long> eids = eidList(c.args.text(2));
  if (eids.empty()) return forgeRefusal("흡수할 장비가 없습니다.");
  if (eids.size() > 6) return forgeRefusal("한 번에 6개까지 흡수할 수 있습니다.");
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    util::Json* t = findEquip(bag, target);
    if (!t) return void(result = forgeRefusal(kMsgNoPiece));
    // The target has to be mythic already, but it may be worn or locked; those tests apply only to
    // the pieces that are used up.
    if (num(*t, "advp") == 0) return void(result = forgeRefusal("신화 장비만 흡수할 수 있습니다."));
    std::set<long long> going(eids.begin(), eids.end());
    long long gain = 0, stones = 0;
    for (long long eid : going) {
      util::Json* p = findEquip(bag, eid);
      // The target cannot be among the inputs, or it would be removed with them.
      if (!p || eid == target) return void(result = forgeRefusal(kMsgNoPiece));
      if (num(*p, "advp") == 0 || num(*p, "euser") != 0 || num(*p, "lock") != 0 || num(*p, "issuit") != 0)
        return void(result = forgeRefusal("흡수할 수 없는 장비입니다."));
      // A piece is worth its experience plus one, so a fresh mythic piece still gives 1. Inputs
      // with experience 0 and 9 and enhancement 0 and 10 give 11 experience and 50 stones.
      gain += num(*p, "advexp") + 1;
      stones += num(*p, "uplv") * 5;
    }
    long long l = priceLevel(modelLevel(c, *t));
    // Priced by the target's level alone: 11 experience on a level 85 target cost 11 × 100 × 85² =
    // 7947500 gold.
    long long gold = gain * 100 * l * l;
    if (num(r, "ucoin") < gold) return void(result = forgeRefusal("금화가 부족합니다."));
    // The mythic level is computed from the new total with the target's own bounds, as a dual
    // piece needs 1.4 times as much.
    long long exp = num(*t, "advexp") + gain;
    (*t)["advexp"] = exp;
    (*t)["advlv"] = mythicLevelFor(exp, dualMythic(*t));
    // Copied before the inputs are removed, so the reply does not depend on `t` still pointing at
    // the target afterwards.
    util::Json updated = *t;
    bag.equips.removeIf([&going](const util::Json& e) { return going.count(num(e, "eid")) > 0; });
    r["ucoin"] = num(r, "ucoin") - gold;
    // These stones go to `s1`, not into the bag. Enhancement spends them once the bag's own are
    // used up.
    r["s1"] = num(r, "s1") + stones;
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, updated, gold, stones});
  });
  return result;
}

// [source eid, target eid] -> [1, the source, the target]
util::Json transAdvp(CommandContext& c) {
  long long source = c.args.whole(1), target = c.args.whole(2);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    util::Json* s = findEquip(bag, source);
    util::Json* t = findEquip(bag, target);
    if (!s || !t || source == target) return void(result = forgeRefusal(kMsgNoPiece));
    if (num(*s, "advp") == 0) return void(result = forgeRefusal("신화만 계승 가능!"));
    // The target must have no mythic property, so nothing is overwritten, and must be of the same
    // slot, since the property belongs to the slot.
    if (num(*t, "advp") != 0 || num(*t, "lock") != 0 || num(*t, "etype") != num(*s, "etype"))
      return void(result = forgeRefusal("계승할 수 없는 장비입니다."));
    long long l1 = priceLevel(modelLevel(c, *s)), l2 = priceLevel(modelLevel(c, *t)), a = num(*s, "advlv");
    bool dual = dualMythic(*s);
    long long price = dual ? 80000 : 10000;
    // Only a step up in price level costs extra. From level 80 to 85 at mythic level 3, a plain
    // piece costs 10000 + 100 × (7225 - 6400) × 9 = 752500. Going level or down costs the base
    // price.
    if (l2 > l1) price += (dual ? 140 : 100) * (l2 * l2 - l1 * l1) * a * a;
    if (num(r, "ucoin") < price) return void(result = forgeRefusal("금화가 부족합니다."));
    // Property, level and experience move as one. The source is left with zeros and counts as a
    // plain piece again, which delEquipnew accepts for dismantling.
    for (const char* k : {"advp", "advlv", "advexp"}) {
      (*t)[k] = (*s)[k];
      (*s)[k] = 0;
    }
    util::Json sOut = *s, tOut = *t;
    r["ucoin"] = num(r, "ucoin") - price;
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, sOut, tOut});
  });
  return result;
}

// [eid] -> [1, the set piece, costs taken, myth ethers returned]
util::Json setEquipSuit(CommandContext& c) {
  long long eid = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    // The advancement is checked before the bag is loaded, as it does not depend on the piece.
    if (num(r, "senior") == 0) return void(result = forgeRefusal("먼저 직업승급을 해주세요"));
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    std::mt19937 rng = forgeRng(c, bag, 8);
    util::Json* p = findEquip(bag, eid);
    if (!p) return void(result = forgeRefusal(kMsgNoPiece));
    const SuitNeed* need = nullptr;
    for (const SuitNeed& n : kSuit)
      if (n.slot == num(*p, "etype")) need = &n;
    // Requires the dual code, the piece's own level and its stored mythic level. `issuit` also
    // keeps a finished set piece from being paid for again.
    if (!need || !dualMythic(*p) || num(*p, "lv") < 120 || num(*p, "advlv") < 15 || num(*p, "issuit") != 0)
      return void(result = forgeRefusal("재료부족"));
    if (num(r, "ug") < need->gems) return void(result = forgeRefusal("젬 부족"));
    // All the materials are checked before the first is taken, as the lines below take them
    // without looking at a result.
    if (bag.count(need->blueprint) < 1 || bag.count(kSuitCores) < need->cores ||
        bag.count(kSuitMaterials) < need->materials)
      return void(result = forgeRefusal("재료부족"));
    bag.add(need->blueprint, -1);
    bag.add(kSuitCores, -need->cores);
    bag.add(kSuitMaterials, -need->materials);
    spendGems(r, need->gems, c.server);
    // Experience above 275 comes back as myth ethers of 100 each.
    util::Json ethers = util::Json::array();
    long long exp = num(*p, "advexp");
    // Without a model row no ethers can be made, and the piece then keeps all its experience.
    util::Json model = tables::row(c.server, "cfg_equip", "eid", num(*p, "ceid"));
    if (exp > kEtherExp && model.is_object()) {
      // Only full hundreds come back: experience 590 has 315 too much, which gives 3 ethers, and
      // the remaining 15 are lost.
      for (long long i = 0; i < (exp - kEtherExp) / 100; ++i) {
        util::Json e = makeEquip(model, 4, bag, rng);
        // Turns the dual code into the plain property of the slot: 17014 becomes 14.
        e["advp"] = num(*p, "advp") % 1000;
        // 99, because upAdvp counts a piece as its experience plus one; each ether is thus worth
        // 100 when absorbed.
        e["advexp"] = 99;
        e["advlv"] = mythicLevelFor(99, false);
        // Held apart for now: adding to the bag's pieces while `p` is still in use could leave it
        // pointing at the wrong place.
        ethers.push_back(e);
      }
      (*p)["advexp"] = kEtherExp;
    }
    (*p)["issuit"] = 1;
    util::Json piece = *p;
    // Safe to add from here on, since `p` has been copied to `piece` and is not used again.
    for (const util::Json& e : ethers) bag.equips.push_back(e);
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    // Amounts are positive here, unlike the negative counts openSock reports for what it took.
    util::Json costs = util::Json::array({{{"itemid", need->blueprint}, {"count", 1}},
                                          {{"itemid", kSuitCores}, {"count", need->cores}},
                                          {{"itemid", kSuitMaterials}, {"count", need->materials}},
                                          {{"itemid", kGems}, {"count", need->gems}}});
    result = util::Json::array({1, piece, costs, ethers});
  });
  return result;
}

}  // namespace

// The dismantling and crafting commands are wrapped in countingTask, while refreshing, absorbing,
// inheritance and set crafting are registered bare. A new crafting command needs the wrapper to be
// treated like the others.
void registerForgeCommands(CommandGroup& g) {
  g.add({"getForgeInfonew",
         getForgeInfonew,
         {},
         "[1, ForgeInfo {forgepoint, forgets, forgeneed, refreshcost 20, resettime, dz3, type, equip [1, "
         "record], "
         "item, equip2, equip3}]: the offers are made when missing; 3 free refreshes and the mythic crafts "
         "counted per day"});
  g.add({"delEquipnew",
         countingTask(task::kDismantling, delEquipnew),
         {text("eids", 200)},
         "[1, points (5/10/20/50/150 by grade), bonus [[1, record]] (one in five), 0, [{itemid 3, count = "
         "pieces}]]; "
         "[0, message] for a worn, mythic, locked or socketed piece or one not owned"});
  g.add({"resetForgenew",
         resetForgenew,
         {},
         "[1, ForgeInfo]: a new normal offer, free while refreshes are left, else 20 gems; [0, message] "
         "without "
         "the gems"});
  g.add({"resetForgenew2", resetForgenew2, {whole("tab")}, "[1, ForgeInfo]: the same for tab 2 or 3"});
  g.add({"dazaoForgeEquip",
         countingTask(task::kForging, dazaoForgeEquip),
         {},
         "[1, ForgeInfo, {type \"equip\", equip [1, record]} or {type \"item\", item}]: the normal offer for "
         "`forgeneed` forge points; [0, message] without them"});
  g.add({"dazaoForgeEquip2",
         countingTask(task::kForging, dazaoForgeEquip2),
         {whole("tab")},
         "as above for tab 2 (3000 points) or 3 (20000 points, and after two a day min((dz3 - 1) × 50, 200) "
         "gems); every forge-point price is floor(price × (100 - 3 × smithy level) / 100)"});
  g.add({"dazaoAdvEquip",
         countingTask(task::kForging, dazaoAdvEquip),
         {whole("model")},
         "[1, mythic record, forge points, fame]: a grade-4 piece of the model with its slot's mythic property "
         "for 2000 fame and 20000 forge points, each less 3 % per smithy level; [0, message] for a model above "
         "the hero's level or job, or without fame or points"});
  g.add({"dazaoAdv2Equip",
         countingTask(task::kForging, dazaoAdv2Equip),
         {whole("model")},
         "[1, dual mythic record, forge points, fame]: the same with the slot's dual code for 20000 fame"});
  g.add(
      {"upAdvp",
       upAdvp,
       {whole("target"), text("eids", 200)},
       "[1, target, gold (Σ(advexp + 1) × 100 × L²), stones (uplv × 5 each)]: the inputs go, the experience "
       "and mythic level rise; [0, message] without inputs, for inputs that are not free mythic pieces, "
       "or without the gold"});
  g.add({"transAdvp",
         transAdvp,
         {whole("source"), whole("target")},
         "[1, source, target]: the mythic property moves to the unlocked plain piece of the same slot for "
         "10000 (dual 80000) + 100 (140) × (L2² - L1²) × A² gold when the target is higher; [0, message] "
         "otherwise or without the gold"});
  g.add({"setEquipSuit",
         setEquipSuit,
         {whole("eid")},
         "[1, set piece, costs [{itemid, count}], ethers]: a dual mythic piece of level 120 and mythic level "
         "15 "
         "becomes a set piece for its blueprint, cores (79), materials (78) and gems; experience above 275 "
         "comes back as ethers of 100; [0, message] otherwise"});
}

}  // namespace devserver
