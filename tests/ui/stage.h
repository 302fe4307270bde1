// A running scene on a manual clock, with touches, for widget tests.
#pragma once
#include "engine/director.h"
#include "engine/touch.h"
#include "util/clock.h"

namespace uitest {

struct Stage {
  util::ManualClock clock;
  engine::Director director{clock};
  engine::Scene::Ptr scene = engine::Scene::create();
  Stage() {
    director.runWithScene(scene);
    director.tick();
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

}  // namespace uitest
