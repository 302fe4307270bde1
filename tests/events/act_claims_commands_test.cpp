// The local server's claim pages and packages and its growth fund: what each
// grants and takes, its refusals, its state in the database, on a clock that
// the tests move.
#include "tests/devserver/helpers.h"
#include "devserver/server_context.h"
#include "util/clock.h"

namespace act_claims_commands_test {

using namespace dstest;

namespace {

// Drives the claim commands of a running local server as one hero and compares replies, gems and
// stored state. The fixture hands the server a manual clock, so advanceBy changes the day the
// server sees without a restart. setRecord writes the player's stored record ahead of a command;
// record and gems read it back afterwards. The steps of a test build on each other: a claim uses
// up a day, a stock or a one-time right, and the next command meets what is left.
constexpr double kDay = 86400;
// Noon of 2027-08-08, the 220th day of the year.
constexpr double kDay220 = 1798761600.0 + 219 * kDay + 12 * 3600;

class ClaimCommands : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    o.clock = &clock;
    startWith(o);
    s = heroSession(port, "claims", "수령자");
  }
  Json env(const std::string& func, const Json& params = Json::array()) { return playerCommand(port, s, func, params); }
  // Returns the inner reply; a refusal such as [0, message] passes the check on the envelope.
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json e = env(func, params);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  void setRecord(const std::function<void(Json&)>& change) { server->state().updatePlayer(s.uid, change); }
  Json record() { return *server->state().player(s.uid); }
  double gems() { return util::toNumber(record()["ug"]); }
  // Starts at noon, so a step of whole days lands at noon again, well away from the change of day.
  util::ManualClock clock{kDay220};
  Session s;
};

Json item(long long id, long long n) { return {{"itemid", id}, {"count", n}}; }

}  // namespace

TEST_F(ClaimCommands, TheExpiringSetIsClaimedOncePerRun) {
  Json info = result("getAct21Info");
  ASSERT_EQ(info[0], 1);
  EXPECT_GT(info[1].get<long long>(), 0);
  EXPECT_LE(info[1].get<long long>(), 30 * 86400);
  EXPECT_EQ(result("getAct21AllRewards"), Json::array({1, Json::array({item(2, 200), item(3, 100), item(22, 2)})}));
  const double before = gems();
  EXPECT_EQ(result("getAct21Rweward")[0], 1);
  EXPECT_EQ(gems(), before + 200);
  EXPECT_EQ(result("getAct21Rweward"), Json::array({0, "이미 수령한 보상입니다."}));
  // The next run brings a new set.
  clock.advanceBy(31 * kDay);
  // 31 days are more than the 30 that a run can have left, so the claimed run is over wherever in
  // it the clock started.
  EXPECT_EQ(result("getAct21Rweward")[0], 1);
}

// The info is the state of the card: 0 no card, 3 first claim open, 1 later claim open, 2 claimed
// today. With mooncard at 2, the first claim pays 100 gems and two further items, the second 100
// gems alone, which makes 200 gems and no days left.
TEST_F(ClaimCommands, TheMonthlyCardPaysOnceADayAndUsesADay) {
  EXPECT_EQ(result("getAct23Info"), Json::array({0}));
  EXPECT_EQ(result("getAct23Reward"), Json::array({0, "월간 카드를 먼저 구매해주세요."}));
  setRecord([](Json& r) {
    r["mooncard"] = 2;
    r["ug"] = 0;
    r["ucoin"] = 0;
  });
  // The first claim of a card: the three boxes.
  EXPECT_EQ(result("getAct23Info"), Json::array({3}));
  EXPECT_EQ(result("getAct23Reward"), Json::array({1, Json::array({item(2, 100), item(1, 100000), item(22, 5)})}));
  EXPECT_EQ(result("getAct23Info"), Json::array({2}));
  EXPECT_EQ(result("getAct23Reward"), Json::array({0, "오늘은 이미 월간 카드 보상을 수령하셨습니다."}));
  clock.advanceBy(kDay);
  EXPECT_EQ(result("getAct23Info"), Json::array({1}));
  EXPECT_EQ(result("getAct23Reward"), Json::array({1, Json::array({item(2, 100)})}));
  EXPECT_EQ(gems(), 200);
  EXPECT_EQ(util::toInt(record()["mooncard"]), 0);
  clock.advanceBy(kDay);
  EXPECT_EQ(result("getAct23Info"), Json::array({0})) << "the card's days are used up";
}

TEST_F(ClaimCommands, LimitedPackagesKeepTheirRules) {
  setRecord([](Json& r) {
    r["vip"] = 4;
    r["ug"] = 3000;
  });
  Json info = result("getAct33Info");
  ASSERT_EQ(info[0], 1);
  EXPECT_EQ(info[1], 0);
  EXPECT_EQ(info[2], Json::array({288, 588, 988, 1888}));
  EXPECT_EQ(info[3], (Json{{"sum1", 50}, {"sum2", 30}, {"sum3", 20}, {"sum4", 10}}));
  // The cases share one record and depend on their order: package 0 costs 1888 and leaves 1112,
  // and its repeat is refused with the gems unchanged. VIP 4 is enough for package 0 but not for
  // package 1.
  struct Case {
    Json package;
    const char* refusal;  // null: bought
    double gemsAfter;
  } cases[] = {
      {5, "잘못된 패키지입니다.", 3000},
      {1, "VIP 등급이 부족합니다.", 3000},
      {0, nullptr, 3000 - 1888},
      {0, "이미 구매한 패키지입니다.", 3000 - 1888},
  };
  for (const Case& c : cases) {
    Json r = result("getAct33Reward", Json::array({c.package}));
    if (c.refusal) EXPECT_EQ(r, Json::array({0, c.refusal})) << c.package;
    else EXPECT_EQ(r[0], 1) << c.package << r.dump();
    EXPECT_EQ(gems(), c.gemsAfter) << c.package;
  }
  EXPECT_EQ(result("getAct33Info")[1], 1);
  setRecord([](Json& r) {
    r["vip"] = 5;
    r["ug"] = 1000;
  });
  // 1000 gems are too few for package 4 but buy package 3 for 988, which leaves 12 and lowers its
  // stock from 20 to 19.
  EXPECT_EQ(result("getAct33Reward", Json::array({4})), Json::array({0, "젬이 부족합니다."}));
  Json bought = result("getAct33Reward", Json::array({3}));
  ASSERT_EQ(bought[0], 1);
  EXPECT_EQ(bought[2]["sum3"], 19);
  EXPECT_EQ(gems(), 12);
  // The stock is the whole server's: another player sees it lowered.
  Session other = heroSession(port, "claims2", "다른이");
  EXPECT_EQ(playerCommand(port, other, "getAct33Info", Json::array())[1][3]["sum3"], 19);
}

// ts tells whether a step can be claimed today, v1 how many have been. The steps pay 50, 100 and
// 200, so 100 gems become 450. On the fourth day ts stays 0 because v1 has reached 3.
TEST_F(ClaimCommands, AttendanceOneStepADayAndTheVipPackage) {
  setRecord([](Json& r) {
    r["vip"] = 1;
    r["ug"] = 100;
  });
  EXPECT_EQ(result("getAct35Info")[1], (Json{{"ts", 1}, {"v1", 0}}));
  EXPECT_EQ(result("getAct35Reward2"), Json::array({1, "출석 1회 보상 젬*50 지급"}));
  EXPECT_EQ(result("getAct35Info")[1], (Json{{"ts", 0}, {"v1", 1}}));
  EXPECT_EQ(result("getAct35Reward2"), Json::array({0, "오늘은 이미 출석하셨습니다."}));
  for (const char* text : {"출석 2회 보상 젬*100 지급", "출석 3회 보상 젬*200 지급"}) {
    clock.advanceBy(kDay);
    EXPECT_EQ(result("getAct35Reward2"), Json::array({1, text}));
  }
  clock.advanceBy(kDay);
  EXPECT_EQ(result("getAct35Info")[1], (Json{{"ts", 0}, {"v1", 3}}));
  EXPECT_EQ(result("getAct35Reward2"), Json::array({0, "출석 보상을 모두 받으셨습니다."}));
  EXPECT_EQ(gems(), 100 + 350);
  EXPECT_EQ(result("getAct35Reward1"), Json::array({0, "VIP 등급이 부족합니다."}));
  setRecord([](Json& r) {
    r["vip"] = 2;
    r["ug"] = 88;
  });
  EXPECT_EQ(result("getAct35Reward1"), Json::array({1, Json::array({item(3, 200), item(1, 300000)})}));
  EXPECT_EQ(gems(), 0);
  EXPECT_EQ(result("getAct35Reward1"), Json::array({0, "이미 구매한 패키지입니다."}));
}

TEST_F(ClaimCommands, OnlyTodaysPouchOpensAndOnlyOnce) {
  Json info = result("getAct38Info");
  ASSERT_EQ(info[0], 1);
  EXPECT_EQ(info[2], 220);
  EXPECT_EQ(info[1]["v3"], 0);
  Json r = result("getAct38Reward");
  EXPECT_EQ(r, Json::array({1, 3, Json::array({item(2, 100), item(13, 2)})}));
  EXPECT_EQ(result("getAct38Info")[1]["v3"], 1);
  EXPECT_EQ(result("getAct38Reward"), Json::array({0, "이미 수령한 보상입니다."}));
  clock.advanceBy(5 * kDay);  // day 225: after the last pouch
  EXPECT_EQ(result("getAct38Reward"), Json::array({0, "오늘은 열 수 있는 주머니가 없습니다."}));
}

TEST_F(ClaimCommands, TheGrowthFund) {
  setRecord([](Json& r) {
    r["ug"] = 998;
    r["ulv"] = 25;
  });
  Json info = result("getAct24Info");
  EXPECT_EQ(info[0], 0) << "not bought";
  // Fourteen rungs run from level 15 to 80 in steps of 5, and the amounts rise by 50: 100 + 13 *
  // 50 = 750.
  ASSERT_EQ(info[1].size(), 14u);
  EXPECT_EQ(info[1]["15"], 100);
  EXPECT_EQ(info[1]["80"], 750);
  EXPECT_EQ(result("getAct24Reward", Json::array({15})), Json::array({0, "성장기금을 우선 구매해주세요."}));
  EXPECT_EQ(result("getAct24Buy"), Json::array({0, "젬이 부족합니다."}));
  setRecord([](Json& r) { r["ug"] = 999; });
  EXPECT_EQ(result("getAct24Buy")[0], 1);
  EXPECT_EQ(gems(), 0);
  EXPECT_EQ(result("getAct24Buy"), Json::array({0, "이미 성장기금을 구매하셨습니다."}));
  // Level 0 claims the gift that goes with the purchase and sets ts. 20 is rung (20 - 15) / 5 + 1
  // = 2 and sets v2. 17 lies between two rungs. 85 is above the hero's level as well as the last
  // rung, and its reply shows that the rung is checked before the level.
  struct Case {
    long long level;
    Json reply;
  } cases[] = {
      {0, Json::array({1, Json::array({item(4, 100), item(13, 5)})})},
      {0, Json::array({0, "이미 수령한 보상입니다."})},
      {20, Json::array({1, Json::array({item(2, 150)})})},
      {30, Json::array({0, "레벨 부족"})},
      {17, Json::array({0, "잘못된 보상 단계입니다."})},
      {85, Json::array({0, "잘못된 보상 단계입니다."})},
  };
  for (const Case& c : cases) EXPECT_EQ(result("getAct24Reward", Json::array({c.level})), c.reply) << c.level;
  info = result("getAct24Info");
  ASSERT_EQ(info[0], 1);
  EXPECT_EQ(info[2]["ts"], 1);
  EXPECT_EQ(info[2]["v1"], 0);
  EXPECT_EQ(info[2]["v2"], 1);
  // The purchase took all 999 gems and the gift holds none, so the 150 come from rung 20 alone.
  EXPECT_EQ(gems(), 150);
}

}  // namespace act_claims_commands_test
