#include "engine/touch.h"

#include <algorithm>
#include <exception>

#include "engine/director.h"

namespace engine {

TouchDispatcher::ListenerId TouchDispatcher::addRawListener(RawListener fn, int priority) {
  Raw r{nextId_++, priority, std::move(fn)};
  raw_.push_back(std::move(r));
  std::stable_sort(raw_.begin(), raw_.end(), [](const Raw& a, const Raw& b) { return a.priority < b.priority; });
  return nextId_ - 1;
}

void TouchDispatcher::removeRawListener(ListenerId id) {
  raw_.erase(std::remove_if(raw_.begin(), raw_.end(), [id](const Raw& r) { return r.id == id; }), raw_.end());
}

void TouchDispatcher::raw(TouchPhase ph, const Touch& t) {
  auto copy = raw_;  // a listener may remove itself
  for (auto& r : copy) {
    try {
      r.fn(ph, t);
    } catch (const std::exception& e) {
      director_.reportError(e.what());
    } catch (...) {
      director_.reportError("unknown error");
    }
  }
}

bool TouchDispatcher::deliver(Node* n, TouchPhase ph, const Touch& t) {
  if (!n) return false;
  auto keep = n->self();
  try {
    return n->onTouch(ph, t);
  } catch (const std::exception& e) {
    director_.reportError(e.what());
  } catch (...) {
    director_.reportError("unknown error");
  }
  // A node that failed on its touch still owns it: passing it on would let
  // the node behind act on a touch meant for this one.
  return true;
}

// Front-most first, the reverse of drawing order: children of z >= 0 (later
// ones first), then the node itself, then its children of negative z, which
// are drawn behind it. With `all`, every hit node is collected in that order;
// otherwise the search stops at the first.
static bool findHits(Node* n, Vec2 p, std::vector<Node::Ptr>& out, bool all) {
  if (!n->isVisible()) return false;
  const auto& kids = n->getChildren();
  auto it = kids.rbegin();
  for (; it != kids.rend() && (*it)->getLocalZOrder() >= 0; ++it)
    if (findHits(it->get(), p, out, all) && !all) return true;
  if (n->isTouchTarget() && n->hitTest(p)) {
    out.push_back(n->self());
    if (!all) return true;
  }
  for (; it != kids.rend(); ++it)
    if (findHits(it->get(), p, out, all) && !all) return true;
  return !out.empty();
}

Node* TouchDispatcher::hitNode(Vec2 p) const {
  Scene* s = director_.getRunningScene();
  if (!s) return nullptr;
  std::vector<Node::Ptr> hits;
  findHits(s, p, hits, false);
  return hits.empty() ? nullptr : hits.front().get();
}

void TouchDispatcher::touchBegan(int id, Vec2 p) {
  // The window system lost this touch's release: the old one is cancelled so
  // its node does not stay pressed.
  if (active_.count(id)) touchCancelled(id, active_[id].touch.location);
  Touch t;
  t.id = id;
  t.location = t.previous = t.startLocation = p;
  raw(TouchPhase::Began, t);
  Active a;
  a.touch = t;
  // The front-most node that takes the touch wins; one that declines it
  // (false from Began) lets it pass to the next node behind.
  std::vector<Node::Ptr> hits;
  if (Scene* s = director_.getRunningScene()) {
    try {
      findHits(s, p, hits, true);
    } catch (const std::exception& e) {
      director_.reportError(e.what());
    } catch (...) {
      director_.reportError("unknown error");
    }
  }
  for (auto& n : hits) {
    if (deliver(n.get(), TouchPhase::Began, t)) {
      a.target = n;
      break;
    }
  }
  active_[id] = a;
}

void TouchDispatcher::touchMoved(int id, Vec2 p) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  Touch& t = it->second.touch;
  t.previous = t.location;
  t.location = p;
  Touch copy = t;
  auto target = it->second.target.lock();
  raw(TouchPhase::Moved, copy);
  if (target) deliver(target.get(), TouchPhase::Moved, copy);
}

void TouchDispatcher::touchEnded(int id, Vec2 p) { finish(id, p, TouchPhase::Ended); }

void TouchDispatcher::touchCancelled(int id, Vec2 p) { finish(id, p, TouchPhase::Cancelled); }

void TouchDispatcher::finish(int id, Vec2 p, TouchPhase phase) {
  auto it = active_.find(id);
  if (it == active_.end()) return;
  Touch t = it->second.touch;
  t.previous = t.location;
  t.location = p;
  auto target = it->second.target.lock();
  active_.erase(it);
  raw(phase, t);
  if (target) deliver(target.get(), phase, t);
}

void TouchDispatcher::tap(Vec2 p) {
  touchBegan(0, p);
  touchEnded(0, p);
}

}  // namespace engine
