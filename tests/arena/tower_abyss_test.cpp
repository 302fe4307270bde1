// The sky tower and the endless abyss through the client's wiring: the day's
// "all done" test, the floor chosen and shown, moves and difficulties, the
// wait and its skip, the sweep's price and question; the abyss drawn from its
// record, its five skill slots, the paid-attempt ladder and its limits.
#include "tests/arena/arena_fixture.h"
#include "game/bag/bag_ui.h"
#include "game/data/config_data.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/rich_helpers.h"

namespace arenatest::tower_abyss_test {
namespace {

using util::Json;

// m1 to m3 are the highest open tower ids of difficulties 1 to 3, and tids is the comma-separated
// list of floors already fought today. An id is the difficulty times 1000 plus the floor, so 1003
// is floor 3 of difficulty 1, and 2000 means that difficulty 2 has no open floor yet.
game::TowerState state(int m1, int m2, int m3, const std::string& tids) {
  game::TowerState s;
  s.maxtid[0] = m1;
  s.maxtid[1] = m2;
  s.maxtid[2] = m3;
  s.tids = tids;
  return s;
}

// The result turns to 1 once the open floors are all in the list. In the case over two
// difficulties, 1013 and 2002 open 13 + 2 = 15 floors and the list holds those 15. With 1000, 2000
// and 3000 there is no floor to fight, which counts as done too.
TEST_F(ArenaTest, AllDoneCountsTheOpenFloorsAgainstTheDaysList) {
  struct Case {
    const char* what;
    game::TowerState s;
    int done;
  } cases[] = {
      {"one open floor, nothing fought", state(1001, 2000, 3000, ""), 0},
      {"one open floor, fought", state(1001, 2000, 3000, "1001"), 1},
      {"three open, two fought", state(1003, 2000, 3000, "1001,1002"), 0},
      {"three open, three fought", state(1003, 2000, 3000, "1001,1002,1003"), 1},
      {"the highest open difficulty counts",
       state(1013, 2002, 3000, "1001,1002,1003,1004,1005,1006,1007,1008,1009,1010,1011,1012,1013,2001,2002"),
       1},
      {"nothing open anywhere", state(1000, 2000, 3000, ""), 1},
  };
  // ifAllDone is static and gets the state as its argument, so no tower has to be opened for these
  // cases.
  for (const auto& c : cases) EXPECT_EQ(game::SkyTower::ifAllDone(c.s), c.done) << c.what;
}

class TowerTest : public ArenaTest {
 protected:
  // The opening array goes in with switchTo: type is the highest difficulty the reply opens, and
  // the text is what a press on a higher one shows. The rank reply names a holder for floor 1001
  // alone, and st becomes the player's state, so a test picks its starting floor through st.
  game::SkyTower& open(int type, const Json& st) {
    Json opening = Json::array({1, type, "어려움은 아직 열리지 않았습니다"});
    game().switchTo("SkyTower", &opening);
    frame();
    answer("getPvtRank", Json::array({1, Json::array({{{"tid", 1001}, {"uname", "개척자"}}})}));
    answer("getMyPvtInfo", Json::array({1, st}));
    return game::skyTower(*client);
  }
  // Looks the root node up again at each call, so it can be used without the reference that open()
  // returns.
  engine::Node* ui() { return game::skyTower(*client).ui.get(); }
};

// The state opens floors 1 and 2 of the first difficulty with floor 1 already fought, so the tower
// starts on 1002. The steps below walk left to 1001 and then right past 1002, so their order
// matters.
TEST_F(TowerTest, TheOpenFloorIsShownWithItsTextsAndButtons) {
  auto& tower = open(1, {{"pvtleft", -1},
                         {"refreshnum", 0},
                         {"maxtid1", 1002},
                         {"maxtid2", 2000},
                         {"maxtid3", 3000},
                         {"tids", "1001"}});
  EXPECT_EQ(tower.tid, 1002);
  EXPECT_EQ(text(ui(), "lbl_floor"), "일반 2/층");
  EXPECT_EQ(text(ui(), "lbl_boss"), "BOSS：2층 리치");
  EXPECT_EQ(text(ui(), "lbl_skill"), "회오리 베기, 돌진");
  EXPECT_EQ(text(ui(), "lbl_reward"), " 강화석");
  EXPECT_TRUE(in(ui(), "btn_start")->isVisible());
  EXPECT_FALSE(in(ui(), "img_lock_1")->isVisible());
  EXPECT_TRUE(in(ui(), "img_lock_2")->isVisible()) << "a difficulty with no open floor stays locked";
  // Left: the floor beaten today; the holder's name.
  tower.leftSkyBoss();
  // 1001 is in tids, so this notice takes the place of the start button.
  EXPECT_EQ(text(ui(), "lbl_notice"), "금일은 이미 도전하셨습니다.");
  EXPECT_FALSE(in(ui(), "btn_start")->isVisible());
  EXPECT_EQ(text(ui(), "lbl_holder"), "개척자");
  // Floor 1 has nothing to its left. The button is hidden, and calling the handler anyway gives a
  // message and no move; had it moved, the two steps right below would end on 1002 and not on a
  // locked floor.
  EXPECT_FALSE(in(ui(), "btn_left")->isVisible());
  tower.leftSkyBoss();
  EXPECT_TRUE(shownMessage("(;￣◇￣)왼쪽엔 아무것도 없어요"));
  // Right of the open floor: locked.
  tower.rightSkyBoss();
  // The first step goes from 1001 to 1002, which is open, the second to 1003, which is above
  // maxtid1 and so shows the locked notice.
  tower.rightSkyBoss();
  EXPECT_EQ(text(ui(), "lbl_notice"), "이전 층의 보스를 클리어 하셔야 합니다");
  // Difficulty 2: the open reply's text below its type, else not open to the player.
  clearMessages();
  // The opening reply had type 1, so difficulty 2 lies above it.
  tower.pressDifficulty(2);
  EXPECT_TRUE(shownMessage("어려움은 아직 열리지 않았습니다"));
  tower.type = 2;
  // With type 2 the reply no longer stands in the way, but maxtid2 is still 2000, so the press is
  // refused for the player's own progress.
  tower.pressDifficulty(2);
  EXPECT_TRUE(shownMessage("본 난이도를 오픈하지 않았습니다."));
}

TEST_F(TowerTest, FloorTextsSkipUnknownSkillsAndStartTheRewardCleanly) {
  // A reference into the client's tables, so the edits are in place before open() draws the tower
  // from them.
  auto& rows = client->configData().cfg_tower;
  rows[1001].skill = "0";
  rows[1002].skill = "104,999,105";
  rows[1003].item1 = 0;
  rows[1003].item2 = 12;
  // The server's maxtid1 of 1099 has no row in the table, so the tower has to fall back to a floor
  // it can draw.
  auto& tower = open(1, {{"maxtid1", 1099}, {"maxtid2", 2000}, {"maxtid3", 3000}, {"tids", ""}});
  int largest = 0;
  // The expected floor is taken from the table itself, as the largest id whose tlv is 1, so the
  // check still holds when floors are added.
  for (const auto& [tid, row] : rows)
    if (row.tlv == 1) largest = std::max(largest, tid);
  EXPECT_EQ(tower.tid, largest) << "an open floor above the tables shows their largest";
  EXPECT_EQ(tower.skillText(1001), "") << "\"0\" is the plain attack";
  // Of 104, 999 and 105 the middle id has no skill behind it and is dropped together with its
  // separator.
  EXPECT_EQ(tower.skillText(1002), "회오리 베기, 돌진") << "an unknown skill is left out";
  EXPECT_EQ(tower.rewardText(1003), " 보석 상자") << "no leading \", \"";
  // This row is changed after the tower has opened, so rewardText must read the table at the time
  // of the call.
  rows[1004].item1 = 0;
  EXPECT_EQ(tower.rewardText(1004), "불명");
}

// pvtleft counts down the seconds to wait. A value of -1 means no wait, while 0 still counts as
// one. Starting from 1, one second of running leaves 0, so beganSkyBoss asks about the skip here
// instead of starting the fight.
TEST_F(TowerTest, TheWaitIsSkippedForTwentyGemsThenTheFightIsQueued) {
  auto& tower =
      open(1, {{"pvtleft", 1}, {"maxtid1", 1003}, {"maxtid2", 2000}, {"maxtid3", 3000}, {"tids", ""}});
  // A wait of 0 still offers the skip until the next tick makes it -1.
  run(1.0);
  EXPECT_EQ(tower.pvtleft, 0);
  // 10 gems are less than the price of 20, so saying yes ends in a message and no request is sent.
  client->user().ug = 10;
  tower.beganSkyBoss();
  yes();
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(count("cleanMyPvttime"), 0u);
  client->user().ug = 100;
  tower.beganSkyBoss();
  yes();
  EXPECT_TRUE(params("cleanMyPvttime").empty()) << "no parameters";
  // After the reply the client itself takes off the price, 100 - 20 = 80, and sets pvtleft to -1,
  // which ends the wait.
  answer("cleanMyPvttime", Json::array({1}));
  EXPECT_TRUE(shownMessage("젬 -20"));
  EXPECT_TRUE(shownMessage("제왕 도전권 대기 시간 갱신 성공"));
  EXPECT_EQ(client->user().ug, 80);
  EXPECT_EQ(tower.pvtleft, -1);
  EXPECT_FALSE(loop().nextUserBattle.has_value()) << "the fight waits for another press";
  // With no wait left the same handler goes to the battle screen and queues a fight for the shown
  // floor, 1003, hence the third floor in the label.
  tower.beganSkyBoss();
  EXPECT_EQ(game().getCurUIName(), "battleUI");
  ASSERT_TRUE(loop().nextUserBattle.has_value());
  EXPECT_EQ(loop().nextUserBattle->type, "pvt");
  EXPECT_EQ(loop().stateLabel, "이어서 하늘성 3층 와이번에 도전합니다");
}

// The three states lead pressSweep to three different answers: a price to confirm, nothing to
// sweep, and all done. The choice depends on the open floors and on mark, the all-done flag that
// the getMyPvtInfo reply refreshes.
TEST_F(TowerTest, TheSweepAsksItsPriceAtVipZeroAndIsRefusedWhenAllIsDone) {
  client->user().vip = 0;
  // Twelve floors below the open 13th and four below the open 2005: 16 x 20 capped at 300.
  auto& tower = open(3, {{"maxtid1", 1013}, {"maxtid2", 2005}, {"maxtid3", 3000}, {"tids", ""}});
  EXPECT_EQ(tower.getSaodangCost(), 300);
  tower.pressSweep();
  auto* alert = client->alertManager().curAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_NE(textUnder(*alert->root).find("모든 Boss를 소탕하려면, 300의 젬이 소비됩니다, 계속 하시겠습니까?"),
            std::string::npos);
  // Closing the question is not a yes, so the sweep must not have been sent.
  client->alertManager().closeAlert();
  EXPECT_EQ(count("pvtQuickAll"), 0u);

  // Nothing to sweep at VIP 0: said here, nothing sent.
  tower.getTowerInfo();
  frame();
  // No floor lies below the open one, so there is nothing to sweep, yet mark stays 0 because floor
  // 1 itself is still to be fought.
  answer("getMyPvtInfo",
         Json::array({1, {{"maxtid1", 1001}, {"maxtid2", 2000}, {"maxtid3", 3000}, {"tids", ""}}}));
  EXPECT_EQ(tower.mark, 0) << "one open floor and nothing fought is not all done";
  tower.pressSweep();
  EXPECT_TRUE(shownMessage("소탕할 수 있는 BOSS가 없습니다."));
  EXPECT_FALSE(shownMessage("이미 모든 Boss에 도전하셨습니다"));

  // All done at VIP 5 with no reset used: the reset replaces the sweep.
  client->user().vip = 5;
  tower.getTowerInfo();
  frame();
  // The open floor is now in tids as well, so mark becomes 1.
  answer("getMyPvtInfo",
         Json::array({1, {{"maxtid1", 1001}, {"maxtid2", 2000}, {"maxtid3", 3000}, {"tids", "1001"}}}));
  EXPECT_EQ(tower.mark, 1);
  EXPECT_TRUE(in(ui(), "btn_reset")->isVisible());
  EXPECT_FALSE(in(ui(), "btn_sweep")->isVisible());
  // The sweep button is hidden by now, so the handler is called directly; it has to refuse by
  // itself and not rely on the button.
  tower.pressSweep();
  EXPECT_TRUE(shownMessage("이미 모든 Boss에 도전하셨습니다"));
  tower.resetSkyBoss();
  answer("resetPvt", Json::array({1, "하늘성이 갱신되었습니다."}));
  EXPECT_TRUE(shownMessage("하늘성이 갱신되었습니다."));
  // Four requests: the opening, the two calls of getTowerInfo above and the one that follows the
  // reset.
  EXPECT_EQ(count("getMyPvtInfo"), 4u) << "the state is reloaded";
}

TEST_F(TowerTest, TheFullSweepIsReportedGroupByGroupAndCredited) {
  auto& tower = open(1, {{"maxtid1", 1003}, {"maxtid2", 2000}, {"maxtid3", 3000}, {"tids", ""}});
  client->user().vip = 1;
  // At VIP 1 the press opens the report dialog at once, without the price question that VIP 0
  // gets.
  tower.pressSweep();
  ASSERT_TRUE(dialogOpen("InfoDialogDelay"));
  // The first floor has an item of id 0 and zero amounts for coin and ug; the second has no equip
  // or item field at all. The report has to leave out the zeros and cope with the absent fields.
  Json log =
      Json::array({{{"tid", 1001},
                    {"exp", 100},
                    {"coin", 0},
                    {"s1", 5},
                    {"ug", 0},
                    {"equip", Json::array()},
                    {"item", Json::array({{{"itemid", 13}, {"count", 1}}, {{"itemid", 0}, {"count", 3}}})}},
                   {{"tid", 1002}, {"exp", 200}, {"coin", 50}, {"s1", 0}, {"ug", 2}}});
  answer("pvtQuickAll", Json::array({1, {{"log", log}, {"msg", "소탕 완료"}}}));
  frame();
  auto& report = client->dialogManager().module<game::InfoDialogDelay>("InfoDialogDelay");
  // Two floors are in the log, so 2 + 1 + 1 = 4 groups. ASSERT stops the test on a wrong size,
  // because the loops below index the groups.
  ASSERT_EQ(report.contents.size(), 4u) << "a group per floor, the message and the closing";
  std::string first;
  for (const auto& e : report.contents[0]) first += e.text;
  EXPECT_EQ(first, "성공일반 1층 골렘\n획득 경험치 +100    강화석+5\n획득 고급 보석 상자*1  \n \n");
  std::string second;
  for (const auto& e : report.contents[1]) second += e.text;
  EXPECT_EQ(second, "성공일반 2층 리치\n획득 경험치 +200    금화+50    젬 +2 \n \n");
  EXPECT_EQ(in<ui::Button>(report.ui.get(), "btn_close")->getTitleText(), "스킵");
  // Item 13 goes into the bag straight from the log, unlike the gains that wait for the reload
  // below.
  EXPECT_EQ(client->inventory().getItemCount(13), 1);
  EXPECT_EQ(count("getUinfo"), 1u) << "the sweep's gains reach the record through a reload";
}

TEST_F(TowerTest, TheFloorByFloorSweepAsksForEveryFloorAndReportsEach) {
  auto& tower = open(1, {{"maxtid1", 1003}, {"maxtid2", 2000}, {"maxtid3", 3000}, {"tids", ""}});
  client->inventory().addItem(21, Json(2));  // a key of the chest 31
  tower.saodang();
  auto sent = requestsFor("pvtQuickOne");
  // Floors 1 to 13 are asked for although the state has three open; a floor that cannot be swept
  // is refused in its own reply.
  ASSERT_EQ(sent.size(), 13u);
  for (size_t i = 0; i < sent.size(); ++i)
    EXPECT_EQ(Json::parse(shelltest::formField(s.http.requests()[sent[i]].request.body, "param")),
              Json::array({i + 1}));
  // The log is positional, counted from 0: 300 at 3 is the experience, 6 at 6 the stones, the list
  // at 5 the sold equipment with its 40 coins and 0 stones in the last two places, and the list at
  // 8 the items.
  Json log = Json::array({1, Json::array(), Json::array(), 300, 0, Json::array({Json::array({2, 1, 40, 0})}),
                          6, 0, Json::array({{{"itemid", 13}, {"count", 1}}})});
  // sent[0] is the request for floor 1. Its reply brings chest 31 with two of item 12 inside, and
  // opening it takes one of the two keys added above.
  s.http.answerOk(
      sent[0],
      Json::array(
          {1,
           Json::array({1, {{"type", "pvt"}, {"log", log}, {"box", 31}, {"boxitem", 12}, {"boxcount", 2}}})})
          .dump());
  frame();
  auto* alert = client->alertManager().curAlert();
  ASSERT_NE(alert, nullptr);
  const std::string report = textUnder(*alert->root);
  EXPECT_NE(report.find("전투 승리!경험치+300,강화석+6\n"), std::string::npos) << report;
  EXPECT_NE(report.find("판 매고급  장비 ,획득: 40금화, 0강화석,"), std::string::npos) << report;
  EXPECT_NE(report.find("획득: 고급 보석 상자*1\n"), std::string::npos) << report;
  EXPECT_NE(report.find("발견: 청동 상자 사용청동 열쇠획득 보석 상자*2\n"), std::string::npos) << report;
  EXPECT_EQ(client->inventory().getItemCount(13), 1);
  EXPECT_EQ(client->inventory().getItemCount(21), 1) << "the key is used";
  EXPECT_EQ(client->inventory().getItemCount(12), 2);
  // A refusal of another floor is a floating message.
  s.http.answerOk(sent[1], Json::array({1, Json::array({0, "소탕할 수 있는 BOSS가 없습니다."})}).dump());
  frame();
  EXPECT_TRUE(shownMessage("소탕할 수 있는 BOSS가 없습니다."));
}

// The price ladder begins at num 3, after the three free attempts, and stays at 400 from num 7 on.
// rewardFloor rounds the level up to a multiple of ten: 11 gives 20, 95 gives 100, and 10 stays
// 10. The gems are ten per reward floor with a top of 1000, so floor 150 gives 1000 and not 1500.
TEST_F(ArenaTest, AbyssPricesAndRewardsByTheirRules) {
  const std::pair<long long, int> prices[] = {{3, 30}, {4, 80}, {5, 150}, {6, 250}, {7, 400}, {20, 400}};
  for (auto [num, price] : prices) EXPECT_EQ(game::AbyssUI::attemptPrice(num), price) << num;
  struct Reward {
    long long level, floor, gems;
  } rewards[] = {{1, 10, 100}, {10, 10, 100}, {11, 20, 200}, {95, 100, 1000}, {150, 150, 1000}, {0, 0, 0}};
  for (const auto& r : rewards) {
    EXPECT_EQ(game::AbyssUI::rewardFloor(r.level), r.floor) << r.level;
    EXPECT_EQ(game::AbyssUI::rewardGems(r.level), r.gems) << r.level;
  }
}

TEST_F(ArenaTest, TheAbyssIsDrawnFromItsRecordAndGatesItsFight) {
  auto& abyss = game::abyssUI(*client);
  // The record is filled in before switchTo, because the screen is drawn from it when it opens.
  abyss.abyssInfo = {
      {"level", 95},
      {"bname", "심연왕"},
      {"picindex", "901"},
      {"failure", 5},
      {"num", 5},
      {"addlevel", 0},
      {"skill", "101,102,103,104,105,106"},
      {"items", Json::array({{{"itemid", 3}, {"count", 20}}, {{"itemid", 12}, {"count", 1}}})}};
  game().switchTo("AbyssUI");
  frame();
  engine::Node* ui = abyss.ui.get();
  // The boss's shown level is 50 above the floor: 95 + 50 = 145.
  EXPECT_EQ(text(ui, "lbl_title"), "LV.145   심연왕");
  // The boss loses three percent per failed try: 5 x 3 = 15.
  EXPECT_EQ(text(ui, "lbl_failure"), "해당 층 이미 도전 : 5회, BOSS 능력치 하락 15%");
  EXPECT_EQ(text(ui, "lbl_num"), "금일 잔여 도전 횟수：0/3") << "never a negative count";
  EXPECT_EQ(text(ui, "lbl_level"), "현재 층：95층");
  EXPECT_EQ(abyss.skillAry.size(), 5u) << "five slots; the sixth id has none";
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(in(ui, "img_skill_" + std::to_string(i))->isVisible());
  EXPECT_EQ(text(ui, "lbl_skill_2"), "방패 막기");
  // Level 95 has reward floor 100 and so 1000 gems. The rich text is read as the last child of the
  // panel, so a child added after it would break this line.
  EXPECT_EQ(game::richTextPlain(*in(ui, "pnl_reward")->getChildren().back()),
            "임의 획득 1가지 보상 :  강화석*20    보석 상자*1  \n100층 클리어 획득 가능：젬*1000");
  bool knownTip = false;
  // Which tip is shown is not fixed here; being one of the entries of NOTICE is enough.
  for (const char* n : game::AbyssUI::NOTICE) knownTip |= abyss.notice == n;
  EXPECT_TRUE(knownTip);

  // Holding a skill icon shows its tip; letting go hides it.
  auto* icon = in(ui, "img_skill_2");
  engine::Size sz = icon->getContentSize();
  // Touches are given in world coordinates, so the middle of the icon is converted from the icon's
  // own space. The press and the release share the touch id 1, which ties them together.
  engine::Vec2 at = icon->convertToWorldSpace({sz.width / 2, sz.height / 2});
  s.director.touches().touchBegan(1, at);
  frame();
  EXPECT_TRUE(in(ui, "pnl_skill_tips")->isVisible());
  EXPECT_EQ(text(ui, "lbl_tip_name"), "방패 막기");
  s.director.touches().touchEnded(1, at);
  frame();
  EXPECT_FALSE(in(ui, "pnl_skill_tips")->isVisible());
  // Five used: the third paid attempt, 150 gems; too few gems queue nothing.
  client->user().ug = 100;
  abyss.pressFight();
  auto* alert = client->alertManager().curAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_NE(textUnder(*alert->root).find("금일 도전 횟수 사용 완료, 150젬을 소비하여 재도전하시겠습니까?"),
            std::string::npos);
  yes();
  EXPECT_TRUE(shownMessage("젬 부족!"));
  EXPECT_FALSE(loop().nextUserBattle.has_value());
  client->user().ug = 200;
  abyss.pressFight();
  yes();
  EXPECT_TRUE(shownMessage("젬 -150"));
  EXPECT_EQ(client->user().ug, 200) << "the server charges; the client changes nothing";
  ASSERT_TRUE(loop().nextUserBattle.has_value());
  EXPECT_EQ(loop().nextUserBattle->type, "pva");
  EXPECT_EQ(game().getCurUIName(), "battleUI");

  // Three floors climbed today: the two messages, whatever attempts remain.
  loop().nextUserBattle.reset();
  // With num back at 0 the free attempts are all left, so the refusal can come from addlevel
  // alone.
  abyss.abyssInfo["num"] = 0;
  abyss.abyssInfo["addlevel"] = 3;
  abyss.pressFight();
  EXPECT_TRUE(shownMessage("매일 최대 위로 3층까지 도전 가능"));
  EXPECT_TRUE(shownMessage("충분한 휴식도 필요합니다!"));
  EXPECT_FALSE(loop().nextUserBattle.has_value());
  // An empty skill list hides all five slots.
  abyss.abyssInfo["skill"] = "";
  // The slots are still visible from the first draw, so a redraw has to hide them and not merely
  // skip them.
  abyss.draw();
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(in(ui, "img_skill_" + std::to_string(i))->isVisible());
}

// The rows arrive with levels 3, 10, 5, 1 and must be listed as 10, 5, 3, 1, so the dialog sorts
// them itself. The 7 in the header is the level set in abyssInfo, as no row of the reply holds it.
TEST_F(ArenaTest, TheAbyssRankingIsSortedAndColouredByPlace) {
  game::abyssUI(*client).abyssInfo = {{"level", 7}};
  auto& rank = client->dialogManager().showDialog<game::AbyssRank>("AbyssRank");
  Json rows = Json::array({{{"uname", "셋"}, {"ulv", 50}, {"ujob", 1}, {"level", 3}},
                           {{"uname", "열"}, {"ulv", 60}, {"ujob", 2}, {"level", 10}},
                           {{"uname", "다섯"}, {"ulv", 55}, {"ujob", 3}, {"level", 5}},
                           {{"uname", "하나"}, {"ulv", 51}, {"ujob", 1}, {"level", 1}}});
  answer("getPvaRank", Json::array({1, rows, 0}));
  auto* list = in<ui::ListView>(rank, "list_rank");
  ASSERT_EQ(list->getItems().size(), 4u);
  const char* order[] = {"열", "다섯", "셋", "하나"};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(text(list->getItems()[i].get(), "lbl_name"), order[i]);
  // Colours go by the place after sorting: gold for the first, light blue for the third, white for
  // the fourth.
  EXPECT_EQ(in<ui::Text>(list->getItems()[0].get(), "lbl_name")->getTextColor(),
            (engine::Color3{255, 204, 0}));
  EXPECT_EQ(in<ui::Text>(list->getItems()[2].get(), "lbl_name")->getTextColor(),
            (engine::Color3{0, 216, 255}));
  EXPECT_EQ(in<ui::Text>(list->getItems()[3].get(), "lbl_name")->getTextColor(),
            (engine::Color3{255, 255, 255}));
  EXPECT_EQ(game::richTextPlain(*in(rank, "pnl_header")->getChildren().back()),
            "나의 기록 :  7나의 순위 :순위 없음");
}

}  // namespace
}  // namespace arenatest
