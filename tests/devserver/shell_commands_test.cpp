// The game shell's commands: every result in the form the client reads, the
// starting hero's bag and worn set made from the sample tables.
#include <functional>
#include <map>

#include "devserver/server_context.h"
#include "tests/devserver/helpers.h"

namespace shell_commands_test {

using namespace dstest;

namespace {

// The sample tables the client reads, indexed by a key field.
std::map<long long, Json> tableByKey(const char* table, const char* key) {
  // The tables are loaded anew on each call. `t` is not const, so a table name it lacks reads as
  // null and gives an empty map, while each row must hold the key field because `r` is const and
  // cannot gain one.
  Json t = devserver::loadTables(AB_ASSET_DIR);
  std::map<long long, Json> out;
  // Rows that share a key overwrite one another, and the last one stays.
  for (const Json& r : t[table]) out[util::toInt(r[key])] = r;
  return out;
}

// Only the presence of these fields is checked, on each piece that getBag returns; their values
// are left to the other expectations.
const char* const kEquipFields[] = {"eid",   "ceid",     "etype", "euser",   "ejob",  "lv",
                                    "star",  "uplv",     "p1",    "p1value", "p2",    "p2value",
                                    "pstr",  "pstrmelt", "sock",  "gemstr",  "lock",  "encp",
                                    "enclv", "advp",     "advlv", "advexp",  "issuit"};

// Gives each test a logged-in hero of its own. The tests' exact counts and levels rely on starting
// from that fresh hero.
class ShellTest : public DevServerTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, since heroSession already talks to the server through `port`.
    DevServerTest::SetUp();
    s = heroSession(port, "shell", "껍데기");
  }
  // Unwraps the envelope, whose element 0 tells whether the command was accepted and element 1 is
  // its reply. The check is an EXPECT because ASSERT cannot be used in a function that returns a
  // value, so a refused command still hands back element 1.
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  Session s;
};

}  // namespace

TEST_F(ShellTest, StartingBagIsMadeOfTheSampleTables) {
  auto models = tableByKey("cfg_equip", "eid");
  auto items = tableByKey("cfg_item", "itemid");
  Json bag = result("getBag");
  ASSERT_TRUE(bag.is_array());
  ASSERT_EQ(bag.size(), 4u);
  ASSERT_TRUE(bag[1].is_array());
  ASSERT_TRUE(bag[2].is_array());
  ASSERT_TRUE(bag[3].is_array());
  std::set<long long> eids, wornSlots;
  int spare = 0;
  for (const Json& e : bag[1]) {
    for (const char* f : kEquipFields) EXPECT_TRUE(e.contains(f)) << f << " in " << e.dump();
    EXPECT_TRUE(eids.insert(e["eid"].get<long long>()).second) << "instance ids are unique";
    // The look-up must succeed before the lines below dereference `m`, hence the ASSERT that ends
    // the test.
    auto m = models.find(e["ceid"].get<long long>());
    ASSERT_NE(m, models.end()) << "model " << e["ceid"];
    EXPECT_EQ(e["etype"], m->second["etype"]);
    EXPECT_EQ(e["lv"], m->second["lv"]);
    EXPECT_TRUE(e["ejob"] == 0 || e["ejob"] == 1) << "fits the warrior";
    // Worn by the hero means euser 1. Any other value counts as spare and may share a slot's
    // etype.
    if (e["euser"] == 1)
      EXPECT_TRUE(wornSlots.insert(e["etype"].get<long long>()).second) << "one piece per slot";
    else
      ++spare;
  }
  // The set is compared whole, so a missing slot fails as much as an extra one: 4, 9, 11 and 13
  // must stay empty.
  EXPECT_EQ(wornSlots, (std::set<long long>{1, 2, 3, 5, 6, 7, 8, 10, 12, 14}));
  EXPECT_GE(spare, 1);
  for (const Json& r : bag[2]) {
    EXPECT_TRUE(items.count(r["itemid"].get<long long>())) << r.dump();
    EXPECT_GT(r["count"].get<long long>(), 0);
  }
  for (const Json& t : bag[3])
    for (const char* f : {"itemid", "count", "endts", "buffts"}) EXPECT_TRUE(t.contains(f)) << f;
  // The same bag every time it is asked for.
  EXPECT_EQ(result("getBag"), bag);
}

TEST_F(ShellTest, WornTotalsAndSkills) {
  Json bag = result("getBag");
  // Expected totals, added up by hand from the worn pieces. A piece with p1 26, p1value 100, p2 0
  // and pstr "26|100,5|9" adds 200 to property 26 and 9 to property 5.
  std::map<long long, double> sum;
  for (const Json& e : bag[1]) {
    if (e["euser"] != 1) continue;
    sum[e["p1"].get<long long>()] += e["p1value"].get<double>();
    // A p2 of 0 stands for no second property. Adding it would create a key 0 that the server's
    // totals lack, and the map comparison would fail.
    if (e["p2"] != 0) sum[e["p2"].get<long long>()] += e["p2value"].get<double>();
    for (const std::string& pair : util::split(e["pstr"].get<std::string>(), ",")) {
      auto kv = util::split(pair, "|");
      // Parts that are not a pair are skipped, so an empty pstr adds nothing.
      if (kv.size() == 2) sum[std::stoll(kv[0])] += std::stod(kv[1]);
    }
  }
  Json eq = result("getEquip");
  ASSERT_TRUE(eq.is_array());
  const Json& info = eq[1];
  for (const char* f : {"ep", "skill", "pvpskill", "cvcskill", "bossskill", "seniorskill", "element",
                        "research", "partnerid", "partnerbuild"})
    EXPECT_TRUE(info.contains(f)) << f;
  std::map<long long, double> ep;
  for (const std::string& pair : util::split(info["ep"].get<std::string>(), ",")) {
    auto kv = util::split(pair, "|");
    ASSERT_EQ(kv.size(), 2u) << info["ep"];
    // Assigned, not added: the server must already have summed each property into one pair.
    ep[std::stoll(kv[0])] = std::stod(kv[1]);
  }
  // Both keys and doubles are compared exactly, so the numbers written in `ep` must convert back
  // to the very same values.
  EXPECT_EQ(ep, sum);
  auto skills = tableByKey("cfg_skill", "sid");
  for (const std::string& id : util::split(info["skill"].get<std::string>(), ",")) {
    // Checked first because operator[] on the map would insert an empty row for an unknown id.
    ASSERT_TRUE(skills.count(std::stoll(id))) << id;
    EXPECT_EQ(skills[std::stoll(id)]["sjob"], 1);
  }
}

// Each command of the shell's entry and main screen, against the form the client reads.
TEST_F(ShellTest, EveryShellCommandAnswersInItsForm) {
  struct Case {
    const char* func;
    Json params;
    // Receives the reply without its envelope. An ASSERT inside a check leaves only that lambda,
    // so the remaining commands are still tried.
    std::function<void(const Json&)> check;
  };
  const Case cases[] = {
      {"getGuideInfo", Json::array(),
       [](const Json& r) {
         EXPECT_EQ(r[0], 1);
         ASSERT_TRUE(r[1].is_object());
         EXPECT_EQ(r[1]["boss"], 0);
         EXPECT_EQ(r[1]["grow"], 0);
       }},
      {"getGiftActivity3", Json::array(),
       [](const Json& r) {
         EXPECT_EQ(r[0], 1);
         ASSERT_TRUE(r[1].is_object());
         ASSERT_FALSE(r[1].empty());
         for (auto it = r[1].begin(); it != r[1].end(); ++it) {
           // JSON object keys are strings; stoll throws if one does not start with a number.
           EXPECT_GT(std::stoll(it.key()), 0);
           EXPECT_TRUE(it.value().is_number());
         }
       }},
      {"getMapAllInfo", Json::array(), [](const Json& r) { EXPECT_EQ(r[0], 1); }},
      {"getPartner", Json::array(),
       [](const Json& r) {
         EXPECT_EQ(r[0], 1);
         EXPECT_TRUE(r[1].is_array());
       }},
      {"getUinfo", Json::array(),
       [](const Json& r) {
         EXPECT_EQ(r[0], 1);
         EXPECT_EQ(r[2]["ujob"], 1);
         EXPECT_GT(r[2]["zhanli"].get<long long>(), 0);
       }},
      {"getUserSeniorTask1", Json::array(),
       [](const Json& r) {
         EXPECT_EQ(r[0], 0);  // level 1: no advanced class yet
         EXPECT_TRUE(r[1].is_string());
       }},
      {"getMyClub", Json::array({1000}),
       [](const Json& r) {
         // Element 0 decides the form of the rest: 2 comes with a list of guilds, 1 with the
         // hero's own guild, as the guild member test expects.
         ASSERT_EQ(r[0], 2);  // no guild: the guilds to join
         ASSERT_TRUE(r[1].is_array());
         ASSERT_FALSE(r[1].empty());
         for (const char* f : {"cid", "cname", "clv", "count", "maxcount", "zhanli"})
           EXPECT_TRUE(r[1][0].contains(f));
       }},
      {"friendReqlist", Json::array(),
       [](const Json& r) {
         EXPECT_EQ(r[0], 1);
         EXPECT_EQ(r[1], Json::array());
       }},
      {"getUserBuff", Json::array(),
       [](const Json& r) {
         EXPECT_EQ(r[0], 1);
         ASSERT_TRUE(r[1].is_array());
         ASSERT_FALSE(r[1].empty());
         for (const char* f : {"name", "num", "bpvalue", "bvalue", "imgs", "endts"})
           EXPECT_TRUE(r[1][0].contains(f));
       }},
      {"getSysPvtOpen", Json::array(),
       [](const Json& r) {
         EXPECT_EQ(r[0], 1);
         EXPECT_EQ(r[1], 1);
         EXPECT_TRUE(r[2].is_string());
       }},
      {"getMyPvaInfo", Json::array(),
       [](const Json& r) {
         EXPECT_EQ(r[0], 1);
         for (const char* f : {"level", "bname", "picindex", "failure", "items", "skill", "num", "addlevel"})
           EXPECT_TRUE(r[1].contains(f)) << f;
         EXPECT_EQ(r[1]["level"], 1);
       }},
      {"checkServiceOpen", Json::array({"local"}), [](const Json& r) { EXPECT_EQ(r[0], 1); }},
      {"getGiftInfoNew", Json::array(), [](const Json& r) { EXPECT_EQ(r[0], 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.func);
    Json r = result(c.func, c.params);
    // The checks index into the reply, so one that is no array ends the whole test here.
    ASSERT_TRUE(r.is_array()) << r.dump();
    c.check(r);
  }
}

TEST_F(ShellTest, GuideHintsAreCountedAndKept) {
  // Twelve views, to go past the cap of nine checked below.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(result("viewGuide", Json::array({"boss"}))[0], 1);
  Json grow = result("viewGuide", Json::array({"skill"}));
  EXPECT_EQ(grow, Json::array({1, 0}));  // element 2: the count of "grow"
  result("viewGuide", Json::array({"grow"}));
  // The reply carries the count of "grow" whichever hint is viewed, so viewing "melt" reports the
  // 1 left by the line above.
  EXPECT_EQ(result("viewGuide", Json::array({"melt"}))[1], 1);
  // The manor's three hints are counted like the others.
  for (const char* k : {"build1", "build2", "build3"}) EXPECT_EQ(result("getGuideInfo")[1][k], 0) << k;
  EXPECT_EQ(result("viewGuide", Json::array({"build1"}))[0], 1);
  Json g = result("getGuideInfo")[1];
  EXPECT_EQ(g["boss"], 9);  // counted up to nine
  EXPECT_EQ(g["skill"], 1);
  EXPECT_EQ(g["partner"], 0);
  EXPECT_EQ(g["build1"], 1);
  EXPECT_EQ(g["build2"], 0);
  // An unknown name, a number and no argument at all are refused inside the reply, while the
  // envelope still says 1.
  for (const Json& bad : {Json::array({"no-such-hint"}), Json::array({5}), Json::array()})
    EXPECT_EQ(result("viewGuide", bad)[0], 0) << bad.dump();
}

TEST_F(ShellTest, GuildMemberAndAdvancedClassFollowTheRecord) {
  // The record is changed in the running server's state, and the same session must see it without
  // a new login.
  server->state().updatePlayer(s.uid, [](Json& r) {
    r["cid"] = 1;
    r["ulv"] = 80;
  });
  Json club = result("getMyClub", Json::array({5000}));
  ASSERT_EQ(club[0], 1);
  EXPECT_EQ(club[1]["cid"], 1);
  EXPECT_TRUE(club[1].contains("signleft"));
  EXPECT_EQ(club[2]["cid"], 1);
  EXPECT_TRUE(club[2]["cname"].is_string());
  // At level 1 this command answers 0; level 80 moves it to 2.
  EXPECT_EQ(result("getUserSeniorTask1")[0], 2);
  // Logging out ends the session.
  EXPECT_EQ(playerCommand(port, s, "logout")[0], 1);
  // Called directly because result() expects an envelope of 1, and an ended session gets 0.
  // Logging out has to come last, as the commands above share this session.
  EXPECT_EQ(playerCommand(port, s, "getBag")[0], 0);
}

// A bag that no longer parses is kept aside, not lost, and the hero gets a
// fresh starting set; a damaged battle record starts afresh.
TEST_F(ShellTest, DamagedRecordsAreKeptAsideAndTheGameGoesOn) {
  ASSERT_EQ(result("getBag")[0], 1);
  // Overwrites the stored text beneath the running server, so the next load has to notice that it
  // no longer parses.
  server->state().setData(s.uid, "bag", "{\"equips\": [broken");
  server->state().setData(s.uid, "battle", "not json");
  Json bag = result("getBag");
  ASSERT_EQ(bag[0], 1);
  EXPECT_FALSE(bag[1].empty());
  // The broken text must be kept byte for byte. It is looked up after getBag, the command that
  // meets the damage.
  EXPECT_EQ(server->state().data(s.uid, "bag-damaged").value_or(""), "{\"equips\": [broken");
  // A 1 means the fight took place; a hero still resting from an earlier battle would get 2.
  EXPECT_EQ(result("pve", Json::array({1}))[0], 1);
}

}  // namespace shell_commands_test
