// The administration: each admin command changes the state by the server's
// rules, refuses what those rules do not allow (leaving the state as it was),
// and none of them can be sent by a game client.
#include <filesystem>

#include "tests/core/core_fixture.h"
#include "devserver/admin.h"
#include "devserver/commands.h"
#include "devserver/inventory.h"
#include "devserver/server_context.h"
#include "tests/devserver/helpers.h"
#include "util/clock.h"

namespace admin_test {

using namespace dstest;

namespace {

// Sends name and value pairs straight to the server's admin() and reads the outcome back from the
// stored record or from the replies to a logged-in session. SetUp starts a server with the demo
// accounts on the fixture's clock and looks up `hero` once; record() and field() then read that
// player. Refusals are checked by comparing the whole record before and after, so a change to an
// unexpected field shows too. The clock test swaps in servers of its own on a scratch folder and
// leaves `hero` aside.
class AdminTest : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    // Needed for the lookup below, which dereferences the player named 데모전사 without a check.
    o.demoAccounts = true;
    o.clock = &clock;
    startWith(o);
    hero = *server->state().playerByName("데모전사");
  }
  // Returns a new copy at each call, so a record kept in a `before` variable stays a snapshot
  // while later calls see the changes.
  Json record() { return *server->state().player(hero); }
  long long field(const char* k) { return util::toInt(util::field(record(), k)); }
  devserver::AdminOutcome admin(const std::string& name, const std::string& value) {
    return server->admin({name, value});
  }
  util::ManualClock clock;
  long long hero = 0;
};

TEST_F(AdminTest, EachCommandChangesTheRecordByTheServersRules) {
  struct Case {
    const char* name;
    const char* value;
    const char* field;
    long long expected;
  } cases[] = {
      {"set-gems", "데모전사=12345", "ug", 12345},
      {"set-gold", "demo-hero=9000", "ucoin", 9000},  // the account of one character names it
      {"set-level", "데모전사=30", "ulv", 30},
      {"set-vip", "데모전사=3", "vip", 3},
      // VIP 3 lies from 900 to 1799 charged gems (cfg_vip): the total moves into that span.
      {"set-vip", "데모전사=3", "vippay", 900},
      {"set-charged", "데모전사=5000", "vip", 5},
      {"set-charged", "데모전사=5000", "vippay", 5000},
  };
  // The rows run in order on one record. The same set-vip runs twice to read two fields, and
  // set-charged 5000 then lifts the VIP level from the 3 it left to 5.
  for (const Case& c : cases) {
    devserver::AdminOutcome out = admin(c.name, c.value);
    ASSERT_TRUE(out.ok) << c.name << ": " << out.message;
    EXPECT_EQ(field(c.field), c.expected) << c.name << " " << c.value;
  }
  // The level's experience is that level's first; the combat power is worked out again.
  EXPECT_EQ(field("uexp"), 174000);
  EXPECT_GT(field("zhanli"), 0);
  // The bag holds what set-item says, through the bag's own operations.
  ASSERT_TRUE(admin("set-item", std::to_string(hero) + "=3:77").ok);
  auto bag = util::parseOrDiscarded(server->state().data(hero, "bag").value_or("{}"));
  EXPECT_EQ(util::toInt(util::field(bag["items"], "3")), 77) << bag["items"].dump();
}

TEST_F(AdminTest, RefusalsLeaveTheStateAsItWas) {
  const Json before = record();
  // Among the rows are a value without "=", amounts that are negative or no number, and the
  // accounts demo-multi and demo-new, which do not name a player here although demo-hero does
  // above.
  const char* refused[][2] = {
      {"set-gems", "nobody=5"},         {"set-gems", "데모전사=-1"},    {"set-gems", "데모전사=lots"},
      {"set-gems", "데모전사"},           {"set-level", "데모전사=0"},     {"set-level", "데모전사=100000"},
      {"set-vip", "데모전사=16"},         {"set-item", "데모전사=999999:1"}, {"set-item", "데모전사=2:5"},
      {"set-item", "데모전사=3"},         {"set-level", "demo-multi=5"},   {"set-level", "demo-new=5"},
      {"mail", "데모전사=제목만"},          {"mail", "데모전사=제목|내용|999999:1"},
      {"advance-days", "0"},            {"advance-days", "-2"},          {"advance-days", "x"},
      {"seed-guilds", "0"},             {"charge", "데모전사=7"},          {"pay-trade", "424242"},
      {"no-such-command", "1"}};
  for (const auto& r : refused) {
    devserver::AdminOutcome out = admin(r[0], r[1]);
    EXPECT_FALSE(out.ok) << r[0] << " " << r[1];
    EXPECT_FALSE(out.message.empty()) << r[0];
  }
  EXPECT_EQ(record(), before);
  // The mailbox is stored under its own key, outside the record compared above. The refused mails
  // must not even create it, so the value is absent rather than empty.
  EXPECT_FALSE(server->state().data(hero, "mailbox").has_value());
}

TEST_F(AdminTest, AMailIsDeliveredAndItsAttachmentsClaimedOnce) {
  ASSERT_TRUE(admin("mail", "데모전사=운영자 선물|점검 보상입니다.|2:100,3:5").ok);
  Session s = loginOne(port, "demo-hero", "demo");
  EXPECT_EQ(field("mail"), 1);
  Json box = playerCommand(port, s, "getMail");
  ASSERT_EQ(box[1][1].size(), 1u) << box.dump();
  const Json mail = box[1][1][0];
  EXPECT_EQ(mail["mtitle"], "운영자 선물");
  EXPECT_EQ(mail["mcontent"], "점검 보상입니다.");
  // Read after the login and just before the claim, so only the claim can account for the
  // difference. Attachment 2:100 lands in the record's gem count.
  const long long gems = field("ug");
  Json claim = playerCommand(port, s, "getMailReward", Json::array({mail["mid"]}));
  EXPECT_EQ(claim[1][0], 1) << claim.dump();
  EXPECT_EQ(field("ug"), gems + 100);
  EXPECT_EQ(playerCommand(port, s, "getMailReward", Json::array({mail["mid"]}))[1][0], 0);
}

TEST_F(AdminTest, TheClockMovesForwardAndStaysMovedAcrossARestart) {
  namespace fs = std::filesystem;
  const std::string dir = coretest::scratchDir("admin-clock");
  devserver::Options o = memoryOptions();
  o.stateDir = dir;
  o.clock = &clock;
  server = std::make_unique<devserver::DevServer>(o);
  ASSERT_TRUE(server->start());
  port = server->httpPort();
  Session s = loginOne(port, "clock-tester");
  const long long t0 = util::toInt(playerCommand(port, s, "getServerTime")[1][1]);
  // Part days count: 2.5 x 86400 = 216000 seconds. The later move of one day adds to this one
  // instead of replacing it.
  ASSERT_TRUE(server->admin({"advance-days", "2.5"}).ok);
  EXPECT_EQ(util::toInt(playerCommand(port, s, "getServerTime")[1][1]), t0 + 216000);
  ASSERT_TRUE(server->admin({"advance-days", "1"}).ok);
  // The new server is built while the old one still exists; the assignment then destroys the old
  // one, and only after that does start() run. Both use the same clock object, which the test does
  // not move, so the shift seen afterwards has to come from the state folder.
  server = std::make_unique<devserver::DevServer>(o);
  ASSERT_TRUE(server->start());
  port = server->httpPort();
  s = loginOne(port, "clock-tester");
  EXPECT_EQ(util::toInt(playerCommand(port, s, "getServerTime")[1][1]), t0 + 216000 + 86400);
  // The server goes before its folder is removed, so it is no longer running on files that vanish.
  server.reset();
  fs::remove_all(dir);
}

TEST_F(AdminTest, SeededGuildsAreGuildsOfTheWorld) {
  devserver::AdminOutcome out = admin("seed-guilds", "3");
  ASSERT_TRUE(out.ok) << out.message;
  // The guilds belong to the world and not to a player: they are stored under id 0.
  Json world = util::parseOrDiscarded(server->state().data(0, "clubs").value_or("{}"));
  ASSERT_EQ(world["guilds"].size(), 5u);  // the world's two and the three seeded
  std::set<std::string> names;
  for (const auto& [k, g] : world["guilds"].items()) {
    names.insert(g["cname"].get<std::string>());
    // Guilds with league 0 count for the total and the names, but the member checks below do not
    // apply to them.
    if (util::toInt(util::field(g, "league")) == 0) continue;
    EXPECT_GE(g["npcs"].size(), 8u);
    EXPECT_EQ(util::toInt(g["npcs"][0]["state"]), 1000) << "the first is the master";
  }
  EXPECT_EQ(names.size(), 5u) << "every name differs";
  // Seeding again gives other names.
  ASSERT_TRUE(admin("seed-guilds", "2").ok);
  world = util::parseOrDiscarded(server->state().data(0, "clubs").value_or("{}"));
  names.clear();
  for (const auto& [k, g] : world["guilds"].items()) names.insert(g["cname"].get<std::string>());
  // A repeated name would shrink the set, so 5 + 2 = 7 proves the new names differ from each other
  // and from the earlier ones.
  EXPECT_EQ(names.size(), 7u);
}

// No admin command is a game command: a client naming one is refused as for any unknown command.
TEST_F(AdminTest, NoClientCanSendOne) {
  devserver::CommandTable table = devserver::allCommands();
  Session s = loginOne(port, "demo-hero", "demo");
  const Json before = record();
  for (const devserver::AdminSpec& a : devserver::adminCommands()) {
    EXPECT_EQ(table.find(a.name), nullptr) << a.name;
    // The session is a valid one, so the refusal is due to the command's name and not to the
    // login. It shows in the outer flag reply[0], where a command that is known but refused by a
    // rule answers inside reply[1].
    Json reply = command(port, commandBody("c", a.name, s.uid, s.key, Json::array({"데모전사=999"}).dump()));
    EXPECT_EQ(reply[0], 0) << a.name;
  }
  EXPECT_EQ(record(), before);
}

}  // namespace

}  // namespace admin_test
