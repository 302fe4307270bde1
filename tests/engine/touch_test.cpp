// Touch dispatch: which node wins a touch, what it then receives, and the
// raw listeners that see every touch first.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/action.h"
#include "tests/engine/stage.h"

namespace touch_test {

using namespace engine;
using engine_test::Stage;

namespace {

// Sends made-up touches through the dispatcher of a fresh Stage and judges the result by the order
// of the log lines. Pads and raw listeners append to one vector owned by the test, so a single
// comparison shows both who was reached and in which order. The table test settles which node wins
// a touch; the tests after it follow a touch that has already been given to a node. What a pad or
// listener throws is looked for in the stage's error list, not in the log.
const char* phaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

// A 100 x 100 node that logs "<name> <phase>".
class Pad : public Node {
 public:
  // The log is kept by reference, so the vector has to outlive every touch delivered to the pad.
  // An unmoved pad covers (0,0) to (100,100), which is why the tests touch at (50,50) or (10,10).
  Pad(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {
    setContentSize({100, 100});
  }
  static std::shared_ptr<Pad> make(std::string name, std::vector<std::string>& log) {
    return std::make_shared<Pad>(std::move(name), log);
  }
  bool isTouchTarget() const override { return target; }
  // The line is written before the throw, so a failing pad still shows that it was reached. With
  // throws set, accept is never returned and the dispatcher has to decide without an answer.
  bool onTouch(TouchPhase phase, const Touch&) override {
    log_.push_back(name_ + " " + phaseName(phase));
    if (throws) throw std::runtime_error("touch failed");
    return accept;
  }
  // These switches are public so that a case can flip them after make(). A pad with target off is
  // never asked and logs nothing, while one with accept off logs its began and then lets the touch
  // go on.
  bool target = true;
  bool accept = true;
  bool throws = false;

 private:
  std::string name_;
  std::vector<std::string>& log_;
};

struct HitCase {
  const char* name;
  // Builds the pads on the scene; returns the expected winner's name ("" for none).
  std::function<std::string(Scene&, std::vector<std::string>&)> build;
  // The complete log of one tap, so an extra line from a node that should have been skipped fails
  // the case too.
  std::vector<std::string> expectedLog;
};

}  // namespace

TEST(TouchHit, FrontMostVisibleTargetWins) {
  const HitCase cases[] = {
      {"higher z in front although added first",
       [](Scene& s, auto& log) {
         s.addChild(Pad::make("a", log), 1);
         s.addChild(Pad::make("b", log), 0);
         return "a";
       },
       {"a began", "a ended"}},
      {"same z: the later attached is in front",
       [](Scene& s, auto& log) {
         s.addChild(Pad::make("a", log));
         s.addChild(Pad::make("b", log));
         return "b";
       },
       {"b began", "b ended"}},
      {"raising the z brings a node forward",
       [](Scene& s, auto& log) {
         auto a = Pad::make("a", log);
         s.addChild(a);
         s.addChild(Pad::make("b", log));
         // The z changes after both pads are attached, so the order must follow later changes and
         // not only the z given to addChild.
         a->setLocalZOrder(2);
         return "a";
       },
       {"a began", "a ended"}},
      {"an invisible node is skipped",
       [](Scene& s, auto& log) {
         s.addChild(Pad::make("a", log));
         auto b = Pad::make("b", log);
         b->setVisible(false);
         s.addChild(b);
         return "a";
       },
       {"a began", "a ended"}},
      {"a node under an invisible parent is skipped",
       [](Scene& s, auto& log) {
         s.addChild(Pad::make("a", log));
         auto holder = Node::create();
         holder->setVisible(false);
         holder->addChild(Pad::make("b", log));
         s.addChild(holder);
         return "a";
       },
       {"a began", "a ended"}},
      {"a node that takes no touches is skipped",
       [](Scene& s, auto& log) {
         s.addChild(Pad::make("a", log));
         auto b = Pad::make("b", log);
         b->target = false;
         s.addChild(b);
         return "a";
       },
       {"a began", "a ended"}},
      {"a node that declines the touch passes it behind",
       [](Scene& s, auto& log) {
         s.addChild(Pad::make("a", log));
         auto b = Pad::make("b", log);
         // b is asked first and logs its began, but gets no ended: only the node that accepts
         // receives the later phases.
         b->accept = false;
         s.addChild(b);
         return "a";
       },
       {"b began", "a began", "a ended"}},
      {"a child is in front of its parent",
       [](Scene& s, auto& log) {
         auto p = Pad::make("parent", log);
         p->addChild(Pad::make("child", log));
         s.addChild(p);
         return "child";
       },
       {"child began", "child ended"}},
      {"a child of negative z is behind its parent",
       [](Scene& s, auto& log) {
         auto p = Pad::make("parent", log);
         p->addChild(Pad::make("child", log), -1);
         s.addChild(p);
         return "parent";
       },
       {"parent began", "parent ended"}},
      {"a child of negative z is hit where its parent takes no touches",
       [](Scene& s, auto& log) {
         auto p = Pad::make("parent", log);
         p->target = false;
         p->addChild(Pad::make("back", log), -1);
         p->addChild(Pad::make("front", log), 0);
         // back() is the pad named "front", the last one added and also the one with the higher z.
         // It declines, so the touch must go past the parent, which is no target, to the child
         // behind it.
         auto& front = static_cast<Pad&>(*p->getChildren().back());
         front.accept = false;
         s.addChild(p);
         return "back";
       },
       {"front began", "back began", "back ended"}},
      {"the parents' order decides across subtrees",
       [](Scene& s, auto& log) {
         // The children's z values point the other way on purpose: -100 under the front holder
         // still beats 100 under the back one, because z is compared among siblings only.
         auto front = Node::create(), back = Node::create();
         front->addChild(Pad::make("c", log), -100);
         back->addChild(Pad::make("d", log), 100);
         s.addChild(front, 1);
         s.addChild(back, 0);
         return "c";
       },
       {"c began", "c ended"}},
      {"a touch outside every node reaches none",
       [](Scene& s, auto& log) {
         auto a = Pad::make("a", log);
         a->setPosition(300, 300);
         s.addChild(a);
         return "";
       },
       {}},
      {"a scaled node is hit where it is drawn",
       [](Scene& s, auto& log) {
         auto a = Pad::make("a", log);
         // Unscaled, the pad would end at (0,0) and miss (50,50); only the doubled size reaches
         // the touch.
         a->setPosition(-100, -100);
         a->setScale(2);  // now covers (-100,-100) .. (100,100)
         s.addChild(a);
         return "a";
       },
       {"a began", "a ended"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own stage and log, so pads of an earlier case cannot take the touch.
    Stage st;
    std::vector<std::string> log;
    std::string winner = c.build(*st.scene, log);
    // hitNode has to find the node without calling onTouch: the expected logs hold only the lines
    // of the tap below. The result is checked for null here, and the log then proves which pad it
    // was.
    Node* hit = st.director.touches().hitNode({50, 50});
    if (winner.empty())
      EXPECT_EQ(hit, nullptr);
    else
      EXPECT_NE(hit, nullptr);
    st.director.touches().tap({50, 50});
    EXPECT_EQ(log, c.expectedLog);
  }
}

TEST(TouchDispatch, TheWinnerGetsEveryPhaseEvenOutsideItself) {
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "ended");
    Stage st;
    std::vector<std::string> log;
    auto a = Pad::make("a", log);
    st.scene->addChild(a);
    auto& t = st.director.touches();
    t.touchBegan(1, {10, 10});
    // The point lies far outside the pad; the touch stays with the node that accepted its began,
    // wherever it moves.
    t.touchMoved(1, {500, 500});
    t.touchMoved(7, {20, 20});  // an unknown touch is ignored
    if (cancel)
      t.touchCancelled(1, {500, 500});
    else
      t.touchEnded(1, {500, 500});
    // Touch 1 has been released or cancelled by now, so this second end must add no line.
    t.touchEnded(1, {10, 10});  // already over
    std::vector<std::string> want = {"a began", "a moved", cancel ? "a cancelled" : "a ended"};
    EXPECT_EQ(log, want);
  }
}

TEST(TouchDispatch, RawListenersSeeEveryTouchFirstWithoutTakingIt) {
  Stage st;
  std::vector<std::string> log;
  st.scene->addChild(Pad::make("a", log));
  auto& t = st.director.touches();
  // The listener of priority 5 is added before the one of -1, so the log shows that the lower
  // number runs first, whatever the order of adding.
  auto late = t.addRawListener([&](TouchPhase p, const Touch&) { log.push_back(std::string("raw5 ") + phaseName(p)); }, 5);
  auto early = t.addRawListener([&](TouchPhase p, const Touch&) {
    log.push_back(std::string("raw-1 ") + phaseName(p));
    // It throws after logging. The lines "raw5 ended" and "a ended" must still follow, so one
    // failing listener may not stop the others or the node.
    if (p == TouchPhase::Ended) throw std::runtime_error("listener failed");
  }, -1);
  t.touchBegan(1, {10, 10});
  t.touchMoved(1, {12, 10});
  t.touchEnded(1, {12, 10});
  t.tap({900, 900});  // hits nothing; the raw listeners still see it
  std::vector<std::string> want = {"raw-1 began", "raw5 began", "a began",     "raw-1 moved",
                                   "raw5 moved",  "a moved",    "raw-1 ended", "raw5 ended",
                                   "a ended",     "raw-1 began", "raw5 began", "raw-1 ended",
                                   "raw5 ended"};
  EXPECT_EQ(log, want);
  // One error for each Ended phase: the release of touch 1 and the end of the tap at (900,900).
  EXPECT_EQ(st.errors.size(), 2u);

  log.clear();
  t.removeRawListener(early);
  t.removeRawListener(late);
  t.removeRawListener(12345);  // unknown: ignored
  t.tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"a began", "a ended"}));
}

TEST(TouchDispatch, AFailingNodeKeepsItsTouchAndTheErrorIsReported) {
  Stage st;
  std::vector<std::string> log;
  st.scene->addChild(Pad::make("behind", log));
  auto front = Pad::make("front", log);
  // The throw on began counts as taking the touch: "behind" is never asked, and the ended phase
  // goes to the same front pad, which throws a second time.
  front->throws = true;
  st.scene->addChild(front);
  st.director.touches().tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"front began", "front ended"}));
  EXPECT_EQ(st.errors, (std::vector<std::string>{"touch failed", "touch failed"}));
}

TEST(TouchDispatch, OnlyTheRunningSceneIsHit) {
  Stage st;
  std::vector<std::string> log;
  st.scene->addChild(Pad::make("below", log));
  // The scene below keeps its pad but is no longer the running one. After popScene the same pad
  // must answer again without being added anew.
  st.director.pushScene(Scene::create());
  st.director.touches().tap({10, 10});
  EXPECT_TRUE(log.empty());
  st.director.popScene();
  st.director.touches().tap({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"below began", "below ended"}));
}

// A release lost by the window system must not leave a node holding a touch:
// a new touch with the same id cancels the old one first.
TEST(TouchDispatch, ANewTouchWithAnActiveIdCancelsTheOldOne) {
  Stage st;
  std::vector<std::string> log;
  auto a = Pad::make("a", log);
  st.scene->addChild(a);
  auto b = Pad::make("b", log);
  b->setPosition(200, 0);
  st.scene->addChild(b);
  auto& t = st.director.touches();
  t.touchBegan(1, {10, 10});
  // b covers x from 200 to 300, so this began belongs to another node than the first. a must get
  // its cancel before b hears of the touch, and the end then goes to b alone.
  t.touchBegan(1, {210, 10});
  t.touchEnded(1, {210, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"a began", "a cancelled", "b began", "b ended"}));
}

}  // namespace touch_test
