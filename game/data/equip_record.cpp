/*
 * Maps the server's JSON onto the client's records through one field table per record type. The
 * fromJson methods read through these tables, and EquipRecord also writes through its own, so a
 * field added there affects both directions unless it is marked as not written. Two records need
 * more than a plain field list: an item's count may be a number or a whole object, and a bonus
 * keeps its source row. Scores and property tables are not filled here.
 */
#include "game/data/equip_record.h"

#include "util/field_table.h"
#include "util/text.h"

namespace game {

using util::Json;

namespace {

const util::FieldTable<EquipRecord>& equipFields() {
  // Built on the first call and shared afterwards. The keys are the server's names, so renaming a
  // member is harmless while changing a string breaks the exchange.
  static const auto t = util::FieldTable<EquipRecord>()
                            .field("eid", &EquipRecord::eid)
                            .field("ceid", &EquipRecord::ceid)
                            .field("etype", &EquipRecord::etype)
                            .field("euser", &EquipRecord::euser)
                            .field("ejob", &EquipRecord::ejob)
                            .field("lv", &EquipRecord::lv)
                            .field("star", &EquipRecord::star)
                            .field("uplv", &EquipRecord::uplv)
                            .field("p1", &EquipRecord::p1)
                            .field("p1value", &EquipRecord::p1value)
                            .field("p2", &EquipRecord::p2)
                            .field("p2value", &EquipRecord::p2value)
                            .field("pstr", &EquipRecord::pstr)
                            .field("pstrmelt", &EquipRecord::pstrmelt)
                            .field("sock", &EquipRecord::sock)
                            .field("gemstr", &EquipRecord::gemstr)
                            .field("lock", &EquipRecord::lock)
                            .field("encp", &EquipRecord::encp)
                            .field("enclv", &EquipRecord::enclv)
                            .field("advp", &EquipRecord::advp)
                            .field("advlv", &EquipRecord::advlv)
                            .field("advexp", &EquipRecord::advexp)
                            .field("issuit", &EquipRecord::issuit)
                            // Another player's piece comes with the owner's class and its name.
                            .field("senior", &EquipRecord::senior)
                            .notWritten()
                            .field("ename", &EquipRecord::ename)
                            .notWritten();
  return t;
}

const util::FieldTable<EquipTemplate>& templateFields() {
  static const auto t = util::FieldTable<EquipTemplate>()
                            .field("eid", &EquipTemplate::ceid)
                            .field("pcount", &EquipTemplate::pcount)
                            .field("sock", &EquipTemplate::sock)
                            .field("advp", &EquipTemplate::advp)
                            .field("is_suit", &EquipTemplate::is_suit);
  return t;
}

// Item 6 carries a piece of equipment (or a reward preview's template) in its count.
void readCount(const Json& c, ItemRecord& r) {
  // Kept before the branch, so both shapes of count survive as sent; equipTemplate() later parses
  // this copy.
  r.rawCount = c;
  // Both conditions matter: item 6 with a plain number in count falls through to the numeric
  // branch and leaves equip unset.
  if (r.itemid == 6 && c.is_object()) {
    // A grant carries the whole record; a preview's template carries a model id in eid and
    // no ceid, and is never stored as a piece.
    if (c.contains("ceid")) r.equip = EquipRecord::fromJson(c);
    // An object stands for one piece. This also holds for a preview template, where equip stays
    // empty, so isEquip() being true does not mean that equip has a value.
    r.count = 1;
  } else {
    r.count = util::toNumber(c);
  }
}

const util::FieldTable<ItemRecord>& itemFields() {
  static const auto t = util::FieldTable<ItemRecord>()
                            .field("itemid", &ItemRecord::itemid)
                            .custom("count", readCount)  // after itemid, which it looks at
                            .field("price", &ItemRecord::price)
                            .field("buytype", &ItemRecord::buytype)
                            .field("buyeid", &ItemRecord::buyeid);
  return t;
}

const util::FieldTable<TimedItem>& timedFields() {
  static const auto t = util::FieldTable<TimedItem>()
                            .field("itemid", &TimedItem::itemid)
                            .field("count", &TimedItem::count)
                            .field("endts", &TimedItem::endts)
                            .field("buffts", &TimedItem::buffts);
  return t;
}

const util::FieldTable<UserBuff>& buffFields() {
  static const auto t = util::FieldTable<UserBuff>()
                            .field("name", &UserBuff::name)
                            .field("num", &UserBuff::num)
                            .field("bpvalue", &UserBuff::bpvalue)
                            .field("bvalue", &UserBuff::bvalue)
                            .field("imgs", &UserBuff::imgs)
                            .field("endts", &UserBuff::endts);
  return t;
}

}  // namespace

// The result has score, oldscore and both property tables at their defaults; updateEquipInfo has
// to fill them before they are shown or compared.
EquipRecord EquipRecord::fromJson(const Json& j) { return equipFields().read(j); }

// Not a full round trip: senior and ename are read but left out here, and fields missing from the
// table, such as uppoint, are dropped as well.
Json EquipRecord::toJson() const { return equipFields().write(*this); }

int EquipRecord::gemAt(int socket) const {
  // Sockets count from 1, so 0 and negative numbers are turned away before the index is formed.
  if (socket < 1 || gemstr.empty()) return 0;
  auto parts = util::split(gemstr, ",");
  // The list may be shorter than the number of open sockets. With gemstr "0,2101", socket 1 gives
  // 0, socket 2 gives 2101 and socket 3 gives 0, so a caller can loop up to sock without checking
  // the text.
  if (static_cast<size_t>(socket) > parts.size()) return 0;
  return static_cast<int>(textToInt(parts[socket - 1]));
}

EquipTemplate EquipTemplate::fromJson(const Json& j) { return templateFields().read(j); }

ItemRecord ItemRecord::fromJson(const Json& j) { return itemFields().read(j); }

TimedItem TimedItem::fromJson(const Json& j) { return timedFields().read(j); }

UserBuff UserBuff::fromJson(const Json& j) {
  UserBuff b = buffFields().read(j);
  // Set after the read, which builds the whole record and knows nothing of raw.
  b.raw = j;
  return b;
}

}  // namespace game
