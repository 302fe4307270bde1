/*
 * Turns touches and size changes into positions of one inner container. Touches on the view come
 * in through onTouch and those on a child through interceptTouchEvent, and both feed the same drag
 * state, which lasts from Began to Ended or Cancelled. The setters place the container through
 * placeInner, which clamps; setInnerContainerPosition and the jumps then also call offsetChosen,
 * while a resize or a new direction does not.
 */
#include "ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace ui {

ScrollView::ScrollView() {
  setTouchEnabled(true);
  clipView_ = engine::ClippingRect::create({0, 0});
  addContentHolder(clipView_);
  inner_ = Layout::create();
  inner_->setAnchorPoint({0, 0});
  clipView_->addChild(inner_);
}

void ScrollView::setDirection(Direction d) {
  dir_ = d;
  placeInner(getInnerContainerPosition());
}

float ScrollView::minOffsetY() const { return getContentSize().height - inner_->getContentSize().height; }
float ScrollView::minOffsetX() const { return getContentSize().width - inner_->getContentSize().width; }

// The inner min keeps the lower bound at or below 0, as std::clamp needs. A view 300 high with a
// container of 1000 allows y from -700 to 0; with a container of 200 the minimum would be +100, so
// both bounds become 0.
engine::Vec2 ScrollView::clamp(engine::Vec2 p) const {
  p.x = std::clamp(p.x, std::min(0.0f, minOffsetX()), 0.0f);
  p.y = std::clamp(p.y, std::min(0.0f, minOffsetY()), 0.0f);
  if (dir_ == Direction::Vertical) p.x = 0;
  return p;
}

void ScrollView::setInnerContainerSize(engine::Size s) {
  engine::Size v = getContentSize();
  inner_->setContentSize({std::max(s.width, v.width), std::max(s.height, v.height)});
  placeInner(getInnerContainerPosition());
}

void ScrollView::placeInner(engine::Vec2 p) {
  // NaN passes through std::clamp unchanged, since its comparisons are all false, so it has to be
  // replaced before clamping.
  if (std::isnan(p.x)) p.x = 0;
  if (std::isnan(p.y)) p.y = 0;
  inner_->setPosition(clamp(p));
}

void ScrollView::setInnerContainerPosition(engine::Vec2 p) {
  placeInner(p);
  offsetChosen();
}

void ScrollView::jumpToTop() { setInnerContainerPosition({getInnerContainerPosition().x, minOffsetY()}); }
void ScrollView::jumpToBottom() { setInnerContainerPosition({getInnerContainerPosition().x, 0}); }
void ScrollView::jumpToLeft() { setInnerContainerPosition({0, getInnerContainerPosition().y}); }
void ScrollView::jumpToRight() { setInnerContainerPosition({minOffsetX(), getInnerContainerPosition().y}); }

void ScrollView::onSizeChanged() {
  Layout::onSizeChanged();
  // clipView_ is null until the constructor has created it.
  if (!clipView_) return;
  clipView_->setContentSize(getContentSize());
  // Passing the container its own size raises it to the new view size where it is smaller and
  // clamps the offset again.
  setInnerContainerSize(inner_->getContentSize());
}

bool ScrollView::onTouch(engine::TouchPhase phase, const engine::Touch& touch) {
  if (phase == engine::TouchPhase::Began && !hitTest(touch.location)) return false;
  // Holds a reference to the view, because a handler run by Widget::onTouch may drop the last one
  // and the hold flag is still reset afterwards.
  auto keep = self();
  setHoldTouchFromAncestors(drag(phase, this, touch));
  bool taken = Widget::onTouch(phase, touch);
  setHoldTouchFromAncestors(false);
  return taken;
}

bool ScrollView::interceptTouchEvent(engine::TouchPhase phase, Widget* sender, const engine::Touch& touch) {
  if (!isTouchTarget()) return false;
  return drag(phase, sender, touch);
}

// A view whose area fits in it does not take drags (unless it bounces), so a
// list inside a list row leaves them to the outer list.
bool ScrollView::canScroll() const {
  if (bounce_) return true;
  bool v = minOffsetY() < 0, h = minOffsetX() < 0;
  return dir_ == Direction::Vertical ? v : dir_ == Direction::Horizontal ? h : (v || h);
}

// Follows the finger once it has moved past the threshold; from then on the
// child that got the touch no longer clicks. With bounce the container may
// pass its ends while dragged and comes back in range on release.
bool ScrollView::drag(engine::TouchPhase phase, Widget* sender, const engine::Touch& t) {
  switch (phase) {
    case engine::TouchPhase::Began:
      tracking_ = true;
      dragging_ = false;
      // Measured in the view's own space, which stays put while the container moves under the
      // finger.
      startTouch_ = convertToNodeSpace(t.location);
      startOffset_ = getInnerContainerPosition();
      return false;
    case engine::TouchPhase::Moved: {
      if (!tracking_) return false;
      engine::Vec2 d = convertToNodeSpace(t.location) - startTouch_;
      // The locked axis is removed before the threshold test: in a vertical view a move of (30, 5)
      // counts as 5 and starts no drag, while (0, 9) does.
      if (dir_ == Direction::Vertical) d.x = 0;
      if (dir_ == Direction::Horizontal) d.y = 0;
      if (!dragging_ && canScroll() && std::hypot(d.x, d.y) >= kDragThreshold) {
        dragging_ = true;
        if (sender != this)
          sender->cancelCurrentTouch();
        else
          loseClick();
      }
      if (dragging_) {
        engine::Vec2 p = startOffset_ + d;
        inner_->setPosition(bounce_ ? p : clamp(p));
        offsetChosen();
      }
      return dragging_;
    }
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      if (!tracking_) return false;
      bool wasDrag = dragging_;
      // Reset before offsetChosen and onTap run, so those already see isDragging() as false.
      tracking_ = dragging_ = false;
      inner_->setPosition(clamp(inner_->getPosition()));
      if (wasDrag) offsetChosen();
      if (!wasDrag && phase == engine::TouchPhase::Ended) onTap(sender, t);
      return wasDrag;
    }
  }
  return false;
}

void ScrollView::copySpecialProperties(const Widget& from) {
  Layout::copySpecialProperties(from);
  auto& s = static_cast<const ScrollView&>(from);
  dir_ = s.dir_;
  bounce_ = s.bounce_;
  clipView_->setClippingEnabled(s.clipView_->isClippingEnabled());
  clipView_->setContentSize(s.getContentSize());
  inner_->setContentSize(s.inner_->getContentSize());
  // Set directly, so the clone takes over the offset without offsetChosen being called.
  inner_->setPosition(s.inner_->getPosition());
}

}  // namespace ui
