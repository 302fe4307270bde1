/*
 * Decodes the server's JSON for battles, chests and offline reports into plain records. A battle
 * arrives in two stages: BattleReply::fromJson reads the payload but keeps the log as JSON, and
 * BattleLog::fromJson or take later decodes that log. Both go through readLog, which reads the
 * gains first and then the fighters and turns. Action texts stay strings until BattleAction::parse
 * is called on one. Missing values become defaults, while a wrong overall shape throws
 * BattleDataError. Places in util::at and the field tables count from 1, ordinary indexing from 0.
 */
#include "game/battle/battle_log.h"

#include <limits>
#include <string_view>
#include <type_traits>

#include "game/core/reply.h"
#include "game/core/reply_lists.h"
#include "util/number_text.h"
#include "util/text.h"

namespace game {

namespace {
double num(const util::Json& o, const char* k) { return util::toNumber(util::field(o, k)); }
int inum(const util::Json& o, const char* k) { return static_cast<int>(util::toInt(util::field(o, k))); }
}  // namespace

// Only a fighter that is not an object is refused; one with missing fields still decodes, with
// zeros in their place.
Combatant Combatant::fromJson(const util::Json& j) {
  if (!j.is_object()) throw BattleDataError("fighter is not a record");
  Combatant c;
  c.name = util::toText(util::field(j, "name"));
  c.lv = inum(j, "lv");
  c.hp = num(j, "hp");
  c.mp = num(j, "mp");
  c.job = inum(j, "job");
  c.sex = inum(j, "sex");
  c.senior = inum(j, "senior");
  c.picindex = util::toText(util::field(j, "picindex"));
  c.isboss = inum(j, "isboss");
  return c;
}

// A number of an action text as a whole number of type T: held at T's ends
// when beyond them (converting such a double is undefined), 0 when it is none.
template <class T>
T wholeIn(double v) {
  // NaN is the one value unequal to itself, and it has to be caught here because both range tests
  // below are false for it and the cast would be undefined.
  if (!(v == v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  // The comparison includes equality on purpose: for long long the maximum rounds up to 2^63 as a
  // double, a value that no longer fits the type. For int, 3e9 comes back as 2147483647.
  if (v >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(v);
}

// "1,2,11,4,2,350" gives code 1, actor 2, arg 11, target 4, kind 2 and amount 350. Places the text
// lacks are 0, and that includes kind: "1,2" yields kind 0, not the default 1 of the struct.
// Anything after the sixth number is ignored.
BattleAction BattleAction::parse(const std::string& text) {
  // Read in place: a replay parses every action text as it plays it, and a
  // list of pieces and a text value for each cost more than the numbers.
  double f[6] = {0, 0, 0, 0, 0, 0};
  std::string_view rest = text;
  for (size_t i = 0; i < 6; ++i) {
    const size_t comma = rest.find(',');
    // The piece is read before the test for a missing comma, so the last number counts too; substr
    // with npos as its length takes all that is left.
    f[i] = util::numberOfText(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  auto n = [&](size_t i) { return f[i]; };
  BattleAction a;
  a.code = wholeIn<int>(n(0));
  a.actor = wholeIn<int>(n(1));
  a.arg = wholeIn<long long>(n(2));
  a.target = wholeIn<long long>(n(3));
  a.kind = wholeIn<int>(n(4));
  a.amount = n(5);
  return a;
}

EquipDrop EquipDrop::fromJson(const util::Json& j) {
  // [1, piece] kept, [2, grade, coins, stones] sold at once.
  static const auto form = util::FieldTable<EquipDrop>().at(1, &EquipDrop::form);
  static const auto sold = util::FieldTable<EquipDrop>()
                               .at(1, &EquipDrop::form)
                               .at(2, &EquipDrop::grade)
                               .at(3, &EquipDrop::coins)
                               .at(4, &EquipDrop::stones);
  // Form 0 marks a drop that could not be read, and gainsFromJson leaves such drops out.
  if (!j.is_array() || j.empty()) return EquipDrop{};
  EquipDrop d = form.read(j);
  // Place 2 holds the piece in form 1 but the grade in form 2, so the form is read alone before
  // the rest is interpreted. [2, 3, 120, 4] becomes grade 3, 120 coins and 4 stones.
  if (d.form == 1)
    d.equip = EquipRecord::fromJson(util::at(j, 2));
  else if (d.form == 2)
    d = sold.read(j);
  return d;
}

namespace {
// An item gain given as [itemid, count].
const util::FieldTable<ItemGain>& itemGainPlaces() {
  static const auto t = util::FieldTable<ItemGain>().at(1, &ItemGain::itemid).at(2, &ItemGain::count);
  return t;
}
}  // namespace

// Takes entries written as [itemid, count] or as an object with those two names, and skips other
// kinds of entry. Skipped entries do not count towards kMaxListEntries. Repeated ids are not
// merged, so a reader has to add them up. Anything but a list gives an empty result.
std::vector<ItemGain> decodeItemGains(const util::Json& list) {
  std::vector<ItemGain> out;
  if (!list.is_array()) return out;
  for (const auto& e : list) {
    if (out.size() == kMaxListEntries) break;
    ItemGain g;
    if (e.is_array()) {
      g = itemGainPlaces().read(e);
    } else if (e.is_object()) {
      g.itemid = static_cast<int>(util::toInt(util::field(e, "itemid")));
      g.count = util::toNumber(util::field(e, "count"));
    } else {
      continue;
    }
    out.push_back(g);
  }
  return out;
}

// Leaves the sides and turns empty, so the result serves for gains but not for a replay. Drops and
// items are nested lists and are decoded apart from the table of plain numbers.
BattleLog BattleLog::gainsFromJson(const util::Json& j) {
  // [result, sides, turns, exp, coin, drops, stones, gems, items, medal exp]
  static const auto gains = util::FieldTable<BattleLog>()
                                .at(1, &BattleLog::result)
                                .at(4, &BattleLog::exp)
                                .at(5, &BattleLog::coin)
                                .at(7, &BattleLog::stones)
                                .at(8, &BattleLog::gems)
                                .at(10, &BattleLog::medalExp);
  if (!j.is_array()) throw BattleDataError("battle log is not a list");
  BattleLog l = gains.read(j);
  if (const util::Json& drops = util::at(j, 6); drops.is_array())
    for (const auto& d : drops) {
      // The limit applies to drops that were kept; entries of another form are passed over without
      // using it up.
      if (l.drops.size() == kMaxListEntries) break;
      EquipDrop e = EquipDrop::fromJson(d);
      if (e.form == 1 || e.form == 2) l.drops.push_back(e);
    }
  l.items = decodeItemGains(util::at(j, 9));
  return l;
}

namespace {
// The whole log, from a document read in place (Json = const util::Json) or
// one taken apart (util::Json): the action texts are then moved out, not copied.
template <class J>
BattleLog readLog(J& j) {
  // Runs first because it also refuses a log that is not a list, which the indexing further down
  // relies on.
  BattleLog l = BattleLog::gainsFromJson(j);
  const auto& sides = util::at(j, 2);
  if (!sides.is_array() || sides.size() < 2 || !sides[0].is_array() || !sides[1].is_array())
    throw BattleDataError("battle log without its two sides");
  // Fighters beyond the second of side 1 and the third of side 2 are ignored, not refused.
  for (size_t i = 0; i < sides[0].size() && i < 2; ++i) l.side1.push_back(Combatant::fromJson(sides[0][i]));
  for (size_t i = 0; i < sides[1].size() && i < 3; ++i) l.side2.push_back(Combatant::fromJson(sides[1][i]));
  if (l.side1.empty() || l.side2.empty()) throw BattleDataError("battle log with an empty side");
  // Place 3 here and j[2] below are the same element, and the check has to come before the direct
  // index.
  if (!util::at(j, 3).is_array()) throw BattleDataError("battle log without turns");
  J& turns = j[2];
  l.turns.reserve(turns.size());
  for (J& t : turns) {
    if (!t.is_array()) throw BattleDataError("a turn is not a list");
    std::vector<std::vector<std::string>> entries;
    entries.reserve(t.size());
    for (J& e : t) {
      std::vector<std::string> acts;
      // An entry without a "log" list still adds an empty list of actions, so the entry positions
      // within a turn stay those of the server's log.
      if (e.is_object()) {
        auto found = e.find("log");
        if (found != e.end() && found->is_array()) {
          J& lg = *found;
          acts.reserve(lg.size());
          for (J& a : lg) {
            if (!a.is_string()) {
              acts.push_back(util::toText(a));
            } else if constexpr (std::is_const_v<J>) {
              // J is const only when called from fromJson, where the text must be copied. The
              // choice is made at compile time because the mutable reference in the other branch
              // cannot be had from a const document.
              acts.push_back(a.template get_ref<const std::string&>());
            } else {
              acts.push_back(std::move(a.template get_ref<std::string&>()));
            }
          }
        }
      }
      entries.push_back(std::move(acts));
    }
    l.turns.push_back(std::move(entries));
  }
  return l;
}
}  // namespace

BattleLog BattleLog::fromJson(const util::Json& j) { return readLog(j); }

// A throw can come after some texts were moved: if the second turn is not a list, those of the
// first are already gone. So j cannot be decoded again even after a failure.
BattleLog BattleLog::take(util::Json& j) { return readLog(j); }

size_t BattleLog::actionCount() const {
  size_t n = 0;
  for (const auto& t : turns)
    for (const auto& e : t) n += e.size();
  return n;
}

// Gives zeros instead of throwing when there is no record, and opened() is then false. With box 0,
// key() is -10 and grade() is 1, so box itself has to be tested to know whether there is a chest.
BoxFind BoxFind::fromJson(const util::Json& j) {
  BoxFind b;
  if (!j.is_object()) return b;
  b.box = inum(j, "box");
  b.boxitem = inum(j, "boxitem");
  b.boxcount = num(j, "boxcount");
  return b;
}

const util::FieldTable<BattleStats>& battleStatsFields() {
  static const auto t = util::FieldTable<BattleStats>()
                            .at(1, &BattleStats::winRate)
                            .at(2, &BattleStats::battlesPerHour)
                            .at(3, &BattleStats::coinPerHour)
                            .at(4, &BattleStats::expPerHour)
                            .at(5, &BattleStats::dropsPerMonster);
  return t;
}

BattleReply BattleReply::fromJson(const util::Json& p) {
  BattleReply r;
  if (!p.is_object()) throw BattleDataError("battle payload is not a record");
  r.type = util::toText(util::field(p, "type"));
  r.log = battleLogWithinCaps(util::field(p, "log"));
  r.battletime = num(p, "battletime");
  const util::Json& stat = util::field(p, "stat");
  // An absent, empty or non-list value leaves stat unset, which keeps "no figures" apart from
  // figures that are all zero.
  if (stat.is_array() && !stat.empty()) r.stat = battleStatsFields().read(stat);
  // The chest's fields lie directly in the payload, not in a record of their own, hence the whole
  // of p is passed.
  r.box = BoxFind::fromJson(p);
  r.nowmid = inum(p, "nowmid");
  r.logid = util::field(p, "logid");
  r.boxs = util::field(p, "boxs");
  r.msg = util::field(p, "msg");
  return r;
}

// Copies place by place so that the log, which may be large, is never duplicated. A field added to
// BattleReply has to be added here as well, or it silently falls back to its default in the
// result.
BattleReply BattleReply::withoutLog() const {
  BattleReply r;
  r.type = type;
  r.battletime = battletime;
  r.stat = stat;
  r.box = box;
  r.nowmid = nowmid;
  r.logid = logid;
  r.boxs = boxs;
  r.msg = msg;
  return r;
}

OfflineReport OfflineReport::fromJson(const util::Json& j) {
  OfflineReport o;
  if (!j.is_object()) throw BattleDataError("report is not a record");
  o.offlinetime = num(j, "offlinetime");
  o.battletime = num(j, "battletime");
  o.mapid = inum(j, "mapid");
  o.oldlv = inum(j, "oldlv");
  o.newlv = inum(j, "newlv");
  o.addexp = num(j, "addexp");
  o.addcoin = num(j, "addcoin");
  o.addseniorexp = num(j, "addseniorexp");
  o.adds1 = num(j, "adds1");
  o.win = num(j, "win");
  o.additem = decodeItemGains(util::field(j, "additem"));
  const auto& eq = util::field(j, "equips");
  if (eq.is_array())
    for (const auto& e : eq) o.equips.push_back(EquipRecord::fromJson(e));
  // Places 1 to 5 of each list go to indexes 0 to 4 of the arrays.
  for (int g = 0; g < 5; ++g) {
    o.dropequip[g] = util::toNumber(util::at(util::field(j, "dropequip"), g + 1));
    o.sellequip[g] = util::toNumber(util::at(util::field(j, "sellequip"), g + 1));
  }
  return o;
}

}  // namespace game
