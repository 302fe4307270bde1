#include "engine/director.h"

#include <cmath>
#include <iostream>

#include "engine/renderer.h"
#include "engine/touch.h"
#include "util/log.h"

namespace engine {

Director::Director(util::Clock& clock) : clock_(clock) {
  touches_ = new TouchDispatcher(*this);
  scheduler_.setErrorHook([this](const std::string& e) { reportError(e); });
}

Director::~Director() {
  // Scenes may be held elsewhere and outlive the director: they must not keep its address.
  for (auto& s : stack_) {
    if (s->isRunning()) s->onExit();
    s->setDirectorRecursive(nullptr);
  }
  stack_.clear();
  // Nodes still listed (none should be: leaving the stage unlists them) forget this director.
  for (Node* n : actionNodes_)
    if (n) {
      n->listedIn_ = nullptr;
      n->listSlot_ = Node::kNotListed;
    }
  for (Node* n : setAside_) {
    if (n->hiddenBy_) --n->hiddenBy_->hidesSetAside_;
    n->hiddenBy_ = nullptr;
    n->setAside_ = false;
    n->listedIn_ = nullptr;
    n->listSlot_ = Node::kNotListed;
  }
  delete touches_;
}

TouchDispatcher& Director::touches() { return *touches_; }

void Director::setWinSize(Size s) {
  winSize_ = s;
  for (auto& sc : stack_) sc->setContentSize(s);
}

void Director::setErrorHook(ErrorHook h) { errorHook_ = std::move(h); }

void Director::reportError(const std::string& what) {
  if (errorHook_) {
    try {
      errorHook_(what);
      return;
    } catch (...) {
      // The hook itself failed; fall through to the console.
    }
  }
  util::flushLog();
  std::cerr << "unhandled error: " << what << '\n';
}

void Director::setScene(Scene::Ptr s, bool keepOld) {
  if (!stack_.empty()) {
    Scene::Ptr old = stack_.back();
    if (old->isRunning()) old->onExit();
    if (!keepOld) {
      old->setDirectorRecursive(nullptr);
      stack_.pop_back();
      // Replaced by an action's callback: the scene outlives that node's step.
      Node::holdWhileStepping(std::move(old));
    }
  }
  if (!s) return;
  s->setContentSize(winSize_);
  stack_.push_back(s);
  s->setDirectorRecursive(this);
  s->onEnter();
}

void Director::runWithScene(Scene::Ptr s) { setScene(std::move(s), false); }
void Director::replaceScene(Scene::Ptr s) { setScene(std::move(s), false); }
void Director::pushScene(Scene::Ptr s) { setScene(std::move(s), true); }

void Director::popScene() {
  if (stack_.empty()) return;
  Scene::Ptr old = stack_.back();
  if (old->isRunning()) old->onExit();
  old->setDirectorRecursive(nullptr);
  stack_.pop_back();
  Node::holdWhileStepping(std::move(old));
  if (!stack_.empty()) {
    stack_.back()->setDirectorRecursive(this);
    stack_.back()->onEnter();
  }
}

Scene* Director::getRunningScene() const { return stack_.empty() ? nullptr : stack_.back().get(); }
Scene::Ptr Director::getRunningScenePtr() const { return stack_.empty() ? nullptr : stack_.back(); }

void Director::listActionNode(Node* n) {
  if (n->listedIn_ == this) return;
  if (n->listedIn_) n->listedIn_->unlistActionNode(n);
  n->listedIn_ = this;
  n->listSlot_ = actionNodes_.size();
  actionNodes_.push_back(n);
  // Nodes that come and go between frames must not grow the list without end.
  if (!steppingActions_ && freeSlots_ > 64 && freeSlots_ > actionNodes_.size() / 2) closeActionListHoles();
}

void Director::unlistActionNode(Node* n) {
  if (n->listedIn_ != this) return;
  if (n->setAside_) {
    takeBackFromWaiting(n);
    n->listedIn_ = nullptr;
    n->listSlot_ = Node::kNotListed;
    return;
  }
  if (n->listSlot_ < actionNodes_.size() && actionNodes_[n->listSlot_] == n) {
    actionNodes_[n->listSlot_] = nullptr;
    ++freeSlots_;
  }
  n->listedIn_ = nullptr;
  n->listSlot_ = Node::kNotListed;
}

void Director::setAside(Node* n, Node* hiddenBy) {
  if (n->listedIn_ != this || n->setAside_ || !hiddenBy) return;
  if (n->listSlot_ < actionNodes_.size() && actionNodes_[n->listSlot_] == n) {
    actionNodes_[n->listSlot_] = nullptr;
    ++freeSlots_;
  }
  n->setAside_ = true;
  n->hiddenBy_ = hiddenBy;
  ++hiddenBy->hidesSetAside_;
  n->listSlot_ = setAside_.size();
  setAside_.push_back(n);
}

void Director::takeBackFromWaiting(Node* n) {
  // Off the waiting list (the last one takes its place); the caller lists it anew or not at all.
  size_t slot = n->listSlot_;
  if (slot < setAside_.size() && setAside_[slot] == n) {
    setAside_[slot] = setAside_.back();
    setAside_[slot]->listSlot_ = slot;
    setAside_.pop_back();
  }
  if (n->hiddenBy_) --n->hiddenBy_->hidesSetAside_;
  n->hiddenBy_ = nullptr;
  n->setAside_ = false;
  n->listSlot_ = Node::kNotListed;
}

void Director::takeBackShown() {
  if (!setAsideShown_) return;
  setAsideShown_ = false;
  for (size_t i = setAside_.size(); i-- > 0;) {
    if (i >= setAside_.size()) continue;
    Node* n = setAside_[i];
    if (!n->hiddenBy_ || !n->hiddenBy_->visible_) continue;
    // Its hiding node is shown; another ancestor may still hide it, which the
    // node finds in its next step and is set aside again, waiting for that one.
    takeBackFromWaiting(n);
    n->listedIn_ = nullptr;
    listActionNode(n);
  }
}

void Director::closeActionListHoles() {
  if (freeSlots_ == 0) return;
  size_t out = 0;
  for (Node* n : actionNodes_) {
    if (!n) continue;
    n->listSlot_ = out;
    actionNodes_[out++] = n;
  }
  actionNodes_.resize(out);
  freeSlots_ = 0;
}

void Director::prefetchNode(const Node* n) {
  if (!n) return;
  __builtin_prefetch(&n->sole_);
  __builtin_prefetch(&n->setAside_);
}

void Director::stepActions(double dt) {
  // Only the nodes listed when the frame began: one that joins during the
  // frame got its actions in it, and they first step in the next one.
  // Nodes shown since the last frame (by a timer, a touch) step in this one.
  takeBackShown();
  steppingActions_ = true;
  size_t count = actionNodes_.size();
  if (count > 0) prefetchNode(actionNodes_[0]);
  if (count > 1) prefetchNode(actionNodes_[1]);
  for (size_t i = 0; i < count; ++i) {
    Node* n = actionNodes_[i];
    // Asked for ahead, while this node steps: the node after next (its step's
    // fields), and the next one's action, whose node was asked for a step ago.
    // Each node and each action lies in memory of its own.
    if (i + 2 < count) prefetchNode(actionNodes_[i + 2]);
    if (i + 1 < count) {
      if (const Node* next = actionNodes_[i + 1]) {
        if (const Action* a = next->sole_) __builtin_prefetch(a);
      }
    }
    if (!n) continue;  // its actions ended, or it left the stage, earlier this frame
    try {
      n->stepActions(dt, frame_);
    } catch (const std::exception& e) {
      reportError(e.what());
    } catch (...) {
      reportError("unknown error");
    }
  }
  steppingActions_ = false;
  closeActionListHoles();
}

void Director::tick() {
  double t = clock_.elapsed();
  double dt = lastTime_ < 0 ? 0 : t - lastTime_;
  if (dt < 0) dt = 0;
  lastTime_ = t;
  lastDt_ = dt;
  ++frame_;
  scheduler_.update(dt, frame_);
  stepActions(dt);
  if (renderer_) {
    if (Scene* s = getRunningScene()) renderer_->draw(*s);
  }
}

void advance(Director& d, util::ManualClock& clock, double seconds, double frame) {
  if (frame <= 0) frame = 1.0 / 60.0;
  // The first frame of a director only sets its time base.
  if (d.frameNumber() == 0) d.tick();
  double left = seconds;
  while (left > 1e-12) {
    double step = left < frame ? left : frame;
    clock.advanceBy(step);
    d.tick();
    left -= step;
  }
}

}  // namespace engine
