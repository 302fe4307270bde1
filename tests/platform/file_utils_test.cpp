/*
 * Checks how resource names become files on disk: the order of the search folders, the fallback
 * for sounds, the names that are refused, and deleting and remaking the download folder. Every
 * test starts from a fresh temporary tree whose files differ in content by folder, so the text
 * read back shows which folder answered. The art test adds a third folder to that tree and builds
 * resolvers of its own beside the shared one.
 */
#include "platform/file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/fixtures.h"

namespace file_utils_test {

using platform::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
 protected:
  // cfg.json lies in both folders and login.json only in the packaged one. secret.txt really
  // exists beside them, so a name that escaped would find a file.
  void SetUp() override {
    fixtures::writeFile(dir / "root/res/ui/login.json", "packaged");
    fixtures::writeFile(dir / "root/src/cfg/cfg.json", "{\"old\":1}");
    fixtures::writeFile(dir / "download/src/cfg/cfg.json", "{\"new\":1}");
    fixtures::writeFile(dir / "secret.txt", "outside");
  }
  // Declared before files, whose initializer uses it; members are built in this order.
  fixtures::TempDir dir;
  FileUtils files{dir / "root", dir / "download"};
};

TEST_F(FileUtilsTest, TheDownloadFolderIsSearchedFirst) {
  EXPECT_EQ(files.fullPath("src/cfg/cfg.json"), dir / "download/src/cfg/cfg.json");
  EXPECT_EQ(files.fullPath("res/ui/login.json"), dir / "root/res/ui/login.json");
  // A name found in no folder gives an empty path, not an error.
  EXPECT_EQ(files.fullPath("res/ui/missing.json"), "");
  EXPECT_EQ(files.readText("src/cfg/cfg.json").value_or("?"), "{\"new\":1}");
  EXPECT_EQ(files.readText("res/ui/login.json").value_or("?"), "packaged");
  EXPECT_FALSE(files.readText("res/ui/missing.json").has_value());
  EXPECT_TRUE(files.exists("res/ui/login.json"));
  EXPECT_FALSE(files.exists("res/ui/missing.json"));
  EXPECT_EQ(files.searchPaths(), (std::vector<std::string>{dir / "download", dir / "root"}));
}

// The imported art sits between the two: a download still wins, and the art
// hides a packaged placeholder of the same name. Sounds asked for as .mp3 are
// found under the same name as .ogg or .wav, the .mp3 itself first.
TEST_F(FileUtilsTest, ImportedArtIsSearchedBetweenTheDownloadFolderAndTheResourceRoot) {
  fixtures::writeFile(dir / "root/res/hero/hero_001.png", "placeholder");
  fixtures::writeFile(dir / "art/res/hero/hero_001.png", "imported");
  fixtures::writeFile(dir / "art/res/ui/login.json", "imported layout");
  // login.json now lies in all three folders, so the download has to win over both others.
  fixtures::writeFile(dir / "download/res/ui/login.json", "downloaded");
  fixtures::writeFile(dir / "art/res/sound/bg2.ogg", "ogg");
  fixtures::writeFile(dir / "art/res/sound/main.wav", "wav");
  // The .mp3 is in the last folder and the .ogg in an earlier one: the extension counts before the
  // folder order.
  fixtures::writeFile(dir / "root/res/sound/coin.mp3", "mp3");
  fixtures::writeFile(dir / "art/res/sound/coin.ogg", "ogg");
  FileUtils withArt{dir / "root", dir / "download", dir / "art"};
  EXPECT_EQ(withArt.searchPaths(), (std::vector<std::string>{dir / "download", dir / "art", dir / "root"}));
  EXPECT_EQ(withArt.readText("res/hero/hero_001.png").value_or("?"), "imported");
  EXPECT_EQ(withArt.readText("res/ui/login.json").value_or("?"), "downloaded");
  EXPECT_EQ(files.readText("res/hero/hero_001.png").value_or("?"), "placeholder");  // no art folder given
  // A folder that does not exist is passed over, and the search goes on to the packaged file.
  FileUtils missingArt{dir / "root", dir / "download", dir / "not-imported"};
  EXPECT_EQ(missingArt.readText("res/hero/hero_001.png").value_or("?"), "placeholder");

  EXPECT_EQ(withArt.soundPath("res/sound/bg2.mp3"), dir / "art/res/sound/bg2.ogg");
  EXPECT_EQ(withArt.soundPath("res/sound/main.mp3"), dir / "art/res/sound/main.wav");
  EXPECT_EQ(withArt.soundPath("res/sound/coin.mp3"), dir / "root/res/sound/coin.mp3");
  EXPECT_EQ(withArt.soundPath("res/sound/none.mp3"), "");
  EXPECT_EQ(withArt.soundPath("res/sound/bg2.ogg"), dir / "art/res/sound/bg2.ogg");
  // Only main.wav exists under this name, and a request for .ogg does not turn to it.
  EXPECT_EQ(withArt.soundPath("res/sound/main.ogg"), "");  // only .mp3 falls back
  EXPECT_EQ(withArt.soundPath("../res/sound/bg2.mp3"), "");
}

// Names that arrive from the server never reach outside the resource folders.
TEST_F(FileUtilsTest, AbsoluteAndEscapingPathsAreRefused) {
  // The last entry needs its explicit length of 7, since a plain literal would end at the zero
  // byte and lose the part under test.
  const std::string refused[] = {
      dir / "secret.txt", "../secret.txt", "res/../../secret.txt", "res/..", "..", "", "res\\..\\x",
      "C:/windows", std::string("res/a\0b", 7),
  };
  for (const auto& p : refused) {
    EXPECT_FALSE(platform::isSafeRelativePath(p)) << p;
    EXPECT_EQ(files.fullPath(p), "") << p;
    EXPECT_FALSE(files.readText(p).has_value()) << p;
  }
  // Two dots are refused only as a whole path component; within a name, as in "..x" or "a..b.png",
  // they are allowed.
  for (const char* p : {"res/ui/login.json", "./res/ui/login.json", "res/..x/y", "res/a..b.png"}) {
    EXPECT_TRUE(platform::isSafeRelativePath(p)) << p;
  }
}

TEST_F(FileUtilsTest, TheDownloadFolderCanBeDeletedAndMadeAgain) {
  EXPECT_TRUE(files.removeDownloadDir());
  EXPECT_FALSE(std::filesystem::exists(dir / "download"));
  EXPECT_EQ(files.readText("src/cfg/cfg.json").value_or("?"), "{\"old\":1}");  // the packaged one again
  EXPECT_TRUE(files.removeDownloadDir());  // already gone is fine
  // The folder comes back empty: the deleted cfg.json does not return with it.
  EXPECT_TRUE(files.createDownloadDir());
  EXPECT_TRUE(std::filesystem::is_directory(dir / "download"));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "download"));
}

}  // namespace

}  // namespace file_utils_test
