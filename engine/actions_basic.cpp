/*
 * Implements the property actions, the ease wrapper with its curves, and running by tag. Each
 * action records start values in startWithTarget and derives what it sets from them and the
 * progress passed to update, so it must be started before it is updated. An ease stands between
 * caller and inner action: it forwards the start, bends the progress and passes it on, so the
 * interpolation here must cope with progress outside 0..1.
 */
#include "engine/actions_basic.h"

#include <cmath>
#include <stdexcept>

#include "engine/node.h"

namespace engine {

namespace {
// Progress of exactly 1 is the end: its value is set exactly, whatever the
// rounding on the way. An ease may pass more than 1 (an overshoot) or less than 0.
float lerp(float a, float b, double t) {
  if (t == 1.0) return b;
  return static_cast<float>(a + (static_cast<double>(b) - a) * t);
}

uint8_t lerpByte(uint8_t a, uint8_t b, double t) {
  // The clamp below matters on an overshoot: from 0 to 255 at progress 1.1 gives 280.5, which does
  // not fit a byte.
  if (t == 1.0) return b;
  double v = a + (static_cast<double>(b) - a) * t;
  v = std::round(v);
  return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}
}  // namespace

// --- MoveTo / MoveBy ---

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) from_ = target->getPosition();
}

void MoveTo::update(double t) {
  if (target_) target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) start_ = previous_ = target->getPosition();
}

void MoveBy::update(double t) {
  if (!target_) return;
  Vec2 cur = target_->getPosition();
  // Whatever others moved the node since the last step shifts the start. From x = 0 by 100: at 0.5
  // the node is at 50; pushed to 60, start becomes 10 and the move ends at 110.
  start_ = start_ + (cur - previous_);
  Vec2 now{static_cast<float>(start_.x + by_.x * t), static_cast<float>(start_.y + by_.y * t)};
  if (t == 1.0) now = start_ + by_;
  target_->setPosition(now);
  previous_ = now;
}

// --- ScaleTo / ScaleBy ---

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  fromX_ = target->getScaleX();
  fromY_ = target->getScaleY();
  // An axis not in use gets its start value as its end. update still writes it each step, so it is
  // held there.
  endX_ = useX_ ? toX_ : fromX_;
  endY_ = useY_ ? toY_ : fromY_;
}

void ScaleTo::update(double t) {
  if (!target_) return;
  target_->setScaleX(lerp(fromX_, endX_, t));
  target_->setScaleY(lerp(fromY_, endY_, t));
}

void ScaleBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  fromX_ = target->getScaleX();
  fromY_ = target->getScaleY();
}

void ScaleBy::update(double t) {
  if (!target_) return;
  target_->setScaleX(lerp(fromX_, fromX_ * byX_, t));
  target_->setScaleY(lerp(fromY_, fromY_ * byY_, t));
}

// --- FadeTo ---

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) from_ = target->getOpacity();
}

void FadeTo::update(double t) {
  if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

// --- RotateBy / RotateTo ---

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) from_ = target->getRotation();
}

void RotateBy::update(double t) {
  // No short way here: 720 makes two full turns.
  if (target_) target_->setRotation(lerp(from_, from_ + by_, t));
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (!target) return;
  from_ = target->getRotation();
  // fmod keeps the difference within one turn, so a single correction by 360 is enough. From 350
  // to 10: -340 becomes 20, a small step forward.
  double diff = std::fmod(static_cast<double>(to_) - from_, 360.0);
  if (diff > 180) diff -= 360;
  if (diff < -180) diff += 360;
  diff_ = static_cast<float>(diff);
}

void RotateTo::update(double t) {
  if (!target_) return;
  // from_ + diff_ may be a full turn off the requested number (350 + 20 = 370, not 10), so the end
  // sets to_ itself.
  if (t == 1.0)
    target_->setRotation(to_);
  else
    target_->setRotation(static_cast<float>(from_ + diff_ * t));
}

// --- TintTo ---

void TintTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  if (target) from_ = target->getColor();
}

void TintTo::update(double t) {
  if (target_)
    target_->setColor(
        {lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}

// --- Eases ---

namespace {
std::shared_ptr<ActionInterval> intervalOf(const ActionPtr& a) {
  auto i = std::dynamic_pointer_cast<ActionInterval>(a);
  // A null action fails the cast as well and throws.
  if (!i) throw std::invalid_argument("an ease needs an interval action");
  return i;
}
}  // namespace

ActionEase::ActionEase(ActionPtr inner) : ActionInterval(0), inner_(intervalOf(inner)) {
  // The base is built before inner_ exists, so it starts with 0 and takes the real duration here.
  duration_ = inner_->getDuration();
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::stop() { inner_->stop(); }

// Passing exactly 1.0 makes the inner action take its exact-end branch, whatever the curve would
// round to.
void ActionEase::update(double t) { inner_->update(t >= 1.0 ? 1.0 : ease(t)); }

double EaseBackOut::ease(double t) const {
  if (t >= 1.0) return 1.0;
  constexpr double s = 1.70158;
  double u = t - 1;
  // At 0.5, u is -0.5 and the result about 1.088, already past the end; it then falls back to 1.
  return u * u * ((s + 1) * u + s) + 1;
}

double EaseSineOut::ease(double t) const {
  if (t >= 1.0) return 1.0;
  return std::sin(t * M_PI / 2);
}

// --- Tagged running ---

void stopAllActionsByTag(Node& node, int tag) {
  if (tag == kInvalidTag) return;
  while (node.getActionByTag(tag)) node.stopActionByTag(tag);
}

Action* runActionReplacing(Node& node, ActionPtr action, int tag) {
  // Runs before the null check, so a null action just clears the tag. With kInvalidTag nothing is
  // stopped.
  stopAllActionsByTag(node, tag);
  if (!action) return nullptr;
  action->setTag(tag);
  return node.runAction(std::move(action));
}

}  // namespace engine
