// The local server's rules for the hero's progression: rune buys and their
// prices, fuses and exchanges; the advanced class from the choice through the
// missions, the claim, the stars, the class-skill grades and the class change;
// element power's caps, free and gem researches and the crystal exchange.
#include <functional>

#include "devserver/hero/progression.h"
#include "tests/devserver/helpers.h"

namespace progression_commands_test {

using namespace dstest;

namespace {

long long n(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }

class ProgressionTest : public DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    s = heroSession(port, "progress", "성장");
  }
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  void edit(const std::function<void(Json&)>& f) { server->state().updatePlayer(s.uid, f); }
  Json record() { return *server->state().player(s.uid); }
  long long item(long long id) {
    Json bag = result("getBag");
    for (const Json& r : bag[2])
      if (n(r, "itemid") == id) return n(r, "count");
    return 0;
  }
  // Sets a stack in the stored bag directly, as a scene for a rule.
  void setItem(long long id, long long count) {
    Json b = Json::parse(*server->state().data(s.uid, "bag"));
    b["items"][std::to_string(id)] = count;
    server->state().setData(s.uid, "bag", b.dump());
  }
  Session s;
};

TEST_F(ProgressionTest, RuneBuysChargeTheFirstTenBuyLessAndCreditElevenRunes) {
  edit([](Json& r) { r["ug"] = 10000; });
  Json info = result("getFuwenInfo");
  EXPECT_EQ(info[1], 0);
  EXPECT_EQ(info[2], 0);
  struct Case {
    const char* func;
    long long gemsAfter;
    size_t runes;
  } cases[] = {
      {"buyFuwenOnce", 10000, 1},  // the day's first single buy is free
      {"buyFuwenOnce", 9720, 1},   // then 280
      {"buyFuwenTen", 8220, 11},   // the first ten-buy 1500
      {"buyFuwenTen", 5720, 11},   // then 2500
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.func);
    Json r = result(c.func);
    ASSERT_EQ(r[1].size(), c.runes);
    for (const Json& e : r[1]) EXPECT_EQ(n(e, "itemid") / 1000, 1) << "a warrior's rune";
    EXPECT_EQ(n(record(), "ug"), c.gemsAfter);
  }
  // The extra rune of a ten-buy is of grade 3 or better.
  edit([](Json& r) { r["ug"] = 2499; });
  Json refused = playerCommand(port, s, "buyFuwenTen");
  ASSERT_EQ(refused[1][0], 0);
  EXPECT_EQ(n(record(), "ug"), 2499);
  info = result("getFuwenInfo");
  EXPECT_EQ(info[1], 2);
  EXPECT_EQ(info[2], 2);
}

TEST_F(ProgressionTest, FusingTakesTheRunesAndExchangingSpendsShards) {
  setItem(1012, 5);
  setItem(1015, 2);
  EXPECT_EQ(result("getFuwenByLevel", Json::array({2})), Json::array({1, Json::array({1012, 1012, 1012, 1012, 1012})}));
  EXPECT_EQ(result("getFuwenByLevel", Json::array({3}))[1], Json::array());
  // Five grade-2 runes always fuse (20% a rune); the new rune teaches the same skill one grade up.
  Json fused = result("upgradeFuwen1", Json::array({"1012,1012,1012,1012,1012"}));
  ASSERT_EQ(fused[0], 1);
  EXPECT_EQ(n(fused[1][0], "itemid"), 1013);
  EXPECT_EQ(item(1012), 0);
  EXPECT_EQ(item(1013), 1);
  // Grade 5 turns into 250 shards a rune.
  Json shards = result("upgradeFuwen1", Json::array({"1015,1015"}));
  ASSERT_EQ(shards[0], 2);
  EXPECT_EQ(shards[1][0], Json({{"itemid", 9}, {"count", 500}}));
  EXPECT_EQ(shards[2], 500);
  for (const Json& bad : {Json::array({"1013,1014"}), Json::array({"1015"}), Json::array({""})})
    EXPECT_EQ(playerCommand(port, s, "upgradeFuwen1", bad)[1][0], 0) << bad.dump();
  // A grade-4 rune costs 750 shards: refused with 500, bought with 800.
  EXPECT_EQ(playerCommand(port, s, "exchangeFuwen", Json::array({1014}))[1][0], 0);
  setItem(9, 800);
  Json ex = result("exchangeFuwen", Json::array({1014}));
  EXPECT_EQ(ex[1], Json::array({{{"itemid", 9}, {"count", 750}}, {{"itemid", 1014}, {"count", 1}}}));
  EXPECT_EQ(ex[2], 50);
  EXPECT_EQ(playerCommand(port, s, "exchangeFuwen", Json::array({1011}))[1][0], 0) << "grade 1 is not exchanged";
}

TEST_F(ProgressionTest, TheAdvancedClassFromTheChoiceToTheChange) {
  edit([](Json& r) { r["ulv"] = 80; });
  EXPECT_EQ(result("getUserSeniorTask1"), Json::array({2}));
  Json task = result("setSeniorTask", Json::array({2}));
  EXPECT_EQ(task[1], Json({{"senior", 5}, {"task1", 0}, {"task2", 0}, {"task3", 0}}));
  EXPECT_EQ(result("getUserSeniorTask1")[0], 1);
  EXPECT_EQ(playerCommand(port, s, "getSeniorTask")[1][0], 0) << "missions not done";
  EXPECT_EQ(result("resetSeniorTask"), Json::array({1}));
  EXPECT_EQ(result("getUserSeniorTask1"), Json::array({2}));
  result("setSeniorTask", Json::array({1}));
  // Dismantling counts its points toward the second mission.
  Json b = Json::parse(*server->state().data(s.uid, "bag"));
  Json spare = b["equips"][0];
  long long eid = n(b, "nextEid");
  spare["eid"] = eid;
  spare["euser"] = 0;
  spare["lock"] = 0;
  b["equips"].push_back(spare);
  b["nextEid"] = eid + 1;
  server->state().setData(s.uid, "bag", b.dump());
  Json melt = result("delEquipnew", Json::array({std::to_string(eid)}));
  EXPECT_GT(n(record()["seniortask"], "task2"), 0);
  EXPECT_EQ(n(record()["seniortask"], "task2"), melt[1].get<long long>());
  edit([](Json& r) { r["seniortask"] = {{"senior", 4}, {"task1", 95}, {"task2", 30000}, {"task3", 1}}; });
  Json claim = result("getSeniorTask");
  EXPECT_EQ(claim[2], 4);
  EXPECT_EQ(n(record(), "senior"), 4);
  Json skills = result("getUserSeniorSkill")[1];
  ASSERT_EQ(skills, Json::array({401, 402, 403, 404, 405}));
  // 0 stars: a star needs 500 experience.
  edit([](Json& r) { r["seniorexp"] = 499; });
  EXPECT_EQ(playerCommand(port, s, "upgradeSeniorStar", Json::array({401}))[1][0], 0);
  edit([](Json& r) { r["seniorexp"] = 600; });
  Json star = result("upgradeSeniorStar", Json::array({401}));
  EXPECT_EQ(star[1], 1);
  EXPECT_EQ(playerCommand(port, s, "upgradeSeniorStar", Json::array({401}))[1][0], 0) << "chosen already";
  EXPECT_EQ(result("getEquip")[1]["seniorskill"], "401");
  // Five stars with 9000: grade 1 costs 300 of the 1000 beyond 8000.
  edit([](Json& r) {
    r["seniorstar"] = 5;
    r["seniorexp"] = 9000;
    r["seniorskill"] = Json::array({401, 402, 403, 404, 405});
  });
  long long before = n(record(), "zhanli");
  Json up = result("upgradeSeniorSkill", Json::array({402}));
  ASSERT_EQ(up.size(), 6u);
  EXPECT_EQ(n(record(), "seniorexp"), 8700);
  EXPECT_GT(up[5].get<long long>(), before);
  EXPECT_EQ(result("getUserSeniorSkill")[1][1], 4021);
  EXPECT_EQ(result("getEquip")[1]["seniorskill"], "401,4021,403,404,405");
  // The change: the job's other class, as many of its skills as stars, 1000 gems.
  edit([](Json& r) { r["ug"] = 999; });
  Json five = Json::array({"501,502,503,504,505"});
  EXPECT_EQ(playerCommand(port, s, "changeUserSenior", five)[1], Json::array({0, "젬 부족"}));
  edit([](Json& r) { r["ug"] = 1500; });
  EXPECT_EQ(playerCommand(port, s, "changeUserSenior", Json::array({"501,502"}))[1][0], 0) << "two of five";
  EXPECT_EQ(playerCommand(port, s, "changeUserSenior", Json::array({"401,402,403,404,405"}))[1][0], 0);
  Json change = result("changeUserSenior", five);
  ASSERT_EQ(change.size(), 9u);
  EXPECT_EQ(change[1], 5);
  EXPECT_EQ(change[2], 9000) << "the spent experience comes back";
  EXPECT_EQ(change[3], Json::array({501, 502, 503, 504, 505}));
  EXPECT_EQ(n(record(), "ug"), 500);
}

TEST_F(ProgressionTest, ElementLevelsFollowTheCapsAndResearchFollowsItsLadder) {
  setItem(51, 100000);
  setItem(53, 100000);
  edit([](Json& r) {
    r["ucoin"] = 100000000;
    r["ulv"] = 35;
  });
  // Level 35: fire up to 10, wind up to 5.
  struct Case {
    int element;
    int cap;
  } cases[] = {{1, 10}, {3, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.element);
    for (int lv = 1; lv <= c.cap; ++lv) result("upgradeElement", Json::array({c.element}));
    EXPECT_EQ(playerCommand(port, s, "upgradeElement", Json::array({c.element}))[1],
              Json::array({0, "이미 최고 레벨입니다"}));
  }
  EXPECT_EQ(result("getEquip")[1]["element"], "10010,20000,30005,40000");
  EXPECT_EQ(playerCommand(port, s, "upgradeElement", Json::array({2}))[1], Json::array({0, "승급 재료 부족"}));
  // VIP 0: three free researches a day.
  EXPECT_EQ(result("getMyElement"), Json::array({1, 0, 0}));
  for (int i = 0; i < 3; ++i) {
    Json r = result("researchElement", Json::array({1}));
    EXPECT_EQ(r[1].size(), 1u);
  }
  EXPECT_EQ(playerCommand(port, s, "researchElement", Json::array({1}))[1], Json::array({0, "연구 횟수 부족"}));
  // Gem researches: 100, 100, 200 ...; too few gems is refused and costs nothing.
  edit([](Json& r) { r["ug"] = 250; });
  result("researchElement", Json::array({2}));
  result("researchElement", Json::array({2}));
  EXPECT_EQ(n(record(), "ug"), 50);
  EXPECT_EQ(playerCommand(port, s, "researchElement", Json::array({2}))[1], Json::array({0, "젬 부족"}));
  EXPECT_EQ(n(record(), "ug"), 50);
  EXPECT_EQ(result("getMyElement"), Json::array({1, 3, 2}));
  // 5000 crystals become 2500 of another element; exactly 5000 leaves 0.
  setItem(52, 5000);
  long long water = item(54);
  EXPECT_EQ(result("changeElement", Json::array({52, 54}))[0], 1);
  EXPECT_EQ(item(52), 0);
  EXPECT_EQ(item(54), water + 2500);
  EXPECT_EQ(playerCommand(port, s, "changeElement", Json::array({52, 54}))[1], Json::array({0, "현재 결정 부족"}));
}

TEST(SeniorMissionCount, OnlyARunningChoiceCounts) {
  struct Case {
    const char* what;
    Json record;
    int mission;
    Json task1;  // the first mission's progress after one count; null: no task
  } cases[] = {
      {"missions running", {{"senior", 0}, {"seniortask", {{"senior", 4}, {"task1", 79}}}}, 1, 80},
      {"another mission", {{"senior", 0}, {"seniortask", {{"senior", 4}, {"task1", 79}}}}, 2, 79},
      {"no choice", {{"senior", 0}}, 1, nullptr},
      {"a class already", {{"senior", 4}, {"seniortask", {{"senior", 4}, {"task1", 3}}}}, 1, 3},
      {"a mission out of range", {{"senior", 0}, {"seniortask", {{"senior", 4}, {"task1", 3}}}}, 4, 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    devserver::countSeniorMission(c.record, c.mission, 1);
    if (c.task1.is_null())
      EXPECT_FALSE(c.record.contains("seniortask"));
    else
      EXPECT_EQ(n(c.record["seniortask"], "task1"), c.task1.get<long long>());
  }
}

}  // namespace

}  // namespace progression_commands_test
