#include "platform/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fixtures.h"

using platform::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixtures::writeFile(dir / "root/res/ui/login.json", "packaged");
    fixtures::writeFile(dir / "root/src/cfg/cfg.json", "{\"old\":1}");
    fixtures::writeFile(dir / "download/src/cfg/cfg.json", "{\"new\":1}");
    fixtures::writeFile(dir / "secret.txt", "outside");
  }
  fixtures::TempDir dir;
  FileUtils files{dir / "root", dir / "download"};
};

TEST_F(FileUtilsTest, TheDownloadFolderIsSearchedFirst) {
  EXPECT_EQ(files.fullPath("src/cfg/cfg.json"), dir / "download/src/cfg/cfg.json");
  EXPECT_EQ(files.fullPath("res/ui/login.json"), dir / "root/res/ui/login.json");
  EXPECT_EQ(files.fullPath("res/ui/missing.json"), "");
  EXPECT_EQ(files.readText("src/cfg/cfg.json").value_or("?"), "{\"new\":1}");
  EXPECT_EQ(files.readText("res/ui/login.json").value_or("?"), "packaged");
  EXPECT_FALSE(files.readText("res/ui/missing.json").has_value());
  EXPECT_TRUE(files.exists("res/ui/login.json"));
  EXPECT_FALSE(files.exists("res/ui/missing.json"));
  EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{dir / "download", dir / "root"}));
}

// Names that arrive from the server never reach outside the resource folders.
TEST_F(FileUtilsTest, AbsoluteAndEscapingPathsAreRefused) {
  const std::string refused[] = {
      dir / "secret.txt", "../secret.txt", "res/../../secret.txt", "res/..", "..", "", "res\\..\\x",
      "C:/windows", std::string("res/a\0b", 7),
  };
  for (const auto& p : refused) {
    EXPECT_FALSE(platform::isSafeRelativePath(p)) << p;
    EXPECT_EQ(files.fullPath(p), "") << p;
    EXPECT_FALSE(files.readText(p).has_value()) << p;
  }
  for (const char* p : {"res/ui/login.json", "./res/ui/login.json", "res/..x/y", "res/a..b.png"}) {
    EXPECT_TRUE(platform::isSafeRelativePath(p)) << p;
  }
}

TEST_F(FileUtilsTest, TheDownloadFolderCanBeDeletedAndMadeAgain) {
  EXPECT_TRUE(files.removeDownloadDir());
  EXPECT_FALSE(std::filesystem::exists(dir / "download"));
  EXPECT_EQ(files.readText("src/cfg/cfg.json").value_or("?"), "{\"old\":1}");  // the packaged one again
  EXPECT_TRUE(files.removeDownloadDir());  // already gone is fine
  EXPECT_TRUE(files.createDownloadDir());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "download"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "download"));
}

}  // namespace
