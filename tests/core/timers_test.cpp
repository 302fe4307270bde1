// The game's timer operations: one-shots, countdowns, the countdown that
// ends after a logout, node-bound repeats, and errors inside ticks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "tests/core/core_fixture.h"
#include "game/core/error_trap.h"
#include "game/core/timers.h"

namespace timers_test {

using namespace coretest;

namespace {

using Timers = CoreTest;

TEST_F(Timers, DelayZeroRunsAtTheNextFrameNotAtOnce) {
  int fired = 0;
  client->scheduler().performWithDelayGlobal([&] { ++fired; }, 0);
  // No frame has run yet, so a zero delay that called the function on the spot would fail here.
  EXPECT_EQ(fired, 0);
  frame();
  EXPECT_EQ(fired, 1);
  run(1);
  EXPECT_EQ(fired, 1);
}

TEST_F(Timers, OneShotHasStoppedBeforeItsFunctionRuns) {
  auto& sch = client->scheduler();
  game::Scheduler::Handle h = 0;
  bool scheduledInside = true;
  // The lambda reads h by reference, and h is filled when performWithDelayGlobal returns, before
  // the function runs at 0.5 s. scheduledInside starts as true so that a function that did not run
  // fails the test too.
  h = sch.performWithDelayGlobal([&] { scheduledInside = sch.isScheduled(h); }, 0.5);
  run(0.6);
  EXPECT_FALSE(scheduledInside);
  // Stopping a one-shot that has already stopped changes nothing.
  sch.unscheduleGlobal(h);
  // Handle 0, the value h starts with, is accepted as well.
  sch.unscheduleGlobal(0);
}

TEST_F(Timers, OneShotCanBeCancelledBeforeItFires) {
  int fired = 0;
  auto h = client->scheduler().performWithDelayGlobal([&] { ++fired; }, 1.0);
  run(0.5);
  client->scheduler().unscheduleGlobal(h);
  run(2);
  EXPECT_EQ(fired, 0);
}

TEST_F(Timers, RepeatingTimerSurvivesAnErrorInItsTick) {
  int ticks = 0;
  client->scheduler().scheduleGlobal(
      [&] {
        ++ticks;
        if (ticks == 2) throw std::runtime_error("tick failed");
      },
      1.0);
  // Ticks fall at 1, 2, 3, 4 and 5 s; the extra 0.05 s is slack. The second tick throws after
  // counting itself, so a timer dropped by the error would stop at 2.
  run(5.05);
  EXPECT_EQ(ticks, 5);
  ASSERT_EQ(client->errorTrapper().reported().size(), 1u);
  EXPECT_NE(client->errorTrapper().reported()[0].find("tick failed"), std::string::npos);
}

// The values a countdown hands out, and when onDone comes.
struct CountCase {
  int times;
  std::vector<int> values;
};

TEST_F(Timers, CountdownValuesAndDone) {
  // The first value is times - 1 and the end test comes after the tick, so even a count of 0 or
  // less gets one tick: 0 hands out -1, and -3 hands out -4.
  const CountCase cases[] = {{6, {5, 4, 3, 2, 1, 0}}, {1, {0}}, {0, {-1}}, {-3, {-4}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.times);
    std::vector<int> seen;
    int done = 0;
    size_t seenAtDone = 0;
    client->scheduler().scheduleGlobalWithTime([&](int left) { seen.push_back(left); }, 0.5, c.times, [&] {
      ++done;
      seenAtDone = seen.size();
    });
    run(0.5 * double(c.values.size()) + 0.01);
    EXPECT_EQ(seen, c.values);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(seenAtDone, c.values.size());  // onDone follows the last value in the same tick
    run(2);
    EXPECT_EQ(seen.size(), c.values.size());
  }
}

TEST_F(Timers, CountdownTimeline) {
  std::vector<int> seen;
  int done = 0;
  client->scheduler().scheduleGlobalWithTime([&](int left) { seen.push_back(left); }, 0.5, 6, [&] { ++done; });
  run(0.49);
  EXPECT_TRUE(seen.empty());
  run(0.02);
  EXPECT_EQ(seen, std::vector<int>{5});
  // 0.49 + 0.02 + 2.49 makes 3.00 s, which is six ticks of 0.5 s.
  run(2.49);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(seen.back(), 0);
}

TEST_F(Timers, CountdownErrorAtTheLastValueSkipsTheEndTestOnce) {
  std::vector<int> seen;
  int done = 0;
  client->scheduler().scheduleGlobalWithTime(
      [&](int left) {
        seen.push_back(left);
        if (left == 0) throw std::runtime_error("last value");
      },
      1.0, 2, [&] { ++done; });
  run(3.05);
  // The throw at 0 leaves the tick before its end test, so the timer lives on. The next tick hands
  // out -1, and only then does onDone come, so the end test has to accept values below 0 and not
  // just 0 itself.
  EXPECT_EQ(seen, (std::vector<int>{1, 0, -1}));
  EXPECT_EQ(done, 1);
}

TEST_F(Timers, ErrorInOnDoneIsReportedAndTheTimerHasStopped) {
  int ticks = 0;
  client->scheduler().scheduleGlobalWithTime([&](int) { ++ticks; }, 1.0, 1,
                                             [] { throw std::runtime_error("done failed"); });
  run(4);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(client->errorTrapper().reported().size(), 1u);
}

TEST_F(Timers, PreCountdownStopsSilentlyAfterLogout) {
  std::vector<int> seen;
  int done = 0;
  client->shell().num = 0;  // in the game
  client->scheduler().schedulePreGlobalWithTime([&](int left) { seen.push_back(left); }, 0.2, 12, [&] { ++done; });
  run(0.41);
  EXPECT_EQ(seen, (std::vector<int>{11, 10}));
  client->shell().num = 1;  // the player left the game
  // The ten values still to come would fit into these 5 s. onDone stays uncalled as well, since a
  // logout does not count as reaching the end.
  run(5);
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(done, 0);
}

TEST_F(Timers, PreCountdownBeforeTheFirstEntryBehavesLikeTheOther) {
  std::vector<int> seen;
  int done = 0;
  // An unset num is not treated as a logout, so the count runs to its end.
  ASSERT_FALSE(client->shell().num.has_value());
  client->scheduler().schedulePreGlobalWithTime([&](int left) { seen.push_back(left); }, 0.2, 3, [&] { ++done; });
  run(1);
  EXPECT_EQ(seen, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(done, 1);
}

TEST_F(Timers, NodeRepeatPausesWhileDetachedAndDetachedTimeDoesNotCount) {
  auto node = engine::Node::create();
  scene()->addChild(node);
  int ticks = 0;
  client->scheduler().scheduleNode(*node, [&] { ++ticks; }, 1.0);
  run(2.5);
  EXPECT_EQ(ticks, 2);
  node->removeFromParent(false);  // a dialog closed
  run(10);
  EXPECT_EQ(ticks, 2);
  scene()->addChild(node);
  // Half of the third second was used up before the detach: 0.5 + 0.4 = 0.9 s is still short, and
  // 0.2 s more reaches 1.1 s.
  run(0.4);
  EXPECT_EQ(ticks, 2);
  run(0.2);
  EXPECT_EQ(ticks, 3);
}

TEST_F(Timers, TimersOfADestroyedClientNeverFire) {
  int fired = 0;
  client->scheduler().scheduleGlobal([&] { ++fired; }, 0.1);
  client->scheduler().performWithDelayGlobal([&] { ++fired; }, 0.5);
  client.reset();
  run(2);
  EXPECT_EQ(fired, 0);
}

}  // namespace

}  // namespace timers_test
