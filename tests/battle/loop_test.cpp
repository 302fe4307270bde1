// The battle loop on the manual clock: requests, replies of each status,
// rests and their counts, the return to the foreground, the queue, the
// sweep during a replay, and the fault modes of a battle reply.
#include "tests/battle/battle_fixture.h"

#include "game/battle/battle_offline.h"
#include "game/battle/battle_screen.h"

namespace loop_test {

using battletest::battlePayload;
using battletest::Rig;

TEST(BattleLoop, FirstRequestIsAStageBattleWithoutLoading) {
  Rig r;
  r.battle->startNextBattle();
  ASSERT_EQ(r.requests(), 1u);
  EXPECT_EQ(r.func(0), "pve");
  EXPECT_EQ(r.params(0), util::Json::array({3}));
  EXPECT_EQ(r.loop->battleState, game::BattleState::Requesting);
  // Not idle: nothing more is sent.
  r.battle->startNextBattle();
  EXPECT_EQ(r.requests(), 1u);
  r.tick(3);
  EXPECT_EQ(r.client->alertManager().curAlert(), nullptr);
}

TEST(BattleLoop, RestCountsAndTheRequestAtTheTickAfterZero) {
  Rig r;
  r.battle->startNextBattle();
  r.answer({2, 3});
  EXPECT_EQ(r.loop->battleState, game::BattleState::Resting);
  EXPECT_EQ(r.restText(), "전투휴식 중");
  std::vector<std::string> counts = {r.restCount()};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.requests(), 1u) << "tick " << i;
    r.tick();
    counts.push_back(r.restCount());
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"(3)", "(3)", "(2)", "(1)", "(0)"}));
  EXPECT_EQ(r.requests(), 2u);
  EXPECT_EQ(r.loop->battleState, game::BattleState::Requesting);
  EXPECT_FALSE(r.battle->view()->timeShown());
}

TEST(BattleLoop, StatusZeroAndTwoEdgeValues) {
  struct Case {
    util::Json result;
    std::string text;
    int ticksToRequest;
  };
  const Case cases[] = {
      {{0, "지금은 전투할 수 없습니다"}, "지금은 전투할 수 없습니다，휴식을 좀 취하세요...", 11},
      {util::Json::array({0}), "，휴식을 좀 취하세요...", 11},
      {{2, 0}, "전투휴식 중", 1},
      {{2, -5}, "전투휴식 중", 1},
      {util::Json::array({2}), "전투휴식 중", 1},
      {{2, "2"}, "전투휴식 중", 3},
      // A result that is no list reads as code 0 without a reason (the house rule).
      {{{"reason", "none"}}, "，휴식을 좀 취하세요...", 11},
      {nullptr, "，휴식을 좀 취하세요...", 11},
  };
  for (const auto& c : cases) {
    Rig r;
    r.battle->startNextBattle();
    r.answer(c.result);
    EXPECT_EQ(r.restText(), c.text) << c.result.dump();
    r.tick(c.ticksToRequest - 1);
    EXPECT_EQ(r.requests(), 1u) << c.result.dump();
    r.tick();
    EXPECT_EQ(r.requests(), 2u) << c.result.dump();
  }
  Rig r;
  r.battle->startNextBattle();
  r.answer({0});
  EXPECT_EQ(r.restCount(), "(10)");
}

TEST(BattleLoop, ReplayOneActionPerTickThenTheRestThatFillsTheBattleTime) {
  Rig r;
  r.battle->startNextBattle();
  r.answer({1, battlePayload(12, 20)});
  EXPECT_EQ(r.loop->battleState, game::BattleState::Playing);
  EXPECT_TRUE(r.journalHas("발견:Lv.5 늑대 (HP:500)"));
  EXPECT_TRUE(r.battle->view()->panelShown(20));
  r.tick(11);
  EXPECT_EQ(r.loop->battleState, game::BattleState::Playing);
  EXPECT_EQ(r.battle->view()->panelHpText(20), "489/500");
  r.tick();
  EXPECT_EQ(r.loop->battleState, game::BattleState::Resting);
  EXPECT_EQ(r.restCount(), "(10)");
  EXPECT_EQ(r.restText(), "몬스터 탐색 중, 전투가 곧 시작됩니다.");
  EXPECT_TRUE(r.journalHas("\n전투 승리\n"));
  EXPECT_EQ(r.host.exp, 120);
  EXPECT_EQ(r.host.coin, 300);
  EXPECT_EQ(r.host.uinfoLoads, 1);
  // The next request at tick battletime + 3 counting the first action's tick as 1.
  r.tick(10);
  EXPECT_EQ(r.requests(), 1u);
  r.tick();
  EXPECT_EQ(r.requests(), 2u);
}

TEST(BattleLoop, ReplayWithoutBattleTimeRestsThreeSeconds) {
  Rig r;
  r.battle->startNextBattle();
  util::Json p = battlePayload(2, 0);
  p.erase("battletime");
  r.answer({1, p});
  r.tick(2);
  EXPECT_EQ(r.restCount(), "(3)");
}

TEST(BattleLoop, ForegroundDuringARestRequestsAtOnce) {
  Rig r;
  r.battle->startNextBattle();
  r.answer({2, 30});
  r.tick(2);
  r.battle->onDeviceActive();
  r.frame();
  r.frame();
  r.frame();
  EXPECT_TRUE(r.journalHas("돌아오신 것을 환영합니다…"));
  EXPECT_EQ(r.requests(), 2u);
  EXPECT_EQ(r.loop->battleState, game::BattleState::Requesting);
  std::string stopped = r.restCount();
  r.tick();
  EXPECT_EQ(r.restCount(), stopped);
}

TEST(BattleLoop, ForegroundDuringAReplayFinishesItAtOnce) {
  Rig r;
  r.battle->startNextBattle();
  r.answer({1, battlePayload(10, 20)});
  r.tick(3);
  r.battle->onDeviceActive();
  r.frame();
  r.frame();
  r.frame();
  EXPECT_EQ(r.host.coin, 300);
  EXPECT_TRUE(r.journalHas("\n전투 승리\n"));
  ASSERT_GE(r.battle->journal().recent().size(), 2u);
  EXPECT_EQ(r.battle->journal().recent().back(), "돌아오신 것을 환영합니다…\n");
  EXPECT_EQ(r.requests(), 2u);
  EXPECT_EQ(r.loop->battleState, game::BattleState::Requesting);
  EXPECT_EQ(r.loop->battlesFinished, 1);
}

TEST(BattleLoop, QueuedSpecialBattlesWaitAndTheLastOneWins) {
  Rig r;
  r.battle->startNextBattle();
  r.battle->addPvpBattle({{"uid", 77}, {"uname", "상대"}});
  r.battle->addPkBoss(3);
  EXPECT_EQ(r.battle->view()->stateText(), "이어서  지역3 스테이지 BOSS 도전...");
  r.answer({2, 1});
  r.battle->startNextBattle();  // not idle: stays queued
  EXPECT_TRUE(r.loop->nextUserBattle.has_value());
  r.tick(2);
  ASSERT_EQ(r.requests(), 2u);
  EXPECT_EQ(r.func(1), "pvb");
  EXPECT_EQ(r.params(1), util::Json::array({3}));
  EXPECT_FALSE(r.loop->nextUserBattle.has_value());
  EXPECT_EQ(r.battle->view()->stateText(), "");
}

TEST(BattleLoop, QueueRequestsByKind) {
  struct Case {
    std::function<void(game::BattleUI&)> queue;
    std::string func;
    util::Json params;
  };
  const Case cases[] = {
      {[](game::BattleUI& b) { b.addPvpBattle({{"uid", 7}, {"uname", "a"}}); }, "pvp", {7}},
      {[](game::BattleUI& b) { b.addPkTower(1003); }, "pvt", {1003}},
      {[](game::BattleUI& b) { b.addPkAbyss("심연왕"); }, "pva", {0}},
      {[](game::BattleUI& b) { b.addPkFriend({{"uid", 9}, {"uname", "친구"}}); }, "pvpFriend", {9}},
      {[](game::BattleUI& b) { b.addCrossBattle(55); }, "getMyCbLog", {55}},
  };
  for (const auto& c : cases) {
    Rig r;
    c.queue(*r.battle);
    r.battle->startNextBattle();
    EXPECT_EQ(r.lastFunc(), c.func);
    EXPECT_EQ(r.params(0), c.params) << c.func;
  }
}

TEST(BattleLoop, QueuedReplayPlaysAtTheTickThatEndsTheRestWithoutARequest) {
  Rig r;
  r.battle->startNextBattle();
  r.answer({2, 2});
  r.battle->addBattleRecord({{"log", battletest::battleLog(3)}, {"battletime", 5}});
  r.tick(2);
  EXPECT_EQ(r.loop->battleState, game::BattleState::Resting);
  r.tick();
  EXPECT_EQ(r.loop->battleState, game::BattleState::Playing);
  EXPECT_EQ(r.requests(), 1u);
  EXPECT_TRUE(r.journalHas("전투 개시\n"));
  r.tick(3);
  // A replay credits nothing and shows the winner's name.
  EXPECT_EQ(r.host.coin, 0);
  EXPECT_TRUE(r.journalHas("용사\n전투 승리\n"));
  EXPECT_EQ(r.host.uinfoLoads, 1);
}

TEST(BattleLoop, QueuedTowerFightLostToTheNetworkIsNotRetried) {
  Rig r;
  r.battle->addPkTower(2001);
  r.battle->startNextBattle();
  r.fail();
  EXPECT_EQ(r.restText(), "네트워크 오류..");
  r.tick(31);
  EXPECT_EQ(r.lastFunc(), "pve");
}

TEST(BattleLoop, CrossServerLogRefusedRestsTenSeconds) {
  Rig r;
  r.battle->addCrossBattle(5);
  r.battle->startNextBattle();
  r.answer({0, "기록이 없습니다"});
  EXPECT_EQ(r.restText(), "기록이 없습니다，휴식을 좀 취하세요...");
  EXPECT_EQ(r.restCount(), "(10)");
}

TEST(BattleLoop, SweepDuringAReplayLeavesTheReplayAlone) {
  Rig r;
  r.battle->startNextBattle();
  r.answer({1, battlePayload(5, 10, {{"type", "pvb"}, {"nowmid", 4}})});
  r.tick(2);
  ASSERT_NE(r.loop->BattleData.payload, nullptr);
  const util::Json before = *r.loop->BattleData.payload;
  util::Json report = {{"offlinetime", 7200}, {"battletime", 100}, {"mapid", 3}, {"win", 90}, {"addcoin", 5000}};
  r.loop->_BattleHandler(Rig::result({1, {{"type", "pvequick"}, {"log", report}}}));
  ASSERT_NE(r.loop->BattleData.payload, nullptr);
  EXPECT_EQ(*r.loop->BattleData.payload, before);
  EXPECT_EQ(r.loop->battleState, game::BattleState::Playing);
  EXPECT_EQ(r.battle->offline().lastTitle, "소탕 보고");
  EXPECT_EQ(r.host.coin, 5000);
  r.tick(3);
  // The replay ended with its own kind: the boss popup and the stage advance.
  EXPECT_NE(r.client->dialogManager().find("BossFall"), nullptr);
  EXPECT_EQ(r.map->mapid, 4);
  EXPECT_EQ(r.battle->view()->mapName(), "지역4");
}

TEST(BattleLoop, ErrorInAReplayStepRestsThirtySecondsAndGoesOn) {
  Rig r;
  r.battle->startNextBattle();
  util::Json p = battlePayload(3, 10);
  p["log"][2][1][0]["log"][0] = "1,10,1,23,1,5";  // a target that is not in the battle
  r.answer({1, p});
  r.tick(2);
  EXPECT_EQ(r.restText(), "전투중 오류가 발생했습니다，잠시 후 다시 시도해주세요...");
  EXPECT_EQ(r.restCount(), "(30)");
  r.tick(31);
  EXPECT_EQ(r.requests(), 2u);
}

TEST(BattleLoop, BrokenPayloadInTheHandlerRestsThirtySeconds) {
  const util::Json payloads[] = {{{"type", "pve"}, {"log", "garbage"}}, "not a record", nullptr};
  for (const auto& p : payloads) {
    Rig r;
    r.battle->startNextBattle();
    r.answer({1, p});
    EXPECT_EQ(r.restText(), "전투중 오류가 발생했습니다，잠시 후 다시 시도해주세요...") << p.dump();
    EXPECT_EQ(r.restCount(), "(30)") << p.dump();
  }
}

// Every reply that brings no battle result rests 30 s and the loop asks again:
// at once when the transport or the envelope says so, after the time-out when
// nothing comes. The channel shows no alert of its own for these requests.
TEST(BattleLoop, FaultModesOfTheBattleReplyNeverStopTheLoop) {
  struct Case {
    const char* name;
    std::function<void(Rig&)> reply;
    int ticksBeforeRest;  // ticks until the rest begins
  };
  const Case cases[] = {
      {"dropped", [](Rig& r) { r.fail(); }, 0},
      {"truncated", [](Rig& r) { r.answerBody(R"([1,[1,{"type":"pve","log":[1,[[{"na)"); }, 0},
      {"non-JSON", [](Rig& r) { r.answerBody("<html>502 Bad Gateway</html>"); }, 0},
      {"JSON null", [](Rig& r) { r.answerBody("null"); }, 0},
      {"server error envelope", [](Rig& r) { r.answerBody(R"([0,"서버 점검 중"])"); }, 0},
      {"status as text", [](Rig& r) { r.answerBody(R"(["1",[1,{}]])"); }, 0},
      {"never answered", [](Rig&) {}, game::BattleLoop::kReqTimeoutTicks},
  };
  for (const auto& c : cases) {
    Rig r;
    r.battle->startNextBattle();
    c.reply(r);
    EXPECT_EQ(r.client->alertManager().curAlert(), nullptr) << c.name;
    r.tick(c.ticksBeforeRest);
    EXPECT_EQ(r.loop->battleState, game::BattleState::Resting) << c.name;
    EXPECT_EQ(r.restText(), "네트워크 오류..") << c.name;
    EXPECT_EQ(r.restCount(), "(30)") << c.name;
    r.tick(31);
    EXPECT_EQ(r.requests(), 2u) << c.name;
    EXPECT_EQ(r.lastFunc(), "pve") << c.name;
    // The next battle is played normally.
    r.answer({1, battlePayload(1, 3)});
    EXPECT_EQ(r.loop->battleState, game::BattleState::Playing) << c.name;
  }
}

// A battle request without a usable answer may have been fought and paid on
// the server: before the next battle the loop has the player info and the
// bag read anew, and waits for them; a failed read rests and tries again.
TEST(BattleLoop, AfterABattleWithoutAnAnswerThePlayerInfoAndBagAreReadBeforeTheNextBattle) {
  Rig r;
  r.host.holdResync = true;
  r.battle->startNextBattle();
  r.answer({1, battlePayload(1, 3)});  // a battle that is answered: nothing to read anew
  r.tick(8);
  ASSERT_EQ(r.requests(), 2u);
  EXPECT_EQ(r.host.resyncs, 0);
  r.fail();
  ASSERT_EQ(r.loop->battleState, game::BattleState::Resting);
  r.tick(31);
  EXPECT_EQ(r.host.resyncs, 1);
  EXPECT_EQ(r.requests(), 2u);  // the battle waits for the read
  EXPECT_EQ(r.loop->battleState, game::BattleState::Requesting);
  ASSERT_TRUE(r.host.heldResync);
  auto failed = std::move(r.host.heldResync);
  failed(false);
  EXPECT_EQ(r.loop->battleState, game::BattleState::Resting);
  EXPECT_EQ(r.restText(), "네트워크 오류..");
  r.tick(31);
  EXPECT_EQ(r.host.resyncs, 2);
  auto good = std::move(r.host.heldResync);
  good(true);
  ASSERT_EQ(r.requests(), 3u);
  EXPECT_EQ(r.lastFunc(), "pve");
  r.answer({1, battlePayload(1, 3)});
  r.tick(8);
  EXPECT_EQ(r.host.resyncs, 2);  // done: the next battle goes straight on
  // A read that never answers counts against the request's time-out.
  r.fail();
  r.tick(31);
  EXPECT_EQ(r.host.resyncs, 3);
  r.tick(game::BattleLoop::kReqTimeoutTicks);
  EXPECT_EQ(r.loop->battleState, game::BattleState::Resting);
  auto late = std::move(r.host.heldResync);
  late(true);  // too late: the loop has rested already
  EXPECT_EQ(r.loop->battleState, game::BattleState::Resting);
}

// The stones of a piece sold on the spot are shown and kept by the server, not
// credited here: the bag is read anew before the next battle.
TEST(BattleLoop, ASoldPieceWithStonesHasTheBagReadBeforeTheNextBattle) {
  struct Case {
    const char* what;
    util::Json drops;
    int resyncs;
  } cases[] = {
      {"sold with stones", util::Json::array({util::Json::array({2, 3, 150, 4})}), 1},
      {"sold without stones", util::Json::array({util::Json::array({2, 0, 20, 0})}), 0},
      {"nothing sold", util::Json::array(), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r;
    r.battle->startNextBattle();
    util::Json p = battlePayload(1, 3);
    p["log"] = battletest::battleLog(1, 1, c.drops);
    r.answer({1, p});
    r.tick(8);
    EXPECT_EQ(r.host.resyncs, c.resyncs);
    EXPECT_EQ(r.host.stones, 0);  // shown, not credited
    EXPECT_EQ(r.lastFunc(), "pve");
  }
}

TEST(BattleLoop, LateFailureOfAnAbandonedRequestDoesNotRestAgain) {
  Rig r;
  r.battle->startNextBattle();
  r.tick(game::BattleLoop::kReqTimeoutTicks);
  ASSERT_EQ(r.loop->battleState, game::BattleState::Resting);
  r.tick(5);
  std::string count = r.restCount();
  r.http.answerFailure(0, "timed out");
  r.frame();
  EXPECT_EQ(r.restCount(), count);
}

TEST(BattleLoop, RepliesAfterTheLogoutAreDropped) {
  Rig r;
  r.battle->startNextBattle();
  r.battle->stopAndExit();
  r.answer({1, battlePayload(3, 5)});
  EXPECT_EQ(r.loop->battleState, game::BattleState::Idle);
  EXPECT_EQ(r.loop->battleTimer, 0u);
  r.tick(3);
  EXPECT_EQ(r.requests(), 1u);
}

TEST(BattleLoop, WinRateTipAtNinetyFive) {
  Rig r;
  r.battle->startNextBattle();
  r.answer({1, battlePayload(1, 3, {{"stat", {94, 100, 1000, 2000, 1}}})});
  EXPECT_FALSE(r.loop->tipsShown);
  r.tick(6);
  ASSERT_EQ(r.requests(), 2u);
  r.answer({1, battlePayload(1, 3, {{"stat", {95, 100, 1000, 2000, 1}}})});
  EXPECT_TRUE(r.loop->tipsShown);
  r.battle->pressTips();
  EXPECT_FALSE(r.loop->tipsShown);
  EXPECT_NE(r.client->alertManager().curAlert(), nullptr);
}

}  // namespace loop_test
