#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "devserver/server_context.h"
#include "tests/core/core_fixture.h"
#include "util/json.h"

namespace parsed_tables_test {

namespace {

namespace fs = std::filesystem;

// A resource root of its own whose tables file a case writes and rewrites.
struct Root {
  std::string dir = coretest::scratchDir("parsed-tables");
  Root() { fs::create_directories(fs::path(dir) / "src" / "cfg"); }
  ~Root() { fs::remove_all(dir); }
  void write(const std::string& text) const {
    std::ofstream(fs::path(dir) / "src" / "cfg" / "cfg.json", std::ios::binary) << text;
  }
};

// Puts a store of its own in place for one case, then the one the process had.
struct OwnStore {
  std::shared_ptr<devserver::ParsedTables> before = devserver::ParsedTables::installed();
  std::shared_ptr<devserver::ParsedTables> store = std::make_shared<devserver::ParsedTables>();
  OwnStore() { devserver::ParsedTables::install(store); }
  ~OwnStore() { devserver::ParsedTables::install(before); }
};

}  // namespace

TEST(ParsedTables, ServersShareAParseOnlyWhileTheFileHoldsTheSameBytesAndEachChangesItsOwnCopy) {
  OwnStore shared;
  Root root;
  root.write(R"({"cfg_map": [{"id": 1}], "cfg_item": []})");

  util::Json first = devserver::loadTables(root.dir);
  util::Json second = devserver::loadTables(root.dir);
  EXPECT_EQ(shared.store->parses(), 1u);
  EXPECT_EQ(first, second);
  ASSERT_EQ(first["cfg_map"].size(), 1u);
  // One server's tables changed leave the next server's as the file has them.
  first["cfg_map"].push_back(util::Json{{"id", 2}});
  EXPECT_EQ(devserver::loadTables(root.dir)["cfg_map"].size(), 1u);
  EXPECT_EQ(second["cfg_map"].size(), 1u);

  // The file rewritten: parsed again, the new rows and not the old.
  root.write(R"({"cfg_map": [{"id": 7}, {"id": 8}], "cfg_item": []})");
  util::Json rewritten = devserver::loadTables(root.dir);
  EXPECT_EQ(shared.store->parses(), 2u);
  ASSERT_EQ(rewritten["cfg_map"].size(), 2u);
  EXPECT_EQ(rewritten["cfg_map"][0]["id"], 7);

  // A file that does not parse: each server logs it and starts on the built-in defaults; nothing
  // is kept for it, so the file mended is read as it then stands.
  root.write(R"({"cfg_map": [)");
  for (int i = 0; i < 2; ++i) {
    coretest::LogCapture log;
    EXPECT_EQ(devserver::loadTables(root.dir), util::Json::object());
    EXPECT_EQ(log.count("is not a JSON object, using built-in defaults"), 1u) << log.text();
  }
  root.write(R"({"cfg_map": [{"id": 3}]})");
  EXPECT_EQ(devserver::loadTables(root.dir)["cfg_map"][0]["id"], 3);
}

TEST(ParsedTables, WithNoStoreInstalledEachLoadParsesTheFile) {
  OwnStore shared;
  devserver::ParsedTables::install(nullptr);
  Root root;
  root.write(R"({"cfg_map": [{"id": 1}]})");
  EXPECT_EQ(devserver::loadTables(root.dir)["cfg_map"][0]["id"], 1);
  EXPECT_EQ(shared.store->parses(), 0u);
}

}  // namespace parsed_tables_test
