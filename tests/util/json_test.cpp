// Reading JSON from outside: the depth limit, and log text of any value
// written without recursion and cut to a bounded length.
#include <gtest/gtest.h>

#include "util/json.h"

namespace json_test {

namespace {

using util::Json;

TEST(JsonDepth, CountsBracketsOutsideStrings) {
  struct Case {
    const char* text;
    int depth;
  } cases[] = {
      {"1", 0},
      {"[]", 1},
      {R"([[1], {"a": [2]}])", 3},
      {R"(["[[[", "\"[{"])", 1},  // brackets inside strings, escaped quotes
      {"]]]", 0},                  // unbalanced closers never go below 0
      {"[[[", 3},
  };
  for (const Case& c : cases) EXPECT_EQ(util::jsonDepth(c.text), c.depth) << c.text;
}

TEST(JsonDepth, ATextDeeperThanTheLimitIsNotParsed) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_FALSE(util::parseOrDiscarded(nested(util::kMaxJsonDepth)).is_discarded());
  EXPECT_TRUE(util::parseOrDiscarded(nested(util::kMaxJsonDepth + 1)).is_discarded());
  EXPECT_TRUE(util::parseOrDiscarded(nested(70000)).is_discarded());
  EXPECT_TRUE(util::parseOrDiscarded("[1,").is_discarded());
  EXPECT_EQ(util::parseOrDiscarded(R"({"a": [1, "x"]})"), Json::parse(R"({"a": [1, "x"]})"));
}

TEST(DumpForLog, SmallValuesAsTheyAreLargeOnesCut) {
  EXPECT_EQ(util::dumpForLog(Json::parse(R"({"a": [1, "x", null], "b": {}})")), R"({"a":[1,"x",null],"b":{}})");
  EXPECT_EQ(util::dumpForLog(Json::array()), "[]");
  EXPECT_EQ(util::dumpForLog(Json::parse(R"([1, 2, 3, 4])"), 5), "[1,2, ...(cut)");
  EXPECT_EQ(util::dumpForLog(Json("\xff"), 64), "\"\xef\xbf\xbd\"");  // invalid UTF-8 replaced, not thrown

  // A tree far deeper than the parser lets in, built in code: written
  // without recursion, and no more than the limit.
  Json deep = 1;
  for (int i = 0; i < 100000; ++i) {
    Json outer = Json::array();
    outer.push_back(std::move(deep));
    deep = std::move(outer);
  }
  std::string text = util::dumpForLog(deep, 100);
  EXPECT_EQ(text, std::string(100, '[') + " ...(cut)");

  Json wide = Json::object();
  for (int i = 0; i < 100000; ++i) wide["k" + std::to_string(i)] = i;
  EXPECT_LE(util::dumpForLog(wide).size(), 1024u + 9);
}

}  // namespace

}  // namespace json_test
