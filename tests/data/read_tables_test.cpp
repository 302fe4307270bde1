#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "game/data/config_data.h"
#include "game/data/read_tables.h"
#include "game/data/user.h"
#include "tests/data/tables_fixture.h"
#include "util/json.h"

namespace read_tables_test {

using game::ConfigData;
using game::User;
using util::Json;

namespace {

namespace fs = std::filesystem;

// A tables file of the case's own, written and rewritten between clients.
struct TablesFile {
  std::string path = (fs::temp_directory_path() / ("ab-read-tables-" + std::to_string(::getpid()) + ".json")).string();
  ~TablesFile() { fs::remove(path); }
  void write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
};

std::string tablesWith(const std::string& itemName, int topLevel) {
  Json t = testdata::emptyTables();
  t["cfg_item"] = Json::array({{{"itemid", 1}, {"name", itemName}}});
  for (int lv = 1; lv <= topLevel; ++lv) t["cfg_exp"].push_back({{"lv", lv}, {"allexp", lv * 10}, {"maxexp", 10}});
  return t.dump();
}

// Puts a store of its own in place for one case, then the one the process had.
struct OwnStore {
  std::shared_ptr<game::ReadTables> before = game::ReadTables::installed();
  std::shared_ptr<game::ReadTables> store = std::make_shared<game::ReadTables>();
  OwnStore() { game::ReadTables::install(store); }
  ~OwnStore() { game::ReadTables::install(before); }
};

}  // namespace

TEST(ReadTables, ClientsShareAReadOnlyWhileTheFileIsUnchangedAndEachWorksOutItsOwnUser) {
  OwnStore shared;
  TablesFile file;
  file.write(tablesWith("물약", 130));  // past a new user's cap of 120

  ConfigData first;
  User firstUser;
  first.loadCfgDataFromFile(file.path, firstUser);
  ASSERT_TRUE(first.cfgInited);
  EXPECT_EQ(shared.store->reads(), 1u);

  // A second client over the same file reads nothing, gets the same rows as its own, and its
  // user's level cap is worked out for it (raised only, as a fresh read does).
  ConfigData second;
  User secondUser;
  secondUser.maxulv = 150;
  second.loadCfgDataFromFile(file.path, secondUser);
  EXPECT_EQ(shared.store->reads(), 1u);
  ASSERT_NE(second.item(1), nullptr);
  EXPECT_EQ(second.item(1)->name, "물약");
  EXPECT_EQ(second.cfg_userlv.size(), 130u);
  EXPECT_EQ(firstUser.maxulv, 130);
  EXPECT_EQ(secondUser.maxulv, 150);
  // One client's tables changed leave the next client's as the file has them.
  second.cfg_item.clear();
  ConfigData third;
  User thirdUser;
  third.loadCfgDataFromFile(file.path, thirdUser);
  ASSERT_NE(third.item(1), nullptr);
  EXPECT_EQ(thirdUser.maxulv, 130);

  // The file rewritten (an update): read again, the new rows and not the old.
  file.write(tablesWith("해독제", 140));
  ConfigData updated;
  User updatedUser;
  updated.loadCfgDataFromFile(file.path, updatedUser);
  EXPECT_EQ(shared.store->reads(), 2u);
  ASSERT_NE(updated.item(1), nullptr);
  EXPECT_EQ(updated.item(1)->name, "해독제");
  EXPECT_EQ(updatedUser.maxulv, 140);
}

TEST(ReadTables, AFailedReadOrASkippedRowIsNotKeptAndAnotherSetOfTablesReadsItsOwn) {
  OwnStore shared;
  TablesFile file;
  User user;
  // Broken off: each client fails alike.
  std::string whole = tablesWith("물약", 3);
  file.write(whole.substr(0, whole.size() - 20));
  for (int i = 0; i < 2; ++i) {
    ConfigData cfg;
    EXPECT_THROW(cfg.loadCfgDataFromFile(file.path, user), game::CfgLoadError);
    EXPECT_FALSE(cfg.cfgInited);
  }
  EXPECT_EQ(shared.store->reads(), 0u);

  // A row that is not an object: every client logs that it skipped it.
  Json t = Json::parse(whole);
  t["cfg_item"].push_back(Json::array({1, 2}));
  file.write(t.dump());
  for (int i = 0; i < 2; ++i) {
    ConfigData cfg;
    std::ostringstream log;
    auto* old = std::clog.rdbuf(log.rdbuf());
    cfg.loadCfgDataFromFile(file.path, user);
    std::clog.rdbuf(old);
    EXPECT_TRUE(cfg.cfgInited);
    EXPECT_NE(log.str().find("a row of cfg_item is not an object; skipped"), std::string::npos) << i;
  }
  EXPECT_EQ(shared.store->reads(), 0u);

  // A client that registers a table of its own does not take another set's rows.
  file.write(whole);
  ConfigData plain;
  plain.loadCfgDataFromFile(file.path, user);
  EXPECT_EQ(shared.store->reads(), 1u);
  ConfigData more;
  struct Extra {
    int id = 0;
  };
  const auto extra = more.tables().registerTable(
      game::tableInFileOrder("cfg_extra", util::FieldTable<Extra>().field("id", &Extra::id)));
  Json withExtra = Json::parse(whole);
  withExtra["cfg_extra"] = Json::array({{{"id", 9}}});
  file.write(withExtra.dump());
  more.loadCfgDataFromFile(file.path, user);
  ASSERT_EQ(more.rows(extra).size(), 1u);
  EXPECT_EQ(more.rows(extra)[0].id, 9);
  EXPECT_EQ(shared.store->reads(), 2u);
  // ... and the same bytes read for the plain set are a separate entry, not the extended one's.
  ConfigData plainAgain;
  plainAgain.loadCfgDataFromFile(file.path, user);
  EXPECT_EQ(shared.store->reads(), 3u);
  ASSERT_NE(plainAgain.item(1), nullptr);
}

}  // namespace read_tables_test
