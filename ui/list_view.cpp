#include "ui/list_view.h"

#include <algorithm>

namespace ui {

ListView::ListView() { setDirection(Direction::Vertical); }

void ListView::setItemsMargin(float m) {
  margin_ = m;
  relayout();
}

void ListView::setGravity(Gravity g) {
  gravity_ = g;
  relayout();
}

void ListView::addChild(engine::Node::Ptr child, int localZ, int tag) {
  auto w = std::dynamic_pointer_cast<Widget>(child);
  if (!w) {
    // Not a widget (an effect sprite): it goes into the container without being an item.
    ScrollView::addChild(std::move(child), localZ, tag);
    return;
  }
  w->setLocalZOrder(localZ);
  w->setTag(tag);
  pushBackCustomItem(std::move(w));
}

void ListView::removeChild(engine::Node* child, bool cleanup) {
  long i = getIndex(dynamic_cast<Widget*>(child));
  if (i >= 0)
    removeItem(static_cast<size_t>(i), cleanup);
  else
    ScrollView::removeChild(child, cleanup);
}

void ListView::pushBackCustomItem(Widget::Ptr item) { insertCustomItem(std::move(item), items_.size()); }

void ListView::insertCustomItem(Widget::Ptr item, size_t index) {
  if (!placeItem(item, index)) return;
  relayout();
}

void ListView::pushBackCustomItems(std::vector<Widget::Ptr> items) {
  bool any = false;
  for (auto& item : items) any = placeItem(std::move(item), items_.size()) || any;
  if (any) relayout();
}

bool ListView::placeItem(Widget::Ptr item, size_t index) {
  if (!item) return false;
  if (item->getParent() == getInnerContainer()) {
    // Only a row already in the list can be an item already: one added
    // again moves. A new row skips the search.
    auto old = std::find(items_.begin(), items_.end(), item);
    if (old != items_.end()) items_.erase(old);
  } else {
    item->removeFromParent(false);
    getInnerContainer()->Node::addChild(item, item->getLocalZOrder(), item->getTag());
  }
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<long>(index), std::move(item));
  return true;
}

void ListView::pushBackDefaultItem() { insertDefaultItem(items_.size()); }

void ListView::insertDefaultItem(size_t index) {
  if (model_) insertCustomItem(model_->clone(), index);
}

void ListView::replaceItem(size_t index, Widget::Ptr item) {
  if (index >= items_.size() || !item) return;
  Widget::Ptr old = items_[index];
  if (old == item) return;
  auto dup = std::find(items_.begin(), items_.end(), item);
  if (dup != items_.end()) return;  // already an item elsewhere: refuse rather than list it twice
  old->removeFromParent(true);
  item->removeFromParent(false);
  getInnerContainer()->Node::addChild(item, item->getLocalZOrder(), item->getTag());
  items_[index] = std::move(item);
  relayout();
}

void ListView::removeItem(size_t index, bool cleanup) {
  if (index >= items_.size()) return;
  Widget::Ptr item = items_[index];
  items_.erase(items_.begin() + static_cast<long>(index));
  item->removeFromParent(cleanup);
  if (selected_ >= static_cast<long>(items_.size())) selected_ = -1;
  relayout();
}

void ListView::removeLastItem(bool cleanup) {
  if (!items_.empty()) removeItem(items_.size() - 1, cleanup);
}

void ListView::removeAllItems(bool cleanup) {
  auto items = std::move(items_);
  items_.clear();
  // The last first: each is then found and taken at the end of its parent's
  // children, so emptying a long list costs its length, not its square.
  for (auto it = items.rbegin(); it != items.rend(); ++it) (*it)->removeFromParent(cleanup);
  selected_ = -1;
  relayout();
}

Widget* ListView::getItem(size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

long ListView::getIndex(const Widget* item) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].get() == item) return static_cast<long>(i);
  return -1;
}

void ListView::refreshView() { relayout(); }

void ListView::offsetChosen() {
  fromTop_ = getInnerContainerPosition().y + getInnerContainerSize().height - getContentSize().height;
}

// Items keep their place from the top: the part of the list scrolled past
// stays scrolled past when items are added below, change size, or are
// removed and added again.
void ListView::relayout() {
  if (inLayout_) return;
  inLayout_ = true;
  // A row taken away from the list directly is no longer an item.
  items_.erase(std::remove_if(items_.begin(), items_.end(),
                              [&](const Widget::Ptr& w) { return w->getParent() != getInnerContainer(); }),
               items_.end());
  engine::Size view = getContentSize();
  float total = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    total += items_[i]->getContentSize().height * items_[i]->getScaleY();
    if (i + 1 < items_.size()) total += margin_;
  }
  setInnerContainerSize({view.width, total});
  float innerH = getInnerContainerSize().height;
  float cursor = innerH;
  for (auto& it : items_) {
    engine::Size s = it->getContentSize();
    float w = s.width * it->getScaleX(), h = s.height * it->getScaleY();
    engine::Vec2 a = it->getAnchorPoint();
    float left = 0;
    if (gravity_ == Gravity::Center) left = (view.width - w) / 2;
    if (gravity_ == Gravity::Right) left = view.width - w;
    it->setPosition(left + a.x * w, cursor - h + a.y * h);
    cursor -= h + margin_;
  }
  placeInner({0, fromTop_ - innerH + view.height});
  inLayout_ = false;
}

void ListView::onSizeChanged() {
  ScrollView::onSizeChanged();
  relayout();
}

void ListView::onTap(Widget* sender, const engine::Touch& touch) {
  long index = -1;
  for (engine::Node* n = sender; n && index < 0; n = n->getParent())
    if (auto* w = dynamic_cast<Widget*>(n)) index = getIndex(w);
  if (index < 0) {
    // A tap on the list itself: the item under the finger.
    for (size_t i = 0; i < items_.size() && index < 0; ++i)
      if (items_[i]->Node::hitTest(touch.location)) index = static_cast<long>(i);
  }
  if (index < 0) return;
  selected_ = index;
  if (auto fn = onSelect_) fn(this, index);
}

void ListView::copySpecialProperties(const Widget& from) {
  ScrollView::copySpecialProperties(from);
  auto& l = static_cast<const ListView&>(from);
  margin_ = l.margin_;
  gravity_ = l.gravity_;
  model_ = l.model_ ? l.model_->clone() : nullptr;
}

void ListView::cloneChildrenFrom(const Widget& from) {
  auto& l = static_cast<const ListView&>(from);
  std::vector<Widget::Ptr> clones;
  clones.reserve(l.items_.size());
  for (auto& it : l.items_) clones.push_back(it->clone());
  pushBackCustomItems(std::move(clones));
  fromTop_ = l.fromTop_;
  relayout();
}

}  // namespace ui
