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

double ActionInterval::step(double dt) {
  if (!started_) {
    started_ = true;
    update(0);  // the starting values are taken now, even for a zero step
  }
  elapsed_ += dt;
  double t = duration_ <= kTimeEpsilon ? 1.0 : std::min(1.0, elapsed_ / duration_);
  if (elapsed_ + kTimeEpsilon >= duration_) t = 1.0;
  update(t);
  if (isDone()) return std::max(0.0, elapsed_ - duration_);
  return 0;
}

bool ActionInterval::isDone() const { return started_ && elapsed_ + kTimeEpsilon >= duration_; }

double DelayTime::step(double dt) {
  // ActionInterval::step without the progress, which nothing uses.
  started_ = true;
  elapsed_ += dt;
  if (elapsed_ + kTimeEpsilon >= duration_) return std::max(0.0, elapsed_ - duration_);
  return 0;
}

void ActionInstant::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  done_ = false;
}

double ActionInstant::step(double dt) {
  if (!done_) {
    done_ = true;
    execute();
  }
  return dt;
}

void CallFunc::execute() {
  if (!fn_) return;
  try {
    fn_();
  } catch (const std::exception& e) {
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
  currentStarted_ = false;
  stopped_ = false;
}

void Sequence::stop() {
  stopped_ = true;
  if (index_ < actions_.size() && currentStarted_) {
    currentStarted_ = false;
    actions_[index_]->stop();
  }
}

double Sequence::step(double dt) {
  double remaining = dt;
  while (index_ < actions_.size()) {
    // The parts are never replaced, and the sequence outlives its own step.
    Action* cur = actions_[index_].get();
    if (!cur) {
      ++index_;
      continue;
    }
    if (!currentStarted_) {
      cur->startWithTarget(target_);
      currentStarted_ = true;
    }
    remaining = cur->step(remaining);
    if (stopped_) return 0;
    if (!cur->isDone()) return 0;
    cur->stop();
    ++index_;
    currentStarted_ = false;
    // A zero-length action right after this one still belongs to this frame.
    if (remaining <= 0 && index_ < actions_.size() && actions_[index_] && actions_[index_]->getDuration() > 0)
      return 0;
  }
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
  for (auto& a : actions_) c.push_back(a ? a->clone() : nullptr);
  return create(std::move(c));
}

// --- Spawn ---

void Spawn::startWithTarget(Node* target) {
  Action::startWithTarget(target);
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

double Spawn::step(double dt) {
  double leftover = dt;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!actions_[i] || finished_[i]) continue;
    double left = actions_[i]->step(dt);
    if (stopped_) return 0;
    if (actions_[i]->isDone()) {
      finished_[i] = true;
      actions_[i]->stop();
      leftover = std::min(leftover, left);
    } else {
      leftover = 0;
    }
  }
  return isDone() ? leftover : 0;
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
  if (inner_ && done_ < times_) inner_->stop();
}

double Repeat::step(double dt) {
  if (!inner_) {
    done_ = times_;
    return dt;
  }
  double remaining = dt;
  // Bounded so a zero-length inner action cannot spin for ever.
  while (done_ < times_) {
    remaining = inner_->step(remaining);
    if (stopped_) return 0;
    if (!inner_->isDone()) return 0;
    inner_->stop();
    ++done_;
    if (done_ < times_) inner_->startWithTarget(target_);
    if (remaining <= 0 && inner_->getDuration() > 0) break;
  }
  return done_ >= times_ ? remaining : 0;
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

double RepeatForever::step(double dt) {
  if (!inner_) return 0;
  double remaining = dt;
  // At most a handful of rounds per frame: a zero-length inner action runs once a frame.
  for (int guard = 0; guard < 1000; ++guard) {
    remaining = inner_->step(remaining);
    if (stopped_) return 0;
    if (!inner_->isDone()) return 0;
    inner_->stop();
    inner_->startWithTarget(target_);
    if (remaining <= 0 || inner_->getDuration() <= 0) return 0;
  }
  return 0;
}

}  // namespace engine
