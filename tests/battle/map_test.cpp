// The stage map: rows by opened stage, the stage choice, boss fights queued
// into the loop, tickets, boss sweeps and the attempt prices; the battle
// settings' grade rows and save rules; the buff list's texts.
#include <algorithm>
#include "tests/battle/battle_fixture.h"

#include "engine/touch.h"
#include "game/battle/battle_screen.h"
#include "game/battle/battle_set.h"
#include "game/battle/buff_dialog.h"
#include "ui/button.h"
#include "ui/widget.h"

namespace map_test {

using battletest::Rig;

namespace {
struct MapRig : Rig {
  MapRig(int umid, int pvb, int vip = 0) {
    client->user().umid = umid;
    client->user().pvb = pvb;
    client->user().vip = vip;
    map->mapid = 1;
    map->create();
    director.getRunningScene()->addChild(map->ui);
    battle->ui->setVisible(false);
    map->GetMapInfo({});
    answerBody(R"([1,[1,{}]])");
  }
  void buyAndSayYes() {
    map->buyAttempt();
    dynamic_cast<game::YesNoOK&>(*client->alertManager().curAlert()).pressYes();
  }
  void tapBoss(int stage) {
    auto* b = ui::find(map->rows.at(static_cast<size_t>(stage - 1)).get(), "btn_pkBoss");
    director.touches().tap(b->convertToWorldSpace({b->getContentSize().width / 2, b->getContentSize().height / 2}));
    frame();
  }
};
}  // namespace

TEST(StageMap, NewPlayerSeesStageOneAndTheTeaser) {
  MapRig r(1, 5);
  ASSERT_EQ(r.map->rows.size(), 2u);
  EXPECT_EQ(r.map->leftText(), "5");
  r.tapBoss(2);  // the teaser's button does nothing
  EXPECT_FALSE(r.loop->nextUserBattle.has_value());
  r.tapBoss(1);
  ASSERT_TRUE(r.loop->nextUserBattle.has_value());
  EXPECT_EQ(r.loop->nextUserBattle->type, "pvb");
  EXPECT_EQ(r.loop->nextUserBattle->mapid, 1);
  EXPECT_EQ(r.host.switches.back(), "battleUI");
}

TEST(StageMap, RowsStopAtTheLastStage) {
  MapRig r(9, 5);
  EXPECT_EQ(r.map->rows.size(), 5u);
}

TEST(StageMap, NoAttemptsWithTicketsAsksThenFights) {
  MapRig r(3, 0);
  r.client->user().userItems[11] = 2;
  r.map->pkBoss(3);
  ASSERT_NE(r.client->alertManager().curAlert(), nullptr);
  EXPECT_FALSE(r.loop->nextUserBattle.has_value());
  r.map->onUse(3, 1);
  EXPECT_EQ(r.lastFunc(), "useItem");
  EXPECT_EQ(r.params(r.requests() - 1), util::Json::array({11}));
  r.answerBody(R"([1,[1]])");
  EXPECT_EQ(r.client->user().pvb, 1);
  EXPECT_EQ(r.host.items[11], -1);
  ASSERT_TRUE(r.loop->nextUserBattle.has_value());
  EXPECT_EQ(r.loop->nextUserBattle->mapid, 3);
}

TEST(StageMap, VipSweepsABeatenBossAndCreditsOnce) {
  MapRig r(4, 2, 1);
  r.tapBoss(2);
  EXPECT_EQ(r.lastFunc(), "pvbQuick");
  util::Json log = {1, util::Json::array(), util::Json::array(), 50, 80, {{2, 1, 30, 2}}, 3, 1, util::Json::array(), 0};
  r.answer({1, {{"log", log}, {"box", 31}, {"boxitem", 0}, {"boxcount", 0}}});
  EXPECT_EQ(r.host.exp, 50);
  EXPECT_EQ(r.host.coin, 80);
  EXPECT_EQ(r.host.stones, 3);
  EXPECT_EQ(r.host.gems, 1);
  EXPECT_EQ(r.client->user().ug, 0);  // through the host, not written here
  EXPECT_EQ(r.client->user().pvb, 1);
  EXPECT_TRUE(r.host.items.empty());
  EXPECT_FALSE(r.loop->nextUserBattle.has_value());
}

TEST(StageMap, AttemptPriceSteps) {
  const std::pair<int, int> steps[] = {{0, 50}, {1, 100}, {2, 100}, {3, 200}, {5, 200},
                                       {6, 400}, {9, 400}, {10, 800}, {15, 800}};
  for (auto [bought, price] : steps) EXPECT_EQ(game::bossAttemptPrice(bought), price) << bought;
}

TEST(StageMap, ChoosingAStageChangesTheNextBattle) {
  MapRig r(4, 2);
  r.map->chooseStage(2);
  EXPECT_EQ(r.map->mapid, 2);
  EXPECT_EQ(r.battle->view()->mapName(), "지역2");
  r.battle->startNextBattle();
  EXPECT_EQ(r.params(r.requests() - 1), util::Json::array({2}));
}

TEST(BattleSettings, GradeRowsAndSaveRules) {
  Rig r;
  r.client->user().sellstar = 2;
  auto& d = r.client->dialogManager().showDialog<game::BattleSet>("BattleSet");
  EXPECT_TRUE(d.rowTicked(1));
  EXPECT_TRUE(d.rowTicked(2));
  EXPECT_FALSE(d.rowTicked(3));
  d.selectStar(2);
  EXPECT_EQ(d.tempstar, 1);
  d.selectStar(4);
  EXPECT_EQ(d.tempstar, 4);
  d.selectStar(1);
  EXPECT_EQ(d.tempstar, 0);
  // Saving without a change sends nothing.
  d.selectStar(2);
  size_t before = r.requests();
  d.save();
  EXPECT_EQ(r.requests(), before);
  // The job flag alone stays on the device and survives a player-info refresh.
  auto& d2 = r.client->dialogManager().showDialog<game::BattleSet>("BattleSet");
  d2.toggleJob();
  d2.save();
  EXPECT_EQ(r.requests(), before);
  r.client->user().selljob = 0;  // what a refresh from the server brings back
  auto& d3 = r.client->dialogManager().showDialog<game::BattleSet>("BattleSet");
  EXPECT_TRUE(d3.jobTicked());
  // A grade change is sent; a refusal keeps the saved grade.
  d3.selectStar(4);
  r.client->messageManager().purgeMessages();
  d3.save();
  EXPECT_EQ(r.lastFunc(), "setAutoSell");
  EXPECT_EQ(r.params(r.requests() - 1), util::Json::array({4}));
  r.answerBody(R"([1,[0,"설정할 수 없습니다"]])");
  EXPECT_EQ(r.client->user().sellstar, 2);
  // The refusal says why, and nothing says it was saved.
  auto shown = r.messages();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "설정할 수 없습니다"), shown.end());
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "설정 성공"), shown.end());
  // The chat switch alone sends nothing and switches the chat.
  auto& d4 = r.client->dialogManager().showDialog<game::BattleSet>("BattleSet");
  before = r.requests();
  d4.toggleChat();
  d4.save();
  EXPECT_EQ(r.requests(), before);
  EXPECT_EQ(r.battle->chatFlag, 0);
  EXPECT_EQ(r.store.get("disableChat"), "0");
}

TEST(BuffList, TextsAndEmptyList) {
  Rig r;
  game::EquipPropEntry hp;
  hp.name = "공격력";
  r.client->configData().cfg_equip_prop[3] = hp;
  auto& d = r.client->dialogManager().showDialog<game::BuffDialog>("Buff", util::Json());
  EXPECT_FALSE(d.isOpen());
  // An empty list is a list (the utility's empty test): shown, with no rows.
  r.client->dialogManager().showDialog<game::BuffDialog>("Buff", util::Json::array());
  EXPECT_TRUE(d.isOpen());
  util::Json buff = {{"name", "축복"}, {"num", 2}, {"bpvalue", 3}, {"bvalue", 750}, {"imgs", "res/ui/images/img_36.png"},
                     {"endts", 0}};
  auto& d2 = r.client->dialogManager().showDialog<game::BuffDialog>("Buff", util::Json::array({buff}));
  EXPECT_TRUE(d2.isOpen());
  EXPECT_EQ(game::plainText(d2.infoText(buff)), "(세트)축복-공격력+7%");
}

// A refused request shows the server's text and changes nothing; a success of
// the wrong shape is refused with "서버 오류".
TEST(StageMap, RefusalsShowTheServersTextAndKeepEverything) {
  struct Case {
    const char* name;
    std::function<void(MapRig&)> send;
    const char* func;
    const char* reply;
    const char* shown;
  };
  const Case cases[] = {
      {"map info", [](MapRig& r) { r.map->onShow(nullptr); }, "getMapAllInfo", R"([1,[0,"점검 중"]])", "점검 중"},
      {"boss sweep", [](MapRig& r) { r.map->VIPpkBoss(2); }, "pvbQuick", R"([1,[0,"이미 소탕했습니다"]])",
       "이미 소탕했습니다"},
      {"boss sweep of the wrong shape", [](MapRig& r) { r.map->VIPpkBoss(2); }, "pvbQuick", R"([1,[1,"x"]])",
       "서버 오류"},
      {"ticket", [](MapRig& r) { r.map->onUse(2, 1); }, "useItem", R"([1,[0,"아이템이 없습니다"]])",
       "아이템이 없습니다"},
      {"bought attempt", [](MapRig& r) { r.buyAndSayYes(); }, "buyPvb", R"([1,[0,"젬이 부족합니다"]])",
       "젬이 부족합니다"},
      {"bought attempt of the wrong shape", [](MapRig& r) { r.buyAndSayYes(); }, "buyPvb", R"([1,[1,"x"]])",
       "서버 오류"},
  };
  for (const auto& c : cases) {
    MapRig r(4, 2, 1);
    c.send(r);
    ASSERT_EQ(r.lastFunc(), c.func) << c.name;
    r.answerBody(c.reply);
    std::vector<std::string> shown = r.messages();
    EXPECT_NE(std::find(shown.begin(), shown.end(), c.shown), shown.end()) << c.name;
    EXPECT_EQ(r.client->user().pvb, 2) << c.name;
    EXPECT_EQ(r.host.coin, 0) << c.name;
    EXPECT_TRUE(r.host.items.empty()) << c.name;
    EXPECT_FALSE(r.loop->nextUserBattle.has_value()) << c.name;
  }
}

TEST(BattleSettings, TapsOnRowsAndBoxesFollowTheRowRule) {
  Rig r;
  r.client->user().sellstar = 1;
  auto& d = r.client->dialogManager().showDialog<game::BattleSet>("BattleSet");
  auto box = [&](const char* row) { return ui::find(ui::find(d.ui.get(), row), "checkbox"); };
  // The box of row 3 ticks rows 1 to 3; a tap on row 3 itself then leaves rows 1 and 2.
  r.tap(box("row_equip3"));
  EXPECT_EQ(d.tempstar, 3);
  EXPECT_TRUE(d.rowTicked(3));
  r.tap(ui::find(d.ui.get(), "row_equip3"));
  EXPECT_EQ(d.tempstar, 2);
  EXPECT_FALSE(d.rowTicked(3));
  EXPECT_TRUE(d.rowTicked(2));
  // The job box shows the job flag it turns.
  r.tap(box("row_job1"));
  EXPECT_EQ(d.tempjob, 1);
  EXPECT_TRUE(d.jobTicked());
  r.tap(ui::find(d.ui.get(), "row_job1"));
  EXPECT_EQ(d.tempjob, 0);
  EXPECT_FALSE(d.jobTicked());
  // Cancel closes without saving.
  size_t before = r.requests();
  r.tap(ui::find(d.ui.get(), "btn_cancel"));
  EXPECT_FALSE(d.isOpen());
  EXPECT_EQ(r.requests(), before);
  EXPECT_EQ(r.client->user().sellstar, 1);
}

}  // namespace map_test
