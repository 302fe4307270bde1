#include <gtest/gtest.h>

#include "game/data/user.h"

namespace user_test {

using game::User;
using util::Json;

TEST(UserRecord, InitResetsTheGroupsAndKeepsTheRest) {
  User u;
  EXPECT_EQ(u.maxulv, 120);
  EXPECT_EQ(u.server, Json(""));
  EXPECT_TRUE(u.uidkey.is_null());
  EXPECT_EQ(u.paygift, 1);
  EXPECT_EQ(u.dmgAddTable, (std::map<int, int>{{1, 1}, {2, 2}, {3, 3}}));

  u.maxulv = 200;
  u.server = Json{{"url", "http://127.0.0.1/"}};
  u.uidkey = "key";
  u.cid = 7;
  u.cname = "길드";
  u.partnerid = 3;
  u.partnerBuild = 4;
  u.pvp = 5;
  u.sellstar = 2;
  u.ucoin = 1000;
  u.paygift = 0;
  u.ulv = 50;
  u.userItems[3] = 9;
  u.userEquips[1].eid = 1;
  u.userEquip[1] = 1;
  u.userSkill = {101, 102};
  u.guide["melt"] = 1;
  u.saleInfo[20002] = 5;
  u.userProps[1] = 5;

  u.init();
  EXPECT_EQ(u.ucoin, 0);
  EXPECT_EQ(u.paygift, 1);
  EXPECT_EQ(u.ulv, 0);
  EXPECT_TRUE(u.userItems.empty());
  EXPECT_TRUE(u.userEquips.empty());
  EXPECT_TRUE(u.userEquip.empty());
  EXPECT_TRUE(u.userSkill.empty());
  EXPECT_TRUE(u.guide.empty());
  EXPECT_TRUE(u.saleInfo.empty());
  EXPECT_TRUE(u.userProps.empty());
  // kept until the next login overwrites them
  EXPECT_EQ(u.maxulv, 200);
  EXPECT_EQ(u.server["url"], "http://127.0.0.1/");
  EXPECT_EQ(u.uidkey, "key");
  EXPECT_EQ(u.cid, 7);
  EXPECT_EQ(u.cname, "길드");
  EXPECT_EQ(u.partnerid, 3);
  EXPECT_EQ(u.partnerBuild, 4);
  EXPECT_EQ(u.pvp, 5);
  EXPECT_EQ(u.sellstar, 2);
}

TEST(UserRecord, SalesFromTheReply) {
  User u;
  std::vector<std::string> shown;
  auto show = [&](const std::string& s) { shown.push_back(s); };
  std::string sentFunc;
  Json sentParams;
  User::ResultCallback pending;
  u.refreshSaleInfo(
      [&](const std::string& func, const Json& params, User::ResultCallback cb) {
        sentFunc = func;
        sentParams = params;
        pending = std::move(cb);
      },
      show);
  EXPECT_EQ(sentFunc, "getGiftActivity3");
  EXPECT_EQ(sentParams, Json::array());
  ASSERT_TRUE(pending);
  pending(Json::array({1, {{"20002", 1000}, {"10018", "2000"}}}));
  EXPECT_TRUE(u.onSaleOrNot(20002, 999));
  EXPECT_TRUE(u.onSaleOrNot(20002, 999.9));
  EXPECT_FALSE(u.onSaleOrNot(20002, 1000));  // ends at that second
  EXPECT_TRUE(u.onSaleOrNot(10018, 1500));
  EXPECT_FALSE(u.onSaleOrNot(20003, 0));  // not listed
  EXPECT_TRUE(shown.empty());

  u.applySaleInfo(Json::array({0, "이벤트가 없습니다"}), show);
  EXPECT_FALSE(u.onSaleOrNot(20002, 0));  // a refusal leaves no sale running
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "이벤트가 없습니다");

  u.applySaleInfo(Json::array({1}), show);  // a success without its table
  EXPECT_TRUE(u.saleInfo.empty());
  EXPECT_EQ(shown.size(), 1u);
}

// The player info lands field by field as the record has always taken it; these are the
// fields whose rule is not the plain one.
TEST(UserRecord, PlayerInfoKeepsItsSpecialCases) {
  struct Case {
    const char* info;
    const char* field;
    double expected;
  } cases[] = {
      // the id is kept when the info has none
      {R"({})", "uid", 42},
      {R"({"uid":0})", "uid", 42},
      {R"({"uid":""})", "uid", 42},
      {R"({"uid":null})", "uid", 42},
      {R"({"uid":"77"})", "uid", 77},
      {R"({"uid":77.5})", "uid", 78},
      // the title only when it is a number, cut towards zero
      {R"({})", "uCheng", 4},
      {R"({"nowchid":"x"})", "uCheng", 4},
      {R"({"nowchid":""})", "uCheng", 4},
      {R"({"nowchid":null})", "uCheng", 4},
      {R"({"nowchid":true})", "uCheng", 4},
      {R"({"nowchid":"12"})", "uCheng", 12},
      {R"({"nowchid":"12.9"})", "uCheng", 12},
      {R"({"nowchid":0})", "uCheng", 0},
      // the guild id is always cleared
      {R"({"gid":5})", "gid", 0},
      {R"({})", "gid", 0},
      // whole numbers round halves up, counters are cut towards zero
      {R"({"ulv":2.5})", "ulv", 3},
      {R"({"bag":"2.5"})", "bag", 3},
      {R"({"sex":2})", "usex", 2},
      {R"({"uptime":2.5})", "uptime", 3},
      {R"({"step":"1.4"})", "step", 1},
      {R"({"vip":3.9})", "vip", 3},
      {R"({"vip":"-1.5"})", "vip", -1},
      {R"({"pvb":2.7})", "pvb", 2},
      {R"({"seniorstar":4.99})", "seniorstar", 4},
      {R"({"cid":9.9})", "cid", 9},
      // doubles as sent, under the record's names
      {R"({"ucoin":"4321.7"})", "ucoin", 4321.7},
      {R"({"forgestar":3})", "nextstar", 3},
      {R"({})", "ucoin", 0},  // absent is 0
  };
  for (const Case& c : cases) {
    User u;
    u.uid = 42;
    u.uCheng = 4;
    u.gid = 9;
    u.ucoin = 100;
    game::applyUinfo(Json::parse(c.info), u);
    const std::map<std::string, double> got = {
        {"uid", static_cast<double>(u.uid)}, {"uCheng", u.uCheng},   {"gid", static_cast<double>(u.gid)},
        {"ulv", u.ulv},                      {"bag", u.bag},         {"usex", u.usex},
        {"uptime", u.uptime},                {"step", u.step},       {"vip", u.vip},
        {"pvb", u.pvb},                      {"seniorstar", u.seniorstar}, {"cid", static_cast<double>(u.cid)},
        {"ucoin", u.ucoin},                  {"nextstar", u.nextstar}};
    EXPECT_DOUBLE_EQ(got.at(c.field), c.expected) << c.info << " -> " << c.field;
  }
  // A reply that is not an object clears what it would carry and keeps the id and title.
  User u;
  u.uid = 42;
  u.uCheng = 4;
  u.uname = "영웅";
  game::applyUinfo(Json::array({1, 2}), u);
  EXPECT_EQ(u.uid, 42);
  EXPECT_EQ(u.uCheng, 4);
  EXPECT_EQ(u.uname, "");
  // Fields outside the info stay as they are.
  u.userItems[3] = 5;
  u.maxulv = 200;
  game::applyUinfo(Json::parse(R"({"uname":5,"ulv":10})"), u);
  EXPECT_EQ(u.uname, "5");
  EXPECT_EQ(u.userItems.at(3), 5);
  EXPECT_EQ(u.maxulv, 200);
}

}  // namespace user_test
