// A director on a manual clock with a running scene, for engine tests.
#pragma once
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/touch.h"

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
};

}  // namespace engine_test
