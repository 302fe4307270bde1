#pragma once
// Lists from a server that a decoder keeps as they came, cut to their caps.

#include <cstddef>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// A list from a server kept as it came (rewards shown in a reply, results
// and logs read later), cut to its first `cap` entries in their order;
// anything but a list is returned as it is.
util::Json firstEntries(const util::Json& list, size_t cap = kMaxListEntries);

// Whether a list from a server holds records only (JSON objects).
bool listOfRecords(const util::Json& list);

// The records of such a list, each read by its type's fromJson.
template <class R>
std::vector<R> readRecords(const util::Json& list) {
  std::vector<R> out;
  out.reserve(list.size());  // a bag of records is moved whole at each growth otherwise
  for (const auto& e : list) out.push_back(R::fromJson(e));
  return out;
}

// The longest battle log the client replays. The local server's battles end
// by their 30th turn, with at most five fighters of under twenty actions a go
// (under 3,000 goes and actions in all), so these caps cut no real battle; a
// longer log is replayed as far as they reach.
inline constexpr size_t kMaxBattleTurns = 100;
// Every fighter's go in a turn and every action in it count one.
inline constexpr size_t kMaxBattleActions = 10000;
// A battle log ([result, sides, turns, gains...]) with its turns cut to
// kMaxBattleTurns and its goes and actions to kMaxBattleActions, in their
// order; a log within them, or anything but a log, comes back as it is.
util::Json battleLogWithinCaps(const util::Json& log);
// The same in place: a log within the caps is left as it is, not copied.
void cutBattleLogToCaps(util::Json& log);

}  // namespace game
