// The battle loop alone: no tab, no layout, no widget. A loop on a client
// over doubles, answered by hand through the fake HTTP client, with a view
// that records what the loop shows: battles replayed and finished, rests
// counted down, the queue's label and request, the stage advance, and the
// rests that follow a request without a usable answer.
#include <algorithm>

#include "tests/battle/battle_fixture.h"

namespace loop_alone_test {

using battletest::battlePayload;

namespace {

struct RecordingView : game::BattleLoopView {
  std::string kind, label, mapName, nextPicture;
  bool labelShown = false, tips = false, nextHidden = false;
  int stamp = 0, statisticsResets = 0;
  std::vector<int> times;    // the rest's seconds shown, one per tick
  std::vector<int> fighters;  // panels set up by the replay
  std::vector<int> updated;   // panels updated by an action
  void setKindPicture(const std::string& path) override { kind = path; }
  void showStateLabel(bool shown, const std::string& text) override {
    labelShown = shown;
    if (shown) label = text;
  }
  void showStamp(int s) override { stamp = s; }
  void showTips(bool show) override { tips = show; }
  void fightTime(int count, bool) override { times.push_back(count); }
  void setNextPicture(const std::string& path, bool hidden) override {
    nextPicture = path;
    nextHidden = hidden;
  }
  void setMapName(const std::string& name) override { mapName = name; }
  void resetStatistics() override { ++statisticsResets; }
  void setRole(const game::FighterEntry& f, const std::string&, const game::EnemyLook*) override {
    fighters.push_back(f.id);
  }
  void updateRole(const game::FighterEntry& f) override { updated.push_back(f.id); }
};

struct LoopRig : battletest::ClientRig {
  game::BattleLoop own{*client};
  RecordingView view;
  LoopRig() {
    own.setHost(&host);
    own.setView(&view);
    own.start();
    loop = &own;
  }
  // Ticks until the loop leaves the state it is in (at most n).
  int tickWhile(game::BattleState state, int n = 60) {
    int t = 0;
    while (own.battleState == state && t < n) {
      tick();
      ++t;
    }
    return t;
  }
};

}  // namespace

TEST(BattleLoopAlone, FightsRestsAndAsksAgainWithoutAScreen) {
  LoopRig r;
  r.own.startNextBattle();
  ASSERT_EQ(r.requests(), 1u);
  EXPECT_EQ(r.func(0), "pve");
  EXPECT_EQ(r.params(0), util::Json::array({3}));
  EXPECT_EQ(r.view.kind, "res/ui/images/img_131_01.png");

  r.answer({1, battlePayload(4, 8)});
  EXPECT_EQ(r.own.battleState, game::BattleState::Playing);
  EXPECT_EQ(r.view.fighters, (std::vector<int>{10, 20}));
  EXPECT_TRUE(r.journalHas("발견:Lv.5 늑대 (HP:500)"));
  r.tickWhile(game::BattleState::Playing);
  // One action a tick, each hitting the wolf.
  EXPECT_EQ(std::count(r.view.updated.begin(), r.view.updated.end(), 20), 4);
  EXPECT_EQ(r.own.battlesFinished, 1);
  EXPECT_EQ(r.view.stamp, 1);
  EXPECT_EQ(r.host.coin, 300);
  EXPECT_TRUE(r.journalHas("\n전투 승리\n"));

  // The rest fills the battle's time; its seconds count down on the view and in the journal.
  ASSERT_EQ(r.own.battleState, game::BattleState::Resting);
  EXPECT_EQ(r.restText(), "몬스터 탐색 중, 전투가 곧 시작됩니다.");
  const int seconds = r.own.waitCount;
  EXPECT_EQ(r.restCount(), "(" + std::to_string(seconds) + ")");
  r.tick();
  EXPECT_EQ(r.view.nextPicture, "res/ui/images/img_193.png");  // a stage battle comes next
  EXPECT_TRUE(r.view.nextHidden);
  r.tickWhile(game::BattleState::Resting);
  std::vector<int> expected;
  for (int s = seconds; s >= 0; --s) expected.push_back(s);
  EXPECT_EQ(r.view.times, expected);
  EXPECT_EQ(r.restCount(), "(0)");
  ASSERT_EQ(r.requests(), 2u);
  EXPECT_EQ(r.func(1), "pve");
  EXPECT_EQ(r.own.battleState, game::BattleState::Requesting);
  // Nothing of the tab was made for any of it.
  EXPECT_FALSE(r.client->screens().made("battleUI"));
}

TEST(BattleLoopAlone, AQueuedBossIsLabelledFoughtAndMovesTheStageOn) {
  LoopRig r;
  r.own.addPkBoss(3);
  EXPECT_TRUE(r.view.labelShown);
  EXPECT_EQ(r.view.label, "이어서  지역3 스테이지 BOSS 도전...");
  r.own.startNextBattle();
  EXPECT_EQ(r.lastFunc(), "pvb");
  EXPECT_EQ(r.params(0), util::Json::array({3}));
  EXPECT_FALSE(r.view.labelShown);
  EXPECT_EQ(r.view.kind, "res/ui/images/img_131_02.png");
  EXPECT_FALSE(r.own.nextUserBattle.has_value());

  r.answer({1, battlePayload(1, 3, {{"type", "pvb"}, {"nowmid", 4}})});
  r.tickWhile(game::BattleState::Playing);
  EXPECT_EQ(r.map->mapid, 4);
  EXPECT_EQ(r.view.mapName, "지역4");
  EXPECT_EQ(r.view.statisticsResets, 1);
  EXPECT_TRUE(r.view.tips);
  EXPECT_NE(r.client->dialogManager().find("BossFall"), nullptr);
  // The next stage battle is fought on the new stage.
  r.tickWhile(game::BattleState::Resting);
  EXPECT_EQ(r.lastFunc(), "pve");
  EXPECT_EQ(r.params(1), util::Json::array({4}));
}

TEST(BattleLoopAlone, ARequestWithoutAUsableAnswerRestsThirtySeconds) {
  struct Case {
    const char* name;
    std::function<void(LoopRig&)> reply;
    int ticks;  // until the rest begins
  };
  const Case cases[] = {
      {"refused envelope", [](LoopRig& r) { r.answerBody(R"([0,"서버 점검 중"])"); }, 0},
      {"dropped", [](LoopRig& r) { r.fail(); }, 0},
      {"no answer", [](LoopRig&) {}, game::BattleLoop::kReqTimeoutTicks},
  };
  for (const auto& c : cases) {
    LoopRig r;
    r.own.startNextBattle();
    c.reply(r);
    r.tick(c.ticks);
    EXPECT_EQ(r.own.battleState, game::BattleState::Resting) << c.name;
    EXPECT_EQ(r.restText(), "네트워크 오류..") << c.name;
    EXPECT_EQ(r.restCount(), "(30)") << c.name;
    r.tick(31);
    EXPECT_EQ(r.requests(), 2u) << c.name;
  }
}

}  // namespace loop_alone_test
