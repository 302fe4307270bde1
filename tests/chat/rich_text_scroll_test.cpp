// The scrolling log: stacking, the 500-line cap, the follow-the-bottom rule,
// taps on lines and the voice bubble. Text sizes come from the engine's
// deterministic estimate: a line of size-25 text is 31.25 points high.
#include "game/kit/rich_text_scroll.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/drawables.h"
#include "ui/rich_text.h"
#include "ui/scroll_view.h"

namespace rich_text_scroll_test {

using namespace game;

namespace {

// A multiple of a quarter, so sums such as 500 * 31.25 = 15625 are exact in a float.
constexpr float kLine = 31.25f;

// The host's callbacks capture this, so a Rig has to stay where it was built. They only record
// what the log asks for, and dialogOpen is read at each call, so a test can change it between
// taps.
struct Rig {
  std::shared_ptr<ui::ScrollView> view = ui::ScrollView::create();
  bool dialogOpen = false;
  std::vector<std::vector<std::string>> opened;
  std::vector<std::string> messages;
  std::unique_ptr<RichTextScroll> log;

  explicit Rig(float height = 100) {
    view->setContentSize({400, height});
    RichTextScrollHost host;
    host.anyDialogOpen = [this] { return dialogOpen; };
    host.openChatRecent = [this](const std::vector<std::string>& ids) { opened.push_back(ids); };
    host.showMessage = [this](const std::string& m) { messages.push_back(m); };
    log = std::make_unique<RichTextScroll>(view, true, host);
  }
  // Appends one line made of a single text element; the default empty record makes it a plain
  // line, without a voice bubble.
  void add(const std::string& text, const util::Json& record = util::Json::object()) {
    RichElement e;
    e.text = text;
    log->appendText(record, {LogElement::ofText(e)});
  }
  float top(size_t i) const { return log->richTexts().at(i)->getPositionY(); }
  // 0 shows the bottom of the log; scrolling up towards older lines makes it negative.
  float offset() const { return view->getInnerContainerPosition().y; }
  // Where a line's top edge is seen in the view.
  float seenTop(size_t i) const { return top(i) + offset(); }
};

}  // namespace

// Two lines take 62.5 of the 100 points, so the inner container keeps the view's height and the
// lines hang from its top edge, at 100 and 68.75.
TEST(RichTextScroll, FirstLinesStackFromTheTopAndNothingScrolls) {
  Rig r;
  r.add("a");
  r.add("b");
  EXPECT_FLOAT_EQ(r.top(0), 100);
  EXPECT_FLOAT_EQ(r.top(1), 100 - kLine);
  EXPECT_FLOAT_EQ(r.view->getInnerContainerSize().height, 100);
  EXPECT_FLOAT_EQ(r.offset(), 0);
  EXPECT_FLOAT_EQ(r.log->totalRichtextsHeight(), 2 * kLine);
  EXPECT_TRUE(r.log->autoScroll());
  EXPECT_TRUE(r.log->view().isBounceEnabled());
}

// Three lines (93.75) still fit in 100 points; the fourth makes 125, so the container grows to
// that and the first line's top moves from 100 to 125.
TEST(RichTextScroll, TheLineThatOverflowsShiftsAllUpAndTheBottomReaderSeesIt) {
  Rig r;
  for (int i = 0; i < 4; ++i) r.add("line");
  EXPECT_FLOAT_EQ(r.view->getInnerContainerSize().height, 4 * kLine);
  EXPECT_FLOAT_EQ(r.top(0), 4 * kLine);
  EXPECT_FLOAT_EQ(r.offset(), 0);
  // The newest line's bottom edge is the view's bottom edge.
  EXPECT_FLOAT_EQ(r.seenTop(3) - kLine, 0);
}

TEST(RichTextScroll, AReaderWhoScrolledUpKeepsSeeingTheSameLinesUntilBackAtTheBottom) {
  Rig r;
  for (int i = 0; i < 10; ++i) r.add("line");
  // Ten lines are 312.5 points high, so the offset can go down to -212.5 and -100 is a place in
  // the middle.
  r.view->setInnerContainerPosition({0, -100});
  float seen4 = r.seenTop(4);
  r.add("new");
  EXPECT_FALSE(r.log->autoScroll());
  EXPECT_FLOAT_EQ(r.seenTop(4), seen4);
  EXPECT_FLOAT_EQ(r.offset(), -100 - kLine);

  // Back at offset 0 the reader counts as being at the bottom again, so the next append follows
  // the newest line, index 11.
  r.view->setInnerContainerPosition({0, 0});
  r.add("follow");
  EXPECT_TRUE(r.log->autoScroll());
  EXPECT_FLOAT_EQ(r.offset(), 0);
  EXPECT_FLOAT_EQ(r.seenTop(11) - kLine, 0);
}

// In a full log an append also drops the oldest line, so the height stays at 15625. Lowering the
// offset by another line to hold the reader's place would pass the lower limit, so it has to be
// clamped.
TEST(RichTextScroll, AReaderAtTheVeryTopOfAFullLogStaysInRange) {
  Rig r;
  for (size_t i = 0; i < RichTextScroll::kMaxLines; ++i) r.add("x");
  r.view->jumpToTop();
  r.add("y");
  EXPECT_GE(r.offset(), r.view->minOffsetY());
  EXPECT_LE(r.offset(), 0);
}

TEST(RichTextScroll, The501stLineDropsTheFirst) {
  Rig r;
  for (size_t i = 1; i <= RichTextScroll::kMaxLines + 1; ++i) r.add("line " + std::to_string(i));
  EXPECT_EQ(r.log->maxLine(), RichTextScroll::kMaxLines);
  EXPECT_EQ(r.log->richTexts().size(), RichTextScroll::kMaxLines);
  EXPECT_EQ(r.log->lines().front().arg.at(0).text.text, "line 2");
  EXPECT_EQ(r.log->lines().back().arg.at(0).text.text, "line 501");
  EXPECT_FLOAT_EQ(r.log->totalRichtextsHeight(), RichTextScroll::kMaxLines * kLine);
  EXPECT_FLOAT_EQ(r.view->getInnerContainerSize().height, RichTextScroll::kMaxLines * kLine);
  EXPECT_FLOAT_EQ(r.top(0), RichTextScroll::kMaxLines * kLine);
  EXPECT_FLOAT_EQ(r.seenTop(RichTextScroll::kMaxLines - 1) - kLine, 0);
  // The dropped line's rich text has left the view.
  EXPECT_EQ(r.view->getInnerContainer()->getChildrenCount(), RichTextScroll::kMaxLines);
}

// The log has to keep its own copy of the record, as callers may go on changing theirs.
TEST(RichTextScroll, ChangingTheRecordAfterwardsDoesNotChangeTheLog) {
  Rig r;
  util::Json record = {{"uid", 5}};
  r.add("a", record);
  record["uid"] = 6;
  EXPECT_EQ(r.log->lines()[0].data["uid"], 5);
}

TEST(RichTextScroll, Taps) {
  Rig r(532);
  r.add("first");  // spans 532 down to 500.75
  r.add("second");
  struct Case {
    const char* what;
    float y;
    bool dialogOpen;
    std::vector<std::string> ids;
    size_t opened, messages;
  };
  // The two lines cover 532 down to 469.5, so 200 falls below them and 490 is in the second. With
  // no ids a message is shown instead of the recent-chat view, and repeated ids or a "0" are
  // passed on as they are.
  const std::vector<Case> cases = {
      {"above the lines' area", 533, false, {"1"}, 0, 0},
      {"at the bottom edge", 0, false, {"1"}, 0, 0},
      {"below the last line", 200, false, {"1"}, 0, 0},
      {"a dialog is open", 520, true, {"1"}, 0, 0},
      {"nobody spoke", 520, false, {}, 0, 1},
      {"a line", 490, false, {"4", "4", "0"}, 1, 0},
  };
  for (const auto& c : cases) {
    // Both recorders are emptied so that the counts belong to this case alone.
    r.opened.clear();
    r.messages.clear();
    r.dialogOpen = c.dialogOpen;
    r.log->setTouchTarget({10, c.y}, c.ids);
    EXPECT_EQ(r.opened.size(), c.opened) << c.what;
    EXPECT_EQ(r.messages.size(), c.messages) << c.what;
    // The touched index is back to 0 once the call returns, even for the tap that hit the second
    // line, whereas the ids are kept even when the tap opened nothing.
    EXPECT_EQ(r.log->touchIndex(), 0u) << c.what;
    EXPECT_EQ(r.log->recentIds(), c.ids) << c.what;
    if (c.messages) {
      EXPECT_EQ(r.messages[0], "현재 아무런 소식이 없습니다.");
    }
    if (c.opened) {
      EXPECT_EQ(r.opened[0], c.ids);
    }
  }
  // Items are numbered from 1, since 0 means that no line was hit.
  EXPECT_EQ(r.log->getTouchItem(532), 1u);
  EXPECT_EQ(r.log->getTouchItem(500), 2u);
  // 501 = ceil(500.75) lies in the spans of both lines: the first in log order wins.
  EXPECT_EQ(r.log->getTouchItem(501), 1u);
  EXPECT_EQ(r.log->getTouchItem(400), 0u);
}

TEST(RichTextScroll, TapsFollowTheOffset) {
  Rig r(532);
  for (int i = 0; i < 40; ++i) r.add("line");  // 1250 points: the view shows the bottom
  // A tap at view height 10 is 10 points above the area's bottom: the newest line.
  EXPECT_EQ(r.log->getTouchItem(std::ceil(10.0f) - std::ceil(r.offset())), 40u);
  r.view->jumpToTop();
  // Subtracting the offset turns a height in the view into one in the container: at the top the
  // offset is 532 - 1250 = -718, so 530 becomes 1248, inside the first line's span of 1250 to
  // 1218.75.
  float h = std::ceil(530.0f) - std::ceil(r.offset());
  EXPECT_EQ(r.log->getTouchItem(h), 1u);
}

// The record's time is in milliseconds: 7200 gives the same 135-point bubble as 7.2 seconds does
// in the SpeechBubble cases.
TEST(RichTextScroll, VoiceLineShowsItsBubbleInTheUnplayedLook) {
  Rig r;
  r.add("민수：",
        {{"isSayed", 0}, {"pathUrl", 0}, {"uid", 11}, {"time", 7200}, {"uname", "민수"}, {"url", "u"}});
  r.add("plain");
  engine::Node* bubble = r.log->retNode(0);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(r.log->retNode(1), nullptr);
  EXPECT_EQ(bubble->getContentSize(), engine::Size(135, 38));
  EXPECT_TRUE(r.log->richTexts()[0]->isTouchEnabled());
  EXPECT_FALSE(r.log->richTexts()[1]->isTouchEnabled());
  // Text, bubble, line break.
  EXPECT_EQ(r.log->richTexts()[0]->getElements().size(), 3u);
  // The voice line is as high as its bubble, 38 points rather than the text's 31.25, which makes
  // 69.25 with the plain line.
  EXPECT_FLOAT_EQ(r.log->totalRichtextsHeight(), 38 + kLine);
}

TEST(RichTextScroll, SpeechBubble) {
  struct Case {
    double seconds;
    int played;
    float width;
    const char* length;
    const char* back;
    const char* speaker;
    engine::Color3 colour;
  };
  // Seconds are rounded up and capped at 20, and the width fits 95 + 5 per second: 7.2 gives 8 and
  // 135, 0.1 gives 1 and 100, 95 gives 20 and 195. The played flag changes both images and the
  // label's colour, not the size.
  const std::vector<Case> cases = {
      {7.2, 0, 135, "8'", "res/ui/images/img_325_01.png", "res/ui/images/img_325_04.png", {255, 255, 255}},
      {20, 1, 195, "20'", "res/ui/images/img_326_01.png", "res/ui/images/img_326_04.png", {104, 104, 104}},
      {95, 0, 195, "20'", "res/ui/images/img_325_01.png", "res/ui/images/img_325_04.png", {255, 255, 255}},
      {0.1, 0, 100, "1'", "res/ui/images/img_325_01.png", "res/ui/images/img_325_04.png", {255, 255, 255}},
  };
  for (const auto& c : cases) {
    auto b = getSayIcon(c.seconds, c.played, 3);
    EXPECT_EQ(b->getContentSize(), engine::Size(c.width, 38)) << c.seconds;
    ASSERT_EQ(b->getChildrenCount(), 3u);
    // The children are taken by position, so the order background, length, speaker matters; a
    // child of another type casts to null and the assertion below stops the test before it is
    // used.
    auto* back = dynamic_cast<engine::Scale9Sprite*>(b->getChildren()[0].get());
    auto* len = dynamic_cast<engine::Label*>(b->getChildren()[1].get());
    auto* speaker = dynamic_cast<engine::Sprite*>(b->getChildren()[2].get());
    ASSERT_TRUE(back && len && speaker);
    EXPECT_EQ(back->getTexture(), c.back);
    EXPECT_EQ(back->getContentSize(), engine::Size(c.width, 38));
    EXPECT_EQ(len->getString(), c.length);
    EXPECT_EQ(len->getTextColor(), c.colour);
    // The label keeps 20 points from the right edge whatever the width: x is 115 in a 135-point
    // bubble.
    EXPECT_EQ(len->getPosition(), engine::Vec2(c.width - 20, 5));
    EXPECT_EQ(speaker->getTexture(), c.speaker);
    EXPECT_EQ(speaker->getPosition(), engine::Vec2(5, 0));
  }
}

}  // namespace rich_text_scroll_test
