/*
 * Answers look-ups in the game tables of a ServerContext, from a cache filled on demand or by
 * walking the rows. The public functions first ask indexOf for an Index made over the very same
 * tables; without one they call the scan functions, which also work out the cap, stage count and
 * drop models the Index keeps. Rows are handed out as references or pointers into the tables, not
 * copies, so the tables must outlive every result. The stage functions supply defaults when a
 * stage has no row.
 */
#include "devserver/game_tables.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "devserver/server_context.h"

namespace devserver::tables {

class Index {
 public:
  explicit Index(const util::Json& tables) : tables_(tables) {}
  const util::Json& tables() const { return tables_; }

  // Each answer is worked out once, under the lock, and kept; what is handed
  // out stays where it is (map nodes do not move as others are added).
  const util::Json* row(const char* table, const char* key, long long id) {
    std::lock_guard lock(mu_);
    // The line break keeps the two names apart, so "ab" with "c" and "a" with "bc" get different
    // entries.
    auto [at, made] = rows_.try_emplace(std::string(table) + '\n' + key);
    if (made) {
      const util::Json& t = util::field(tables_, table);
      // try_emplace keeps the first row of a repeated id, as scanRow does. Rows lacking the key
      // field are filed under 0. A missing table leaves an empty entry, so it is not searched
      // again.
      if (t.is_array())
        for (const util::Json& r : t) at->second.try_emplace(util::toInt(util::field(r, key)), &r);
    }
    auto it = at->second.find(id);
    return it == at->second.end() ? nullptr : it->second;
  }
  template <class Make>
  long long number(std::optional<long long>& slot, Make make) {
    std::lock_guard lock(mu_);
    // make runs with the mutex held, and std::mutex cannot be locked twice by one thread. It must
    // not call back into this Index; the scan functions keep to that by using rows(), which reads
    // the tables directly.
    if (!slot) slot = make();
    return *slot;
  }
  template <class Make>
  const std::vector<const util::Json*>& drops(long long job, long long maxLevel, Make make) {
    std::lock_guard lock(mu_);
    auto [at, made] = drops_.try_emplace({job, maxLevel});
    if (made) at->second = make();
    return at->second;
  }
  // Empty until first asked for. Callers pass these slots to number(), which reads and fills them
  // under the lock; they should not be read directly.
  std::optional<long long> maxLevel, stageCount;

 private:
  const util::Json& tables_;
  std::mutex mu_;
  // "table\nkey" -> key value -> the first row with it (as a walk of the rows finds it)
  std::unordered_map<std::string, std::unordered_map<long long, const util::Json*>> rows_;
  std::map<std::pair<long long, long long>, std::vector<const util::Json*>> drops_;
};

namespace {

// Gives the functions that return a reference something lasting to refer to when no row matches.
const util::Json kNull;

// The index of these tables, or none (one made for other tables is not used).
Index* indexOf(const ServerContext& s) {
  // Compares addresses, not contents: a context holding its own copy of the tables but sharing
  // this index falls back to scanning.
  return s.tableIndex && &s.tableIndex->tables() == &s.tables ? s.tableIndex.get() : nullptr;
}

const util::Json& scanRow(const ServerContext& s, const char* table, const char* key, long long id) {
  const util::Json& t = util::field(s.tables, table);
  if (!t.is_array()) return kNull;
  for (const util::Json& r : t)
    if (util::toInt(util::field(r, key)) == id) return r;
  return kNull;
}

// Takes the highest mid, not the number of rows: mids 1, 2 and 5 give 5.
long long scanStageCount(const ServerContext& s) {
  long long n = 0;
  for (const util::Json* r : rows(s, "cfg_map")) n = std::max(n, util::toInt(util::field(*r, "mid")));
  return std::max(n, 1LL);
}

long long scanMaxLevel(const ServerContext& s) {
  long long m = 1;
  for (const util::Json* r : rows(s, "cfg_exp")) m = std::max(m, util::toInt(util::field(*r, "lv")));
  return m;
}

// One pass: a higher fitting level empties the list and starts it again. With levels 1, 10, 10 and
// 20 and maxLevel 15, the two models of level 10 remain. An ejob of 0 fits every job.
std::vector<const util::Json*> scanDropModels(const ServerContext& s, long long job, long long maxLevel) {
  long long best = 0;
  std::vector<const util::Json*> fit;
  for (const util::Json* r : rows(s, "cfg_equip")) {
    long long lv = util::toInt(util::field(*r, "lv")), ejob = util::toInt(util::field(*r, "ejob"));
    if (lv > maxLevel || (ejob != 0 && ejob != job)) continue;
    if (lv > best) {
      best = lv;
      fit.clear();
    }
    if (lv == best) fit.push_back(r);
  }
  return fit;
}

}  // namespace

std::shared_ptr<Index> index(const util::Json& tables) { return std::make_shared<Index>(tables); }

const util::Json& row(const ServerContext& s, const char* table, const char* key, long long id) {
  Index* ix = indexOf(s);
  if (!ix) return scanRow(s, table, key, id);
  const util::Json* r = ix->row(table, key, id);
  return r ? *r : kNull;
}

// Walks the table and builds a new list at each call; entries that are not objects are left out,
// so callers can read fields from each pointer.
std::vector<const util::Json*> rows(const ServerContext& s, const char* table) {
  std::vector<const util::Json*> out;
  const util::Json& t = util::field(s.tables, table);
  if (t.is_array())
    for (const util::Json& r : t)
      if (r.is_object()) out.push_back(&r);
  return out;
}

long long stageCount(const ServerContext& s) {
  Index* ix = indexOf(s);
  return ix ? ix->number(ix->stageCount, [&] { return scanStageCount(s); }) : scanStageCount(s);
}

long long stageMonsterLevel(const ServerContext& s, long long mid) {
  const util::Json& r = row(s, "cfg_map", "mid", mid);
  // A stage with minlv 12 gives 13; mid 7 without a row gives 8.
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
  // A rate of 0 or less in the table also becomes 500, so a row cannot turn drops off with 0.
  return rate > 0 ? rate : 500;
}

std::string stageName(const ServerContext& s, long long mid) {
  const util::Json& r = row(s, "cfg_map", "mid", mid);
  return r.is_null() ? std::to_string(mid) + "지역" : util::toText(util::field(r, "mname"));
}

long long maxLevel(const ServerContext& s) {
  Index* ix = indexOf(s);
  return ix ? ix->number(ix->maxLevel, [&] { return scanMaxLevel(s); }) : scanMaxLevel(s);
}

// exp is the total, not what is left after each level. With maxexp 100 at level 1 and 300 at level
// 2, 250 takes a hero from level 1 to 2. The walk starts at the current level, so the result is
// never below it.
long long levelForExp(const ServerContext& s, long long exp, long long currentLevel) {
  long long lv = std::max(currentLevel, 1LL);
  long long cap = maxLevel(s);
  while (lv < cap) {
    const util::Json& r = row(s, "cfg_exp", "lv", lv);
    if (r.is_null()) break;
    long long need = util::toInt(util::field(r, "maxexp"));
    // Without the check on need, a row lacking maxexp would let any experience of 0 or more pass
    // that level.
    if (need <= 0 || exp < need) break;
    ++lv;
  }
  return lv;
}

const std::vector<const util::Json*>& dropModels(const ServerContext& s, long long job, long long maxLevel) {
  Index* ix = indexOf(s);
  if (ix) return ix->drops(job, maxLevel, [&] { return scanDropModels(s, job, maxLevel); });
  // Without an index the list is made anew; each thread keeps its last one.
  thread_local std::vector<const util::Json*> made;
  // Overwrites the list an earlier call on this thread returned, so a caller must finish with one
  // result before asking for the next.
  made = scanDropModels(s, job, maxLevel);
  return made;
}

const util::Json& vipRow(const ServerContext& s, long long vip) { return row(s, "cfg_vip", "vip", vip); }

bool knownItem(const ServerContext& s, long long itemId) {
  // The test for a positive id matters because a row without an itemid reads as 0 and would match
  // id 0.
  return itemId > 0 && !row(s, "cfg_item", "itemid", itemId).is_null();
}

}  // namespace devserver::tables
