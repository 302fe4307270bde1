// The state store: what a demo needs to be stopped and resumed.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/devserver/helpers.h"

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
