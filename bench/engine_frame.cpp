// One frame's update (timers + actions, no drawing) of a busy screen: 3,000
// nodes in a tree of panels and rows, 500 of them running actions of the
// kinds the game uses (restacking moves, spins, blinks, one-second node
// timers, frame animations), on a manual clock advanced 1/60 s per frame.
// BM_EngineFrameHiddenTabs adds hidden tabs whose sprites loop frame
// animations (the bag's and the equipment's badges and glows while the
// battle tab is shown): those wait while hidden and should cost nothing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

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

// The busy screen beside hidden tabs: range(0) sprites looping a frame
// animation, 50 to a tab, every tab hidden. A node shown or hidden every
// frame elsewhere (a blinking mark, a tip) is part of the game's frames too.
void BM_EngineFrameHiddenTabs(benchmark::State& state) {
  BusyScreen screen(3000, 500);
  Animation anim;
  anim.delayPerFrame = 1.0 / 20;
  for (int i = 0; i < 10; ++i) anim.frames.push_back({"res/effects/glow.png", Rect(64.0f * i, 0, 64, 64)});
  const int loops = static_cast<int>(state.range(0));
  Node::Ptr tab;
  for (int i = 0; i < loops; ++i) {
    if (i % 50 == 0) {
      tab = Node::create();
      tab->setVisible(false);
      screen.scene->addChild(tab);
    }
    auto row = Node::create();
    tab->addChild(row);
    auto badge = Sprite::create();
    row->addChild(badge);
    badge->runAction(animateFrames(anim, 0));
  }
  auto blinking = Node::create();
  screen.scene->addChild(blinking);
  screen.frame();
  bool shown = true;
  for (auto _ : state) {
    shown = !shown;
    blinking->setVisible(shown);
    screen.frame();
    benchmark::DoNotOptimize(screen.callbacks);
  }
  state.counters["hidden loops"] = static_cast<double>(loops);
  state.counters["stepped nodes"] = static_cast<double>(screen.director.actionNodeCount());
}
BENCHMARK(BM_EngineFrameHiddenTabs)->Arg(0)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A quiet frame of the battle tab as a day spends most of its frames: what a
// count of the listed nodes found there (three fighters' idle frame loops, the
// blinking mark, a fighter panel's short sequence, the node timers of four
// hidden screens) and three global timers (every frame, every 0.05 s and
// every second), beside hidden tabs whose loops wait. Nothing else happens,
// so this is the engine's fixed cost of a frame.
void BM_EngineFrameBattleTab(benchmark::State& state) {
  util::ManualClock clock;
  Director director{clock};
  auto scene = Scene::create();
  director.runWithScene(scene);
  int calls = 0;
  Animation idle;
  idle.delayPerFrame = 1.0 / 8;
  for (int i = 0; i < 6; ++i) idle.frames.push_back({"res/fighters/idle.png", Rect(96.0f * i, 0, 96, 96)});
  auto tab = Node::create();
  scene->addChild(tab);
  for (int i = 0; i < 3; ++i) {
    auto fighter = Sprite::create();
    tab->addChild(fighter);
    fighter->runAction(animateFrames(idle, 0));
  }
  auto mark = Sprite::create();
  tab->addChild(mark);
  mark->runAction(loopLooks(seq({FadeTo::create(0.4, 80), FadeTo::create(0.4, 255)})));
  auto panel = Sprite::create();
  tab->addChild(panel);
  std::function<void()> again;
  again = [&] { panel->runAction(seq({ScaleTo::create(0.2, 1.1f), ScaleTo::create(0.2, 1.0f), delay(1.6), call(again)})); };
  again();
  for (int i = 0; i < 4; ++i) {
    auto screen = Node::create();
    screen->setVisible(false);
    scene->addChild(screen);
    screen->runAction(RepeatForever::create(seq({delay(1.0), call([&] { ++calls; })})));
    for (int b = 0; b < 10; ++b) {
      auto badge = Sprite::create();
      screen->addChild(badge);
      badge->runAction(animateFrames(idle, 0));
    }
  }
  director.getScheduler().schedule([&](double) { ++calls; }, 0);
  director.getScheduler().schedule([&](double) { ++calls; }, 0.05);
  director.getScheduler().schedule([&](double) { ++calls; }, 1.0);
  director.tick();
  for (auto _ : state) {
    clock.advanceBy(1.0 / 60.0);
    director.tick();
    benchmark::DoNotOptimize(calls);
  }
  state.counters["stepped nodes"] = static_cast<double>(director.actionNodeCount());
}
BENCHMARK(BM_EngineFrameBattleTab)->Unit(benchmark::kNanosecond);

// The battle tab's quiet frame as a count of a whole day's listed nodes found
// it (every 16th frame: about 14 nodes a frame, each with one action): the
// node timers of four hidden screens (a delay and a call for ever), six
// buttons' badge loops (a frame animation of 0.5 s for ever), the tips mark's
// pulse (two scales for ever) and a fighter's damage number (a move, a delay, a
// fade, then removed, made again each second), beside 18 waiting badges and
// three global timers. Between frames the replies' and the journal's work
// pushes the engine's memory out of the cache: here a 16 MB walk between
// frames, outside the time, which counts the tick alone (a steady clock read
// either side of it).
void BM_EngineFrameBattleTabCold(benchmark::State& state) {
  util::ManualClock clock;
  Director director{clock};
  auto scene = Scene::create();
  director.runWithScene(scene);
  int calls = 0;
  // Other allocations between the nodes and actions, as a day's many replies leave them.
  std::vector<std::unique_ptr<char[]>> between;
  auto spread = [&] { between.push_back(std::make_unique<char[]>(1500)); };
  Animation badge;
  badge.delayPerFrame = 0.5 / 6;
  for (int i = 0; i < 6; ++i) badge.frames.push_back({"res/ui/badge.png", Rect(32.0f * i, 0, 32, 32)});
  auto tab = Node::create();
  scene->addChild(tab);
  for (int i = 0; i < 4; ++i) {
    auto screen = Node::create();
    spread();
    screen->setVisible(false);
    scene->addChild(screen);
    screen->runAction(RepeatForever::create(seq({delay(1.0), call([&] { ++calls; })})));
    spread();
    for (int b = 0; b < 6; ++b) {
      auto waiting = Sprite::create();
      screen->addChild(waiting);
      waiting->runAction(animateFrames(badge, 0));
      spread();
    }
  }
  for (int i = 0; i < 6; ++i) {
    auto button = Sprite::create();
    spread();
    tab->addChild(button);
    button->runAction(animateFrames(badge, 0));
    spread();
  }
  auto mark = Sprite::create();
  tab->addChild(mark);
  mark->runAction(RepeatForever::create(seq({ScaleTo::create(0.6, 1.1f), ScaleTo::create(0.6, 1.0f)})));
  auto fighter = Node::create();
  tab->addChild(fighter);
  director.getScheduler().schedule([&](double) { ++calls; }, 0);
  director.getScheduler().schedule([&](double) { ++calls; }, 0.05);
  director.getScheduler().schedule(
      [&](double) {
        ++calls;
        auto number = Sprite::create();
        fighter->addChild(number);
        number->runAction(seq({MoveBy::create(1, {0, 40}), delay(0.5), FadeOut::create(0.5), RemoveSelf::create()}));
      },
      1.0);
  director.tick();
  clock.advanceBy(1.0 / 60.0);
  director.tick();  // the first waiting badges are set aside
  std::vector<char> evict(16u << 20);
  char sum = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < evict.size(); i += 64) sum = static_cast<char>(sum + ++evict[i]);
    clock.advanceBy(1.0 / 60.0);
    const auto t0 = std::chrono::steady_clock::now();
    director.tick();
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    benchmark::DoNotOptimize(calls);
    benchmark::DoNotOptimize(sum);
  }
  state.counters["stepped nodes"] = static_cast<double>(director.actionNodeCount());
  state.counters["waiting nodes"] = static_cast<double>(director.waitingNodeCount());
}
BENCHMARK(BM_EngineFrameBattleTabCold)->UseManualTime()->Iterations(3000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
