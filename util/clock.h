// The one clock everything reads. The program runs on real time; tests and
// --fast runs use a manual clock that only moves when told to, so long
// countdowns are checked in microseconds.
#pragma once
#include <atomic>

namespace util {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the Unix epoch, with fractions. Never goes backwards.
  virtual double now() const = 0;
  // Seconds since the clock started. Frame times are taken from this small
  // number, which keeps its precision where epoch seconds would not.
  virtual double elapsed() const = 0;
};

class RealClock final : public Clock {
 public:
  RealClock();
  double now() const override;
  double elapsed() const override;

 private:
  double epochAtStart_;
  double steadyAtStart_;
};

class ManualClock final : public Clock {
 public:
  explicit ManualClock(double epoch = 1798761600.0 /* 2027-01-01 00:00 UTC */) : epoch_(epoch) {}
  double now() const override { return epoch_ + t_.load(std::memory_order_relaxed); }
  double elapsed() const override { return t_.load(std::memory_order_relaxed); }
  // Only the game thread advances the clock; a local server in the same
  // process may read it from its own threads, hence the atomic.
  void advanceBy(double seconds) {
    if (seconds > 0) t_.store(t_.load(std::memory_order_relaxed) + seconds, std::memory_order_relaxed);
  }

 private:
  double epoch_;
  std::atomic<double> t_{0};
};

}  // namespace util
