/*
 * Builds small trees of widgets, touches them or changes their properties, and checks the clicks,
 * events, pictures and positions that follow. Tests with touches put the widgets into the scene of
 * a running Stage, since that is where the dispatcher looks for what was hit; searching, margins,
 * cloning and loading bars are checked on trees outside any scene. Listeners write into the test's
 * local variables by reference, and the results are read straight after the touch call, so a
 * listener has to run inside that call and not on a later tick.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/stage.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout.h"
#include "ui/list_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace widget_test {

using engine::Vec2;
using engine_test::Stage;

namespace {

// The position is the middle of the button, so the default size at (100, 100) covers x 50 to 150
// and y 75 to 125. The touch points in the tests below are chosen against these bounds.
ui::Button::Ptr makeButton(Vec2 centre, engine::Size size = {100, 50}) {
  auto b = ui::Button::create("res/ui/button/btn_102.png");
  b->setContentSize(size);
  b->setPosition(centre);
  return b;
}

// The three flags are worded as departures from the normal state, so false, false, false is a
// plain working button.
struct ClickCase {
  const char* what;
  Vec2 begin;
  std::vector<Vec2> path;  // moves; the touch ends at the last point (or at begin)
  bool hidden, touchOff, disabled;
  int clicks;
};

}  // namespace

// A click is lost for good once the touch leaves: going to (300, 300) and back to (100, 100) gives
// none, although it begins and ends inside. The bounds are inclusive, so the exact corner (50,
// 75), which is 100 - 50 and 100 - 25, still counts.
TEST(WidgetClick, ClickNeedsBeginAndEndOnTheWidgetWithoutLeavingIt) {
  const ClickCase cases[] = {
      {"tap inside", {100, 100}, {}, false, false, false, 1},
      {"slide inside", {80, 100}, {{120, 110}}, false, false, false, 1},
      {"ends outside", {100, 100}, {{300, 300}}, false, false, false, 0},
      {"leaves and comes back", {100, 100}, {{300, 300}, {100, 100}}, false, false, false, 0},
      {"begins outside, ends inside", {300, 300}, {{100, 100}}, false, false, false, 0},
      {"hidden", {100, 100}, {}, true, false, false, 0},
      {"touch disabled", {100, 100}, {}, false, true, false, 0},
      {"disabled", {100, 100}, {}, false, false, true, 0},
      {"edge of the rectangle", {50, 75}, {}, false, false, false, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new stage and button for each case keep a press or a switched-off state from reaching the
    // next one.
    Stage st;
    auto b = makeButton({100, 100});
    st.scene->addChild(b);
    int clicks = 0;
    b->addClickEventListener([&](ui::Widget* w, const engine::Touch&) {
      EXPECT_EQ(w, b.get());
      ++clicks;
    });
    b->setVisible(!c.hidden);
    b->setTouchEnabled(!c.touchOff);
    b->setEnabled(!c.disabled);
    st.touches().touchBegan(1, c.begin);
    Vec2 last = c.begin;
    // The assignment inside the call both sends the point and remembers it, so the touch ends
    // where it last moved.
    for (auto p : c.path) st.touches().touchMoved(1, last = p);
    st.touches().touchEnded(1, last);
    EXPECT_EQ(clicks, c.clicks);
    // The pressed look has to be gone after each path, also when the touch was dragged off or
    // never took hold.
    EXPECT_FALSE(b->isHighlighted());
  }
}

// The button's own visible flag stays true throughout; only its parent's changes. The second tap
// shows that the first one failed because of the hidden parent and not because it missed.
TEST(WidgetClick, HiddenParentHidesChildrenFromTouches) {
  Stage st;
  auto panel = ui::Layout::create();
  panel->setContentSize({640, 960});
  st.scene->addChild(panel);
  auto b = makeButton({100, 100});
  panel->addChild(b);
  int clicks = 0;
  b->addClickEventListener([&](ui::Widget*, const engine::Touch&) { ++clicks; });
  panel->setVisible(false);
  st.touches().tap({100, 100});
  EXPECT_EQ(clicks, 0);
  panel->setVisible(true);
  st.touches().tap({100, 100});
  EXPECT_EQ(clicks, 1);
}

// Clipping moves the children into an inner node, so the search for the touched widget has to look
// through that node too. The tap at (100, 100) must count for the button alone, and the one at
// (250, 250), clear of the button but inside the 300 x 300 panel, for the panel alone.
TEST(WidgetClick, ATouchablePanelDoesNotCoverItsChildrenClippedOrNot) {
  for (bool clip : {false, true}) {
    SCOPED_TRACE(clip);
    Stage st;
    auto panel = ui::Layout::create();
    panel->setContentSize({300, 300});
    panel->setTouchEnabled(true);
    panel->setClippingEnabled(clip);
    st.scene->addChild(panel);
    auto b = makeButton({100, 100});
    panel->addChild(b);
    int clicks = 0, panelClicks = 0;
    b->addClickEventListener([&](ui::Widget*, const engine::Touch&) { ++clicks; });
    panel->addClickEventListener([&](ui::Widget*, const engine::Touch&) { ++panelClicks; });
    st.touches().tap({100, 100});
    st.touches().tap({250, 250});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(panelClicks, 1);
  }
}

TEST(WidgetClick, FrontMostWinsByZThenByOrder) {
  Stage st;
  auto back = makeButton({100, 100});
  auto front = makeButton({100, 100});
  auto top = makeButton({100, 100});
  std::string hit;
  back->addClickEventListener([&](ui::Widget*, const engine::Touch&) { hit += "back "; });
  front->addClickEventListener([&](ui::Widget*, const engine::Touch&) { hit += "front "; });
  top->addClickEventListener([&](ui::Widget*, const engine::Touch&) { hit += "top "; });
  // The button with z 5 is added first, so it can win only by its z. The other two share z 0,
  // where the one added later is in front.
  st.scene->addChild(top, 5);
  st.scene->addChild(back);
  st.scene->addChild(front);
  st.touches().tap({100, 100});
  EXPECT_EQ(hit, "top ");
  // With its touch off, the top button is passed over and the touch falls to the next one behind
  // it, though it is still drawn in front.
  top->setTouchEnabled(false);
  st.touches().tap({100, 100});
  EXPECT_EQ(hit, "top front ");
  // A touch-disabled panel in front does not take the touch.
  auto cover = ui::Layout::create();
  cover->setContentSize({640, 960});
  st.scene->addChild(cover, 10);
  st.touches().tap({100, 100});
  EXPECT_EQ(hit, "top front front ");
  // A touchable one does, and swallows it.
  cover->setTouchEnabled(true);
  st.touches().tap({100, 100});
  // The text has not grown: the cover took the fourth tap and none of the buttons heard it.
  EXPECT_EQ(hit, "top front front ");
}

TEST(WidgetClick, LaterListenerReplacesEarlierAndTouchEventsArrive) {
  Stage st;
  auto b = makeButton({100, 100});
  st.scene->addChild(b);
  int first = 0, second = 0;
  b->addClickEventListener([&](ui::Widget*, const engine::Touch&) { ++first; });
  b->addClickEventListener([&](ui::Widget*, const engine::Touch&) { ++second; });
  std::vector<ui::TouchEventType> events;
  // The touch listener is kept apart from the click listener, so both hear the same touch; only a
  // second listener of the same kind replaces the first.
  b->addTouchEventListener([&](ui::Widget*, ui::TouchEventType t, const engine::Touch&) { events.push_back(t); });
  st.drag({100, 100}, {{105, 100}});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  using T = ui::TouchEventType;
  EXPECT_EQ(events, (std::vector<T>{T::Began, T::Moved, T::Ended}));
  events.clear();
  // The point (400, 100) lies outside the button, so the touch closes with Canceled in place of
  // Ended and no click follows.
  st.drag({100, 100}, {{400, 100}});
  EXPECT_EQ(events, (std::vector<T>{T::Began, T::Moved, T::Canceled}));
  events.clear();
  st.touches().touchBegan(1, {100, 100});
  // A cancelled touch gives no click even though it never left the button.
  st.touches().touchCancelled(1, {100, 100});
  EXPECT_EQ(events, (std::vector<T>{T::Began, T::Canceled}));
  EXPECT_EQ(second, 1);
}

// The listener clears itself while it is still running and takes its widget out of the scene. The
// code that calls it must therefore keep the function and the widget alive until the call returns.
// The test's own pointer keeps b alive for the check of its parent afterwards.
TEST(WidgetClick, ListenerMayRemoveItsWidgetAndReplaceItself) {
  Stage st;
  auto b = makeButton({100, 100});
  st.scene->addChild(b);
  int calls = 0;
  b->addClickEventListener([&](ui::Widget* w, const engine::Touch&) {
    ++calls;
    w->addClickEventListener(nullptr);
    w->removeFromParent();
  });
  st.touches().tap({100, 100});
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(b->getParent(), nullptr);
}

// Each of the three switches is turned off between press and release, so the state has to matter
// at the release and not only when the touch begins.
TEST(WidgetClick, DisablingWhilePressedPreventsTheClick) {
  Stage st;
  auto b = makeButton({100, 100});
  st.scene->addChild(b);
  int clicks = 0;
  b->addClickEventListener([&](ui::Widget*, const engine::Touch&) { ++clicks; });
  for (auto off : std::vector<std::function<void()>>{[&] { b->setEnabled(false); }, [&] { b->setVisible(false); },
                                                      [&] { b->setTouchEnabled(false); }}) {
    st.touches().touchBegan(1, {100, 100});
    off();
    st.touches().touchEnded(1, {100, 100});
    // Everything is switched on again, because the same button serves the next round, which must
    // start from one that would click.
    b->setEnabled(true);
    b->setVisible(true);
    b->setTouchEnabled(true);
  }
  EXPECT_EQ(clicks, 0);
}

// The tap after showing the button again proves that the helper also restores touches, not just
// drawing.
TEST(WidgetVisible, HelperSwitchesDrawingAndTouchesTogether) {
  Stage st;
  auto b = makeButton({100, 100});
  st.scene->addChild(b);
  int clicks = 0;
  b->addClickEventListener([&](ui::Widget*, const engine::Touch&) { ++clicks; });
  ui::setVisible(b.get(), false);
  EXPECT_FALSE(b->isVisible());
  st.touches().tap({100, 100});
  EXPECT_EQ(clicks, 0);
  ui::setVisible(b.get(), true);
  EXPECT_TRUE(b->isVisible());
  st.touches().tap({100, 100});
  EXPECT_EQ(clicks, 1);
}

// Both texts are named "x". The whole subtree of a is searched before its later sibling, so the
// deeper one is found. A null root or an unknown name gives null.
TEST(WidgetFind, DepthFirstFirstMatchAndWidgetsOnly) {
  auto root = ui::Layout::create();
  auto a = ui::Layout::create();
  a->setName("a");
  auto deep = ui::Text::create("깊은");
  deep->setName("x");
  a->addChild(deep);
  auto shallow = ui::Text::create("얕은");
  shallow->setName("x");
  root->addChild(a);
  root->addChild(shallow);
  // Depth first: the x under a (added first) is found before the later sibling.
  EXPECT_EQ(ui::find(root.get(), "x"), deep.get());
  EXPECT_EQ(ui::find(root.get(), "missing"), nullptr);
  EXPECT_EQ(ui::find(nullptr, "x"), nullptr);
  auto sprite = engine::Sprite::create("a.png");
  sprite->setName("plain");
  root->addChild(sprite);
  // The sprite is a direct child with the right name, so null here means that nodes which are not
  // widgets are skipped.
  EXPECT_EQ(ui::find(root.get(), "plain"), nullptr);
}

// The background picture is itself a child node. It is left out of getUserChildren, which gives 2
// before the removal, but counted by getChildrenCount, which still gives 1 after it.
TEST(WidgetChildren, RemoveAllChildrenKeepsTheWidgetsOwnPictures) {
  auto panel = ui::Layout::create();
  panel->setContentSize({200, 100});
  panel->setBackGroundImage("res/ui/images/img_139.png");
  panel->addChild(ui::Text::create("하나"));
  panel->addChild(ui::Text::create("둘"));
  EXPECT_EQ(panel->getUserChildren().size(), 2u);
  panel->removeAllChildren();
  EXPECT_TRUE(panel->getUserChildren().empty());
  ASSERT_EQ(panel->getChildrenCount(), 1u);
  EXPECT_STREQ(panel->getChildren()[0]->kind(), "Sprite");
}

// Code that holds a widget as a plain node (a journal given its area) must still
// land its children where the widget's own go: inside the clipping node, among
// the list's items. Added beside the clip they were drawn over the whole screen.
TEST(WidgetChildren, AddingThroughAPlainNodePointerGoesWhereTheWidgetsChildrenGo) {
  auto panel = ui::Layout::create();
  panel->setContentSize({200, 100});
  panel->setClippingEnabled(true);
  auto list = ui::ListView::create();
  list->setContentSize({200, 100});
  // Both widgets are reached through a plain Node pointer, so adding a child this way must still
  // end in the widget's own handling.
  for (engine::Node* area : {static_cast<engine::Node*>(panel.get()), static_cast<engine::Node*>(list.get())}) {
    auto w = dynamic_cast<ui::Widget*>(area);
    auto line = engine::Node::create();
    area->addChild(line, 10, 4);
    ASSERT_EQ(w->getUserChildren().size(), 1u) << area->kind();
    EXPECT_EQ(w->getUserChildren()[0], line) << area->kind();
    // The child's parent is an inner node, not the widget it was added to, and its z of 10 and tag
    // of 4 must survive that detour.
    EXPECT_NE(line->getParent(), area) << area->kind();
    EXPECT_EQ(line->getLocalZOrder(), 10);
    EXPECT_EQ(line->getTag(), 4);
  }
  EXPECT_EQ(list->getItems().size(), 0u);  // a plain node is no list item
  auto item = ui::Layout::create();
  // Unlike the plain node, this child is a widget, so the list takes it as an item even when it is
  // added through the base pointer.
  static_cast<engine::Node*>(list.get())->addChild(item, 0, 1);
  EXPECT_EQ(list->getItems().size(), 1u);
}

// A margin fixes the distance between the widget's edge and the parent's, whatever the anchor. The
// bottom is 10 + 176 / 2 = 98, and the right margin gives x = 640 - 20 - 100 = 520. When the
// parent grows to 700 wide, x follows to 580 without another call.
TEST(WidgetMargin, MarginsPlaceAWidgetInItsParentAndFollowResizes) {
  auto parent = ui::Layout::create();
  parent->setContentSize({640, 960});
  auto p = ui::Layout::create();
  p->setContentSize({100, 50});
  ui::Margin m;
  m.bottom = 10 + (1136 - 960) / 2.0f;
  m.right = 20;
  p->setLayoutMargin(m);
  parent->addChild(p);
  EXPECT_FLOAT_EQ(p->getPositionY(), 98);
  EXPECT_FLOAT_EQ(p->getPositionX(), 520);
  parent->setContentSize({700, 1136});
  EXPECT_FLOAT_EQ(p->getPositionX(), 580);
  ui::Margin top;
  // A margin of 0 that was set still counts and pins the widget to the top. With the anchor now in
  // the middle, half the height of 50 comes off: 1136 - 25 = 1111.
  top.top = 0;
  p->setAnchorPoint({0.5f, 0.5f});
  p->setLayoutMargin(top);
  EXPECT_FLOAT_EQ(p->getPositionY(), 1136 - 25);
}

TEST(WidgetButton, StatesPickPicturesAndPressedZoom) {
  Stage st;
  auto b = ui::Button::create("n.png", "p.png", "d.png");
  b->setContentSize({100, 50});
  b->setPosition(100, 100);
  st.scene->addChild(b);
  b->setPressedActionEnabled(true);
  b->setTitleText("확 인");
  EXPECT_EQ(b->getShownTexture(), "n.png");
  st.touches().touchBegan(1, {100, 100});
  EXPECT_EQ(b->getShownTexture(), "p.png");
  EXPECT_FLOAT_EQ(b->getTitleRenderer()->getScale(), 1.1f);
  // Leaving the button brings the normal picture back at once, before the finger is lifted.
  st.touches().touchMoved(1, {400, 100});
  EXPECT_EQ(b->getShownTexture(), "n.png");
  st.touches().touchEnded(1, {400, 100});
  EXPECT_FLOAT_EQ(b->getTitleRenderer()->getScale(), 1.0f);
  b->setBright(false);
  EXPECT_EQ(b->getShownTexture(), "d.png");
  // Brightness is restored first, so the disabled picture in the next check can come only from
  // setEnabled.
  b->setBright(true);
  b->setEnabled(false);
  EXPECT_EQ(b->getShownTexture(), "d.png");
  b->setEnabled(true);
  // Replacing the normal picture must not lose the title.
  b->loadTextureNormal("res/ui/button/btn_105.png");
  EXPECT_EQ(b->getShownTexture(), "res/ui/button/btn_105.png");
  EXPECT_EQ(b->getTitleText(), "확 인");
}

// A title put beside an icon stays there, moves out with the picture while pressed (about the
// button's middle, as the picture grows) and is kept by a copy of the button.
TEST(WidgetButton, TitleStandsWhereItsPlaceSaysAlsoWhilePressed) {
  Stage st;
  auto b = ui::Button::create("n.png", "p.png");
  b->setContentSize({200, 80});
  b->setPosition(300, 300);
  st.scene->addChild(b);
  b->setPressedActionEnabled(true);
  b->setTitleText("아레나");
  EXPECT_EQ(b->getTitleRenderer()->getPosition(), engine::Vec2(100, 40));  // the middle by default
  // The place is a fraction of the button's size from its lower left corner: 0.75 * 200 = 150 and
  // 0.25 * 80 = 20.
  b->setTitlePlace({0.75f, 0.25f});
  EXPECT_EQ(b->getTitleRenderer()->getPosition(), engine::Vec2(150, 20));
  st.touches().touchBegan(1, {300, 300});
  // The offset from the middle (100, 40) is (50, -20). Pressing scales that offset by 1.1 to (55,
  // -22), which puts the title at (155, 18).
  EXPECT_FLOAT_EQ(b->getTitleRenderer()->getPositionX(), 100 + 50 * 1.1f);
  EXPECT_FLOAT_EQ(b->getTitleRenderer()->getPositionY(), 40 - 20 * 1.1f);
  st.touches().touchEnded(1, {300, 300});
  EXPECT_EQ(b->getTitleRenderer()->getPosition(), engine::Vec2(150, 20));
  b->setContentSize({100, 40});  // a new size keeps the same fractions
  EXPECT_EQ(b->getTitleRenderer()->getPosition(), engine::Vec2(75, 10));
  auto copy = std::dynamic_pointer_cast<ui::Button>(b->clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getTitlePlace(), engine::Vec2(0.75f, 0.25f));
  EXPECT_EQ(copy->getTitleRenderer()->getPosition(), engine::Vec2(75, 10));
}

// The template is given values unlikely to be defaults, such as an opacity of 200, a tag of 7 and
// a hidden button, so a property that clone forgets shows up as a failed check.
TEST(WidgetClone, DeepCopiesPropertiesButNotListeners) {
  auto row = ui::Layout::create();
  row->setName("row");
  row->setContentSize({500, 145});
  row->setBackGroundImage("res/ui/images/img_140.png");
  row->setBackGroundImageScale9Enabled(true);
  row->setBackGroundImageCapInsets({14, 14, 8, 8});
  row->setTouchEnabled(true);
  row->setOpacity(200);
  row->setTag(7);
  auto title = ui::Text::create("지역 이름", "", 22);
  title->setName("lbl_mapname");
  title->setTextColor({3, 240, 4});
  title->enableOutline({0, 0, 0}, 2);
  title->setPosition(40, 60);
  row->addChild(title, 3);
  auto btn = ui::Button::create("res/ui/button/btn_116.png");
  btn->setName("btn_pkBoss");
  btn->setContentSize({120, 60});
  btn->setTitleText("도전");
  btn->setVisible(false);
  row->addChild(btn);
  int clicks = 0;
  btn->addClickEventListener([&](ui::Widget*, const engine::Touch&) { ++clicks; });

  auto copy = std::dynamic_pointer_cast<ui::Layout>(row->clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getName(), "row");
  EXPECT_EQ(copy->getContentSize(), engine::Size(500, 145));
  EXPECT_EQ(copy->getBackGroundImage(), "res/ui/images/img_140.png");
  EXPECT_TRUE(copy->isBackGroundImageScale9Enabled());
  EXPECT_FLOAT_EQ(copy->getBackGroundImageCapInsets().width, 8);
  EXPECT_TRUE(copy->isTouchEnabled());
  EXPECT_EQ(copy->getOpacity(), 200);
  EXPECT_EQ(copy->getTag(), 7);
  // Children are copied with their names, so code that fills a cloned row can look them up by
  // name; the pointer must differ from the template's, or a change to one row would show in the
  // other.
  auto* t = dynamic_cast<ui::Text*>(ui::find(copy.get(), "lbl_mapname"));
  ASSERT_TRUE(t);
  EXPECT_NE(t, title.get());
  EXPECT_EQ(t->getString(), "지역 이름");
  EXPECT_EQ(t->getTextColor(), engine::Color3(3, 240, 4));
  EXPECT_EQ(t->getLabel()->getOutlineWidth(), 2);
  EXPECT_FLOAT_EQ(t->getFontSize(), 22);
  EXPECT_EQ(t->getPosition(), Vec2(40, 60));
  EXPECT_EQ(t->getLocalZOrder(), 3);
  auto* b = dynamic_cast<ui::Button*>(ui::find(copy.get(), "btn_pkBoss"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->getTitleText(), "도전");
  // The search finds the button although it is hidden, as visibility plays no part in it.
  EXPECT_FALSE(b->isVisible());
  EXPECT_FALSE(b->hasClickListener());
  // The copy is independent of the template.
  t->setString("바뀜");
  EXPECT_EQ(title->getString(), "지역 이름");
  // Just the title and the button count here; the copied background picture must not appear as a
  // third child.
  EXPECT_EQ(copy->getUserChildren().size(), 2u);
}

// The bar is cut, not squeezed: 40 percent of 500 shows 200 points, starting at 0 for Left and at
// 500 - 200 = 300 for Right. Values outside 0 to 100 go to the nearer end. NaN compares false with
// every number, so it can slip through a plain range check; here it has to show nothing.
TEST(WidgetLoadingBar, PercentIsClampedAndShowsThatPartOfTheWidth) {
  struct Case {
    float percent;
    ui::LoadingBar::Direction dir;
    float shownX, shownW;
  };
  using D = ui::LoadingBar::Direction;
  const Case cases[] = {
      {0, D::Left, 0, 0},       {40, D::Left, 0, 200},   {100, D::Left, 0, 500}, {150, D::Left, 0, 500},
      {-5, D::Left, 0, 0},      {40, D::Right, 300, 200}, {std::nanf(""), D::Left, 0, 0},
  };
  for (const auto& c : cases) {
    auto bar = ui::LoadingBar::create("res/ui/images/bar.png");
    bar->setContentSize({500, 23});
    bar->setDirection(c.dir);
    bar->setPercent(c.percent);
    SCOPED_TRACE(c.percent);
    EXPECT_FLOAT_EQ(bar->getShownRect().x, c.shownX);
    EXPECT_FLOAT_EQ(bar->getShownRect().width, c.shownW);
    // The clipping rectangle drawn is the shown part; the picture under it keeps the full size.
    auto* clip = dynamic_cast<engine::ClippingRect*>(bar->getChildren()[0].get());
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->getContentSize().width, c.shownW);
    EXPECT_FLOAT_EQ(clip->getPositionX(), c.shownX);
    ASSERT_EQ(clip->getChildrenCount(), 1u);
    EXPECT_FLOAT_EQ(clip->getChildren()[0]->getContentSize().width, 500);
  }
  // Resizing the bar keeps the percent.
  auto bar = ui::LoadingBar::create("res/ui/images/bar.png", 50);
  // The shown width is worked out anew from the kept percent at each resize, so passing through
  // the narrow 18 loses nothing: 523 * 0.5 = 261.5, unrounded.
  bar->setContentSize({18, 23});
  bar->setContentSize({523, 23});
  EXPECT_FLOAT_EQ(bar->getShownRect().width, 261.5f);
}

}  // namespace widget_test
