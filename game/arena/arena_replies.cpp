/*
 * Builds the decoders that turn the JSON replies of the duel, honour shop, tower, team-battle and
 * ranking commands into typed structs. A reply is a list with its code first and its data from
 * position 2 on. Most functions give resultOf a field table or resultRead a reading function,
 * while the hub, code-and-text and team-battle decoders look at the code themselves. Where the
 * main object or list is required, its absence raises ReplyShapeError; optional parts fall back to
 * empty ones through the helpers at the top. Stored battle logs are unpacked separately by
 * PvfLog::fromJson.
 */
#include "game/arena/arena_replies.h"

#include "game/core/reply_lists.h"
#include "util/field_table.h"

namespace game {
namespace {

// A list where a list belongs; anything else (absent, a text) reads as none.
util::Json listOr(const util::Json& v) { return v.is_array() ? v : util::Json::array(); }
// The same for objects, so that later field reads work on an empty object instead of a text or
// null.
util::Json objectOr(const util::Json& v) { return v.is_object() ? v : util::Json::object(); }
// A list of rows a screen draws: read as far as kMaxListEntries.
util::Json rowsOr(const util::Json& v) {
  util::Json out = util::Json::array();
  if (!v.is_array()) return out;
  // Entries are copied in their order and the tail is dropped. A screen that sorts its rows, as
  // the abyss ranking does, therefore sorts only those kept here.
  for (size_t i = 0; i < v.size() && i < kMaxListEntries; ++i) out.push_back(v[i]);
  return out;
}

// Reads the equipment drops of a sweep. Position 1 tells the kind: 1 carries a whole piece as an
// object, 2 carries a grade with coins and stones. A drop of kind 2 followed by 3, 500 and 10
// becomes grade 3, 500 coins and 10 stones.
std::vector<SweptPiece> sweptPieces(const util::Json& list) {
  std::vector<SweptPiece> out;
  if (!list.is_array()) return out;
  for (const auto& drop : firstEntries(list)) {
    SweptPiece p;
    const long long kind = util::toInt(util::at(drop, 1));
    if (kind == 1 && util::at(drop, 2).is_object()) {
      p.form = 1;
      p.equip = EquipRecord::fromJson(util::at(drop, 2));
    } else if (kind == 2) {
      p.form = 2;
      p.grade = static_cast<int>(util::toInt(util::at(drop, 2)));
      p.coins = util::toNumber(util::at(drop, 3));
      p.stones = util::toNumber(util::at(drop, 4));
    } else {
      // Unknown kinds, and kind 1 without an object, are left out, so the result can be shorter
      // than the list and its indexes need not match.
      continue;
    }
    out.push_back(std::move(p));
  }
  return out;
}

// Unlike sweptPieces, this filters nothing by content: each entry read makes one item, even if its
// id is missing.
std::vector<SweptItem> sweptItems(const util::Json& list) {
  std::vector<SweptItem> out;
  if (!list.is_array()) return out;
  for (const auto& it : firstEntries(list))
    out.push_back(
        {static_cast<int>(util::toInt(util::field(it, "itemid"))), util::toNumber(util::field(it, "count"))});
  return out;
}

}  // namespace

Decoder<PvpReply> pvpReply() {
  static const auto fields = util::FieldTable<PvpReply>().at(2, &PvpReply::opponents).at(3, &PvpReply::my);
  return resultOf(fields);
}

// Codes 1 and 2 both count as success and decide what position 2 means: an object with the
// cross-server details for 1, a message for 2. Any other code becomes a refusal carrying the text
// at that position.
Decoder<PvpHub> pvpHubReply() {
  return [](const util::Json& payload) -> Reply<PvpHub> {
    // The empty test must come before payload[0], since indexing an empty constant array is
    // undefined behaviour.
    if (!payload.is_array() || payload.empty()) throw ReplyShapeError("the hub reply is not a result list");
    PvpHub h;
    h.code = static_cast<int>(util::toInt(payload[0]));
    if (h.code != 1 && h.code != 2) return Refusal{h.code, util::toText(util::at(payload, 2))};
    const util::Json& second = util::at(payload, 2);
    if (h.code == 1)
      h.cbInfo = objectOr(second);
    else
      h.cbMsg = util::toText(second);
    // The player's own data lies two levels down, at position 3 of the list at position 3. If
    // either level is missing, it becomes an empty object and the hub still opens.
    h.my = objectOr(util::at(util::at(payload, 3), 3));
    return h;
  };
}

Decoder<PkTime> pkTimeReply() {
  return resultRead<PkTime>(
      [](const util::Json& r) { return PkTime{util::toNumber(util::field(util::at(r, 2), "pkleft"))}; });
}

Decoder<BoughtPvp> buyPvpReply() {
  return resultRead<BoughtPvp>([](const util::Json& r) {
    const util::Json& u = util::at(r, 2);
    // Only the outer shape is checked here; the object is passed on whole, so whoever uses it must
    // allow for missing keys.
    if (!u.is_object()) throw ReplyShapeError("the player info is not an object");
    return BoughtPvp{u};
  });
}

Decoder<HonorStock> honorStockReply() {
  // Being static, the table outlives this call, which the returned lambda needs: it captures
  // nothing and reads the table whenever a reply arrives.
  static const auto stock = util::FieldTable<HonorStock>()
                                .field("goods", &HonorStock::goods)
                                .field("buys", &HonorStock::buys)
                                .field("reset", &HonorStock::reset);
  return resultRead<HonorStock>([](const util::Json& r) {
    const util::Json& s = util::at(r, 2);
    if (!s.is_object()) throw ReplyShapeError("the honour stock is not an object");
    return stock.read(s);
  });
}

Decoder<HonorPurchase> honorPurchaseReply() {
  static const auto bought = util::FieldTable<HonorPurchase>()
                                 .field("itemid", &HonorPurchase::itemid)
                                 .field("count", &HonorPurchase::count)
                                 .field("price", &HonorPurchase::price)
                                 .field("buyeid", &HonorPurchase::buyeid);
  return resultRead<HonorPurchase>([](const util::Json& r) {
    const util::Json& s = util::at(r, 2);
    if (!s.is_object()) throw ReplyShapeError("the purchase is not an object");
    return bought.read(s);
  });
}

Decoder<FightLog> fightLogReply() {
  return resultRead<FightLog>([](const util::Json& r) {
    const util::Json& log = util::at(r, 2);
    // The list check comes before battleLogWithinCaps, so that function is given nothing but
    // arrays.
    if (!log.is_array()) throw ReplyShapeError("the battle log is not a list");
    return FightLog{battleLogWithinCaps(log)};
  });
}

// A direct reader, not a decoder: it takes a result list the caller already holds and fills the
// struct without looking at the code.
TowerOpening readTowerOpening(const util::Json& result) {
  static const auto fields =
      util::FieldTable<TowerOpening>().at(2, &TowerOpening::type).at(3, &TowerOpening::warm);
  return fields.read(result);
}

Decoder<TowerState> towerStateReply() {
  // Three separate keys fill one array: maxtid1 goes to index 0, maxtid2 to index 1 and maxtid3 to
  // index 2.
  static const auto state = util::FieldTable<TowerState>()
                                .field("pvtleft", &TowerState::pvtleft)
                                .field("refreshnum", &TowerState::refreshnum)
                                .element("maxtid1", &TowerState::maxtid, 0)
                                .element("maxtid2", &TowerState::maxtid, 1)
                                .element("maxtid3", &TowerState::maxtid, 2)
                                .field("tids", &TowerState::tids);
  return resultRead<TowerState>([](const util::Json& r) {
    const util::Json& s = util::at(r, 2);
    if (!s.is_object()) throw ReplyShapeError("the tower state is not an object");
    return state.read(s);
  });
}

Decoder<TowerHolders> towerRankReply() {
  // A missing list of holders is not an error here; it gives an empty list and the reply stays a
  // success.
  return resultRead<TowerHolders>([](const util::Json& r) { return TowerHolders{rowsOr(util::at(r, 2))}; });
}

// Decodes a sweep over several floors, one TowerFloorSweep for each log entry read. Without a log
// list there are no floors, but the message is still read.
Decoder<TowerSweep> towerSweepReply() {
  return resultRead<TowerSweep>([](const util::Json& r) {
    const util::Json& s = util::at(r, 2);
    TowerSweep sweep;
    for (const auto& res : firstEntries(listOr(util::field(s, "log")))) {
      TowerFloorSweep f;
      f.tid = static_cast<int>(util::toInt(util::field(res, "tid")));
      f.exp = util::toNumber(util::field(res, "exp"));
      f.coin = util::toNumber(util::field(res, "coin"));
      f.s1 = util::toNumber(util::field(res, "s1"));
      f.ug = util::toNumber(util::field(res, "ug"));
      f.pieces = sweptPieces(util::field(res, "equip"));
      f.items = sweptItems(util::field(res, "item"));
      sweep.floors.push_back(std::move(f));
    }
    sweep.msg = util::toText(util::field(s, "msg"));
    return sweep;
  });
}

// The box fields are read by name from the reply object, while the fight's gains are read by
// position from its log, 4 to 9. The multi-floor sweep sends the same kinds of gains by name, so
// the two readers cannot share a table.
Decoder<TowerSweepOne> towerSweepOneReply() {
  static const auto fields = util::FieldTable<TowerSweepOne>()
                                 .field("box", &TowerSweepOne::box)
                                 .field("boxitem", &TowerSweepOne::boxitem)
                                 .field("boxcount", &TowerSweepOne::boxcount);
  return resultRead<TowerSweepOne>([](const util::Json& r) {
    const util::Json& reply = util::at(r, 2);
    TowerSweepOne one = fields.read(objectOr(reply));
    const util::Json& log = util::field(reply, "log");
    // No log means no fight took place: the box fields are returned alone, and fought is set only
    // past this point.
    if (!log.is_array()) return one;
    one.fought = true;
    one.exp = util::toNumber(util::at(log, 4));
    one.coin = util::toNumber(util::at(log, 5));
    one.pieces = sweptPieces(util::at(log, 6));
    one.stones = util::toNumber(util::at(log, 7));
    one.gems = util::toNumber(util::at(log, 8));
    one.items = sweptItems(util::at(log, 9));
    return one;
  });
}

// Passes every code on as a value and never makes a refusal, so the caller has to judge the code
// itself.
Decoder<CodeText> codeTextReply() {
  return [](const util::Json& payload) -> Reply<CodeText> {
    if (!payload.is_array() || payload.empty()) throw ReplyShapeError("the reply is not a result list");
    return CodeText{static_cast<int>(util::toInt(payload[0])), util::toText(util::at(payload, 2))};
  };
}

Decoder<GvgState> gvgStateReply() {
  // What follows the code depends on it.
  static const auto inTeam = util::FieldTable<GvgState>().at(4, &GvgState::seconds);
  // Position 2 changes meaning with the code: the member list for 1 and 4, the seconds for 2 and
  // 3, a text for 0. One common table would read the wrong type for some of them.
  static const auto waiting = util::FieldTable<GvgState>().at(2, &GvgState::seconds).at(3, &GvgState::prize);
  static const auto fighting = util::FieldTable<GvgState>().at(2, &GvgState::text).at(3, &GvgState::prize);
  return [](const util::Json& payload) -> Reply<GvgState> {
    if (!payload.is_array() || payload.empty())
      throw ReplyShapeError("the team-battle state is not a result list");
    GvgState s;
    s.ret = static_cast<int>(util::toInt(payload[0]));
    if (s.ret == 1 || s.ret == 4) {
      // readInto fills the existing struct, so the code stored in ret is kept. A code outside 0 to
      // 4 matches no branch and returns a state with ret alone filled in.
      inTeam.readInto(payload, s);
      s.members = readGvgMembers(util::at(payload, 2));
      s.team = readGvgTeam(util::at(payload, 3));
    } else if (s.ret == 2 || s.ret == 3)
      waiting.readInto(payload, s);
    else if (s.ret == 0)
      fighting.readInto(payload, s);
    return s;
  };
}

Decoder<Rankings> rankingsReply() {
  static const auto fields = util::FieldTable<Rankings>().at(2, &Rankings::categories);
  return resultOf(fields);
}

Decoder<TopList> topListReply() {
  return resultRead<TopList>([](const util::Json& r) {
    // Position 3 is the player's own place; the abyss ranking shows 0 as unranked.
    return TopList{rowsOr(util::at(r, 2)), util::toInt(util::at(r, 3))};
  });
}

Decoder<OtherPlayerDetail> playerDetailReply() {
  return resultRead<OtherPlayerDetail>([](const util::Json& r) {
    const util::Json& info = util::at(r, 2);
    if (!info.is_object()) throw ReplyShapeError("the player info is not an object");
    // Only the player info is required. The other two parts become an empty object and an empty
    // list when absent, so the card can still be shown.
    return OtherPlayerDetail{info, objectOr(util::at(r, 3)), listOr(util::at(r, 4))};
  });
}

// Any side other than 1 is taken as side 2. The empty fighter is static because a reference is
// returned, and a local one would be gone by the time the caller used it.
const PvfFighter& PvfLog::leader(int s) const {
  static const PvfFighter none;
  const std::vector<PvfFighter>& list = sides[s == 1 ? 0 : 1];
  return list.empty() ? none : list.front();
}

// Unpacks a raw log without throwing on a wrong shape: parts that are not lists are left empty and
// the rest is still read.
PvfLog PvfLog::fromJson(const util::Json& log) {
  PvfLog out;
  out.result = util::toInt(util::at(log, 1));
  const util::Json& sides = util::at(log, 2);
  // Sides are numbered 1 and 2 in the log and stored at indexes 0 and 1, the same mapping leader
  // uses.
  for (size_t s = 1; s <= 2; ++s) {
    const util::Json& list = util::at(sides, s);
    if (!list.is_array()) continue;
    for (const util::Json& c : list)
      out.sides[s - 1].push_back(PvfFighter{util::toText(util::field(c, "name")), util::toInt(util::field(c, "lv")),
                                            util::toInt(util::field(c, "job")), util::toInt(util::field(c, "sex")),
                                            util::toInt(util::field(c, "senior"))});
  }
  const util::Json& turns = util::at(log, 3);
  if (!turns.is_array()) return out;
  for (const util::Json& entries : turns) {
    // The slot is added before the shape is checked, so a malformed turn stays as an empty one and
    // later turns keep their numbers. Turns of [[{"log": ["a"]}], null] give one turn holding "a"
    // and one empty turn.
    auto& turn = out.turns.emplace_back();
    if (!entries.is_array()) continue;
    for (const util::Json& entry : entries) {
      // Entries follow the same rule: one without a log list keeps its place with no texts.
      auto& texts = turn.emplace_back();
      const util::Json& actions = util::field(entry, "log");
      if (!actions.is_array()) continue;
      for (const util::Json& a : actions) texts.push_back(util::toText(a));
    }
  }
  return out;
}

}  // namespace game
