// The update step against a scripted configuration endpoint: the retry alert,
// chained packages ending in one restart, a package that fails half-way
// leaving the old files in use, and the hand-over to the login screen.
#include "tests/login/login_fixture.h"

#include <zip.h>

#include <filesystem>
#include <fstream>

#include "game/kit/alert_manager.h"
#include "game/core/config.h"
#include "game/core/startup.h"
#include "util/text.h"

namespace auto_update_test {

using namespace logintest;

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Builds the archive as a temporary p.zip in dir, reads it back as the body for a reply and
// removes it. Callers pass the download folder's parent, so the file does not land among the
// installed ones.
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& dir) {
  std::string path = dir + "/p.zip";
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  for (const auto& [name, data] : entries) {
    // The last argument, 0, leaves the buffer with the caller: libzip reads it at zip_close, so
    // entries must stay alive and unchanged until then.
    zip_source_t* s = zip_source_buffer(z, data.data(), data.size(), 0);
    zip_int64_t i = zip_file_add(z, name.c_str(), s, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    // Stored without compression, an entry's text stands readable in the archive's bytes, where
    // the half-way failure test finds and alters it.
    zip_set_file_compression(z, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
  }
  zip_close(z);
  std::string bytes = readFile(path);
  fs::remove(path);
  return bytes;
}

// Small layouts a package may bring (each package is checked before it is used).
std::string layout(const std::string& name) {
  // layout("one") gives {"kind": "Panel", "name": "one", "size": [10, 10]}; the name lets a test
  // tell which package's file is on disk.
  return R"({"kind": "Panel", "name": ")" + name + R"(", "size": [10, 10]})";
}

// Each test starts with 3.4.12 installed and the update step already running, its server list
// request at index 0. The restart callback only counts, and the tests play the server by answering
// requests by index or address.
class Update : public LoginTest {
 protected:
  void SetUp() override {
    boot(game::TargetPlatform::Other, "local");
    fs::create_directories(s.downloadDir);
    auto step = std::make_unique<game::AutoUpdate>(*client, [this] { ++restarts; });
    // The raw pointer is taken before the move hands the step over. The installed version is
    // stored before doStartAutoUpdate, so it is in place when the step begins.
    update = step.get();
    client->setUpdateStep(std::move(step));
    s.store.set("installedVersion", "3.4.12");
    client->startup().doStartAutoUpdate();
  }
  // The server list's answer: current is the version to reach and n picks the addresses, so n = 2
  // gives v2.json and p2.zip.
  std::string info(const std::string& current, int n = 1) const {
    util::Json j = {{"currentVersion", current},
                    {"updateVersion", "http://cfg/v" + std::to_string(n) + ".json"},
                    {"updateZip", "http://cfg/p" + std::to_string(n) + ".zip"},
                    {"payurl", "http://pay"}};
    return j.dump();
  }
  // Answers every open request for url with body.
  void serve(const std::string& url, const std::string& body) {
    // Without an open request for url nothing is answered and nothing fails here; a test notices
    // by what it checks afterwards.
    for (size_t i : s.http.openRequests())
      if (s.http.requests()[i].request.url == url) s.http.answerOk(i, body);
    frame();
  }
  void pressOk() {
    auto* alert = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
    // A failed ASSERT leaves pressOk but not the test that called it.
    ASSERT_NE(alert, nullptr);
    alert->pressYes();
    frame();
  }

  game::AutoUpdate* update = nullptr;
  int restarts = 0;
};

TEST_F(Update, FailedServerListIsRetriedOnOk) {
  ASSERT_EQ(s.http.requests().size(), 1u);
  EXPECT_NE(s.http.requests()[0].request.url.find("func=serverlist"), std::string::npos);
  EXPECT_NE(s.http.requests()[0].request.url.find("recsid=0%2C0%2C0"), std::string::npos);
  // "<html>" is not JSON; the other two are valid JSON but not objects.
  for (const char* bad : {"null", "<html>", "[1,2]"}) {
    reply(s.http.openRequests().back(), bad);
    EXPECT_TRUE(client->alertManager().currentIsOnlyWayOn()) << bad;
    pressOk();
  }
  s.http.answerFailure(s.http.openRequests().back(), "refused");
  frame();
  pressOk();
  // The first request, one more after each of the three bad replies, and one after the refused
  // connection: 1 + 3 + 1 = 5.
  EXPECT_EQ(s.http.requests().size(), 5u);
  EXPECT_EQ(update->messageText(), "현재 서버 정보 확인중...");
}

TEST_F(Update, CurrentVersionGoesToTheLoginScreenWithoutAManager) {
  // The reply names the version already installed, so there is nothing to fetch and the login
  // screen takes the update screen's place.
  reply(0, info("3.4.12"));
  EXPECT_FALSE(update->updating());
  ASSERT_NE(client->loginUI().ui, nullptr);
  EXPECT_NE(client->loginUI().ui->getParent(), nullptr);
  EXPECT_EQ(update->ui->getParent(), nullptr);
}

TEST_F(Update, ANewAppVersionOnTheDesktopGoesOnAtOnce) {
  util::Json j = util::Json::parse(info("3.4.12"));
  // The version stays current and only this entry is added. The login screen must appear without a
  // press on an alert, even with force set.
  j["newVersion"] = {{"url", "http://store/app"}, {"force", 1}};
  reply(0, j.dump());
  EXPECT_NE(client->loginUI().ui, nullptr);
}

// From 3.4.12 to 3.4.14 in two steps: the first package brings 3.4.13, the step asks for the
// server list again with ver=3.4.13, and that answer points to the second package. The restart
// waits for OK on the last alert.
TEST_F(Update, TwoChainedPackagesThenOneSuccessAlertAndOneRestart) {
  reply(0, info("3.4.14", 1));
  EXPECT_EQ(client->alertManager().curAlert() != nullptr, true);
  pressOk();
  EXPECT_EQ(update->messageText(), "버전 업데이트 중...");
  serve("http://cfg/v1.json", R"({"version":"3.4.13"})");
  serve("http://cfg/p1.zip", makeZip({{"res/ui/a.json", layout("one")}}, s.downloadDir + "/.."));
  run(0.2);
  EXPECT_EQ(client->store().get("downloadedVersion"), "3.4.13");
  // The chained request carries no remembered worlds.
  size_t chained = s.http.openRequests().back();
  EXPECT_NE(s.http.requests()[chained].request.url.find("func=serverlist"), std::string::npos);
  EXPECT_EQ(s.http.requests()[chained].request.url.find("recsid"), std::string::npos);
  EXPECT_NE(s.http.requests()[chained].request.url.find("ver=3.4.13"), std::string::npos) << s.http.requests()[chained].request.url;
  reply(chained, info("3.4.14", 2));
  EXPECT_EQ(restarts, 0);
  serve("http://cfg/v2.json", R"({"version":"3.4.14"})");
  serve("http://cfg/p2.zip", makeZip({{"res/ui/a.json", layout("two")}, {"src/b.json", "{}"}}, s.downloadDir + "/.."));
  run(0.2);
  EXPECT_EQ(update->messageText(), "다운로드 성공，게임 시작 중");
  EXPECT_EQ(readFile(s.downloadDir + "/res/ui/a.json"), layout("two"));
  EXPECT_EQ(client->config().getCurVersion(), "3.4.14");
  EXPECT_EQ(restarts, 0);
  pressOk();
  EXPECT_EQ(restarts, 1);
}

TEST_F(Update, PackageFailingHalfWayLeavesTheOldFilesInUse) {
  fs::create_directories(s.downloadDir + "/res/ui");
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // update runs.
  std::ofstream(s.downloadDir + "/res/ui/a.json") << "old";
  reply(0, info("3.4.13"));
  pressOk();
  serve("http://cfg/v1.json", R"({"version":"3.4.13"})");
  std::string zip = makeZip({{"res/ui/a.json", "new"}, {"res/ui/b.json", "SECOND-ENTRY-CONTENT"}}, s.downloadDir + "/..");
  size_t at = zip.find("SECOND-ENTRY-CONTENT");
  ASSERT_NE(at, std::string::npos);
  // Index 3 is the O of SECOND, so the text becomes SECXND. The length stays the same, and with it
  // the positions recorded in the archive.
  zip[at + 3] = 'X';  // the second entry's data no longer matches its checksum
  serve("http://cfg/p1.zip", zip);
  run(0.2);
  EXPECT_EQ(readFile(s.downloadDir + "/res/ui/a.json"), "old");
  EXPECT_FALSE(fs::exists(s.downloadDir + "/res/ui/b.json"));
  EXPECT_EQ(client->config().getCurVersion(), "3.4.12");
  // The error alert stays (the error log is posted without a loading
  // indicator), the login screen lies under it, and OK ends the application.
  auto* alert = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
  ASSERT_NE(alert, nullptr);
  EXPECT_FALSE(requestsFor("errorLog").empty());
  const auto& post = s.http.requests()[last("errorLog")].request;
  EXPECT_EQ(post.body.rfind("msg=", 0), 0u);
  EXPECT_NE(client->loginUI().ui, nullptr);
  run(3);
  EXPECT_EQ(client->alertManager().curAlert(), alert);
  pressOk();
  EXPECT_EQ(s.exits, 1);
}

// A package whose files the client could not use is refused whole before
// it replaces anything: the next start still runs on the old files, and a
// later package can still mend things.
TEST_F(Update, APackageWithAFileTheClientCannotUseIsRefusedWhole) {
  const std::string tables = readFile(std::string(AB_ASSET_DIR) + "/src/cfg/cfg.json");
  util::Json noMap = util::Json::parse(tables);
  // The real tables less one: still valid JSON, so parsing alone would not refuse the file.
  noMap.erase("cfg_map");
  struct Case {
    const char* what;
    std::string name, data;
  } cases[] = {
      {"tables file not JSON", "src/cfg/cfg.json", "{\"cfg_equip\": ["},
      {"tables file without a table", "src/cfg/cfg.json", noMap.dump()},
      {"layout not JSON", "res/ui/login.json", "{"},
      {"layout of an unknown kind", "res/ui/login.json", R"({"kind": "Nothing", "name": "x"})"},
      {"layout naming a look the theme lacks", "res/ui/login.json", R"({"kind": "Panel", "look": "nothing"})"},
      {"theme holding a widget", "res/ui/theme.json", R"({"looks": {"frame": {"kind": "Panel"}}})"},
      {"other data not JSON", "res/effects/x.json", "[1,"},
  };
  // Each round pairs a good a.json with one unusable file. The good entry comes first, so a client
  // replacing files one by one would already have overwritten the old layout.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    client->alertManager().closeAlert();
    fs::create_directories(s.downloadDir + "/res/ui");
    std::ofstream(s.downloadDir + "/res/ui/a.json") << layout("old");
    // Requests from this index on belong to the current round, so an error log from an earlier one
    // cannot satisfy the check.
    size_t first = s.http.requests().size();
    update->doUpdate("http://cfg/v1.json", "http://cfg/p1.zip");
    serve("http://cfg/v1.json", R"({"version":"3.4.13"})");
    serve("http://cfg/p1.zip",
          makeZip({{"res/ui/a.json", layout("new")}, {c.name, c.data}}, s.downloadDir + "/.."));
    run(0.2);
    EXPECT_EQ(readFile(s.downloadDir + "/res/ui/a.json"), layout("old"));
    EXPECT_FALSE(fs::exists(s.downloadDir + "/" + c.name));
    EXPECT_FALSE(fs::exists(s.downloadDir + ".staging"));
    EXPECT_EQ(client->store().get("current-version-code"), "3.4.12");
    EXPECT_EQ(client->config().getCurVersion(), "3.4.12");
    // The update error alert, and the error log names the file.
    ASSERT_NE(client->alertManager().curAlert(), nullptr);
    bool logged = false;
    for (size_t i = first; i < s.http.requests().size(); ++i) {
      const auto& q = s.http.requests()[i].request;
      std::string body;
      if (q.url.find("func=errorLog") != std::string::npos && util::urlDecode(q.body, body))
        logged = body.find(c.name) != std::string::npos;
    }
    EXPECT_TRUE(logged);
  }
  // The same package with good files lands.
  client->alertManager().closeAlert();
  // After the refusals the same addresses serve once more, and the version now moves to 3.4.13: a
  // refused package must not block a later one.
  update->doUpdate("http://cfg/v1.json", "http://cfg/p1.zip");
  serve("http://cfg/v1.json", R"({"version":"3.4.13"})");
  // A theme is checked as a theme, not refused as a layout without a kind.
  const std::string theme = readFile(std::string(AB_ASSET_DIR) + "/res/ui/theme.json");
  serve("http://cfg/p1.zip", makeZip({{"res/ui/a.json", layout("new")}, {"src/cfg/cfg.json", tables},
                                      {"res/ui/theme.json", theme}},
                                     s.downloadDir + "/.."));
  run(0.2);
  EXPECT_EQ(readFile(s.downloadDir + "/res/ui/a.json"), layout("new"));
  EXPECT_EQ(readFile(s.downloadDir + "/res/ui/theme.json"), theme);
  EXPECT_EQ(client->store().get("current-version-code"), "3.4.13");
}

TEST_F(Update, NetworkErrorEndsInAnAlertWhoseOkExits) {
  reply(0, info("3.4.13"));
  pressOk();
  for (size_t i : s.http.openRequests()) s.http.answerFailure(i, "refused");
  run(0.2);
  // Unlike the broken package, a lost connection puts no login screen under the alert and posts no
  // error log.
  EXPECT_EQ(client->loginUI().ui, nullptr);
  EXPECT_TRUE(requestsFor("errorLog").empty());
  pressOk();
  EXPECT_EQ(s.exits, 1);
}

// The store names 3.4.13 while the download folder holds no files. The first v1.json answer brings
// nothing newer than that record; the second is for the fetch that starts over, and the package is
// answered after it.
TEST_F(Update, RecordThatNamesFilesTheFolderLostFetchesThePackageAgain) {
  s.store.set("current-version-code", "3.4.13");  // a new install emptied the folder
  s.store.set("downloadedVersion", "3.4.12");
  reply(0, info("3.4.13"));
  pressOk();
  serve("http://cfg/v1.json", R"({"version":"3.4.13"})");  // no new version by the record
  run(0.1);
  serve("http://cfg/v1.json", R"({"version":"3.4.13"})");
  serve("http://cfg/p1.zip", makeZip({{"res/ui/a.json", layout("again")}}, s.downloadDir + "/.."));
  run(0.2);
  EXPECT_EQ(readFile(s.downloadDir + "/res/ui/a.json"), layout("again"));
  pressOk();
  EXPECT_EQ(restarts, 1);
}

// server_id counts only while hasLoginRecent is 1: with 12 stored the result is 12,0,0, and once
// the flag is 0 it is 0,0,0 although 12 is still stored. The server list request carries this
// value as recsid, its commas encoded as %2C.
TEST_F(Update, RememberedWorldsGoWithTheRequest) {
  s.store.set("hasLoginRecent", "1");
  s.store.set("server_id", "12");
  EXPECT_EQ(update->getRecentSid(), "12,0,0");
  s.store.set("hasLoginRecent", "0");
  EXPECT_EQ(update->getRecentSid(), "0,0,0");
}

}  // namespace

}  // namespace auto_update_test
