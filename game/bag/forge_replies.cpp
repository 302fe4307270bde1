/*
 * Turns the JSON replies of the forging calls into typed results, so that the dialogs never index
 * raw arrays. Positions passed to element count from 1, and position 1 holds the result code. Most
 * decoders hand a reader to resultRead; the guild membership reads its code itself. A required
 * part of the wrong shape throws ReplyShapeError, while optional records and lists that are
 * missing become empty. The order of the elements is the contract with the server, so a change
 * there must be matched here.
 */
#include "game/bag/forge_replies.h"

#include <algorithm>

#include "game/data/conventions.h"
#include "util/field_table.h"

namespace game {

namespace {

// For records a result cannot do without: anything but an object throws, and the name passed in
// tells which part was wrong.
EquipRecord recordOf(const util::Json& j, const char* what) {
  if (!j.is_object()) throw ReplyShapeError(std::string(what) + " is not a record");
  return EquipRecord::fromJson(j);
}

// A piece sent as [_, record].
EquipRecord pairedRecord(const util::Json& j, const char* what) {
  if (!j.is_array()) throw ReplyShapeError(std::string(what) + " is not a list");
  return recordOf(element(j, 2), what);
}

// The lenient counterpart of recordOf: null, a missing member or any other non-object simply means
// that there is no piece.
std::optional<EquipRecord> optionalRecord(const util::Json& j) {
  if (!j.is_object()) return std::nullopt;
  return EquipRecord::fromJson(j);
}

// The table is built on the first call and shared afterwards. It covers the plain members only;
// the three pieces are read separately in readForgeInfo.
const util::FieldTable<ForgeInfo>& forgeFields() {
  static const auto t = util::FieldTable<ForgeInfo>()
                            .field("forgepoint", &ForgeInfo::forgepoint)
                            .field("forgets", &ForgeInfo::forgets)
                            .field("forgeneed", &ForgeInfo::forgeneed)
                            .field("refreshcost", &ForgeInfo::refreshcost)
                            .field("resettime", &ForgeInfo::resettime)
                            .field("dz3", &ForgeInfo::dz3)
                            .field("type", &ForgeInfo::type)
                            .field("item", &ForgeInfo::item);
  return t;
}

}  // namespace

ForgeInfo readForgeInfo(const util::Json& record) {
  if (!record.is_object()) throw ReplyShapeError("the furnace state is not a record");
  ForgeInfo f = forgeFields().read(record);
  // Counts the dialogs show and count down from: never below 0.
  f.resettime = std::max(0, f.resettime);
  f.dz3 = std::max(0, f.dz3);
  const util::Json& equip = member(record, "equip");
  // This piece comes wrapped in a list with the record second, whereas equip2 and equip3 are bare
  // records.
  if (equip.is_array()) f.equip = optionalRecord(element(equip, 2));
  f.equip2 = optionalRecord(member(record, "equip2"));
  f.equip3 = optionalRecord(member(record, "equip3"));
  return f;
}

Decoder<ForgeInfo> forgeInfoReply() {
  return resultRead<ForgeInfo>([](const util::Json& r) { return readForgeInfo(element(r, 2)); });
}

Decoder<Dismantled> dismantleReply() {
  return resultRead<Dismantled>([](const util::Json& r) {
    Dismantled d;
    d.gain = num(element(r, 2));
    const util::Json& bonus = element(r, 3);
    // A bonus that is not a list counts as no bonus, but a malformed entry inside the list rejects
    // the whole reply.
    if (bonus.is_array())
      for (const auto& b : bonus) {
        // Entries beyond the limit are dropped without an error, which bounds the size of the
        // result.
        if (d.bonus.size() == kMaxListEntries) break;
        d.bonus.push_back(pairedRecord(b, "a bonus piece"));
      }
    const util::Json& items = element(r, 5);
    if (items.is_array())
      for (const auto& i : items) {
        if (d.items.size() == kMaxListEntries) break;
        if (!i.is_object()) throw ReplyShapeError("an item gained is not a record");
        d.items.push_back(ItemRecord::fromJson(i));
      }
    return d;
  });
}

Decoder<Forged> forgedReply() {
  return resultRead<Forged>([](const util::Json& r) {
    Forged f;
    f.info = readForgeInfo(element(r, 2));
    const util::Json& made = element(r, 3);
    if (!made.is_object()) throw ReplyShapeError("what was crafted is not a record");
    // The type decides which member is read. Only "equip" yields a piece; any other type is taken
    // as an item id, rounded to a whole number, and leaves the piece empty.
    if (util::toText(member(made, "type")) == "equip")
      f.equip = pairedRecord(member(made, "equip"), "the crafted piece");
    else
      f.item = static_cast<int>(nearest(num(member(made, "item"))));
    return f;
  });
}

Decoder<MythicCrafted> mythicCraftReply() {
  return resultRead<MythicCrafted>([](const util::Json& r) {
    MythicCrafted m{recordOf(element(r, 2), "the new piece"), num(element(r, 3)), std::nullopt};
    // Absent and zero differ: without a number the client charges its own price, while a fame of 0
    // is taken as it stands and charges nothing.
    if (element(r, 4).is_number()) m.fame = num(element(r, 4));
    return m;
  });
}

Decoder<Absorbed> absorbReply() {
  return resultRead<Absorbed>([](const util::Json& r) {
    // Filled by position, so the order must follow the struct: target, gold, stones. Swapping the
    // two numbers would still compile.
    return Absorbed{recordOf(element(r, 2), "the target"), num(element(r, 3)), num(element(r, 4))};
  });
}

Decoder<Inherited> inheritReply() {
  return resultRead<Inherited>([](const util::Json& r) {
    // Both members have the same type, so only the order keeps source and target apart.
    return Inherited{recordOf(element(r, 2), "the source"), recordOf(element(r, 3), "the target")};
  });
}

Decoder<SuitMade> suitReply() {
  return resultRead<SuitMade>([](const util::Json& r) {
    SuitMade s;
    s.piece = recordOf(element(r, 2), "the set piece");
    const util::Json& costs = element(r, 3);
    // Costs and returned pieces are both optional lists. Returned pieces are bare records here,
    // unlike the bonus pieces of dismantling.
    if (costs.is_array())
      for (const auto& c : costs) {
        if (s.costs.size() == kMaxListEntries) break;
        if (!c.is_object()) throw ReplyShapeError("a cost is not a record");
        s.costs.push_back(ItemRecord::fromJson(c));
      }
    const util::Json& back = element(r, 4);
    if (back.is_array())
      for (const auto& e : back) {
        if (s.returned.size() == kMaxListEntries) break;
        s.returned.push_back(recordOf(e, "a returned piece"));
      }
    return s;
  });
}

Decoder<util::Json> abyssInfoReply() {
  return resultRead<util::Json>([](const util::Json& r) {
    const util::Json& info = element(r, 2);
    if (!info.is_object()) throw ReplyShapeError("the abyss record is not a record");
    return info;
  });
}

Decoder<util::Json> clubMembershipReply() {
  return [](const util::Json& payload) -> Reply<util::Json> {
    if (!payload.is_array() || payload.empty())
      throw ReplyShapeError("the result is not an array with a code");
    int code = static_cast<int>(nearest(num(element(payload, 1))));
    // Having no guild is a valid answer, so it becomes a successful reply with a null value. The
    // caller's test passes and it stores the null as the membership.
    if (code == 2) return util::Json();
    // Codes other than 1 and 2 become a refusal that carries the code and the text in second
    // place.
    if (code != 1) return Refusal{code, util::toText(element(payload, 2))};
    const util::Json& m = element(payload, 2);
    if (!m.is_object()) throw ReplyShapeError("the membership is not a record");
    return m;
  };
}

}  // namespace game
