// Action semantics: exact end values, no drift, eases, tags, cleanup, and
// what happens when a callback stops or removes its own node.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "tests/engine/stage.h"

namespace actions_test {

using namespace engine;
using engine_test::Stage;

namespace {

// One row of the end-value table. make is a function and not a ready action, so each row's action
// is created only after its own node has been set up.
struct EndCase {
  const char* name;
  std::function<void(Node&)> setup;
  std::function<ActionPtr()> make;
  std::function<void(const Node&)> check;
};

}  // namespace

// Frames of 0.07 s never land on the end of a 1-s action: the last step must
// still set the end value exactly, not start + (end - start) * t rounded.
TEST(ActionEnds, EndValuesAreExact) {
  // The checks compare floats exactly, so the MoveBy row writes its expected value as a sum: 0.3f
  // + 80 need not equal the literal 80.3f. RotateTo from 350 must read 10 at the end, not the 370
  // that a turn of +20 degrees leads to.
  const EndCase cases[] = {
      {"MoveTo", [](Node& n) { n.setPosition(0.1f, 0.2f); }, [] { return MoveTo::create(1, {100.3f, -7.7f}); },
       [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(100.3f, -7.7f)); }},
      {"MoveBy", [](Node& n) { n.setPosition(0.1f, 0.3f); }, [] { return MoveBy::create(1, {0, 80}); },
       [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(0.1f, 0.3f) + Vec2(0, 80)); }},
      {"ScaleTo", [](Node& n) { n.setScale(0.2f); }, [] { return ScaleTo::create(1, 1.2f); },
       [](const Node& n) {
         EXPECT_EQ(n.getScaleX(), 1.2f);
         EXPECT_EQ(n.getScaleY(), 1.2f);
       }},
      {"ScaleTo X only", [](Node& n) { n.setScale(2); }, [] { return ScaleTo::createX(0.3, 0.01f); },
       [](const Node& n) {
         EXPECT_EQ(n.getScaleX(), 0.01f);
         EXPECT_EQ(n.getScaleY(), 2.0f);
       }},
      {"ScaleTo Y only", [](Node& n) { n.setScale(0.7f); }, [] { return ScaleTo::createY(0.3, 0.0f); },
       [](const Node& n) {
         EXPECT_EQ(n.getScaleX(), 0.7f);
         EXPECT_EQ(n.getScaleY(), 0.0f);
       }},
      {"ScaleBy", [](Node& n) { n.setScale(3); }, [] { return ScaleBy::create(1, 0.5f); },
       [](const Node& n) { EXPECT_EQ(n.getScaleX(), 1.5f); }},
      {"FadeOut", [](Node& n) { n.setOpacity(200); }, [] { return FadeOut::create(0.5); },
       [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
      {"FadeIn", [](Node& n) { n.setOpacity(10); }, [] { return FadeIn::create(1); },
       [](const Node& n) { EXPECT_EQ(n.getOpacity(), 255); }},
      {"FadeTo", [](Node& n) {}, [] { return FadeTo::create(1, 128); },
       [](const Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
      {"RotateBy", [](Node& n) { n.setRotation(15); }, [] { return RotateBy::create(0.5, 360); },
       [](const Node& n) { EXPECT_EQ(n.getRotation(), 375.0f); }},
      {"RotateTo the short way", [](Node& n) { n.setRotation(350); }, [] { return RotateTo::create(1, 10); },
       [](const Node& n) { EXPECT_EQ(n.getRotation(), 10.0f); }},
      {"TintTo", [](Node& n) {}, [] { return TintTo::create(1, {1, 2, 3}); },
       [](const Node& n) { EXPECT_EQ(n.getColor(), Color3(1, 2, 3)); }},
      {"EaseBackOut(MoveTo)", [](Node& n) {}, [] { return EaseBackOut::create(MoveTo::create(1, {100, 0})); },
       [](const Node& n) { EXPECT_EQ(n.getPosition(), Vec2(100, 0)); }},
      {"EaseSineOut(RotateBy)", [](Node& n) {}, [] { return EaseSineOut::create(RotateBy::create(4, 1080)); },
       [](const Node& n) { EXPECT_EQ(n.getRotation(), 1080.0f); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Stage st;
    auto n = st.add();
    c.setup(*n);
    n->runAction(c.make());
    // The run outlasts the longest row, the 4-s RotateBy. A 1-s action stands at 0.98 s after 14
    // frames and ends inside the 15th, so its last step is a partial one.
    st.run(4.2, 0.07);
    c.check(*n);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

// From 350 to 10 the short way is +20 degrees, so halfway reads 360. The long way, -340, would
// read 180 here.
TEST(ActionEnds, RotateToTurnsTheShortWay) {
  Stage st;
  auto n = st.add();
  n->setRotation(350);
  n->runAction(RotateTo::create(1, 10));
  st.run(0.5);
  EXPECT_NEAR(n->getRotation(), 360.0f, 0.5f);
}

// Both moves work on one position at once, so each has to add its own step to what is there. If
// each wrote its start plus its share, the one stepped last would wipe out the other and leave
// (100, 0) or (0, 50).
TEST(ActionEnds, MoveByAddsToMovesMadeMeanwhile) {
  Stage st;
  auto n = st.add();
  n->runAction(MoveBy::create(1, {100, 0}));
  n->runAction(MoveBy::create(1, {0, 50}));
  st.run(1.1, 0.07);
  EXPECT_EQ(n->getPosition(), Vec2(100, 50));
}

TEST(ActionEnds, FadeHalfwayIsHalfway) {
  Stage st;
  auto n = st.add();
  n->runAction(FadeOut::create(1));
  st.run(0.5, 0.05);
  EXPECT_NEAR(n->getOpacity(), 128, 1);
}

// --- drift ---

TEST(ActionDrift, RepeatForeverOfShortDelaysKeepsTime) {
  Stage st;
  auto n = st.add();
  int fired = 0;
  // Time left over when a round ends must count towards the next round. The 1000th call falls due
  // at the very end of the run, so even a small loss shows as a missing call.
  n->runAction(RepeatForever::create(seq({delay(0.1), call([&] { ++fired; })})));
  st.run(100.0);  // 6000 frames of 1/60 s; a frame lost per round would give 857
  EXPECT_EQ(fired, 1000);
}

// The first round ends at 0.25 s, inside the frame that reaches 0.3 s, and the 0.05 s left over
// belongs to the second. Dropping it would make each round three frames long and give 16 calls in
// 5 s instead of 20.
TEST(ActionDrift, CountedRepeatFiresOnScheduleAndStops) {
  Stage st;
  auto n = st.add();
  int fired = 0;
  n->runAction(Repeat::create(seq({delay(0.25), call([&] { ++fired; })}), 40));
  st.run(5.0, 0.1);
  EXPECT_EQ(fired, 20);
  st.run(20.0, 0.1);
  EXPECT_EQ(fired, 40);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(ActionDrift, BackAndForthMovesStayInPhase) {
  Stage st;
  auto n = st.add();
  n->runAction(RepeatForever::create(seq({MoveBy::create(0.3, {10, 0}), MoveBy::create(0.3, {-10, 0})})));
  st.run(60.0, 0.023);  // 100 rounds with frames that never meet a round's end
  // A round takes 0.6 s and ends where it began, so x is back at 0 after 60 s. At 33.3 units a
  // second the tolerance is worth about 0.3 ms, so time lost between moves soon exceeds it.
  EXPECT_NEAR(n->getPositionX(), 0.0f, 0.01f);
}

TEST(ActionDrift, SpawnEndsWithItsLongestPartAndHandsOnTheRest) {
  Stage st;
  auto n = st.add();
  int after = -1;
  n->runAction(seq({spawn({MoveBy::create(0.2, {0, 80}), FadeOut::create(0.5)}),
                    call([&] { after = static_cast<int>(st.director.frameNumber()); })}));
  uint64_t start = st.director.frameNumber();
  st.run(0.45, 0.1);
  EXPECT_EQ(after, -1);
  st.run(0.1, 0.1);
  // 0.45 s takes five frames of at most 0.1 s, so the sixth carries the time from 0.45 to 0.55 s.
  // The call must follow in that same frame, and the move, over since 0.2 s, must not end the
  // spawn early.
  EXPECT_EQ(after, static_cast<int>(start + 6));  // the frame that passed 0.5 s (the fade's end)
  EXPECT_EQ(n->getPosition(), Vec2(0, 80));
  EXPECT_EQ(n->getOpacity(), 0);
}

// --- eases ---

TEST(Eases, BackOutOvershootsAndSettlesOnOne) {
  Stage st;
  auto n = st.add();
  n->setScale(0.2f);
  n->runAction(EaseBackOut::create(ScaleTo::create(0.6, 1.0f)));
  float highest = 0;
  // The overshoot is gone by the end, so the scale is sampled after each frame; 36 frames cover
  // the 0.6 s and 14 more let it settle. Passing 1.05 on the way from 0.2 to 1.0 needs an eased
  // value above 1.0625, which ScaleTo must not clamp to 1.
  for (int i = 0; i < 50; ++i) {
    st.frame(1.0 / 60.0);
    highest = std::max(highest, n->getScale());
  }
  EXPECT_GT(highest, 1.05f);
  EXPECT_EQ(n->getScale(), 1.0f);
}

// The DelayTime only gives the eases something to wrap and a duration to pass on. At 1 the value
// must be exact, because exact end values depend on it; at 0 a rounding rest is allowed for the
// back curve.
TEST(Eases, CurvesStartAtZeroEndAtOneAndSineLeadsLinear) {
  EaseBackOut back(DelayTime::create(1));
  EaseSineOut sine(DelayTime::create(1));
  EXPECT_NEAR(back.ease(0), 0.0, 1e-12);
  EXPECT_EQ(back.ease(1), 1.0);
  EXPECT_GT(back.ease(0.8), 1.0);
  EXPECT_EQ(sine.ease(0), 0.0);
  EXPECT_EQ(sine.ease(1), 1.0);
  EXPECT_GT(sine.ease(0.3), 0.3);
  EXPECT_EQ(back.getDuration(), 1.0);
}

TEST(Eases, EaseOfAnInstantActionIsRefused) {
  EXPECT_THROW(EaseBackOut::create(call([] {})), std::invalid_argument);
  EXPECT_THROW(EaseSineOut::create(nullptr), std::invalid_argument);
}

// --- tags ---

TEST(TaggedActions, ReplacingStopsThePreviousActionOfTheTagOnly) {
  constexpr int kRestack = 5, kSpin = 6;
  Stage st;
  auto n = st.add();
  n->runAction(RotateBy::create(2, 360))->setTag(kSpin);
  runActionReplacing(*n, MoveTo::create(1, {100, 0}), kRestack);
  st.run(0.5);
  EXPECT_NEAR(n->getPositionX(), 50, 1);
  runActionReplacing(*n, MoveTo::create(0.1, {0, 200}), kRestack);
  EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
  // After this the spin has run 1.5 of its 2 s, so it must still be found by its tag below.
  st.run(1.0);
  EXPECT_EQ(n->getPosition(), Vec2(0, 200));  // the old move would have pulled x to 100
  EXPECT_NE(n->getRotation(), 0.0f);          // the spin was left alone
  ASSERT_NE(n->getActionByTag(kSpin), nullptr);
}

TEST(TaggedActions, StopAllByTagStopsEveryOneOfThem) {
  Stage st;
  auto n = st.add();
  int fired = 0;
  for (int i = 0; i < 3; ++i) n->runAction(seq({delay(1), call([&] { ++fired; })}))->setTag(9);
  // This one adds 100 so that the sum tells which actions fired: stopping just the first of tag 9
  // would give 102.
  n->runAction(seq({delay(1), call([&] { fired += 100; })}))->setTag(8);
  stopAllActionsByTag(*n, 9);
  st.run(2);
  EXPECT_EQ(fired, 100);
}

// --- cleanup and detaching ---

TEST(ActionLifetime, RemoveWithCleanupStopsDetachWithoutKeeps) {
  Stage st;
  auto parent = st.add();
  auto child = Node::create();
  parent->addChild(child);
  int fired = 0;
  child->runAction(seq({delay(1), call([&] { ++fired; })}));
  parent->runAction(seq({delay(1), call([&] { ++fired; })}));

  // Detaching without cleanup keeps the actions but stops their time. Neither delay has used any
  // of its second yet, so both need a full one after the node is attached again.
  parent->removeFromParent(false);
  EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
  st.run(2);
  EXPECT_EQ(fired, 0);
  st.scene->addChild(parent);
  st.run(1.05);
  EXPECT_EQ(fired, 2);

  child->runAction(seq({delay(1), call([&] { ++fired; })}));
  parent->removeFromParent(true);  // the whole subtree stops
  EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
  st.scene->addChild(parent);
  st.run(2);
  EXPECT_EQ(fired, 2);
}

TEST(ActionLifetime, RemoveSelfEndsTheNode) {
  Stage st;
  auto n = st.add();
  n->runAction(seq({FadeOut::create(0.2), RemoveSelf::create()}));
  st.run(0.3);
  EXPECT_EQ(n->getParent(), nullptr);
  EXPECT_EQ(st.scene->getChildrenCount(), 0u);
}

// A callback that removes its own node with cleanup (or stops its actions)
// ends the composite it is in: nothing after it runs, in this frame or later.
TEST(ActionLifetime, CallbackThatRemovesItsNodeEndsTheWholeComposite) {
  struct Case {
    const char* name;
    std::function<ActionPtr(std::function<void()> removeNode, std::function<void()> after)> make;
  };
  // Each row puts the stopping callback ahead of after in a different composite. In the nested row
  // the stop has to pass from the repeat through the spawn to the outer sequence.
  const Case cases[] = {
      {"sequence", [](auto rm, auto after) { return seq({call(rm), call(after)}); }},
      {"sequence after a delay", [](auto rm, auto after) { return seq({delay(0.1), call(rm), delay(0), call(after)}); }},
      {"spawn", [](auto rm, auto after) { return spawn({seq({call(rm)}), call(after)}); }},
      {"repeat", [](auto rm, auto after) { return Repeat::create(seq({call(rm), call(after)}), 3); }},
      {"repeat forever", [](auto rm, auto after) { return RepeatForever::create(seq({call(rm), call(after)})); }},
      {"nested", [](auto rm, auto after) { return seq({spawn({Repeat::create(call(rm), 2)}), call(after)}); }},
  };
  for (const auto& c : cases) {
    for (bool stopOnly : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (stopOnly ? " / stopAllActions" : " / removeFromParent"));
      Stage st;
      auto n = st.add();
      int after = 0;
      // The callback takes a plain pointer, since a shared one inside an action that the node
      // holds would make the node keep itself alive. n holds the node when its parent lets go of
      // it.
      Node* raw = n.get();
      auto rm = [raw, stopOnly] {
        if (stopOnly)
          raw->stopAllActions();
        else
          raw->removeFromParent(true);
      };
      n->runAction(c.make(rm, [&] { ++after; }));
      st.run(0.5);
      EXPECT_EQ(after, 0);
      EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
      // A detached node's actions stand still, so only a node attached again can show that nothing
      // was left behind.
      if (!stopOnly) st.scene->addChild(n);
      st.run(0.5);
      EXPECT_EQ(after, 0);
    }
  }
}

// A round whose callback throws still counts as complete, so the next one begins: calls come at
// 0.5, 1.0, 1.5 and 2.0 s, each with one reported error.
TEST(ActionLifetime, ThrowingCallbackInARepeatEndsOnlyThatCall) {
  Stage st;
  auto n = st.add();
  int calls = 0;
  n->runAction(RepeatForever::create(seq({delay(0.5), call([&] {
                                            ++calls;
                                            throw std::runtime_error("tick failed");
                                          })})));
  st.run(2.0);
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(st.errors.size(), 4u);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

// --- when actions begin ---

TEST(ActionStart, ZeroDelayStartedInsideAFrameFiresInTheNextFrame) {
  Stage st;
  auto n = st.add();
  uint64_t startedIn = 0, firedIn = 0;
  st.director.getScheduler().schedule(
      [&](double) {
        startedIn = st.director.frameNumber();
        n->runAction(seq({delay(0), call([&] { firedIn = st.director.frameNumber(); })}));
      },
      0, 0, 0);
  st.run(0.1);
  ASSERT_NE(startedIn, 0u);
  EXPECT_EQ(firedIn, startedIn + 1);
}

TEST(ActionStart, StartValuesAreTakenWhenASequenceReachesTheAction) {
  Stage st;
  auto n = st.add();
  // The move must begin at x = 40, where the node stands when the sequence reaches it. Noting its
  // start at runAction and writing that plus 10 would end at 10.
  n->runAction(seq({delay(0.5), call([&] { n->setPosition(40, 0); }), MoveBy::create(0.5, {10, 0})}));
  st.run(1.2);
  EXPECT_EQ(n->getPosition(), Vec2(50, 0));
}

// Attaching counts from the moment of attachment: a node attached by a timer
// callback does not get the time of the frame that was already under way.
TEST(ActionStart, ANodeAttachedInsideAFrameStartsInTheNextFrame) {
  for (bool firstTime : {true, false}) {
    SCOPED_TRACE(firstTime ? "never attached before" : "attached again");
    Stage st;
    auto n = Node::create();
    if (!firstTime) {
      st.add(n);
      st.run(0.5);
      n->removeFromParent(false);
    }
    uint64_t attachedIn = 0, firedIn = 0;
    n->runAction(seq({delay(0), call([&] { firedIn = st.director.frameNumber(); })}));
    // These 0.2 s pass while the node is detached and must not count for its action, or the zero
    // delay would already be over in the frame of attachment.
    st.run(0.2);
    st.director.getScheduler().schedule(
        [&](double) {
          attachedIn = st.director.frameNumber();
          st.scene->addChild(n);
        },
        0, 0, 0.1);
    st.run(0.5);
    ASSERT_NE(attachedIn, 0u);
    EXPECT_EQ(firedIn, attachedIn + 1);
  }
}

}  // namespace actions_test
