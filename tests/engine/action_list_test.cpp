// The director's list of running nodes with actions: which nodes a frame
// steps. A node is on it while it is on stage and has actions, and only then.
#include <gtest/gtest.h>

#include "engine/action.h"
#include "tests/engine/stage.h"

namespace action_list_test {

using namespace engine;
using engine_test::Stage;

namespace {

ActionPtr after(double seconds, std::function<void()> fn) { return seq({delay(seconds), call(std::move(fn))}); }

}  // namespace

TEST(ActionList, ANodeIsListedWhileOnStageWithActions) {
  Stage st;
  auto n = Node::create();
  int fired = 0;
  n->runAction(after(1, [&] { ++fired; }));
  EXPECT_EQ(st.director.actionNodeCount(), 0u);  // off stage: its action waits
  st.add(n);
  EXPECT_EQ(st.director.actionNodeCount(), 1u);
  auto idle = st.add();  // on stage without actions: never stepped
  EXPECT_EQ(st.director.actionNodeCount(), 1u);
  st.run(1.05);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(st.director.actionNodeCount(), 0u);  // its last action ended
  idle->runAction(after(0.5, [&] { ++fired; }));
  EXPECT_EQ(st.director.actionNodeCount(), 1u);
  st.run(0.6);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(st.director.actionNodeCount(), 0u);
}

TEST(ActionList, DetachedAndAttachedAgainWithTheSubtree) {
  Stage st;
  auto panel = st.add();
  auto row = Node::create();
  auto icon = Node::create();
  panel->addChild(row);
  row->addChild(icon);
  int rowFired = 0, iconFired = 0;
  row->runAction(after(1, [&] { ++rowFired; }));
  icon->runAction(RepeatForever::create(after(0.25, [&] { ++iconFired; })));
  EXPECT_EQ(st.director.actionNodeCount(), 2u);

  st.run(0.5);  // the icon has fired twice
  panel->removeFromParent(false);
  EXPECT_EQ(st.director.actionNodeCount(), 0u);
  EXPECT_EQ(row->getNumberOfRunningActions(), 1u);
  st.run(5);
  EXPECT_EQ(rowFired, 0);
  EXPECT_EQ(iconFired, 2);

  // Back on stage, both go on where they were, with the time detached not counted.
  st.scene->addChild(panel);
  EXPECT_EQ(st.director.actionNodeCount(), 2u);
  st.run(0.55);
  EXPECT_EQ(rowFired, 1);
  EXPECT_EQ(iconFired, 4);
  EXPECT_EQ(st.director.actionNodeCount(), 1u);  // the row is done, the icon repeats

  // Moved to another parent in one call: listed once, not twice.
  auto other = st.add();
  other->addChild(row);
  EXPECT_EQ(st.director.actionNodeCount(), 1u);
  EXPECT_EQ(icon->getParent(), row.get());
  st.run(0.25);
  EXPECT_EQ(iconFired, 5);
}

TEST(ActionList, RemovedWithAndWithoutCleanup) {
  for (bool cleanup : {true, false}) {
    SCOPED_TRACE(cleanup ? "with cleanup" : "without cleanup");
    Stage st;
    auto parent = st.add();
    auto child = Node::create();
    parent->addChild(child);
    int fired = 0;
    parent->runAction(after(1, [&] { ++fired; }));
    child->runAction(after(1, [&] { ++fired; }));
    st.run(0.5);
    parent->removeFromParent(cleanup);
    EXPECT_EQ(st.director.actionNodeCount(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), cleanup ? 0u : 1u);
    st.run(2);
    st.scene->addChild(parent);
    EXPECT_EQ(st.director.actionNodeCount(), cleanup ? 0u : 2u);
    st.run(0.55);
    EXPECT_EQ(fired, cleanup ? 0 : 2);
    EXPECT_EQ(st.director.actionNodeCount(), 0u);
  }
}

// A node that gets its first action from another node's callback is listed at
// once and takes its first step in the next frame, wherever it joins the list.
TEST(ActionList, AnActionStartedDuringAFrameStepsFromTheNextFrame) {
  Stage st;
  auto starter = st.add();
  auto late = st.add();  // in front of the starter in the tree, behind it on the list
  uint64_t startedIn = 0, firedIn = 0;
  std::vector<std::string> order;
  starter->runAction(after(0.1, [&] {
    startedIn = st.director.frameNumber();
    late->runAction(seq({delay(0), call([&] {
                           firedIn = st.director.frameNumber();
                           order.push_back("late");
                         })}));
    st.scene->addChild(Node::create());  // the tree changes under the frame, too
  }));
  st.run(0.2);
  ASSERT_NE(startedIn, 0u);
  EXPECT_EQ(firedIn, startedIn + 1);

  // Nodes step in the order they got their actions on stage.
  auto a = st.add(), b = st.add();
  b->runAction(seq({delay(0), call([&] { order.push_back("b"); })}));
  a->runAction(seq({delay(0), call([&] { order.push_back("a"); })}));
  st.director.tick();
  EXPECT_EQ(order, (std::vector<std::string>{"late", "b", "a"}));
  EXPECT_EQ(st.director.actionNodeCount(), 0u);
}

// A callback that destroys its own node, or a node later on the list, leaves
// nothing dangling: the destroyed node's actions never step again.
TEST(ActionList, ANodeDestroyedWhileItsActionRuns) {
  Stage st;
  auto self = Node::create();
  auto victim = Node::create();
  std::weak_ptr<Node> selfGone = self, victimGone = victim;
  int victimFired = 0;
  st.scene->addChild(self);
  st.scene->addChild(victim);
  Node* scene = st.scene.get();
  Node* rawVictim = victim.get();
  self->runAction(after(0.1, [scene, rawVictim] {
    scene->removeChild(rawVictim);  // the scene held the last reference
    scene->removeAllChildren();     // this node's own last reference, while its action runs
  }));
  victim->runAction(RepeatForever::create(after(0.1, [&] { ++victimFired; })));
  self.reset();
  victim.reset();
  EXPECT_EQ(st.director.actionNodeCount(), 2u);
  st.run(0.5);
  EXPECT_TRUE(selfGone.expired());
  EXPECT_TRUE(victimGone.expired());
  EXPECT_EQ(victimFired, 0);
  EXPECT_EQ(st.director.actionNodeCount(), 0u);
  EXPECT_TRUE(st.errors.empty());
}

TEST(ActionList, ACoveredSceneLeavesTheListAndComesBack) {
  Stage st;
  auto n = st.add();
  n->runAction(RepeatForever::create(delay(1)));
  auto top = Scene::create();
  auto m = Node::create();
  m->runAction(RepeatForever::create(delay(1)));
  top->addChild(m);
  st.director.pushScene(top);
  EXPECT_EQ(st.director.actionNodeCount(), 1u);  // the covered scene's node waits
  st.director.popScene();
  EXPECT_EQ(st.director.actionNodeCount(), 1u);  // the popped scene's node goes
  EXPECT_FALSE(m->isRunning());
  st.run(0.1);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

// Many nodes coming and going between frames keep the list as long as what
// is on it, and a node listed when the director goes forgets it.
TEST(ActionList, ChurnBetweenFramesAndTheDirectorsEnd) {
  auto scene = Scene::create();
  auto keeper = Node::create();
  {
    util::ManualClock clock;
    Director d(clock);
    d.runWithScene(scene);
    d.tick();
    scene->addChild(keeper);
    keeper->runAction(RepeatForever::create(delay(1)));
    for (int i = 0; i < 1000; ++i) {
      auto n = Node::create();
      n->runAction(RepeatForever::create(delay(1)));
      scene->addChild(n);
      n->removeFromParent(i % 2 == 0);
    }
    EXPECT_EQ(d.actionNodeCount(), 1u);
    advance(d, clock, 0.1);
    EXPECT_EQ(d.actionNodeCount(), 1u);
  }
  EXPECT_FALSE(keeper->isRunning());
  keeper->stopAllActions();  // must not touch the destroyed director
  keeper->runAction(RepeatForever::create(delay(1)));
  EXPECT_EQ(keeper->getNumberOfRunningActions(), 1u);
}

namespace {

// An endless loop that only runs while its node is shown, counting its turns.
ActionPtr loopWhileShown(double every, int& turns) {
  auto loop = RepeatForever::create(after(every, [&turns] { ++turns; }));
  loop->setRunsOnlyWhileShown(true);
  return loop;
}

}  // namespace

// A hidden tab's loops leave the frame's list and wait, counted at the node
// that hides them, until that node is shown again.
TEST(ActionList, LoopsThatWaitWhileHiddenAreSetAsideUntilShown) {
  Stage st;
  auto tab = st.add();
  auto row = Node::create();
  tab->addChild(row);
  auto icon = Node::create();
  row->addChild(icon);
  auto badge = Node::create();
  tab->addChild(badge);
  int iconTurns = 0, badgeTurns = 0, timerTurns = 0;
  icon->runAction(loopWhileShown(0.1, iconTurns));
  badge->runAction(loopWhileShown(0.1, badgeTurns));
  st.run(0.25);
  EXPECT_EQ(iconTurns, 2);
  EXPECT_EQ(st.director.actionNodeCount(), 2u);

  tab->setVisible(false);
  st.run(0.05);  // one step finds them waiting
  EXPECT_EQ(st.director.actionNodeCount(), 0u);
  EXPECT_EQ(st.director.waitingNodeCount(), 2u);
  st.run(1);
  EXPECT_EQ(iconTurns, 2);
  EXPECT_EQ(badgeTurns, 2);

  // Something else shown or hidden leaves them where they are.
  auto other = st.add();
  other->setVisible(false);
  other->setVisible(true);
  st.run(0.1);
  EXPECT_EQ(st.director.waitingNodeCount(), 2u);

  // The row hidden too, then the tab shown: the badge runs, the icon waits for the row.
  row->setVisible(false);
  tab->setVisible(true);
  st.run(0.1);
  EXPECT_EQ(badgeTurns, 3);
  EXPECT_EQ(iconTurns, 2);
  EXPECT_EQ(st.director.waitingNodeCount(), 1u);
  row->setVisible(true);
  st.run(0.1);
  EXPECT_EQ(iconTurns, 3);  // it goes on from where it stopped: 0.05 of its 0.1 were left
  EXPECT_EQ(st.director.waitingNodeCount(), 0u);
  EXPECT_EQ(st.director.actionNodeCount(), 2u);

  // A set-aside node given an action that does not wait runs it at once, hidden.
  tab->setVisible(false);
  st.run(0.05);
  EXPECT_EQ(st.director.waitingNodeCount(), 2u);
  icon->runAction(after(0.1, [&] { ++timerTurns; }));
  EXPECT_EQ(st.director.waitingNodeCount(), 1u);
  st.run(0.2);
  EXPECT_EQ(timerTurns, 1);
  EXPECT_EQ(iconTurns, 3);
  EXPECT_EQ(st.director.waitingNodeCount(), 2u);  // its timer ended: only the loop, waiting

  // Taken off the stage, a waiting node leaves both lists; moved under a shown
  // parent it runs again.
  icon->removeFromParent(false);
  EXPECT_EQ(st.director.waitingNodeCount(), 1u);
  EXPECT_EQ(row->getParent(), tab.get());
  st.add(icon);
  st.run(0.11);
  EXPECT_EQ(iconTurns, 4);
  // The hiding node itself leaves the stage with the node waiting under it.
  tab->removeFromParent(true);
  EXPECT_EQ(st.director.waitingNodeCount(), 0u);
  tab.reset();
  row.reset();
  badge.reset();
  st.run(0.2);
  EXPECT_TRUE(st.errors.empty());
}

// A node shown by a timer steps in that very frame, as before it was set aside.
TEST(ActionList, AWaitingNodeShownByATimerStepsInTheSameFrame) {
  Stage st;
  auto panel = st.add();
  int turns = 0;
  panel->runAction(loopWhileShown(0.05, turns));
  panel->setVisible(false);
  st.frame(0.02);
  EXPECT_EQ(st.director.waitingNodeCount(), 1u);
  st.director.getScheduler().schedule([&](double) { panel->setVisible(true); }, 0, 0, 0);
  st.frame(0.06);  // the timer shows it, then the loop steps its 0.06
  EXPECT_EQ(turns, 1);
  EXPECT_EQ(st.director.waitingNodeCount(), 0u);
  // The director ends with a node still waiting: nothing left pointing at it.
  panel->setVisible(false);
  st.frame(0.02);
  EXPECT_EQ(st.director.waitingNodeCount(), 1u);
}

namespace {

// An action that runs a function inside its step and then looks at itself,
// as every composite does after its parts return, and notes whether it was
// destroyed while its step ran.
struct Probe final : Action {
  std::function<void()> inside;
  bool* destroyedInStep;
  bool inStep = false;
  bool done = false;
  Probe(std::function<void()> fn, bool* flag) : inside(std::move(fn)), destroyedInStep(flag) {}
  ~Probe() override {
    if (inStep) *destroyedInStep = true;
  }
  double step(double) override {
    inStep = true;
    if (inside) inside();
    done = true;  // touches the action after what it ran
    inStep = false;
    return 0;
  }
  bool isDone() const override { return done; }
  ActionPtr clone() const override { return nullptr; }
};

}  // namespace

// What an action's callback lets go of while its node steps (the node itself,
// an ancestor, the whole scene, the running action) lives until that step
// ends and is gone right after, in the same frame.
TEST(ActionList, WhatAStepLetsGoOfLastsUntilTheStepEnds) {
  struct Case {
    const char* name;
    // Given the stage, the stepped node and its parent; returns nothing, lets go.
    std::function<void(Stage&, Node* node, Node* parent)> letGo;
    bool nodeGoes;  // the stepped node's last reference is among what goes
  };
  const Case cases[] = {
      {"the node removed with cleanup", [](Stage&, Node* n, Node*) { n->removeFromParent(true); }, true},
      {"the node removed without cleanup", [](Stage&, Node* n, Node*) { n->removeFromParent(false); }, true},
      {"its parent removed", [](Stage& st, Node*, Node* p) { st.scene->removeChild(p); }, true},
      {"every child of the scene removed", [](Stage& st, Node*, Node*) { st.scene->removeAllChildren(); }, true},
      {"its actions stopped", [](Stage&, Node* n, Node*) { n->stopAllActions(); }, false},
      {"its action stopped by tag", [](Stage&, Node* n, Node*) { n->stopActionByTag(7); }, false},
      {"removed without cleanup, then its actions stopped",
       [](Stage&, Node* n, Node*) {
         n->removeFromParent(false);
         n->stopAllActions();
       },
       true},
      {"the scene replaced",
       [](Stage& st, Node*, Node*) {
         st.scene.reset();
         st.director.replaceScene(Scene::create());
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage st;
    auto parent = st.add();
    auto node = Node::create();
    parent->addChild(node);
    bool destroyedInStep = false;
    Node* rawNode = node.get();
    Node* rawParent = parent.get();
    Stage* stage = &st;
    auto probe = std::make_shared<Probe>([&c, stage, rawNode, rawParent] { c.letGo(*stage, rawNode, rawParent); },
                                         &destroyedInStep);
    probe->setTag(7);
    std::weak_ptr<Action> probeGone = probe;
    std::weak_ptr<Node> nodeGone = node;
    node->runAction(probe);
    probe.reset();
    node.reset();
    parent.reset();
    st.frame(1.0 / 60);  // started in the frame before: steps in this one
    EXPECT_FALSE(destroyedInStep);
    EXPECT_TRUE(probeGone.expired());
    EXPECT_EQ(nodeGone.expired(), c.nodeGoes);
    EXPECT_EQ(st.director.actionNodeCount(), 0u);
    EXPECT_TRUE(st.errors.empty());
  }
}

// With several actions on a node, one that stops a later one and runs a new
// one in its step: the stopped one steps no more, not even in this frame, the
// new one first steps in the next frame, the others step as before.
TEST(ActionList, AnActionStoppedAndAnotherRunDuringAStep) {
  Stage st;
  auto n = st.add();
  std::vector<std::string> steps;
  Action* later = nullptr;
  Node* raw = n.get();
  n->runAction(RepeatForever::create(seq({delay(0.05), call([&] { steps.push_back("first"); })})));
  n->runAction(seq({delay(0.03), call([&, raw] {
                      raw->stopAction(later);
                      raw->runAction(call([&] { steps.push_back("new"); }));
                      steps.push_back("switch");
                    })}));
  later = n->runAction(RepeatForever::create(call([&] { steps.push_back("later"); })));
  n->runAction(RepeatForever::create(call([&] { steps.push_back("last"); })));
  st.frame(0.02);
  EXPECT_EQ(steps, (std::vector<std::string>{"later", "last"}));
  steps.clear();
  st.frame(0.02);
  EXPECT_EQ(steps, (std::vector<std::string>{"switch", "last"}));
  steps.clear();
  st.frame(0.02);
  EXPECT_EQ(steps, (std::vector<std::string>{"first", "last", "new"}));
  EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
}

}  // namespace action_list_test
