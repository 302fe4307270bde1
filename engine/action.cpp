/*
 * Steps actions through frame time, with composites passing a part's unused time on. An action is
 * started with a target, stepped until stepDone reports done, then stopped by its owner;
 * composites play that owner for their own parts. Starting resets the progress, which lets a
 * repeat run the same inner object again. A callback may stop the composite that is stepping it,
 * so each composite checks stopped_ right after a part's step.
 */
#include "engine/action.h"

#include <algorithm>
#include <exception>

#include "engine/director.h"
#include "engine/node.h"

namespace engine {

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  started_ = false;
}

double ActionInterval::stepDone(double dt, bool& done) {
  if (!started_) {
    started_ = true;
    update(0);  // the starting values are taken now, even for a zero step
  }
  elapsed_ += dt;
  // A zero duration counts as complete rather than being divided by. For a duration of 0.5 with
  // 0.4 elapsed, a step of 0.2 gives t = 1 and hands back 0.1.
  double t = duration_ <= kTimeEpsilon ? 1.0 : std::min(1.0, elapsed_ / duration_);
  if (elapsed_ + kTimeEpsilon >= duration_) t = 1.0;
  update(t);
  done = isDone();  // after the update, as a caller asking next would find it
  if (done) return std::max(0.0, elapsed_ - duration_);
  return 0;
}

double DelayTime::stepDone(double dt, bool& done) {
  // ActionInterval's step without the progress, which nothing uses.
  started_ = true;
  elapsed_ += dt;
  done = elapsed_ + kTimeEpsilon >= duration_;
  if (done) return std::max(0.0, elapsed_ - duration_);
  return 0;
}

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

double ActionInstant::stepDone(double dt, bool& done) {
  if (!done_) {
    // Set before execute(), so a call that steps this action again, or throws, does not run twice.
    done_ = true;
    execute();
  }
  done = done_;
  return dt;
}

void CallFunc::execute() {
  if (!fn_) return;
  try {
    fn_();
  } catch (const std::exception& e) {
    // With a director the error is reported and goes no further; with no target or director, the
    // original exception goes on to whoever is stepping.
    Director* d = target_ ? target_->getDirector() : nullptr;
    if (d)
      d->reportError(e.what());
    else
      throw;
  } catch (...) {
    Director* d = target_ ? target_->getDirector() : nullptr;
    if (d)
      d->reportError("unknown error");
    else
      throw;
  }
}

void RemoveSelf::execute() {
  if (target_) target_->removeFromParent(cleanup_);
}

// --- Sequence ---

void Sequence::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  index_ = 0;
  // The first part is only picked here, not started: each part starts when its turn comes, so it
  // sees the node as the earlier parts left it.
  current_ = currentPart();
  currentStarted_ = false;
  stopped_ = false;
}

void Sequence::stop() {
  stopped_ = true;
  if (current_ && currentStarted_) {
    currentStarted_ = false;
    current_->stop();
  }
}

double Sequence::stepDone(double dt, bool& done) {
  double remaining = dt;
  // The parts are never replaced, and the sequence outlives its own step.
  while (index_ < actions_.size()) {
    Action* cur = current_;
    if (!cur) {
      ++index_;
      current_ = currentPart();
      continue;
    }
    if (!currentStarted_) {
      cur->startWithTarget(target_);
      currentStarted_ = true;
    }
    bool curDone;
    // With a delay of 0.1 before an interval of 0.3, a step of 0.25 finishes the delay and gives
    // the interval 0.15.
    remaining = cur->stepDone(remaining, curDone);
    if (stopped_ || !curDone) {
      done = index_ >= actions_.size();
      return 0;
    }
    cur->stop();
    ++index_;
    current_ = currentPart();
    currentStarted_ = false;
    // A zero-length action right after this one still belongs to this frame.
    if (remaining <= 0 && current_ && current_->getDuration() > 0) {
      done = false;
      return 0;
    }
  }
  done = true;
  return remaining;
}

double Sequence::getDuration() const {
  double d = 0;
  for (auto& a : actions_)
    if (a) d += a->getDuration();
  return d;
}

ActionPtr Sequence::clone() const {
  std::vector<ActionPtr> c;
  // Null parts keep their places; the tag and the shown-only flag are not carried over to the
  // copy.
  for (auto& a : actions_) c.push_back(a ? a->clone() : nullptr);
  return create(std::move(c));
}

// --- Spawn ---

void Spawn::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  // Sized here, so a start must come before stepDone or isDone, which index it by part.
  finished_.assign(actions_.size(), false);
  stopped_ = false;
  for (auto& a : actions_)
    if (a) a->startWithTarget(target);
}

void Spawn::stop() {
  if (stopped_) return;
  stopped_ = true;
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i] && !finished_[i]) actions_[i]->stop();
}

double Spawn::stepDone(double dt, bool& done) {
  double leftover = dt;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!actions_[i] || finished_[i]) continue;
    bool partDone;
    double left = actions_[i]->stepDone(dt, partDone);
    if (stopped_) {
      done = isDone();
      return 0;
    }
    if (partDone) {
      finished_[i] = true;
      actions_[i]->stop();
      // The part that ends last decides what is left: parts of 0.1 and 0.25 in a first step of 0.3
      // leave 0.2 and 0.05, so 0.05 is returned.
      leftover = std::min(leftover, left);
    } else {
      leftover = 0;
    }
  }
  done = isDone();
  return done ? leftover : 0;
}

bool Spawn::isDone() const {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (actions_[i] && !finished_[i]) return false;
  return true;
}

double Spawn::getDuration() const {
  double d = 0;
  for (auto& a : actions_)
    if (a) d = std::max(d, a->getDuration());
  return d;
}

ActionPtr Spawn::clone() const {
  std::vector<ActionPtr> c;
  for (auto& a : actions_) c.push_back(a ? a->clone() : nullptr);
  return create(std::move(c));
}

// --- Repeat ---

void Repeat::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = 0;
  stopped_ = false;
  if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
  if (stopped_) return;
  stopped_ = true;
  // After the last round stepDone has already stopped inner_, and with times_ at 0 it was never
  // started.
  if (inner_ && done_ < times_) inner_->stop();
}

double Repeat::stepDone(double dt, bool& done) {
  if (!inner_) {
    done_ = times_;
    done = true;
    return dt;
  }
  Action* inner = inner_.get();  // never replaced
  double remaining = dt;
  // Bounded so a zero-length inner action cannot spin for ever.
  while (done_ < times_) {
    bool innerDone;
    // For an inner action of 0.1 repeated 3 times, a step of 0.25 ends two rounds, leaving 0.15
    // and then 0.05, which the third round uses.
    remaining = inner->stepDone(remaining, innerDone);
    if (stopped_ || !innerDone) {
      done = done_ >= times_;
      return 0;
    }
    inner->stop();
    ++done_;
    if (done_ < times_) inner->startWithTarget(target_);
    if (remaining <= 0 && inner->getDuration() > 0) break;
  }
  done = done_ >= times_;
  return done ? remaining : 0;
}

// --- RepeatForever ---

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  stopped_ = false;
  if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
  if (stopped_) return;
  stopped_ = true;
  if (inner_) inner_->stop();
}

double RepeatForever::stepDone(double dt, bool& done) {
  done = false;
  Action* inner = inner_.get();  // never replaced
  if (!inner) return 0;
  double remaining = dt;
  // At most a handful of rounds per frame: a zero-length inner action runs once a frame.
  for (int guard = 0; guard < 1000; ++guard) {
    bool innerDone;
    remaining = inner->stepDone(remaining, innerDone);
    if (stopped_ || !innerDone) return 0;
    inner->stop();
    // Restarted even when no time is left, so the next frame finds it ready; the stopped_ check
    // above keeps a stopped loop from starting again.
    inner->startWithTarget(target_);
    if (remaining <= 0 || inner->getDuration() <= 0) return 0;
  }
  return 0;
}

}  // namespace engine
