// The game's timer operations over the engine scheduler.
//
// Global timers run whatever is on screen until stopped; each tick runs under
// the error trap, so an error in one tick is reported and the timer keeps its
// schedule. Node-bound repeats are actions of their node: they pause while the
// node is off the stage and end with it.
#pragma once
#include <functional>
#include <memory>
#include <set>

#include "engine/node.h"
#include "engine/scheduler.h"

namespace game {

class Client;

class Scheduler {
 public:
  using Handle = engine::TimerHandle;  // 0 is no timer
  using Fn = std::function<void()>;
  using CountFn = std::function<void(int left)>;

  explicit Scheduler(Client& client);
  // Stops the timers this context started: a rebuilt client must not be
  // called back by the timers of the one it replaced.
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // fn every interval seconds (0: every frame) until stopped.
  Handle scheduleGlobal(Fn fn, double interval);
  Handle scheduleUpdateGlobal(Fn fn) { return scheduleGlobal(std::move(fn), 0); }
  // An unknown or already stopped handle is ignored.
  void unscheduleGlobal(Handle h);
  // One-shot after delay seconds (0: the next frame, never at once). The
  // timer has stopped before fn runs.
  Handle performWithDelayGlobal(Fn fn, double delay);
  // Countdown: fn(times-1), fn(times-2), ..., fn(0), one per interval; onDone
  // follows fn(0) in the same tick. An error in fn skips that tick's end test.
  Handle scheduleGlobalWithTime(CountFn fn, double interval, int times, Fn onDone = {});
  // The same countdown, ending silently (neither fn nor onDone) at the first
  // tick after the player has left the game.
  Handle schedulePreGlobalWithTime(CountFn fn, double interval, int times, Fn onDone = {});
  // Node-bound: for ever, wait interval then fn(); no handle.
  void scheduleNode(engine::Node& node, Fn fn, double interval);
  // Node-bound: wait delay then fn().
  void scheduleNodeOnce(engine::Node& node, Fn fn, double delay);

  bool isScheduled(Handle h) const;

 private:
  Handle countdown(CountFn fn, double interval, int times, Fn onDone, bool stopAfterLogout);

  Client& client_;
  std::set<Handle> live_;
};

}  // namespace game
