// The honour shop and the fight-log view through the client's wiring: the
// stock drawn from its goods codes, purchases, the refetch after the sixth,
// the refresh ladder; the battle written out line by line, the winner line,
// mailing once and the replay.
#include "tests/arena/arena_fixture.h"
#include "game/bag/bag_ui.h"
#include "game/kit/rich_helpers.h"

namespace arenatest::shop_and_log_test {
namespace {

using util::Json;

TEST_F(ArenaTest, TheRefreshPriceClimbsTheLadder) {
  // The price steps up at 2, 4 and 7. The rows stand on both sides of each step (1 and 2, 3 and 4,
  // 6 and 7), and 20 shows the last price holding well past it.
  const std::pair<int, int> ladder[] = {{0, 10}, {1, 10}, {2, 30},  {3, 30},
                                        {4, 80}, {6, 80}, {7, 150}, {20, 150}};
  for (auto [n, price] : ladder) EXPECT_EQ(game::getResetHonor(n), price) << n;
  // Prices go by item id, not by goods code. An item without a price, here 5, gives 0.
  const std::pair<int, int> prices[] = {{4, 200}, {11, 300}, {12, 30},  {13, 300},
                                        {41, 50}, {42, 150}, {43, 400}, {5, 0}};
  for (auto [item, price] : prices) EXPECT_EQ(game::honorPrice(item), price) << item;
}

TEST_F(ArenaTest, TheHonourShopDrawsWhatIsLeftAndRefetchesAfterTheSixthPurchase) {
  // Item 7 is the honour itself: its count in the bag is what lbl_honor shows.
  client->inventory().addItem(7, Json(1000));
  auto& shop = client->dialogManager().showDialog<game::HonorShop>("HonorShop");
  EXPECT_EQ(text(shop.ui.get(), "lbl_honor"), "1000");
  ASSERT_EQ(count("getHonorShop"), 1u);
  // Two of the six bought already; a "0" entry is no offer.
  answer("getHonorShop", Json::array({1,
                                      {{"goods", "1300001,0,400002,1100003,1200004,4100005,4200006"},
                                       {"buys", "1300001,0,400002"},
                                       {"reset", 3}}}));
  EXPECT_EQ(shop.goods.size(), 6u);
  EXPECT_EQ(shop.buys.size(), 2u);
  // A goods code divided by 100000 gives the item id: 1100003 is item 11 at 300, 1200004 item 12
  // at 30, 4100005 item 41 at 50. They come first because the bought codes ahead of them are
  // skipped.
  const char* names[] = {"BOSS 도전권", "보석 상자", "소켓 망치"};
  const char* priceTexts[] = {"300 명예", "30 명예", "50 명예"};
  // Unsold offers fill the panels from the first without gaps, so four offers show panels 1 to 4
  // and hide 5 and 6. A panel's number is therefore not a position in goods.
  for (int i = 1; i <= 6; ++i) {
    auto* panel = in(shop, "pnl_buy_" + std::to_string(i));
    EXPECT_EQ(panel->isVisible(), i <= 4) << i;
    if (i <= 3) {
      EXPECT_EQ(text(panel, "lbl_name"), names[i - 1]);
      EXPECT_EQ(text(panel, "lbl_price"), priceTexts[i - 1]);
    }
  }
  // A purchase: credited, the honour taken at the reply's price, the offer gone.
  click(in(in(shop, "pnl_buy_1"), "btn_buy"));
  EXPECT_EQ(params("buyHonorShop"), Json::array({1100003}));
  answer("buyHonorShop",
         Json::array({1, {{"itemid", 11}, {"count", 1}, {"price", 300}, {"buyeid", 1100003}}}));
  EXPECT_TRUE(shownMessage("BOSS 도전권*1 획득"));
  EXPECT_EQ(text(shop.ui.get(), "lbl_honor"), "700");
  EXPECT_EQ(client->inventory().getItemCount(11), 1);
  // Three offers are left; they move up one panel each and the fourth panel is hidden.
  EXPECT_FALSE(in(shop, "pnl_buy_4")->isVisible());
  EXPECT_EQ(text(in(shop, "pnl_buy_1"), "lbl_name"), "보석 상자");
  // A refusal changes nothing.
  click(in(in(shop, "pnl_buy_1"), "btn_buy"));
  answer("buyHonorShop", Json::array({0, "명예가 부족합니다."}));
  EXPECT_TRUE(shownMessage("명예가 부족합니다."));
  EXPECT_EQ(shop.buys.size(), 3u);
  EXPECT_EQ(text(shop.ui.get(), "lbl_honor"), "700");
  // The remaining three: the sixth fetches a new stock at once.
  for (long long code : {1200004LL, 4100005LL, 4200006LL}) {
    // Called directly, past the buttons. Each reply charges 10, which is not the listed price of
    // any of these items, so the final balance proves that the reply's price is the one taken.
    // buys grows from 3 to 6 here.
    shop.buyItem(code);
    answer("buyHonorShop",
           Json::array({1, {{"itemid", code / 100000}, {"count", 1}, {"price", 10}, {"buyeid", code}}}));
  }
  EXPECT_EQ(count("getHonorShop"), 2u);
  answer("getHonorShop", Json::array({1, {{"goods", "400007,400008"}, {"buys", ""}, {"reset", 3}}}));
  EXPECT_EQ(shop.buys.size(), 0u);
  EXPECT_TRUE(in(shop, "pnl_buy_2")->isVisible());
  EXPECT_FALSE(in(shop, "pnl_buy_3")->isVisible());

  // The paid refresh names the price of the next refresh, and takes the reported one's.
  shop.resetItems();
  // The last stock reported reset 3, so the question concerns refresh 4 at 80; reading the ladder
  // at 3 would ask for 30.
  auto* alert = client->alertManager().curAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_NE(textUnder(*alert->root).find("명예상점 갱신 시, 80명예 소비, 계속 하시겠습니까?"),
            std::string::npos);
  yes();
  answer("resetHonorShop", Json::array({1, {{"goods", "1300009"}, {"buys", ""}, {"reset", 4}}}));
  EXPECT_EQ(shop.reset, 4);
  EXPECT_EQ(text(shop.ui.get(), "lbl_honor"), "590");  // 700 - 3 x 10 - 80
}

// The plain text of each written line.
std::vector<std::string> plain(const std::vector<game::RichMessage>& lines) {
  std::vector<std::string> out;
  // Joining the elements drops their colours, so colours have to be checked on the RichMessage
  // itself.
  for (const auto& l : lines) {
    std::string s;
    for (const auto& e : l) s += e.text;
    out.push_back(s);
  }
  return out;
}

// Builds a log as [result, sides, turns]. Actions name a fighter by two digits, the side and then
// the place counted from 0: 10 is 영웅, 11 용병, 20 적장 and 21 졸개. The first fighter of a side is its
// leader, whose name the closing line uses.
Json battleLog(long long result, Json turns) {
  Json sides = Json::array(
      {Json::array({{{"name", "영웅"}, {"lv", 30}, {"job", 1}, {"sex", 1}}, {{"name", "용병"}}}),
       Json::array({{{"name", "적장"}, {"lv", 31}, {"job", 2}, {"sex", 2}}, {{"name", "졸개"}}})});
  return Json::array({result, sides, turns});
}

TEST_F(ArenaTest, TheBattleIsWrittenOneLinePerAction) {
  struct Case {
    const char* what;
    // The fields are kind, actor, skill, target, outcome and amount. In "1,11,101,21,2,300"
    // fighter 11 uses skill 101 on fighter 21, outcome 2 is a critical hit and 300 the damage.
    // With kind 2 the third field is a state instead: 1 stunned, 2 frozen.
    const char* action;
    const char* line;  // nullptr: no line
  } cases[] = {
      {"a normal attack", "1,10,1,20,1,120", "[1]영웅사용일반 공격 에게적장입혔습니다.120 피해를\n"},
      {"a skill, critical", "1,11,101,21,2,300", "[1]용병사용강타 에게졸개입혔습니다.300 피해(치명타)를\n"},
      {"a dodge", "1,20,11,10,3,0", "[1]적장사용일반 공격 에게영웅입혔습니다.0 피해(회피)\n"},
      {"a heal of oneself", "1,10,102,10,4,50", "[1]영웅사용방패 막기 에게자신회복50체력\n"},
      {"damage received", "1,20,12,10,5,40", "[1]적장사용일반 공격 받은40 피해를\n"},
      {"nothing", "1,10,103,20,6,0", "[1]영웅에게적장사용철벽 \n"},
      {"mana restored", "1,10,1,10,7,30", "[1]영웅사용일반 공격 회신30마력\n"},
      {"a shield absorbs", "1,20,1,10,8,25", "[1]적장사용일반 공격 마법 방패 흡수 발생25 피해를\n"},
      {"mana drained", "1,20,1,10,17,15", "[1]적장사용일반 공격 감소15마력\n"},
      {"an unknown skill", "1,10,999,20,1,5", "[1]영웅사용언노운 스킬999에게적장입혔습니다.5 피해를\n"},
      {"a life drain", "203,10,0,20,1,33", "[1]영웅탈취33체력\n"},
      {"stunned", "2,20,1,20,6,0", "[1]적장에스턴 상태, 턴 넘김.\n"},
      {"frozen", "2,20,2,20,6,0", "[1]적장에동결 상태, 턴 넘김\n"},
      {"another state writes nothing", "2,20,3,20,6,0", nullptr},
      {"a buff change writes nothing", "1001,10,5,10,1,0", nullptr},
      {"a silent code writes nothing", "0,10,1,20,1,9", nullptr},
      // A fighter outside the sides has no name; nothing breaks.
      {"an actor outside the sides", "1,29,1,10,1,7", "[1]사용일반 공격 에게영웅입혔습니다.7 피해를\n"},
  };
  const auto& cfg = client->configData();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Json turns = Json::array({Json::array({{{"log", Json::array({c.action})}}})});
    auto lines = plain(game::writeBattleLog(cfg, battleLog(1, turns)));
    // Guards front() and back(), which are undefined on an empty vector. Being an ASSERT, it also
    // ends the whole test, so the rows after a failing one do not run.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "\n") << "the first line is empty";
    EXPECT_EQ(lines.back(), "영웅\n전투 승리\n");
    if (c.line) {
      ASSERT_EQ(lines.size(), 3u);
      EXPECT_EQ(lines[1], c.line);
    } else {
      EXPECT_EQ(lines.size(), 2u);
    }
  }
  // The turn number counts turns; colours mark the turn, the sides and the amount.
  Json two = Json::array({Json::array({{{"log", Json::array({"1,10,1,20,1,1"})}}}),
                          Json::array({{{"log", Json::array({"1,20,1,10,1,2"})}}})});
  auto lines = game::writeBattleLog(cfg, battleLog(0, two));
  // The order is empty line, turn 1, turn 2, closing line, so index 2 is the second turn. Its
  // elements are addressed by position (turn mark 0, actor 1, target 5, amount 7); a new element
  // in the written line would shift them.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2][0].text, "[2]");
  EXPECT_EQ(lines[2][0].color, (engine::Color3{255, 128, 0}));
  EXPECT_EQ(lines[2][1].color, (engine::Color3{0, 102, 255})) << "an actor of side 2";
  EXPECT_EQ(lines[2][5].color, (engine::Color3{153, 102, 204})) << "its target, of side 1";
  EXPECT_EQ(lines[2][7].color, (engine::Color3{255, 0, 0}));
  EXPECT_EQ(plain(lines).back(), "적장\n전투 승리\n");
}

TEST_F(ArenaTest, OnlyAFinishedFightNamesAWinner) {
  struct Case {
    // 1 means that side 1 won and 0 that side 2 did; 2 and -1 name nobody. As 0 is a real result,
    // it must not be treated as "no winner".
    long long result;
    const char* winner;
    const char* closing;
  } cases[] = {{1, "영웅 연마에서 승리", "영웅\n전투 승리\n"},
               {0, "적장 연마에서 승리", "적장\n전투 승리\n"},
               {2, "", "전투종료\n"},
               {-1, "", "전투종료\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.result);
    Json log = battleLog(c.result, Json::array());
    EXPECT_EQ(game::winnerLine(log, "연마"), c.winner);
    auto lines = plain(game::writeBattleLog(client->configData(), log));
    ASSERT_EQ(lines.size(), 2u) << "a log without turns: the empty line and the closing one";
    EXPECT_EQ(lines[1], c.closing);
  }
}

// The log is decoded once for the dialog; a malformed one reads as blanks, never as a fault.
TEST(PvfLogDecode, GoodAndMalformedLogs) {
  const Json fighter = {{"name", "영웅"}, {"lv", "12"}, {"job", 2}, {"sex", 1}, {"senior", 0}};
  const struct {
    const char* name;
    Json log;
    long long result;
    size_t side1, turns;
    const char* leader1;
  } cases[] = {
      {"good", Json::array({1, Json::array({Json::array({fighter, fighter}), Json::array()}),
                            Json::array({Json::array({{{"log", Json::array({"1,10,1,20,1,5"})}}}), "x"})}),
       1, 2, 2, "영웅"},
      {"no sides or turns", Json::array({0}), 0, 0, 0, ""},
      {"sides not lists", Json::array({"1", Json::array({"a", 5}), Json::object()}), 1, 0, 0, ""},
      {"a side of no records", Json::array({1, Json::array({Json::array({3})})}), 1, 1, 0, ""},
      {"not a list", Json("x"), 0, 0, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Bad parts shrink to blanks, but a list keeps its length: the side [3] still has one fighter,
    // with an empty name. The result "1" reads as a number, and a log that is no list gives 0.
    const game::PvfLog log = game::PvfLog::fromJson(c.log);
    EXPECT_EQ(log.result, c.result);
    EXPECT_EQ(log.sides[0].size(), c.side1);
    EXPECT_EQ(log.turns.size(), c.turns) << "a turn that is no list still counts";
    EXPECT_EQ(log.leader(1).name, c.leader1);
    // Side 2 has no fighter in any row, the good one included, so leader() has to return a blank
    // fighter rather than reach into an empty list.
    EXPECT_EQ(log.leader(2).name, "");
  }
  const game::PvfLog good = game::PvfLog::fromJson(cases[0].log);
  EXPECT_EQ(good.leader(1).lv, 12);
  EXPECT_EQ(good.leader(1).job, 2);
  ASSERT_EQ(good.turns[0].size(), 1u);
  EXPECT_EQ(good.turns[0][0], (std::vector<std::string>{"1,10,1,20,1,5"}));
  EXPECT_TRUE(good.turns[1].empty());
}

TEST_F(ArenaTest, ADuelsLogIsMailedOnceAndAStoredOneIsReplayed) {
  // The dialog takes the log wrapped in a record with its id. That id and the dialog's next
  // argument go out together when mailing, as [10007, 42].
  Json record = {{"log", battleLog(1, Json::array())}, {"logid", 42}};
  auto& view =
      client->dialogManager().showDialog<game::PvfResult>("PvfResult", record, Json(10007), std::string());
  EXPECT_EQ(in<ui::Button>(view, "btn_ok")->getTitleText(), "발송결과");
  EXPECT_EQ(text(view.ui.get(), "lbl_result"), "영웅 연마에서 승리");
  EXPECT_EQ(text(view.ui.get(), "lbl_name_2"), "Lv.31 적장");
  view.pressButton();
  yes();
  EXPECT_EQ(params("mailToFriendBattleLog"), Json::array({10007, 42}));
  answer("mailToFriendBattleLog", Json::array({1}));
  EXPECT_TRUE(shownMessage("발송 성공"));
  view.pressButton();
  EXPECT_TRUE(shownMessage("우편 발송 완료"));
  EXPECT_EQ(count("mailToFriendBattleLog"), 1u) << "nothing sent the second time";

  // A stored duel opens in replay mode: the record is queued and the battle tab shown.
  client->dialogManager().closeAllDialog();
  // The reply carries the bare log without that wrapper, yet the battle queued below must hold it
  // under "log" again.
  game::getFriendBattleLog(*client, 42);
  EXPECT_EQ(params("getFriendBattleLog"), Json::array({42}));
  answer("getFriendBattleLog", Json::array({1, battleLog(0, Json::array())}));
  ASSERT_TRUE(dialogOpen("PvfResult"));
  // The reference from the first opening is used again after a close and a reopening, so the test
  // depends on the dialog manager keeping the same object. For the same reason mailed has to be
  // back at 0.
  EXPECT_EQ(in<ui::Button>(view, "btn_ok")->getTitleText(), "확인");
  EXPECT_EQ(view.mailed, 0);
  view.pressButton();
  EXPECT_FALSE(dialogOpen("PvfResult"));
  EXPECT_EQ(game().getCurUIName(), "battleUI");
  ASSERT_TRUE(loop().nextUserBattle.has_value());
  EXPECT_EQ(loop().nextUserBattle->type, "record");
  // The fetched log has result 0 and the mailed one had 1, so this shows which of them was queued.
  EXPECT_EQ(loop().nextUserBattle->data["log"][0], 0);
  // A refused fetch opens nothing.
  client->messageManager().purgeMessages();
  // The messages were purged first, so only this refusal can satisfy the check below.
  game::getFriendBattleLog(*client, 43);
  answer("getFriendBattleLog", Json::array({0, "전투 기록을 찾을 수 없습니다."}));
  EXPECT_TRUE(shownMessage("전투 기록을 찾을 수 없습니다."));
  EXPECT_FALSE(dialogOpen("PvfResult"));
}

}  // namespace
}  // namespace arenatest
