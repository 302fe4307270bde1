// The text of a number as the game prints it: whole numbers below 1e15 in
// full, everything else with 14 significant digits in the C "%g" form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "util/json.h"

namespace num_text_test {

namespace {

TEST(NumText, WholeNumbersInFullOthersWithFourteenDigits) {
  struct Case {
    double x;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {-7, "-7"},
      {999999999999999, "999999999999999"},
      {-999999999999999, "-999999999999999"},
      {1e15, "1e+15"},  // too large to be written in full
      {-1e15, "-1e+15"},
      {1234567890123456, "1.2345678901235e+15"},
      {99999999999999.98, "1e+14"},  // rounds up to a power of ten
      {0.1, "0.1"},
      {0.30000000000000004, "0.3"},
      {-2.25, "-2.25"},
      {-0.5, "-0.5"},
      {1.0 / 3, "0.33333333333333"},
      {2.0 / 3, "0.66666666666667"},
      {1234567890123.25, "1234567890123.2"},  // a tie rounds to even
      {12345678.9, "12345678.9"},
      {0.0001, "0.0001"},
      {1e-5, "1e-05"},  // two exponent digits at least
      {2.5e-7, "2.5e-07"},
      {1e300, "1e+300"},
      {5e-324, "4.9406564584125e-324"},
      {std::nan(""), "0"},
      {inf, "0"},
      {-inf, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(util::numText(c.x), c.text) << c.x;
}

}  // namespace

// Parameter lists go out with whole numbers as integers, at any depth; an
// empty list is "{}".
TEST(DumpParams, WholeNumbersAreWrittenAsIntegers) {
  struct Case {
    util::Json params;
    const char* text;
  };
  const Case cases[] = {
      {util::Json::array({2500.0}), "[2500]"},
      {util::Json::array({-3.0, 0.0, 2.5}), "[-3,0,2.5]"},
      {util::Json::array({util::Json::array({7.0}), {{"zhanli", 1234.0}}}), "[[7],{\"zhanli\":1234}]"},
      {util::Json::array({1e20}), "[1e+20]"},  // beyond an exact integer: left as it is
      {util::Json::array({"12.0", true}), "[\"12.0\",true]"},
      {util::Json::array(), "{}"},
      {nullptr, "{}"},
  };
  for (const auto& c : cases) EXPECT_EQ(util::dumpParams(c.params), c.text) << c.params.dump();
}

}  // namespace num_text_test
