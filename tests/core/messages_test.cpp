// Floating messages (stacking, strict order of leaving, purge), the message
// rising from a widget, the paced lists, and the broadcast banner queue.
#include <gtest/gtest.h>

#include <functional>

#include "tests/core/core_fixture.h"
#include "engine/drawables.h"
#include "engine/font_metrics.h"
#include "util/text.h"
#include "game/data/config_data.h"
#include "game/kit/message_manager.h"
#include "ui/rich_text.h"
#include "ui/widget.h"

namespace messages_test {

using namespace coretest;

namespace {

using Messages = CoreTest;

// The window of these tests is 640 by 960, so its centre is (320, 480). The times are taken just
// either side of the limit: 0.15 + 3.4 = 3.55 s finds the message still listed, and 0.1 s more,
// 3.65 s, finds it gone.
TEST_F(Messages, OneMessageStaysAtTheCentreForThreePointSixSeconds) {
  auto& mm = client->messageManager();
  mm.show("획득!");
  ASSERT_EQ(mm.messageList().size(), 1u);
  engine::Node* n = mm.messageList()[0].get();
  EXPECT_EQ(n->getPosition(), engine::Vec2(320, 480));
  EXPECT_EQ(n->getLocalZOrder(), 100);
  auto* label = dynamic_cast<engine::Label*>(n);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getTextColor(), engine::Color3(0, 255, 0));
  EXPECT_EQ(label->getOutlineWidth(), 3);
  EXPECT_FLOAT_EQ(label->getFontSize(), 35);
  // The content size leaves the scale out, so the width on screen is the product of the two.
  EXPECT_NEAR(n->getScaleX() * n->getContentSize().width, 640, 0.5);  // stretched to the window at first
  run(0.15);
  EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f);
  run(3.4);
  EXPECT_EQ(mm.messageList().size(), 1u);
  run(0.1);
  EXPECT_TRUE(mm.messageList().empty());
  // With the last message gone there is no position left to stack the next one under.
  EXPECT_FALSE(mm.lastPos().has_value());
}

// A message wider than the window wraps inside it, 20 points from either edge;
// a short one keeps its natural width, on one line.
TEST_F(Messages, AMessageWiderThanTheWindowWrapsInsideIt) {
  auto& mm = client->messageManager();
  const std::string longText = "차단 성공! 해당 유저의 채팅을 차단하였습니다.";
  struct Case {
    const char* what;
    std::function<void()> show;
    bool wraps;
  };
  // The lambdas hold `mm` and `longText` by reference and show nothing until the loop calls them,
  // after its purge.
  const Case cases[] = {
      {"a short text", [&] { mm.show("획득!"); }, false},
      {"a long text", [&] { mm.show(longText); }, true},
      {"a short rich text", [&] { mm.showRTE({game::RichElement{1, {255, 255, 255}, 255, "획득!", "", 25}}); }, false},
      {"a long rich text", [&] {
         // Two elements of different colours, so the line has to wrap across the change of element
         // too.
         mm.showRTE({game::RichElement{1, {255, 255, 255}, 255, longText, "", 25},
                     game::RichElement{1, {255, 0, 0}, 255, " 강화석*50 금화*190000 명성*30", "", 25}});
       }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mm.purgeMessages();
    c.show();
    run(0.15);  // back from the stretch to its own size
    ASSERT_EQ(mm.messageList().size(), 1u);
    engine::Node* n = mm.messageList()[0].get();
    // 600 is the window's 640 less 20 at either side. The left edge is found through the anchor,
    // so the check holds wherever the node's anchor is.
    const float w = n->getContentSize().width * n->getScaleX();
    EXPECT_LE(w, 600.01f);
    EXPECT_GE(n->getPositionX() - w * n->getAnchorPoint().x, 19.99f);
    // One and a half lines of the rich texts' size 25. The plain messages are of size 35, whose
    // single line is about 1.4 lines of size 25 if height grows with size: still under this bound,
    // while two lines of either size are over it. The short texts get a looser bound, 2.25 lines
    // of size 25.
    const float oneLine = engine::fontMetrics().lineHeight(25) * 1.5f;
    if (c.wraps)
      EXPECT_GT(n->getContentSize().height, oneLine);
    else
      EXPECT_LT(n->getContentSize().height, oneLine * 1.5f);
  }
}

// Messages stand 40 apart around y = 480, so the newest of n is at 480 - 20 * (n - 1). From ten on
// the newest stays at 480 - 180 = 300 and the stack grows upwards only: with 13 the oldest is at
// 300 + 12 * 40 = 780, which is 480 + 300.
struct StackCase {
  int count;
  float newestY, oldestY;
};

TEST_F(Messages, StackingByNumberOfMessages) {
  const StackCase cases[] = {{2, 480 - 20, 480 + 20}, {3, 480 - 40, 480 + 40}, {10, 480 - 180, 480 + 180},
                             {11, 480 - 180, 480 + 220}, {13, 480 - 180, 480 + 300}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    auto& mm = client->messageManager();
    mm.purgeMessages();
    for (int i = 0; i < c.count; ++i) mm.show("메시지 " + std::to_string(i));
    // Time for the stack to settle; positions read straight after show() would be those the
    // messages start from.
    run(0.2);
    ASSERT_EQ(mm.messageList().size(), size_t(c.count));
    EXPECT_NEAR(mm.messageList().back()->getPositionY(), c.newestY, 0.01);
    EXPECT_NEAR(mm.messageList().front()->getPositionY(), c.oldestY, 0.01);
    for (const auto& n : mm.messageList()) EXPECT_EQ(n->getPositionX(), 320);
    EXPECT_NEAR(mm.lastPos()->y, c.newestY, 0.01);
  }
}

TEST_F(Messages, NewMessageStartsFortyBelowTheNewestAndAfterPurgeAtTheCentre) {
  auto& mm = client->messageManager();
  mm.show("1");
  mm.show("2");
  run(0.2);
  mm.show("3");
  // No frame has run since the third show(), so this is its starting place: the newest of two
  // rests at 460, and 40 below that is 420.
  EXPECT_EQ(mm.messageList().back()->getPositionY(), 480 - 20 - 40);
  mm.purgeMessages();
  EXPECT_TRUE(mm.messageList().empty());
  EXPECT_EQ(scene()->getChildrenCount(), 0u);
  mm.show("4");
  EXPECT_EQ(mm.messageList().back()->getPosition(), engine::Vec2(320, 480));
}

TEST_F(Messages, MessagesLeaveInTheOrderTheyCame) {
  auto& mm = client->messageManager();
  mm.show("a");
  run(1);
  mm.show("b");
  // At 3.7 s the first message is past its 3.6 s and the second is only 2.7 s old; one more second
  // ends the second as well.
  run(2.7);  // a's time is up
  ASSERT_EQ(mm.messageList().size(), 1u);
  run(1);
  EXPECT_TRUE(mm.messageList().empty());
  // Errors thrown in action callbacks end up in the trap, so an empty list also shows that no
  // message failed while leaving.
  EXPECT_TRUE(client->errorTrapper().reported().empty());
}

TEST_F(Messages, RisingMessageNeitherMovesTheStackNorIsPurged) {
  auto& mm = client->messageManager();
  auto button = ui::Widget::create();
  button->setPosition(100, 200);
  scene()->addChild(button);
  mm.show("stack");
  // The riser is a child of the scene but not an entry of the list, which is why the purge passes
  // it by. It starts 40 above the button, at 240, climbs 40 more in half a second and is gone by
  // 1.05 s.
  mm.showMessageNode(*button, "젬-200", {255, 255, 0});
  EXPECT_EQ(mm.messageList().size(), 1u);
  EXPECT_EQ(mm.messageList()[0]->getPosition(), engine::Vec2(320, 480));
  mm.purgeMessages();
  ASSERT_EQ(scene()->getChildrenCount(), 2u);  // the button and the rising label
  engine::Node* riser = scene()->getChildren().back().get();
  EXPECT_EQ(riser->getPosition(), engine::Vec2(100, 240));
  run(0.5);
  EXPECT_NEAR(riser->getPositionY(), 280, 0.5);
  run(0.55);
  EXPECT_EQ(scene()->getChildrenCount(), 1u);
}

TEST_F(Messages, DelayedEntriesComeOneIntervalApartInGreenByDefault) {
  auto& mm = client->messageManager();
  mm.show("old");
  // The old message goes at once, before the first entry is due. The entries come at 0.1 and 0.2
  // s, and the checks stand 0.01 s after each.
  mm.showMessageDelay({{"첫째", std::nullopt}, {"둘째", engine::Color3(255, 0, 0)}}, 0.1);
  EXPECT_TRUE(mm.messageList().empty());
  run(0.11);
  ASSERT_EQ(mm.messageList().size(), 1u);
  EXPECT_EQ(dynamic_cast<engine::Label*>(mm.messageList()[0].get())->getTextColor(), engine::Color3(0, 255, 0));
  run(0.1);
  ASSERT_EQ(mm.messageList().size(), 2u);
  EXPECT_EQ(dynamic_cast<engine::Label*>(mm.messageList()[1].get())->getString(), "둘째");
}

TEST_F(Messages, EquipChangeWithEqualTablesOnlyClears) {
  auto& mm = client->messageManager();
  mm.show("old");
  game::PropTable t{{1, 10}, {2, 5}};
  mm.showEquipChange(t, t);
  // Long enough for paced entries to appear, had the equal tables produced some.
  run(1);
  EXPECT_TRUE(mm.messageList().empty());
}

// --- the banner ---

// Every character 10 points wide, so a text's width is exact.
struct TenPointMetrics final : engine::FontMetrics {
  // Counts characters, not bytes, and ignores the font size.
  float lineWidth(std::string_view s, float) const override { return 10.0f * float(util::utf8Length(s)); }
  float lineHeight(float size) const override { return size * 1.25f; }
};

class Banner : public CoreTest {
 protected:
  // Undone in the reverse order of SetUp: the client goes first, while the metrics it measured
  // with are still installed. Left in place, they would reach later tests of the same process.
  void TearDown() override {
    CoreTest::TearDown();
    engine::installFontMetrics(nullptr);
  }
  void SetUp() override {
    engine::installFontMetrics(std::make_shared<TenPointMetrics>());
    CoreTest::SetUp();
    root = engine::Node::create();
    scene()->addChild(root);
    // The banner strip is hung under this node, so it must be set before a broadcast is shown.
    client->shell().gameRoot = root;
  }
  // The width is cut down to whole characters: 300 gives 30 letters, but 655 would give 65 and a
  // width of 650. Use multiples of 10.
  game::RichMessage textOfWidth(float w) {
    std::string s(size_t(w / 10), 'a');
    return {client->RTE(s, 25)};
  }
  engine::Node::Ptr root;
};

TEST_F(Banner, StripAtTheTopOfTheGameRoot) {
  auto& mm = client->messageManager();
  mm.showSystemBroadcast(textOfWidth(300));
  engine::Node* strip = mm.bannerStrip();
  ASSERT_NE(strip, nullptr);
  EXPECT_EQ(strip->getParent(), root.get());
  EXPECT_EQ(strip->getLocalZOrder(), 40);
  EXPECT_EQ(strip->getPosition(), engine::Vec2(0, 960 - 75));
}

// Seconds counted from the showing of the banner; `stay` is when the fade begins.
struct BannerCase {
  float width;
  double moveStart, moveEnd;  // 0, 0: no move
  double stay;
};

TEST_F(Banner, WidthDecidesTheSlideAndTheStay) {
  const BannerCase cases[] = {{640, 0, 0, 5}, {650, 1, 4.5, 5}, {940, 1, 11, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    auto& mm = client->messageManager();
    mm.showSystemBroadcast(textOfWidth(c.width));
    engine::Node* strip = mm.bannerStrip();
    ASSERT_NE(strip, nullptr);
    auto texts = dynamic_cast<ui::Widget*>(strip)->getUserChildren();
    ASSERT_EQ(texts.size(), 1u);
    engine::Node* text = texts[0].get();
    engine::Size size = text->getContentSize();
    ASSERT_NEAR(size.width, c.width, 0.01);
    const float x0 = text->getPositionX();
    if (c.width <= 640) {
      // A text that fits is centred; a wider one starts with its left edge at 0 and runs out on
      // the right.
      EXPECT_NEAR(x0, (640 - size.width) / 2, 0.01);
    } else {
      EXPECT_EQ(x0, 0);
    }
    EXPECT_NEAR(text->getPositionY(), 41 + size.height / 2, 0.01);
    run(c.moveStart > 0 ? c.moveStart - 0.05 : 1);
    EXPECT_EQ(text->getPositionX(), x0);
    if (c.moveEnd > 0) {
      run(c.moveEnd - c.moveStart + 0.1);
      // The slide ends when the right edge of the text meets the window's: for 940 wide, at x =
      // -300.
      EXPECT_NEAR(text->getPositionX(), -(c.width - 640), 0.01);
    }
    // Stays, fades over 0.5 s, then ends.
    run(c.stay - (c.moveEnd > 0 ? c.moveEnd + 0.05 : 1) - 0.1);
    // The runs so far add up to `stay` - 0.1. The next 0.7 s go 0.1 past the end of the fade: for
    // a stay of 12, from 11.9 to 12.6.
    EXPECT_EQ(mm.bannerStrip(), strip);
    run(0.7);
    EXPECT_EQ(mm.bannerStrip(), nullptr);
    EXPECT_TRUE(mm.systemBroadcastList().empty());
  }
}

TEST_F(Banner, SecondBroadcastWaitsForTheFirstAndATapEndsItAtTheNextFrame) {
  auto& mm = client->messageManager();
  mm.showSystemBroadcast(textOfWidth(100));
  engine::Node* first = mm.bannerStrip();
  mm.showSystemBroadcast(textOfWidth(200));
  EXPECT_EQ(mm.systemBroadcastList().size(), 2u);
  EXPECT_EQ(mm.bannerStrip(), first);
  run(1);
  auto* w = dynamic_cast<ui::Widget*>(first);
  ASSERT_TRUE(w->isTouchEnabled());
  click(w);
  EXPECT_FALSE(w->isTouchEnabled());
  // The tap itself only turns touch off, which keeps a second tap from counting; the change of
  // banner waits for the frame.
  EXPECT_EQ(mm.bannerStrip(), first);
  // After this frame `first` and `w` may point at a destroyed strip, so the new banner is told by
  // the width of its text, not by its address.
  frame();
  ASSERT_NE(mm.bannerStrip(), nullptr);
  EXPECT_EQ(mm.systemBroadcastList().size(), 1u);
  auto texts = dynamic_cast<ui::Widget*>(mm.bannerStrip())->getUserChildren();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->getContentSize().width, 200);  // the second banner's text
  // 5 s of stay, 0.5 s of fade and a margin of 0.1.
  run(5.6);
  EXPECT_EQ(mm.bannerStrip(), nullptr);
  EXPECT_TRUE(mm.systemBroadcastList().empty());
}

TEST_F(Banner, PurgeInTheGameKeepsTheBannersAndOutOfItEmptiesTheQueue) {
  auto& mm = client->messageManager();
  // With `num` at 0 a purge spares the banners; with 1, below, the same purge takes the queue and
  // the strip.
  client->shell().num = 0;  // in the game
  mm.showSystemBroadcast(textOfWidth(100));
  mm.showSystemBroadcast(textOfWidth(100));
  mm.showMessageDelay({{"보상", std::nullopt}}, 0.1);  // purges the floating messages
  EXPECT_EQ(mm.systemBroadcastList().size(), 2u);
  EXPECT_NE(mm.bannerStrip(), nullptr);
  client->shell().num = 1;  // the player left the game
  mm.purgeMessages();
  EXPECT_TRUE(mm.systemBroadcastList().empty());
  EXPECT_EQ(mm.bannerStrip(), nullptr);
}

TEST_F(Banner, LeavingTheGameEmptiesTheQueue) {
  auto& mm = client->messageManager();
  mm.showSystemBroadcast(textOfWidth(100));
  mm.showSystemBroadcast(textOfWidth(100));
  // The strip leaves the stage with its parent before leaveGame() runs, so that call has to manage
  // with a strip already out of the scene. The fixture's own pointer still keeps the root alive.
  root->removeFromParent(true);  // the game scene goes with its root
  mm.leaveGame();
  EXPECT_TRUE(mm.systemBroadcastList().empty());
  EXPECT_EQ(mm.bannerStrip(), nullptr);
  // The next broadcast, after the next entry, shows at once.
  auto root2 = engine::Node::create();
  scene()->addChild(root2);
  client->shell().gameRoot = root2;
  mm.showSystemBroadcast(textOfWidth(100));
  // Checked without running a frame: an entry left over in the queue would have made this
  // broadcast wait.
  ASSERT_NE(mm.bannerStrip(), nullptr);
  EXPECT_EQ(mm.bannerStrip()->getParent(), root2.get());
}

}  // namespace

}  // namespace messages_test
