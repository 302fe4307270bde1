// The cache in front of the installed text measurer: each size and text (and
// each size and character) is asked once, the answers are the measurer's own,
// and layouts made from the cache are the layouts the measurer would make.
#include <gtest/gtest.h>

#include <string>

#include "engine/drawables.h"
#include "engine/font_metrics.h"
#include "util/text.h"

namespace measure_cache_test {

using namespace engine;

namespace {

// Widths that tell texts and sizes apart: bytes x size / 10, plus a kerning
// bonus for a whole line, so a line is not the sum of its characters.
struct CountingMetrics final : FontMetrics {
  mutable int lines = 0, heights = 0;
  float lineWidth(std::string_view utf8, float fontSize) const override {
    ++lines;
    return static_cast<float>(utf8.size()) * fontSize / 10 - (utf8.size() > 3 ? 1.5f : 0);
  }
  float lineHeight(float fontSize) const override {
    ++heights;
    return fontSize + 3;
  }
};

struct MeasureCache : ::testing::Test {
  std::shared_ptr<CountingMetrics> m = std::make_shared<CountingMetrics>();
  void SetUp() override { installFontMetrics(m); }
  void TearDown() override { installFontMetrics(nullptr); }
};

}  // namespace

TEST_F(MeasureCache, EachSizeAndTextIsMeasuredOnce) {
  const FontMetrics& fm = fontMetrics();
  EXPECT_FLOAT_EQ(fm.lineWidth("전투 승리", 20), 13 * 20 / 10.f - 1.5f);
  EXPECT_FLOAT_EQ(fm.lineWidth("전투 승리", 20), 13 * 20 / 10.f - 1.5f);
  EXPECT_EQ(m->lines, 1);
  EXPECT_FLOAT_EQ(fm.lineWidth("전투 승리", 22), 13 * 22 / 10.f - 1.5f);  // another size is another text
  EXPECT_FLOAT_EQ(fm.lineWidth("전투", 20), 6 * 20 / 10.f - 1.5f);
  EXPECT_EQ(m->lines, 3);
  EXPECT_EQ(measureCounts().lineWidths, 3u);

  // A character is measured as its one-character line, once per size.
  EXPECT_FLOAT_EQ(fm.charWidth(U'전', 20), 3 * 20 / 10.f);
  EXPECT_FLOAT_EQ(fm.charWidth(U'전', 20), 3 * 20 / 10.f);
  EXPECT_FLOAT_EQ(fm.charWidth(U'a', 20), 2.f);
  EXPECT_EQ(m->lines, 5);
  EXPECT_EQ(measureCounts().charWidths, 2u);

  EXPECT_FLOAT_EQ(fm.lineHeight(20), 23);
  EXPECT_FLOAT_EQ(fm.lineHeight(20), 23);
  EXPECT_EQ(m->heights, 1);

  // Installing a measurer starts afresh.
  auto other = std::make_shared<CountingMetrics>();
  installFontMetrics(other);
  EXPECT_FLOAT_EQ(fontMetrics().lineWidth("전투 승리", 20), 13 * 20 / 10.f - 1.5f);
  EXPECT_EQ(other->lines, 1);
  EXPECT_EQ(measureCounts().lineWidths, 1u);
}

TEST_F(MeasureCache, AFullCacheStartsOverAndStillAnswersRight) {
  const FontMetrics& fm = fontMetrics();
  for (size_t i = 0; i < kMeasureCacheSize + 10; ++i) {
    std::string text = "줄 " + std::to_string(i);
    ASSERT_FLOAT_EQ(fm.lineWidth(text, 10), static_cast<float>(text.size()) - (text.size() > 3 ? 1.5f : 0));
  }
  EXPECT_EQ(m->lines, static_cast<int>(kMeasureCacheSize + 10));
  // The first texts went with the full cache; the last ones are still kept.
  fm.lineWidth("줄 0", 10);
  EXPECT_EQ(m->lines, static_cast<int>(kMeasureCacheSize + 11));
  fm.lineWidth("줄 " + std::to_string(kMeasureCacheSize + 9), 10);
  EXPECT_EQ(m->lines, static_cast<int>(kMeasureCacheSize + 11));
}

// A wrapped label measured through the cache: the same lines and size as the
// measurer alone gives, and a second label of the same text asks nothing.
TEST_F(MeasureCache, WrappedLabelsLayOutAsTheMeasurerSays) {
  auto a = Label::create("데모전사님이 들개 에게 강타 사용 25피해", 20);
  a->setDimensions(60, 0);
  int asked = m->lines;
  auto b = Label::create("데모전사님이 들개 에게 강타 사용 25피해", 20);
  b->setDimensions(60, 0);
  EXPECT_EQ(m->lines, asked);
  EXPECT_EQ(a->lines(), b->lines());
  EXPECT_EQ(a->getContentSize(), b->getContentSize());

  // The lines are cut where the measurer's character widths pass the width.
  CountingMetrics plain;
  for (const std::string& line : a->lines()) {
    float w = 0;
    for (char32_t c : util::utf8Decode(line)) w += plain.lineWidth(util::utf8Encode(std::u32string(1, c)), 20);
    EXPECT_LE(w, 60.01f) << line;
  }
  ASSERT_GT(a->lines().size(), 1u);
}

}  // namespace measure_cache_test
