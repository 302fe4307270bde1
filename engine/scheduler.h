// Global timers by handle. They are not bound to any node and nothing pauses
// them; only unschedule stops one. Interval 0 means every frame. A timer
// scheduled during a frame first runs in the next frame.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

using TimerHandle = uint64_t;

class Scheduler {
 public:
  using Callback = std::function<void(double dt)>;
  using ErrorHook = std::function<void(const std::string&)>;

  // repeat < 0: for ever; otherwise the timer runs repeat + 1 times then goes.
  // delay: time before the first run (default: one interval).
  TimerHandle schedule(Callback cb, double interval, int repeat = -1, double delay = -1);
  void unschedule(TimerHandle h);  // unknown handles are ignored
  void unscheduleAll();
  bool isScheduled(TimerHandle h) const;
  size_t count() const;

  // Runs due timers in the order they were scheduled; a throwing callback
  // goes to the error hook and its timer keeps its schedule.
  void update(double dt, uint64_t frame);
  void setErrorHook(ErrorHook h) { errorHook_ = std::move(h); }

 private:
  struct Timer {
    TimerHandle id;
    std::shared_ptr<const Callback> cb;  // shared: the timer moves when the list grows, its callback does not
    double interval;
    double untilNext;
    double sinceLast;
    int remaining;  // < 0: for ever
    uint64_t addedFrame;
    bool dead;
  };
  std::vector<Timer> timers_;
  bool anyDead_ = false;  // some timer waits to be taken out of the list
  TimerHandle nextId_ = 1;
  uint64_t frame_ = 0;
  ErrorHook errorHook_;
};

}  // namespace engine
