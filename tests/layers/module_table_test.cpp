// docs/architecture.md's module table is the include rules': made by
// tests/layers/module_table.sh, and this test fails while they differ.
#include "module_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace module_table_test {

namespace {

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::set<std::string> linesOf(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.insert(line);
  return out;
}

TEST(ModuleTable, TheArchitectureDocShowsTheRules) {
  const std::string doc = readFile(AB_TEST_DIR "/../docs/architecture.md");
  ASSERT_FALSE(doc.empty()) << "docs/architecture.md not found";
  size_t begin = doc.find(layers::kTableBegin);
  size_t end = doc.find(layers::kTableEnd);
  ASSERT_NE(begin, std::string::npos) << "docs/architecture.md has no '" << layers::kTableBegin << "' marker";
  ASSERT_NE(end, std::string::npos) << "docs/architecture.md has no '" << layers::kTableEnd << "' marker";
  ASSERT_LT(begin, end);
  begin = doc.find('\n', begin) + 1;
  const std::string documented = doc.substr(begin, end - begin);
  const std::string expected = layers::moduleTableMarkdown(readFile(AB_TEST_DIR "/layers/layers.txt"));

  const std::set<std::string> inDoc = linesOf(documented), inRules = linesOf(expected);
  for (const std::string& l : inDoc)
    EXPECT_TRUE(inRules.count(l)) << "docs/architecture.md shows a row the rules do not give: " << l;
  for (const std::string& l : inRules)
    EXPECT_TRUE(inDoc.count(l)) << "docs/architecture.md lacks the row: " << l;
  EXPECT_EQ(documented, expected) << "docs/architecture.md's module table differs from "
                                     "tests/layers/layers.txt: run bash tests/layers/module_table.sh";
}

// Aliases expand, a module's rules on several lines make one row in the order
// of its first, headers stand apart from modules, comments and faulty lines
// give nothing; the last column names the modules of the headers once each.
TEST(ModuleTable, RowsOfASmallRulesFile) {
  const std::string table = layers::moduleTableMarkdown(R"(
    # the bottom
    @low = util engine
    util:
    game/b: @low   # a comment
    game/a: @low game/b/service.h
    just words
    game/b: game/a/a.h
    game/a: game/c game/b/more.h game/d/x.h
    top: game/*
  )");
  EXPECT_EQ(table,
            "| module | may include the modules | and the single headers | of the modules |\n"
            "|---|---|---|---|\n"
            "| `util` | — | — | — |\n"
            "| `game/b` | `engine`, `util` | `game/a/a.h` | `game/a` |\n"
            "| `game/a` | `engine`, `game/c`, `util` | `game/b/more.h`, `game/b/service.h`, `game/d/x.h` | "
            "`game/b`, `game/d` |\n"
            "| `top` | `game/*` | — | — |\n");
}

}  // namespace

}  // namespace module_table_test
