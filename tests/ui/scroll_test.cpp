#include <gtest/gtest.h>

#include "engine/action.h"
#include "tests/engine/stage.h"
#include "ui/button.h"
#include "ui/check_box.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace scroll_test {

using engine::Size;
using engine::Vec2;
using engine_test::Stage;

namespace {

ui::ScrollView::Ptr makeView(Size view, Size inner) {
  auto sv = ui::ScrollView::create();
  sv->setContentSize(view);
  sv->setInnerContainerSize(inner);
  return sv;
}

ui::Widget::Ptr row(float h, const std::string& name = "") {
  auto r = ui::Layout::create();
  r->setContentSize({400, h});
  r->setName(name);
  return r;
}

std::vector<float> tops(const ui::ListView& l) {
  std::vector<float> out;
  for (auto& it : l.getItems()) out.push_back(it->getBoundingBox().maxY());
  return out;
}

}  // namespace

TEST(ScrollView, OffsetZeroShowsTheBottomAndJumpsGoToTheEnds) {
  auto sv = makeView({400, 300}, {400, 1000});
  EXPECT_FLOAT_EQ(sv->minOffsetY(), -700);
  sv->jumpToTop();
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -700);
  sv->jumpToBottom();
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, 0);
  // Writes stay within the range.
  struct Case {
    float want, got;
  };
  for (auto c : {Case{-350, -350}, Case{50, 0}, Case{-900, -700}}) {
    sv->setInnerContainerPosition({0, c.want});
    EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, c.got) << c.want;
  }
}

TEST(ScrollView, HorizontalOffsetsRunFromTheLeftEdge) {
  auto sv = makeView({300, 100}, {900, 50});
  sv->setDirection(ui::ScrollView::Direction::Horizontal);
  EXPECT_EQ(sv->getInnerContainerSize(), Size(900, 100));
  EXPECT_FLOAT_EQ(sv->minOffsetX(), -600);
  sv->jumpToRight();
  EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(-600, 0));
  sv->jumpToLeft();
  EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, 0));
  // A vertical view does not move sideways.
  sv->setDirection(ui::ScrollView::Direction::Vertical);
  sv->setInnerContainerPosition({-300, 0});
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().x, 0);
}

TEST(ScrollView, InnerSizeIsAtLeastTheViewAndResizingKeepsTheOffset) {
  auto sv = makeView({400, 300}, {400, 100});
  EXPECT_EQ(sv->getInnerContainerSize(), Size(400, 300));
  EXPECT_FLOAT_EQ(sv->minOffsetY(), 0);
  sv->setInnerContainerSize({400, 800});
  sv->setInnerContainerPosition({0, -200});
  // Growing the area keeps the offset, so lines moved up inside it by the
  // caller stay where the reader sees them.
  sv->setInnerContainerSize({400, 900});
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -200);
  // Shrinking below the offset's range brings the offset back into it.
  sv->setInnerContainerSize({400, 400});
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -100);
}

TEST(ScrollView, ChildrenGoToTheContainerAndAreClipped) {
  Stage st;
  auto sv = makeView({400, 300}, {400, 1000});
  st.scene->addChild(sv);
  auto b = ui::Button::create();
  b->setContentSize({100, 50});
  b->setPosition(200, 900);  // near the top of the area
  sv->addChild(b);
  EXPECT_EQ(b->getParent(), sv->getInnerContainer());
  b->setTag(9);
  EXPECT_EQ(sv->getChildByTag(9), b.get());
  int clicks = 0;
  b->addClickEventListener([&](ui::Widget*, const engine::Touch&) { ++clicks; });
  sv->jumpToBottom();  // the button is 600 points above the view: out of sight
  st.touches().tap({200, 200});
  EXPECT_EQ(clicks, 0);
  sv->jumpToTop();  // now at 900 - 700 = 200 in the view
  st.touches().tap({200, 200});
  EXPECT_EQ(clicks, 1);
}

TEST(ScrollView, DraggingOverAChildScrollsAndCancelsItsClick) {
  Stage st;
  auto sv = makeView({400, 300}, {400, 1000});
  st.scene->addChild(sv);
  sv->jumpToTop();
  auto b = ui::Button::create();
  b->setContentSize({400, 100});
  b->setPosition(200, 850);
  sv->addChild(b);
  int clicks = 0;
  std::vector<ui::TouchEventType> events;
  b->addClickEventListener([&](ui::Widget*, const engine::Touch&) { ++clicks; });
  b->addTouchEventListener([&](ui::Widget*, ui::TouchEventType t, const engine::Touch&) { events.push_back(t); });
  // A small wobble is still a tap.
  st.drag({200, 150}, {{200, 155}});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -700);
  // A drag up by 100 scrolls the content up (towards the bottom of the area) and does not click.
  events.clear();
  st.drag({200, 150}, {{200, 170}, {200, 250}});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -600);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), ui::TouchEventType::Canceled);
  // Without bounce the drag stops at the end of the area.
  st.drag({200, 250}, {{200, 100}, {200, -400}});
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -700);
  // With bounce it passes the end while dragged and comes back on release.
  sv->setBounceEnabled(true);
  st.touches().touchBegan(1, {200, 250});
  st.touches().touchMoved(1, {200, 150});
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -800);
  st.touches().touchEnded(1, {200, 150});
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -700);
  // A view that does not take touches does not scroll.
  sv->setTouchEnabled(false);
  st.drag({200, 150}, {{200, 250}});
  EXPECT_FLOAT_EQ(sv->getInnerContainerPosition().y, -700);
}

TEST(ScrollView, NestedViewsDragTheInnermostThatCanScroll) {
  Stage st;
  auto outer = makeView({400, 300}, {400, 1000});
  st.scene->addChild(outer);
  outer->jumpToTop();
  auto inner = makeView({400, 100}, {400, 500});
  inner->setAnchorPoint({0, 0});
  inner->setPosition(0, 800);  // shown at 100..200 in the outer view
  outer->addChild(inner);
  inner->jumpToTop();
  auto b = ui::Button::create();
  b->setContentSize({400, 50});
  b->setPosition(200, 450);  // inside the inner area, shown at 150
  inner->addChild(b);
  int clicks = 0;
  b->addClickEventListener([&](ui::Widget*, const engine::Touch&) { ++clicks; });
  // On the button: the inner view drags, the outer stays.
  st.drag({200, 150}, {{200, 170}, {200, 200}});
  EXPECT_FLOAT_EQ(inner->getInnerContainerPosition().y, -350);
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, -700);
  EXPECT_EQ(clicks, 0);
  // On the inner view's own empty part: the same.
  inner->jumpToTop();
  st.drag({50, 110}, {{50, 130}, {50, 160}});
  EXPECT_FLOAT_EQ(inner->getInnerContainerPosition().y, -350);
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, -700);
  // An inner view with nothing to scroll leaves the drag to the outer one.
  inner->setInnerContainerSize({400, 100});
  st.drag({200, 150}, {{200, 170}, {200, 200}});
  EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, -650);
}

TEST(ListView, ItemsStackTopDownWithMarginsAndTheAreaGrows) {
  auto l = ui::ListView::create();
  l->setContentSize({400, 300});
  l->setItemsMargin(8);
  l->pushBackCustomItem(row(145, "a"));
  l->pushBackCustomItem(row(215, "b"));
  l->pushBackCustomItem(row(145, "c"));
  EXPECT_FLOAT_EQ(l->getInnerContainerSize().height, 145 + 8 + 215 + 8 + 145);
  EXPECT_EQ(tops(*l), (std::vector<float>{521, 368, 145}));
  // A fresh list shows its first rows.
  EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, l->minOffsetY());
  // Heights that change are taken at the next refresh.
  l->getItem(1)->setContentSize({400, 145});
  l->refreshView();
  EXPECT_FLOAT_EQ(l->getInnerContainerSize().height, 145 * 3 + 16);
  EXPECT_EQ(tops(*l), (std::vector<float>{451, 298, 145}));
  l->jumpToBottom();
  EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, 0);
}

TEST(ListView, ARebuiltListKeepsItsScrollPosition) {
  auto l = ui::ListView::create();
  l->setContentSize({400, 300});
  std::vector<ui::Widget::Ptr> rows;
  for (int i = 0; i < 10; ++i) rows.push_back(row(100));
  for (auto& r : rows) l->pushBackCustomItem(r);
  l->setInnerContainerPosition({0, -400});  // 300 scrolled from the top
  // Emptied for reuse and refilled: the same rows are in sight.
  l->removeAllItems(false);
  for (auto& r : rows) l->pushBackCustomItem(r);
  EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, -400);
  // Adding rows below keeps the rows in sight where they are.
  l->pushBackCustomItem(row(100));
  EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, -500);
  EXPECT_FLOAT_EQ(rows[3]->getBoundingBox().maxY() + l->getInnerContainerPosition().y, 300);
  l->jumpToTop();
  l->removeAllItems(false);
  for (auto& r : rows) l->pushBackCustomItem(r);
  EXPECT_FLOAT_EQ(l->getInnerContainerPosition().y, l->minOffsetY());
}

TEST(ListView, InsertRemoveReplaceByIndex) {
  auto l = ui::ListView::create();
  l->setContentSize({400, 300});
  auto names = [&] {
    std::string s;
    for (auto& it : l->getItems()) s += it->getName();
    return s;
  };
  l->pushBackCustomItem(row(50, "a"));
  l->pushBackCustomItem(row(50, "c"));
  l->insertCustomItem(row(50, "b"), 1);
  l->insertCustomItem(row(50, "0"), 0);
  l->insertCustomItem(row(50, "z"), 99);
  EXPECT_EQ(names(), "0abcz");
  l->removeItem(0);
  l->removeLastItem();
  EXPECT_EQ(names(), "abc");
  l->removeItem(7);  // out of range: nothing
  EXPECT_EQ(names(), "abc");
  auto oldB = l->getItems()[1];
  l->replaceItem(1, row(60, "B"));
  EXPECT_EQ(names(), "aBc");
  EXPECT_EQ(oldB->getParent(), nullptr);
  EXPECT_EQ(l->getIndex(l->getItem(2)), 2);
  // A row taken off the list directly stops being an item.
  l->getItem(0)->removeFromParent();
  l->refreshView();
  EXPECT_EQ(names(), "Bc");
  // Adding a child to a list adds an item; removing one removes the item.
  l->addChild(row(40, "d"), 0, 55);
  EXPECT_EQ(names(), "Bcd");
  ASSERT_TRUE(l->getChildByTag(55));
  l->removeChildByTag(55);
  EXPECT_EQ(names(), "Bc");
}

TEST(ListView, RemovingAllKeepsRowsForReuseOrDestroysThem) {
  Stage st;
  auto l = ui::ListView::create();
  l->setContentSize({400, 300});
  st.scene->addChild(l);
  auto kept = row(50, "kept");
  int ticks = 0;
  kept->runAction(engine::RepeatForever::create(engine::seq({engine::delay(0.1), engine::call([&] { ++ticks; })})));
  l->pushBackCustomItem(kept);
  st.director.tick();
  engine::advance(st.director, st.clock, 0.25);
  int before = ticks;
  EXPECT_GE(before, 2);
  // Kept for reuse: detached, its action paused but still there.
  l->removeAllItems(false);
  EXPECT_EQ(l->getItemCount(), 0u);
  EXPECT_EQ(kept->getParent(), nullptr);
  EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
  engine::advance(st.director, st.clock, 1);
  EXPECT_EQ(ticks, before);
  l->pushBackCustomItem(kept);
  engine::advance(st.director, st.clock, 0.25);
  EXPECT_GT(ticks, before);
  // Destroyed: what ran on the row is stopped.
  l->removeAllItems();
  EXPECT_EQ(kept->getNumberOfRunningActions(), 0u);
}

TEST(ListView, ARowsButtonMayDeleteItsOwnRow) {
  Stage st;
  auto l = ui::ListView::create();
  l->setContentSize({400, 300});
  st.scene->addChild(l);
  for (int i = 0; i < 3; ++i) {
    auto r = row(100, "mail" + std::to_string(i));
    auto del = ui::Button::create();
    del->setContentSize({80, 40});
    del->setPosition(350, 50);
    del->addClickEventListener([lv = l.get()](ui::Widget* w, const engine::Touch&) {
      lv->removeItem(static_cast<size_t>(lv->getIndex(static_cast<ui::Widget*>(w->getParent()))));
    });
    r->addChild(del);
    l->pushBackCustomItem(r);
  }
  st.touches().tap({350, 150});  // the second row's button
  ASSERT_EQ(l->getItemCount(), 2u);
  EXPECT_EQ(l->getItem(0)->getName(), "mail0");
  EXPECT_EQ(l->getItem(1)->getName(), "mail2");
  st.touches().tap({350, 150});  // the third row moved up into its place
  ASSERT_EQ(l->getItemCount(), 1u);
  EXPECT_EQ(l->getItem(0)->getName(), "mail0");
}

TEST(ListView, DefaultItemsAreClonesOfTheModel) {
  auto l = ui::ListView::create();
  l->setContentSize({400, 300});
  auto model = row(120, "row_tpl");
  auto label = ui::Text::create("이름");
  label->setName("lbl_name");
  model->addChild(label);
  l->setItemModel(model);
  l->pushBackDefaultItem();
  l->pushBackDefaultItem();
  l->insertDefaultItem(0);
  ASSERT_EQ(l->getItemCount(), 3u);
  auto* first = ui::find(l->getItem(0), "lbl_name");
  auto* second = ui::find(l->getItem(1), "lbl_name");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_NE(first, label.get());
  EXPECT_EQ(model->getParent(), nullptr);  // the template stays out of the list
  // Cloning the list clones its rows as items.
  auto copy = std::dynamic_pointer_cast<ui::ListView>(l->clone());
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->getItemCount(), 3u);
  EXPECT_NE(copy->getItem(0), l->getItem(0));
  EXPECT_FLOAT_EQ(copy->getInnerContainerSize().height, 360);
}

TEST(ListView, ATapOnARowSelectsItADragDoesNot) {
  Stage st;
  auto l = ui::ListView::create();
  l->setContentSize({400, 300});
  l->setPosition(0, 0);
  st.scene->addChild(l);
  for (int i = 0; i < 5; ++i) l->pushBackCustomItem(row(100, "r" + std::to_string(i)));
  long picked = -1;
  l->setSelectListener([&](ui::ListView*, long i) { picked = i; });
  st.touches().tap({100, 150});  // second row from the top
  EXPECT_EQ(picked, 1);
  picked = -1;
  st.drag({100, 150}, {{100, 250}});
  EXPECT_EQ(picked, -1);
}

TEST(CheckBox, TapTogglesAndReportsSetSelectedDoesNot) {
  Stage st;
  auto c = ui::CheckBox::create("res/ui/images/box.png", "res/ui/images/tick.png");
  c->setContentSize({40, 40});
  c->setPosition(100, 100);
  st.scene->addChild(c);
  std::vector<ui::CheckBox::EventType> events;
  c->addEventListener([&](ui::CheckBox*, ui::CheckBox::EventType e) { events.push_back(e); });
  c->setSelected(true);
  EXPECT_TRUE(c->isCrossShown());
  EXPECT_TRUE(events.empty());
  st.touches().tap({100, 100});
  EXPECT_FALSE(c->isSelected());
  EXPECT_FALSE(c->isCrossShown());
  st.touches().tap({100, 100});
  using E = ui::CheckBox::EventType;
  EXPECT_EQ(events, (std::vector<E>{E::Unselected, E::Selected}));
  // Untouchable or dimmed and untouchable: the state stays.
  c->setTouchEnabled(false);
  c->setBright(false);
  st.touches().tap({100, 100});
  EXPECT_TRUE(c->isSelected());
  EXPECT_EQ(events.size(), 2u);
}

}  // namespace scroll_test
