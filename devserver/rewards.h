// The one way a reward (or a cost paid in items) reaches a player: item 1 is
// gold and item 2 gems, both kept in the player record; every other item goes
// into the bag. The commands differ only in how they list what was given.
#pragma once
#include "util/json.h"

namespace devserver {

struct Player;

// Credits n (may be negative: a cost) of item to the player.
void credit(Player& p, long long item, long long n);
// The same, and adds it to an ItemRecord list, merging with its row.
void credit(Player& p, long long item, long long n, util::Json& granted);

}  // namespace devserver
