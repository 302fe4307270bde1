// Scripted runs of cross-server season battles, team battles and the faction
// war, headless and fast, against a local server on the same game clock. The
// first two are reached through the competition hub's doors, a team battle's
// bouts through the mailbox's mail of them; nothing in the game opens the
// faction war, so its runs' test entries do what the opener would (the
// snapshot "getClashInfo"). Each run
// ends with exit code 0 only when every `expect` of its script held; the
// server's log shows the commands it carried out.
//
// The screenshots of docs/images come from these runs:
//   AB_SHOTS_DIR="$PWD/docs/images" ./build/tests/test_shell --gtest_filter='SeasonsScripts.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "tests/core/core_fixture.h"
#include "tests/core/demo_scripts.h"
#include "app/app.h"
#include "devserver/devserver.h"
#include "devserver/state.h"
#include "game/arena/arena_screens.h"
#include "game/core/client.h"
#include "game/core/timers.h"
#include "game/kit/dialog_manager.h"
#include "util/clock.h"

namespace seasons_scripts_test {

namespace {

namespace fs = std::filesystem;
using util::Json;

using scripttest::Outcome;

class SeasonsScripts : public scripttest::DemoMultiScripts {
 protected:
  // A fresh data folder for each run: the login steps answer the update offer every time.
  SeasonsScripts() : DemoMultiScripts("shell", "seasons-scripts") { freshData = true; }
  void SetUp() override {
    DemoMultiScripts::SetUp();
    std::optional<long long> uid = state().playerByName("데모전사");
    ASSERT_TRUE(uid);
    hero = *uid;
  }

  long long hero = 0;
};

TEST_F(SeasonsScripts, CrossServerMatchAndWatch) {
  // The hub opens from a combat power of 1000, its cross-server door from level 90 to a player
  // with an advanced class.
  server->state().updatePlayer(hero, [](Json& p) {
    p["ulv"] = 90;
    p["senior"] = 4;
    p["zhanli"] = 2400;
  });
  Outcome r = run("cross_battle.txt", [](game::Client&) {});
  ASSERT_EQ(r.rc, 0) << tail(r);
  for (const char* f : {"getCbRankTop10", "getCfgCbGift", "matchcb", "getUserCbBattle", "getMyCbLog"})
    EXPECT_TRUE(ran(r, f)) << f;
  Outcome records = run("cross_records.txt", [](game::Client&) {});
  ASSERT_EQ(records.rc, 0) << tail(records);
  EXPECT_TRUE(ran(records, "getMyCbList"));
  EXPECT_TRUE(ran(records, "getMyCbLog"));
}

TEST_F(SeasonsScripts, TeamBattles) {
  server->state().updatePlayer(hero, [](Json& p) {
    p["zhanli"] = 2400;
    p["ug"] = 500;
  });
  // The seconds into the server's day at which a run enters the game (each run starts its clock
  // at the same hour: a fresh data folder), and the battle hour set relative to it.
  long long entry = 0;
  auto battleIn = [&](long long seconds) {
    server->state().setData(0, "gvgBattleAt", std::to_string(((entry + 7200 + seconds) % 86400 + 86400) % 86400));
  };
  Outcome r = run("gvg.txt", [&](game::Client& c) {
    entry = static_cast<long long>(c.serverNow());
    // The day's battles twelve hours away from the run, whatever time of day it runs at
    // (the server's day starts two hours before UTC's).
    battleIn(43200);
  });
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "가입 성공"));
  for (const char* f : {"getMygvg", "joinGvg", "cancelGvg", "createGvg"}) EXPECT_TRUE(ran(r, f)) << f;
  EXPECT_EQ(util::toInt(server->state().player(hero)->at("ug")), 450);

  // The battle hour twenty minutes before the next run's login: the login finds the day's battles
  // due, and the server fights them from the members' combat power and mails the team. The hero,
  // far the strongest, makes its team the top seed, which goes on without a fight in the first round.
  server->state().updatePlayer(hero, [](Json& p) { p["zhanli"] = 1000000; });
  battleIn(-1200);
  Outcome mail = run("gvg_result.txt", [](game::Client&) {});
  ASSERT_EQ(mail.rc, 0) << tail(mail);
  EXPECT_TRUE(ran(mail, "getMail"));
  EXPECT_TRUE(ran(mail, "getGvgbattle"));
  EXPECT_TRUE(ran(mail, "getGvglog"));
  Json bouts = util::parseOrDiscarded(server->state().data(0, "gvgbattle:1").value_or("[]"));
  ASSERT_EQ(bouts.size(), 3u) << bouts.dump();
  EXPECT_EQ(bouts[1].size(), 2u) << "the rounds after the bye";

  // Applying, and a day later, half an hour before the battles, placed in a team (state 4).
  Outcome apply = run("gvg_apply.txt", [](game::Client&) {});
  ASSERT_EQ(apply.rc, 0) << tail(apply);
  EXPECT_TRUE(shown(apply, "가입 성공"));
  ASSERT_TRUE(server->admin({"advance-days", "1"}).ok);
  battleIn(1800);
  Outcome placed = run("gvg_placed.txt", [](game::Client&) {});
  ASSERT_EQ(placed.rc, 0) << tail(placed);
  Json part = util::parseOrDiscarded(server->state().data(hero, "gvg").value_or("{}"));
  EXPECT_EQ(util::toInt(part["ret"]), 4) << part.dump();
  Json teams = util::parseOrDiscarded(server->state().data(0, "gvgteams").value_or("{}"));
  EXPECT_EQ(teams[std::to_string(util::toInt(part["team"]))]["members"].size(), 10u) << "filled up with matched players";
}

TEST_F(SeasonsScripts, TheFactionWar) {
  server->state().updatePlayer(hero, [](Json& p) {
    p["vip"] = 0;
    p["ug"] = 1000;
  });
  Outcome r = run("influence.txt", [](game::Client& c) { game::openInfluence(c); });
  ASSERT_EQ(r.rc, 0) << tail(r);
  EXPECT_TRUE(shown(r, "이미 30젬을 부활로 소비하셨습니다."));
  EXPECT_TRUE(shown(r, "업데이트 성공"));
  EXPECT_TRUE(shown(r, "변경 성공"));
  for (const char* f : {"getClashInfo", "setGroupMapState", "getGroupCoin", "getGroupLog", "getGroupInfo",
                        "setGroupState", "setGroupNote", "getBattleInfo", "setCidbSign"})
    EXPECT_TRUE(ran(r, f)) << f;
  EXPECT_EQ(util::toInt(server->state().player(hero)->at("ug")), 1000 - 30 - 200);
  // The emperor contest in its fights, then the vassal contest's knock-out.
  server->state().setData(0, "grpclash",
                          Json({{"contest", 1},
                                {"phase", 2},
                                {"left", 0},
                                {"record", {{"isover", 0}, {"bount", 1}, {"result1", 1}}}})
                              .dump());
  Outcome a = run("influence_contests.txt", [](game::Client& c) { game::openInfluence(c); });
  ASSERT_EQ(a.rc, 0) << tail(a);
  Json entries = Json::array();
  const char* names[] = {"새벽 연합", "은빛 기사단", "철혈 기사단", "화염 군단"};
  for (int i = 0; i < 4; ++i)
    entries.push_back(
        {{"name", names[i]}, {"ujob", i % 3 + 1}, {"sex", 1}, {"isover", i == 3 ? 1 : 0}, {"ts", i}});
  server->state().setData(0, "grpclash",
                          Json({{"contest", 2}, {"phase", 2}, {"left", 0}, {"entries", entries}}).dump());
  Outcome b = run("influence_knockout.txt", [](game::Client& c) {
    game::openInfluence(c);
    c.scheduler().performWithDelayGlobal(
        [&c] { c.dialogManager().showDialog<game::InfluenceChoose>("InfluenceChoose", 301LL, nullptr); }, 2);
  });
  ASSERT_EQ(b.rc, 0) << tail(b);
  EXPECT_TRUE(ran(b, "selectGroup"));
}

}  // namespace

}  // namespace seasons_scripts_test
