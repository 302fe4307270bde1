// The local server's roulettes: free spins before the rare table, its prices
// and daily cap, medals and their exchange, the configured wheel's rising
// price, lamps and rune steps, kept across days and restarts.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/devserver/helpers.h"
#include "util/clock.h"

namespace act_roulette_commands_test {

namespace {

using util::Json;

// Spins are random, so these tests check what must hold for whichever prize comes out: the gem
// balance, the counters and the match between a prize and its sector. The fixture starts a local
// server on a manual clock with one hero. Gems are written straight into the player's record,
// commands are sent as that player, and the record and bag are read back from the server's state.
// Each test runs on one balance from start to end, so its expected numbers depend on the spins
// made before.
class RouletteCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = dstest::memoryOptions();
    o.clock = &clock;
    startWith(o);
    s = dstest::heroSession(port, "roulette", "룰렛왕");
  }
  // Returns the command's own reply, whose first element is 1 or, with a refusal text after it, 0.
  Json call(const std::string& func, const Json& params = Json::array()) {
    return dstest::playerCommand(port, s, func, params)[1];
  }
  void set(const char* k, double v) {
    server->state().updatePlayer(s.uid, [&](Json& r) { r[k] = v; });
  }
  double get(const char* k) { return util::toNumber((*server->state().player(s.uid))[k]); }
  // The bag is stored as JSON text with its counts keyed by the item id written as a string, and a
  // player without a bag is read as an empty object.
  double items(long long id) {
    Json bag = util::parseOrDiscarded(server->state().data(s.uid, "bag").value_or("{}"));
    return util::toNumber(util::field(bag["items"], std::to_string(id).c_str()));
  }
  util::ManualClock clock;
  dstest::Session s;
};

TEST_F(RouletteCommands, FreeSpinsComeFirstThenTheRareTableForGems) {
  set("ug", 2300);
  Json info = call("getAct13Info");
  ASSERT_EQ(info[0], 1);
  EXPECT_EQ(info[1], 0);
  EXPECT_EQ(info[4], 2) << "two free spins a day";
  // There are gems enough for both rare commands here, so the unused free spins are the sole
  // reason for the refusals.
  EXPECT_EQ(call("getAct13Vip"), Json::array({0, "무료 횟수를 먼저 소진하세요!"}));
  EXPECT_EQ(call("getAct13Vip10"), Json::array({0, "무료 횟수를 먼저 소진하세요!"}));
  // The free wheel's prizes by sector.
  const std::map<long long, std::pair<long long, long long>> freeWheel = {
      {1, {1, 100000}}, {2, {12, 2}}, {3, {11, 1}}, {4, {13, 1}}, {5, {4, 1}}, {6, {8, 50}}};
  for (int i = 0; i < 2; ++i) {
    Json r = call("getAct13Free");
    ASSERT_EQ(r[0], 1) << r.dump();
    ASSERT_EQ(r[1].size(), 1u);
    // The reply names the sector it stopped at, and the prize is looked up by it. A sector outside
    // 1 to 6 makes at() throw and fails the test.
    const auto& want = freeWheel.at(util::toInt(r[2]));
    EXPECT_EQ(r[1][0]["itemid"], want.first);
    EXPECT_EQ(r[1][0]["count"], want.second);
  }
  EXPECT_EQ(call("getAct13Free"), Json::array({0, "무료 룰렛 횟수를 모두 사용했습니다."}));
  EXPECT_EQ(get("ug"), 2300) << "free spins cost nothing";

  Json one = call("getAct13Vip");
  ASSERT_EQ(one[0], 1);
  EXPECT_EQ(get("ug"), 2100);
  // Read after the single spin, so that stones won by it don't count towards the ten-spin.
  const double stones = items(3);
  Json ten = call("getAct13Vip10");
  ASSERT_EQ(ten[0], 1);
  ASSERT_EQ(ten[1].size(), 10u);
  // The ten-spin costs 1900: 2300 - 200 - 1900 = 200, too little for the second one tried below.
  EXPECT_EQ(get("ug"), 200);
  double listed = 0;
  for (const Json& e : ten[1])
    if (e["itemid"] == 3) listed += util::toNumber(e["count"]);
  EXPECT_EQ(items(3), stones + listed + 100) << "the bonus of 100 stones beyond the list";
  EXPECT_EQ(call("getAct13Vip10"), Json::array({0, "젬이 부족합니다."}));
  info = call("getAct13Info");
  // The ten-spin is not counted among the single ones.
  EXPECT_EQ(info[2], 1) << "one rare single spin";
  EXPECT_EQ(info[3], 2 + 1 + 11) << "a medal a spin, eleven for the ten-spin";
}

TEST_F(RouletteCommands, TheRareTableStopsAtTenSingleSpinsADay) {
  set("ug", 5000);
  // Both free spins must be used up before the rare table opens, and they bring the first two
  // medals.
  call("getAct13Free");
  call("getAct13Free");
  for (int i = 0; i < 10; ++i) ASSERT_EQ(call("getAct13Vip")[0], 1) << i;
  EXPECT_EQ(call("getAct13Vip"), Json::array({0, "오늘의 레어 테이블 횟수를 모두 사용했습니다."}));
  // Ten spins at 200 took 2000. The refused eleventh took nothing, though 3000 gems were left to
  // pay for it.
  EXPECT_EQ(get("ug"), 3000);
  clock.advanceBy(86400);
  Json info = call("getAct13Info");
  EXPECT_EQ(info[1], 0);
  EXPECT_EQ(info[2], 0);
  EXPECT_EQ(info[3], 12) << "medals last across days";
}

TEST_F(RouletteCommands, MedalsBuyTheFourRowsByTheirCost) {
  set("ug", 5000);
  call("getAct13Free");
  call("getAct13Free");
  call("getAct13Vip10");
  call("getAct13Vip10");  // 2 + 22 medals
  const struct {
    long long cost;
    Json reply;
  } cases[] = {
      {3, Json::array({0, "교환할 수 없는 항목입니다."})},
      {10, Json::array({1, Json::array({{{"itemid", 10}, {"count", 5}}})})},
      {30, Json::array({0, "룰렛 메달이 부족합니다."})},
      {10, Json::array({1, Json::array({{{"itemid", 10}, {"count", 5}}})})},
  };
  // The cases draw on one balance, so their order matters: 3 is no row's cost, 10 leaves 14 of the
  // 24 medals, 30 is then too much, and another 10 leaves 4.
  for (const auto& c : cases) EXPECT_EQ(call("Act13changexz", Json::array({c.cost})), c.reply) << c.cost;
  EXPECT_EQ(call("getAct13Info")[3], 4);
}

TEST_F(RouletteCommands, TheRuneWheelsPriceRisesAndItsLampsGoRound) {
  Json cfg = call("getAct2001Cfg");
  ASSERT_EQ(cfg[0], 1);
  // Each sector its own prize, so that a prize names the sector the wheel stops at.
  std::set<Json> prizes;
  for (int i = 1; i <= 6; ++i) prizes.insert(cfg[1][std::to_string(i)]);
  EXPECT_EQ(prizes.size(), 6u);
  set("ug", 1000);
  Json u = call("getAct2001Info")[1];
  EXPECT_EQ(u, Json({{"v1", 0}, {"v2", 1}, {"v3", 0}, {"v4", 0}, {"v5", 0}}));
  const double prices[] = {0, 50, 100, 150, 200, 200};
  double gems = 1000;
  for (int spin = 1; spin <= 7; ++spin) {
    Json r = call("getAct2001Reward");
    ASSERT_EQ(r[0], 1) << spin;
    // The first spin is free and the price climbs by 50 up to 200. The seventh lies past the end
    // of the table, hence the fixed 200; all seven cost 900.
    gems -= spin <= 6 ? prices[spin - 1] : 200;
    EXPECT_EQ(get("ug"), gems) << spin;
    EXPECT_EQ(r[1].size(), spin == 6 ? 2u : 1u) << "the sixth lamp doubles the prize";
    EXPECT_EQ(prizes.count(r[1][0]), 1u) << "a prize of the map: " << r[1][0];
    u = call("getAct2001Info")[1];
    // v1 counts the lit lamps: 1 to 6, then 0 on the seventh spin.
    EXPECT_EQ(u["v1"], spin % 7) << "the spin after a full ring puts the lamps out";
  }
  // Seven spins of five fragments: steps of 10 and 20 completed, 5 towards 30.
  EXPECT_EQ(u["v4"], 2);
  EXPECT_EQ(u["v3"], 5);
  set("ug", 100);
  // The price still stands at 200, so 100 gems can't pay, and the refusal must leave them
  // untouched.
  EXPECT_EQ(call("getAct2001Reward"), Json::array({0, "젬이 부족합니다."}));
  EXPECT_EQ(get("ug"), 100);
  // A new day: a free spin again and the price back at its first step.
  clock.advanceBy(86400);
  u = call("getAct2001Info")[1];
  EXPECT_EQ(u["v2"], 1);
  EXPECT_EQ(u["v5"], 0);
  // The completed steps outlast the day, unlike the free spin and the price.
  EXPECT_EQ(u["v4"], 2);
}

}  // namespace

}  // namespace act_roulette_commands_test
