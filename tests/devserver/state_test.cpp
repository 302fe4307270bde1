// The state store: what a demo needs to be stopped and resumed.
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <vector>

#include "devserver/inventory.h"
#include "devserver/server_context.h"
#include "tests/devserver/helpers.h"

namespace state_test {

using namespace dstest;

namespace {

class StateDir : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() /
          ("ab-devserver-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  devserver::Options options() {
    devserver::Options o = memoryOptions();
    o.stateDir = dir.string();
    return o;
  }
  std::filesystem::path dir;
};

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

// Also without a disk sync per commit (the program's fast runs): what was
// committed is there after the server stops and starts again.
TEST_F(StateDir, GameStateSurvivesARestart) {
  for (bool syncEachCommit : {true, false}) {
    SCOPED_TRACE(syncEachCommit ? "a sync per commit" : "one sync when it stops");
    std::filesystem::remove_all(dir);
    devserver::Options o = options();
    o.syncEachCommit = syncEachCommit;
    Session s;
    {
      devserver::DevServer first(o);
      ASSERT_TRUE(first.start());
      s = heroSession(first.httpPort(), "keeper", "기억");
      first.state().setData(s.uid, "bag", R"({"items":{"3":7}})");
      first.stop();
    }
    devserver::DevServer second(options());
    ASSERT_TRUE(second.start());
    int port = second.httpPort();
    // The session itself survives, so a running client carries on.
    Json u = playerCommand(port, s, "getUinfo");
    ASSERT_EQ(u[0], 1) << u.dump();
    EXPECT_EQ(u[1][2]["uname"], "기억");
    EXPECT_EQ(u[1][2]["ujob"], 1);
    EXPECT_EQ(second.state().data(s.uid, "bag").value_or(""), R"({"items":{"3":7}})");
    // The account and its password are still known.
    EXPECT_EQ(accountLogin(port, "keeper", "wrong")[1][0], 0);
    Session again = loginOne(port, "keeper");
    EXPECT_EQ(again.uid, s.uid);
    // The name stays taken.
    Session other = loginOne(port, "newcomer");
    EXPECT_EQ(playerCommand(port, other, "setUinfo", Json::array({1, "기억", 1}))[1], 3);
  }
}

TEST_F(StateDir, PasswordsAndSessionKeysAreNotStoredInClear) {
  Session s;
  {
    devserver::DevServer srv(options());
    ASSERT_TRUE(srv.start());
    accountLogin(srv.httpPort(), "hidden", "TopSecretPass");
    s = loginOne(srv.httpPort(), "hidden", "TopSecretPass");
    auto record = srv.state().passwordRecord(srv.state().findAccount("local", "hidden").value());
    EXPECT_EQ(record.rfind("pbkdf2-sha256$", 0), 0u) << record;
  }
  std::string bytes;
  for (const auto& e : std::filesystem::directory_iterator(dir)) bytes += fileText(e.path());
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.find("TopSecretPass"), std::string::npos);
  EXPECT_EQ(bytes.find(s.key), std::string::npos);
}

// What a reply reported is in the state file once the reply is out: a
// server killed right after it (no stop, no sync at exit) answers the same
// after a restart, with a sync per commit and without (the fast runs).
TEST_F(StateDir, WhatARepliedCommandReportedSurvivesAKill) {
  for (bool syncEachCommit : {true, false}) {
    SCOPED_TRACE(syncEachCommit ? "a sync per commit" : "no sync per commit");
    std::filesystem::remove_all(dir);
    int ports[2];
    ASSERT_EQ(pipe(ports), 0);
    devserver::Options o = options();
    o.syncEachCommit = syncEachCommit;
    const pid_t child = fork();
    if (child == 0) {
      close(ports[0]);
      devserver::DevServer srv(o);
      int port = srv.start() ? srv.httpPort() : 0;
      (void)!write(ports[1], &port, sizeof port);
      for (;;) pause();
    }
    // The child is killed however the test ends.
    struct Reaper {
      pid_t pid;
      void operator()() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
      }
      ~Reaper() { (*this)(); }
    } reaper{child};
    close(ports[1]);
    int port = 0;
    ASSERT_EQ(read(ports[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    close(ports[0]);
    ASSERT_GT(port, 0);
    Session s = heroSession(port, "survivor", "생존자");
    Json fought = playerCommand(port, s, "pve", Json::array({1}));
    ASSERT_EQ(fought[1][0], 1) << fought.dump();
    Json bag = playerCommand(port, s, "getBag")[1];
    long long spare = 0;
    for (const Json& e : bag[1])
      if (e["euser"] == 0) spare = e["eid"].get<long long>();
    ASSERT_GT(spare, 0) << bag.dump();
    ASSERT_EQ(playerCommand(port, s, "sellEquip", Json::array({spare}))[1][0], 1);
    const Json uinfo = playerCommand(port, s, "getUinfo")[1][2];
    bag = playerCommand(port, s, "getBag")[1];
    reaper();

    devserver::DevServer again(o);
    ASSERT_TRUE(again.start());
    const Json after = playerCommand(again.httpPort(), s, "getUinfo")[1][2];
    for (const char* field : {"ucoin", "uexp", "ulv", "umid", "nowmid", "zhanli"})
      EXPECT_EQ(after[field], uinfo[field]) << field;
    EXPECT_EQ(playerCommand(again.httpPort(), s, "getBag")[1], bag);
    // The battle was counted too: the next one must wait its rest.
    EXPECT_EQ(playerCommand(again.httpPort(), s, "pve", Json::array({1}))[1][0], 2);
  }
}

// A damaged state file is moved aside, as the client does with its store,
// and the server starts with a clean state (logged): a client in the same
// process then still has its server.
TEST_F(StateDir, ADamagedStateFileIsMovedAsideAndTheServerStartsClean) {
  std::filesystem::create_directories(dir);
  const std::string junk = "this is not a database, just text that is long enough to look odd";
  std::ofstream(dir / "devserver.sqlite3") << junk;
  std::ostringstream log;
  std::streambuf* old = std::clog.rdbuf(log.rdbuf());
  devserver::DevServer srv(options());
  bool started = srv.start();
  std::clog.rdbuf(old);
  ASSERT_TRUE(started) << log.str();
  EXPECT_EQ(fileText(dir / "devserver.sqlite3.corrupt-1"), junk);
  EXPECT_NE(log.str().find("moved aside"), std::string::npos) << log.str();
  Session s = loginOne(srv.httpPort(), "afterDamage");
  EXPECT_EQ(playerCommand(srv.httpPort(), s, "getUinfo")[0], 1);
}

// The server is its state file's one user while it runs (it keeps what the
// tables hold in memory): a second server on the same folder fails its start
// with a log line and leaves the first one's state alone; once the first has
// stopped, the folder starts again with everything it wrote. The second
// waits out its lock wait first (set short here; the default is checked
// against the docs).
TEST_F(StateDir, ASecondServerOnTheSameFolderIsRefusedWhileTheFirstRuns) {
  devserver::DevServer first(options());
  ASSERT_TRUE(first.start());
  Session s = loginOne(first.httpPort(), "onlyOne");
  std::ostringstream log;
  std::streambuf* old = std::clog.rdbuf(log.rdbuf());
  bool secondStarted;
  const auto asked = std::chrono::steady_clock::now();
  {
    devserver::Options o = options();
    o.stateLockWaitSeconds = 0.1;
    devserver::DevServer second(o);
    secondStarted = second.start();
  }
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
  std::clog.rdbuf(old);
  EXPECT_FALSE(secondStarted);
  EXPECT_GE(waited, 0.1);
  EXPECT_NE(log.str().find("locked"), std::string::npos) << log.str();
  EXPECT_FALSE(std::filesystem::exists(dir / "devserver.sqlite3.corrupt-1"));
  EXPECT_EQ(playerCommand(first.httpPort(), s, "getUinfo")[0], 1);
  first.stop();
  devserver::DevServer again(options());
  ASSERT_TRUE(again.start());
  EXPECT_EQ(playerCommand(again.httpPort(), s, "getUinfo")[0], 1);
}

// A state folder that cannot be used at all still fails the start.
TEST_F(StateDir, AStateFolderThatCannotBeMadeFailsTheStart) {
  std::filesystem::create_directories(dir.parent_path());
  std::ofstream(dir) << "a file where the folder should be";
  devserver::DevServer srv(options());
  EXPECT_FALSE(srv.start());
  std::filesystem::remove(dir);
}

TEST(State, TransactionKeepsAllOrNothing) {
  devserver::State st("");
  long long acc = st.createAccount("local", "tx", "record");
  EXPECT_THROW(st.transaction([&] {
    st.createPlayer(acc, Json::object());
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_TRUE(st.playersOf(acc).empty());
  st.transaction([&] { st.createPlayer(acc, Json::object()); });
  EXPECT_EQ(st.playersOf(acc).size(), 1u);
}

// The parse kept beside a text is handed out only while the table holds that
// text: a write, a rolled-back write and a damaged text are all seen.
TEST(State, ParsedDataFollowsTheStoredText) {
  devserver::State st("");
  EXPECT_EQ(st.dataJson(7, "bag"), nullptr);
  st.setData(7, "bag", R"({"items":{"3":7}})");
  auto first = st.dataJson(7, "bag");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ((*first)["items"]["3"], 7);
  EXPECT_EQ(st.dataJson(7, "bag"), first);  // the same text: the kept parse

  st.setDataJson(7, "bag", Json{{"items", {{"3", 8}}}});
  EXPECT_EQ(st.data(7, "bag").value_or(""), R"({"items":{"3":8}})");
  EXPECT_EQ((*st.dataJson(7, "bag"))["items"]["3"], 8);

  EXPECT_THROW(st.transaction([&] {
    st.setDataJson(7, "bag", Json{{"items", {{"3", 9}}}});
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_EQ((*st.dataJson(7, "bag"))["items"]["3"], 8);  // the text of the table, not the kept parse

  st.setData(7, "bag", "{not json");
  EXPECT_TRUE(st.dataJson(7, "bag")->is_discarded());
  EXPECT_EQ(st.dataJson(8, "bag"), nullptr);  // another player's key is another entry
}

// The records kept in memory beside the tables are the tables' own: a
// rolled-back change is not handed out afterwards, and a record saved for
// no player makes none.
TEST(State, KeptRecordsFollowTheTables) {
  devserver::State st("");
  long long acc = st.createAccount("local", "kept", "record");
  long long uid = st.createPlayer(acc, Json{{"uname", "기록"}, {"ucoin", 1}});
  st.setData(uid, "battle", "one");
  st.setSession(uid, "key-1");
  ASSERT_EQ((*st.player(uid))["ucoin"], 1);
  ASSERT_TRUE(st.checkSession(uid, "key-1"));
  EXPECT_THROW(st.transaction([&] {
    st.savePlayer(uid, Json{{"uid", uid}, {"uname", "기록"}, {"ucoin", 2}});
    st.setData(uid, "battle", "two");
    st.setData(uid, "guide", "new");
    st.setSession(uid, "key-2");
    EXPECT_EQ((*st.player(uid))["ucoin"], 2);  // inside, the change is seen
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  EXPECT_EQ((*st.player(uid))["ucoin"], 1);
  EXPECT_EQ(st.data(uid, "battle").value_or(""), "one");
  EXPECT_FALSE(st.data(uid, "guide"));
  EXPECT_TRUE(st.checkSession(uid, "key-1"));
  EXPECT_FALSE(st.checkSession(uid, "key-2"));
  st.endSession(uid);
  EXPECT_FALSE(st.checkSession(uid, "key-1"));

  st.savePlayer(999, Json{{"uid", 999}, {"uname", "없음"}});
  EXPECT_FALSE(st.player(999));
  EXPECT_FALSE(st.playerByName("없음"));
  // A record saved twice the same, and changed in place, reads back as saved.
  EXPECT_TRUE(st.updatePlayer(uid, [](Json& r) { r["ucoin"] = 5; }));
  st.savePlayer(uid, *st.player(uid));
  EXPECT_EQ((*st.player(uid))["ucoin"], 5);
}

// The bag is kept for the session and written only when it changed, as one
// JSON record (its pieces first, then spaces up to the length kept from save
// to save); a text written by hand and a rolled-back save are both what the
// next load reads.
TEST(State, TheBagIsWrittenWhenItChangesAndReadsBackAsSaved) {
  devserver::State st("");
  devserver::ServerContext server;
  const Json record = {{"uid", 7}, {"ujob", 1}, {"ulv", 1}};
  const std::string byHand = R"({"equips":[{"eid":1,"euser":1,"star":0},{"eid":2,"euser":0,"star":1},)"
                             R"({"eid":3,"euser":0,"star":2}],"items":{"3":7},"nextEid":4})";
  st.setData(7, "bag", byHand);
  devserver::Bag bag = devserver::loadBag(st, 7, record, server);
  ASSERT_EQ(bag.equips.size(), 3u);
  devserver::saveBag(st, 7, bag);
  EXPECT_EQ(st.data(7, "bag").value_or(""), byHand);  // nothing changed, nothing written

  struct Change {
    const char* what;
    std::function<void(devserver::Bag&)> apply;
  };
  const Change changes[] = {
      {"a count", [](devserver::Bag& b) { b.add(3, 1); }},
      {"a piece changed", [](devserver::Bag& b) { b.equips.edit(1)["star"] = 3; }},
      {"a piece from the middle sold", [](devserver::Bag& b) { b.equips.erase(1); }},
      {"a piece added", [](devserver::Bag& b) { b.equips.push_back(Json{{"eid", b.nextEid++}, {"euser", 0}}); }},
      {"two pieces swapped", [](devserver::Bag& b) {
         const Json first = b.equips[0];
         b.equips.edit(0) = b.equips[1];
         b.equips.edit(1) = first;
       }},
      {"a timed item and a skill", [](devserver::Bag& b) {
         b.timed.push_back(Json{{"itemid", 71}, {"count", 1}});
         b.skills = "101,102";
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply(bag);
    devserver::saveBag(st, 7, bag);
    const std::string text = st.data(7, "bag").value_or("");
    const Json stored = util::parseOrDiscarded(text);
    ASSERT_TRUE(stored.is_object());  // what any reader of JSON (an older build too) reads
    EXPECT_EQ(text.rfind("{\"equips\":" + bag.equips.toJson().dump() + ",", 0), 0u);
    const size_t end = text.find_last_not_of(' ');
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(text[end], '}');
    EXPECT_EQ(Json::parse(text.substr(0, end + 1)), stored);
    EXPECT_EQ(stored["equips"], bag.equips.toJson());
    EXPECT_EQ(stored["items"], Json({{"3", bag.count(3)}}));
    EXPECT_EQ(stored["timed"], bag.timed);
    EXPECT_EQ(stored["skills"], bag.skills);
    EXPECT_EQ(stored["nextEid"], bag.nextEid);
    EXPECT_EQ(devserver::loadBag(st, 7, record, server).equips.toJson(), bag.equips.toJson());
  }

  EXPECT_THROW(st.transaction([&] {
    devserver::Bag more = bag;
    more.add(3, 100);
    more.equips.clear();
    devserver::saveBag(st, 7, more);
    throw std::runtime_error("stop");
  }),
               std::runtime_error);
  devserver::Bag back = devserver::loadBag(st, 7, record, server);
  EXPECT_EQ(back.count(3), 8);
  EXPECT_EQ(back.equips.toJson(), bag.equips.toJson());

  st.setData(7, "bag", R"({"items":{"3":1}})");
  back = devserver::loadBag(st, 7, record, server);
  EXPECT_EQ(back.count(3), 1);
  EXPECT_TRUE(back.equips.empty());
}

// A save SQLite can do in place writes only the pages whose bytes changed,
// and only when the stored text keeps its length. So a battle's drops (pieces
// added at the end) and its counts leave the stored bag's length and every
// byte before the drops as they were; a bag that outgrows the length, or
// shrinks to under half of it, is written at a new one. A bag in the form of
// older builds (a plain dump) loads as it is, and what is written reads back
// in the file opened again.
TEST_F(StateDir, ABattlesDropsLeaveTheStoredBagsLengthAndEarlierBytes) {
  const Json record = {{"uid", 7}, {"ujob", 1}, {"ulv", 1}};
  devserver::ServerContext server;
  Json old = {{"equips", Json::array()}, {"items", {{"3", 7}}}, {"nextEid", 61}, {"skills", ""},
              {"timed", Json::array()}, {"buffs", Json::array()}};
  for (int i = 1; i <= 60; ++i)
    old["equips"].push_back({{"eid", i}, {"euser", i <= 10 ? 1 : 0}, {"star", i % 5}, {"pstr", "26|100,5|9"}});
  auto piece = [](devserver::Bag& b) {
    b.equips.push_back(Json{{"eid", b.nextEid++}, {"euser", 0}, {"star", 2}, {"pstr", "26|120,5|8"}});
  };
  struct Step {
    const char* what;
    std::function<void(devserver::Bag&)> apply;
    bool sameLength;  // the stored text keeps its length, and its bytes up to the old pieces' end
  };
  const Step steps[] = {
      {"the first save after an older build's dump", [&](devserver::Bag& b) { piece(b); }, false},
      {"a drop", [&](devserver::Bag& b) { piece(b); }, true},
      {"a count, from one digit to two", [](devserver::Bag& b) { b.add(3, 5); }, true},
      {"two drops and a count", [&](devserver::Bag& b) {
         piece(b);
         piece(b);
         b.add(21, 1);
       }, true},
      {"a timed item", [](devserver::Bag& b) { b.timed.push_back(Json{{"itemid", 71}, {"count", 1}}); }, true},
      {"sixty drops: past the room left", [&](devserver::Bag& b) {
         for (int i = 0; i < 60; ++i) piece(b);
       }, false},
      {"a drop again", [&](devserver::Bag& b) { piece(b); }, true},
      {"all but three sold", [](devserver::Bag& b) {
         while (b.equips.size() > 3) b.equips.erase(b.equips.size() - 1);
       }, false},
  };
  std::string lastText;
  {
    devserver::State st(dir.string(), false);
    st.setData(7, "bag", old.dump());
    devserver::Bag bag = devserver::loadBag(st, 7, record, server);
    ASSERT_EQ(bag.equips.size(), 60u);
    std::string before = *st.data(7, "bag");
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      const size_t piecesEnd = before.find("],");  // the pieces come first, so their list ends here
      step.apply(bag);
      devserver::saveBag(st, 7, bag);
      const std::string after = *st.data(7, "bag");
      EXPECT_EQ(after.size() == before.size(), step.sameLength) << before.size() << " -> " << after.size();
      if (step.sameLength) {
        EXPECT_EQ(after.substr(0, piecesEnd), before.substr(0, piecesEnd));
      }
      const Json stored = util::parseOrDiscarded(after);  // an older build's reader
      ASSERT_TRUE(stored.is_object());
      EXPECT_EQ(stored["equips"], bag.equips.toJson());
      EXPECT_EQ(stored["items"]["3"], bag.count(3));
      EXPECT_EQ(stored["timed"], bag.timed);
      EXPECT_EQ(stored["nextEid"], bag.nextEid);
      before = after;
    }
    lastText = before;
    EXPECT_EQ(bag.equips.size(), 3u);
  }
  devserver::State again(dir.string(), false);
  EXPECT_EQ(again.data(7, "bag").value_or(""), lastText);
  devserver::Bag back = devserver::loadBag(again, 7, record, server);
  EXPECT_EQ(back.equips.size(), 3u);
  EXPECT_EQ(back.count(3), 12);
  EXPECT_EQ(back.count(21), 1);
}

// A handler's bag shares its pieces with the bag the state keeps: what one
// copy changes (and does not save, as a refused command) is not what the next
// load reads, and a saved change reaches neither an older copy nor the text
// of the pieces it did not touch.
TEST(State, ACopyOfTheBagChangesOnlyItself) {
  devserver::State st("");
  devserver::ServerContext server;
  const Json record = {{"uid", 7}, {"ujob", 1}, {"ulv", 1}};
  const std::string byHand = R"({"equips":[{"eid":1,"euser":1,"star":0},{"eid":2,"euser":0,"star":1}],)"
                             R"("items":{"3":7},"nextEid":3})";
  st.setData(7, "bag", byHand);
  const devserver::Bag first = devserver::loadBag(st, 7, record, server);

  struct Change {
    const char* what;
    std::function<void(devserver::Bag&)> apply;
  };
  const Change unsaved[] = {
      {"a piece edited", [](devserver::Bag& b) { b.equips.edit(0)["euser"] = 0; }},
      {"a piece found and locked", [](devserver::Bag& b) { (*devserver::findEquip(b, 2))["lock"] = 1; }},
      {"a piece added", [](devserver::Bag& b) { b.equips.push_back(Json{{"eid", 3}}); }},
      {"pieces taken out", [](devserver::Bag& b) { b.equips.removeIf([](const Json&) { return true; }); }},
  };
  for (const Change& c : unsaved) {
    SCOPED_TRACE(c.what);
    devserver::Bag copy = devserver::loadBag(st, 7, record, server);
    c.apply(copy);
    EXPECT_EQ(devserver::loadBag(st, 7, record, server).equips.toJson(), first.equips.toJson());
  }

  devserver::Bag changed = devserver::loadBag(st, 7, record, server);
  devserver::Bag older = changed;
  devserver::findEquip(changed, 2)->operator[]("star") = 4;
  devserver::saveBag(st, 7, changed);
  EXPECT_EQ(older.equips[1]["star"], 1);
  EXPECT_EQ(first.equips[1]["star"], 1);
  const Json stored = util::parseOrDiscarded(st.data(7, "bag").value_or(""));
  EXPECT_EQ(stored["equips"], Json::parse(R"([{"eid":1,"euser":1,"star":0},{"eid":2,"euser":0,"star":4}])"));
  // Changing the saved copy again after the save is a change of its own.
  changed.equips.edit(0)["star"] = 2;
  EXPECT_EQ(devserver::loadBag(st, 7, record, server).equips[0]["star"], 0);
}

// The hero's worn totals and the unworn count kept beside the stored bag are
// those of the bag handed in after every kind of change: saved or not, to a
// worn piece or an unworn one, a piece added worn or unworn, a piece taken
// off, a text replaced by hand.
TEST(State, TheKeptWornTotalsAreThoseOfTheBagAfterEveryChange) {
  devserver::State st("");
  devserver::ServerContext server;
  const Json record = {{"uid", 7}, {"ujob", 1}, {"ulv", 1}};
  st.setData(7, "bag",
             R"({"equips":[{"eid":1,"euser":1,"star":0,"p1":26,"p1value":100},)"
             R"({"eid":2,"euser":0,"star":1,"p1":26,"p1value":50},{"eid":3,"euser":2,"star":1,"p1":5,"p1value":9}],)"
             R"("items":{"3":7},"nextEid":4})");
  struct Change {
    const char* what;
    bool saved;
    std::function<void(devserver::Bag&)> apply;
  };
  const Change changes[] = {
      {"nothing", true, [](devserver::Bag&) {}},
      {"an unworn piece added", true,
       [](devserver::Bag& b) { b.equips.push_back(Json{{"eid", b.nextEid++}, {"euser", 0}, {"p1", 26}, {"p1value", 7}}); }},
      {"a worn piece added", true,
       [](devserver::Bag& b) { b.equips.push_back(Json{{"eid", b.nextEid++}, {"euser", 1}, {"p1", 5}, {"p1value", 30}}); }},
      {"a worn piece enhanced, not saved", false, [](devserver::Bag& b) { (*devserver::findEquip(b, 1))["uplv"] = 9; }},
      {"a worn piece enhanced", true, [](devserver::Bag& b) { (*devserver::findEquip(b, 1))["uplv"] = 9; }},
      {"a piece put on", true, [](devserver::Bag& b) { (*devserver::findEquip(b, 2))["euser"] = 1; }},
      {"a worn piece sold", true, [](devserver::Bag& b) { b.equips.erase(devserver::equipIndex(b, 1)); }},
      {"a partner's piece changed", true, [](devserver::Bag& b) { (*devserver::findEquip(b, 3))["p1value"] = 99; }},
      {"two unworn pieces added", true, [](devserver::Bag& b) {
         b.equips.push_back(Json{{"eid", b.nextEid++}, {"euser", 0}});
         b.equips.push_back(Json{{"eid", b.nextEid++}, {"euser", 0}});
       }},
      {"a partner's piece added", true, [](devserver::Bag& b) { b.equips.push_back(Json{{"eid", b.nextEid++}, {"euser", 2}}); }},
      {"an unworn piece added, not saved", false, [](devserver::Bag& b) { b.equips.push_back(Json{{"eid", b.nextEid++}, {"euser", 0}}); }},
      {"a piece taken off", true, [](devserver::Bag& b) { (*devserver::findEquip(b, 2))["euser"] = 0; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    devserver::Bag bag = devserver::loadBag(st, 7, record, server);
    EXPECT_EQ(devserver::heroWornProps(st, 7, bag), devserver::wornProps(bag)) << "as loaded";
    EXPECT_EQ(devserver::unwornCount(st, 7, bag), bag.unwornCount()) << "as loaded";
    c.apply(bag);
    EXPECT_EQ(devserver::heroWornProps(st, 7, bag), devserver::wornProps(bag)) << "as changed";
    EXPECT_EQ(devserver::unwornCount(st, 7, bag), bag.unwornCount()) << "as changed";
    if (c.saved) devserver::saveBag(st, 7, bag);
    devserver::Bag again = devserver::loadBag(st, 7, record, server);
    EXPECT_EQ(devserver::heroWornProps(st, 7, again), devserver::wornProps(again)) << "loaded again";
    EXPECT_EQ(devserver::unwornCount(st, 7, again), again.unwornCount()) << "loaded again";
    EXPECT_EQ(devserver::wornProps(again), devserver::wornProps(c.saved ? bag : again));
  }
  st.setData(7, "bag", R"({"equips":[{"eid":1,"euser":1,"p1":26,"p1value":5}],"nextEid":2})");
  devserver::Bag byHand = devserver::loadBag(st, 7, record, server);
  EXPECT_EQ(devserver::heroWornProps(st, 7, byHand), (std::map<long long, double>{{26, 5}}));
  EXPECT_EQ(devserver::unwornCount(st, 7, byHand), 0);
}

// The name look-up follows every save of a record, whether the save names
// the player anew or not, and a name another player holds is refused with
// nothing changed; in memory and in a file opened again alike.
TEST(State, TheNameLookUpFollowsTheSavedRecords) {
  const std::string dir = ::testing::TempDir() + "names-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  {
    devserver::State st(dir, false);
    long long acc = st.createAccount("local", "names", "record");
    long long a = st.createPlayer(acc, Json{{"uname", ""}, {"ucoin", 1}});
    long long b = st.createPlayer(acc, Json{{"uname", "둘째"}, {"ucoin", 1}});
    struct Save {
      const char* what;
      long long uid;
      Json record;
    };
    const Save saves[] = {
        {"no name yet, coins", a, Json{{"uid", a}, {"uname", ""}, {"ucoin", 2}}},
        {"named", a, Json{{"uid", a}, {"uname", "첫째"}, {"ucoin", 2}}},
        {"the same name, coins", a, Json{{"uid", a}, {"uname", "첫째"}, {"ucoin", 3}}},
        {"renamed", b, Json{{"uid", b}, {"uname", "셋째"}, {"ucoin", 1}}},
        {"the same name again", b, Json{{"uid", b}, {"uname", "셋째"}, {"ucoin", 4}}},
    };
    for (const Save& s : saves) {
      SCOPED_TRACE(s.what);
      st.savePlayer(s.uid, s.record);
      EXPECT_EQ(*st.player(s.uid), s.record);
    }
    EXPECT_EQ(st.playerByName("첫째"), a);
    EXPECT_EQ(st.playerByName("셋째"), b);
    EXPECT_FALSE(st.playerByName("둘째"));
    EXPECT_THROW(st.savePlayer(b, Json{{"uid", b}, {"uname", "첫째"}, {"ucoin", 9}}), std::runtime_error);
    EXPECT_EQ((*st.player(b))["ucoin"], 4);
  }
  devserver::State again(dir, false);
  EXPECT_EQ(again.playerByName("첫째"), again.playersOf(1).at(0));
  EXPECT_EQ(again.playerByName("셋째"), again.playersOf(1).at(1));
  EXPECT_EQ((*again.player(*again.playerByName("첫째")))["ucoin"], 3);
  std::filesystem::remove_all(dir);
}

// A stored text written again and again, growing past a page and shrinking,
// beside others of the same player and key of another player, reads back as
// last written, in the state that wrote it and in the file opened again.
TEST(State, TextsWrittenAgainReadBackAsLastWritten) {
  const std::string dir = ::testing::TempDir() + "texts-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  const std::vector<std::pair<long long, std::string>> writes = {
      {7, "first"},
      {8, "other player"},
      {7, std::string(10000, 'a')},
      {7, std::string(30000, 'b')},
      {8, "other player, again"},
      {7, "x" + std::string(5000, 'c')},
      {7, "x" + std::string(5000, 'c')},  // the same again
  };
  std::map<long long, std::string> last;
  {
    devserver::State st(dir, false);
    for (const auto& [uid, text] : writes) {
      st.setData(uid, "bag", text);
      last[uid] = text;
      for (const auto& [u, t] : last) EXPECT_EQ(st.data(u, "bag").value_or(""), t);
    }
    st.setData(7, "battle", "beside");
  }
  devserver::State again(dir, false);
  for (const auto& [u, t] : last) EXPECT_EQ(again.data(u, "bag").value_or(""), t);
  EXPECT_EQ(again.data(7, "battle").value_or(""), "beside");
  EXPECT_FALSE(again.data(9, "bag"));
  std::filesystem::remove_all(dir);
}

}  // namespace state_test
