#pragma once
// Lists from a server that a decoder keeps as they came, cut to their caps.

#include <cstddef>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// A list from a server kept as it came (rewards shown in a reply, results
// and logs read later), cut to its first `cap` entries in their order;
// anything but a list is returned as it is.
util::Json firstEntries(const util::Json& list, size_t cap = kMaxListEntries);

}  // namespace game
