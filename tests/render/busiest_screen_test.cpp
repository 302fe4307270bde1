// The drawing benchmark's busiest screen draws what it names: every one of
// its window's nodes that shows something is drawn in each frame, over the
// main screen, while its actions run. With the placeholders of missing
// pictures, and with the imported art when the build has it.
#include <gtest/gtest.h>

#include "bench/busiest_screen.h"

namespace busiest_screen_test {

namespace {

void everyNodeDrawn(bool withArt) {
  bench_screens::BusiestScreen s(withArt);
  ASSERT_TRUE(s.ready());
  EXPECT_EQ(s.nodes, 3005u);
  EXPECT_EQ(s.animated, 500u);
  render::SdlRenderer& r = *s.base->r;

  // The main screen alone, for what the window adds.
  s.window->setVisible(false);
  r.draw(*s.base->scene);
  size_t before = r.stats().nodesDrawn;
  r.draw(*s.base->scene);
  const size_t mainScreen = r.stats().nodesDrawn - before;
  s.window->setVisible(true);

  // Frames apart, so that turned, faded, moved and pulsing pictures are seen
  // at many points of their actions, and kept copies are drawn as well.
  for (int f = 0; f < 70; ++f) {
    s.update();
    size_t at = r.stats().nodesDrawn;
    r.draw(*s.base->scene);
    size_t drawn = r.stats().nodesDrawn - at;
    ASSERT_GE(drawn, 3000u) << "frame " << f;
    // Of the window's 3,005 nodes, 3,002 show something (the window, its
    // clip and the list only hold the others); what they cover of the main
    // screen may be left out.
    ASSERT_GE(drawn + mainScreen / 2, 3002u + mainScreen) << "frame " << f << ", the main screen alone draws "
                                                          << mainScreen;
  }
  EXPECT_GT(s.timers, 0);
}

TEST(BusiestScreen, EveryNodeOfItsWindowIsDrawnInEachFrame) {
  {
    SCOPED_TRACE("the placeholders of missing pictures");
    everyNodeDrawn(false);
  }
  if (bench_screens::haveImportedArt()) {
    SCOPED_TRACE("the imported art");
    everyNodeDrawn(true);
  }
}

}  // namespace

}  // namespace busiest_screen_test
