#include "engine/scheduler.h"

#include <algorithm>
#include <exception>

namespace engine {

namespace {
constexpr double kTimerEpsilon = 1e-9;
// A long stall (a debugger, a sleeping laptop) must not replay hundreds of
// missed ticks in one frame.
constexpr int kMaxRunsPerFrame = 10;
}  // namespace

TimerHandle Scheduler::schedule(Callback cb, double interval, int repeat, double delay) {
  Timer t;
  t.id = nextId_++;
  t.cb = std::make_shared<const Callback>(std::move(cb));
  t.interval = interval < 0 ? 0 : interval;
  t.untilNext = delay >= 0 ? delay : t.interval;
  t.sinceLast = 0;
  t.remaining = repeat;
  t.addedFrame = frame_;
  t.dead = false;
  timers_.push_back(std::move(t));
  return timers_.back().id;
}

void Scheduler::unschedule(TimerHandle h) {
  for (auto& t : timers_)
    if (t.id == h) t.dead = anyDead_ = true;
}

void Scheduler::unscheduleAll() {
  for (auto& t : timers_) t.dead = true;
  anyDead_ = !timers_.empty();
}

bool Scheduler::isScheduled(TimerHandle h) const {
  for (auto& t : timers_)
    if (t.id == h && !t.dead) return true;
  return false;
}

size_t Scheduler::count() const {
  return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.dead; }));
}

void Scheduler::update(double dt, uint64_t frame) {
  frame_ = frame;
  // Index loop: callbacks may schedule new timers (appended, skipped this frame).
  size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    if (timers_[i].dead || timers_[i].addedFrame >= frame) continue;
    timers_[i].untilNext -= dt;
    timers_[i].sinceLast += dt;
    int runs = 0;
    while (!timers_[i].dead && timers_[i].untilNext <= kTimerEpsilon && runs < kMaxRunsPerFrame) {
      ++runs;
      double elapsed = timers_[i].sinceLast;
      timers_[i].sinceLast = 0;
      if (timers_[i].interval <= 0)
        timers_[i].untilNext = 0;
      else
        timers_[i].untilNext += timers_[i].interval;
      bool last = false;
      if (timers_[i].remaining == 0) last = true;
      else if (timers_[i].remaining > 0) --timers_[i].remaining;
      if (last) timers_[i].dead = anyDead_ = true;
      // The vector may grow inside the call, which moves the timer but not
      // its callback, and no timer is taken out of the list before the frame's
      // end: the callback lives through its call without a reference taken.
      const Callback* cb = timers_[i].cb.get();
      try {
        (*cb)(elapsed);
      } catch (const std::exception& e) {
        if (errorHook_) errorHook_(e.what());
      } catch (...) {
        if (errorHook_) errorHook_("unknown error");
      }
      if (timers_[i].interval <= 0) break;  // every-frame timers run once a frame
    }
    if (timers_[i].untilNext < -timers_[i].interval) timers_[i].untilNext = 0;
  }
  // Most frames end no timer: no pass over the list for them.
  if (!anyDead_) return;
  anyDead_ = false;
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }), timers_.end());
}

}  // namespace engine
