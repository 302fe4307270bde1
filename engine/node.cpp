#include "engine/node.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/action.h"
#include "engine/director.h"

namespace engine {

namespace {
// Attachment stamps only need to be increasing within one parent; a counter
// per process is enough and holds no game state.
uint64_t nextArrival() {
  static uint64_t counter = 0;
  return ++counter;
}
}  // namespace

namespace {
std::atomic<uint64_t> shownChanges{1};

// While a node steps its actions, what its callbacks let go of (nodes taken
// off the stage, actions stopped, the scene replaced) is held here and let go
// when that step ends: the node being stepped and the action inside its step
// stay alive without a reference taken for every step of every frame.
struct StepHold {
  int depth = 0;
  std::vector<Node::Ptr> nodes;
  std::vector<std::shared_ptr<Action>> actions;
};
thread_local StepHold stepHold;

struct Stepping {
  Stepping() { ++stepHold.depth; }
  ~Stepping() {
    if (--stepHold.depth > 0) return;
    // Nothing is held from here on: what these destructors let go of goes at once.
    stepHold.actions.clear();
    stepHold.nodes.clear();
  }
};
}  // namespace

void Node::holdWhileStepping(Ptr node) {
  if (stepHold.depth > 0 && node)
    stepHold.nodes.push_back(std::move(node));
}

void Node::holdWhileStepping(std::shared_ptr<Action> action) {
  if (stepHold.depth > 0 && action)
    stepHold.actions.push_back(std::move(action));
}

void Node::noteShownChange() { shownChanges.fetch_add(1, std::memory_order_relaxed); }

Node::Node() = default;

Node::~Node() {
  if (listedIn_) listedIn_->unlistActionNode(this);
  // Nodes leave the stage before their hiding node can go, so none should
  // wait for this one; if one does, it goes back to the running list.
  if (hidesSetAside_ > 0 && director_) {
    director_->setAsideShown_ = true;
    visible_ = true;
    director_->takeBackShown();
  }
  for (auto& a : actions_) a->stop();
  for (auto& c : children_) c->parent_ = nullptr;
}

void Node::addChild(Ptr child) {
  int z = child ? child->localZ_ : 0;
  int tag = child ? child->tag_ : kInvalidTag;
  addChild(std::move(child), z, tag);
}

void Node::addChild(Ptr child, int localZ) {
  int tag = child ? child->tag_ : kInvalidTag;
  addChild(std::move(child), localZ, tag);
}

void Node::addChild(Ptr child, int localZ, int tag) {
  if (!child || child.get() == this) return;
  if (child->parent_) child->removeFromParent(false);
  child->parent_ = this;
  child->localZ_ = localZ;
  child->tag_ = tag;
  child->arrival_ = nextArrival();
  children_.push_back(child);
  childrenDirty_ = true;
  if (running_) {
    child->setDirectorRecursive(director_);
    child->onEnter();
  }
}

void Node::setLocalZOrder(int z) {
  localZ_ = z;
  if (parent_) parent_->childrenDirty_ = true;
}

void Node::sortChildren() const {
  if (!childrenDirty_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Ptr& a, const Ptr& b) {
    if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
    return a->arrival_ < b->arrival_;
  });
  childrenDirty_ = false;
}

const std::vector<Node::Ptr>& Node::getChildren() const {
  sortChildren();
  return children_;
}

void Node::cleanupRecursive() {
  stopAllActions();
  for (auto& c : children_) c->cleanupRecursive();
}

void Node::detachChild(size_t index, bool cleanup) {
  Ptr child = children_[index];  // keep alive until we are done with it
  children_.erase(children_.begin() + static_cast<long>(index));
  if (child->running_) child->onExit();
  if (cleanup) child->cleanupRecursive();
  child->setDirectorRecursive(nullptr);
  child->parent_ = nullptr;
  holdWhileStepping(std::move(child));
}

void Node::removeFromParent(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  // Searched from the end: the child added last is the one most often taken
  // away (a list emptied from its end), and is then found at once.
  for (size_t i = children_.size(); i-- > 0;) {
    if (children_[i].get() == child) {
      detachChild(i, cleanup);
      return;
    }
  }
}

void Node::removeChildByTag(int tag, bool cleanup) {
  if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
  while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

Node* Node::getChildByTag(int tag) const {
  if (tag == kInvalidTag) return nullptr;
  for (auto& c : children_)
    if (c->tag_ == tag) return c.get();
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (auto& c : getChildren())
    if (c->name_ == name) return c.get();
  return nullptr;
}

Node* Node::findByName(const std::string& name) {
  if (name_ == name) return this;
  for (auto& c : getChildren())
    if (Node* f = c->findByName(name)) return f;
  return nullptr;
}

Affine Node::nodeToParentTransform() const {
  Size s = getContentSize();
  float ax = anchor_.x * s.width, ay = anchor_.y * s.height;
  // Rotation is clockwise on screen with y up, hence the negative angle.
  double rad = -static_cast<double>(rotation_) * M_PI / 180.0;
  float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
  Affine t;
  t.a = cs * scaleX_;
  t.b = sn * scaleX_;
  t.c = -sn * scaleY_;
  t.d = cs * scaleY_;
  t.tx = position_.x - (t.a * ax + t.c * ay);
  t.ty = position_.y - (t.b * ax + t.d * ay);
  return t;
}

Affine Node::nodeToWorldTransform() const {
  Affine t = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->nodeToParentTransform());
  return t;
}

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return nodeToWorldTransform().inverse().apply(world); }

Rect Node::getBoundingBox() const {
  Affine::Extent e = nodeToParentTransform().extent(getContentSize());
  return {e.minX, e.minY, e.maxX - e.minX, e.maxY - e.minY};
}

bool Node::hitTest(Vec2 world) const {
  Vec2 local = convertToNodeSpace(world);
  Size s = getContentSize();
  return local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height;
}

uint8_t Node::getDisplayedOpacity() const {
  unsigned op = opacity_;
  const Node* n = this;
  while (n->parent_ && n->parent_->cascadeOpacity_) {
    n = n->parent_;
    op = op * n->opacity_ / 255;
  }
  return static_cast<uint8_t>(op);
}

bool Node::isEffectivelyVisible() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

void Node::setDirectorRecursive(Director* d) {
  director_ = d;
  for (auto& c : children_) c->setDirectorRecursive(d);
}

void Node::updateActionListing() {
  // Every change to the actions comes through here.
  sole_ = actions_.size() == 1 ? actions_.front().get() : nullptr;
  bool listed = running_ && director_ && !actions_.empty();
  // Its actions changed, or its stage: it runs again, and is set aside anew
  // by its next step if they all still wait.
  if (setAside_ && listedIn_) listedIn_->unlistActionNode(this);
  if (listed && listedIn_ != director_)
    director_->listActionNode(this);
  else if (!listed && listedIn_)
    listedIn_->unlistActionNode(this);
}

void Node::onEnter() {
  running_ = true;
  lookedAt_ = 0;  // under a new parent, perhaps: look again
  updateActionListing();
  // Time on stage counts from now: attached during a frame (by a timer
  // callback), the node's actions first step in the next frame, as if run now.
  if (director_) {
    uint64_t f = director_->frameNumber();
    for (auto& a : actions_)
      if (a->startFrame_ < f) a->startFrame_ = f;
  }
  // Copy: an onEnter override may change the children.
  auto kids = children_;
  for (auto& c : kids)
    if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
  running_ = false;
  updateActionListing();
  auto kids = children_;
  for (auto& c : kids)
    if (c->parent_ == this && c->running_) c->onExit();
}

Action* Node::runAction(std::shared_ptr<Action> action) {
  if (!action) return nullptr;
  action->startWithTarget(this);
  // An action started during a frame first steps in the next one, so a delay
  // of 0 fires at the next frame and never at once.
  action->startFrame_ = director_ ? director_->frameNumber() : 0;
  actions_.push_back(action);
  updateActionListing();
  return action.get();
}

void Node::stopAllActions() {
  auto acts = std::move(actions_);
  actions_.clear();
  updateActionListing();
  for (auto& a : acts) a->stop();
  for (auto& a : acts) holdWhileStepping(std::move(a));
}

void Node::stopAction(Action* action) {
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (actions_[i].get() == action) {
      auto a = std::move(actions_[i]);
      actions_.erase(actions_.begin() + static_cast<long>(i));
      updateActionListing();
      a->stop();
      holdWhileStepping(std::move(a));
      return;
    }
  }
}

void Node::stopActionByTag(int tag) {
  if (tag == kInvalidTag) return;
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (actions_[i]->getTag() == tag) {
      auto a = std::move(actions_[i]);
      actions_.erase(actions_.begin() + static_cast<long>(i));
      updateActionListing();
      a->stop();
      holdWhileStepping(std::move(a));
      return;
    }
  }
}

Action* Node::getActionByTag(int tag) const {
  for (auto& a : actions_)
    if (a->getTag() == tag) return a.get();
  return nullptr;
}

size_t Node::getNumberOfRunningActions() const { return actions_.size(); }

void Node::noteSetAsideShown() {
  if (director_) director_->setAsideShown_ = true;
}

Node* Node::hiddenBy() {
  for (Node* n = this; n; n = n->parent_)
    if (!n->visible_) return n;
  return nullptr;
}

bool Node::shownAt(uint64_t changes) {
  if (lookedAt_ != changes) {
    lookedShown_ = isEffectivelyVisible();
    lookedAt_ = changes;
  }
  return lookedShown_;
}

void Node::stepActions(double dt, uint64_t frame) {
  if (Action* a = sole_) {
    // The usual case (a loop, a timer, a sequence), the steps below in line
    // and without reading the list's own memory.
    if (a->onlyWhileShown_ && !shownAt(shownChanges.load(std::memory_order_relaxed))) {
      if (listedIn_ && !setAside_) listedIn_->setAside(this, hiddenBy());
      return;
    }
    if (a->startFrame_ >= frame && frame != 0) return;  // started in this frame
    Stepping stepping;
    bool done;
    a->stepDone(dt, done);
    // Its step may have stopped it, or run others beside it.
    if (done && !actions_.empty() && actions_.front().get() == a) {
      std::shared_ptr<Action> done = std::move(actions_.front());
      actions_.erase(actions_.begin());
      updateActionListing();
      done->stop();
      holdWhileStepping(std::move(done));
    }
    return;
  }
  if (actions_.empty()) return;
  const uint64_t changes = shownChanges.load(std::memory_order_relaxed);
  auto waitsHidden = [&](const Action& a) { return a.onlyWhileShown_ && !shownAt(changes); };
  // The usual hidden case: nothing but such actions, so nothing to do until
  // the node hiding it is shown again.
  if (std::all_of(actions_.begin(), actions_.end(), [&](const auto& a) { return waitsHidden(*a); })) {
    if (listedIn_ && !setAside_) listedIn_->setAside(this, hiddenBy());
    return;
  }
  auto waiting = [frame](const Action& a) { return a.startFrame_ >= frame && frame != 0; };
  // An action may remove this node from its parent or stop its own actions:
  // what they let go of is held until this step ends.
  Stepping stepping;
  auto stepOne = [&](Action* a) {
    if (waiting(*a) || waitsHidden(*a)) return;
    bool done;
    a->stepDone(dt, done);
    if (done) {
      auto it = std::find_if(actions_.begin(), actions_.end(), [a](const auto& p) { return p.get() == a; });
      if (it != actions_.end()) {
        std::shared_ptr<Action> done = std::move(*it);
        actions_.erase(it);
        updateActionListing();
        done->stop();
        holdWhileStepping(std::move(done));
      }
    }
  };
  // The actions as the step found them, by address and without a copy of the
  // list (this runs for every listed node each frame): one stopped by an
  // earlier action is no longer in the list and is skipped; one run meanwhile
  // started in this frame and waits, even at the address of a stopped one
  // (held until the step ends, a stopped action's address is not reused).
  constexpr size_t kOnStack = 8;
  const Action* onStack[kOnStack];
  std::vector<const Action*> onHeap;
  const size_t count = actions_.size();
  const Action** found = onStack;
  if (count > kOnStack) {
    onHeap.resize(count);
    found = onHeap.data();
  }
  for (size_t i = 0; i < count; ++i) found[i] = actions_[i].get();
  for (size_t i = 0; i < count; ++i) {
    if (!running_) break;  // detached by an earlier action: the rest waits
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](const auto& a) { return a.get() == found[i]; });
    if (it == actions_.end()) continue;
    stepOne(it->get());
  }
}

}  // namespace engine
