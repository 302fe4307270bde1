// Frame-exact stepping over many frames: each case's looks and callbacks,
// frame by frame, must stay exactly what they were when the digests below
// were taken. A change to how the actions step (fewer calls, fewer checks) may
// not move a callback to another frame or a value by one bit: the game's
// journal is made of such frames.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "engine/sprite_frames.h"
#include "tests/engine/stage.h"

namespace stepping_trace_test {

using namespace engine;
using engine_test::Stage;

namespace {

// Collects what a run looked like as one long text: a line for each callback when it fires and a
// line with the state of the watched nodes after each frame. The order of the lines is part of the
// result, so swapping two callbacks within one frame changes it too.
struct Trace {
  explicit Trace(Stage& st) : stage(st) {}
  Stage& stage;
  // Holds the nodes themselves, so one that removes itself from the scene can still be sampled
  // afterwards.
  std::vector<Node::Ptr> watched;
  std::string text;
  int events = 0;

  // A callback that notes its name and frame.
  std::function<void()> noteFn(const char* name) {
    // The callback keeps a pointer to this trace and to the name. The trace must stay in place
    // while the stage is ticking, and the name must live as long, as a string literal does.
    return [this, name] {
      ++events;
      text += "@" + std::to_string(stage.director.frameNumber()) + ":" + name + "\n";
    };
  }
  ActionPtr note(const char* name) { return call(noteFn(name)); }

  // Writes the exact bit pattern, so a change in the last bit shows where rounded decimal text
  // would hide it: 1.0 becomes 3f800000. Eight digits, a space and the end mark need 10 of the 12
  // bytes.
  static void bits(std::string& out, float f) {
    uint32_t u;
    // Copying the bytes is the defined way to read a float's bits; a pointer cast would break the
    // aliasing rules.
    std::memcpy(&u, &f, sizeof u);
    char buf[12];
    std::snprintf(buf, sizeof buf, "%08x ", u);
    out += buf;
  }

  void sample() {
    for (auto& n : watched) {
      bits(text, n->getPositionX());
      bits(text, n->getPositionY());
      bits(text, n->getScaleX());
      bits(text, n->getRotation());
      text += std::to_string(n->getOpacity()) + " " + std::to_string(n->getNumberOfRunningActions());
      // For a sprite the left edge of its rectangle tells which picture is showing, as strip()
      // places the pictures side by side.
      if (auto* s = dynamic_cast<Sprite*>(n.get())) text += " " + std::to_string(s->getTextureRect().x);
      // The dash marks a node that has no parent, so the frame of a removal is part of the trace.
      text += n->getParent() ? "|" : "-|";
    }
    text += "\n";
  }

  static uint64_t digest(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    // Reading the bytes as unsigned keeps the result the same whether plain char is signed or not.
    // The multiplication wraps at 64 bits by definition. The stored digests depend on this exact
    // loop and its two constants, so changing any of them invalidates them all.
    for (unsigned char c : s) {
      h ^= c;
      h *= 1099511628211ull;
    }
    return h;
  }
};

// Builds an animation without a cache or a sheet. Picture i starts at x = 16 * i, so the third one
// is recorded as 32.
Animation strip(double perFrame, int frames) {
  Animation a;
  a.delayPerFrame = perFrame;
  for (int i = 0; i < frames; ++i) a.frames.push_back({"res/strip.png", Rect(16.0f * i, 0, 16, 16)});
  return a;
}

struct Case {
  const char* name;
  std::function<void(Trace&)> build;
  uint64_t evenFrames;    // 600 frames of 1/60 s
  uint64_t unevenFrames;  // 600 frames of uneven lengths, some zero
  int minEvents;          // at least this many callbacks ran in the even frames
};

void runFrames(const Case& c, bool uneven, uint64_t& digest, int& events) {
  // The stage comes first because the trace refers to it, and it has already had its opening frame
  // when the actions are added.
  Stage st;
  Trace tr(st);
  c.build(tr);
  // Eight lengths that repeat 75 times in 600 frames. The zero checks a frame without progress,
  // and 0.1 s spans several short actions at once.
  static const double pattern[] = {1.0 / 60, 1.0 / 30, 0, 0.005, 0.1, 1.0 / 60, 0.05, 0.0125};
  for (int f = 0; f < 600; ++f) {
    st.frame(uneven ? pattern[f % 8] : 1.0 / 60);
    tr.sample();
  }
  // An error caught by the stage's hook would not appear in the trace by itself, so it is checked
  // separately.
  EXPECT_TRUE(st.errors.empty()) << c.name;
  digest = Trace::digest(tr.text);
  events = tr.events;
}

}  // namespace

TEST(SteppingTrace, LooksAndCallbacksFallOnTheSameFramesAsBefore) {
  const Case cases[] = {
      {"moves ending exactly on frame boundaries",
       [](Trace& t) {
         auto n = t.stage.add();
         // Three and then six frames of 1/60 s, so each end falls on a frame boundary, where a
         // rounding difference could push the callback into the next frame.
         n->runAction(RepeatForever::create(seq({MoveBy::create(0.05, {3, 0}), t.note("a"),
                                                 MoveBy::create(0.1, {0, 3}), t.note("b")})));
         auto m = t.stage.add();
         m->runAction(seq({MoveTo::create(0.25, {7, 7}), t.note("c"), RotateBy::create(0.5, 90), t.note("d")}));
         // The next part starts in the frame after an end met exactly, after
         // the move beside it has moved the node in this one.
         auto k = t.stage.add();
         k->runAction(seq({MoveBy::create(0.05, {3, 0}), MoveTo::create(0.2, {9, 9}), t.note("e")}));
         k->runAction(RepeatForever::create(MoveBy::create(0.03, {1, 0})));
         t.watched = {n, m, k};
       },
       0x6525fe0cc40eb7a5ull, 0x077ac95b858acc76ull, 20},
      {"a sequence of zero-length actions",
       [](Trace& t) {
         auto n = t.stage.add();
         // Apart from the delay at the end, nothing here takes time, so the callbacks between must
         // run without costing a frame each.
         n->runAction(RepeatForever::create(seq({t.note("a"), delay(0), t.note("b"), MoveBy::create(0, {1, 1}),
                                                 t.note("c"), delay(0.02)})));
         auto m = t.stage.add();
         m->runAction(RepeatForever::create(seq({t.note("d"), delay(0), t.note("e")})));
         t.watched = {n, m};
       },
       0x9a47bf38ee11320dull, 0x8c38fc152b72ab5dull, 600},
      {"a repeat whose inner action ends and restarts within a frame",
       [](Trace& t) {
         auto n = t.stage.add();
         // One round of 0.03 s is shorter than two frames of 1/60 s, so it ends inside a frame and
         // the time left over matters to the next round. The action ends after 60 rounds.
         n->runAction(Repeat::create(seq({delay(0.03), t.note("a")}), 60));
         auto m = t.stage.add();
         m->runAction(RepeatForever::create(seq({MoveBy::create(0.04, {1, 0}), t.note("b")})));
         auto s = Sprite::create();
         t.stage.add(s);
         s->runAction(animateFrames(strip(0.05, 3), 0));  // 0.15 s: frames of 1/60 s meet each picture exactly
         auto once = Sprite::create();
         t.stage.add(once);
         once->runAction(animateFrames(strip(1.0 / 7, 5), 4));  // four rounds, then it removes itself
         t.watched = {n, m, s, once};
       },
       0xc2fb2f282e44030aull, 0x5bb293695399167dull, 60},
      {"a callback stopping its own node's actions",
       [](Trace& t) {
         auto n = t.stage.add();
         // A plain pointer, because the action belongs to the node: a shared one captured here
         // would make the node keep itself alive.
         auto* raw = n.get();
         // Shared, so that copies of the callback go on counting together.
         auto count = std::make_shared<int>(0);
         auto note = t.noteFn("stop");
         std::function<void()> restart;
         restart = [raw, count, note, &t] {
           raw->runAction(RepeatForever::create(seq({delay(0.1), CallFunc::create([raw, count, note, &t] {
                                                       note();
                                                       // The first two calls just count. The third stops
                                                       // everything on the node, including the repeat this
                                                       // callback runs in, and then starts two new actions
                                                       // while the node is still being stepped.
                                                       if (++*count % 3 != 0) return;
                                                       raw->stopAllActions();
                                                       raw->runAction(seq({MoveBy::create(0.07, {2, 0}),
                                                                           t.note("again")}));
                                                       raw->runAction(RepeatForever::create(
                                                           seq({delay(0.2), t.note("other")})));
                                                     })})));
         };
         restart();
         // A second action beside it, stopped by its sibling's callback.
         n->runAction(RepeatForever::create(seq({delay(0.015), t.note("side")})));
         auto m = t.stage.add();
         m->runAction(seq({delay(0.3), t.note("remove"), RemoveSelf::create(true), t.note("never")}));
         t.watched = {n, m};
       },
       0x3df8687e0d28dd90ull, 0x3c1a1f56e51db4e8ull, 10},
      {"side by side, eased, blinking",
       [](Trace& t) {
         auto n = t.stage.add();
         n->runAction(RepeatForever::create(
             spawn({EaseBackOut::create(ScaleTo::create(0.3, 1.2f)), seq({FadeTo::create(0.2, 80), t.note("f")})})));
         auto m = t.stage.add();
         m->runAction(loopLooks(seq({FadeTo::create(0.4, 80), FadeTo::create(0.4, 255)})));
         // Tint is not among the sampled values, so TintTo enters the trace through the 0.1 s it
         // adds to each round.
         m->runAction(RepeatForever::create(seq({EaseSineOut::create(MoveBy::create(0.35, {5, 5})), t.note("g"),
                                                 TintTo::create(0.1, {10, 20, 30})})));
         t.watched = {n, m};
       },
       0xe9cd5dab306fd633ull, 0xa09d4a5ff3a1c317ull, 20},
  };
  for (const auto& c : cases) {
    uint64_t even = 0, uneven = 0;
    int evenEvents = 0, unevenEvents = 0;
    // Each run builds its nodes and actions again on a new stage, so the second does not depend on
    // the first.
    runFrames(c, false, even, evenEvents);
    runFrames(c, true, uneven, unevenEvents);
    // Guards against a digest taken from a run in which the callbacks hardly fired.
    EXPECT_GE(evenEvents, c.minEvents) << c.name;
    // On a mismatch the message gives the digest found in hexadecimal, the form used in the table.
    EXPECT_EQ(even, c.evenFrames) << c.name << " (even frames): 0x" << std::hex << even;
    EXPECT_EQ(uneven, c.unevenFrames) << c.name << " (uneven frames): 0x" << std::hex << uneven;
  }
}

}  // namespace stepping_trace_test
