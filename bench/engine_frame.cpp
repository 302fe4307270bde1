// One frame's update (timers + actions, no drawing) of a busy screen: 3,000
// nodes in a tree of panels and rows, 500 of them running actions of the
// kinds the game uses (restacking moves, spins, blinks, one-second node
// timers, frame animations), on a manual clock advanced 1/60 s per frame.
#include <benchmark/benchmark.h>

#include "engine/actions_basic.h"
#include "engine/director.h"
#include "engine/sprite_frames.h"

namespace {

using namespace engine;

struct BusyScreen {
  util::ManualClock clock;
  Director director{clock};
  Scene::Ptr scene = Scene::create();
  int callbacks = 0;

  BusyScreen(int nodes, int animated) {
    director.runWithScene(scene);
    Animation anim;
    anim.delayPerFrame = 1.0 / 20;
    for (int i = 0; i < 10; ++i) anim.frames.push_back({"res/effects/new.png", Rect(64.0f * i, 0, 64, 64)});

    // Panels of 49 rows each: 60 panels + 2,940 rows = 3,000 nodes.
    std::vector<Node::Ptr> all;
    int panels = nodes / 50;
    for (int p = 0; p < panels; ++p) {
      auto panel = Node::create();
      panel->setContentSize({640, 960});
      scene->addChild(panel, p % 3);
      all.push_back(panel);
      for (int r = 0; r < 49; ++r) {
        Node::Ptr row = (r % 7 == 0) ? Node::Ptr(Sprite::create()) : Node::create();
        row->setPosition(static_cast<float>(r * 10), static_cast<float>(p * 5));
        row->setContentSize({100, 40});
        panel->addChild(row, r % 5);
        all.push_back(row);
      }
    }
    // Spread the running actions over the tree.
    size_t stride = animated > 0 ? all.size() / static_cast<size_t>(animated) : 1;
    for (int i = 0; i < animated; ++i) {
      Node& n = *all[static_cast<size_t>(i) * stride + 1];
      switch (i % 5) {
        case 0:
          n.runAction(
              RepeatForever::create(seq({MoveBy::create(0.3, {10, 0}), MoveBy::create(0.3, {-10, 0})})));
          break;
        case 1:
          n.runAction(RepeatForever::create(RotateBy::create(1.0, 360)));
          break;
        case 2:
          n.runAction(RepeatForever::create(seq({FadeIn::create(1), FadeOut::create(1)})));
          break;
        case 3:
          n.runAction(RepeatForever::create(seq({delay(1.0), call([this] { ++callbacks; })})));
          break;
        case 4:
          if (dynamic_cast<Sprite*>(&n))
            n.runAction(animateFrames(anim, 0));
          else
            n.runAction(RepeatForever::create(EaseBackOut::create(ScaleTo::create(0.5, 1.2f))));
          break;
      }
    }
    director.tick();
  }

  void frame() {
    clock.advanceBy(1.0 / 60.0);
    director.tick();
  }
};

void BM_EngineFrame(benchmark::State& state) {
  BusyScreen screen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    screen.frame();
    benchmark::DoNotOptimize(screen.callbacks);
  }
  state.counters["nodes"] = static_cast<double>(state.range(0));
  state.counters["actions"] = static_cast<double>(state.range(1));
}
BENCHMARK(BM_EngineFrame)->Args({3000, 500})->Args({3000, 0})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
