// A director on a manual clock with a running scene, for the engine's and the
// widgets' tests: frames of a chosen length, and touches and drags.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/touch.h"
#include "util/clock.h"

namespace engine_test {

struct Stage {
  util::ManualClock clock;
  engine::Director director{clock};
  engine::Scene::Ptr scene = engine::Scene::create();
  std::vector<std::string> errors;
  Stage() {
    director.setErrorHook([this](const std::string& e) { errors.push_back(e); });
    director.runWithScene(scene);
    director.tick();  // the first frame only sets the time base
  }
  void run(double seconds, double frame = 1.0 / 60.0) { engine::advance(director, clock, seconds, frame); }
  // One frame of exactly dt seconds.
  void frame(double dt) {
    clock.advanceBy(dt);
    director.tick();
  }
  engine::Node::Ptr add(engine::Node::Ptr n = engine::Node::create()) {
    scene->addChild(n);
    return n;
  }
  engine::TouchDispatcher& touches() { return director.touches(); }
  // A touch that begins at a, moves through the given points and ends at the last.
  void drag(engine::Vec2 a, std::initializer_list<engine::Vec2> path) {
    touches().touchBegan(1, a);
    engine::Vec2 last = a;
    for (auto p : path) {
      touches().touchMoved(1, p);
      last = p;
    }
    touches().touchEnded(1, last);
  }
};

}  // namespace engine_test
