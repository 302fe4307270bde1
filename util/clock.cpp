#include "util/clock.h"

#include <chrono>

namespace util {

static double steadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

RealClock::RealClock()
    : epochAtStart_(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count()),
      steadyAtStart_(steadySeconds()) {}

// Wall time at start plus steady time since, so a clock change on the machine
// cannot make timers jump.
double RealClock::now() const { return epochAtStart_ + elapsed(); }

double RealClock::elapsed() const { return steadySeconds() - steadyAtStart_; }

}  // namespace util
