// The competitions on the server's own schedule: the cross-server queue and
// its season points, team battles with their gems and guards, the faction
// war's revive ladder, treasury, notice and seat contests.
#include "devserver/arena/seasons.h"
#include "devserver/server_context.h"
#include <set>

#include "tests/devserver/helpers.h"
#include "util/clock.h"

namespace seasons_commands_test {

using namespace dstest;

namespace {

class SeasonsTest : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    o.clock = &clock;
    o.battleSeed = 3;
    startWith(o);
  }
  Json call(const Session& s, const std::string& func, const Json& params = Json::array()) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  void setRecord(const Session& s, const std::function<void(Json&)>& f) {
    server->state().updatePlayer(s.uid, f);
  }
  double gems(const Session& s) { return util::toNumber(server->state().player(s.uid)->at("ug")); }
  util::ManualClock clock;
};

TEST_F(SeasonsTest, TheCrossServerQueueMatchesAfterItsWaitAndMovesThePoints) {
  Session s = heroSession(port, "cross", "원정대");
  EXPECT_EQ(call(s, "getUserCbBattle")[0], 0);  // not queued
  EXPECT_EQ(call(s, "matchcb"), Json::array({1}));
  clock.advanceBy(10);
  Json wait = call(s, "getUserCbBattle");
  ASSERT_EQ(wait[0], 2) << wait.dump();
  EXPECT_EQ(wait[1]["nts"].get<long long>() - wait[1]["ts"].get<long long>(), 10);
  EXPECT_EQ(wait[1]["rank"], 2000);
  // Queued again while queued: the same wait goes on.
  EXPECT_EQ(call(s, "matchcb"), Json::array({1}));
  clock.advanceBy(20);
  Json match = call(s, "getUserCbBattle");
  ASSERT_EQ(match[0], 1) << match.dump();
  for (const char* f : {"ujob2", "sex2", "senior2", "ulv2", "uname2", "db2", "rank2", "rank", "logid"})
    EXPECT_TRUE(match[1].contains(f)) << f;
  Json log = call(s, "getMyCbLog", Json::array({match[1]["logid"]}));
  ASSERT_EQ(log[0], 1);
  Json list = call(s, "getMyCbList");
  ASSERT_EQ(list[1].size(), 1u);
  const Json& rec = list[1][0];
  long long points = rec["ret"] == 1 ? 2000 + 20 : 2000 - 10;
  Json info = devserver::crossBattleInfo(server->state(), static_cast<long long>(clock.now()), s.uid);
  EXPECT_EQ(info["rank"], points);
  EXPECT_EQ(info["times"], 1);
  EXPECT_EQ(info["active"], 0);
  EXPECT_EQ(info["logid"], info["maxlogid"]);  // the list was read
  EXPECT_GT(info["index"].get<long long>(), 0);
  Json top = call(s, "getCbRankTop10");
  ASSERT_EQ(top[1].size(), 10u);
  for (size_t i = 1; i < top[1].size(); ++i) EXPECT_GE(top[1][i - 1]["rank"], top[1][i]["rank"]);
  EXPECT_FALSE(call(s, "getCfgCbGift")[1].empty());
}

TEST_F(SeasonsTest, TeamBattlesFoundJoinAndReplaceByTheRules) {
  Session s = heroSession(port, "teams", "팀장");
  Session other = heroSession(port, "teams2", "지원자");
  EXPECT_EQ(call(s, "getMygvg")[0], 3);
  // A combat power below 1500 is refused; so are too few gems.
  setRecord(s, [](Json& r) {
    r["zhanli"] = 1000;
    r["ug"] = 100;
  });
  EXPECT_EQ(call(s, "createGvg"), Json::array({0, "전투력 +1500 팀대전 시합 참여"}));
  setRecord(s, [](Json& r) {
    r["zhanli"] = 2000;
    r["ug"] = 40;
  });
  EXPECT_EQ(call(s, "createGvg")[0], 0);
  setRecord(s, [](Json& r) { r["ug"] = 100; });
  Json team = call(s, "createGvg");
  ASSERT_EQ(team[0], 1) << team.dump();
  EXPECT_EQ(team[1].size(), 10u);
  EXPECT_EQ(team[2], Json({{"uid", s.uid}, {"opt", 0}}));
  EXPECT_EQ(gems(s), 50);
  Json state = call(s, "getMygvg");
  EXPECT_EQ(state[0], 1);
  EXPECT_EQ(state[1].size(), 10u);
  // Replacing: 10 gems, then 20; the leader is not replaced; a member only by the leader.
  long long member = team[1][3]["uid"].get<long long>();
  Json replaced = call(s, "delGvg", Json::array({member}));
  ASSERT_EQ(replaced[0], 1);
  EXPECT_EQ(replaced[2]["opt"], 1);
  EXPECT_EQ(gems(s), 40);
  EXPECT_EQ(call(s, "delGvg", Json::array({replaced[1][4]["uid"]}))[0], 1);
  EXPECT_EQ(gems(s), 20);
  EXPECT_EQ(call(s, "delGvg", Json::array({s.uid}))[0], 0);
  EXPECT_EQ(call(other, "delGvg", Json::array({member}))[0], 0);
  // Applying and withdrawing.
  setRecord(other, [](Json& r) { r["zhanli"] = 1600; });
  EXPECT_EQ(call(other, "cancelGvg")[0], 0);
  EXPECT_EQ(call(other, "joinGvg"), Json::array({1}));
  EXPECT_EQ(call(other, "joinGvg")[0], 0);
  EXPECT_EQ(call(other, "getMygvg")[0], 2);
  EXPECT_EQ(call(other, "cancelGvg"), Json::array({1}));
  EXPECT_EQ(call(other, "getMygvg")[0], 3);
  // Nothing is fought before the battle hour: the team has no bouts yet.
  EXPECT_EQ(call(s, "getGvgbattle", Json::array({1})), Json::array({0, "팀 정보를 찾을 수 없습니다."}));
  // While the battles are fought (20:00 for ten minutes, server time) every action is refused.
  setRecord(s, [](Json& r) { r["zhanli"] = 1000000; });
  clock.advanceBy(18 * 3600 + 60);
  EXPECT_EQ(call(s, "getMygvg")[0], 0);
  EXPECT_EQ(call(other, "joinGvg")[0], 0);
  // Fought at the hour from the members' power: the strongest team, the top seed, goes on without a
  // fight in the first round (no bout 0) and wins the two after it; each bout has its log of two sides.
  Json battles = call(s, "getGvgbattle", Json::array({1}));
  ASSERT_EQ(battles[0], 1) << battles.dump();
  ASSERT_EQ(battles[1].size(), 2u) << battles.dump();
  EXPECT_EQ(battles[1][0]["bout"], 1);
  EXPECT_EQ(battles[1][1]["bout"], 2);
  for (const Json& b : battles[1]) {
    EXPECT_EQ(b["result"], 1);
    EXPECT_EQ(b["gid"], 1);
    EXPECT_EQ(b["gname"], "팀장의 팀");
  }
  Json bout = call(s, "getGvglog", Json::array({battles[1][0]["logid"]}));
  ASSERT_EQ(bout[0], 1);
  EXPECT_EQ(bout[1]["log"].size(), 2u);
  EXPECT_EQ(bout[1]["win"], 1);
  EXPECT_EQ(call(s, "getGvglog", Json::array({99999}))[0], 0);
  // The leader's mail opens those bouts; the team's day is over.
  Json box = call(s, "getMail");
  ASSERT_EQ(box[1].size(), 1u) << box.dump();
  EXPECT_EQ(box[1][0]["mtype"], 1);
  EXPECT_EQ(box[1][0]["count"], 1);
  clock.advanceBy(600);
  EXPECT_EQ(call(s, "getMygvg")[0], 3);
  EXPECT_EQ(call(s, "getGvgbattle", Json::array({1})), battles) << "kept as fought";
}

// An hour before the battles the applicants are placed in teams (state 4), the strongest
// together, filled up with matched players; at the hour each placed player is mailed.
TEST_F(SeasonsTest, TeamBattlesPlaceApplicantsAndMailTheResult) {
  std::vector<Session> applicants;
  for (int i = 0; i < 12; ++i) {
    Session a = heroSession(port, "apply" + std::to_string(i), "지원" + std::to_string(i));
    setRecord(a, [i](Json& r) { r["zhanli"] = 2000 + 100 * i; });
    ASSERT_EQ(call(a, "joinGvg"), Json::array({1}));
    applicants.push_back(a);
  }
  // 02:00 server time: 19:00 is the placing.
  clock.advanceBy(17 * 3600 + 60);
  std::set<long long> teamsSeen;
  for (size_t i = 0; i < applicants.size(); ++i) {
    Json st = call(applicants[i], "getMygvg");
    ASSERT_EQ(st[0], 4) << i << ": " << st.dump();
    EXPECT_EQ(st[1].size(), 10u);
    EXPECT_EQ(st[2]["uid"], 0) << "nobody leads a placed team";
    teamsSeen.insert(util::toInt(st[1][0]["uid"]));
  }
  EXPECT_EQ(teamsSeen.size(), 2u) << "ten in the first team, two and eight matched in the second";
  // The strongest ten are together.
  Json top = call(applicants[11], "getMygvg");
  Json weak = call(applicants[0], "getMygvg");
  EXPECT_NE(top[1], weak[1]);
  EXPECT_EQ(call(applicants[0], "cancelGvg")[0], 0) << "a placed player has no application";
  clock.advanceBy(3600);
  // The first team-battle command (or login) after the hour fights the day's battles.
  EXPECT_EQ(call(applicants[0], "getMygvg")[0], 0);
  for (const Session& a : applicants) {
    Json box = call(a, "getMail");
    ASSERT_EQ(box[1].size(), 1u);
    EXPECT_EQ(box[1][0]["mtype"], 1);
    Json bouts = call(a, "getGvgbattle", Json::array({box[1][0]["count"]}));
    ASSERT_EQ(bouts[0], 1);
  }
}

TEST_F(SeasonsTest, TheFactionWarsLadderTreasuryNoticeAndContests) {
  Session s = heroSession(port, "faction", "진영왕");
  Json clash = call(s, "getClashInfo");
  ASSERT_EQ(clash.size(), 5u);
  EXPECT_EQ(clash[1]["gid"], 1001);
  EXPECT_EQ(clash[4]["gmapstate"], 0);
  // VIP 0, one revive used: 30 gems; then alive, so a second is refused.
  setRecord(s, [](Json& r) {
    r["vip"] = 0;
    r["ug"] = 100;
  });
  EXPECT_EQ(call(s, "setGroupMapState"), Json::array({1, 30}));
  EXPECT_EQ(gems(s), 70);
  EXPECT_EQ(call(s, "setGroupMapState")[0], 0);
  // The treasury of state "2", the emperor's guild: three times the bonus, once a day.
  Json coin = call(s, "getGroupCoin");
  EXPECT_EQ(coin, Json::array({1, 300000, 30}));
  EXPECT_EQ(call(s, "getGroupCoin")[0], 0);
  // The emperor guild's master sets the notice (360 bytes at most) and the state.
  EXPECT_EQ(call(s, "setGroupNote", Json::array({std::string(360, 'a')})), Json::array({1}));
  EXPECT_EQ(call(s, "setGroupNote", Json::array({std::string(361, 'a')}))[0], 0);
  EXPECT_EQ(call(s, "setGroupState", Json::array({3})), Json::array({1}));
  EXPECT_EQ(call(s, "setGroupState", Json::array({4}))[0], 0);
  Json factions = call(s, "getGroupInfo");
  ASSERT_EQ(factions[1].size(), 3u);
  EXPECT_EQ(factions[1][0]["state"], "3");
  EXPECT_EQ(factions[1][0]["notice"], std::string(360, 'a'));
  EXPECT_FALSE(call(s, "getGroupLog")[1].empty());
  EXPECT_EQ(call(s, "selectGroup", Json::array({301, 1002})), Json::array({1}));
  EXPECT_EQ(call(s, "selectGroup", Json::array({301, 1004}))[0], 0);
  EXPECT_EQ(call(s, "selectGroup", Json::array({999, 1001}))[0], 0);
  EXPECT_EQ(call(s, "selectGroup", Json::array({301, 1001})), Json::array({1}));
  // The vassal contest's sign-up: 200 gems, once; the emperor contest is not open.
  Json info = call(s, "getBattleInfo");
  EXPECT_EQ(info[0], 2);
  EXPECT_EQ(info[2], 1);
  setRecord(s, [](Json& r) { r["ug"] = 1000; });
  EXPECT_EQ(call(s, "setCidaSign")[0], 0);
  Json signedUp = call(s, "setCidbSign");
  ASSERT_EQ(signedUp[0], 1);
  EXPECT_EQ(signedUp[1].size(), 3u);
  EXPECT_EQ(gems(s), 800);
  EXPECT_EQ(call(s, "setCidbSign")[0], 0);
}

}  // namespace

}  // namespace seasons_commands_test
