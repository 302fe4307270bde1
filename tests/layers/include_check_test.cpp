// The include check over the project's own tree, and over a small fixture
// tree that holds forbidden includes, so the check itself is known to bite.
#include "tests/layers/include_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace include_check_test {

namespace {

// A missing file reads as "", which parseRules takes without an error; the check for the named
// modules below is what catches it.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(IncludeCheck, TheProjectFollowsItsLayers) {
  layers::Rules rules = layers::parseRules(readFile(AB_TEST_DIR "/layers/layers.txt"));
  // gtest evaluates the streamed message only on failure, so front() is not reached while the list
  // is empty.
  EXPECT_TRUE(rules.errors.empty()) << rules.errors.front();
  for (const char* m : {"util", "engine", "ui", "render", "platform", "game/core", "game/kit", "game/data",
                        "game/shell", "game/battle", "game/wiring", "app", "devserver"})
    EXPECT_TRUE(rules.allowed.count(m)) << m << " has no rule";
  std::vector<layers::Violation> found = layers::checkTree(AB_TEST_DIR "/..", rules);
  for (const auto& v : found) ADD_FAILURE() << v.file << ":" << v.line << ": " << v.include << ": " << v.why;
}

// game/a may use the single header service.h, so its include of inner.h is judged as one of game/b
// and refused; util's empty list forbids engine. The fixture's devserver folder is not walked
// here, as no rule names that top.
TEST(IncludeCheck, ForbiddenIncludesInAFixtureTreeAreFound) {
  layers::Rules rules = layers::parseRules(R"(
    @low = util
    util:
    engine: @low
    game/a: game/b/service.h
    game/b:
  )");
  ASSERT_TRUE(rules.errors.empty());
  std::vector<layers::Violation> found = layers::checkTree(AB_TEST_DIR "/layers/fixture", rules);
  std::vector<std::string> got;
  for (const auto& v : found) got.push_back(v.file + ":" + std::to_string(v.line) + " " + v.include);
  // Directory iteration has no fixed order, so the findings are sorted before they are compared.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"game/a/a.h:2 game/b/inner.h", "util/bad.h:3 engine/node.h"}));
}

// The local server's layers: a shared top with subsystem folders below, and
// named wiring files at the top that may include every subsystem.
TEST(IncludeCheck, WrongWayIncludesInTheLocalServerAreFound) {
  layers::Rules rules = layers::parseRules(R"(
    util:
    devserver: util
    devserver/sub: devserver util
    devserver/wiring.h: devserver devserver/* util
  )");
  ASSERT_TRUE(rules.errors.empty());
  std::vector<layers::Violation> found = layers::checkTree(AB_TEST_DIR "/layers/fixture", rules);
  std::vector<std::string> got;
  for (const auto& v : found) got.push_back(v.file + ":" + std::to_string(v.line) + " " + v.include);
  std::sort(got.begin(), got.end());
  // records.h belongs to devserver, whose rule grants util but not devserver/sub. The folder stray
  // has no rule, so even the shared top is closed to it. util/bad.h is no finding here, because
  // engine is not a module under these rules.
  EXPECT_EQ(got, (std::vector<std::string>{"devserver/records.h:3 devserver/sub/handler.h",
                                           "devserver/stray/new.h:2 devserver/shared.h"}));

  std::set<std::string> modules;
  for (const auto& [m, allowed] : rules.allowed) modules.insert(m);
  EXPECT_EQ(layers::moduleOf("devserver/state.h", modules), "devserver");
  EXPECT_EQ(layers::moduleOf("devserver/sub/handler.h", modules), "devserver/sub");
  EXPECT_EQ(layers::moduleOf("devserver/wiring.h", modules), "devserver/wiring.h");
  // No rule names wiring.cpp and no folder lies between it and the top, so it falls to devserver.
  EXPECT_EQ(layers::moduleOf("devserver/wiring.cpp", modules), "devserver");
  EXPECT_EQ(layers::moduleOf("devserver/stray/new.h", modules), "devserver/stray");
}

TEST(IncludeCheck, RulesFileMistakesAreReported) {
  layers::Rules rules = layers::parseRules("engine: @nothing\njust words\n@alias without equals\n");
  // One error each: an unknown alias, a line without a colon, and an alias line without '='.
  EXPECT_EQ(rules.errors.size(), 3u);
}

TEST(IncludeCheck, ModulesOfPaths) {
  std::set<std::string> modules = {"engine", "game/core", "game/battle"};
  EXPECT_EQ(layers::moduleOf("engine/node.h", modules), "engine");
  EXPECT_EQ(layers::moduleOf("game/battle/map.h", modules), "game/battle");
  // game has no rule itself, only folders below it do, so an unlisted folder there is in no
  // module.
  EXPECT_EQ(layers::moduleOf("game/shell/main_ui.h", modules), "");
  EXPECT_EQ(layers::moduleOf("node.h", modules), "");
  EXPECT_EQ(layers::moduleOf("tests/core/core_fixture.h", modules), "");
}

}  // namespace

}  // namespace include_check_test
