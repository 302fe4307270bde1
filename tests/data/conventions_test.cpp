// How a value of a reply or of the tables is read: numbers or numeric texts,
// elements counted from 1, property strings, halves going up, boosts in
// hundredths of a percent, and numbers shown in their shortest form.
#include <gtest/gtest.h>

#include "game/data/conventions.h"

namespace conventions_test {

using util::Json;

TEST(Conventions, NumbersComeAsNumbersOrNumericTextsAndAnythingElseIsZero) {
  struct Case {
    Json v;
    double n;
  } cases[] = {{12, 12},   {"12", 12}, {" 7.5 ", 7.5}, {"-3", -3}, {"1e3", 1000},       {"12abc", 0},
               {"abc", 0}, {"", 0},    {nullptr, 0},   {true, 0},  {Json::object(), 0}, {Json::array({5}), 0},
               {"inf", 0}, {2.5, 2.5}};
  for (const auto& c : cases) EXPECT_EQ(game::num(c.v), c.n) << c.v.dump();
  Json record = {{"bag", "120"}};
  EXPECT_EQ(game::num(game::member(record, "bag")), 120);
  EXPECT_EQ(game::num(game::member(record, "missing")), 0);
  EXPECT_EQ(game::num(game::member(Json::array(), "bag")), 0);
}

TEST(Conventions, ElementsAreCountedFromOne) {
  Json reply = Json::array({1, "text", 30});
  EXPECT_EQ(game::element(reply, 1), 1);
  EXPECT_EQ(game::element(reply, 3), 30);
  EXPECT_TRUE(game::element(reply, 0).is_null());
  EXPECT_TRUE(game::element(reply, 4).is_null());
  EXPECT_TRUE(game::element(Json("not a list"), 1).is_null());
}

TEST(Conventions, PropertyStringsHalvesBoostsAndShortestNumbers) {
  game::PropTable t = game::propStringTable("1|30,2|20,1|10,,x|5,41|250");
  EXPECT_EQ(t, (game::PropTable{{0, 5}, {1, 40}, {2, 20}, {41, 250}}));
  EXPECT_TRUE(game::propStringTable("").empty());

  struct Near {
    double x;
    long long n;
  } halves[] = {{2.5, 3}, {-2.5, -2}, {2.4999, 2}, {-0.5, 0}, {-0.51, -1}, {0, 0}};
  for (const auto& h : halves) EXPECT_EQ(game::nearest(h.x), h.n) << h.x;

  EXPECT_DOUBLE_EQ(game::boostFactor(500), 1.05);
  EXPECT_DOUBLE_EQ(game::boostFactor(-10000), 0);

  struct Shown {
    double x;
    const char* text;
  } shown[] = {
      {880.0, "880"}, {0.1 + 0.2, "0.3"}, {112.5, "112.5"}, {-7, "-7"}, {2.0 / 3, "0.66666666666667"}};
  for (const auto& s : shown) EXPECT_EQ(game::shortestDecimal(s.x), s.text) << s.x;
}

}  // namespace conventions_test
