// docs/devserver.md's command tables are the server's command table: made by
// devserver/command_docs.sh, and this test fails while they differ.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "devserver/commands.h"
#include "devserver/options.h"
#include "devserver/secret.h"
#include "util/json.h"
#include "util/text.h"

namespace docs_test {

namespace {

const char* const kBegin = "<!-- command tables: begin";
const char* const kEnd = "<!-- command tables: end -->";

// The command names in the first column of a table text.
std::set<std::string> namesIn(const std::string& tables) {
  std::set<std::string> out;
  for (const std::string& line : util::split(tables, "\n")) {
    if (line.rfind("| ", 0) != 0) continue;
    std::string name = line.substr(2, line.find(" |", 2) - 2);
    if (name != "command" && name.find("---") == std::string::npos) out.insert(name);
  }
  return out;
}

std::string docText() {
  std::ifstream in(std::string(AB_TEST_DIR) + "/../docs/devserver.md");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// The limits and costs the tests set lower keep the defaults the docs'
// "Limits" tables give (the row of each setting: "| `name` | default |").
TEST(DevServerDocs, TheDefaultsTheTestsLowerAreTheDocumented) {
  const std::string doc = docText();
  ASSERT_FALSE(doc.empty()) << "docs/devserver.md not found";
  const devserver::Options o;
  const struct {
    const char* setting;
    std::string value;
  } cases[] = {{"httpRequestSeconds", util::numText(o.httpRequestSeconds) + " s"},
               {"chatAuthSeconds", util::numText(o.chatAuthSeconds) + " s"},
               {"stateLockWaitSeconds", util::numText(o.stateLockWaitSeconds) + " s"},
               {"passwordRounds", std::to_string(o.passwordRounds)}};
  for (const auto& c : cases) {
    const std::string cell = std::string("| `") + c.setting + "` | ";
    const size_t at = doc.find(cell);
    ASSERT_NE(at, std::string::npos) << c.setting << " has no row in docs/devserver.md";
    const size_t from = at + cell.size();
    EXPECT_EQ(doc.substr(from, doc.find(" |", from) - from), c.value) << c.setting;
  }
  // A new account's record made with the default names the documented rounds.
  EXPECT_EQ(devserver::hashPassword("pw").rfind("pbkdf2-sha256$" + std::to_string(o.passwordRounds) + "$", 0), 0u);
}

TEST(DevServerDocs, CommandTablesAreTheServers) {
  std::ifstream in(std::string(AB_TEST_DIR) + "/../docs/devserver.md");
  ASSERT_TRUE(in) << "docs/devserver.md not found";
  std::stringstream ss;
  ss << in.rdbuf();
  std::string doc = ss.str();
  size_t begin = doc.find(kBegin);
  size_t end = doc.find(kEnd);
  ASSERT_NE(begin, std::string::npos) << "docs/devserver.md has no '" << kBegin << "' marker";
  ASSERT_NE(end, std::string::npos) << "docs/devserver.md has no '" << kEnd << "' marker";
  ASSERT_LT(begin, end);
  begin = doc.find('\n', begin) + 1;
  std::string documented = doc.substr(begin, end - begin);
  std::string expected = devserver::commandTablesMarkdown(devserver::allCommands(), devserver::subsystems());

  std::set<std::string> inDoc = namesIn(documented), inServer = namesIn(expected);
  for (const std::string& n : inDoc)
    EXPECT_TRUE(inServer.count(n)) << "docs/devserver.md lists " << n << ", which the server does not have";
  for (const std::string& n : inServer)
    EXPECT_TRUE(inDoc.count(n)) << "docs/devserver.md lacks the command " << n;
  EXPECT_EQ(documented, expected)
      << "docs/devserver.md's command tables differ from the server's: run bash devserver/command_docs.sh";
}

}  // namespace docs_test
