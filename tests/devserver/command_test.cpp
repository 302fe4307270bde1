// The game-server command protocol: form decoding, the reply envelope, the
// session check and the account commands.
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "tests/devserver/helpers.h"

namespace command_test {

using namespace dstest;

namespace {

bool isRefusal(const Json& env) { return env.is_array() && env.size() >= 2 && env[0] == 0 && env[1].is_string(); }

}  // namespace

TEST_F(DevServerTest, PlayerCommandAnswersWithTheEnvelope) {
  Session s = loginOne(port, "envelope");
  Json r = playerCommand(port, s, "getServerTime");
  ASSERT_TRUE(r.is_array());
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0], 1);
  ASSERT_TRUE(r[1].is_array());
  EXPECT_EQ(r[1][0], 1);
  EXPECT_TRUE(r[1][1].is_number_integer());
  EXPECT_GT(r[1][1].get<long long>(), 1600000000);
  EXPECT_EQ(r[1][2], 8);
}

// Bodies that must be refused (status 0 with a message), never crash the server.
TEST_F(DevServerTest, MalformedRequestsAreRefused) {
  Session s = loginOne(port, "malformed");
  std::string good = "cmd=c&ver=1&func=getUinfo&uid=" + std::to_string(s.uid) + "&uidkey=" + s.key + "&platform=local";
  struct Case {
    const char* what;
    std::string body;
  } cases[] = {
      {"param that is not JSON", good + "&param=" + util::urlEncode("[1, \"open")},
      {"param that is a number", good + "&param=5"},
      {"param that is a non-empty object", good + "&param=" + util::urlEncode("{\"a\":1}")},
      {"bad percent escape", good + "&param=%7"},
      {"no func", "cmd=c&uid=1&param=%7B%7D"},
      {"uid that is not a number", "cmd=c&func=getUinfo&uid=12x&uidkey=a&param=%7B%7D"},
      {"func given twice", good + "&func=login&param=%7B%7D"},
      {"unknown command", commandBody("c", "noSuchCommand", s.uid, s.key, "{}")},
      {"empty body", ""},
      {"binary junk", std::string("\x01\xff=\xfe&&==", 9)},
  };
  for (const Case& c : cases) {
    Json r = command(port, c.body);
    EXPECT_TRUE(isRefusal(r)) << c.what << ": " << r.dump();
  }
  // The server still answers afterwards.
  EXPECT_EQ(playerCommand(port, s, "getUinfo")[0], 1);
  // The unknown command's refusal names it.
  Json r = command(port, commandBody("c", "noSuchCommand", s.uid, s.key, "{}"));
  EXPECT_NE(r[1].get<std::string>().find("noSuchCommand"), std::string::npos);
}

// A POST with no body and no Content-Length is a request with an empty body
// (it is not held until the read time-out and then refused as malformed), on
// its own and with a request after it on the same connection.
TEST_F(DevServerTest, APostWithoutBodyOrLengthIsAnsweredAsAnEmptyOne) {
  auto bodyOf = [](const std::string& raw) {
    size_t end = raw.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : raw.substr(end + 4);
  };
  RawResult measured = rawExchange(port, rawPost("/game/command", ""));
  RawResult unmeasured =
      rawExchange(port, "POST /game/command HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
  ASSERT_EQ(unmeasured.bytes.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << unmeasured.bytes;
  EXPECT_EQ(bodyOf(unmeasured.bytes), bodyOf(measured.bytes));
  EXPECT_TRUE(isRefusal(util::Json::parse(bodyOf(unmeasured.bytes))));

  // Two on one connection: the first without a length, the second a real command.
  Session s = loginOne(port, "nolength");
  std::string second = commandBody("c", "getServerTime", s.uid, s.key, "{}");
  RawResult both = rawExchange(port, "POST /game/command HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" +
                                         rawPost("/game/command", second));
  size_t first = both.bytes.find("HTTP/1.1 200 OK"), next = both.bytes.find("HTTP/1.1 200 OK", first + 1);
  ASSERT_NE(next, std::string::npos) << both.bytes;
  Json answer = util::Json::parse(bodyOf(both.bytes.substr(next)));
  EXPECT_EQ(answer[0], 1) << answer.dump();
}

// A client that asks to be told to go on ("Expect: 100-continue") before it
// sends its body hears the interim answer while it waits, not only once it
// gives up waiting, and then the command's answer on the same connection.
TEST_F(DevServerTest, AnInterimAnswerGoesOutBeforeTheBodyItAsksForIsRead) {
  Session s = loginOne(port, "expects");
  const std::string body = commandBody("c", "getServerTime", s.uid, s.key, "{}");
  int fd = connectTo(port);
  ASSERT_GE(fd, 0);
  sendAll(fd, "POST /game/command HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
              "Content-Type: application/x-www-form-urlencoded\r\nExpect: 100-continue\r\nContent-Length: " +
                  std::to_string(body.size()) + "\r\n\r\n");
  auto readFor = [fd](int ms) {
    std::string got;
    char buf[4096];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, ms) > 0) {
      ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
      if (got.find("\r\n\r\n") != std::string::npos) break;
    }
    return got;
  };
  const std::string interim = readFor(2000);
  EXPECT_EQ(interim.rfind("HTTP/1.1 100 Continue\r\n", 0), 0u) << interim;
  sendAll(fd, body);
  std::string rest;
  for (std::string more; !(more = readFor(5000)).empty();) rest += more;
  close(fd);
  const size_t ok = rest.find("HTTP/1.1 200 OK\r\n");
  ASSERT_NE(ok, std::string::npos) << rest;
  const size_t end = rest.find("\r\n\r\n", ok);
  ASSERT_NE(end, std::string::npos);
  Json answer = util::parseOrDiscarded(rest.substr(end + 4));
  EXPECT_EQ(answer[0], 1) << rest;
}

TEST_F(DevServerTest, LoginFlowGivesAPlayerInfoAndServerTime) {
  Json acc = accountLogin(port, "flow", "secret");
  ASSERT_EQ(acc[0], 1) << acc.dump();
  ASSERT_EQ(acc[1][0], 1);
  Session s{acc[1][1].get<long long>(), acc[1][2].get<std::string>()};
  EXPECT_GT(s.uid, 0);
  EXPECT_GE(s.key.size(), 16u);

  Json login = playerCommand(port, s, "login");
  ASSERT_EQ(login[0], 1);
  ASSERT_EQ(login[1][0], 1);
  const Json& u = login[1][2];
  ASSERT_TRUE(u.is_object());
  for (const char* f : {"uid", "ucoin", "uname", "sex", "bag", "uexp", "uptime", "umid", "ug", "ujob", "step", "ts",
                        "zhanli", "pvb", "pvbbuy", "pvp", "pvequick", "vip", "vippay", "buycoin", "mail", "uluck",
                        "s1", "cid", "cname", "forgepoint", "forgestar", "nowchid", "sellstar", "selljob", "senior",
                        "seniorexp", "seniorstar", "partnerskill", "ulv", "nowmid"})
    EXPECT_TRUE(u.contains(f)) << f;
  EXPECT_EQ(u["uid"], s.uid);
  EXPECT_EQ(u["ujob"], 0);  // no hero yet: the client goes to the new-character path
  EXPECT_GE(u["ulv"].get<int>(), 1);
  EXPECT_GE(u["nowmid"].get<int>(), 1);

  Json t = playerCommand(port, s, "getServerTime");
  EXPECT_EQ(t[1][0], 1);

  Json info = playerCommand(port, s, "getUinfo");
  EXPECT_EQ(info[1][0], 1);
  EXPECT_EQ(info[1][2]["uid"], s.uid);
}

TEST_F(DevServerTest, SessionKeyIsCheckedOnEveryPlayerCommand) {
  Session a = loginOne(port, "alice");
  Session b = loginOne(port, "bob");
  struct Case {
    const char* what;
    Session s;
  } cases[] = {
      {"wrong key", {a.uid, "0123456789abcdef0123456789abcdef"}},
      {"empty key", {a.uid, ""}},
      {"another player's key", {a.uid, b.key}},
      {"no player id", {0, a.key}},
      {"unknown player", {99999999, a.key}},
  };
  for (const Case& c : cases) EXPECT_TRUE(isRefusal(playerCommand(port, c.s, "login"))) << c.what;
  // A player command sent as an account command carries no session and is refused.
  EXPECT_TRUE(isRefusal(command(port, commandBody("g", "login", 0, "", "{}"))));
  EXPECT_EQ(playerCommand(port, a, "login")[0], 1);

  // A new account login replaces the key; the old one stops working.
  Session again = loginOne(port, "alice");
  EXPECT_EQ(again.uid, a.uid);
  EXPECT_NE(again.key, a.key);
  EXPECT_TRUE(isRefusal(playerCommand(port, a, "login")));
  // Logout ends the session.
  EXPECT_EQ(playerCommand(port, again, "logout")[0], 1);
  EXPECT_TRUE(isRefusal(playerCommand(port, again, "getUinfo")));
}

TEST_F(DevServerTest, WrongPasswordIsARefusedResultAndTheAccountKeepsItsOwnPassword) {
  ASSERT_EQ(accountLogin(port, "carol", "right")[1][0], 1);
  Json r = accountLogin(port, "carol", "wrong");
  ASSERT_EQ(r[0], 1);  // the envelope succeeds; the result refuses, as the client expects
  EXPECT_EQ(r[1][0], 0);
  EXPECT_TRUE(r[1][1].is_string());
  EXPECT_EQ(accountLogin(port, "carol", "right")[1][0], 1);
  // Bad account parameters are refused results too.
  for (const Json& params : {Json::array({"local", "", "pw"}), Json::array({"local", "dave", ""}),
                             Json::array({"local", 5, "pw"}), Json::array()}) {
    Json bad = command(port, commandBody("g", "loginAccount", 0, "", util::dumpParams(params)));
    EXPECT_EQ(bad[0], 1);
    EXPECT_EQ(bad[1][0], 0) << params.dump();
  }
}

TEST_F(DevServerTest, AccountWithSeveralCharactersGetsTheCharacterList) {
  Session first = heroSession(port, "multi", "첫째");
  auto& st = server->state();
  auto account = st.findAccount("local", "multi");
  ASSERT_TRUE(account);
  Json second = st.player(first.uid).value();
  second["uname"] = "둘째";
  second["ujob"] = 3;
  second["ulv"] = 42;
  long long uid2 = st.createPlayer(*account, second);

  Json r = accountLogin(port, "multi", "pw");
  ASSERT_EQ(r[1][0], 1);
  EXPECT_EQ(r[1][1], *account);
  const Json& list = r[1][2];
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1][0], uid2);
  EXPECT_EQ(list[1][2]["uname"], "둘째");
  EXPECT_EQ(list[1][2]["ujob"], 3);
  EXPECT_EQ(list[1][2]["ulv"], 42);
  for (const char* f : {"ujob", "sex", "senior", "ulv", "uname", "zhanli", "vip"}) EXPECT_TRUE(list[0][2].contains(f));
  // Each entry's key opens its own character.
  Session s2{uid2, list[1][1].get<std::string>()};
  EXPECT_EQ(playerCommand(port, s2, "login")[1][2]["uname"], "둘째");
  EXPECT_TRUE(isRefusal(playerCommand(port, {first.uid, s2.key}, "login")));
}

TEST_F(DevServerTest, NewCharacterResults) {
  Session s = loginOne(port, "newhero");
  Session other = heroSession(port, "taken", "이미있음");
  struct Case {
    const char* what;
    Json params;
    int result;
  } cases[] = {
      {"seven characters", Json::array({1, "일곱글자이름임", 1}), 2},
      {"job 0", Json::array({0, "용사", 1}), 3},
      {"job 4", Json::array({4, "용사", 1}), 3},
      {"sex 3", Json::array({1, "용사", 3}), 3},
      {"empty name", Json::array({1, "", 1}), 3},
      {"name with a blank", Json::array({1, "용 사", 1}), 3},
      {"name not a text", Json::array({1, 7, 1}), 3},
      {"taken name", Json::array({2, "이미있음", 2}), 3},
      {"six characters", Json::array({2, "여섯글자이름", 2}), 1},
      {"hero exists already", Json::array({3, "다른이름", 1}), 3},
  };
  for (const Case& c : cases) {
    Json r = playerCommand(port, s, "setUinfo", c.params);
    ASSERT_EQ(r[0], 1) << c.what;
    EXPECT_EQ(r[1], c.result) << c.what;
  }
  Json u = playerCommand(port, s, "getUinfo")[1][2];
  EXPECT_EQ(u["ujob"], 2);
  EXPECT_EQ(u["sex"], 2);
  EXPECT_EQ(u["uname"], "여섯글자이름");
  (void)other;
}

TEST_F(DevServerTest, RandomNamesFitTheNameRules) {
  Session s = loginOne(port, "randname");
  for (int i = 0; i < 20; ++i) {
    Json r = playerCommand(port, s, "getRandName");
    ASSERT_EQ(r[1][0], 1);
    std::string name = r[1][1].get<std::string>();
    EXPECT_GE(util::utf8Length(name), 1u);
    EXPECT_LE(util::utf8Length(name), 6u) << name;
    EXPECT_FALSE(server->state().playerByName(name)) << name;
  }
  Json r = playerCommand(port, s, "getRandName");
  EXPECT_EQ(playerCommand(port, s, "setUinfo", Json::array({1, r[1][1], 1}))[1], 1);
}

// Values are percent-encoded by the client: "&", "=", "+" and "%" arrive unchanged.
TEST_F(DevServerTest, ReportTextArrivesExactlyAsSent) {
  Session s = loginOne(port, "reporter");
  std::string text = "boom & bust = 100% + \"quotes\" 한글";
  Json r = playerCommand(port, s, "logreport", Json::array({text}));
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[1], Json::array({1}));
  auto reports = server->state().reports("logreport");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], text);
  // A literal "+" in the form (not %2B) is a blank, as form decoding says.
  std::string body = "cmd=c&ver=1&func=logreport&uid=" + std::to_string(s.uid) + "&uidkey=" + s.key +
                     "&platform=local&param=" + util::urlEncode("[\"a") + "+" + util::urlEncode("b\"]");
  EXPECT_EQ(command(port, body)[0], 1);
  EXPECT_EQ(server->state().reports("logreport").back(), "a b");
}

// A report as long as the report command takes, of the characters that grow
// most when encoded (line breaks, quotes, Korean), is taken whole: the HTTP
// layer's limit is the command's, not a smaller one of its own.
TEST_F(DevServerTest, AReportAsLongAsTheCommandTakesIsAccepted) {
  Session s = loginOne(port, "longreport");
  std::string text;
  while (text.size() + 8 <= 65536) text += "\n\"한\\%&";
  Json r = playerCommand(port, s, "logreport", Json::array({text}));
  EXPECT_EQ(r[0], 1) << r.dump().substr(0, 200);
  auto reports = server->state().reports("logreport");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], text);
}

// The player info carries every field as the client reads it, whatever form
// the stored record has it in: a whole number written as a float is a whole
// number, a number written as a text is that number, a missing or unreadable
// field is 0 (or ""), a fraction stays one, and `ts` is the server's time.
TEST(PlayerInfo, EveryFieldInTheFormTheClientReads) {
  devserver::ServerContext server;
  server.clockShift = 5000;
  const Json record = {{"uid", 10001}, {"ucoin", 12.0}, {"uexp", "34"}, {"ug", 1.5}, {"vip", "many"},
                       {"uname", "이름"}, {"cname", 7}, {"ts", 1}, {"ulv", nullptr}, {"extra", "not info"}};
  const Json u = devserver::makeUinfo(record, server);
  struct Expect {
    const char* field;
    Json value;
  };
  for (const Expect& e : {Expect{"uid", 10001}, Expect{"ucoin", 12}, Expect{"uexp", 34}, Expect{"ug", 1.5},
                          Expect{"vip", 0}, Expect{"uname", "이름"}, Expect{"cname", "7"}, Expect{"ts", 5000},
                          Expect{"ulv", 0}, Expect{"nowmid", 0}, Expect{"zhanli", 0}}) {
    ASSERT_TRUE(u.contains(e.field)) << e.field;
    EXPECT_EQ(u[e.field].dump(), e.value.dump()) << e.field;
  }
  EXPECT_FALSE(u.contains("extra"));
  EXPECT_EQ(u.size(), 36u);  // the 34 numbers and the 2 texts
}

}  // namespace command_test
