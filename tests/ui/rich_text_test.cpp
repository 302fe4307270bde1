#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include "engine/action.h"
#include "engine/font_metrics.h"
#include "ui/rich_text.h"
#include "ui/text.h"

namespace rich_text_test {

namespace {

// Deterministic metrics for these tests: every character is as wide as the
// font size, every line 1.25 times as high.
struct SquareMetrics final : engine::FontMetrics {
  float lineWidth(std::string_view utf8, float size) const override {
    float n = 0;
    for (size_t i = 0; i < utf8.size(); ++i)
      if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && utf8[i] != '\n') ++n;
    return n * size;
  }
  float lineHeight(float size) const override { return size * 1.25f; }
};

struct RichTextTest : ::testing::Test {
  void SetUp() override { engine::installFontMetrics(std::make_shared<SquareMetrics>()); }
  void TearDown() override { engine::installFontMetrics(nullptr); }
  static ui::RichElement::Ptr text(const std::string& s, float size = 20, engine::Color3 c = {0, 0, 0}) {
    return ui::RichElementText::create(1, c, 255, s, "NanumGothic", size);
  }
  static ui::RichText::Ptr wrapped(float width) {
    auto r = ui::RichText::create();
    r->ignoreContentAdaptWithSize(false);
    r->setContentSize({width, 0});
    return r;
  }
  static std::vector<std::string> labels(const ui::RichText& r) {
    std::vector<std::string> out;
    for (auto& c : r.getChildren())
      if (auto* l = dynamic_cast<engine::Label*>(c.get())) out.push_back(l->getString());
    return out;
  }
};

}  // namespace

TEST_F(RichTextTest, LaidOutHeightByCase) {
  struct Case {
    const char* what;
    float width;  // 0: natural size
    std::vector<std::pair<std::string, float>> elements;
    float height;
    float widthOut;
  };
  const Case cases[] = {
      {"one short line", 200, {{"가나다", 20}}, 25, 200},
      {"wraps at the width", 100, {{"가나다라마바사", 20}}, 50, 100},  // 5 + 2 characters
      {"exactly the width", 100, {{"가나다라마", 20}}, 25, 100},
      {"line break", 200, {{"가\n나", 20}}, 50, 200},
      {"blank line in the middle", 200, {{"가\n\n나", 20}}, 75, 200},
      {"break at the end opens no line", 200, {{"가나", 20}, {"\n", 20}}, 25, 200},
      {"tallest element sets the line", 200, {{"작은", 20}, {"큰", 40}}, 50, 200},
      {"runs wrap across elements", 100, {{"가나다", 20}, {"라마바", 20}}, 50, 100},
      {"natural size does not wrap", 0, {{"가나다라마바사", 20}}, 25, 140},
      {"natural size with break", 0, {{"가나다\n라", 20}}, 50, 60},
      {"empty", 200, {}, 0, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = c.width > 0 ? wrapped(c.width) : ui::RichText::create();
    for (auto& [s, size] : c.elements) r->pushBackElement(text(s, size));
    EXPECT_FLOAT_EQ(r->getContentSize().height, c.height);
    EXPECT_FLOAT_EQ(r->getContentSize().width, c.widthOut);
    EXPECT_EQ(r->getVirtualRendererSize(), r->getContentSize());
  }
}

TEST_F(RichTextTest, LinesAreLabelsPlacedTopDown) {
  auto r = wrapped(100);
  r->pushBackElement(text("가나다", 20, {255, 0, 0}));
  r->pushBackElement(text("라마바사", 20, {0, 0, 255}));
  // Line 1: 가나다 (red) + 라마 (blue); line 2: 바사 (blue).
  EXPECT_EQ(labels(*r), (std::vector<std::string>{"가나다", "라마", "바사"}));
  std::vector<engine::Vec2> pos;
  std::vector<engine::Color3> colours;
  for (auto& c : r->getChildren())
    if (auto* l = dynamic_cast<engine::Label*>(c.get())) {
      pos.push_back(l->getPosition());
      colours.push_back(l->getTextColor());
    }
  EXPECT_EQ(pos, (std::vector<engine::Vec2>{{0, 25}, {60, 25}, {0, 0}}));
  EXPECT_EQ(colours[0], engine::Color3(255, 0, 0));
  EXPECT_EQ(colours[1], engine::Color3(0, 0, 255));
}

// Korean breaks anywhere, but a number or a Latin word is never cut: the
// break goes before it, and one that starts its element moves whole to the
// next line. Only a word longer than a whole line is cut.
TEST_F(RichTextTest, NumbersAndLatinWordsStayWhole) {
  struct Case {
    const char* what;
    std::vector<std::string> elements;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"a number inside a run", {"사용 156피해"}, {"사용 ", "156피해"}},
      {"a number as its own element", {"가나다라", "154", "피해"}, {"가나다라", "154", "피해"}},
      {"a word at the line's end", {"가나다 AB12"}, {"가나다 ", "AB12"}},
      {"Korean still breaks anywhere", {"가나다라마바사아"}, {"가나다라마", "바사아"}},
      {"a number longer than a line", {"1234567"}, {"12345", "67"}},
      {"a full stop is not alone on a line", {"가나다라마.바사"}, {"가나다라", "마.바사"}},
      {"the last two letters take a third down", {"가나다라마바사"}, {"가나다라", "마바사"}},
      {"a full stop's scrap too", {"가나다라마."}, {"가나다", "라마."}},
      {"a line above of under three keeps its letters", {"가나다라 마"}, {"가나다라 ", "마"}},
      {"nor after a number", {"가나 123."}, {"가나 ", "123."}},
      {"the number before it stays whole", {"가나다12."}, {"가나다", "12."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = wrapped(100);  // five characters of 20
    for (const auto& e : c.elements) r->pushBackElement(text(e));
    EXPECT_EQ(labels(*r), c.labels);
  }
}

TEST_F(RichTextTest, CustomNodesTakeTheirSizeAndLiftTheLine) {
  auto r = wrapped(100);
  auto bubble = ui::Text::create();
  bubble->setContentSize({60, 50});
  bubble->setAnchorPoint({0.5f, 0.5f});
  r->pushBackElement(text("가나", 20));
  r->pushBackElement(ui::RichElementCustomNode::create(1, {255, 255, 255}, 255, bubble));
  // 40 + 60 fits the width; the line is as high as the bubble.
  EXPECT_FLOAT_EQ(r->getContentSize().height, 50);
  EXPECT_EQ(bubble->getParent(), r.get());
  EXPECT_EQ(bubble->getPosition(), engine::Vec2(70, 25));
  r->pushBackElement(text("\n다", 20));
  EXPECT_FLOAT_EQ(r->getContentSize().height, 75);
  // A node too wide for the rest of the line goes to the next one.
  auto wide = ui::Text::create();
  wide->setContentSize({90, 10});
  r->insertElement(ui::RichElementCustomNode::create(2, {255, 255, 255}, 255, wide), 0);
  EXPECT_EQ(r->lineHeights(), (std::vector<float>{10, 50, 25}));
}

TEST_F(RichTextTest, InsertAndRemoveAtAnIndexRelayOutAtOnce) {
  auto r = wrapped(200);
  r->pushBackElement(text("휴식 "));
  r->pushBackElement(text("30", 20, {255, 0, 0}));
  r->pushBackElement(text("초"));
  // A countdown swaps its number element in place.
  r->removeElement(1);
  r->insertElement(text("29", 20, {255, 0, 0}), 1);
  EXPECT_EQ(labels(*r), (std::vector<std::string>{"휴식 ", "29", "초"}));
  r->removeElement(9);  // out of range: nothing
  r->insertElement(text("\n두 번째 줄"), 99);
  EXPECT_FLOAT_EQ(r->getContentSize().height, 50);
  r->removeElement(r->getElements().size() - 1);
  EXPECT_FLOAT_EQ(r->getContentSize().height, 25);
  r->removeAllElements();
  EXPECT_TRUE(labels(*r).empty());
}

TEST_F(RichTextTest, OpacityOfElementsAndOfTheTextCascade) {
  auto r = wrapped(200);
  r->pushBackElement(ui::RichElementText::create(1, {0, 0, 0}, 128, "반", "", 20));
  r->setOpacity(128);
  auto* label = dynamic_cast<engine::Label*>(r->getChildren()[0].get());
  ASSERT_TRUE(label);
  EXPECT_EQ(label->getOpacity(), 128);
  EXPECT_EQ(label->getDisplayedOpacity(), 128 * 128 / 255);
}

TEST_F(RichTextTest, CustomNodeKeepsItsActionsAcrossRelayouts) {
  auto r = wrapped(200);
  auto icon = ui::Text::create();
  icon->setContentSize({20, 20});
  r->pushBackElement(ui::RichElementCustomNode::create(1, {255, 255, 255}, 255, icon));
  icon->runAction(engine::DelayTime::create(10));
  r->pushBackElement(text("말풍선"));
  r->removeElement(1);
  EXPECT_EQ(icon->getNumberOfRunningActions(), 1u);
  EXPECT_EQ(icon->getParent(), r.get());
}

// A number that ends one element and the unit that starts the next ("35" and
// "피해", as the battle journal writes them, or "285" and " 피해를", as a fight
// log does) are never parted: when the unit does not fit behind the number,
// the number goes down with it.
TEST_F(RichTextTest, ANumberKeepsItsUnitAcrossElements) {
  struct Case {
    const char* what;
    std::vector<std::string> elements;
    std::vector<std::vector<std::string>> lines;  // labels of each line, top down
  };
  const Case cases[] = {
      {"the number alone goes down", {"가나다", "12", "피해 "}, {{"가나다"}, {"12", "피해 "}}},
      {"the number's end of a run goes down", {"가나 12", "피해"}, {{"가나 "}, {"12", "피해"}}},
      {"a unit up to its space", {"가나", "12", "피해(치명"}, {{"가나"}, {"12", "피해("}, {"치명"}}},
      {"it fits: nothing moves", {"가나", "12", "피"}, {{"가나", "12", "피"}}},
      {"a unit after a blank goes down with it", {"가나다", "12", " 피해"}, {{"가나다"}, {"12", " 피해"}}},
      {"but not a text after two blanks", {"가나다", "12", "  피해"}, {{"가나다", "12"}, {"  피해"}}},
      {"a number that starts its line stays", {"12345", "피해"}, {{"12345"}, {"피해"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto r = wrapped(100);  // five characters of 20
    for (const auto& e : c.elements) r->pushBackElement(text(e));
    std::map<float, std::vector<std::string>, std::greater<>> byLine;
    for (auto& n : r->getChildren())
      if (auto* l = dynamic_cast<engine::Label*>(n.get())) byLine[l->getPosition().y].push_back(l->getString());
    std::vector<std::vector<std::string>> lines;
    for (auto& [y, ls] : byLine) lines.push_back(ls);
    EXPECT_EQ(lines, c.lines);
    float widest = 0;
    for (auto& n : r->getChildren())
      if (auto* l = dynamic_cast<engine::Label*>(n.get()))
        widest = std::max(widest, l->getPosition().x + l->getContentSize().width);
    EXPECT_LE(widest, 100.01f);
  }
}

// A text widget sets its label's box each time its text is set; a text set
// again lays nothing out, a new one is laid out once, sized as before, in a
// box of its own or not.
TEST_F(RichTextTest, ATextWidgetLaysItsLabelOutOncePerNewTextAndNotForTheSameText) {
  for (bool boxed : {false, true}) {
    SCOPED_TRACE(boxed);
    auto t = ui::Text::create("서버 시간 1:00:00", "", 20);
    if (boxed) {
      t->setContentSize({300, 40});
    }
    const engine::Label& label = *t->getLabel();
    const uint64_t before = label.revision();
    t->setString("서버 시간 1:00:00");
    EXPECT_EQ(label.revision(), before);
    t->setString("서버 시간 1:00:01");
    EXPECT_EQ(label.revision(), before + 1);
    EXPECT_EQ(label.getContentSize().width, boxed ? 300 : 13 * 20);
    EXPECT_EQ(t->getContentSize().width, boxed ? 300 : 13 * 20);
    t->setString("서버 시간 10:00:01");
    EXPECT_EQ(label.getContentSize().width, boxed ? 300 : 14 * 20);
    t->setFontSize(20);
    EXPECT_EQ(label.revision(), before + 2);
    t->setFontSize(10);
    EXPECT_EQ(label.getContentSize().height, boxed ? 40 : 12.5f);
  }
}

}  // namespace rich_text_test
