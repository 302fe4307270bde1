// The player's record as the server keeps it, and the player-info object
// (Uinfo) that "login", "getUinfo" and many other replies carry.
#pragma once
#include "util/json.h"

namespace devserver {

struct ServerContext;

// A new character without a hero yet (job 0, no name): the new-character path
// of the client then calls "setUinfo".
util::Json newPlayerRecord(const ServerContext& server);
// Every player-info field, from the record, 0 (or "") where the record has none.
util::Json makeUinfo(const util::Json& record, const ServerContext& server);
// The stage a new player starts on: the lowest stage of the tables, else 1.
long long firstStage(const ServerContext& server);

}  // namespace devserver
