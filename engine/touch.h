// Touch dispatch. A touch goes first to the raw listeners (in priority order,
// lower first), which see every touch without taking it, then to the
// front-most visible node on the running scene that takes touches and is hit.
// That node then gets the moves and the end of the touch. A node that answers
// false to Began declines it, and the next hit node behind is asked.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/node.h"

namespace engine {

class Director;

class TouchDispatcher {
 public:
  using RawListener = std::function<void(TouchPhase, const Touch&)>;
  using ListenerId = uint64_t;

  explicit TouchDispatcher(Director& d) : director_(d) {}

  ListenerId addRawListener(RawListener fn, int priority = -1);
  void removeRawListener(ListenerId id);

  // Window-space events (design points, y up).
  void touchBegan(int id, Vec2 p);
  void touchMoved(int id, Vec2 p);
  void touchEnded(int id, Vec2 p);
  void touchCancelled(int id, Vec2 p);
  // Convenience for scripts and tests: a touch that begins and ends at p.
  void tap(Vec2 p);

  // The node a touch at p would go to, or null.
  Node* hitNode(Vec2 p) const;

 private:
  struct Raw {
    ListenerId id;
    int priority;
    RawListener fn;
  };
  struct Active {
    std::weak_ptr<Node> target;
    Touch touch;
  };
  void raw(TouchPhase ph, const Touch& t);
  bool deliver(Node* n, TouchPhase ph, const Touch& t);  // the node's answer
  // An end or a cancel: the touch is forgotten before anyone hears of it.
  void finish(int id, Vec2 p, TouchPhase phase);

  Director& director_;
  std::vector<Raw> raw_;
  ListenerId nextId_ = 1;
  std::map<int, Active> active_;
};

}  // namespace engine
