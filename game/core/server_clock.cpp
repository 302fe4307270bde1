/*
 * Each call reads the clock anew, so no time is cached here.
 */
#include "game/core/server_clock.h"

#include <cmath>

#include "util/clock.h"

namespace game {

double ServerClock::deviceNow() const { return clock_.now(); }

// The floor comes before the offset: 100.9 with a timeDiff of 0.5 gives 99.5.
double ServerClock::nowWholeSecond() const { return std::floor(clock_.now()) - timeDiff; }

}  // namespace game
