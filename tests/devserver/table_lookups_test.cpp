// The server's look-ups into the game tables answer the same with the index
// the running server makes as by reading the rows in turn: the shipped
// tables, and small ones with the awkward cases (a key given twice, a row
// without the key, rows that are not objects, a table missing).
#include <gtest/gtest.h>

#include <vector>

#include "devserver/game_tables.h"
#include "devserver/server_context.h"
#include "util/json.h"

namespace table_lookups_test {

using util::Json;
namespace tables = devserver::tables;

namespace {

// The same tables twice: read in turn, and through an index.
struct Both {
  explicit Both(const Json& t) {
    plain.tables = t;
    indexed.tables = t;
    indexed.tableIndex = tables::index(indexed.tables);
  }
  devserver::ServerContext plain, indexed;
};

// Each look-up of a row, asked twice of the index (the second from what it kept).
void expectSameRows(Both& b, const char* table, const char* key, long long from, long long to) {
  for (int round = 0; round < 2; ++round)
    for (long long id = from; id <= to; ++id) {
      const Json& a = tables::row(b.plain, table, key, id);
      const Json& x = tables::row(b.indexed, table, key, id);
      EXPECT_EQ(a, x)
          << table << "." << key << " = " << id;
    }
}

void expectSameFigures(Both& b) {
  EXPECT_EQ(tables::stageCount(b.plain), tables::stageCount(b.indexed));
  EXPECT_EQ(tables::maxLevel(b.plain), tables::maxLevel(b.indexed));
  const long long cap = tables::maxLevel(b.plain) + 5;
  for (long long job = 0; job <= 4; ++job)
    for (long long lv = -1; lv <= cap; ++lv) {
      std::vector<Json> a, x;
      for (const Json* r : tables::dropModels(b.plain, job, lv)) a.push_back(*r);
      for (const Json* r : tables::dropModels(b.indexed, job, lv)) x.push_back(*r);
      EXPECT_EQ(a, x) << "job " << job << ", level " << lv;
    }
  for (long long exp : {0LL, 1LL, 500LL, 100000LL, 1000000000000LL})
    for (long long lv : {1LL, 3LL, 50LL})
      EXPECT_EQ(tables::levelForExp(b.plain, exp, lv), tables::levelForExp(b.indexed, exp, lv));
}

}  // namespace

TEST(TableLookups, TheIndexAnswersAsAWalkOfTheShippedTables) {
  Both b(devserver::loadTables(AB_ASSET_DIR));
  ASSERT_TRUE(b.plain.tables.contains("cfg_equip"));
  struct Key {
    const char* table;
    const char* key;
    long long from, to;
  };
  for (const Key& k : {Key{"cfg_map", "mid", -1, 200}, Key{"cfg_exp", "lv", 0, 400}, Key{"cfg_item", "itemid", 0, 300},
                       Key{"cfg_vip", "vip", -1, 20}, Key{"cfg_skill", "sid", 0, 1200}, Key{"cfg_buff", "bid", 0, 300}})
    expectSameRows(b, k.table, k.key, k.from, k.to);
  expectSameFigures(b);
  EXPECT_TRUE(tables::row(b.indexed, "no_such_table", "id", 1).is_null());
}

TEST(TableLookups, TheIndexAnswersAsAWalkOfAwkwardTables) {
  const Json t = Json::parse(R"({
    "cfg_map": [{"mid": 2, "wid": 1}, {"mid": 2, "wid": 9}, {"wid": 3}, 7, {"mid": "5"}, {"mid": 1.9}],
    "cfg_exp": [{"lv": 1, "maxexp": 10}, {"lv": 2, "maxexp": 30}, {"lv": 3}],
    "cfg_equip": [{"eid": 1, "lv": 5, "ejob": 0}, {"eid": 2, "lv": 5, "ejob": 2}, {"eid": 3, "lv": 10, "ejob": 1},
                  "not a row", {"eid": 4, "lv": 10, "ejob": 0}, {"eid": 5, "lv": 1}],
    "cfg_item": {"itemid": 3}
  })");
  Both b(t);
  expectSameRows(b, "cfg_map", "mid", -1, 6);
  expectSameRows(b, "cfg_map", "wid", -1, 10);
  expectSameRows(b, "cfg_exp", "lv", -1, 4);
  expectSameFigures(b);
  EXPECT_EQ(tables::row(b.indexed, "cfg_map", "mid", 2)["wid"], 1);  // the first row of a key given twice
  EXPECT_FALSE(tables::knownItem(b.indexed, 3));                      // a "table" that is not a list
  EXPECT_EQ(tables::dropModels(b.indexed, 2, 7).size(), 2u);           // level 5, of job 2 and of none
}

}  // namespace table_lookups_test
