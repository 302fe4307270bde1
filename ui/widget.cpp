/*
 * Implements the base widget's sizing, children, pictures, touches and copying. Added children go
 * to contentParent(), while the widget's own drawables are registered in renderers_, which the
 * child look-ups consult to leave them out. A size change runs onSizeChanged(), then re-places
 * children and the widget itself by their margins. A touch phase first passes through propagate(),
 * where an ancestor may end the touch with cancelCurrentTouch(); the hooks and listeners run only
 * if it is still active. clone() builds on the same pieces, copying properties before the look is
 * refreshed and children are added.
 */
#include "ui/widget.h"

#include <algorithm>

#include "engine/drawables.h"

namespace ui {

using engine::Node;
using engine::TouchPhase;

Widget::Widget() { setAnchorPoint({0.5f, 0.5f}); }

// Marks the size as given, after which adoptPictureSize() leaves it alone; setSizeInternal() does
// not touch the mark.
void Widget::setContentSize(engine::Size s) {
  sizeExplicit_ = true;
  setSizeInternal(s);
}

void Widget::setSizeInternal(engine::Size s) {
  const bool same = getContentSize() == s;
  Node::setContentSize(s);
  onSizeChanged();
  // The children's margins follow this widget's size, and each child was placed when it
  // came: a size set again to what it was moves none of them (a rich text sets its size
  // after every element it appends, most of them on the line it had).
  if (!same) doLayout();
  applyLayoutMargin();  // a centred or right-aligned widget moves when its size changes
}

// --- children ---

void Widget::addChild(Node::Ptr child) {
  if (!child) return;
  int z = child->getLocalZOrder(), tag = child->getTag();
  addChild(std::move(child), z, tag);
}

void Widget::addChild(Node::Ptr child, int localZ) {
  if (!child) return;
  int tag = child->getTag();
  addChild(std::move(child), localZ, tag);
}

void Widget::addChild(Node::Ptr child, int localZ, int tag) {
  if (!child) return;
  Node* parent = contentParent();
  Node* raw = child.get();
  // The qualified calls skip the virtual addChild(), so a content parent that is itself a widget
  // takes the child directly instead of redirecting it again.
  if (parent == this)
    Node::addChild(std::move(child), localZ, tag);
  else
    parent->Node::addChild(std::move(child), localZ, tag);
  // Margins need the parent's size, so they are applied once the child is in place. The raw
  // pointer was taken earlier because child has been moved from by now.
  if (auto* w = dynamic_cast<Widget*>(raw)) w->applyLayoutMargin();
}

// Walks the live child list, so match must not add or remove children here.
Node* Widget::findUserChild(const std::function<bool(const Node&)>& match) const {
  Node* cp = const_cast<Widget*>(this)->contentParent();
  auto* cw = dynamic_cast<Widget*>(cp);
  for (auto& c : cp->getChildren())
    if (!(cw && cw->isRenderer(c.get())) && match(*c)) return c.get();
  return nullptr;
}

// Returns shared pointers in a list of its own, so callers can remove children while walking it,
// as removeAllChildren() does.
std::vector<Node::Ptr> Widget::getUserChildren() const {
  Node* cp = const_cast<Widget*>(this)->contentParent();
  auto* cw = dynamic_cast<Widget*>(cp);
  std::vector<Node::Ptr> out;
  for (auto& c : cp->getChildren())
    if (!(cw && cw->isRenderer(c.get()))) out.push_back(c);
  return out;
}

void Widget::removeChild(Node* child, bool cleanup) {
  Node* cp = contentParent();
  if (child && child->getParent() == cp && !(cp == this && isRenderer(child))) cp->removeChild(child, cleanup);
}

void Widget::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

Node* Widget::getChildByTag(int tag) const {
  // The invalid tag matches no child, so removeChildByTag() with it removes nothing.
  if (tag == engine::kInvalidTag) return nullptr;
  return findUserChild([tag](const Node& c) { return c.getTag() == tag; });
}

Node* Widget::getChildByName(const std::string& name) const {
  return findUserChild([&name](const Node& c) { return c.getName() == name; });
}

void Widget::removeAllChildren(bool cleanup) {
  Node* cp = contentParent();
  for (auto& c : getUserChildren()) cp->removeChild(c.get(), cleanup);
}

void Widget::addRenderer(Node::Ptr n, int order) {
  if (!n) return;
  renderers_.push_back(n.get());
  int tag = n->getTag();
  Node::addChild(std::move(n), kRendererZ + order, tag);  // the three-argument form: not redirected
}

// Registered like a renderer, so the holder itself is never listed or removed as a user child, but
// placed at z 0.
void Widget::addContentHolder(Node::Ptr n) {
  if (!n) return;
  renderers_.push_back(n.get());
  int tag = n->getTag();
  Node::addChild(std::move(n), 0, tag);
}

void Widget::removeRenderer(Node* n, bool cleanup) {
  auto it = std::find(renderers_.begin(), renderers_.end(), n);
  if (it == renderers_.end()) return;
  // renderers_ holds raw pointers, so the entry goes before the node can be released.
  renderers_.erase(it);
  Node::removeChild(n, cleanup);
}

bool Widget::isRenderer(const Node* n) const {
  return std::find(renderers_.begin(), renderers_.end(), n) != renderers_.end();
}

// --- pictures ---

bool pictureSize(const std::string& file, engine::Size& out) {
  // A zero width or height counts as unknown, because fitPicture() divides by both.
  const engine::TextureInfo* ti = engine::textureInfo();
  return ti && !file.empty() && ti->pictureSize(file, out) && out.width > 0 && out.height > 0;
}

void Widget::updatePicture(PictureSlot& slot, int order) {
  if (slot.file.empty()) {
    if (slot.node) removeRenderer(slot.node.get());
    slot.node.reset();
    return;
  }
  // Compares the drawable's actual type with the flag: a new file alone reuses the node, and only
  // a switch between plain and nine-slice rebuilds it.
  bool is9 = dynamic_cast<engine::Scale9Sprite*>(slot.node.get()) != nullptr;
  if (slot.node && is9 != slot.scale9) {
    removeRenderer(slot.node.get());
    slot.node.reset();
  }
  if (!slot.node) {
    if (slot.scale9)
      slot.node = std::make_shared<engine::Scale9Sprite>();
    else
      slot.node = std::make_shared<engine::Sprite>();
    addRenderer(slot.node, order);
  }
  if (auto* s9 = dynamic_cast<engine::Scale9Sprite*>(slot.node.get())) {
    s9->setContentSize(getContentSize());
    s9->setTexture(slot.file);
    s9->setCapInsets(slot.capInsets);
  } else if (auto* sp = dynamic_cast<engine::Sprite*>(slot.node.get())) {
    sp->setContentSize(getContentSize());
    sp->setTexture(slot.file);
  }
  slot.node->setColor(getColor());
}

// A nine-slice takes the target size and is scaled only by zoom; a plain sprite keeps its natural
// size and is scaled to fit. For a 50x50 picture in a 200x100 area with zoom 1.1, the scales are
// 4.4 and 2.2, centred at (100, 50) from the origin.
void Widget::fitPicture(PictureSlot& slot, engine::Size size, engine::Vec2 origin) {
  if (!slot.node) return;
  Node& n = *slot.node;
  n.setAnchorPoint({0.5f, 0.5f});
  n.setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
  if (slot.scale9) {
    n.setContentSize(size);
    n.setScale(slot.zoom);
    return;
  }
  engine::Size natural;
  if (pictureSize(slot.file, natural)) {
    n.setContentSize(natural);
    n.setScaleX(size.width / natural.width * slot.zoom);
    n.setScaleY(size.height / natural.height * slot.zoom);
  } else {
    // Unknown picture size: the sprite takes the widget's size (drawn as a placeholder when missing).
    n.setContentSize(size);
    n.setScale(slot.zoom);
  }
}

// Goes through setSizeInternal(), so the size still counts as not given and a later picture can
// change it again.
void Widget::adoptPictureSize(const PictureSlot& slot) {
  engine::Size natural;
  if (!sizeExplicit_ && pictureSize(slot.file, natural) && !(getContentSize() == natural)) setSizeInternal(natural);
}

// --- touches ---

void Widget::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  onPressStateChanged();
}

void Widget::setBright(bool on) {
  if (bright_ == on) return;
  bright_ = on;
  onPressStateChanged();
}

// bright_ plays no part here. isVisible() is asked of this widget alone; the end of a touch also
// checks isEffectivelyVisible() before it clicks.
bool Widget::isTouchTarget() const { return touchEnabled_ && enabled_ && isVisible(); }

// Inside the content rectangle and inside every clipping ancestor, so a row
// scrolled out of a list's view cannot be pressed.
bool Widget::hitTest(engine::Vec2 world) const {
  if (!Node::hitTest(world)) return false;
  for (const Node* p = getParent(); p; p = p->getParent()) {
    auto* clip = dynamic_cast<const engine::ClippingRect*>(p);
    if (clip && clip->isClippingEnabled() && !clip->Node::hitTest(world)) return false;
  }
  return true;
}

void Widget::propagate(TouchPhase phase, const engine::Touch& touch) {
  if (!propagate_ || holdFromAncestors_) return;
  auto keep = self();
  for (Node* p = getParent(); p; p = p->getParent())
    if (auto* w = dynamic_cast<Widget*>(p); w && w->interceptTouchEvent(phase, this, touch)) return;
}

// The flags are settled before the hook and listener run, so a second call from inside them
// returns at once.
void Widget::cancelCurrentTouch() {
  if (!touchActive_) return;
  touchActive_ = false;
  clickLost_ = true;
  takenOver_ = true;
  highlighted_ = false;
  onPressStateChanged();
  onTouchCanceled(lastTouch_);
  // The listener is called through a copy, so it may replace itself while running.
  if (auto fn = touch_) fn(this, TouchEventType::Canceled, lastTouch_);
}

bool Widget::onTouch(TouchPhase phase, const engine::Touch& touch) {
  auto keep = self();  // a listener may take this widget off its parent
  lastTouch_ = touch;
  switch (phase) {
    case TouchPhase::Began: {
      touchActive_ = true;
      takenOver_ = false;
      clickLost_ = false;
      highlighted_ = true;
      onPressStateChanged();
      propagate(phase, touch);
      // An ancestor cancelled the touch during propagate(); Canceled has already gone out, so
      // Began is not sent.
      if (!touchActive_) return true;
      onTouchBegan(touch);
      if (auto fn = touch_) fn(this, TouchEventType::Began, touch);
      return true;
    }
    case TouchPhase::Moved: {
      // Offered to ancestors even after this widget's touch was cancelled, so a scroll view that
      // took it over keeps receiving the movement.
      propagate(phase, touch);
      if (!touchActive_) return true;
      bool inside = hitTest(touch.location);
      // Stays lost until the next Began: sliding off a button and back neither highlights it again
      // nor clicks.
      if (!inside) clickLost_ = true;
      bool hl = inside && !clickLost_;
      if (hl != highlighted_) {
        highlighted_ = hl;
        onPressStateChanged();
      }
      onTouchMoved(touch);
      if (auto fn = touch_) fn(this, TouchEventType::Moved, touch);
      return true;
    }
    case TouchPhase::Ended: {
      propagate(phase, touch);
      takenOver_ = false;
      if (!touchActive_) return true;
      // A widget disabled, hidden or made untouchable while pressed does not click.
      bool inside = !clickLost_ && isTouchTarget() && isEffectivelyVisible() && hitTest(touch.location);
      // Cleared before the callbacks, so cancelCurrentTouch() called from one of them does
      // nothing.
      touchActive_ = false;
      highlighted_ = false;
      onPressStateChanged();
      onTouchEnded(touch, inside);
      if (inside) {
        if (auto fn = touch_) fn(this, TouchEventType::Ended, touch);
        // Read after the touch listener has run, so a click listener replaced there is the one
        // called.
        if (auto fn = click_) fn(this, touch);
      } else {
        if (auto fn = touch_) fn(this, TouchEventType::Canceled, touch);
      }
      return true;
    }
    case TouchPhase::Cancelled: {
      propagate(phase, touch);
      takenOver_ = false;
      if (!touchActive_) return true;
      touchActive_ = false;
      highlighted_ = false;
      onPressStateChanged();
      onTouchCanceled(touch);
      if (auto fn = touch_) fn(this, TouchEventType::Canceled, touch);
      return true;
    }
  }
  return false;
}

// --- margins ---

void Widget::setLayoutMargin(const Margin& m) {
  margin_ = m;
  applyLayoutMargin();
}

// Works with the scaled size and the anchor. With a parent 400 wide, right margin 10, width 100,
// scale 0.5 and anchor 0.5, x is 400 - 10 - 25 = 365, which puts the right edge at 390. An axis
// with no margin set keeps its position.
void Widget::applyLayoutMargin() {
  Node* parent = getParent();
  if (!parent || !margin_.any()) return;
  engine::Size ps = parent->getContentSize();
  engine::Size s = getContentSize();
  float w = s.width * getScaleX(), h = s.height * getScaleY();
  engine::Vec2 a = getAnchorPoint();
  engine::Vec2 p = getPosition();
  if (margin_.left)
    p.x = *margin_.left + a.x * w;
  else if (margin_.right)
    p.x = ps.width - *margin_.right - (1 - a.x) * w;
  if (margin_.bottom)
    p.y = *margin_.bottom + a.y * h;
  else if (margin_.top)
    p.y = ps.height - *margin_.top - (1 - a.y) * h;
  setPosition(p);
}

void Widget::doLayout() {
  // Placing a child moves only that child: the content parent's own list is walked,
  // not a copy of it (a reference taken and let go per child at every size change of
  // every label's rich text).
  findUserChild([](const Node& c) {
    if (auto* w = dynamic_cast<Widget*>(const_cast<Node*>(&c))) w->applyLayoutMargin();
    // Accepting no child keeps the walk going to the last one.
    return false;
  });
}

// --- copies ---

void Widget::copyProperties(const Widget& from) {
  setName(from.getName());
  setTag(from.getTag());
  setLocalZOrder(from.getLocalZOrder());
  setPosition(from.getPosition());
  setAnchorPoint(from.getAnchorPoint());
  setScaleX(from.getScaleX());
  setScaleY(from.getScaleY());
  setRotation(from.getRotation());
  setVisible(from.isVisible());
  setOpacity(from.getOpacity());
  setCascadeOpacityEnabled(from.isCascadeOpacityEnabled());
  setColor(from.getColor());
  touchEnabled_ = from.touchEnabled_;
  enabled_ = from.enabled_;
  bright_ = from.bright_;
  propagate_ = from.propagate_;
  margin_ = from.margin_;
  sizeExplicit_ = from.sizeExplicit_;
  // The base call keeps the sizeExplicit_ just copied and holds back onSizeChanged(), which
  // clone() runs once the subclass's properties are in too.
  Node::setContentSize(from.getContentSize());
}

void Widget::cloneChildrenFrom(const Widget& from) {
  // Children that are not widgets are left out of the copy.
  for (auto& c : from.getUserChildren())
    if (auto* w = dynamic_cast<Widget*>(c.get())) addChild(w->clone(), c->getLocalZOrder(), c->getTag());
}

// The order matters: the size and press hooks need the copied properties, and children come last
// so their margins are applied against the final size. The pressed state, the layout file name and
// the hold on ancestors are not carried over by copyProperties().
Widget::Ptr Widget::clone() const {
  Ptr w = createCloneInstance();
  w->copyProperties(*this);
  w->copySpecialProperties(*this);
  w->onSizeChanged();
  w->onPressStateChanged();
  w->cloneChildrenFrom(*this);
  return w;
}

// --- helpers ---

static Widget* findIn(Node* n, const std::string& name) {
  // Tests the node before its children, so a parent wins over a descendant of the same name. Nodes
  // that are not widgets cannot match but are still searched through, renderers included.
  if (auto* w = dynamic_cast<Widget*>(n); w && w->getName() == name) return w;
  for (auto& c : n->getChildren())
    if (Widget* f = findIn(c.get(), name)) return f;
  return nullptr;
}

Widget* find(Node* root, const std::string& name) { return root ? findIn(root, name) : nullptr; }

// Showing turns touches on even for a widget that had them off before.
void setVisible(Widget* w, bool on) {
  if (!w) return;
  w->setVisible(on);
  w->setTouchEnabled(on);
}

}  // namespace ui
