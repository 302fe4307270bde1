// Actions change a node over time. Each step is given the frame's time and
// hands back what it did not use, so a sequence moves to its next action with
// the rest of the frame instead of drifting a frame per step.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/types.h"

namespace engine {

class Node;

class Action {
 public:
  virtual ~Action() = default;
  virtual void startWithTarget(Node* target) { target_ = target; }
  virtual void stop() {}
  // Advances by dt seconds; returns the part of dt not used (non-zero only
  // when the action finished inside this step).
  virtual double step(double dt) = 0;
  virtual bool isDone() const = 0;
  // step(dt), then isDone(), in one call: what the frame's stepping and the
  // composites use, one virtual call a step instead of two. The engine's own
  // actions answer it directly (and their step and isDone are final, so the
  // two ways cannot part); an action made elsewhere gets this pair.
  virtual double stepDone(double dt, bool& done) {
    const double left = step(dt);
    done = isDone();
    return left;
  }
  virtual std::shared_ptr<Action> clone() const = 0;
  virtual double getDuration() const { return 0; }

  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  Node* getTarget() const { return target_; }

  // An endless action that only changes how its node looks (a looping frame
  // animation) waits while the node or an ancestor is hidden: nothing of it
  // would be seen, and the hidden tabs hold many such loops that would
  // otherwise cost every frame. It goes on where it stopped once shown.
  bool runsOnlyWhileShown() const { return onlyWhileShown_; }
  void setRunsOnlyWhileShown(bool on) { onlyWhileShown_ = on; }

 protected:
  // The fields are in this order so an action's step reads as few cache
  // lines as it can: the flag fills the tag's padding, and an interval
  // action's own few fields follow within the first 64 bytes.
  Node* target_ = nullptr;
  int tag_ = kInvalidTag;

 private:
  friend class Node;
  bool onlyWhileShown_ = false;
  uint64_t startFrame_ = 0;
};

using ActionPtr = std::shared_ptr<Action>;

// An action spread over a duration; update(t) receives progress 0..1.
class ActionInterval : public Action {
 public:
  explicit ActionInterval(double duration) : duration_(duration < 0 ? 0 : duration) {}
  void startWithTarget(Node* target) override;
  double step(double dt) final {
    bool done;
    return stepDone(dt, done);
  }
  double stepDone(double dt, bool& done) override;
  bool isDone() const final { return started_ && elapsed_ + kTimeEpsilon >= duration_; }
  double getDuration() const override { return duration_; }
  virtual void update(double t) = 0;

 protected:
  // Sums of frame times drift by a few ulps; an action this close to its end is done.
  static constexpr double kTimeEpsilon = 1e-9;
  double duration_;
  double elapsed_ = 0;
  bool started_ = false;
};

// Happens once, at its first step, and uses none of the time.
class ActionInstant : public Action {
 public:
  void startWithTarget(Node* target) override;
  double step(double dt) final {
    bool done;
    return stepDone(dt, done);
  }
  double stepDone(double dt, bool& done) final;
  bool isDone() const final { return done_; }
  virtual void execute() = 0;

 private:
  bool done_ = false;
};

class DelayTime final : public ActionInterval {
 public:
  explicit DelayTime(double d) : ActionInterval(d) {}
  static ActionPtr create(double d) { return std::make_shared<DelayTime>(d); }
  // Only its time counts (the node timers of every screen step one each frame).
  double stepDone(double dt, bool& done) override;
  void update(double) override {}
  ActionPtr clone() const override { return create(duration_); }
};

// Calls a function. If it throws, the error goes to the director's error hook
// and only this call ends; the rest of a sequence goes on.
class CallFunc final : public ActionInstant {
 public:
  explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
  static ActionPtr create(std::function<void()> fn) { return std::make_shared<CallFunc>(std::move(fn)); }
  void execute() override;
  ActionPtr clone() const override { return create(fn_); }

 private:
  std::function<void()> fn_;
};

class RemoveSelf final : public ActionInstant {
 public:
  explicit RemoveSelf(bool cleanup = true) : cleanup_(cleanup) {}
  static ActionPtr create(bool cleanup = true) { return std::make_shared<RemoveSelf>(cleanup); }
  void execute() override;
  ActionPtr clone() const override { return create(cleanup_); }

 private:
  bool cleanup_;
};

class Sequence final : public Action {
 public:
  explicit Sequence(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
  static ActionPtr create(std::vector<ActionPtr> actions) { return std::make_shared<Sequence>(std::move(actions)); }
  void startWithTarget(Node* target) override;
  void stop() override;
  double step(double dt) final {
    bool done;
    return stepDone(dt, done);
  }
  double stepDone(double dt, bool& done) final;
  bool isDone() const final { return index_ >= actions_.size(); }
  double getDuration() const override;
  ActionPtr clone() const override;

 private:
  // The part at index_, or null past the end: read in every step, kept here
  // rather than looked up through the list's own memory.
  Action* currentPart() const { return index_ < actions_.size() ? actions_[index_].get() : nullptr; }
  Action* current_ = nullptr;
  size_t index_ = 0;
  bool currentStarted_ = false;
  bool stopped_ = false;  // stopped from inside a step (a callback removed its node)
  std::vector<ActionPtr> actions_;
};

// Runs its actions side by side; done when the longest is done.
class Spawn final : public Action {
 public:
  explicit Spawn(std::vector<ActionPtr> actions) : actions_(std::move(actions)) {}
  static ActionPtr create(std::vector<ActionPtr> actions) { return std::make_shared<Spawn>(std::move(actions)); }
  void startWithTarget(Node* target) override;
  void stop() override;
  double step(double dt) final {
    bool done;
    return stepDone(dt, done);
  }
  double stepDone(double dt, bool& done) final;
  bool isDone() const final;
  double getDuration() const override;
  ActionPtr clone() const override;

 private:
  std::vector<ActionPtr> actions_;
  std::vector<bool> finished_;
  bool stopped_ = false;
};

class Repeat final : public Action {
 public:
  Repeat(ActionPtr inner, unsigned times) : inner_(std::move(inner)), times_(times) {}
  static ActionPtr create(ActionPtr inner, unsigned times) { return std::make_shared<Repeat>(std::move(inner), times); }
  void startWithTarget(Node* target) override;
  void stop() override;
  double step(double dt) final {
    bool done;
    return stepDone(dt, done);
  }
  double stepDone(double dt, bool& done) final;
  bool isDone() const final { return done_ >= times_; }
  double getDuration() const override { return inner_ ? inner_->getDuration() * times_ : 0; }
  ActionPtr clone() const override { return create(inner_ ? inner_->clone() : nullptr, times_); }

 private:
  ActionPtr inner_;
  unsigned times_;
  unsigned done_ = 0;
  bool stopped_ = false;
};

class RepeatForever final : public Action {
 public:
  explicit RepeatForever(ActionPtr inner) : inner_(std::move(inner)) {}
  static ActionPtr create(ActionPtr inner) { return std::make_shared<RepeatForever>(std::move(inner)); }
  void startWithTarget(Node* target) override;
  void stop() override;
  double step(double dt) final {
    bool done;
    return stepDone(dt, done);
  }
  double stepDone(double dt, bool& done) final;
  bool isDone() const final { return false; }
  ActionPtr clone() const override { return create(inner_ ? inner_->clone() : nullptr); }

 private:
  ActionPtr inner_;
  bool stopped_ = false;
};

// A composite stopped while it steps (a callback inside it stopped its node's
// actions or removed the node with cleanup) steps none of its remaining parts.

// Shorthands.
inline ActionPtr seq(std::vector<ActionPtr> a) { return Sequence::create(std::move(a)); }
inline ActionPtr spawn(std::vector<ActionPtr> a) { return Spawn::create(std::move(a)); }
inline ActionPtr delay(double d) { return DelayTime::create(d); }
inline ActionPtr call(std::function<void()> fn) { return CallFunc::create(std::move(fn)); }
// An endless loop of looks only (a turn, a fade, a pulse, no callback): it waits
// while its node is hidden, as a looping frame animation does.
inline ActionPtr loopLooks(ActionPtr inner) {
  ActionPtr loop = RepeatForever::create(std::move(inner));
  loop->setRunsOnlyWhileShown(true);
  return loop;
}

}  // namespace engine
