// A week of the weekly guild war in play: the demo hunter founds a guild and
// registers it, cheers once the league has registered, and sees the
// tournament's pairings, results, a match's fighters and its end, in five
// runs of the program, headless and fast, against a local server with its
// league of computer guilds. Between the runs the server clock is moved by
// the administration's advance-days, as a tester moves it from the command
// line. Each run ends with exit code 0 only when every `expect` of its script
// held.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_social --gtest_filter='ClubWarScripts.*'
#include <gtest/gtest.h>

#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"

namespace club_war_scripts_test {

namespace {

using util::Json;
using scripttest::Outcome;

class ClubWarScripts : public scripttest::DemoMultiScripts {
 protected:
  // A fresh data folder for each day: the login steps answer the update offer every time, and the
  // program's clock starts at the same hour, so the server's is that hour plus the days moved.
  ClubWarScripts() : DemoMultiScripts("social", "club-war-scripts") {
    so.guildLeague = true;
    freshData = true;
  }
  void advance(const std::string& days) {
    devserver::AdminOutcome out = server->admin({"advance-days", days});
    ASSERT_TRUE(out.ok) << out.message;
  }
  Json war() { return util::parseOrDiscarded(state().data(0, "clubwar").value_or("{}")); }
};

TEST_F(ClubWarScripts, AWeekOfTheGuildWar) {
  // Day 1 of the week (the program's fast clock starts there): registration, too few guilds.
  Outcome reg = run("club_war_register.txt");
  ASSERT_EQ(reg.rc, 0) << tail(reg);
  EXPECT_TRUE(shown(reg, "신청 성공"));
  const long long cid = util::toInt(util::field(*state().player(hunter), "cid"));
  ASSERT_GT(cid, 0);
  EXPECT_EQ(war()["entrants"], Json::array({cid}));

  // Day 3: enough guilds; a cheer for 100 gems.
  ASSERT_TRUE(server->admin({"set-gems", "데모궁수=500"}).ok);
  advance("2");
  Outcome cheer = run("club_war_cheer.txt");
  ASSERT_EQ(cheer.rc, 0) << tail(cheer);
  EXPECT_TRUE(ran(cheer, "addBuffForCvcbattle"));
  EXPECT_TRUE(ran(cheer, "checkBuffForCvcbattle"));
  EXPECT_EQ(util::toInt(util::field(*state().player(hunter), "ug")), 400);
  const Json bonus = war()["cheers"][std::to_string(cid)];
  EXPECT_GT(util::toInt(bonus["d"]) + util::toInt(bonus["h"]), 0) << bonus.dump();

  // Past registration's end: the preliminaries and their pairings.
  advance("2.05");
  Outcome pairs = run("club_war_pairings.txt");
  ASSERT_EQ(pairs.rc, 0) << tail(pairs);
  EXPECT_TRUE(ran(pairs, "getNextCvcList"));

  // The second stage: the preliminaries fought and kept, the guild's own match among them.
  advance("0.3");
  Outcome results = run("club_war_results.txt");
  ASSERT_EQ(results.rc, 0) << tail(results);
  EXPECT_TRUE(ran(results, "getNowCvcList"));
  EXPECT_TRUE(ran(results, "getCvclog"));
  const Json stages = war()["stages"];
  ASSERT_GE(stages.size(), 1u);
  bool fought = false;
  for (const Json& m : stages[0]) fought = fought || util::toInt(m["a"]) == cid || util::toInt(m["b"]) == cid;
  EXPECT_TRUE(fought) << "the hunter's guild played in the preliminaries";

  // The last stage: over.
  advance("1.45");
  Outcome over = run("club_war_over.txt");
  ASSERT_EQ(over.rc, 0) << tail(over);
  EXPECT_EQ(war()["stages"].size(), 5u) << "every stage fought, up to the final";
}

}  // namespace

}  // namespace club_war_scripts_test
