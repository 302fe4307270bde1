// The arena tab, its rows and the competition hub through the client's own
// wiring and shipped layouts: the wait, the challenge and the purchases, the
// NPC rows, the reward texts and the doors of the hub.
#include "tests/arena/arena_fixture.h"
#include "game/arena/arena_rows.h"

namespace arenatest::arena_screens_test {
namespace {

using util::Json;

// Builds one row in the shape the getpvp list carries: rank 3, power 800 and an award of 5 of item
// 7, so the expected texts below can be read off these numbers. The key cname is added only when a
// value is given; a row without a guild has no such key at all, rather than a null one.
Json opponent(long long uid, const char* name, Json cname = nullptr) {
  Json o = {{"uid", uid},    {"uname", name},
            {"ujob", 1},     {"sex", 1},
            {"ulv", 30},     {"index", 3},
            {"zhanli", 800}, {"awards", Json::array({{{"itemid", 7}, {"count", 5}}})}};
  if (!cname.is_null()) o["cname"] = cname;
  return o;
}

// Each case pairs an award list with one form of the text. Item 7 yields two entries with the same
// count, and the form decides whether the blank stands before or after each entry, which is why
// some expected strings begin or end with one.
TEST_F(ArenaTest, RewardTextsSkipEmptyAwardsAndPairHonourWithFame) {
  const auto& cfg = client->configData();
  struct Case {
    const char* what;
    Json awards;
    game::AwardForm form;
    std::string text;
  } cases[] = {
      {"honour 5 is followed by fame 5", Json::array({{{"itemid", 7}, {"count", 5}}}),
       game::AwardForm::BlankBefore, " 명예*5 명성*5"},
      {"the hub's form", Json::array({{{"itemid", 7}, {"count", 5}}, {{"itemid", 1}, {"count", 900}}}),
       game::AwardForm::BlankAfter, "명예*5 명성*5 금화*900 "},
      {"item 0 or count 0 are not written",
       Json::array(
           {{{"itemid", 0}, {"count", 5}}, {{"itemid", 3}, {"count", 0}}, {{"itemid", 3}, {"count", 2}}}),
       game::AwardForm::BlankBefore, " 강화석*2"},
      {"not a list", Json("x"), game::AwardForm::BlankBefore, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(game::awardsText(cfg, c.awards, c.form), c.text) << c.what;
  // The uids lie on both sides of the limit: 9999 is named as an NPC, 10000 is already a player. A
  // guild takes the same bracketed place after the name.
  EXPECT_EQ(game::rowName(opponent(9999, "봇")), "봇[NPC]");
  EXPECT_EQ(game::rowName(opponent(10000, "사람")), "사람");
  EXPECT_EQ(game::rowName(opponent(10000, "사람", "길드")), "사람[길드]");
}

// One stay on the tab, in order: no list yet, the list with its wait over, a challenge with
// attempts left, then one without. The steps share the user and the loop's nextUserBattle, so a
// step moved or dropped changes what the later ones start from.
TEST_F(ArenaTest, BeforeTheFirstListAChallengeWaitsThenItQueuesOrBuys) {
  game().switchTo("pvpUI");
  frame();
  auto& pvp = game::pvpUI(*client);
  ASSERT_EQ(count("getpvp"), 1u) << "the list loads at the tab's creation";
  EXPECT_EQ(count("getMyPktime"), 1u) << "the wait at every switch";
  answer("getMyPktime", Json::array({0, "거절"}));  // its failures are silent
  EXPECT_FALSE(shownMessage("거절"));
  // 300 s until the first reply: refused, nothing queued.
  pvp.challenge(opponent(10005, "상대"));
  EXPECT_TRUE(shownMessage("도전 시간 대기"));
  EXPECT_FALSE(loop().nextUserBattle.has_value());
  run(1.0);
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // time after it open.
  EXPECT_EQ(text(pvp.ui.get(), "lbl_status").rfind("대기 시간 ：", 0), 0u);
  EXPECT_EQ(in<ui::Button>(pvp.ui.get(), "btn_pvp_buy")->getTitleText(), "대기시간 스킵");

  // One NPC and one player, so that rows 0 and 1 serve the two portrait cases below. The pkleft of
  // 0 ends the wait, and the status line turns to the attempts left.
  Json list = Json::array({opponent(9999, "봇"), opponent(10000, "사람")});
  answer("getpvp", Json::array({1, list, {{"index", 12}, {"pkleft", 0}, {"awards", Json::array()}}}));
  auto* rows = in<ui::ListView>(pvp.ui.get(), "list_pvp");
  ASSERT_EQ(rows->getItems().size(), 2u);
  EXPECT_EQ(text(rows->getItems()[0].get(), "lbl_text")
                .rfind("봇[NPC]\n 순위:3 전투력:800\n순위보상： 명예*5 명성*5", 0),
            0u);
  run(1.0);
  EXPECT_EQ(text(pvp.ui.get(), "lbl_status"), "금일 잔여 도전 횟수： " + std::to_string(client->user().pvp));

  // A portrait: the NPC answers with the message, a player's opens the card.
  clearMessages();
  click(in(rows->getItems()[0].get(), "img_head"));
  EXPECT_TRUE(shownMessage(game::kNpcTouched));
  EXPECT_FALSE(dialogOpen("PvpDetail"));
  click(in(rows->getItems()[1].get(), "img_head"));
  EXPECT_TRUE(dialogOpen("PvpDetail"));
  EXPECT_EQ(params("getPvpDetail"), Json::array({10000}));
  client->dialogManager().closeAllDialog();

  // With challenges left: the battle tab and the arena fight queued.
  client->user().pvp = 2;
  click(in(rows->getItems()[1].get(), "btn_pk"));
  EXPECT_EQ(game().getCurUIName(), "battleUI");
  ASSERT_TRUE(loop().nextUserBattle.has_value());
  EXPECT_EQ(loop().nextUserBattle->type, "pvp");
  EXPECT_EQ(loop().stateLabel, "다음 도전:사람 ...");

  // None left: buying one queues the fight at once.
  loop().nextUserBattle.reset();
  game().switchTo("pvpUI");
  frame();
  client->user().pvp = 0;
  pvp.challenge(opponent(10000, "사람"));
  // With no attempts left the challenge queues nothing until the question is confirmed and the
  // purchase answered.
  EXPECT_FALSE(loop().nextUserBattle.has_value());
  yes();
  ASSERT_EQ(count("buyPvp"), 1u);
  Json uinfo = {{"uid", 10001}, {"uname", "데모전사"}, {"ujob", 1}, {"sex", 1}, {"ulv", 90}, {"pvp", 1},
                {"ug", 50}};
  answer("buyPvp", Json::array({1, uinfo}));
  // The count comes from the user record in the reply and is still 1 once the fight is queued:
  // queueing does not take an attempt off.
  EXPECT_EQ(client->user().pvp, 1);
  EXPECT_EQ(game().getCurUIName(), "battleUI");
  ASSERT_TRUE(loop().nextUserBattle.has_value());
  EXPECT_EQ(loop().nextUserBattle->type, "pvp");
}

// The reference is taken before the exit and read after the logout reply, so it shows that the
// same screen object was reset. Without that, a pkleft of 0 and the old list would carry over to
// the next stay instead of the opening 300 s.
TEST_F(ArenaTest, TheNextStayStartsWithoutTheListAndWithTheFirstWait) {
  game().switchTo("pvpUI");
  frame();
  auto& pvp = game::pvpUI(*client);
  answer("getpvp", Json::array({1, Json::array({opponent(10000, "사람")}), {{"index", 12}, {"pkleft", 0}}}));
  ASSERT_TRUE(pvp.pvpInfo.has_value());
  EXPECT_EQ(pvp.pkleft, 0);
  game().doExitGame();
  frame();
  answer("logout", Json::array({1}));
  frames(2);
  EXPECT_FALSE(pvp.pvpInfo.has_value());
  EXPECT_EQ(pvp.pkleft, 300);
}

// One button with two meanings, held in btn_type: 1 skips the wait while some of it is left (here
// 90 s), 2 buys a challenge.
TEST_F(ArenaTest, TheBuyButtonSkipsTheWaitOrBuysAChallenge) {
  game().switchTo("pvpUI");
  frame();
  auto& pvp = game::pvpUI(*client);
  answer("getpvp", Json::array({1, Json::array(), {{"index", 12}, {"pkleft", 90}}}));
  run(1.0);
  ASSERT_EQ(pvp.btn_type, 1);
  pvp.pressBuy();
  yes();
  ASSERT_EQ(count("cleanMyPktime"), 1u);
  // The meaning changes on the confirmation, before the server has answered; the wait is checked
  // to be 0 after the reply.
  EXPECT_EQ(pvp.btn_type, 2);
  answer("cleanMyPktime", Json::array({1}));
  EXPECT_EQ(pvp.pkleft, 0);
  // A refused purchase shows the server's text and changes nothing.
  const int before = client->user().pvp;
  pvp.pressBuy();
  yes();
  answer("buyPvp", Json::array({0, "젬이 부족합니다."}));
  EXPECT_TRUE(shownMessage("젬이 부족합니다."));
  EXPECT_EQ(client->user().pvp, before);
}

// The first element of the getPvpNew reply becomes cbType: with 2 the second element is the text
// shown at the closed door, with 1 it is the season's record. The third element is an arena reply
// nested whole.
TEST_F(ArenaTest, TheHubDrawsItsPanelsAndGatesItsDoors) {
  auto& hub = client->dialogManager().showDialog<game::PvpEntry>("PvpEntry");
  Json arena = Json::array(
      {1, Json::array(), {{"index", 0}, {"awards", Json::array({{{"itemid", 7}, {"count", 3}}})}}});
  answer("getPvpNew", Json::array({2, "시즌 준비 중", arena}));
  EXPECT_EQ(hub.cbType, 2);
  // Index 0 reads as no rank, the 5000 is the power set by the fixture, and the trailing blank
  // belongs to the hub's award form.
  EXPECT_EQ(text(hub.ui.get(), "lbl_arena"), "순위 없음\n전투력 5000\n 보상 명예*3 명성*3 ");
  clearMessages();
  hub.tap("btn_cross");
  EXPECT_TRUE(shownMessage("시즌 준비 중"));

  // A later reply opens the door again; a record without rank shows 2000.
  hub.onShow();
  frame();
  answer("getPvpNew", Json::array({1, {{"index", 3}, {"active", 1}}, arena}));
  EXPECT_EQ(hub.cbType, 1);
  EXPECT_NE(text(hub.ui.get(), "lbl_cross").find("순위 3\n아레나 등급 보상 2000\n"), std::string::npos);
  clearMessages();
  // An open season is not enough: the player's senior is checked as well. 0 is refused and 4
  // admitted; the values between are not covered here.
  client->user().senior = 0;
  hub.tap("btn_cross");
  EXPECT_TRUE(shownMessage("승급 성공 후 서버대전 진입 가능"));
  client->user().senior = 4;
  hub.tap("btn_cross");
  EXPECT_EQ(game().getCurUIName(), "CrossBattleUI");
  // The record from the hub's second reply has reached the screen it opens.
  EXPECT_EQ(client->screens().get<game::CrossBattleUI>("CrossBattleUI").cb_info["index"], 3);

  // Each door is tried one point below its limit and exactly at it, so 999 is refused and 1000
  // enters. A null refusal marks the rows where the tap must open the tab.
  struct Door {
    const char* door;
    double power;
    const char* refusal;
    const char* tab;
  } doors[] = {{"btn_arena", 999, "전투력 +1000 아레나 오픈", "pvpUI"},
               {"btn_arena", 1000, nullptr, "pvpUI"},
               {"btn_gvg", 1499, "전투력 +1500 팀대전 오픈 ", "gvgUI"},
               {"btn_gvg", 1500, nullptr, "gvgUI"}};
  for (const auto& d : doors) {
    SCOPED_TRACE(std::string(d.door) + " at " + std::to_string(d.power));
    // Every round starts on the main tab with no messages, so neither a tab nor a text left by the
    // round before can pass the checks.
    game().switchTo("mainUI");
    clearMessages();
    client->user().zhanli = d.power;
    auto& h = client->dialogManager().showDialog<game::PvpEntry>("PvpEntry");
    h.tap(d.door);
    if (d.refusal) {
      EXPECT_TRUE(shownMessage(d.refusal));
      EXPECT_EQ(game().getCurUIName(), "mainUI");
    } else {
      EXPECT_EQ(game().getCurUIName(), d.tab);
      EXPECT_FALSE(dialogOpen("PvpEntry"));
    }
  }
}

// A guide value of 0 is a hint not yet seen, 1 a seen one. The tap comes before any getPvpNew
// reply, so pressing the door clears the hint and reports it even while the hub has no data.
TEST_F(ArenaTest, TheCrossBattleHintSitsOnTheHubsDoorUntilPressed) {
  client->user().guide["crossBattle"] = 0;
  auto& hub = client->dialogManager().showDialog<game::PvpEntry>("PvpEntry");
  EXPECT_TRUE(hub.checkGuideIcon("crossBattle"));
  EXPECT_FALSE(hub.checkGuideIcon("abyss")) << "the hub serves one key";
  hub.tap("btn_cross");
  EXPECT_FALSE(hub.checkGuideIcon("crossBattle"));
  EXPECT_EQ(params("viewGuide"), Json::array({"crossBattle"}));
  // A seen hint puts no icon on the door.
  client->user().guide["crossBattle"] = 1;
  client->dialogManager().closeAllDialog();
  auto& again = client->dialogManager().showDialog<game::PvpEntry>("PvpEntry");
  EXPECT_FALSE(again.checkGuideIcon("crossBattle"));
}

}  // namespace
}  // namespace arenatest
