// The mouse wheel over lists and scroll views.
#include <gtest/gtest.h>

#include "tests/engine/stage.h"
#include "ui/button.h"
#include "ui/list_view.h"
#include "ui/wheel.h"

namespace wheel_test {

using engine::Size;
using engine::Vec2;
using engine_test::Stage;

namespace {

// A 400 x 300 view at (100, 100) of a 1000-high container, on the stage.
ui::ScrollView::Ptr placeView(Stage& st, bool bounce) {
  auto sv = ui::ScrollView::create();
  sv->setContentSize({400, 300});
  sv->setInnerContainerSize({400, 1000});
  sv->setPosition(100, 100);
  sv->setBounceEnabled(bounce);
  st.scene->addChild(sv);
  return sv;
}

}  // namespace

// A notch moves the container as far as a drag of kWheelStep points, within
// the same bounds, bounce or not: towards the list's end the offset rises to 0
// (the bottom), back it falls to the top-most (-700).
TEST(MouseWheel, ANotchEndsWhereADragOfItsStepEnds) {
  struct Case {
    float from;
    float notches;
    float want;
  };
  const Case cases[] = {{-700, 1, -640}, {-700, 3, -520}, {-30, 1, 0}, {-100, 20, 0},
                        {-650, -1, -700}, {-400, -2, -520}, {0, -0.5f, -30}};
  for (bool bounce : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "bounce " << bounce << ", from " << c.from << ", " << c.notches);
      Stage st;
      auto wheeled = placeView(st, bounce);
      wheeled->setInnerContainerPosition({0, c.from});
      EXPECT_TRUE(ui::wheelAt(st.touches(), {300, 250}, {0, c.notches}));
      EXPECT_FLOAT_EQ(wheeled->getInnerContainerPosition().y, c.want);
      // A finger's drag of the same length, up the screen towards the end, ends in the same place.
      wheeled->removeFromParent();
      auto dragged = placeView(st, bounce);
      dragged->setInnerContainerPosition({0, c.from});
      const float d = c.notches * ui::kWheelStep;
      st.drag({300, 150}, {{300, 150 + d / 2}, {300, 150 + d}});
      EXPECT_FLOAT_EQ(dragged->getInnerContainerPosition().y, c.want);
    }
  }
}

// A horizontal view moves with a vertical-only wheel, and with a sideways one.
TEST(MouseWheel, AHorizontalViewTurnsWithEitherWheel) {
  Stage st;
  auto sv = ui::ScrollView::create();
  sv->setContentSize({300, 100});
  sv->setInnerContainerSize({900, 100});
  sv->setDirection(ui::ScrollView::Direction::Horizontal);
  st.scene->addChild(sv);
  EXPECT_TRUE(ui::wheelAt(st.touches(), {150, 50}, {0, 1}));
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().x, -60);
  EXPECT_TRUE(ui::wheelAt(st.touches(), {150, 50}, {2, 0}));
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().x, -180);
  EXPECT_TRUE(ui::wheelAt(st.touches(), {150, 50}, {0, -10}));
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().x, 0);
  // A vertical view takes no sideways turn.
  auto vertical = placeView(st, false);
  EXPECT_FALSE(ui::wheelAt(st.touches(), {300, 250}, {1, 0}));
}

// Over a row's button the list under it moves; a list inside a row whose rows
// all fit leaves the wheel to the outer list, as it leaves drags; a
// touch-taking mask in front keeps the wheel from the list behind it; outside
// every view nothing moves.
TEST(MouseWheel, TheViewUnderThePointerOrAnOuterOneMoves) {
  Stage st;
  auto outer = ui::ListView::create();
  outer->setContentSize({400, 300});
  outer->setPosition(100, 100);
  for (int i = 0; i < 10; ++i) {
    auto row = ui::Layout::create();
    row->setContentSize({400, 100});
    if (i == 0) {
      auto button = ui::Button::create();
      button->setContentSize({100, 50});
      button->setTouchEnabled(true);
      row->addChild(button);
      auto inner = ui::ListView::create();  // one row of 40 in a view of 80: nothing to scroll
      inner->setContentSize({200, 80});
      inner->setPosition(150, 10);
      auto one = ui::Layout::create();
      one->setContentSize({200, 40});
      inner->pushBackCustomItem(one);
      row->addChild(inner);
    }
    outer->pushBackCustomItem(row);
  }
  st.scene->addChild(outer);
  outer->jumpToTop();
  const float top = outer->getInnerContainerPosition().y;
  ASSERT_FLOAT_EQ(top, -700);
  // The first row is at the view's top: its button at (100..200, 350..400), the inner list at (250..450, 310..390).
  EXPECT_TRUE(ui::wheelAt(st.touches(), {150, 370}, {0, 1}));
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, top + 60);
  outer->jumpToTop();
  ASSERT_NE(dynamic_cast<ui::ListView*>(st.touches().hitNode({350, 350})), outer.get());
  ASSERT_NE(dynamic_cast<ui::ListView*>(st.touches().hitNode({350, 350})), nullptr) << "the inner list is hit";
  EXPECT_TRUE(ui::wheelAt(st.touches(), {350, 350}, {0, 2}));
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, top + 120);
  outer->jumpToTop();
  EXPECT_FALSE(ui::wheelAt(st.touches(), {50, 50}, {0, 1}));
  auto mask = ui::Layout::create();
  mask->setContentSize({640, 960});
  mask->setTouchEnabled(true);
  st.scene->addChild(mask);
  EXPECT_FALSE(ui::wheelAt(st.touches(), {150, 370}, {0, 1}));
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, top);
}

}  // namespace wheel_test
