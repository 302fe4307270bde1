// The level reward lists: the turned order, the row states with and without
// stock, the reward entries (set pieces, mythic pieces), the sold-out skip that
// runs once per opening, and the local server's rungs, stock and claims.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "devserver/server_context.h"
#include "tests/events/events_fixture.h"
#include "game/events/act_level_lists.h"
#include "ui/image_view.h"
#include "ui/list_view.h"
#include "util/clock.h"

namespace act_level_lists_test {

namespace {

using eventstest::EventsTest;
using game::LevelRowState;
using util::Json;

// The expected lists fit rung = (position - 1 + step) % n + 1, with positions and rungs both
// counted from 1. With n = 6 and step = 2, position 1 gives rung 3 and position 5 gives (4 + 2) %
// 6 + 1 = 1. A step equal to n wraps round to the plain order.
TEST(LevelList, TheTurnedOrder) {
  struct Case {
    int n, step;
    std::vector<int> rungs;
  } cases[] = {{6, 0, {1, 2, 3, 4, 5, 6}}, {6, 2, {3, 4, 5, 6, 1, 2}}, {6, 5, {6, 1, 2, 3, 4, 5}}, {6, 6, {1, 2, 3, 4, 5, 6}}};
  for (const Case& c : cases) {
    std::vector<int> got;
    for (int i = 1; i <= c.n; ++i) got.push_back(game::levelListRung(i, c.n, c.step));
    EXPECT_EQ(got, c.rungs) << "step " << c.step;
  }
}

// Here step is the number of rungs claimed and gift the number reached. With step 2 and gift 4,
// position 1 is rung 3, the next to claim; position 2 is rung 4, reached but not yet its turn;
// positions 3 and 4 are rungs 5 and 6, locked; positions 5 and 6 are rungs 1 and 2, claimed.
TEST(LevelList, RowStates) {
  const auto C = LevelRowState::Claim, S = LevelRowState::SoldOut, D = LevelRowState::Claimed,
             R = LevelRowState::Reached, L = LevelRowState::Locked;
  // Sold out wins over both Reached and Claimed, as positions 2 and 5 of the second case show, but
  // not over Claim. The third case keeps a Claim row although nothing is reached, so that state
  // alone does not mean the claim would succeed. With step 6 no rung is left to claim and the
  // first row turns to Claimed.
  struct Case {
    int step, gift;
    std::vector<bool> soldOut;  // by position
    std::vector<LevelRowState> rows;
  } cases[] = {
      {2, 4, {false, false, false, false, false, false}, {C, R, L, L, D, D}},
      {2, 4, {true, true, false, false, true, false}, {C, S, L, L, S, D}} /* the claim row whatever its stock */,
      {0, 0, {false, false, false, false, false, false}, {C, L, L, L, L, L}},
      {6, 6, {false, false, true, false, false, false}, {D, D, S, D, D, D}} /* all claimed */,
  };
  for (const Case& c : cases)
    for (int i = 1; i <= 6; ++i)
      EXPECT_EQ(game::levelListRow(i, 6, c.step, c.gift, true, c.soldOut[static_cast<size_t>(i - 1)]),
                c.rows[static_cast<size_t>(i - 1)])
          << "step " << c.step << " position " << i;
  // Without stock a sold-out flag means nothing.
  EXPECT_EQ(game::levelListRow(2, 6, 2, 4, false, true), R);
  // Two markers mean no limit: 99999 itself and a negative number. The neighbours are checked
  // because 99998 is an ordinary amount and 0 is an ordinary stock that has run out.
  EXPECT_TRUE(game::unlimitedStock(99999));
  EXPECT_TRUE(game::unlimitedStock(-1));
  EXPECT_FALSE(game::unlimitedStock(0));
  EXPECT_FALSE(game::unlimitedStock(99998));
}

// Both counts follow level / 5 - 1 in whole numbers, held between 0 and the table's size. Level 14
// gives 2 - 1 = 1 and level 34 gives 6 - 1 = 5. The lower bound matters for 0 and -20, the upper
// one for 500, which would otherwise count 99 rungs.
TEST(LevelList, Activity10CountsFromLevels) {
  struct Claimed {
    double level;
    int rungs;
  } claimed[] = {{0, 0}, {5, 0}, {9, 0}, {10, 1}, {15, 2}, {35, 6}, {500, 6}, {-20, 0}};
  for (const Claimed& c : claimed) EXPECT_EQ(game::act10Claimed(c.level, 6), c.rungs) << c.level;
  struct Reached {
    int ulv, rungs;
  } reached[] = {{1, 0}, {9, 0}, {10, 1}, {14, 1}, {34, 5}, {35, 6}, {82, 6}};
  for (const Reached& c : reached) EXPECT_EQ(game::act10Reached(c.ulv, 6), c.rungs) << c.ulv;
  EXPECT_EQ(game::act10Reached(82, 3), 3) << "never more than the table has";
}

class LevelLists : public EventsTest {
 protected:
  ui::ListView* rows(game::DialogModule& d) { return in<ui::ListView>(d, "list_reward"); }
  ui::Widget* row(game::DialogModule& d, size_t i) { return rows(d)->getItem(i); }
  // Each drawn row holds its own list of rewards under the same widget name, so the search has to
  // start from the row and not from the dialog.
  ui::ListView* entries(ui::Widget* row) { return in<ui::ListView>(row, "list_item"); }
  bool visible(engine::Node* root, const std::string& name) { return ui::find(root, name)->isVisible(); }
};

Json item(long long id, long long n) { return {{"itemid", id}, {"count", n}}; }
// A piece of equipment travels as item 6, and its count is an object describing the piece instead
// of a number. Code that reads counts has to look at the item id first.
Json piece(long long eid, long long grade, long long advp, int suit) {
  return {{"itemid", 6}, {"count", {{"eid", eid}, {"pcount", grade}, {"sock", 0}, {"advp", advp}, {"is_suit", suit}}}};
}
// The defaults put the unlimited marker in both stock fields, so a test names a stock only where
// the limit matters.
Json rung(long long lv, Json items, long long amount = 99999, long long remain = 99999) {
  return {{"lv", lv}, {"item", std::move(items)}, {"amount", amount}, {"remain", remain}};
}

// The rungs are chosen to cover one case each: rung 2 mixes an item with two set pieces and has a
// negative amount, rung 3 has 7 of 100 left and two pieces outside any set, and rung 4 has a limit
// of 50 with nothing remaining.
Json table27() {
  return Json::array({rung(30, Json::array({item(3, 100)})),
                      rung(40, Json::array({item(1, 5), piece(9030, 2, 0, 1), piece(9050, 2, 0, 1)}), -1),
                      rung(50, Json::array({piece(11030, 3, 1, 0), piece(15050, 3, 2005, 0)}), 100, 7),
                      rung(60, Json::array({item(13, 3)}), 50, 0), rung(70, Json::array({item(2, 1)})),
                      rung(80, Json::array({item(2, 2)}))});
}

TEST_F(LevelLists, Activity27TurnsItsRowsAndDrawsTheirRewards) {
  client->user().ulv = 55;
  auto& d = client->dialogManager().showDialog<game::Activity27>("Activity27");
  answer("getAllAct27RewardInfo", Json::array({1, table27()}));
  EXPECT_EQ(text(d.ui.get(), "lbl_lv"), "55");
  // The fourth element is the number of rungs claimed and the fifth the number reached. With 1 and
  // 3, rung 2 is next, rung 3 is reached but waits its turn, and rungs 5 and 6 are locked. The
  // rows can be drawn only now, since they need the table as well as these counts.
  answer("getMyAct27Info", Json::array({1, 3600, 0, 1, 3}));
  ASSERT_EQ(rows(d)->getItemCount(), 6u);
  // Rungs 2..6 then 1; rung 2 is the claim row, reached.
  EXPECT_EQ(text(row(d, 0), "lbl_day"), "40Lv 도달 수령: ") << "a stock below 0 is unlimited";
  EXPECT_TRUE(visible(row(d, 0), "btn_getreward"));
  EXPECT_EQ(text(row(d, 1), "lbl_day"), "50레벨에 도달하면 수령 가능(잔여 7/100): ");
  EXPECT_EQ(text(row(d, 1), "lbl_noreward"), "미 수령");
  EXPECT_EQ(text(row(d, 2), "lbl_noreward"), "수령 완료") << "no stock left";
  EXPECT_EQ(text(row(d, 3), "lbl_noreward"), "미활성");
  EXPECT_EQ(text(row(d, 5), "lbl_day"), "30Lv 도달 수령: ");
  EXPECT_EQ(text(row(d, 5), "lbl_noreward"), "이미 수령");
  // Two set pieces make one set row, first; then the items.
  ui::ListView* e = entries(row(d, 0));
  // Rung 2 carries three entries, and the two set pieces fold into one, which leaves two rows. The
  // set row comes first although the table lists the gold before the pieces.
  ASSERT_EQ(e->getItemCount(), 2u);
  EXPECT_EQ(text(e->getItem(0), "lbl_item"), "40레벨 희귀 세트");
  EXPECT_EQ(in<ui::ImageView>(e->getItem(0), "img_item")->getTexture(), "res/item/gift3.png");
  EXPECT_EQ(text(e->getItem(1), "lbl_item"), "금화*5");
  // Mythic pieces that are no set pieces: one row each with the effect.
  e = entries(row(d, 1));
  ASSERT_EQ(e->getItemCount(), 2u);
  EXPECT_EQ(text(e->getItem(0), "lbl_item"), "50레벨 신화 제작투구");
  // The level in the name belongs to the piece and not to the rung: this one hangs on the level 50
  // rung and still reads 70.
  EXPECT_EQ(text(e->getItem(1), "lbl_item"), "70레벨 듀얼 신화흉부");
  EXPECT_NE(in<ui::ImageView>(e->getItem(1), "img_item")->getChildByTag(10000), nullptr);

  // The claim: a mythic piece with its own toast, then the dialog shows itself again.
  click(in(row(d, 0), "btn_getreward"));
  const Json mythic = {{"eid", 77}, {"ceid", 11030}, {"etype", 3}, {"lv", 52}, {"star", 3}, {"advp", 1}};
  // A successful claim answers with the status, the granted rewards and the level of the rung. The
  // plain item and the mythic piece arrive in the same list, yet the piece gets a message of its
  // own.
  answer("getMyAct27Reward", Json::array({1, Json::array({item(1, 5), Json{{"itemid", 6}, {"count", mythic}}}), 40}));
  EXPECT_TRUE(shownMessage("수령 성공!"));
  EXPECT_TRUE(shownMessage("50레벨 영웅 신화투구 획득"));
  // One request came from the opening and one from the showing after the claim. That second
  // request is left unanswered, so the rows drawn earlier are still there for the next click.
  EXPECT_EQ(count("getAllAct27RewardInfo"), 2u) << "the table again on every showing";
  // A refused claim shows the server's text and shows the dialog again too.
  click(in(row(d, 0), "btn_getreward"));
  answer("getMyAct27Reward", Json::array({0, "레벨이 부족합니다."}));
  EXPECT_TRUE(shownMessage("레벨이 부족합니다."));
  EXPECT_EQ(count("getAllAct27RewardInfo"), 3u);
}

// With 3 claimed and 5 reached, the next rung is 4, whose stock is 0. The dialog then sends the
// claim by itself, without a click, so that the player is not stuck in front of a rung that has
// run out.
TEST_F(LevelLists, Activity27SkipsASoldOutRungOncePerOpening) {
  auto& d = client->dialogManager().showDialog<game::Activity27>("Activity27");
  answer("getAllAct27RewardInfo", Json::array({1, table27()}));
  // Rung 4 is next and reached, with no stock left.
  answer("getMyAct27Info", Json::array({1, 3600, 0, 3, 5}));
  EXPECT_EQ(count("getMyAct27Reward"), 1u) << "the skip";
  EXPECT_EQ(rows(d)->getItemCount(), 0u) << "not drawn while the skip runs";
  answer("getMyAct27Reward", Json::array({1, Json::array({item(13, 3)}), 60}));
  EXPECT_TRUE(shownMessage("획득: 고급 보석 상자*3")) << "what the skip grants is credited";
  // The reply to the skip leads to a fresh request for the table, and the info reply that follows
  // is what finally draws the rows.
  ASSERT_EQ(count("getAllAct27RewardInfo"), 2u);
  answer("getAllAct27RewardInfo", Json::array({1, table27()}));
  // A server that keeps the sold-out rung as the next one: no second skip.
  answer("getMyAct27Info", Json::array({1, 3600, 0, 3, 5}));
  // The memory of having skipped must outlive the reload within one opening. If the reload cleared
  // it, a server that keeps answering with rung 4 would be sent claim after claim and the list
  // would never be drawn.
  EXPECT_EQ(count("getMyAct27Reward"), 1u);
  ASSERT_EQ(rows(d)->getItemCount(), 6u);
  EXPECT_EQ(text(row(d, 0), "lbl_day"), "60레벨에 도달하면 수령 가능(잔여 0/50): ");
  // The next opening may skip once again.
  client->dialogManager().closeAllDialog();
  client->dialogManager().showDialog<game::Activity27>("Activity27");
  answer("getAllAct27RewardInfo", Json::array({1, table27()}));
  answer("getMyAct27Info", Json::array({1, 3600, 0, 3, 5}));
  EXPECT_EQ(count("getMyAct27Reward"), 2u);
}

// The reply for this list carries only the last claimed level, so the dialog works out the reached
// rungs from the hero's level on the client. That is why the level is set before the replies are
// answered.
TEST_F(LevelLists, Activity10ReachesByTheHerosLevelAndFetchesItsTableOnce) {
  client->user().ulv = 22;
  auto& d = client->dialogManager().showDialog<game::Activity10>("Activity10");
  Json t = Json::array();
  for (int k = 1; k <= 6; ++k) {
    Json items = Json::array({item(3, k)});
    if (k == 2) items = Json::array({piece(3030, 3, 0, 0), piece(3050, 3, 0, 0), item(2, 50)});
    // The levels run from 5 * (1 + 1) = 10 to 5 * (6 + 1) = 35, the same steps that the counting
    // functions assume.
    t.push_back(Json{{"lv", 5 * (k + 1)}, {"item", items}});
  }
  answer("getAllAct10RewardInfo", Json::array({1, t}));
  answer("getMyAct10Info", Json::array({1, 100, 10}));
  ASSERT_EQ(rows(d)->getItemCount(), 6u);
  // Level 10 claimed: rung 2 first; level 22 reaches rungs 1-3.
  EXPECT_EQ(text(row(d, 0), "lbl_day"), "15Lv 도달 수령: ");
  EXPECT_TRUE(visible(row(d, 0), "btn_getreward"));
  EXPECT_EQ(text(row(d, 1), "lbl_noreward"), "미 수령");
  EXPECT_EQ(text(row(d, 2), "lbl_noreward"), "미활성");
  EXPECT_EQ(text(row(d, 5), "lbl_noreward"), "이미 수령");
  ui::ListView* e = entries(row(d, 0));
  ASSERT_EQ(e->getItemCount(), 2u) << "every piece a set piece: one set row";
  // The two pieces are not marked as set pieces, but with no other kind of piece in the rung they
  // are still shown as a set. The 10 comes from the pieces; the rung itself is level 15.
  EXPECT_EQ(text(e->getItem(0), "lbl_item"), "10레벨 영웅 세트");
  EXPECT_EQ(in<ui::ImageView>(e->getItem(0), "img_item")->getTexture(), "res/item/gift2.png");
  // A refused claim shows its text and nothing else.
  click(in(row(d, 0), "btn_getreward"));
  answer("getMyAct10Reward", Json::array({0, "레벨이 부족합니다."}));
  EXPECT_TRUE(shownMessage("레벨이 부족합니다."));
  EXPECT_EQ(count("getMyAct10Info"), 1u);
  click(in(row(d, 0), "btn_getreward"));
  answer("getMyAct10Reward", Json::array({1, Json::array({item(2, 50)}), 15}));
  EXPECT_TRUE(shownMessage("수령 성공!"));
  // Only a granted claim asks for the info again; the refused one above left the count at 1. The
  // table is kept between the two, unlike in Activity27.
  EXPECT_EQ(count("getMyAct10Info"), 2u);
  EXPECT_EQ(count("getAllAct10RewardInfo"), 1u) << "once per creation";
  // Below level 10 nothing is reached: the claim row has no button.
  client->user().ulv = 8;
  // This answers the request sent after the granted claim. The redraw reads the hero's level
  // afresh, so level 8 reaches nothing even though the first row is still the claim row.
  answer("getMyAct10Info", Json::array({1, 100, 0}));
  EXPECT_FALSE(visible(row(d, 0), "btn_getreward"));
}

// --- the local server

constexpr double kDay = 86400;
// The base is a whole number of days since the epoch, so adding whole days and twelve hours gives
// noon UTC, well away from a change of day.
constexpr double kNoon = 1798761600.0 + 219 * kDay + 12 * 3600;

class LevelListCommands : public dstest::DevServerTest {
 protected:
  // The base setup is not called, because the server has to start with the fixture's own clock.
  // The sessions come after the start since they log in through its port.
  void SetUp() override {
    devserver::Options o = dstest::memoryOptions();
    o.clock = &clock;
    startWith(o);
    s = dstest::heroSession(port, "levellists", "레벨러");
    b = dstest::heroSession(port, "levellists2", "레벨러둘");
  }
  // There are two statuses. The outer one, checked here, says that the command was handled; the
  // inner one, returned to the test, says whether the claim was granted. A refusal therefore still
  // passes this check and comes back as 0 with its text.
  Json result(const dstest::Session& who, const std::string& func) {
    Json e = dstest::playerCommand(port, who, func, Json::array());
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  void level(const dstest::Session& who, long long lv) {
    server->state().updatePlayer(who.uid, [lv](Json& r) { r["ulv"] = lv; });
  }
  util::ManualClock clock{kNoon};
  dstest::Session s, b;
};

TEST_F(LevelListCommands, Activity27ClaimsByLevelFromAStockForTheWholeServer) {
  Json all = result(s, "getAllAct27RewardInfo");
  ASSERT_EQ(all[1].size(), 6u);
  EXPECT_EQ(all[1][1]["item"][0]["count"]["is_suit"], 1);
  EXPECT_EQ(result(s, "getMyAct27Reward"), Json::array({0, "레벨이 부족합니다."}));
  level(s, 80);
  level(b, 80);
  Json info = result(s, "getMyAct27Info");
  EXPECT_EQ(info[3], 0);
  EXPECT_EQ(info[4], 6);
  // Three claims take the rungs in order, up to the level 50 one, and only that third claim
  // touches the stock of 100 checked next.
  for (int k = 0; k < 3; ++k) EXPECT_EQ(result(s, "getMyAct27Reward")[0], 1);
  // The 50 rung's stock went down for everyone.
  EXPECT_EQ(result(b, "getAllAct27RewardInfo")[1][2]["remain"], 99);
  EXPECT_EQ(result(b, "getMyAct27Info")[3], 0) << "the claims are each player's own";
  // With the 60 rung's stock gone, its claim passes it and grants nothing.
  server->state().setData(0, "act27stock",
                          Json({{"run", util::toInt(util::parseOrDiscarded(
                                            server->state().data(0, "act27stock").value_or("{}"))["run"])},
                                {"taken", Json::array({0, 0, 1, 50, 0, 0})}})
                              .dump());
  // The stock record counts what has been taken, not what is left. Its fourth number is 50, the
  // full amount of the level 60 rung, so 0 remain. The run value is read back and written
  // unchanged beside the counts.
  EXPECT_EQ(result(s, "getAllAct27RewardInfo")[1][3]["remain"], 0);
  EXPECT_EQ(result(s, "getMyAct27Reward"), Json::array({1, Json::array(), 60}));
  // The empty grant still counts as a claim and moves the player from 3 to 4. Without that step
  // the two rungs above could not be reached.
  EXPECT_EQ(result(s, "getMyAct27Info")[3], 4);
  result(s, "getMyAct27Reward");
  result(s, "getMyAct27Reward");
  EXPECT_EQ(result(s, "getMyAct27Reward"), Json::array({0, "모든 보상을 이미 수령하셨습니다."}));
}

// Level 50 reaches exactly three rungs, so the third claim grants the pieces and the fourth is
// refused for the level, not for lack of rewards.
TEST_F(LevelListCommands, Activity27GrantsItsMythicPieces) {
  level(s, 50);
  result(s, "getMyAct27Reward");
  result(s, "getMyAct27Reward");
  Json g = result(s, "getMyAct27Reward");
  ASSERT_EQ(g[0], 1);
  EXPECT_EQ(g[2], 50);
  ASSERT_EQ(g[1].size(), 2u) << g.dump();
  EXPECT_EQ(g[1][1]["itemid"], 6);
  EXPECT_EQ(util::toInt(g[1][1]["count"]["ceid"]), 11030);
  EXPECT_EQ(util::toInt(g[1][1]["count"]["advp"]), 1);
  EXPECT_EQ(result(s, "getMyAct27Reward"), Json::array({0, "레벨이 부족합니다."}));
}

// Level 17 reaches the rungs at 10 and 15. The info holds the level of the last claim and not a
// count: 0 before any claim, then 15 after two. The third claim would need level 20 and is
// refused.
TEST_F(LevelListCommands, Activity10ClaimsEveryFifthLevel) {
  EXPECT_EQ(result(s, "getAllAct10RewardInfo")[1][0]["lv"], 10);
  level(s, 17);
  EXPECT_EQ(result(s, "getMyAct10Info")[2], 0);
  Json first = result(s, "getMyAct10Reward");
  EXPECT_EQ(first, Json::array({1, Json::array({{{"itemid", 1}, {"count", 50000}}, {{"itemid", 3}, {"count", 50}}}), 10}));
  Json second = result(s, "getMyAct10Reward");
  EXPECT_EQ(second[2], 15);
  EXPECT_EQ(second[1].size(), 3u) << "two pieces and the gems";
  EXPECT_EQ(result(s, "getMyAct10Info")[2], 15);
  EXPECT_EQ(result(s, "getMyAct10Reward"), Json::array({0, "레벨이 부족합니다."}));
}

}  // namespace

}  // namespace act_level_lists_test
