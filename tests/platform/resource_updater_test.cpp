/*
 * Checks the resource updater from the version request to the finished folder swap, with HTTP
 * faked, the store in memory and the file system real. A test sets versionFile, package or the
 * fault strings, and the responder from SetUp() answers out of them. run() calls update() and then
 * polls HTTP and the updater in turn until both are idle. Outcomes arrive through callbacks in
 * progress, successes and errors, and are compared with the download folder, its .staging and .old
 * neighbours, and the version record. Tests that change settings between runs reset the updater,
 * so that run() builds a new one.
 */
#include "platform/resource_updater.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>

#include "tests/platform/fixtures.h"

namespace resource_updater_test {

using platform::FakeHttpClient;
using platform::HttpRequest;
using platform::HttpResult;
using platform::ResourceUpdater;
using platform::UpdateError;
namespace fs = std::filesystem;

namespace {

struct Entry {
  std::string name;
  std::string data;  // a name ending in "/" is a folder
};

// A zip made with libzip; entries are stored uncompressed (unless a method
// is given) so a test can find and damage their bytes.
std::string makeZip(const std::vector<Entry>& entries, zip_int32_t method = ZIP_CM_STORE) {
  // libzip writes to a path here, so the archive goes through a temporary folder; its bytes are
  // read back before the folder is removed on return.
  fixtures::TempDir tmp;
  std::string path = tmp / "p.zip";
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  for (const auto& e : entries) {
    if (!e.name.empty() && e.name.back() == '/') {
      zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    // The last argument 0 leaves the buffer with the caller. libzip reads it when the archive is
    // closed, so entries has to stay alive and unchanged until zip_close().
    zip_source_t* s = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    // The name goes in as given, including "../evil" or an absolute path, which the tests of
    // hostile entries depend on.
    zip_int64_t i = zip_file_add(z, e.name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    zip_set_file_compression(z, static_cast<zip_uint64_t>(i), method, 0);
  }
  // The archive is written at this point, so the file can't be read any earlier.
  zip_close(z);
  return fixtures::readFile(path);
}

class ResourceUpdaterTest : public ::testing::Test {
 protected:
  // The starting point is an installed version 1.0 with two files in use. versionFile offers 1.1
  // by default, so a run goes on to the package unless a test changes something.
  void SetUp() override {
    fixtures::writeFile(dl + "/res/old.png", "old picture");
    fixtures::writeFile(dl + "/src/cfg/cfg.json", "old tables");
    store.set("current-version-code", "1.0");
    // Reads the test's members when it is called, so a test can change them between runs without
    // setting a new responder. A URL other than the version file's gets the package, and a fault
    // text yields a result that carries just the error.
    http.setResponder([this](const HttpRequest& r) -> std::optional<HttpResult> {
      HttpResult res;
      const bool isVersion = r.url == settings.versionFileUrl;
      const std::string& fault = isVersion ? versionFault : packageFault;
      if (!fault.empty()) {
        res.error = fault;
        return res;
      }
      res.ok = true;
      res.status = 200;
      res.body = isVersion ? versionFile : package;
      return res;
    });
  }

  // Replaces an earlier updater, if there is one. The callbacks are given in the order progress,
  // success, failure, and the returned reference is good until updater is reset.
  ResourceUpdater& make() {
    updater = std::make_unique<ResourceUpdater>(
        http, store, clock, settings,
        platform::UpdaterCallbacks{[this](int p) { progress.push_back(p); }, [this] { ++successes; },
                                   [this](UpdateError e) { errors.push_back(e); }});
    return *updater;
  }
  // Runs one attempt to its end, as the game loop would: HTTP poll and
  // updater poll every frame.
  void run() {
    // An updater from an earlier run is used again, so repeated runs also check that it can start
    // over after a failure.
    if (!updater) make();
    updater->update();
    // The frame limit keeps an updater that stays busy from hanging the test. updater is tested in
    // each round because a callback may release it, as one test does.
    for (int frame = 0; frame < 10000 && updater && (updater->busy() || http.pending()); ++frame) {
      http.poll();
      if (updater) updater->poll();
    }
  }
  // What a refused or failed update has to leave behind: the old contents, the old version record
  // and neither of the two neighbour folders. It expects the record to be 1.0.
  void expectOldFilesIntact() {
    EXPECT_EQ(fixtures::readFile(dl + "/res/old.png"), "old picture");
    EXPECT_EQ(fixtures::readFile(dl + "/src/cfg/cfg.json"), "old tables");
    EXPECT_EQ(store.get("current-version-code"), "1.0");
    EXPECT_FALSE(fs::exists(dl + ".staging"));
    EXPECT_FALSE(fs::exists(dl + ".old"));
  }

  // The order of these members matters: dl is built from dir, and the initialiser of settings
  // reads dl.
  fixtures::TempDir dir;
  std::string dl = dir / "files/download";
  platform::UpdaterSettings settings = [this] {
    platform::UpdaterSettings u;
    u.versionFileUrl = "https://cfg.example/version.json";
    u.packageUrl = "https://cfg.example/pack.zip";
    u.downloadDir = dl;
    return u;
  }();
  FakeHttpClient http;
  platform::MemoryStore store;
  util::ManualClock clock;
  std::string versionFile = R"({"version":"1.1"})";
  std::string package;
  std::string versionFault, packageFault;
  // Declared after http, store and clock, which it is given, so it is destroyed before them.
  std::unique_ptr<ResourceUpdater> updater;
  std::vector<int> progress;
  int successes = 0;
  std::vector<UpdateError> errors;
};

TEST_F(ResourceUpdaterTest, AGoodPackageLandsOverTheDownloadFolder) {
  package = makeZip({{"src/cfg/cfg.json", "new tables"}, {"res/ui/", ""}, {"res/ui/new.json", "{}"}});
  run();
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(fixtures::readFile(dl + "/src/cfg/cfg.json"), "new tables");
  EXPECT_EQ(fixtures::readFile(dl + "/res/ui/new.json"), "{}");
  EXPECT_EQ(fixtures::readFile(dl + "/res/old.png"), "old picture");  // not in the package: kept
  EXPECT_EQ(store.get("current-version-code"), "1.1");
  // The record of a downloaded package is empty again once that package is in place.
  EXPECT_EQ(store.get("downloaded-version-code"), "");
  EXPECT_FALSE(fs::exists(dl + ".staging"));
  EXPECT_FALSE(fs::exists(dl + ".old"));
  // One request for the version file and one for the package, in that order.
  ASSERT_EQ(http.requests().size(), 2u);
  EXPECT_EQ(http.requests()[0].request.method, HttpRequest::Method::Get);
  // settings does not give this value, so it is the updater's default.
  EXPECT_EQ(http.requests()[0].request.connectTimeoutSeconds, 3);
  auto log = nlohmann::json::parse(updater->logText());
  EXPECT_EQ(log["result"], "success");
  EXPECT_EQ(log["remoteVersion"], "1.1");
  // The log keeps the version the attempt started from, although the record in the store already
  // says 1.1.
  EXPECT_EQ(log["localVersion"], "1.0");
}

TEST_F(ResourceUpdaterTest, AFirstPackageMakesTheDownloadFolder) {
  // With no download folder there is nothing to move aside, so the swap has to work without an old
  // folder.
  fs::remove_all(dl);
  package = makeZip({{"res/a.txt", "a"}});
  run();
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(fixtures::readFile(dl + "/res/a.txt"), "a");
}

// One bad entry refuses the whole package: nothing is written anywhere, the
// files in use and the version record stay as they were.
TEST_F(ResourceUpdaterTest, AnEntryLeavingTheFolderRefusesThePackage) {
  // The names climb out directly, by an absolute path, after a harmless start, or with
  // backslashes. The last one, taken from files/download, goes up to the temporary folder and down
  // again to files/evil: back under files, yet still outside the download folder.
  const std::string evil[] = {"../evil", "../../evil", "/tmp/ab-abs-evil", "res/../../evil", "res\\..\\..\\evil",
                              "res/../../../files/evil"};
  for (const auto& name : evil) {
    SCOPED_TRACE(name);
    // The updater is kept from one name to the next, and errors would otherwise add up and break
    // the comparison with a single entry.
    errors.clear();
    package = makeZip({{"src/cfg/cfg.json", "new tables"}, {name, "pwned"}, {"res/z.txt", "z"}});
    run();
    ASSERT_EQ(errors, std::vector<UpdateError>{UpdateError::BadPackage});
    EXPECT_EQ(successes, 0);
    expectOldFilesIntact();
    // The hostile entry sits between two good ones; the one after it must not land either.
    EXPECT_FALSE(fs::exists(dl + "/res/z.txt"));
    EXPECT_FALSE(fs::exists(dir / "files/evil"));
    EXPECT_FALSE(fs::exists(dir / "evil"));
    EXPECT_FALSE(fs::exists("/tmp/ab-abs-evil"));
    EXPECT_EQ(nlohmann::json::parse(updater->logText())["errorName"], "bad package");
  }
}

TEST_F(ResourceUpdaterTest, ADamagedEntryLeavesTheOldFilesInUse) {
  package = makeZip({{"src/cfg/cfg.json", "new tables"}, {"res/b.txt", "SECOND-ENTRY-CONTENT"}});
  // The text can be found in the archive because makeZip() stores entries uncompressed.
  size_t at = package.find("SECOND-ENTRY-CONTENT");
  ASSERT_NE(at, std::string::npos);
  package[at + 3] = 'X';  // the checksum no longer matches
  // The byte changed is the fourth, turning SECOND into SECXND. The entry before it is sound, so
  // the damage has to undo what that one already brought.
  run();
  EXPECT_EQ(errors, std::vector<UpdateError>{UpdateError::BadPackage});
  expectOldFilesIntact();
  EXPECT_FALSE(fs::exists(dl + "/res/b.txt"));
}

TEST_F(ResourceUpdaterTest, FilesMoveInOnlyWhenTheWholePackageIsUnpacked) {
  settings.unpackBytesPerPoll = 8;  // a few bytes per frame
  package = makeZip({{"src/cfg/cfg.json", "new tables"}, {"res/c.txt", "0123456789"}, {"res/d.txt", "abc"}});
  // run() is not used, because the test has to look at the files between two polls of the updater.
  make().update();
  http.poll();  // the version file
  http.poll();  // the package
  int frames = 0;
  while (updater->busy() && frames < 1000) {
    // Checked before each poll while the updater is busy, so a new file that showed up before the
    // last step would be caught.
    EXPECT_EQ(fixtures::readFile(dl + "/src/cfg/cfg.json"), "old tables");
    updater->poll();
    ++frames;
  }
  // The entries hold 10 + 10 + 3 = 23 bytes; at 8 per poll they can't be unpacked in one.
  EXPECT_GT(frames, 1);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(fixtures::readFile(dl + "/src/cfg/cfg.json"), "new tables");
  EXPECT_EQ(fixtures::readFile(dl + "/res/d.txt"), "abc");
}

TEST_F(ResourceUpdaterTest, OutcomesAreToldApart) {
  struct Case {
    const char* name;
    std::string versionFile, versionFault, package, packageFault;
    UpdateError expected;
    // How many requests the attempt may make: 1 means it stopped at the version file, 2 that it
    // went on to the package.
    size_t requests;
  };
  const std::string good = makeZip({{"res/a.txt", "a"}});
  // The rows that end at the version file still offer a good package, so the count of 1 proves it
  // was not fetched. NoNewVersion is reported through the error callback too, which is why
  // successes stays 0.
  const Case cases[] = {
      {"same version", R"({"version":"1.0"})", "", good, "", UpdateError::NoNewVersion, 1},
      {"version file unreachable", "", "Couldn't connect to server", good, "", UpdateError::Network, 1},
      {"package unreachable", R"({"version":"1.1"})", "", "", "Timeout was reached", UpdateError::Network, 2},
      {"version file not json", "<html>", "", good, "", UpdateError::BadVersionFile, 1},
      {"version file without version", R"({"ver":"1.1"})", "", good, "", UpdateError::BadVersionFile, 1},
      {"version file a bare list", R"(["1.1"])", "", good, "", UpdateError::BadVersionFile, 1},
      // What arrived is no package: a failed download, fetched again next time.
      {"package not a zip", R"({"version":"1.1"})", "", "PK but not really", "", UpdateError::Network, 2},
      {"package empty", R"({"version":"1.1"})", "", "", "", UpdateError::Network, 2},
      {"zip without entries", R"({"version":"1.1"})", "", std::string("PK\x05\x06", 4) + std::string(18, '\0'), "",
       UpdateError::Network, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    versionFile = c.versionFile, versionFault = c.versionFault, package = c.package, packageFault = c.packageFault;
    errors.clear();
    // The fake client keeps the requests of earlier rows, so a row is judged by the difference.
    size_t before = http.requests().size();
    run();
    EXPECT_EQ(errors, std::vector<UpdateError>{c.expected});
    EXPECT_EQ(http.requests().size() - before, c.requests);
    EXPECT_EQ(successes, 0);
    expectOldFilesIntact();
    // A failed attempt must not leave a record of a downloaded package, or the next one could take
    // the download for done.
    EXPECT_EQ(store.get("downloaded-version-code"), "");
  }
}

// What a package brings is checked in the staging folder before it is moved
// in; a package the check refuses is refused whole.
TEST_F(ResourceUpdaterTest, ThePackagesFilesAreCheckedBeforeTheyMoveIn) {
  std::vector<std::string> seen;
  std::string stagedTables;
  // An empty string accepts the package, any other text refuses it and is the reason. The staged
  // file is read in here because the staging folder is gone once the attempt ends.
  settings.validate = [&](const std::string& staging, const std::vector<std::string>& files) -> std::string {
    seen = files;
    stagedTables = fixtures::readFile(staging + "/src/cfg/cfg.json");
    return fixtures::readFile(staging + "/res/ui/new.json") == "{" ? "res/ui/new.json does not parse" : "";
  };
  package = makeZip({{"src/cfg/cfg.json", "new tables"}, {"res/ui/", ""}, {"res/ui/new.json", "{"}});
  run();
  EXPECT_EQ(errors, std::vector<UpdateError>{UpdateError::BadPackage});
  // The list holds files in package order; the folder entry res/ui/ is left out.
  EXPECT_EQ(seen, (std::vector<std::string>{"src/cfg/cfg.json", "res/ui/new.json"}));
  EXPECT_EQ(stagedTables, "new tables");
  expectOldFilesIntact();
  EXPECT_FALSE(fs::exists(dl + "/res/ui/new.json"));
  // The validator's reason has to reach the log.
  EXPECT_NE(updater->logText().find("does not parse"), std::string::npos);
  // The same package mended lands.
  errors.clear();
  package = makeZip({{"src/cfg/cfg.json", "new tables"}, {"res/ui/", ""}, {"res/ui/new.json", "{}"}});
  // The same updater and validator are used again: "{}" is no longer the text the validator
  // refuses.
  run();
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(fixtures::readFile(dl + "/res/ui/new.json"), "{}");
}

TEST_F(ResourceUpdaterTest, PackagesAndEntriesAboveTheirLimitsAreRefusedWhole) {
  // In the first row the 300 stored bytes of big.txt alone exceed the package limit of 100. In the
  // second the package is small enough, and the entry of 300 bytes is over the limit of 10.
  struct Case {
    const char* name;
    size_t maxPackage, maxEntry;
  } cases[] = {{"package too large", 100, 1000}, {"entry too large", 1 << 20, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.maxPackageBytes = c.maxPackage;
    settings.maxEntryBytes = c.maxEntry;
    // Makes run() build a new updater from the limits just set.
    updater.reset();
    errors.clear();
    package = makeZip({{"src/cfg/cfg.json", "new tables"}, {"res/big.txt", std::string(300, 'x')}});
    run();
    EXPECT_EQ(errors, std::vector<UpdateError>{UpdateError::BadPackage});
    expectOldFilesIntact();
    EXPECT_FALSE(fs::exists(dl + "/res/big.txt"));
  }
}

TEST_F(ResourceUpdaterTest, ALargeEntryIsWrittenASliceAtATime) {
  settings.unpackBytesPerPoll = 8;
  const std::string big(100, 'b');
  package = makeZip({{"res/big.txt", big}});
  make().update();
  http.poll();
  http.poll();
  int polls = 0;
  while (updater->busy() && polls < 1000) {
    updater->poll();
    ++polls;
  }
  // 100 / 8 is 12 in integer division, a lower bound: writing 100 bytes in slices of 8 takes 13
  // slices.
  EXPECT_GE(polls, 100 / 8);
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(fixtures::readFile(dl + "/res/big.txt"), big);
}

TEST_F(ResourceUpdaterTest, TheLeftoversOfAnUnfinishedUpdateGoAtStart) {
  fixtures::writeFile(dl + ".staging/res/half.png", "half");
  // Here the download folder is in place, so the staging folder is just a remainder and can go.
  platform::removeUpdateLeftovers(dl);
  EXPECT_FALSE(fs::exists(dl + ".staging"));
  expectOldFilesIntact();
  // The old folder of a commit cut between its two renames comes back.
  fs::rename(dl, dl + ".old");
  // With the download folder missing, .old is the one complete copy, so it has to be renamed back;
  // deleting it as a leftover would lose the files.
  platform::removeUpdateLeftovers(dl);
  expectOldFilesIntact();
}

TEST_F(ResourceUpdaterTest, ANumericVersionCountsAsText) {
  store.set("current-version-code", "7");
  // The JSON number 7 has to equal the stored text "7". Were numbers refused, the result would be
  // BadVersionFile instead of NoNewVersion.
  versionFile = R"({"version":7})";
  run();
  EXPECT_EQ(errors, std::vector<UpdateError>{UpdateError::NoNewVersion});
}

TEST_F(ResourceUpdaterTest, VersionRecordsAndTheirKeys) {
  ResourceUpdater& u = make();
  EXPECT_EQ(u.downloadedVersionKey(), "downloaded-version-code");
  EXPECT_EQ(u.currentVersion(), "1.0");
  // A deleted record reads as an empty string.
  u.deleteVersion();
  EXPECT_EQ(u.currentVersion(), "");
  u.setCurrentVersion("3.4.12");
  EXPECT_EQ(store.get("current-version-code"), "3.4.12");
  // With the record deleted the same package is fetched again.
  u.deleteVersion();
  // The record is empty now, so 1.0 differs from it and counts as new.
  versionFile = R"({"version":"1.0"})";
  package = makeZip({{"res/a.txt", "a"}});
  run();
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(store.get("current-version-code"), "1.0");
}

TEST_F(ResourceUpdaterTest, DownloadProgressIsReportedInPercent) {
  package = makeZip({{"res/a.txt", "a"}});
  // Without a responder requests stay open until the test answers them, which leaves time to call
  // the progress function by hand.
  http.setResponder({});
  make().update();
  http.answerOk(0, versionFile);
  // This poll delivers the version file, and the updater answers it by asking for the package,
  // which becomes request 1.
  http.poll();
  ASSERT_EQ(http.openRequests(), std::vector<size_t>{1});
  const auto& p = http.requests()[1].request.progress;
  ASSERT_TRUE(p);
  p(0, 0);  // size not known yet: nothing to report
  p(250, 1000);
  p(260, 1000);
  p(1000, 1000);
  // 250 of 1000 gives 25 and 260 gives 26. The call with a total of 0 adds no entry, as there is
  // no percentage to form.
  EXPECT_EQ(progress, (std::vector<int>{25, 26, 100}));
  http.answerOk(1, package);
  http.poll();
  for (int i = 0; i < 1000 && updater->busy(); ++i) updater->poll();
  EXPECT_EQ(successes, 1);
}

TEST_F(ResourceUpdaterTest, TheOwnerMayReleaseTheUpdaterInsideItsCallback) {
  package = makeZip({{"res/a.txt", "a"}});
  // Built by hand because make() installs callbacks that just record. Here the success callback
  // destroys the updater while one of its own methods may still be running, so the updater must
  // not touch its members after that call.
  updater = std::make_unique<ResourceUpdater>(http, store, clock, settings,
                                              platform::UpdaterCallbacks{{}, [this] { updater.reset(); }, {}});
  run();
  // run() has left its loop because updater became null; the package had landed before the
  // callback was made.
  EXPECT_EQ(updater, nullptr);
  EXPECT_EQ(fixtures::readFile(dl + "/res/a.txt"), "a");
}

TEST_F(ResourceUpdaterTest, AnInterruptedSwapIsUndoneAtTheNextStart) {
  fs::rename(dl, dl + ".old");  // stopped between the two renames
  // Both neighbours exist and the download folder does not. The staged files are not taken as a
  // finished update: the old ones win.
  fs::create_directories(dl + ".staging/res");
  // Constructing the updater is enough to repair the folders; update() is not called.
  make();
  EXPECT_EQ(fixtures::readFile(dl + "/src/cfg/cfg.json"), "old tables");
  EXPECT_FALSE(fs::exists(dl + ".staging"));
  EXPECT_FALSE(fs::exists(dl + ".old"));
}

// A package that unpacks to far more than it weighs (a "zip bomb": entries
// each under the entry limit, of zeros that deflate to almost nothing) is
// refused whole before a byte is written.
TEST_F(ResourceUpdaterTest, APackageThatUnpacksFarBeyondItsSizeIsRefusedBeforeWriting) {
  std::vector<Entry> bomb{{"src/cfg/cfg.json", "new tables"}};
  // 30 entries of 2 MiB make 60 MiB of zeros.
  for (int i = 0; i < 30; ++i) bomb.push_back({"res/zero" + std::to_string(i) + ".bin", std::string(size_t{2} << 20, '\0')});
  package = makeZip(bomb, ZIP_CM_DEFLATE);
  // Makes sure the test means something: below 1 MiB, the package unpacks to more than 60 times
  // its size.
  ASSERT_LT(package.size(), size_t{1} << 20);
  run();
  EXPECT_EQ(errors, std::vector<UpdateError>{UpdateError::BadPackage});
  EXPECT_EQ(successes, 0);
  expectOldFilesIntact();
  EXPECT_FALSE(fs::exists(dl + "/res/zero0.bin"));
  // BadPackage has several causes, so the log text shows that the unpacked size was the one.
  EXPECT_NE(updater->logText().find("unpacked"), std::string::npos) << updater->logText();
}

// The two limits on what a package unpacks to, its total and its ratio to
// the package's size, are the updater's settings.
TEST_F(ResourceUpdaterTest, TheUnpackedTotalAndRatioAreSettings) {
  // The entries unpack to 10 + 300 = 310 bytes, over the total limit of 200 and far under 1 << 20.
  // They are stored uncompressed and the zip headers add to the package, so the ratio lies below
  // 1, well under 100 but still above 0.5.
  struct Case {
    const char* name;
    size_t maxUnpacked;
    double maxRatio;
    bool lands;
  } cases[] = {
      {"under both", 1 << 20, 100, true},
      {"total above its limit", 200, 100, false},
      {"ratio above its limit", 1 << 20, 0.5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings.maxUnpackedBytes = c.maxUnpacked;
    settings.maxUnpackRatio = c.maxRatio;
    updater.reset();
    errors.clear();
    // The row that lands raises the count and moves the record to 1.1. Both are put back, or the
    // next row would find no new version.
    successes = 0;
    store.set("current-version-code", "1.0");
    package = makeZip({{"src/cfg/cfg.json", "new tables"}, {"res/big.txt", std::string(300, 'x')}});
    run();
    if (c.lands) {
      EXPECT_EQ(successes, 1);
      EXPECT_EQ(fixtures::readFile(dl + "/res/big.txt"), std::string(300, 'x'));
      // Removed because the refused rows check that this file is absent.
      std::filesystem::remove(dl + "/res/big.txt");
    } else {
      EXPECT_EQ(errors, std::vector<UpdateError>{UpdateError::BadPackage});
      EXPECT_FALSE(fs::exists(dl + "/res/big.txt"));
      EXPECT_FALSE(fs::exists(dl + ".staging"));
    }
  }
}

}  // namespace

}  // namespace resource_updater_test
