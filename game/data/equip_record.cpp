#include "game/data/equip_record.h"

#include "util/text.h"

namespace game {

using util::Json;

namespace {
int i(const Json& j, const char* k) { return static_cast<int>(util::toInt(util::field(j, k))); }
long long ll(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }
double d(const Json& j, const char* k) { return util::toNumber(util::field(j, k)); }
std::string s(const Json& j, const char* k) { return util::toText(util::field(j, k)); }
}  // namespace

EquipRecord EquipRecord::fromJson(const Json& j) {
  EquipRecord e;
  e.eid = ll(j, "eid");
  e.ceid = i(j, "ceid");
  e.etype = i(j, "etype");
  e.euser = ll(j, "euser");
  e.ejob = i(j, "ejob");
  e.lv = i(j, "lv");
  e.star = i(j, "star");
  e.uplv = i(j, "uplv");
  e.p1 = i(j, "p1");
  e.p1value = d(j, "p1value");
  e.p2 = i(j, "p2");
  e.p2value = d(j, "p2value");
  e.pstr = s(j, "pstr");
  e.pstrmelt = s(j, "pstrmelt");
  e.sock = i(j, "sock");
  e.gemstr = s(j, "gemstr");
  e.lock = i(j, "lock");
  e.encp = i(j, "encp");
  e.enclv = i(j, "enclv");
  e.advp = i(j, "advp");
  e.advlv = i(j, "advlv");
  e.advexp = d(j, "advexp");
  e.issuit = i(j, "issuit");
  e.senior = i(j, "senior");
  e.ename = s(j, "ename");
  return e;
}

Json EquipRecord::toJson() const {
  return Json{{"eid", eid},       {"ceid", ceid},     {"etype", etype},     {"euser", euser},
              {"ejob", ejob},     {"lv", lv},         {"star", star},       {"uplv", uplv},
              {"p1", p1},         {"p1value", p1value}, {"p2", p2},         {"p2value", p2value},
              {"pstr", pstr},     {"pstrmelt", pstrmelt}, {"sock", sock},   {"gemstr", gemstr},
              {"lock", lock},     {"encp", encp},     {"enclv", enclv},     {"advp", advp},
              {"advlv", advlv},   {"advexp", advexp}, {"issuit", issuit}};
}

int EquipRecord::gemAt(int socket) const {
  if (socket < 1 || gemstr.empty()) return 0;
  auto parts = util::split(gemstr, ",");
  if (static_cast<size_t>(socket) > parts.size()) return 0;
  return static_cast<int>(textToInt(parts[socket - 1]));
}

EquipTemplate EquipTemplate::fromJson(const Json& j) {
  EquipTemplate t;
  t.ceid = i(j, "eid");
  t.pcount = i(j, "pcount");
  t.sock = i(j, "sock");
  t.advp = i(j, "advp");
  t.is_suit = i(j, "is_suit");
  return t;
}

ItemRecord ItemRecord::fromJson(const Json& j) {
  ItemRecord r;
  r.itemid = i(j, "itemid");
  const Json& c = util::field(j, "count");
  r.rawCount = c;
  if (r.itemid == 6 && c.is_object()) {
    // A grant carries the whole record; a preview's template carries a model id in eid and
    // no ceid, and is never stored as a piece.
    if (c.contains("ceid")) r.equip = EquipRecord::fromJson(c);
    r.count = 1;
  } else {
    r.count = util::toNumber(c);
  }
  r.price = d(j, "price");
  r.buytype = i(j, "buytype");
  r.buyeid = ll(j, "buyeid");
  return r;
}

TimedItem TimedItem::fromJson(const Json& j) {
  TimedItem t;
  t.itemid = i(j, "itemid");
  t.count = d(j, "count");
  t.endts = d(j, "endts");
  t.buffts = i(j, "buffts");
  return t;
}

}  // namespace game
