// A scrolling view: an inner container larger than the view, moved by drags
// and clipped to the view. Children added to the view go into the container.
//
// The offset is the inner container's position in the view: vertically 0
// shows the bottom of the container and the top-most offset is
// view height - container height (a negative number); horizontally 0 shows
// the left edge and view width - container width the right edge.
#pragma once
#include "engine/drawables.h"
#include "ui/layout.h"

namespace ui {

class ScrollView : public Layout {
 public:
  using Ptr = std::shared_ptr<ScrollView>;
  enum class Direction { Vertical, Horizontal, Both };
  // Movement under this many points is a tap on a child, not a drag.
  static constexpr float kDragThreshold = 8;

  ScrollView();
  static Ptr create() { return std::make_shared<ScrollView>(); }
  const char* getDescription() const override { return "ScrollView"; }

  void setDirection(Direction d);
  Direction getDirection() const { return dir_; }
  void setBounceEnabled(bool on) { bounce_ = on; }
  bool isBounceEnabled() const { return bounce_; }

  // At least the view's size each way; the offset is kept (within range).
  void setInnerContainerSize(engine::Size s);
  engine::Size getInnerContainerSize() const { return inner_->getContentSize(); }
  Layout* getInnerContainer() const { return inner_.get(); }
  // Clamped to the range above.
  void setInnerContainerPosition(engine::Vec2 p);
  engine::Vec2 getInnerContainerPosition() const { return inner_->getPosition(); }
  // The lowest allowed offsets (top-most vertically, right-most horizontally).
  float minOffsetY() const;
  float minOffsetX() const;

  void jumpToTop();
  void jumpToBottom();
  void jumpToLeft();
  void jumpToRight();
  bool isDragging() const { return dragging_; }

  engine::Node* contentParent() override { return inner_.get(); }
  // Touches on the view itself: it drags first, and a drag it takes is not offered to outer views.
  bool onTouch(engine::TouchPhase phase, const engine::Touch& touch) override;
  void setClippingEnabled(bool on) override { clipView_->setClippingEnabled(on); }
  bool isClippingEnabled() const override { return clipView_->isClippingEnabled(); }

 protected:
  Widget::Ptr createCloneInstance() const override { return std::make_shared<ScrollView>(); }
  void copySpecialProperties(const Widget& from) override;
  void onSizeChanged() override;
  bool interceptTouchEvent(engine::TouchPhase phase, Widget* sender, const engine::Touch& touch) override;
  // A touch that ended without a drag (a tap on the view or on a child).
  virtual void onTap(Widget* sender, const engine::Touch& touch) {}
  engine::Vec2 clamp(engine::Vec2 p) const;
  // Moves the container within range without it counting as a chosen offset.
  void placeInner(engine::Vec2 p);
  // The offset was chosen (written, jumped to or dragged to).
  virtual void offsetChosen() {}

 private:
  // Returns whether this view drags with the touch (and so keeps it from outer views).
  bool drag(engine::TouchPhase phase, Widget* sender, const engine::Touch& t);
  bool canScroll() const;

  engine::ClippingRect::Ptr clipView_;
  Layout::Ptr inner_;
  Direction dir_ = Direction::Vertical;
  bool bounce_ = false;
  bool tracking_ = false;
  bool dragging_ = false;
  engine::Vec2 startTouch_, startOffset_;
};

}  // namespace ui
