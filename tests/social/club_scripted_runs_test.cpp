// Scripted runs of the program, headless and fast, against a local server on
// the same game clock: the guild of the demo hunter (the second character of
// demo-multi, level 35). Each run ends with exit code 0 only when every
// `expect` of its script held; the floating messages it showed and the
// commands the server carried out are checked here.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_social --gtest_filter='ClubScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/core/client.h"
#include "util/clock.h"

namespace club_scripted_runs_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class ClubScripts : public scripttest::DemoMultiScripts {
 protected:
  ClubScripts() : DemoMultiScripts("social", "club-scripts") {}
};

TEST_F(ClubScripts, FoundSignInAndLeave) {
  Outcome r = run("club_found.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* m : {"출석 성공!", "획득: 길드 공헌*20", "획득: 금화*1000", "길드획득: 경험치*10", "길드를 나가셨습니다"})
    EXPECT_TRUE(shown(r, m)) << m;
  for (const char* command : {"createClub", "checkinClub", "getClubMember", "exitClub"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  // The founding cost the hunter its 100 gems; the guild it founded ended when its only member left.
  Json rec = *state().player(hunter);
  EXPECT_EQ(util::toInt(util::field(rec, "cid")), 0);
  EXPECT_EQ(util::toInt(util::field(rec, "ug")), 0);
  Json world = util::parseOrDiscarded(state().data(0, "clubs").value_or("{}"));
  EXPECT_EQ(world["guilds"].size(), 2u);
}

TEST_F(ClubScripts, BossAndBuildings) {
  Outcome r = run("club_boss.txt");
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* command : {"openBoss", "joinBoss", "getClubMember", "clubinfo", "getCvcInfo"})
    EXPECT_NE(r.log.find(std::string("devserver: ") + command + " uid"), std::string::npos) << command;
  auto m = state().dataJson(hunter, "club");
  ASSERT_TRUE(m);
  EXPECT_GT(util::toInt(util::field(*m, "tempscore")), 0) << "the server fought the boss for the hunter";
}

}  // namespace

}  // namespace club_scripted_runs_test
