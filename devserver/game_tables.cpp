#include "devserver/game_tables.h"

#include <algorithm>

#include "devserver/server_context.h"

namespace devserver::tables {
namespace {

const util::Json kNull;

}  // namespace

const util::Json& row(const ServerContext& s, const char* table, const char* key, long long id) {
  const util::Json& t = util::field(s.tables, table);
  if (!t.is_array()) return kNull;
  for (const util::Json& r : t)
    if (util::toInt(util::field(r, key)) == id) return r;
  return kNull;
}

std::vector<const util::Json*> rows(const ServerContext& s, const char* table) {
  std::vector<const util::Json*> out;
  const util::Json& t = util::field(s.tables, table);
  if (t.is_array())
    for (const util::Json& r : t)
      if (r.is_object()) out.push_back(&r);
  return out;
}

long long stageCount(const ServerContext& s) {
  long long n = 0;
  for (const util::Json* r : rows(s, "cfg_map")) n = std::max(n, util::toInt(util::field(*r, "mid")));
  return std::max(n, 1LL);
}

long long stageMonsterLevel(const ServerContext& s, long long mid) {
  const util::Json& r = row(s, "cfg_map", "mid", mid);
  return r.is_null() ? std::max(mid, 1LL) + 1 : util::toInt(util::field(r, "minlv")) + 1;
}

long long stageWorld(const ServerContext& s, long long mid) {
  const util::Json& r = row(s, "cfg_map", "mid", mid);
  long long w = r.is_null() ? 1 : util::toInt(util::field(r, "wid"));
  return w > 0 ? w : 1;
}

long long stageDropRate(const ServerContext& s, long long mid) {
  const util::Json& r = row(s, "cfg_map", "mid", mid);
  long long rate = r.is_null() ? 500 : util::toInt(util::field(r, "rate"));
  return rate > 0 ? rate : 500;
}

std::string stageName(const ServerContext& s, long long mid) {
  const util::Json& r = row(s, "cfg_map", "mid", mid);
  return r.is_null() ? std::to_string(mid) + "지역" : util::toText(util::field(r, "mname"));
}

long long maxLevel(const ServerContext& s) {
  long long m = 1;
  for (const util::Json* r : rows(s, "cfg_exp")) m = std::max(m, util::toInt(util::field(*r, "lv")));
  return m;
}

long long levelForExp(const ServerContext& s, long long exp, long long currentLevel) {
  long long lv = std::max(currentLevel, 1LL);
  long long cap = maxLevel(s);
  while (lv < cap) {
    const util::Json& r = row(s, "cfg_exp", "lv", lv);
    if (r.is_null()) break;
    long long need = util::toInt(util::field(r, "maxexp"));
    if (need <= 0 || exp < need) break;
    ++lv;
  }
  return lv;
}

const util::Json& vipRow(const ServerContext& s, long long vip) { return row(s, "cfg_vip", "vip", vip); }

bool knownItem(const ServerContext& s, long long itemId) {
  return itemId > 0 && !row(s, "cfg_item", "itemid", itemId).is_null();
}

}  // namespace devserver::tables
