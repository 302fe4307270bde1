// The local server's event commands: the event lists and the open check, the
// VIP packages and the growth-gift claim, each with its refusals, and their
// state kept in the database.
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/devserver/helpers.h"
#include "devserver/server_context.h"

namespace event_commands_test {

using namespace dstest;

namespace {

// Each test gets its own hero session, named 이벤터. A reply has two layers: the outer code tells
// whether the command ran, and inside e[1] the command's own code says whether it was granted, so
// a refusal such as {0, text} still passes the check in result().
class EventCommands : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    s = heroSession(port, "events", "이벤터");
  }
  Json env(const std::string& func, const Json& params = Json::array()) {
    return playerCommand(port, s, func, params);
  }
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json e = env(func, params);
    // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void. After a
    // failure the test goes on with whatever e[1] holds.
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  // Writes straight into the server's player state, past the commands, so that a test can start
  // from exact levels and balances.
  void setRecord(const std::function<void(Json&)>& change) { server->state().updatePlayer(s.uid, change); }
  // Returns a copy, so call it again after each command; a record held from before does not show
  // later changes. The player must exist, since the result is dereferenced at once.
  Json record() { return *server->state().player(s.uid); }
  Session s;
};

}  // namespace

TEST_F(EventCommands, TheListsAndTheOpenCheck) {
  Json events = result("getGiftActivity");
  ASSERT_EQ(events[0], 1);
  // The saids of the first list are kept so that the special list can be checked against them: no
  // event may stand in both.
  std::set<long long> running;
  for (const Json& e : events[1]) {
    for (const char* f : {"said", "gid", "imgs", "vers", "iosvers", "note", "timenote", "startts", "endts"})
      EXPECT_TRUE(e.contains(f)) << f << " in " << e.dump();
    running.insert(e["said"].get<long long>());
  }
  EXPECT_TRUE(running.count(10061)) << "the VIP page is listed";
  Json special = result("getGiftActivity2");
  ASSERT_EQ(special[0], 1);
  for (const Json& e : special[1]) EXPECT_EQ(running.count(e["said"].get<long long>()), 0u);

  struct Case {
    long long said;
    // The command's own code: 1 for an event that is open, 0 for a refusal. The text in r[1] is
    // compared only for the refused ones.
    int code;
  } cases[] = {{10061, 1}, {5, 1}, {10099, 0}, {99999, 0}};
  for (const Case& c : cases) {
    Json r = result("checkActOpen2", Json::array({c.said}));
    EXPECT_EQ(r[0], c.code) << c.said << ": " << r.dump();
    if (c.code == 0) {
      EXPECT_EQ(r[1], "이벤트 기간이 아닙니다.");
    }
  }
}

// Every event of both lists has a banner of its own, and the art mapping composes that banner
// with the event's name written on it, so no two banners of the list look alike.
TEST_F(EventCommands, EachEventHasItsOwnBannerCarryingItsName) {
  std::map<std::string, std::string> transforms;  // banner picture -> its transform
  std::ifstream mapping(std::string(AB_ASSET_DIR) + "/art/mapping.tsv");
  ASSERT_TRUE(mapping) << "the art mapping";
  for (std::string line; std::getline(mapping, line);) {
    std::vector<std::string> cols;
    // Splits on tabs and keeps empty columns. The bound is <= so that a trailing tab still gives a
    // last, empty column: "a\t" has size 2 and yields "a", then "" at position 2, and at becomes 3
    // and ends the loop.
    for (size_t at = 0, tab; at <= line.size(); at = tab + 1) {
      tab = line.find('\t', at);
      if (tab == std::string::npos) tab = line.size();
      cols.push_back(line.substr(at, tab - at));
    }
    // Column 0 is the picture's path and column 3 its transform. rfind with position 0 tests for a
    // prefix only, and rows with fewer than four columns are passed over before column 3 is read.
    // Of two rows for one picture the later one wins.
    if (cols.size() >= 4 && cols[0].rfind("res/ui/img_activity/images_", 0) == 0) transforms[cols[0]] = cols[3];
  }
  std::set<std::string> banners;
  size_t events = 0;
  for (const char* list : {"getGiftActivity", "getGiftActivity2"}) {
    // The reply is held in a named value because looping over result(list)[1] directly would leave
    // a reference into a temporary that is already destroyed.
    const Json reply = result(list);
    for (const Json& e : reply[1]) {
      ++events;
      const std::string picture = "res/ui/img_activity/images_" + e["imgs"].get<std::string>() + ".jpg";
      // The set spans both lists, so a picture used once in each of them is reported too.
      EXPECT_TRUE(banners.insert(picture).second) << picture << " is shown twice";
      auto row = transforms.find(picture);
      // Fatal, because the row is dereferenced on the next line.
      ASSERT_NE(row, transforms.end()) << picture << " has no mapping row";
      // The note must follow "label " directly, with exactly the text the server sends; changing
      // an event's note therefore means changing its mapping row as well.
      EXPECT_NE(row->second.find("label " + e["note"].get<std::string>()), std::string::npos)
          << picture << ": " << row->second;
    }
  }
  // The checks above run once per event and would pass on empty lists; this floor over both lists
  // together makes sure there was something to check.
  EXPECT_GE(events, 50u);
}

TEST_F(EventCommands, AVipPackageIsBoughtOnceForTheServersPrice) {
  // The 128 gems are exactly the level-3 package's price, so the balance must end at 0, and ucoin
  // starts at 0 so that its final value is the grant alone.
  setRecord([](Json& r) {
    r["vip"] = 3;
    r["ug"] = 128;
    r["ucoin"] = 0;
  });
  Json flags = result("getAct61Info");
  ASSERT_EQ(flags[0], 1);
  ASSERT_EQ(flags[1].size(), 16u);
  // Above the player's level, not a level, then the level-3 package with exactly its price.
  EXPECT_EQ(result("getAct61Reward", Json::array({4})), Json::array({0, "VIP등급이 모자랍니다, 결제하세요."}));
  // Only the code is checked here, not the text.
  EXPECT_EQ(result("getAct61Reward", Json::array({0}))[0], 0);
  Json bought = result("getAct61Reward", Json::array({3}));
  ASSERT_EQ(bought[0], 1) << bought.dump();
  // Item 1 is not looked for in the bag: its count of 300000 arrives in the record's ucoin, as
  // checked below.
  EXPECT_EQ(bought[1], Json::array({{{"itemid", 1}, {"count", 300000}}}));
  // The purchase sends the flags back with it, indexed by package level, in the same form as
  // getAct61Info.
  EXPECT_EQ(bought[2][3], 1);
  EXPECT_EQ(util::toNumber(record()["ug"]), 0);
  EXPECT_EQ(util::toNumber(record()["ucoin"]), 300000);
  // The player has 0 gems by now, yet the answer is "already bought" and not "short of gems", so
  // the server must look at the flag before the price.
  EXPECT_EQ(result("getAct61Reward", Json::array({3})), Json::array({0, "이미 구매한 패키지입니다."}));
  // Short of gems by one: refused, nothing taken.
  setRecord([](Json& r) { r["ug"] = 97; });
  EXPECT_EQ(result("getAct61Reward", Json::array({2})), Json::array({0, "젬이 부족합니다."}));
  EXPECT_EQ(util::toNumber(record()["ug"]), 97);
  EXPECT_EQ(result("getAct61Info")[1][3], 1) << "the flags are kept";
}

TEST_F(EventCommands, AGrowthGiftIsClaimedOnceWhenItsLevelIsReached) {
  setRecord([](Json& r) {
    r["ulv"] = 20;
    r["ug"] = 0;
  });
  // Reads the count of item 3 through the bag command, as a client would, and gives 0 when the bag
  // has none. The 0LL matters: both returns must have the same type for the lambda's return type
  // to be deduced.
  auto stones = [this] {
    Json bag = result("getBag");
    for (const Json& it : bag[2])
      if (it["itemid"] == 3) return it["count"].get<long long>();
    return 0LL;
  };
  // Measured before the claim, since the hero may already own some of item 3.
  const long long before = stones();
  // At ulv 20, gift 10030 is refused while 10020 is granted below. 60001 gets the same text as
  // 10030.
  EXPECT_EQ(result("getGiftNew", Json::array({10030})), Json::array({0, "받을 수 없는 선물입니다."}));
  EXPECT_EQ(result("getGiftNew", Json::array({60001})), Json::array({0, "받을 수 없는 선물입니다."}));
  Json got = result("getGiftNew", Json::array({10020}));
  ASSERT_EQ(got[0], 1) << got.dump();
  // The two grants land in different places: item 2 raises the record's ug from 0 to 100, item 3
  // adds 200 to the bag.
  EXPECT_EQ(got[1], Json::array({{{"itemid", 2}, {"count", 100}}, {{"itemid", 3}, {"count", 200}}}));
  ASSERT_TRUE(got[2].is_array());
  // The claim's third element is itself a list reply, a code followed by the gift records, so the
  // new state comes without a second request.
  EXPECT_EQ(got[2][0], 1);
  for (const Json& g : got[2][1])
    if (g["gid"] == 10020) {
      EXPECT_EQ(g["stat"], 0) << "claimed";
    }
  EXPECT_EQ(util::toNumber(record()["ug"]), 100);
  EXPECT_EQ(stones(), before + 200);
  // A claimed gift has a refusal text of its own, different from that of a gift that cannot be
  // claimed.
  EXPECT_EQ(result("getGiftNew", Json::array({10020})), Json::array({0, "이미 받은 선물입니다."}));
}

TEST_F(EventCommands, AGiftCodeOfTheSettingsIsRedeemedOncePerPlayer) {
  setRecord([](Json& r) {
    r["ucoin"] = 0;
    r["ug"] = 0;
  });
  EXPECT_EQ(result("getCdKeyGift", Json::array({"local", "NOSUCH"})), Json::array({0, "존재하지 않는 교환 코드입니다."}));
  Json got = result("getCdKeyGift", Json::array({"local", "WELCOME"}));
  ASSERT_EQ(got[0], 1) << got.dump();
  // The reply calls the amount "coin" while the record keeps it as "ucoin"; both must show 1000.
  EXPECT_EQ(got[1]["coin"], 1000);
  EXPECT_EQ(got[1]["ug"], 50);
  EXPECT_EQ(util::toNumber(record()["ucoin"]), 1000);
  EXPECT_EQ(util::toNumber(record()["ug"]), 50);
  EXPECT_EQ(result("getCdKeyGift", Json::array({"local", "WELCOME"})), Json::array({0, "이미 사용한 교환 코드입니다."}));
  EXPECT_EQ(util::toNumber(record()["ug"]), 50) << "nothing twice";
  // Another player may still redeem it.
  Session other = heroSession(port, "events2", "두번째");
  // Sent through playerCommand because result() is bound to the fixture's own session; [1][0] is
  // the command's own code inside the outer reply.
  EXPECT_EQ(playerCommand(port, other, "getCdKeyGift", Json::array({"local", "WELCOME"}))[1][0], 1);
}

}  // namespace event_commands_test
