// The property number formats: a sign for gains, one decimal for percents,
// the fraction of a whole value dropped towards zero.
#include <gtest/gtest.h>

#include <cmath>

#include "game/data/quality.h"

namespace number_format_test {

namespace {

TEST(NumberFormats, SignsRoundingAndDroppedFractions) {
  struct Case {
    double v;
    const char* signedInt;
    const char* plainInt;
    const char* signedPercent;
    const char* percent;
  };
  const Case cases[] = {
      {0, "+0", "0", "+0.0%", "0.0%"},
      {7.9, "+7", "7", "+7.9%", "7.9%"},
      {-7.9, "-7", "-7", "-7.9%", "-7.9%"},
      {15.5, "+15", "15", "+15.5%", "15.5%"},
      {-0.04, "+0", "0", "-0.0%", "-0.0%"},  // printf keeps the sign of a negative that rounds to 0
      {0.05, "+0", "0", "+0.1%", "0.1%"},    // 0.05 is a little above it in binary
      {0.25, "+0", "0", "+0.2%", "0.2%"},    // an exact tie rounds to even
      {99.95, "+99", "99", "+100.0%", "100.0%"},
      {123456789012.75, "+123456789012", "123456789012", "+123456789012.8%", "123456789012.8%"},
      {std::nan(""), "+0", "0", "+nan%", "nan%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(game::formatSignedInt(c.v), c.signedInt);
    EXPECT_EQ(game::formatInt(c.v), c.plainInt);
    EXPECT_EQ(game::formatSignedPercent(c.v), c.signedPercent);
    EXPECT_EQ(game::formatPercent(c.v), c.percent);
  }
  // A whole number beyond the range is held at its end, not wrapped round.
  EXPECT_EQ(game::formatSignedInt(1e20), "+9200000000000000000");
  EXPECT_EQ(game::formatInt(-1e20), "-9200000000000000000");
  // A percent is written in full however large.
  EXPECT_EQ(game::formatPercent(1e20), "100000000000000000000.0%");
}

}  // namespace

}  // namespace number_format_test
