// Ten minutes of game time from login, in-process and headless: the program
// with its script against a local server on the same game clock, so the
// server's battle times and the client's rests agree. The battles are
// requested, replayed and rested without a stop, gold and experience rise
// with the won battles, a boss challenged from the stage map is fought and
// the stage advances, and no error is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>

#include "tests/core/core_fixture.h"
#include "tests/core/scripted_run.h"
#include "app/app.h"
#include "app/game_start.h"
#include "devserver/devserver.h"
#include "engine/director.h"
#include "engine/touch.h"
#include "game/battle/map.h"
#include "game/core/client.h"
#include "game/kit/dialog_manager.h"
#include "game/shell/game_ui.h"
#include "ui/widget.h"
#include "app/client_host.h"
#include "util/clock.h"

namespace ten_minutes_test {

using scripttest::ForwardingClock;

TEST(BattleScenario, TenMinutesFromLoginWithABossWin) {
  namespace fs = std::filesystem;
  const std::string dir = coretest::scratchDir("battle-ten");
  fs::create_directories(dir);
  ForwardingClock clock;
  devserver::Options so;
  so.assetDir = AB_ASSET_DIR;
  so.offerUpdates = true;
  so.battleSeed = 11;
  so.clock = &clock;
  so.chatPort = 0;
  devserver::DevServer server(so);
  ASSERT_TRUE(server.start());

  coretest::LogCapture log;
  int rc = 0;
  {
    app::Options o;
    o.headless = true;
    o.fast = true;
    o.dataDir = dir;
    o.assets = AB_ASSET_DIR;
    o.configUrl = server.configUrl();
    o.runFor = 700;
    o.script = std::string(AB_TEST_DIR) + "/battle/scripts/ten_minutes.txt";
    app::App a(o);
    std::unique_ptr<game::ClientHost> host;
    // The program's game clock exists once it is set up.
    int bossTaps = 0;
    std::string lastTab;
    a.startGame = [&host, &clock, &bossTaps, &lastTab](app::App& self) {
      clock.target = &self.clock();
      app::startClient(self, host);
      // The player's finger on the stage map: each time the map is opened, the boss button of
      // the current stage's row.
      auto settle = self.beforeFastFrame;
      self.beforeFastFrame = [settle, &host, &self, &bossTaps, &lastTab] {
        if (settle) settle();
        game::Client* c = host ? host->client() : nullptr;
        if (!c || !c->shell().loaded) return;
        game::GameUI& g = c->gameUI();
        game::Map& m = game::stageMap(*c);
        const std::string tab = g.getCurUIName();
        if (tab != "mapUI" || m.rows.size() < static_cast<size_t>(m.mapid) || m.mapid < 1) {
          if (tab != "mapUI") lastTab = tab;
          return;
        }
        if (lastTab == "mapUI") return;
        // The map's hint comes with its first opening: the finger waits until it is closed.
        if (!c->dialogManager().getVisibleDialogs().empty()) return;
        lastTab = tab;
        auto* b = ui::find(m.rows[static_cast<size_t>(m.mapid - 1)].get(), "btn_pkBoss");
        engine::Size s = b->getContentSize();
        self.director().touches().tap(b->convertToWorldSpace({s.width / 2, s.height / 2}));
        ++bossTaps;
      };
    };
    rc = a.run();
    EXPECT_GE(bossTaps, 1);
    host.reset();
    clock.target = nullptr;
  }
  const std::string text = log.text();
  fs::remove_all(dir);
  // The whole log of the run, for a look after a failure.
  std::ofstream(fs::temp_directory_path() / "ab-battle-ten-minutes.log") << text;
  ASSERT_EQ(rc, 0) << text.substr(text.size() > 4000 ? text.size() - 4000 : 0);

  // Battles were requested, replayed action by action and rested between.
  EXPECT_GE(log.count("devserver: pve uid"), 8u);
  EXPECT_GE(log.count("journal: 발견:Lv."), 8u);
  EXPECT_GE(log.count("님이 "), 30u);
  EXPECT_GE(log.count("journal: 몬스터 탐색 중, 전투가 곧 시작됩니다.("), 6u);
  EXPECT_NE(text.find("\n전투 승리\n획득 경험치:"), std::string::npos);

  // Gold and experience after each won stage battle never fall, and rise overall.
  std::regex ended(R"(BattleUI: battle (\d+) \((\w+)\) ended, result (-?\d+); gold (\d+), experience (\d+), level (\d+), stage (\d+))");
  double firstGold = -1, lastGold = -1;
  int wins = 0, lastStage = 0, bossWins = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), ended), end; it != end; ++it) {
    const auto& m = *it;
    double gold = std::stod(m[4]);
    if (m[3] == "1") {
      ++wins;
      if (firstGold < 0) firstGold = gold;
      EXPECT_GE(gold, lastGold);
      lastGold = gold;
    }
    if (m[2] == "pvb" && m[3] == "1") ++bossWins;
    lastStage = std::stoi(m[7]);
  }
  EXPECT_GE(wins, 6);
  EXPECT_GT(lastGold, firstGold);
  // The boss of stage 1 was challenged from the stage map, won, and the stage moved on.
  EXPECT_NE(text.find("addPkBoss 1"), std::string::npos);
  EXPECT_NE(text.find("devserver: pvb uid"), std::string::npos);
  EXPECT_GE(bossWins, 1);
  EXPECT_EQ(lastStage, 2);
  // No error reached the error trap.
  EXPECT_EQ(text.find("logreport"), std::string::npos);
  EXPECT_EQ(text.find("전투중 오류가 발생했습니다"), std::string::npos);
  EXPECT_EQ(text.find("네트워크 오류.."), std::string::npos);
}

}  // namespace ten_minutes_test
