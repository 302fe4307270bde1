/*
 * Checks actions, timers and the node tree through the director, with a clock that moves only when
 * a test advances it, so frames and due times are repeatable. A timing test builds its own stage,
 * attaches a node or schedules a timer, lets frames pass and then counts the callbacks that ran.
 * Errors thrown by callbacks are collected through the director's hook. The tests of child order,
 * opacity and lookups need neither clock nor stage.
 */
#include <gtest/gtest.h>

#include "engine/action.h"
#include "engine/director.h"

namespace core_test {

using namespace engine;

namespace {
// The director is built with a reference to the clock, so the clock must be declared before it.
// The constructor spends one tick, so a test's own first tick is the frame after that.
struct Stage {
  util::ManualClock clock;
  Director director{clock};
  Scene::Ptr scene = Scene::create();
  Stage() {
    director.runWithScene(scene);
    director.tick();
  }
  void run(double s) { advance(director, clock, s); }
};
}  // namespace

// runAction itself steps nothing. The next tick is enough to fire the call, even though the clock
// has not been advanced.
TEST(Actions, DelayZeroFiresAtNextFrameNotAtOnce) {
  Stage st;
  auto n = Node::create();
  st.scene->addChild(n);
  int fired = 0;
  n->runAction(seq({delay(0), call([&] { ++fired; })}));
  EXPECT_EQ(fired, 0);
  st.director.tick();
  EXPECT_EQ(fired, 1);
}

TEST(Actions, DetachedNodePausesAndDetachedTimeDoesNotCount) {
  Stage st;
  auto n = Node::create();
  st.scene->addChild(n);
  int fired = 0;
  n->runAction(seq({delay(1.0), call([&] { ++fired; })}));
  st.run(0.5);
  n->removeFromParent(false);
  st.run(10);
  EXPECT_EQ(fired, 0);
  st.scene->addChild(n);
  // The 10 s spent detached do not count: 0.5 + 0.4 s is still short of the 1-s delay, and the
  // next 0.2 s pass it.
  st.run(0.4);
  EXPECT_EQ(fired, 0);
  st.run(0.2);
  EXPECT_EQ(fired, 1);
}

TEST(Actions, HiddenNodesKeepRunning) {
  Stage st;
  auto n = Node::create();
  n->setVisible(false);
  st.scene->addChild(n);
  int fired = 0;
  n->runAction(seq({delay(0.5), call([&] { ++fired; })}));
  st.run(0.6);
  EXPECT_EQ(fired, 1);
}

TEST(Actions, ThrowingCallbackGoesToHookAndSequenceGoesOn) {
  Stage st;
  std::vector<std::string> errors;
  st.director.setErrorHook([&](const std::string& e) { errors.push_back(e); });
  auto n = Node::create();
  st.scene->addChild(n);
  int after = 0;
  n->runAction(seq({call([] { throw std::runtime_error("boom"); }), call([&] { ++after; })}));
  st.director.tick();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "boom");
  EXPECT_EQ(after, 1);
}

TEST(Actions, RepeatForeverDoesNotDrift) {
  Stage st;
  auto n = Node::create();
  st.scene->addChild(n);
  int ticks = 0;
  n->runAction(RepeatForever::create(seq({delay(1.0), call([&] { ++ticks; })})));
  st.run(30.0);
  EXPECT_EQ(ticks, 30);
}

TEST(Scheduler, TimersRunEveryIntervalAndSurviveErrors) {
  Stage st;
  int n = 0;
  std::vector<std::string> errors;
  st.director.setErrorHook([&](const std::string& e) { errors.push_back(e); });
  auto h = st.director.getScheduler().schedule([&](double) {
    ++n;
    throw std::runtime_error("tick failed");
  }, 1.0);
  // The first call comes after a full interval, which makes five in 5 s and not six. A throw must
  // not take the timer out.
  st.run(5.0);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(errors.size(), 5u);
  st.director.getScheduler().unschedule(h);
  st.director.getScheduler().unschedule(9999);  // unknown: ignored
  st.run(3.0);
  EXPECT_EQ(n, 5);
}

TEST(Scheduler, OneShotWithZeroDelayRunsNextFrame) {
  Stage st;
  int n = 0;
  st.director.getScheduler().schedule([&](double) { ++n; }, 0, 0, 0);
  EXPECT_EQ(n, 0);
  st.director.tick();
  EXPECT_EQ(n, 1);
  st.run(1.0);
  EXPECT_EQ(n, 1);
}

// A timer's callback that grows the list of timers (moving every timer) and
// takes its own and every other timer out still runs to its end with what it
// holds alive; the timers go after the frame, and the new ones run from the next.
TEST(Scheduler, ACallbackOutlivesTheListGrowingAndItsOwnTimerEndingInsideIt) {
  Stage st;
  auto& sched = st.director.getScheduler();
  struct Held {
    explicit Held(bool* g) : gone(g) {}
    ~Held() { *gone = true; }
    bool* gone;
  };
  bool heldGone = false;
  bool goneInsideCall = true;
  int added = 0, runs = 0;
  auto held = std::make_shared<Held>(&heldGone);
  TimerHandle self = 0;
  // self is captured by reference because the handle is known only once schedule returns, before
  // the callback first runs. held is captured by copy, so after the reset below the timer's
  // callback is its only owner.
  self = sched.schedule(
      [&, held](double) {
        ++runs;
        for (int i = 0; i < 200; ++i) sched.schedule([&](double) { ++added; }, 0, 0);
        sched.unschedule(self);
        sched.unscheduleAll();
        // Scheduled after unscheduleAll, these three are the only timers left, so added ends at 3
        // and not 203.
        for (int i = 0; i < 3; ++i) sched.schedule([&](double) { ++added; }, 0, 0);
        goneInsideCall = heldGone;  // what the callback holds is still alive here
      },
      0);
  held.reset();
  st.director.tick();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(goneInsideCall);
  EXPECT_TRUE(heldGone);  // let go of at the frame's end with its timer
  EXPECT_EQ(added, 0);
  st.director.tick();
  EXPECT_EQ(added, 3);
  EXPECT_EQ(sched.count(), 0u);
  EXPECT_EQ(runs, 1);
}

TEST(Nodes, ZOrderThenArrivalDecidesFront) {
  auto root = Node::create();
  auto a = Node::create(), b = Node::create(), c = Node::create();
  root->addChild(a, 5);
  root->addChild(b, 1);
  root->addChild(c, 5);
  // Children are listed back to front: b with 1 comes first, then a and c, which tie on 5 and keep
  // their order of arrival.
  auto& kids = root->getChildren();
  EXPECT_EQ(kids[0], b);
  EXPECT_EQ(kids[1], a);
  EXPECT_EQ(kids[2], c);
  b->setLocalZOrder(10);
  EXPECT_EQ(root->getChildren().back(), b);
}

TEST(Nodes, CascadingOpacityAndLookups) {
  auto root = Node::create();
  auto child = Node::create();
  child->setName("lbl_x");
  root->addChild(child, 0, 7777);
  root->setOpacity(128);
  child->setOpacity(128);
  // The displayed opacity is the product of both: 128 * 128 / 255 is about 64.25, which gives 64.
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
  EXPECT_EQ(root->getChildByTag(7777), child.get());
  EXPECT_EQ(root->findByName("lbl_x"), child.get());
  root->removeChildByTag(7777);
  EXPECT_EQ(root->getChildByTag(7777), nullptr);
}

}  // namespace core_test
