#include <gtest/gtest.h>

#include "game/data/user.h"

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
