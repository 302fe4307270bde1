// Entry and login: the update chain offered by the server list, the demo
// accounts, the login gift, the gift list and the trade code.
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "devserver/update_packages.h"
#include "tests/devserver/helpers.h"
#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "platform/resource_updater.h"
#include "util/clock.h"

namespace entry_commands_test {

using namespace dstest;
namespace fs = std::filesystem;

namespace {

// Every request claims installedVersion 3.4.12, so ver is the one input that varies between calls.
// A transport failure gives a null Json instead of a test failure here, so callers that need an
// answer check its type before reading fields.
Json serverList(int port, const std::string& ver) {
  httplib::Client cli("127.0.0.1", port);
  auto res = cli.Get(("/p11/serverconfig.php?func=serverlist&platform=local&channel=0&ver=" + ver +
                      "&installedVersion=3.4.12&recsid=0,0,0")
                         .c_str());
  if (!res) return Json();
  return util::parseOrDiscarded(res->body);
}

// The path part of an address this server gave out.
std::string pathOf(const std::string& url) {
  size_t scheme = url.find("://");
  size_t slash = url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return slash == std::string::npos ? "" : url.substr(slash);
}

// Unpacks a package held in memory into a map from entry name to content, so a test can compare a
// whole package with one equality. A package that does not open records a failure and gives an
// empty map, so the caller goes on and its comparison fails as well.
std::map<std::string, std::string> zipEntries(const std::string& bytes) {
  std::map<std::string, std::string> out;
  zip_error_t err;
  zip_error_init(&err);
  // The 0 tells libzip not to take ownership of the buffer: the archive reads straight from
  // `bytes`, which must stay alive and unchanged until zip_close.
  zip_source_t* src = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &err);
  zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
  if (!z) {
    ADD_FAILURE() << "the package does not open as a zip";
    // libzip takes over the source only when the open succeeds. After a failed open it still
    // belongs to this function; after a successful one zip_close releases it, and freeing it here
    // too would be a double free.
    if (src) zip_source_free(src);
    return out;
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
    zip_stat_t st;
    zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
    // The buffer gets the entry's uncompressed size before the read. If the entry cannot be opened
    // it stays filled with zero bytes, so the entry still shows up in the map under its name.
    std::string data(st.size, '\0');
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    if (f) {
      zip_fread(f, data.data(), st.size);
      zip_fclose(f);
    }
    out[st.name] = data;
  }
  zip_close(z);
  zip_error_fini(&err);
  return out;
}

// Reads in binary mode so the bytes compare exactly with the package content. A missing file gives
// an empty string, not an error, so in the updater test it shows up as a mismatch with the
// expected text.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class UpdateTest : public DevServerTest {
 protected:
  // Replaces the base SetUp instead of calling it, because the option has to be set before the
  // server is constructed and the base version would start one without updates.
  void SetUp() override {
    devserver::Options o = memoryOptions();
    o.offerUpdates = true;
    startWith(o);
  }
};

}  // namespace

TEST_F(DevServerTest, WithoutUpdatesTheClientIsAlwaysCurrent) {
  Json info = serverList(port, "3.4.12");
  EXPECT_EQ(info["currentVersion"], "3.4.12");
  EXPECT_EQ(info["updateVersion"], "");
  EXPECT_EQ(info["updateZip"], "");
  // The package is also asked for directly: with updates off the file itself must be missing, not
  // merely left out of the server list.
  httplib::Client cli("127.0.0.1", port);
  auto res = cli.Get("/update/package-3.4.13.zip");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
}

// Each client version is offered the package that starts from it; the last
// version is current and gets no addresses.
TEST_F(UpdateTest, TheServerListOffersTheNextPackageOfTheChain) {
  struct Case {
    std::string ver, versionFile, zip;
  } cases[] = {
      {"3.4.12", "/update/version-3.4.13.json", "/update/package-3.4.13.zip"},
      {"3.4.13", "/update/version-3.4.14.json", "/update/package-3.4.14.zip"},
      {"1.0.0", "/update/version-3.4.13.json", "/update/package-3.4.13.zip"},  // unknown: from the start
      {"3.4.14", "", ""},
  };
  for (const Case& c : cases) {
    Json info = serverList(port, c.ver);
    // A failed request arrives as null, so this stops the test with the version's name before the
    // fields are read as strings.
    ASSERT_TRUE(info.is_object()) << c.ver;
    EXPECT_EQ(info["currentVersion"], "3.4.14") << c.ver;
    // The addresses are complete URLs with the server's host and port. Comparing the path alone
    // keeps the table independent of the port this run got.
    EXPECT_EQ(pathOf(info["updateVersion"].get<std::string>()), c.versionFile) << c.ver;
    EXPECT_EQ(pathOf(info["updateZip"].get<std::string>()), c.zip) << c.ver;
  }
  // Nothing outside the built files is served, whatever the name.
  httplib::Client cli("127.0.0.1", port);
  // The three names try a file that is not a package, a path climbing out of the folder with its
  // slashes encoded as %2F, and an empty name.
  for (const char* bad : {"/update/devserver.sqlite3", "/update/..%2Fetc%2Fpasswd", "/update/"}) {
    auto res = cli.Get(bad);
    ASSERT_TRUE(res) << bad;
    EXPECT_EQ(res->status, 404) << bad;
  }
}

TEST_F(UpdateTest, PackageDownloadsCanMisbehave) {
  // One fault name, "update", governs the file downloads. Setting it to Fault::None on the running
  // server lifts it again, and the same address must then answer 200, which shows that the failure
  // left nothing behind.
  server->setFault("update", {devserver::Fault::Http500, 0, ""});
  httplib::Client cli("127.0.0.1", port);
  auto res = cli.Get("/update/package-3.4.13.zip");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  server->setFault("update", {devserver::Fault::None, 0, ""});
  res = cli.Get("/update/package-3.4.13.zip");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
}

TEST_F(UpdateTest, PackagesHoldOnlyDataUnderTheResourceFolders) {
  httplib::Client cli("127.0.0.1", port);
  // contents() is indexed in chain order, so expected[i] belongs to versions[i]. The two lists and
  // the loop bound must grow together when a package is added.
  auto expected = devserver::UpdatePackages::contents();
  const char* versions[] = {"3.4.13", "3.4.14"};
  for (size_t i = 0; i < 2; ++i) {
    auto v = cli.Get((std::string("/update/version-") + versions[i] + ".json").c_str());
    ASSERT_TRUE(v);
    EXPECT_EQ(util::parseOrDiscarded(v->body)["version"], versions[i]);
    auto z = cli.Get((std::string("/update/package-") + versions[i] + ".zip").c_str());
    ASSERT_TRUE(z);
    ASSERT_EQ(z->status, 200);
    auto entries = zipEntries(z->body);
    // Map equality works in both directions: a missing entry, an extra one or a single changed
    // byte fails it.
    EXPECT_EQ(entries, expected[i]);
    for (const auto& [name, data] : entries) {
      // rfind with position 0 can match only at the very start, so this is a prefix test. A name
      // such as "other/res/a.txt" does not pass.
      EXPECT_TRUE(name.rfind("res/", 0) == 0 || name.rfind("src/cfg/", 0) == 0) << name;
      EXPECT_EQ(name.find(".."), std::string::npos) << name;
      std::string ext = fs::path(name).extension().string();
      EXPECT_TRUE(ext == ".txt" || ext == ".json") << name;  // no code of any kind
    }
  }
}

// The client's own updater, against this server, walks the chain: each
// package is laid over the download folder in order, so the note file ends as
// the second package has it and the first package's own file stays.
TEST_F(UpdateTest, TheClientsUpdaterAppliesTheChainInOrder) {
  // The process id keeps test processes running at the same time out of each other's folder. The
  // folder is cleared first because an aborted run with the same id may have left files that would
  // satisfy the checks below.
  fs::path dl = fs::temp_directory_path() / ("ab-devserver-dl-" + std::to_string(::getpid()));
  fs::remove_all(dl);
  platform::CurlHttpClient http;
  platform::MemoryStore store;
  util::ManualClock clock;
  std::string version = "3.4.12";
  // The store outlives the updaters made in the loop, so what one step records is there for the
  // next. It starts with the same version that is sent to the server list.
  store.set("current-version-code", version);
  // Two steps apply the two packages, and the third finds an empty address and leaves the loop.
  // The bound keeps a server that goes on offering packages from looping forever.
  for (int step = 0; step < 3; ++step) {
    Json info = serverList(port, version);
    if (info["updateVersion"] == "") break;
    // The callbacks hold references to these flags, so they are declared before the updater and
    // outlive it.
    bool ok = false, failed = false;
    platform::UpdaterSettings settings;
    settings.versionFileUrl = info["updateVersion"];
    settings.packageUrl = info["updateZip"];
    settings.downloadDir = dl.string();
    platform::ResourceUpdater updater(http, store, clock, settings,
                                      {nullptr, [&] { ok = true; }, [&](platform::UpdateError) { failed = true; }});
    updater.update();
    // Nothing runs in the background here: the transfers and the updater advance through these
    // polls. The frame limit turns a stalled download into a failed assertion instead of a hang.
    for (int frame = 0; frame < 20000 && !ok && !failed; ++frame) {
      http.waitForActivity(5);
      http.poll();
      updater.poll();
    }
    ASSERT_TRUE(ok) << "step " << step;
    // The updater's own version, not a constant, goes into the next server list request, so a step
    // that did not move the version on would be offered the same package again.
    version = updater.currentVersion();
  }
  EXPECT_EQ(version, "3.4.14");
  auto packages = devserver::UpdatePackages::contents();
  EXPECT_EQ(readFile(dl / "res/ui/update-note.txt"), packages[1].at("res/ui/update-note.txt"));
  EXPECT_EQ(readFile(dl / "src/cfg/update-info.json"), packages[0].at("src/cfg/update-info.json"));
  EXPECT_EQ(readFile(dl / "res/data/update-3.4.14.json"), packages[1].at("res/data/update-3.4.14.json"));
  fs::remove_all(dl);
}

TEST_F(DevServerTest, ServerNewsIsARichTextList) {
  HttpAnswer a = post(
      port, "/p11/serverconfig.php?func=servernews&platform=local&ver=3.4.12&installedVersion=3.4.12&sid=1",
      "");
  ASSERT_EQ(a.status, 200);
  Json reply = util::parseOrDiscarded(a.body);
  ASSERT_TRUE(reply["news"].is_string());
  // The news field is a string that itself holds JSON, so it has to be parsed a second time.
  Json news = util::parseOrDiscarded(reply["news"].get<std::string>());
  ASSERT_TRUE(news.is_array());
  ASSERT_FALSE(news.empty());
  for (const Json& e : news) {
    EXPECT_TRUE(e["text"].is_string());
    EXPECT_TRUE(e["size"].is_number());
    EXPECT_EQ(e["color"].size(), 3u);
  }
  EXPECT_NE(reply["news"].get<std::string>().find("새벽의 숲"), std::string::npos);  // the chosen world
}

TEST_F(DevServerTest, DemoAccountsHaveNoneOneAndSeveralHeroes) {
  // The fixture has already started a server. startWith builds a second one with the demo
  // accounts, which replaces the first, and updates `port`, so logins must come after it.
  devserver::Options o = memoryOptions();
  o.demoAccounts = true;
  startWith(o);
  // One character without a hero: the new-character path.
  Session fresh = loginOne(port, "demo-new", "demo");
  Json u = playerCommand(port, fresh, "login");
  EXPECT_EQ(u[1][2]["ujob"], 0);
  // One hero.
  Session hero = loginOne(port, "demo-hero", "demo");
  u = playerCommand(port, hero, "login");
  EXPECT_EQ(u[1][2]["ujob"], 1);
  EXPECT_EQ(u[1][2]["uname"], "데모전사");
  EXPECT_GT(u[1][2]["zhanli"].get<long long>(), 0);
  // Three heroes: the character list.
  Json multi = accountLogin(port, "demo-multi", "demo");
  // Success is 1 here as well, but for several characters the slot after the uid holds the list
  // where a single character has its key string. loginOne reads that slot as a string, so this
  // account goes through accountLogin.
  ASSERT_EQ(multi[1][0], 1) << multi.dump();
  ASSERT_TRUE(multi[1][2].is_array());
  ASSERT_EQ(multi[1][2].size(), 3u);
  std::set<long long> levels;
  for (const Json& e : multi[1][2]) {
    ASSERT_EQ(e.size(), 3u);
    EXPECT_TRUE(e[1].is_string());
    for (const char* f : {"ujob", "sex", "senior", "ulv", "uname", "zhanli", "vip"})
      EXPECT_TRUE(e[2].contains(f)) << f;
    levels.insert(e[2]["ulv"].get<long long>());
  }
  // Comparing sets leaves the order of the list open, yet still requires three different levels.
  EXPECT_EQ(levels, (std::set<long long>{12, 35, 82}));
  EXPECT_EQ(accountLogin(port, "demo-hero", "wrong")[1][0], 0);
  // A restart with the same state does not make them twice.
  EXPECT_EQ(accountLogin(port, "demo-multi", "demo")[1][2].size(), 3u);
}

class ClockedTest : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    // The server reads its time through this pointer, so a test changes the day by moving the
    // clock, without waiting.
    o.clock = &clock;
    startWith(o);
  }
  util::ManualClock clock;
};

TEST_F(ClockedTest, LoginGiftOncePerDayWithEquipmentOnTheFirstDay) {
  Session s = heroSession(port, "gifted", "선물왕");
  // The balance before the gift is the baseline, so the later check measures what was credited,
  // whatever a new hero starts with.
  double coins = playerCommand(port, s, "getUinfo")[1][2]["ucoin"].get<double>();
  Json r = playerCommand(port, s, "getGift");
  ASSERT_EQ(r[1][0], 1) << r.dump();
  const Json& gift = r[1][1];
  EXPECT_EQ(gift["coin"], 1000);
  EXPECT_EQ(gift["g"], 10);
  // The equip field is a pair: 1 followed by the piece, or a lone 0 when there is none, as on the
  // second day below.
  ASSERT_EQ(gift["equip"][0], 1);
  const Json& e = gift["equip"][1];
  for (const char* f : {"eid",  "ceid",    "etype", "euser",   "ejob",  "lv",       "star", "uplv",
                        "p1",   "p1value", "p2",    "p2value", "pstr",  "pstrmelt", "sock", "gemstr",
                        "lock", "encp",    "enclv", "advp",    "advlv", "issuit"})
    EXPECT_TRUE(e.contains(f)) << f;
  // Credited: the coins in the record, the piece in the bag.
  EXPECT_DOUBLE_EQ(playerCommand(port, s, "getUinfo")[1][2]["ucoin"].get<double>(), coins + 1000);
  Json bag = playerCommand(port, s, "getBag")[1];
  bool found = false;
  // Matching the eid shows that the announced piece itself is in the bag, not just some new one.
  for (const Json& piece : bag[1]) found = found || piece["eid"] == e["eid"];
  EXPECT_TRUE(found);
  // Once a day.
  Json again = playerCommand(port, s, "getGift");
  EXPECT_EQ(again[1][0], 0);
  EXPECT_TRUE(again[1][1].is_string());
  // A full day in seconds lands on the next calendar day whatever the time was before.
  clock.advanceBy(86400);
  Json second = playerCommand(port, s, "getGift");
  ASSERT_EQ(second[1][0], 1);
  EXPECT_EQ(second[1][1]["coin"], 2000);
  EXPECT_EQ(second[1][1]["equip"], Json::array({0}));
}

TEST_F(DevServerTest, GiftListAndTradeCodes) {
  Session s = heroSession(port, "buyer", "구매자");
  Json g = playerCommand(port, s, "getGiftInfoNew");
  // This reply carries its 1 in the outer slot and its data directly behind it, while getGift and
  // getTradeCodeNew put their result one level deeper, at [1][0].
  ASSERT_EQ(g[0], 1);
  ASSERT_EQ(g[1].size(), 4u);
  EXPECT_EQ(g[1][0], 1);
  ASSERT_TRUE(g[1][1].is_array());
  ASSERT_FALSE(g[1][1].empty());
  for (const Json& e : g[1][1]) {
    for (const char* f : {"gid", "stat", "name", "des", "num", "count", "pindex", "gift"})
      EXPECT_TRUE(e.contains(f)) << f;
    EXPECT_NE(e["stat"], 1);  // a level-1 hero has reached no level gift
  }
  EXPECT_TRUE(g[1][2].is_number());
  EXPECT_TRUE(g[1][3].is_number());

  // Codes only for what the server sells by its own charge table.
  Json a = playerCommand(port, s, "getTradeCodeNew", Json::array({"local", 1, 3300, 90}));
  Json b = playerCommand(port, s, "getTradeCodeNew", Json::array({"local", 2, 5500, 300}));
  ASSERT_EQ(a[1][0], 1);
  ASSERT_EQ(b[1][0], 1);
  EXPECT_TRUE(a[1][1].is_number_integer());
  EXPECT_NE(a[1][1], b[1][1]);
  // The numbers have to fit together: 3300 with 90 got a code above, while 3300 with 900 is
  // refused. The empty list must also come back as an ordinary refusal, since playerCommand
  // expects status 200.
  for (const Json& bad :
       {Json::array({"local", 0, 30, 300}), Json::array({"local", 1, -5, 300}), Json::array(),
        Json::array({"local", 1, 30, 300}), Json::array({"local", 2, 60, 600}), Json::array({"local", 1, 3300, 900}),
        Json::array({"local", 3, 1999, 19990}), Json::array({"local", 3, 2000, 30000})})
    EXPECT_EQ(playerCommand(port, s, "getTradeCodeNew", bad)[1][0], 0) << bad.dump();
}

}  // namespace entry_commands_test
