// The interval actions that change a node's look (move, scale, fade, rotate,
// tint), the eases that reshape their progress, and tagged running. Start
// values are taken when an action starts on its target (when it is run, or
// when a sequence reaches it), and the last step sets the end value exactly,
// so a chain of moves ends where it says however the frames fell.
#pragma once
#include <memory>

#include "engine/action.h"

namespace engine {

class MoveTo final : public ActionInterval {
 public:
  MoveTo(double d, Vec2 to) : ActionInterval(d), to_(to) {}
  static ActionPtr create(double d, Vec2 to) { return std::make_shared<MoveTo>(d, to); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, to_); }

 private:
  Vec2 to_;
  Vec2 from_;
};

// Moves by a distance. Moves made by others meanwhile are kept: the action
// adds its own share on top of wherever the node is.
class MoveBy final : public ActionInterval {
 public:
  MoveBy(double d, Vec2 by) : ActionInterval(d), by_(by) {}
  static ActionPtr create(double d, Vec2 by) { return std::make_shared<MoveBy>(d, by); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, by_); }

 private:
  Vec2 by_;
  Vec2 start_;
  Vec2 previous_;
};

// Scales to a factor; createX / createY leave the other axis as it is when the action starts.
class ScaleTo final : public ActionInterval {
 public:
  ScaleTo(double d, float sx, float sy, bool useX = true, bool useY = true)
      : ActionInterval(d), toX_(sx), toY_(sy), useX_(useX), useY_(useY) {}
  static ActionPtr create(double d, float s) { return std::make_shared<ScaleTo>(d, s, s); }
  static ActionPtr create(double d, float sx, float sy) { return std::make_shared<ScaleTo>(d, sx, sy); }
  static ActionPtr createX(double d, float sx) { return std::make_shared<ScaleTo>(d, sx, 1.0f, true, false); }
  static ActionPtr createY(double d, float sy) { return std::make_shared<ScaleTo>(d, 1.0f, sy, false, true); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return std::make_shared<ScaleTo>(duration_, toX_, toY_, useX_, useY_); }

 private:
  float toX_, toY_;
  bool useX_, useY_;
  float fromX_ = 1, fromY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy final : public ActionInterval {
 public:
  ScaleBy(double d, float sx, float sy) : ActionInterval(d), byX_(sx), byY_(sy) {}
  static ActionPtr create(double d, float s) { return std::make_shared<ScaleBy>(d, s, s); }
  static ActionPtr create(double d, float sx, float sy) { return std::make_shared<ScaleBy>(d, sx, sy); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, byX_, byY_); }

 private:
  float byX_, byY_;
  float fromX_ = 1, fromY_ = 1;
};

// Fades from the opacity at start to a given one. FadeIn goes to 255, FadeOut to 0.
class FadeTo : public ActionInterval {
 public:
  FadeTo(double d, uint8_t to) : ActionInterval(d), to_(to) {}
  static ActionPtr create(double d, uint8_t to) { return std::make_shared<FadeTo>(d, to); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, to_); }

 protected:
  uint8_t to_;
  uint8_t from_ = 255;
};

class FadeIn final : public FadeTo {
 public:
  explicit FadeIn(double d) : FadeTo(d, 255) {}
  static ActionPtr create(double d) { return std::make_shared<FadeIn>(d); }
  ActionPtr clone() const override { return create(duration_); }
};

class FadeOut final : public FadeTo {
 public:
  explicit FadeOut(double d) : FadeTo(d, 0) {}
  static ActionPtr create(double d) { return std::make_shared<FadeOut>(d); }
  ActionPtr clone() const override { return create(duration_); }
};

// Turns by an angle in degrees (positive = clockwise on screen).
class RotateBy final : public ActionInterval {
 public:
  RotateBy(double d, float deg) : ActionInterval(d), by_(deg) {}
  static ActionPtr create(double d, float deg) { return std::make_shared<RotateBy>(d, deg); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, by_); }

 private:
  float by_;
  float from_ = 0;
};

// Turns to an angle the short way round and ends exactly on it.
class RotateTo final : public ActionInterval {
 public:
  RotateTo(double d, float deg) : ActionInterval(d), to_(deg) {}
  static ActionPtr create(double d, float deg) { return std::make_shared<RotateTo>(d, deg); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, to_); }

 private:
  float to_;
  float from_ = 0, diff_ = 0;
};

class TintTo final : public ActionInterval {
 public:
  TintTo(double d, Color3 to) : ActionInterval(d), to_(to) {}
  static ActionPtr create(double d, Color3 to) { return std::make_shared<TintTo>(d, to); }
  void startWithTarget(Node* target) override;
  void update(double t) override;
  ActionPtr clone() const override { return create(duration_, to_); }

 private:
  Color3 to_;
  Color3 from_;
};

// Wraps an interval action and hands it reshaped progress. Creating one
// around anything but an interval action throws std::invalid_argument.
class ActionEase : public ActionInterval {
 public:
  explicit ActionEase(ActionPtr inner);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(double t) override;
  // Progress curve: 0 -> 0, 1 -> 1 exactly.
  virtual double ease(double t) const = 0;

 protected:
  std::shared_ptr<ActionInterval> inner_;
};

// Runs past the end and settles back ("back out"): about 10% overshoot.
class EaseBackOut final : public ActionEase {
 public:
  using ActionEase::ActionEase;
  static ActionPtr create(ActionPtr inner) { return std::make_shared<EaseBackOut>(std::move(inner)); }
  double ease(double t) const override;
  ActionPtr clone() const override { return create(inner_->clone()); }
};

// Fast start, gentle stop along a quarter sine.
class EaseSineOut final : public ActionEase {
 public:
  using ActionEase::ActionEase;
  static ActionPtr create(ActionPtr inner) { return std::make_shared<EaseSineOut>(std::move(inner)); }
  double ease(double t) const override;
  ActionPtr clone() const override { return create(inner_->clone()); }
};

// Runs `action` on `node` under `tag`, first stopping every action the node
// runs under that tag, so a new restacking move replaces the previous one
// instead of fighting it. Returns the running action.
Action* runActionReplacing(Node& node, ActionPtr action, int tag);
// Stops every action of the node that carries the tag (stopActionByTag stops the first only).
void stopAllActionsByTag(Node& node, int tag);

}  // namespace engine
