// The weekly guild war with its league: the computer guilds register by
// themselves over the registration days, so a player's guild has a war to
// fight every week; the matches are fought from the fighters' strength and
// kept once fought; seeded guilds register too.
#include "tests/devserver/helpers.h"
#include "util/clock.h"

namespace club_war_league_test {

using namespace dstest;

namespace {

constexpr double kStage = 172800.0 / 7;

class ClubWarLeague : public DevServerTest {
 protected:
  void SetUp() override {
    o = memoryOptions();
    o.clock = &clock;
    o.guildLeague = true;
    startWith(o);
    master = heroSession(port, "war-master", "전쟁길드장");
    server->state().updatePlayer(master.uid, [](Json& r) { r["ulv"] = 30; r["ug"] = 500; });
    Json made = send(master, "createClub", Json::array({"은하수"}));
    cid = util::toInt(made[2]["cid"]);
  }
  Json send(const Session& s, const std::string& func, const Json& params) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  void setPower(long long power) {
    server->state().updatePlayer(master.uid, [power](Json& r) { r["zhanli"] = power; });
  }
  // To the first stage of the tournament (the test clock starts one day into a week).
  void toTournament() { clock.advanceBy(4 * 86400 + 60); }
  devserver::Options o;
  util::ManualClock clock;
  Session master;
  long long cid = 0;
};

TEST_F(ClubWarLeague, TheLeagueRegistersOverTheDaysAndTheWarIsHeld) {
  // A day in: the league's first nine (one every three hours) and too few.
  Json info = send(master, "getCvcInfo", Json::array({cid}));
  EXPECT_EQ(info[0], 2);
  EXPECT_EQ(info[1], 9);
  ASSERT_EQ(send(master, "joinCvc", Json::array({cid})), Json::array({1}));
  EXPECT_EQ(send(master, "getCvcInfo", Json::array({cid}))[1], 10);
  long long last = 10;
  for (int half = 1; half <= 7; ++half) {
    clock.advanceBy(43200);
    Json now = send(master, "getCvcInfo", Json::array({cid}));
    EXPECT_EQ(now[0], 3);
    EXPECT_GE(util::toInt(now[1]), last) << "the count only grows";
    last = util::toInt(now[1]);
  }
  EXPECT_EQ(last, 32) << "the whole league and the player's guild";
  clock.advanceBy(43200 + 60);
  info = send(master, "getCvcInfo", Json::array({cid}));
  EXPECT_EQ(info[0], 7);
  EXPECT_EQ(info[1], 1);
  Json field = send(master, "getNextCvcList", Json::array({cid}))[1];
  ASSERT_EQ(field.size(), 32u);
  bool named = true, mine = false;
  for (const Json& g : field) {
    named = named && g["name"].get<std::string>().rfind("무명", 0) != 0;
    mine = mine || util::toInt(g["cid"]) == cid;
  }
  EXPECT_TRUE(named) << "a full field of named guilds";
  EXPECT_TRUE(mine);
}

TEST_F(ClubWarLeague, MatchesAreFoughtFromStrengthAndKept) {
  struct Case {
    long long power;
    bool champion;
  } cases[] = {{100000000, true}, {1, false}};
  for (const Case& k : cases) {
    ASSERT_EQ(send(master, "joinCvc", Json::array({cid}))[0], 1);
    toTournament();
    setPower(k.power);
    // Every stage over, the champion is the only guild of the last field.
    clock.advanceBy(6 * kStage);
    Json last = send(master, "getNextCvcList", Json::array({cid}))[1];
    ASSERT_EQ(last.size(), 1u) << last.dump();
    EXPECT_EQ(util::toInt(last[0]["cid"]) == cid, k.champion) << k.power;
    // The stages fought stay as they were, whatever the strength is now.
    setPower(k.power == 1 ? 100000000 : 1);
    EXPECT_EQ(send(master, "getNextCvcList", Json::array({cid}))[1], last);
    Json final = send(master, "getNowCvcList", Json::array({cid}))[1];
    ASSERT_EQ(final.size(), 1u);
    Json log = send(master, "getCvclog", Json::array({final[0]["logid"]}));
    ASSERT_EQ(log[0], 1) << log.dump();
    EXPECT_EQ(log[1]["win"], final[0]["cbid"]);
    long long kills = 0;
    for (const auto& [side, fighters] : log[1]["log"].items())
      for (const auto& [pos, f] : fighters.items()) kills += util::toInt(f["kill"]);
    EXPECT_GT(kills, 0);
    // On to the next week's registration.
    clock.advanceBy(kStage + 86400);
    ASSERT_EQ(send(master, "getCvcInfo", Json::array({cid}))[0], 2);
  }
}

TEST(ClubWarSeeded, SeededGuildsRegisterWithoutTheLeague) {
  util::ManualClock clock;
  devserver::Options o = memoryOptions();
  o.clock = &clock;
  devserver::DevServer server(o);
  ASSERT_TRUE(server.start());
  ASSERT_TRUE(server.admin({"seed-guilds", "16"}).ok);
  Session s = loginOne(server.httpPort(), "onlooker");
  clock.advanceBy(4 * 86400 + 60);
  Json info = playerCommand(server.httpPort(), s, "getCvcInfo", Json::array({0}));
  EXPECT_EQ(info[1][0], 6) << info.dump();
  Json field = playerCommand(server.httpPort(), s, "getNextCvcList", Json::array({0}))[1][1];
  ASSERT_EQ(field.size(), 32u);
  EXPECT_EQ(field[0]["name"].get<std::string>().empty(), false);
}

}  // namespace

}  // namespace club_war_league_test
