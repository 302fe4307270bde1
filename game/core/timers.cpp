/*
 * Runs the game's timers on the engine scheduler, with the body of each global tick caught and
 * reported through the client's errorTrap. Global timers all start in scheduleGlobal, which
 * records the handle in live_ until unscheduleGlobal or the destructor stops it. One-shots and
 * countdowns are repeating timers that stop themselves. Node-bound timers are actions run by the
 * node, so they have no handle, no entry in live_ and no trap here.
 */
#include "game/core/timers.h"

#include <exception>

#include "engine/action.h"
#include "engine/director.h"
#include "game/core/client.h"

namespace game {

Scheduler::Scheduler(Client& client) : client_(client) {}

Scheduler::~Scheduler() {
  auto& engineScheduler = client_.director().getScheduler();
  for (Handle h : live_) engineScheduler.unschedule(h);
}

Scheduler::Handle Scheduler::scheduleGlobal(Fn fn, double interval) {
  Client* client = &client_;
  // The engine's own error hook is not used: the wrapper hands the error to
  // the trap with its default crash setting and the timer goes on.
  Handle h = client_.director().getScheduler().schedule(
      [client, fn = std::move(fn)](double) {
        try {
          fn();
        } catch (const std::exception& e) {
          client->errorTrap(e.what());
        } catch (...) {
          client->errorTrap("unknown error");
        }
      },
      interval < 0 ? 0 : interval);
  live_.insert(h);
  return h;
}

void Scheduler::unscheduleGlobal(Handle h) {
  if (!h) return;
  client_.director().getScheduler().unschedule(h);
  live_.erase(h);
}

bool Scheduler::isScheduled(Handle h) const { return h && client_.director().getScheduler().isScheduled(h); }

Scheduler::Handle Scheduler::performWithDelayGlobal(Fn fn, double delay) {
  // The handle exists only once scheduleGlobal has returned, after the callback is built. The
  // callback therefore holds a shared cell that is filled in below and read when the tick comes.
  auto self = std::make_shared<Handle>(0);
  Handle h = scheduleGlobal(
      [this, self, fn = std::move(fn)] {
        unscheduleGlobal(*self);
        if (fn) fn();
      },
      delay);
  *self = h;
  return h;
}

Scheduler::Handle Scheduler::countdown(CountFn fn, double interval, int times, Fn onDone,
                                       bool stopAfterLogout) {
  auto self = std::make_shared<Handle>(0);
  auto counter = std::make_shared<int>(times);
  Handle h = scheduleGlobal(
      [this, self, counter, fn = std::move(fn), onDone = std::move(onDone), stopAfterLogout] {
        // With times 3 the ticks pass 2, 1 and 0, and the tick that passes 0 stops the timer. A
        // times of 0 still gives one tick, which passes -1 and then ends. If fn throws on 0 the
        // timer is still running, so the next tick passes -1.
        --*counter;
        if (stopAfterLogout && client_.shell().num && *client_.shell().num == 1) {
          unscheduleGlobal(*self);
          return;
        }
        if (fn) fn(*counter);  // a throw skips the end test below
        if (*counter <= 0) {
          unscheduleGlobal(*self);
          if (onDone) onDone();
        }
      },
      interval);
  *self = h;
  return h;
}

Scheduler::Handle Scheduler::scheduleGlobalWithTime(CountFn fn, double interval, int times, Fn onDone) {
  return countdown(std::move(fn), interval, times, std::move(onDone), false);
}

Scheduler::Handle Scheduler::schedulePreGlobalWithTime(CountFn fn, double interval, int times, Fn onDone) {
  return countdown(std::move(fn), interval, times, std::move(onDone), true);
}

void Scheduler::scheduleNode(engine::Node& node, Fn fn, double interval) {
  node.runAction(
      engine::RepeatForever::create(engine::seq({engine::delay(interval), engine::call(std::move(fn))})));
}

void Scheduler::scheduleNodeOnce(engine::Node& node, Fn fn, double delay) {
  node.runAction(engine::seq({engine::delay(delay), engine::call(std::move(fn))}));
}

}  // namespace game
