// The local server's manor: constructions and trainings that end on its
// clock and survive a restart, materials, gold and gems charged by its own
// tables and the time left (never the client's figure), the refusals, and
// mining with a partner: who may go, the recall without yield, the yield.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/core/core_fixture.h"
#include "tests/devserver/helpers.h"
#include "devserver/manor/manor_state.h"
#include "devserver/state.h"
#include "util/clock.h"

namespace server_rules_test {

using namespace dstest;

namespace {

// Reads one field of a reply or record as a 64-bit integer, so that expectations compare plain
// numbers instead of Json values.
long long n(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }

// Runs the server on a hand-moved clock and a state folder of its own. Time passes only where a
// test advances the clock, so the seconds left can be expected exactly.
class ManorServer : public DevServerTest {
 protected:
  void SetUp() override { start(); }
  // The server ends before its folder is deleted. It was also given a pointer to clock, a member
  // of this class, which is gone before the inherited members are destroyed.
  void TearDown() override {
    server.reset();
    std::filesystem::remove_all(dir);
  }
  // Serves as the first start and as a restart: the running server is destroyed, then a new one
  // opens the same folder with the same clock, so neither the state nor the time goes back.
  void start() {
    server.reset();
    devserver::Options o = memoryOptions();
    o.clock = &clock;
    o.stateDir = dir;
    startWith(o);
  }
  // The envelope must be [1, reply]; only the reply is returned. A refusal by the game's rules is
  // a reply of [0, text] inside a good envelope, so it passes this check and is left to the
  // caller.
  Json send(const Session& s, const std::string& func, const Json& params = Json::array()) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  // Sets level, gold and gems straight in the player's record. The balances expected later, such
  // as 950000 gold or 990 gems, count down from these figures.
  Session hero(int level = 40) {
    Session s = heroSession(port, "lord", "영주");
    server->state().updatePlayer(s.uid, [level](Json& r) {
      r["ulv"] = level;
      r["ucoin"] = 1000000;
      r["ug"] = 1000;
    });
    return s;
  }
  // Hands m over as the whole manor text; nothing of an earlier manor, such as a running
  // construction, is merged in.
  void setManor(const Session& s, const Json& m) { server->state().setData(s.uid, "manor", m.dump()); }
  // Sets the count of an item, it does not add to it. The getBag call comes first because the
  // stored bag is dereferenced unchecked and so has to exist by then.
  void setItem(const Session& s, long long id, long long count) {
    send(s, "getBag");
    Json b = Json::parse(*server->state().data(s.uid, "bag"));
    b["items"][std::to_string(id)] = count;
    server->state().setData(s.uid, "bag", b.dump());
  }
  // Asks through getBag, as a client would. An item without a row counts as 0.
  long long item(const Session& s, long long id) {
    const Json bag = send(s, "getBag");
    for (const Json& r : bag[2])
      if (n(r, "itemid") == id) return n(r, "count");
    return 0;
  }
  Json record(const Session& s) { return server->state().player(s.uid).value(); }
  std::string dir = coretest::scratchDir("manor-server");
  util::ManualClock clock;
};

TEST(ManorSpeedUpPrice, TenGemsForEachStartedSixMinutesAtMost1500) {
  // Both sides of each step: 360 s is one block and costs 10, 361 s starts a second and costs 20.
  // 53999 s starts the 150th block, which is already 1500; 200000 s would start 556 blocks, or
  // 5560 gems, and is held at 1500.
  const std::pair<long long, long long> cases[] = {{0, 0},      {1, 10},     {360, 10},   {361, 20},
                                                   {3600, 100}, {53999, 1500}, {54000, 1500}, {200000, 1500}};
  for (auto [seconds, gems] : cases) EXPECT_EQ(devserver::manorSpeedUpPrice(seconds), gems) << seconds;
}

TEST_F(ManorServer, AnUpgradeTakesTheTablesMaterialsAndEndsOnTheClockAcrossARestart) {
  Session s = hero();
  setManor(s, {{"build1", 2}, {"build2", 1}});
  setItem(s, 81, 100);
  setItem(s, 82, 100);
  Json r = send(s, "upBuildOther", Json::array({2}));
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(n(r[1], "building"), 2);
  EXPECT_EQ(n(r[1], "ts"), 240);  // cfg_build 2, level 2
  ASSERT_EQ(r[2].size(), 2u);
  // The upgrade took 40 of item 81 and 32 of item 82 from the 100 of each.
  EXPECT_EQ(item(s, 81), 60);
  EXPECT_EQ(item(s, 82), 68);
  // One construction at a time.
  EXPECT_EQ(send(s, "upBuild1")[0], 0);

  clock.advanceBy(100);
  start();  // the state is in the database
  // Logs in again to get a session of the new server; the one from before the restart is not used
  // further.
  s = loginOne(port, "lord");
  Json info = send(s, "getMyBuildInfo")[1];
  EXPECT_EQ(n(info, "ts"), 140);
  EXPECT_EQ(n(info, "build2"), 1);
  // 100 s before the restart and 140 s after it make up the full 240 s. Asking for the state at
  // that very second already shows the new level; no other request completes the building.
  clock.advanceBy(140);
  info = send(s, "getMyBuildInfo")[1];
  EXPECT_EQ(n(info, "build2"), 2);
  EXPECT_EQ(n(info, "building"), 0);
}

TEST_F(ManorServer, UpgradesAreRefusedByTheirRules) {
  Session s = hero();
  // Ample materials, so that none of the cases below can be refused for want of them.
  setItem(s, 81, 1000);
  setItem(s, 82, 1000);
  setItem(s, 83, 1000);
  struct Case {
    const char* what;
    Json manor;
    const char* func;
    Json params;
    const char* text;
  } cases[] = {
      {"above the castle's level", {{"build1", 2}, {"build3", 2}}, "upBuildOther", Json::array({3}), "메인성 레벨을 먼저 올려주세요."},
      {"the training ground before castle level 4", {{"build1", 3}}, "upBuildOther", Json::array({4}), "메인성 4레벨 개방"},
      {"the mine before castle level 6", {{"build1", 5}}, "upBuildOther", Json::array({5}), "메인성 6레벨 개방"},
      {"the castle at level 10", {{"build1", 10}}, "upBuild1", Json::array(), "이미 최고 레벨입니다."},
  };
  for (const auto& c : cases) {
    // Each case brings its own manor, so none depends on the one before.
    setManor(s, c.manor);
    Json r = send(s, c.func, c.params);
    EXPECT_EQ(r, Json::array({0, c.text})) << c.what;
  }
  setManor(s, {{"build1", 1}});
  // Only item 81 is cut to 5; the other two keep their 1000.
  setItem(s, 81, 5);
  EXPECT_EQ(send(s, "upBuild1"), Json::array({0, "재료가 부족합니다."}));
  EXPECT_EQ(item(s, 81), 5) << "nothing taken";
}

TEST_F(ManorServer, ASpeedUpIsPricedFromTheTimeLeftAndNeedsTheGems) {
  Session s = hero();
  // buildEnd is a point in time on the server's clock, not a duration. Of the 2160 s, 360 are left
  // after the advance below, the last second at which 10 gems are enough.
  setManor(s, {{"build1", 6}, {"building", 1}, {"buildEnd", static_cast<long long>(clock.now()) + 2160}});
  clock.advanceBy(1800);  // 360 s left: 10 gems
  Json r = send(s, "quickBuilding");
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(n(r[1], "build1"), 7);
  EXPECT_EQ(r[2], 10);
  EXPECT_EQ(n(record(s), "ug"), 990);
  // The first speed-up ended the construction, so a repeat finds nothing to charge for.
  EXPECT_EQ(send(s, "quickBuilding"), Json::array({0, "가속할 건축이 없습니다."}));

  // 36000 s are 100 blocks, so 1000 gems, and the player gets one fewer.
  setManor(s, {{"build1", 6}, {"building", 1}, {"buildEnd", static_cast<long long>(clock.now()) + 36000}});
  server->state().updatePlayer(s.uid, [](Json& p) { p["ug"] = 999; });  // 1000 needed
  EXPECT_EQ(send(s, "quickBuilding"), Json::array({0, "젬이 부족합니다."}));
  EXPECT_EQ(n(record(s), "ug"), 999);
}

TEST_F(ManorServer, ResearchNeedsItsPrerequisiteAndTheTrainingGroundsLevelAndShowsInGetEquip) {
  Session s = hero();
  setManor(s, {{"build1", 6}, {"build4", 1}});
  EXPECT_EQ(send(s, "upBuildSkill", Json::array({2})), Json::array({0, "이전 스킬 습득 필요 강철 단련+1"}));
  EXPECT_EQ(send(s, "upBuildSkill", Json::array({4})), Json::array({0, "훈련장 레벨이 부족합니다."}));
  Json r = send(s, "upBuildSkill", Json::array({1}));
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(r[2], 50000);
  EXPECT_EQ(r[3], 0);
  EXPECT_EQ(n(r[1], "build4id"), 1);
  EXPECT_EQ(n(r[1], "build4ts"), 300);
  EXPECT_EQ(n(record(s), "ucoin"), 950000);
  EXPECT_EQ(send(s, "upBuildSkill", Json::array({1})), Json::array({0, "이미 훈련 중인 연구가 있습니다."}));
  // The 300 s end exactly here. The finished level shows up in getEquip as "skill|level", with a
  // comma between skills.
  clock.advanceBy(300);
  EXPECT_EQ(send(s, "getEquip")[1]["research"], "1|1");
  // At the training ground's level the research stops.
  EXPECT_EQ(send(s, "upBuildSkill", Json::array({1})), Json::array({0, "최고 스킬 레벨에 도달했습니다."}));
  // The speed-up ends a training at once.
  setManor(s, {{"build1", 6}, {"build4", 2}, {"research", {{"1", 1}}}});
  // Skill 1 at level 1 is stored directly, which meets the prerequisite that refused skill 2
  // above.
  ASSERT_EQ(send(s, "upBuildSkill", Json::array({2}))[0], 1);
  r = send(s, "quickBuild4");
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(r[2], 10);  // 300 s left
  EXPECT_EQ(send(s, "getEquip")[1]["research"], "1|1,2|1");
}

TEST_F(ManorServer, MiningWithAPartnerRecallSpeedUpAndCollection) {
  Session s = hero();
  setManor(s, {{"build1", 6}, {"build5", 1}});
  send(s, "getPartner");
  struct Case {
    const char* what;
    // Partner id, then 1 to send or 0 to call back, then the vein.
    Json params;
    const char* text;
  } refused[] = {
      {"a partner the player lacks", Json::array({999, 1, 1}), "용병을 찾을 수 없습니다."},
      {"the rare vein below mine level 6", Json::array({101, 1, 2}), "광산 6레벨 개방"},
      {"no such vein", Json::array({101, 1, 3}), "잘못된 광맥입니다."},
      {"a recall of nobody", Json::array({101, 0, 1}), "채광 중인 용병이 아닙니다."},
  };
  for (const auto& c : refused) EXPECT_EQ(send(s, "setPartnerBuild", c.params), Json::array({0, c.text})) << c.what;

  ASSERT_EQ(send(s, "setPartnerBuild", Json::array({101, 1, 1}))[0], 1);
  EXPECT_EQ(send(s, "getEquip")[1]["partnerbuild"], 101);
  EXPECT_EQ(send(s, "setPartnerBuild", Json::array({102, 1, 1})), Json::array({0, "최대 1명의 용병 채광 가능"}));
  EXPECT_EQ(send(s, "getPartnerBuild"), Json::array({0, "채굴이 아직 끝나지 않았습니다."}));
  // Called back: nothing mined, both veins free.
  Json r = send(s, "setPartnerBuild", Json::array({101, 0, 1}));
  ASSERT_EQ(r[0], 1);
  EXPECT_EQ(n(r[1], "build5type"), 0);
  EXPECT_EQ(item(s, 83), 0);

  // A finished mining: ore and the warrior's enhancement stones.
  ASSERT_EQ(send(s, "setPartnerBuild", Json::array({101, 1, 1}))[0], 1);
  clock.advanceBy(3600);
  Json info = send(s, "getMyBuildInfo")[1];
  // A finished mining keeps its vein in build5type with no time left until it is collected; that
  // tells it from an idle mine, where build5type is 0.
  EXPECT_EQ(n(info, "build5type"), 1);
  EXPECT_EQ(n(info, "build5ts"), 0);
  r = send(s, "getPartnerBuild");
  ASSERT_EQ(r[0], 1) << r.dump();
  ASSERT_EQ(r[2].size(), 2u);
  EXPECT_EQ(n(r[2][0], "itemid"), 83);
  EXPECT_EQ(n(r[2][1], "itemid"), 3);
  // The bag held no ore after the recall, so its whole count must equal the yield reported.
  EXPECT_EQ(item(s, 83), n(r[2][0], "count"));
  EXPECT_EQ(n(r[1], "build5type"), 0);
  EXPECT_EQ(send(s, "getPartnerBuild"), Json::array({0, "채굴 중인 광산이 없습니다."}));

  // The speed-up grants the yield at once for the price of the time left.
  ASSERT_EQ(send(s, "setPartnerBuild", Json::array({103, 1, 1}))[0], 1);
  // Read after the dispatch, so that the differences below come from the speed-up alone.
  const long long gems = n(record(s), "ug"), gold = n(record(s), "ucoin");
  r = send(s, "quickBuild5");
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(r[3], 100);  // an hour left
  EXPECT_EQ(n(record(s), "ug"), gems - 100);
  EXPECT_EQ(n(r[2][1], "itemid"), 1);  // the mage's gold
  // Item 1 is gold: it is credited to ucoin, by the count the reply names.
  EXPECT_EQ(n(record(s), "ucoin"), gold + n(r[2][1], "count"));
}

TEST_F(ManorServer, TheFightingPartnerStaysHome) {
  Session s = hero();
  setManor(s, {{"build1", 6}, {"build5", 1}});
  send(s, "getPartner");
  // Partner 102 is put into the fight first; the same partner is then refused for the mine.
  ASSERT_EQ(send(s, "setPartner", Json::array({102, 1}))[0], 1);
  EXPECT_EQ(send(s, "setPartnerBuild", Json::array({102, 1, 1})), Json::array({0, "출전중, 채광불가"}));
}

}  // namespace

}  // namespace server_rules_test
