// Where a label with a width breaks its lines: Korean anywhere, but never
// inside a number or a Latin word, never before closing punctuation, never
// between a count's "*" and its number, and never leaving a paragraph's last
// one or two letters alone on a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/drawables.h"
#include "engine/font_metrics.h"

namespace label_wrap_test {

namespace {

// Every character as wide as the font size.
struct SquareMetrics final : engine::FontMetrics {
  float lineWidth(std::string_view utf8, float size) const override {
    float n = 0;
    for (char c : utf8)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n * size;
  }
  float lineHeight(float size) const override { return size * 1.25f; }
};

struct LabelWrap : ::testing::Test {
  void SetUp() override { engine::installFontMetrics(std::make_shared<SquareMetrics>()); }
  void TearDown() override { engine::installFontMetrics(nullptr); }
};

}  // namespace

TEST_F(LabelWrap, LinesBreakOutsideNumbersAndBeforeNoPunctuation) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> lines;  // at five characters a line
  };
  const Case cases[] = {
      {"Korean breaks anywhere", "가나다라마바사아", {"가나다라마", "바사아"}},
      {"a number is not cut", "보상 19000", {"보상 ", "19000"}},
      {"a count goes down whole", "명예 금화*19", {"명예 ", "금화*19"}},
      {"a count's mark and number", "금화 *1900", {"금화 ", "*1900"}},
      {"a count after a count", "명*4 금화*19", {"명*4 ", "금화*19"}},
      {"a full stop ends its line", "가나다라마.바사", {"가나다라", "마.바사"}},
      {"a comma too", "가나다라마, 바", {"가나다라", "마, 바"}},
      {"a number longer than a line", "1234567", {"12345", "67"}},
      {"a word and a comma", "Lv80, 가", {"Lv80,", " 가"}},
      {"the last two letters take a third down", "가나다라마바사", {"가나다라", "마바사"}},
      {"a full stop's scrap too", "가나다라마.", {"가나다", "라마."}},
      {"a number's tail takes a third down", "가나다라12", {"가나다", "라12"}},
      {"a line above of under three keeps its letters", "가나다라 마", {"가나다라 ", "마"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto l = engine::Label::create(c.text, 20);
    l->setDimensions(100, 0);
    EXPECT_EQ(l->lines(), c.lines);
  }
}

}  // namespace label_wrap_test
