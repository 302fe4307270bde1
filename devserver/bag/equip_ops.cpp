// The operations on one piece: enhancement ("upEquip"), enchantment
// ("enchantEquip"), the plain and advanced reroll ("resetEquip",
// "resetEquip2"), polishing (the refiner's state, a polish, its save),
// sockets and gems ("openSock", "onGem", "offGem") and the gem upgrade
// ("upGemnew"). Costs come from the same tables file and rules as the
// client's; chances from the server's seeded random source.
#include <algorithm>
#include <cmath>
#include <random>

#include "devserver/bag/bag_ops.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/player_record.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/text.h"

namespace devserver {
namespace {

// Highest `uplv` a piece can reach: upEquip refuses at 25, so the last step it sells is 24 to 25.
constexpr long long kMaxUpLevel = 25;
// Price in gems, taken through spendGems; the plain reroll is paid in gold by level instead.
constexpr long long kAdvancedRerollGems = 50;
const char* const kMsgGold = "금화가 부족합니다.";
const char* const kMsgGems = "젬이 부족합니다.";

double dnum(const util::Json& j, const char* k) { return util::toNumber(util::field(j, k)); }
// The refusal reply. Its leading 0 is also what keeps withPiece from saving, so a handler can
// return it at any point before it writes to the state itself.
util::Json fail(const std::string& text) { return util::Json::array({0, text}); }

// The level that sets stone and reroll prices: that of the piece's model row, or the piece's own
// when the row gives none above 0. The fallback is at least 1, so a price never works with a level
// of 0 or less.
long long modelLevel(const ServerContext& s, const util::Json& piece) {
  long long lv = num(tables::row(s, "cfg_equip", "eid", num(piece, "ceid")), "lv");
  return lv > 0 ? lv : std::max(1LL, num(piece, "lv"));
}

// A handler body over the player's record and bag, in one transaction; the
// piece of the first parameter is found first (a refusal when it is not owned).
template <class F>
util::Json withPiece(CommandContext& c, F f) {
  // Argument 1 is the piece for each handler built on this, so their own parameters start at 2.
  long long eid = c.args.whole(1);
  util::Json result;
  // `r` and `bag` are local copies and `piece` points into `bag`. Handlers change them freely, and
  // nothing of it reaches the state until the saves below.
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    util::Json* piece = findEquip(bag, eid);
    if (!piece) {
      result = fail(kMsgNoPiece);
      return;
    }
    result = f(r, bag, *piece);
    // util::at counts from 1, so this reads the status. Only a reply starting with 1 is saved; on
    // a refusal the changed copies are dropped, even when a cost was already taken from them. What
    // a handler writes to the state directly is not covered by this.
    if (util::toInt(util::at(result, 1)) == 1) {
      saveBag(c.state, c.uid, bag);
      c.state.savePlayer(c.uid, r);
    }
  });
  return result;
}

// Takes `n` from a number field of the record, or returns false and leaves it untouched. Callers
// that ignore the result must have compared the field with the price beforehand.
bool pay(util::Json& r, const char* field, long long n) {
  if (num(r, field) < n) return false;
  r[field] = num(r, field) - n;
  return true;
}

// ------------------------------------------------------------------ property strings

struct PropEntry {
  long long pid = 0;
  double value = 0;
};
// Parses "pid|value,pid|value": "1|40,3|12.5" gives {1, 40} and {3, 12.5}. Order and repeated ids
// are kept. A pair without exactly two parts is skipped, so it is gone once the list is written
// back.
std::vector<PropEntry> readProps(const std::string& text) {
  std::vector<PropEntry> out;
  for (const std::string& pair : util::split(text, ",")) {
    auto parts = util::split(pair, "|");
    if (parts.size() != 2) continue;
    out.push_back({util::toInt(util::Json(parts[0])), util::toNumber(util::Json(parts[1]))});
  }
  return out;
}
// The inverse of readProps. Entries are written in list order, which matters because addGemValue
// and reroll both treat the first entry of an attribute as the one holding the gem.
std::string writeProps(const std::vector<PropEntry>& props) {
  std::string out;
  for (const PropEntry& p : props)
    out += (out.empty() ? "" : ",") + std::to_string(p.pid) + "|" + util::numText(p.value);
  return out;
}

// The position in the list is the socket and 0 is an open, empty one: "1011,0" is a gem in the
// first socket and nothing in the second. The length need not match `sock`, so callers that depend
// on it resize the list first.
std::vector<long long> gemsOf(const util::Json& piece) {
  std::vector<long long> out;
  for (const std::string& g : util::split(util::toText(util::field(piece, "gemstr")), ","))
    out.push_back(util::toInt(util::Json(g)));
  return out;
}
// Writes zeros too; leaving them out would shift later gems into other sockets.
std::string writeGems(const std::vector<long long>& gems) {
  std::string out;
  for (size_t i = 0; i < gems.size(); ++i) out += (i ? "," : "") + std::to_string(gems[i]);
  return out;
}

// A socketed gem's value stands in the piece's property string under its attribute.
void addGemValue(util::Json& piece, const util::Json& gemRow, double sign) {
  // `sign` is 1 to put a gem in and -1 to take it out. With a gem of value 30, an entry of 12
  // becomes 42 and goes back to 12.
  long long type = num(gemRow, "type");
  double value = dnum(gemRow, "value") * sign;
  auto props = readProps(util::toText(util::field(piece, "pstr")));
  auto it = std::find_if(props.begin(), props.end(), [&](const PropEntry& p) { return p.pid == type; });
  // A piece without the attribute gets a new entry for the gem. Taking out a gem whose entry is
  // absent changes nothing.
  if (it == props.end()) {
    if (value > 0) props.push_back({type, value});
  } else {
    it->value += value;
    // An entry that stood only for the gem falls to 0 on removal and is dropped, so the piece gets
    // back the property list it had before.
    if (it->value <= 0) props.erase(it);
  }
  piece["pstr"] = writeProps(props);
}

// ------------------------------------------------------------------ enhancement

double qualityFactor(long long star) { return star >= 0 && star <= 4 ? 0.2 * (star + 1) : 0; }
// Weight of the equipment slot in the stone price. Slots not listed give 0, and with it a price of
// 0 stones and 0 gold in upEquip.
double slotFactor(long long slot) {
  switch (slot) {
    case 1: return 2;
    case 2:
    case 6:
    case 8:
    case 10:
    case 14: return 1;
    case 3:
    case 5:
    case 7:
    case 12: return 0.5;
    default: return 0;
  }
}
// The stones of the next level, as the client's enhancement dialog shows them.
long long upStones(long long star, long long uplv, long long itemLevel, long long slot) {
  // `uplv / 5` is an integer division, so this factor climbs in steps: 0.1 for levels 0-4, 0.15
  // for 5-9, up to 0.3 for 20-24, each times the grade's factor.
  double k = ((uplv / 5) * 0.05 + 0.1) * qualityFactor(star);
  double n = static_cast<double>(uplv + 1);
  // Models above level 100 use a steeper curve. Below it, grade 4, +0, level 100, slot 1: k = 0.1,
  // (0.1 + 5 + 5) × 54.5 × 0.1 = 55.045, times the slot factor 2 is 110.09, so 110 stones.
  double base = itemLevel > 100 ? (0.2 * n * n + 5 * n + 5) * (0.5 * itemLevel + 4.5) * k * (1 + k)
                                : (0.1 * n * n + 5 * n + 5) * (0.5 * itemLevel + 4.5) * k;
  // Rounded down once, after all factors; rounding earlier would shift the price away from the one
  // the dialog shows.
  return static_cast<long long>(std::floor(base * slotFactor(slot)));
}

// [eid] -> [1, EquipRecord]: +1, for the next level's stones (the bag's first, then those held
// apart in `s1`) and stones × 2000 gold. The guild skills of this server are all unlearnt, so no
// guild cut applies.
util::Json upEquip(CommandContext& c) {
  return withPiece(c, [&](util::Json& r, Bag& bag, util::Json& piece) {
    long long uplv = num(piece, "uplv");
    if (uplv >= kMaxUpLevel) return fail("이미 강화 레벨이 한계치입니다.");
    long long stones = upStones(num(piece, "star"), uplv, modelLevel(c.server, piece), num(piece, "etype"));
    // Gold follows the already rounded stone count: 110 stones cost 220000.
    long long gold = stones * 2000;
    // Stones live in two places, as bag items and as the record's `s1`, which absorbing in the
    // forge also fills. The check has to use the sum.
    long long held = bag.count(kStones) + num(r, "s1");
    if (num(r, "ucoin") < gold) return fail(kMsgGold);
    if (held < stones) return fail("강화석이 부족합니다.");
    // The result can be ignored because both costs were compared above.
    pay(r, "ucoin", gold);
    // Read before the bag is reduced, since the part owed by `s1` is worked out from it. For 110
    // stones with 80 in the bag and 50 in `s1`, 80 leave the bag and 30 leave `s1`.
    long long fromBag = std::min(stones, bag.count(kStones));
    bag.add(kStones, -fromBag);
    r["s1"] = num(r, "s1") - (stones - fromBag);
    piece["uplv"] = uplv + 1;
    return util::Json::array({1, piece});
  });
}

// ------------------------------------------------------------------ enchantment

// Gold per equipment level and enchant dust by grade 1-4.
constexpr long long kEnchantGold[] = {0, 10000, 15000, 20000, 30000};
// Indexed by grade like the gold table, with entry 0 as filler. Grade 1 takes no dust.
constexpr long long kEnchantDust[] = {0, 0, 5, 25, 100};
// The enchantment sale (20003) runs whenever this server is asked ("getGiftActivity3").
constexpr double kEnchantSale = 0.5;

// [eid, kind, grade] -> [1, EquipRecord]: the piece takes the kind of its slot at the grade.
util::Json enchantEquip(CommandContext& c) {
  long long type = c.args.whole(2), grade = c.args.whole(3);
  return withPiece(c, [&](util::Json& r, Bag& bag, util::Json& piece) {
    if (num(r, "ulv") < 30) return fail("인챈트 기능 30레벨 오픈");
    // Must come before the prices are computed: the grade comes from the client and indexes both
    // cost tables.
    if (grade < 1 || grade > 4) return fail("인챈트 등급을 선택하세요.");
    bool known = false;
    // A kind is accepted only if the table lists it for this piece's slot. Kind 16 is refused even
    // when it is listed.
    for (const util::Json* row : tables::rows(c.server, "cfg_enchant"))
      if (num(*row, "etype") == num(piece, "etype") && num(*row, "type") == type) known = true;
    if (!known || type == 16) return fail("인챈트할 수 없는 속성입니다.");
    // Only the same kind is compared. A different kind replaces the present one at any grade, also
    // a lower one.
    if (num(piece, "encp") == type && num(piece, "enclv") >= grade) return fail("이미 더 높은 인챈트입니다.");
    long long lv = std::max(1LL, num(piece, "lv"));
    // Uses the piece's own level, not the model's. Level 85 at grade 4 costs 0.5 × 30000 × 85 =
    // 1275000 gold.
    auto gold = static_cast<long long>(std::floor(kEnchantSale * kEnchantGold[grade] * lv));
    // Halves are rounded down in the player's favour: 5 dust become 2 and 25 become 12.
    auto dust = static_cast<long long>(std::floor(kEnchantSale * kEnchantDust[grade]));
    if (num(r, "ucoin") < gold) return fail(kMsgGold);
    if (bag.count(kDust) < dust) return fail("인챈트 가루가 부족합니다.");
    pay(r, "ucoin", gold);
    bag.add(kDust, -dust);
    piece["encp"] = type;
    piece["enclv"] = grade;
    return util::Json::array({1, piece});
  });
}

// ------------------------------------------------------------------ reroll

long long rerollGold(long long level) {
  // Cuts the level to a multiple of 5, at least 1. Level 87 gives 85, then (87 / 5) × 5 + 5 = 90
  // and 45000 gold; levels below 5 give 1 and 2500 gold.
  long long t = std::max(level - level % 5, 1LL);
  return ((t + 2) / 5 * 5 + 5) * 500;
}

// The points of the four base attributes (gems set apart) dealt out anew among the same
// entries; an advanced reroll puts at least half of them into one. Returns the extra points.
long long reroll(util::Json& piece, const ServerContext& server, std::mt19937& rng, bool advanced) {
  auto props = readProps(util::toText(util::field(piece, "pstr")));
  // Sum of the socketed gems' values by attribute. The property string holds base points and gem
  // values added together, so the gem part must be known before the points can be dealt.
  std::map<long long, double> gems;
  for (long long g : gemsOf(piece))
    if (g > 0)
      gems[num(tables::row(server, "cfg_gem", "itemid", g), "type")] +=
          dnum(tables::row(server, "cfg_gem", "itemid", g), "value");
  std::vector<size_t> base;
  long long total = 0;
  for (size_t i = 0; i < props.size(); ++i) {
    // Only attributes 1-4 are dealt anew; other entries keep value and place.
    if (props[i].pid < 1 || props[i].pid > 4) continue;
    double gem = gems.count(props[i].pid) ? gems[props[i].pid] : 0;
    // Without this, a second entry of the same attribute would have the gem's value subtracted
    // again.
    gems.erase(props[i].pid);  // a gem sits in the first entry of its attribute
    props[i].value -= gem;
    // Counts whole points; a fraction in an entry is cut off here.
    total += static_cast<long long>(props[i].value);
    base.push_back(i);
    props[i].value = gem;  // what stays of it: the gem
  }
  // One reroll in five adds 1 to 3 points to the total for good, so the sum of the base points can
  // grow over repeated rerolls.
  long long extra = std::uniform_int_distribution<int>(1, 100)(rng) <= 20
                        ? std::uniform_int_distribution<long long>(1, 3)(rng)
                        : 0;
  total += extra;
  long long n = static_cast<long long>(base.size());
  // Example: "1|40,2|20" with a gem of 10 on attribute 1 has base points 30 + 20 = 50. With 2
  // extra points that is 52, and after one point for each of the two entries 50 are left to deal.
  long long rest = total - n;  // every entry keeps at least one point
  std::vector<long long> share(base.size(), 1);
  // The `n > 0` test keeps the range 0 to size - 1 from wrapping round on an empty list.
  if (advanced && n > 0) {
    size_t lucky = std::uniform_int_distribution<size_t>(0, base.size() - 1)(rng);
    // In the example 25 points go to the lucky entry at once. The other 25 are dealt one by one
    // and may land there too, so it ends with at least 26.
    long long half = rest / 2;
    share[lucky] += half;
    rest -= half;
  }
  for (long long i = 0; i < rest && n > 0; ++i)
    ++share[std::uniform_int_distribution<size_t>(0, base.size() - 1)(rng)];
  // Adds to the gem value left in the entry above, so gems come through a reroll unchanged and
  // offGem can still subtract them exactly.
  for (size_t k = 0; k < base.size(); ++k) props[base[k]].value += static_cast<double>(share[k]);
  piece["pstr"] = writeProps(props);
  return extra;
}

// Shared body of both rerolls; `advanced` picks the currency, the price and the way the points are
// dealt.
util::Json resetWith(CommandContext& c, bool advanced) {
  return withPiece(c, [&](util::Json& r, Bag&, util::Json& piece) {
    if (num(piece, "star") < 2 || num(piece, "lv") < 10) return fail("재련할 수 없는 장비입니다.");
    auto props = readProps(util::toText(util::field(piece, "pstr")));
    // Checked before payment, as reroll has nothing to deal without a base attribute.
    if (std::none_of(props.begin(), props.end(), [](const PropEntry& p) { return p.pid >= 1 && p.pid <= 4; }))
      return fail("재련할 속성이 없습니다.");
    // The payment is the last check, so reaching the reroll means it is paid for.
    if (advanced ? !spendGems(r, kAdvancedRerollGems, c.server)
                 : !pay(r, "ucoin", rerollGold(modelLevel(c.server, piece))))
      return fail(advanced ? kMsgGems : kMsgGold);
    long long extra = reroll(piece, c.server, c.rng, advanced);
    return util::Json::array({1, piece, extra});
  });
}
util::Json resetEquip(CommandContext& c) { return resetWith(c, false); }
util::Json resetEquip2(CommandContext& c) { return resetWith(c, true); }

// ------------------------------------------------------------------ polishing

// The refiner's experience thresholds of levels 1-4 and the factor limits of levels 1-5.
constexpr long long kMeltExp[] = {500, 1500, 2500, 4000};
// Indexed by refiner level - 1. A factor of 1 leaves a property as it is, so level 1 allows at
// most 1.2.
constexpr double kMeltLimit[] = {1.2, 1.4, 1.6, 1.8, 2.0};
// Indexed by the kind of polish with entry 0 as filler. Kind 1 is priced in gold, kinds 2 and 3 in
// gems.
constexpr long long kMeltPrice[] = {0, 100000, 200, 500};
constexpr long long kMeltExpGain[] = {0, 5, 50, 150};
constexpr long long kPlainPerDay = 5;

// One refiner per player, stored under the data key "melt" and not in the player record. There is
// one pending polish for the whole account: polishing another piece or property replaces it.
struct Refiner {
  long long lv = 1, exp = 0, normal = 0, day = 0;
  util::Json pending;  // {eid, pid, factor} of the latest polish, or null
  double limit() const { return kMeltLimit[std::clamp(lv, 1LL, 5LL) - 1]; }
};
// The two added hours move the change of day to 22:00 UTC. The forge's daily counters use plain
// UTC days, so the two do not reset together.
long long today(const ServerContext& s) { return (s.nowSeconds() + 2 * 3600) / 86400; }  // 06:00 at UTC+8
// Returns the state as of now. Missing or unreadable data leaves the defaults of the struct: level
// 1 with nothing pending.
Refiner loadRefiner(CommandContext& c) {
  Refiner m;
  util::Json j = util::parseOrDiscarded(c.state.data(c.uid, "melt").value_or(""));
  if (j.is_object()) {
    // The level later indexes the threshold table, so a stored value outside 1-5 is pulled back
    // in.
    m.lv = std::clamp(num(j, "lv"), 1LL, 5LL);
    m.exp = std::max(0LL, num(j, "exp"));
    m.normal = num(j, "normal");
    m.day = num(j, "day");
    m.pending = util::field(j, "pending");
  }
  // Only the plain polish count restarts with the day; experience and the pending polish stay. The
  // reset lives in memory until a caller saves, and repeating it on the next load does no harm.
  if (m.day != today(c.server)) {
    m.day = today(c.server);
    m.normal = 0;
  }
  return m;
}
void saveRefiner(CommandContext& c, const Refiner& m) {
  c.state.setData(
      c.uid, "melt",
      util::Json{{"lv", m.lv}, {"exp", m.exp}, {"normal", m.normal}, {"day", m.day}, {"pending", m.pending}}
          .dump());
}
// The factor already saved for a property, or the neutral 1 when it was never polished.
double savedFactor(const util::Json& piece, long long pid) {
  for (const PropEntry& p : readProps(util::toText(util::field(piece, "pstrmelt"))))
    if (p.pid == pid) return p.value;
  return 1;
}

// {} -> [1, level, experience, plain polishes today, factor limit]
util::Json getEquipMeltInfo(CommandContext& c) {
  Refiner m = loadRefiner(c);
  return util::Json::array({1, m.lv, m.exp, m.normal, m.limit()});
}

// [eid, property, kind] -> [1, factor, level, experience, plain polishes today, limit]
util::Json setEquipMeltByType(CommandContext& c) {
  long long pid = c.args.whole(2), kind = c.args.whole(3);
  // Must precede any use of `kind`, which indexes the price and experience tables.
  if (kind < 1 || kind > 3) return fail(kMsgBadParam);
  return withPiece(c, [&](util::Json& r, Bag&, util::Json& piece) {
    if (num(piece, "lv") < 30 || num(piece, "star") != 4) return fail("30레벨 이상 주황장비 단련 개방");
    // The property may be the piece's `p1` or an entry of its property string. Id 0 is ruled out
    // so that an absent `p1` cannot match it.
    bool has = num(piece, "p1") == pid && pid != 0;
    for (const PropEntry& p : readProps(util::toText(util::field(piece, "pstr"))))
      has = has || (p.pid == pid && pid != 0);
    if (!has) return fail("연마할 수 없는 속성입니다.");
    Refiner m = loadRefiner(c);
    if (kind == 1 && m.normal >= kPlainPerDay) return fail("금일 보통 연마 횟수를 모두 사용하였습니다.");
    // The daily limit is tested just before, so a plain polish over the limit costs no gold.
    if (kind == 1 ? !pay(r, "ucoin", kMeltPrice[1]) : !spendGems(r, kMeltPrice[kind], c.server))
      return fail(kind == 1 ? kMsgGold : kMsgGems);
    // Taken before the experience is added: this polish rolls under the old level's limit, while
    // the reply carries the limit after a level-up.
    double limit = m.limit();
    double u = std::uniform_real_distribution<double>(0, 1)(c.rng);
    double factor;
    // Starts from the better of the saved and the pending factor, the latter only for the same
    // piece and property. Saved 1.40, pending 1.55 and u = 0.6 give 1.55 + 0.01 + 0.054 = 1.614,
    // so 1.61. The result may exceed the limit; saving cuts it.
    if (kind == 3) {
      double now = savedFactor(piece, pid);
      if (m.pending.is_object() && num(m.pending, "eid") == num(piece, "eid") && num(m.pending, "pid") == pid)
        now = std::max(now, dnum(m.pending, "factor"));
      factor = now + 0.01 + 0.09 * u;  // the perfect polish always raises the factor
    } else {
      // Squaring `u` pulls a plain polish towards 1. At limit 1.2 and u = 0.5 kind 1 gives 1.05,
      // kind 2 gives 1.10.
      factor = 1 + (limit - 1) * (kind == 1 ? u * u : u);
    }
    factor = std::round(factor * 100) / 100;
    if (kind == 1) ++m.normal;
    // Experience is a running total and is not spent on a level-up: level 2 with 1450 gains 150,
    // passes 1500 and becomes level 3.
    m.exp += kMeltExpGain[kind];
    while (m.lv < 5 && m.exp >= kMeltExp[m.lv - 1]) ++m.lv;
    m.pending = {{"eid", num(piece, "eid")}, {"pid", pid}, {"factor", factor}};
    // Written straight to the state, so no refusal may follow: withPiece would then skip saving
    // the payment while this polish stayed. The piece itself is unchanged until saveEquipMelt.
    saveRefiner(c, m);
    return util::Json::array({1, factor, m.lv, m.exp, m.normal, m.limit()});
  });
}

// [eid] -> [1, EquipRecord]: the latest polish of the piece, at most the limit, joins `pstrmelt`.
util::Json saveEquipMelt(CommandContext& c) {
  return withPiece(c, [&](util::Json&, Bag&, util::Json& piece) {
    Refiner m = loadRefiner(c);
    // The pending polish belongs to one piece; naming another one is refused and leaves it
    // waiting.
    if (!m.pending.is_object() || num(m.pending, "eid") != num(piece, "eid"))
      return fail("저장할 연마 결과가 없습니다.");
    long long pid = num(m.pending, "pid");
    // The limit is the one at saving time, so a refiner that has levelled up since the polish can
    // keep more of it. A pending 1.61 at level 2 is saved as 1.4.
    double factor = std::min(dnum(m.pending, "factor"), m.limit());
    auto props = readProps(util::toText(util::field(piece, "pstrmelt")));
    // Replaces an earlier factor even when the new one is lower; the player decides by saving or
    // not.
    auto it = std::find_if(props.begin(), props.end(), [&](const PropEntry& p) { return p.pid == pid; });
    if (it == props.end())
      props.push_back({pid, factor});
    else
      it->value = factor;
    piece["pstrmelt"] = writeProps(props);
    // Cleared so that one polish cannot be saved twice.
    m.pending = nullptr;
    saveRefiner(c, m);
    return util::Json::array({1, piece});
  });
}

// ------------------------------------------------------------------ sockets and gems

long long maxSockets(long long star) {
  // Grades not listed have no sockets, which makes openSock refuse them at once.
  switch (star) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 4;
    default: return 0;
  }
}

// [eid] -> [1, sockets open, ItemRecords of what was taken]: socket 1 for level × 1000 gold,
// sockets 2-4 for a hammer 41-43.
util::Json openSock(CommandContext& c) {
  return withPiece(c, [&](util::Json& r, Bag& bag, util::Json& piece) {
    if (num(r, "ulv") < 20) return fail("캐릭터 20레벨 슬롯오픈 기능 오픈");
    long long sock = num(piece, "sock");
    if (num(piece, "lv") < 10 || sock >= maxSockets(num(piece, "star")))
      return fail("슬롯을 더 열 수 없습니다.");
    util::Json taken = util::Json::array();
    // `sock` counts the open sockets, so 0 means the first one is being opened, the only one paid
    // in gold.
    if (sock == 0) {
      long long gold = std::max(1LL, num(piece, "lv")) * 1000;
      if (!pay(r, "ucoin", gold)) return fail(kMsgGold);
      taken.push_back({{"itemid", 1}, {"count", -gold}});
    } else {
      // Opening the second socket (sock = 1) takes item 41, the fourth takes 43. The limit of
      // maxSockets keeps `sock` at 3 or less here.
      long long hammer = 40 + sock;
      if (bag.count(hammer) <= 0) return fail("소켓 망치가 부족합니다.");
      bag.add(hammer, -1);
      taken.push_back({{"itemid", hammer}, {"count", -1}});
    }
    std::vector<long long> gems = gemsOf(piece);
    // Brings the list to one entry for each open socket before the new empty one is added: with
    // sock 1, "1011" becomes "1011,0".
    gems.resize(static_cast<size_t>(sock), 0);
    gems.push_back(0);
    piece["sock"] = sock + 1;
    piece["gemstr"] = writeGems(gems);
    return util::Json::array({1, sock + 1, taken});
  });
}

// [eid, gem] -> [1, EquipRecord]: the gem in the first open empty socket, one gem of a colour a piece.
util::Json onGem(CommandContext& c) {
  long long gem = c.args.whole(2);
  return withPiece(c, [&](util::Json&, Bag& bag, util::Json& piece) {
    const util::Json& row = tables::row(c.server, "cfg_gem", "itemid", gem);
    // The id comes from the client, so it needs both a gem colour and a table row; addGemValue
    // reads type and value from that row.
    if (!gemColour(gem) || row.is_null()) return fail("보석이 아닙니다.");
    if (bag.count(gem) <= 0) return fail("보석이 없습니다.");
    std::vector<long long> gems = gemsOf(piece);
    // Sizes the list to the open sockets, so a free place is found only where a socket is open.
    // With none open the list is empty and the search below ends in the refusal.
    gems.resize(static_cast<size_t>(std::clamp(num(piece, "sock"), 0LL, 4LL)), 0);
    for (long long g : gems)
      if (g > 0 && gemColour(g) == gemColour(gem)) return fail("같은 색의 보석은 하나만 장착할 수 있습니다.");
    auto free = std::find(gems.begin(), gems.end(), 0);
    if (free == gems.end()) return fail("빈 슬롯이 없습니다.");
    *free = gem;
    // The gem leaves the bag, fills the socket list and adds its value to `pstr`. All three must
    // change together, because offGem and reroll work out the gem's share from `gemstr`.
    bag.add(gem, -1);
    piece["gemstr"] = writeGems(gems);
    addGemValue(piece, row, 1);
    return util::Json::array({1, piece});
  });
}

// [eid] -> [1, EquipRecord]: every gem back into the bag, the sockets stay open.
util::Json offGem(CommandContext& c) {
  return withPiece(c, [&](util::Json&, Bag& bag, util::Json& piece) {
    std::vector<long long> gems = gemsOf(piece);
    if (std::none_of(gems.begin(), gems.end(), [](long long g) { return g > 0; }))
      return fail("장착된 보석이 없습니다.");
    // Undoes onGem for each gem. The id is still needed for the value and for the bag, so the
    // socket is zeroed last.
    for (long long& g : gems) {
      if (g <= 0) continue;
      addGemValue(piece, tables::row(c.server, "cfg_gem", "itemid", g), -1);
      bag.add(g, 1);
      g = 0;
    }
    // The zeros are written back, which keeps the places of the open sockets.
    piece["gemstr"] = writeGems(gems);
    return util::Json::array({1, piece});
  });
}

// [gem] -> [1, 1, next gem, 1] on a success, [1, 2, luck] on a failure; each try costs the gem
// row's gold and lower gems. A failure adds the gem's level to the luck; full luck always succeeds.
util::Json upGemnew(CommandContext& c) {
  // Works on loose gems in the bag, so there is no piece and withPiece does not fit; the
  // transaction and the saves are done here.
  long long gem = c.args.whole(1);
  const util::Json& row = tables::row(c.server, "cfg_gem", "itemid", gem);
  if (!gemColour(gem) || row.is_null()) return fail("보석이 아닙니다.");
  // The next level of a gem is the id after it, so that row must exist as well.
  if (gemLevel(gem) >= 15 || tables::row(c.server, "cfg_gem", "itemid", gem + 1).is_null())
    return fail("최고 레벨 보석입니다.");
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    long long gold = num(row, "coin"), need = num(row, "needid"), count = num(row, "count");
    if (bag.count(gem) <= 0) {
      result = fail("보석이 없습니다.");
      return;
    }
    if (num(r, "ucoin") < gold) {
      result = fail(kMsgGold);
      return;
    }
    // When the row asks for the same gem as material, one more is needed, as the upgraded gem is
    // used up too: a count of 3 requires 4 in the bag.
    if (need > 0 && bag.count(need) < count + (need == gem ? 1 : 0)) {
      result = fail("하위 보석이 부족합니다.");
      return;
    }
    // Gold and materials go before the roll and are lost on a failure; the upgraded gem itself
    // goes only on a success.
    pay(r, "ucoin", gold);
    if (need > 0) bag.add(need, -count);
    // Level 1 has 90 %, level 5 has 58 %, and from level 11 on it stays at 10 %.
    long long chance = std::max(10LL, 90 - 8 * (static_cast<long long>(gemLevel(gem)) - 1));
    // `uluck` is one counter for the player, shared by all gems, so luck gathered on one gem helps
    // the next try on another.
    bool sure = num(r, "uluck") >= num(row, "maxluck");
    if (sure || std::uniform_int_distribution<long long>(1, 100)(c.rng) <= chance) {
      bag.add(gem, -1);
      bag.add(gem + 1, 1);
      // Any success resets the luck, also one that did not need it.
      r["uluck"] = 0;
      result = util::Json::array({1, 1, gem + 1, 1});
    } else {
      r["uluck"] = num(r, "uluck") + gemLevel(gem);
      result = util::Json::array({1, 2, r["uluck"]});
    }
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
  });
  return result;
}

}  // namespace

// The parameter lists give the order of the arguments, so they must match the indexes the handlers
// read: args.whole(1) is the first entry.
void registerEquipOpCommands(CommandGroup& g) {
  g.add({"upEquip",
         upEquip,
         {whole("eid")},
         "[1, EquipRecord]: uplv + 1 for the next level's stones (bag first, then `s1`) and stones × 2000 "
         "gold; "
         "[0, message] at +25 or without them"});
  g.add(
      {"enchantEquip",
       enchantEquip,
       {whole("eid"), whole("kind"), whole("grade")},
       "[1, EquipRecord]: the slot's kind at grade 1-4 for lv × 10000/15000/20000/30000 gold and 0/5/25/100 "
       "dust, halved by the running sale; [0, message] below hero level 30, for an unknown kind, a grade not "
       "above the piece's own or without the costs"});
  g.add(
      {"resetEquip",
       resetEquip,
       {whole("eid")},
       "[1, EquipRecord, extra points]: the base attribute points dealt out anew (gems kept) for (T + 5) × "
       "500 "
       "gold (T the model level cut to a multiple of 5); [0, message] below grade 2 or level 10, or without "
       "the gold"});
  g.add({"resetEquip2",
         resetEquip2,
         {whole("eid")},
         "[1, EquipRecord, extra points]: as resetEquip for 50 gems, half the points into one attribute"});
  g.add({"getEquipMeltInfo",
         getEquipMeltInfo,
         {},
         "[1, refiner level, experience, plain polishes today, factor limit]"});
  g.add({"setEquipMeltByType",
         setEquipMeltByType,
         {whole("eid"), whole("property"), whole("kind")},
         "[1, factor, level, experience, plain polishes today, limit]: a polish (1: 100000 gold, five a day; "
         "2: 200 gems; 3: 500 gems, always above the current factor) waiting to be saved; [0, message] "
         "otherwise"});
  g.add(
      {"saveEquipMelt",
       saveEquipMelt,
       {whole("eid")},
       "[1, EquipRecord]: the piece's latest polish (at most the limit) saved into `pstrmelt`; [0, message] "
       "without one"});
  g.add({"openSock",
         openSock,
         {whole("eid")},
         "[1, sockets, ItemRecords taken]: the next socket (up to 1/2/4 for grades 2/3/4) for level × 1000 "
         "gold "
         "or a hammer 41-43; [0, message] below hero level 20 or without the cost"});
  g.add({"onGem",
         onGem,
         {whole("eid"), whole("gem")},
         "[1, EquipRecord]: the gem into the first open empty socket (one of a colour); [0, message] "
         "otherwise"});
  g.add({"offGem",
         offGem,
         {whole("eid")},
         "[1, EquipRecord]: every gem back into the bag; [0, message] without gems"});
  g.add(
      {"upGemnew",
       upGemnew,
       {whole("gem")},
       "[1, 1, next gem, 1] or [1, 2, luck]: a try for the row's gold and lower gems, success by level or at "
       "full luck; [0, message] without them"});
}

}  // namespace devserver
