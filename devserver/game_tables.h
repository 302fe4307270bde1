// Look-ups in the static game tables (the resource root's src/cfg/cfg.json)
// that the server's answers are built from, so stage ids, equipment models and
// item ids agree with the client's tables.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "util/json.h"

namespace devserver {

struct ServerContext;

namespace tables {

// What the look-ups below find in a server's tables, kept as they are first
// asked for: the row of a key, the level cap, the stage count, the drop
// models of a job and level. The tables must not change while it is in use.
class Index;
// Made for `s.tables` once they are loaded (set as s.tableIndex).
std::shared_ptr<Index> index(const util::Json& tables);

// The row of `table` whose `key` field equals id, or a null JSON value.
const util::Json& row(const ServerContext& s, const char* table, const char* key, long long id);
// Every row of a table (an empty list when the table is missing).
std::vector<const util::Json*> rows(const ServerContext& s, const char* table);

long long stageCount(const ServerContext& s);  // rows of cfg_map, at least 1
// Monster level of a stage: the stage's minlv + 1 (the stage map shows that level).
long long stageMonsterLevel(const ServerContext& s, long long mid);
long long stageWorld(const ServerContext& s, long long mid);     // wid, 1 when unknown
long long stageDropRate(const ServerContext& s, long long mid);  // rate, 500 when unknown
std::string stageName(const ServerContext& s, long long mid);

// Level bounds from cfg_exp: the level a total experience gives, and the cap.
long long levelForExp(const ServerContext& s, long long exp, long long currentLevel);
long long maxLevel(const ServerContext& s);

// The equipment models (cfg_equip rows) a monster of a stage of `maxLevel`
// may drop for a hero of `job`: those of the highest level step up to
// maxLevel, of the job or of none, in table order.
const std::vector<const util::Json*>& dropModels(const ServerContext& s, long long job, long long maxLevel);

const util::Json& vipRow(const ServerContext& s, long long vip);
bool knownItem(const ServerContext& s, long long itemId);

}  // namespace tables
}  // namespace devserver
