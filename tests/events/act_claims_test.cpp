// The claim pages and packages and the growth fund through the registered
// dialogs and their shipped layouts, with the server's replies given by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/events/activity_list.h"
#include "game/events/act_claims.h"
#include "game/data/time_format.h"
#include "game/events/growth_fund_ui.h"

namespace act_claims_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// Shows the claim dialogs in a test client, hands in the server's replies and reads labels,
// buttons, requests and messages back. A test shows a dialog, answers its info request, clicks and
// answers the claim; a purchase needs yes() before its request goes out. Many refusals come from
// the dialog itself, which a request count of 0 proves. Gems change locally with a reply that
// lists items, but not with the attendance reply, which holds just a text. The last test takes its
// events from a running local server and opens the dialog that belongs to each one it routes.
Json item(long long id, long long n) { return {{"itemid", id}, {"count", n}}; }

// The form changes at one hour: 3600 seconds use timeFormatMin, 3599 use timeFormat, and 0 or less
// says that the event is over.
TEST(Act21Time, FormsByTheSecondsLeft) {
  struct Case {
    double seconds;
    std::string text;
  } cases[] = {
      {3600, "보상 소멸 시간：" + game::timeFormatMin(3600)},
      {3599, "보상 소멸 시간：" + game::timeFormat(3599)},
      {59, "보상 소멸 시간：" + game::timeFormat(59)},
      {0, "이벤트 이미 종료"},
      {-5, "이벤트 이미 종료"},
  };
  for (const Case& c : cases) EXPECT_EQ(game::act21TimeText(c.seconds), c.text) << c.seconds;
  EXPECT_NE(game::timeFormatMin(3600), game::timeFormat(3600)) << "the two forms differ";
}

// Rung k stands at level 15 + 5 * (k - 1). It is due when the level reaches it, the map has that
// many rungs and the record does not hold 1 for it. Level 25 gives 15, 20 and 25; with v1 at 1 it
// gives 20 and 25, so a 0 and a missing key count the same.
TEST(FundClaimAll, TheRungsALevelReaches) {
  std::map<std::string, int> none;
  std::map<std::string, int> first = {{"v1", 1}, {"v2", 0}};
  struct Case {
    int ulv, rungs;
    // Held by reference, so none and first have to be declared before the table and outlive it.
    const std::map<std::string, int>& record;
    std::vector<int> levels;
  } cases[] = {
      {14, 14, none, {}},
      {15, 14, none, {15}},
      {25, 14, none, {15, 20, 25}},
      {25, 14, first, {20, 25}},
      {99, 3, none, {15, 20, 25}},  // a level above the last rung: only the rungs the map has
      {5, 14, none, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(game::fundRungsToClaim(c.ulv, c.rungs, c.record), c.levels) << c.ulv;
}

class ActClaims : public EventsTest {};

TEST_F(ActClaims, TheExpiringSetCountsDownAndClaims) {
  auto& d = client->dialogManager().showDialog<game::Activity21>("Activity21");
  answer("getAct21Info", Json::array({1, 3601}));
  answer("getAct21AllRewards", Json::array({1, Json::array({item(2, 200), item(3, 100)})}));
  EXPECT_EQ(text(d.ui.get(), "lbl_gift1"), "젬*200");
  EXPECT_EQ(text(d.ui.get(), "lbl_gift2"), "강화석*100");
  // A tick writes the time left and then lowers it: the first still shows 3601, the second 3600,
  // the third 3599, where the form changes. The extra 0.05 seconds keep the reads clear of the
  // tick.
  run(1.05);
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), game::act21TimeText(3601));
  run(1.0);
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), game::act21TimeText(3600));
  run(1.0);
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), game::act21TimeText(3599));
  const double ug = client->user().ug;
  click(in(d, "btn_get"));
  answer("getAct21Rweward", Json::array({1, Json::array({item(2, 200)})}));
  EXPECT_EQ(client->user().ug, ug + 200);
  click(in(d, "btn_get"));
  EXPECT_EQ(count("getAct21Rweward"), 2u) << "a further press sends the claim again";
  answer("getAct21Rweward", Json::array({0, "이미 수령한 보상입니다."}));
  EXPECT_TRUE(shownMessage("이미 수령한 보상입니다."));
  // An info refusal stops the countdown without a message.
  client->dialogManager().closeAllDialog();
  client->messageManager().purgeMessages();
  auto& again = client->dialogManager().showDialog<game::Activity21>("Activity21");
  // The refusal sets time to 0, and the next tick turns that into the text for a finished event.
  answer("getAct21Info", Json::array({0, "오류"}));
  EXPECT_EQ(again.time, 0);
  EXPECT_FALSE(shownMessage("오류"));
  run(1.05);
  EXPECT_EQ(text(again.ui.get(), "lbl_time"), "이벤트 이미 종료");
}

TEST_F(ActClaims, TheMonthlyCardByItsState) {
  // three tells whether all three boxes are shown, as in states 0 and 3. In states 1 and 2 the
  // outer two are hidden and the middle label changes from gold to the daily 100 gems. title is
  // null for state 0, where the button is hidden and its text is not compared.
  struct Case {
    int state;
    const char* time;
    bool charge, get, three;
    const char* title;
  } cases[] = {
      {0, "아직 월간 카드를 구매하지 않으셨습니다. ^_^o~", true, false, true, nullptr},
      {1, "월간 카드를 구매하셔서 수령 가능합니다. ^_^！", false, true, false, "수령 "},
      {3, "월간 카드를 구매하셔서 수령 가능합니다. ^_^！", false, true, true, "수령 "},
      {2, "이미 월간 카드를 수령하셨습니다.#^_^#", false, true, false, "금일 이미 수령"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    auto& d = client->dialogManager().showDialog<game::Activity23>("Activity23");
    answer("getAct23Info", Json::array({c.state}));
    EXPECT_EQ(text(d.ui.get(), "lbl_time"), c.time);
    EXPECT_EQ(in(d, "btn_charge")->isVisible(), c.charge);
    EXPECT_EQ(in(d, "btn_get")->isVisible(), c.get);
    EXPECT_EQ(in(d, "img_1")->isVisible(), c.three);
    EXPECT_EQ(in(d, "img_3")->isVisible(), c.three);
    EXPECT_EQ(text(d.ui.get(), "lbl_gift2"), c.three ? "금화*10만" : "젬*100");
    if (c.title) {
      EXPECT_EQ(in<ui::Button>(d, "btn_get")->getTitleText(), c.title);
    }
    client->dialogManager().closeAllDialog();
  }
  // The charge button opens "Charge" and closes the card's dialog.
  auto& d = client->dialogManager().showDialog<game::Activity23>("Activity23");
  answer("getAct23Info", Json::array({0}));
  click(in(d, "btn_charge"));
  const auto visible = client->dialogManager().getVisibleDialogs();
  EXPECT_NE(std::find(visible.begin(), visible.end(), "Charge"), visible.end());
  EXPECT_EQ(std::find(visible.begin(), visible.end(), "Activity23"), visible.end());
}

// The dialog tests VIP, stock and gems before it asks. Each of the first three clicks fails on a
// single count: VIP 4 where 5 is needed, a stock of 0, and 987 gems against a price of 988. None
// of them may send a request.
TEST_F(ActClaims, LimitedPackagesAreCheckedBeforeAsking) {
  client->user().vip = 4;
  client->user().ug = 2000;
  auto& d = client->dialogManager().showDialog<game::Activity33>("Activity33");
  answer("getAct33Info", Json::array({1, 0, Json::array({288, 588, 988, 1888}),
                                      Json{{"sum1", 5}, {"sum2", 0}, {"sum3", 2}, {"sum4", 1}}, "이벤트 종료까지 3일"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_price_1"), "288젬 가격");
  EXPECT_EQ(text(d.ui.get(), "lbl_left_2"), "잔여：0건");
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), "이벤트 종료까지 3일");
  click(in(d, "btn_buy_1"));
  EXPECT_TRUE(shownMessage("구매 조건 불충족"));
  client->user().vip = 5;
  click(in(d, "btn_buy_2"));
  EXPECT_TRUE(shownMessage("패키지를 이미 강탈 당했습니다！"));
  client->user().ug = 987;
  click(in(d, "btn_buy_3"));
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(count("getAct33Reward"), 0u);
  // The one-time package: asked, bought, then refused locally.
  client->user().ug = 2000;
  click(in(d, "btn_buy_0"));
  yes();
  ASSERT_EQ(count("getAct33Reward"), 1u);
  EXPECT_EQ(params("getAct33Reward"), Json::array({0}));
  // The client takes the price off by itself, 2000 - 1888 = 112. The reply brings the items and
  // the new stock, which changes the label of package 1 from 5 to 4.
  answer("getAct33Reward", Json::array({1, Json::array({item(3, 1500)}), Json{{"sum1", 4}, {"sum2", 0}, {"sum3", 2}, {"sum4", 1}}}));
  EXPECT_EQ(client->user().ug, 2000 - 1888);
  EXPECT_TRUE(shownMessage("젬 -1888"));
  EXPECT_TRUE(shownMessage("획득: 강화석*1500"));
  EXPECT_EQ(text(d.ui.get(), "lbl_left_1"), "잔여：4건");
  EXPECT_FALSE(in(d, "btn_buy_0")->isVisible());
  EXPECT_TRUE(in(d, "lbl_buy_0")->isVisible());
  client->messageManager().purgeMessages();
  // The button is hidden by now, so buy is called directly to reach the dialog's own refusal of a
  // second purchase.
  d.buy(0);
  EXPECT_TRUE(shownMessage("해당 패키지는 1회만 구매 가능합니다."));
  EXPECT_EQ(count("getAct33Reward"), 1u);
}

// v1 = 1 means that the first step is done, ts = 1 that today's is still open. The next step is v1
// + 1, so 3 is refused by the dialog and 2 is sent. The reply raises v1 to 2 and sets ts to 0
// before any new info is answered.
TEST_F(ActClaims, AttendanceStepsAndTheVipPackage) {
  client->user().vip = 1;
  client->user().ug = 100;
  auto& d = client->dialogManager().showDialog<game::Activity35>("Activity35");
  answer("getAct35Info", Json::array({1, Json{{"ts", 1}, {"v1", 1}}, "남은 기간"}));
  EXPECT_FALSE(in(d, "btn_reward_1")->isVisible());
  EXPECT_TRUE(in(d, "lbl_state1")->isVisible());
  EXPECT_TRUE(in(d, "btn_reward_3")->isVisible());
  click(in(d, "btn_reward_3"));
  EXPECT_TRUE(shownMessage("출석 횟수 3회 부족"));
  EXPECT_EQ(count("getAct35Reward2"), 0u);
  click(in(d, "btn_reward_2"));
  answer("getAct35Reward2", Json::array({1, "출석 2회 보상 젬*100 지급"}));
  EXPECT_TRUE(shownMessage("출석 2회 보상 젬*100 지급"));
  EXPECT_EQ(d.v1, 2);
  EXPECT_EQ(d.ts, 0);
  EXPECT_FALSE(in(d, "btn_reward_2")->isVisible());
  EXPECT_EQ(client->user().ug, 100) << "nothing is credited locally";
  click(in(d, "btn_buy"));
  EXPECT_TRUE(shownMessage("패키지 구매 VIP2 필요"));
  client->user().vip = 2;
  client->user().ug = 87;
  click(in(d, "btn_buy"));
  EXPECT_TRUE(shownMessage("젬 부족"));
  client->user().ug = 88;
  click(in(d, "btn_buy"));
  yes();
  answer("getAct35Reward1", Json::array({1, Json::array({item(3, 200)})}));
  EXPECT_EQ(client->user().ug, 0);
  EXPECT_TRUE(shownMessage("젬 -88"));
  EXPECT_TRUE(shownMessage("획득: 강화석*200"));
}

TEST_F(ActClaims, OnDay220OnlyTheThirdPouchOpens) {
  auto& d = client->dialogManager().showDialog<game::Activity38>("Activity38");
  answer("getAct38Info", Json::array({1, Json{{"v1", 1}, {"v2", 0}, {"v3", 0}}, 220, "기간"}));
  auto* list = in<ui::ListView>(d, "list_reward");
  ASSERT_EQ(list->getItems().size(), 7u);
  engine::Node* row1 = list->getItems()[0].get();
  engine::Node* row3 = list->getItems()[2].get();
  EXPECT_EQ(text(row1, "lbl_time"), "추석빨간 주머니");
  EXPECT_EQ(text(row1, "lbl_mesg"), "해피 뉴 이어!");
  EXPECT_FALSE(in(row1, "btn_reward")->isVisible());
  EXPECT_EQ(text(row3, "lbl_des"), "100젬、고급 보석주머니*2");
  EXPECT_TRUE(in(row3, "btn_reward")->isVisible());
  // Pouch 1 is claimed already and pouch 2 is not today's: their messages.
  d.claim(1);
  EXPECT_TRUE(shownMessage("완벽해!"));
  d.claim(2);
  EXPECT_TRUE(shownMessage("1개가 좋아요."));
  // Neither call reached the server: the dialog itself answers for a claimed pouch and for one
  // that belongs to another day.
  EXPECT_EQ(count("getAct38Reward"), 0u);
  click(in(row3, "btn_reward"));
  ASSERT_EQ(count("getAct38Reward"), 1u);
  answer("getAct38Reward", Json::array({1, 3, Json::array({item(13, 2)})}));
  EXPECT_TRUE(shownMessage("수령 성공"));
  EXPECT_TRUE(shownMessage("획득: 고급 보석 상자*2"));
  EXPECT_EQ(d.state["v3"], 1);
  // The row is fetched from the list again and not through row3, so the check holds even if the
  // claim rebuilt the rows.
  EXPECT_EQ(text(list->getItems()[2].get(), "lbl_mesg"), "해피 뉴 이어!");
}

TEST_F(ActClaims, TheGrowthFundBeforeAndAfterItsPurchase) {
  client->user().ulv = 14;
  client->user().ug = 500;
  auto& d = client->dialogManager().showDialog<game::Activity24>("Activity24");
  // The list takes its rows from this map, with the level as key and the gems as value, so three
  // entries give three rows.
  Json map = {{"15", 100}, {"20", 150}, {"25", 200}};
  answer("getAct24Info", Json::array({0, map}));
  EXPECT_EQ(in<ui::Button>(d, "btn_buy")->getTitleText(), "구매");
  EXPECT_EQ(text(d.ui.get(), "lbl_have"), "미활성");
  auto* list = in<ui::ListView>(d, "list_item");
  ASSERT_EQ(list->getItems().size(), 3u);
  EXPECT_EQ(text(list->getItems()[1].get(), "lb_lvgift"), "20레벨 성장기금");
  click(in(list->getItems()[0].get(), "btn_getgift"));
  EXPECT_TRUE(shownMessage("성장기금을 우선 구매해주세요.o(-.-)o"));
  click(in(d, "btn_allget"));
  EXPECT_EQ(count("getAct24Reward"), 0u);
  // The purchase is asked, sent without comparing gems, and floors the local debit at 0.
  click(in(d, "btn_buy"));
  yes();
  ASSERT_EQ(count("getAct24Buy"), 1u);
  client->user().ug = 500;
  answer("getAct24Buy", Json::array({1, 0}));
  EXPECT_EQ(client->user().ug, 0);
  EXPECT_NE(textUnder(*s.director.getRunningScene()).find("젬-999"), std::string::npos) << "over the buy button";
  // The purchase asks for the info again, because the reply for an unbought fund came without the
  // claim record.
  EXPECT_EQ(count("getAct24Info"), 2u);
  answer("getAct24Info", Json::array({1, map, Json{{"ts", 1}, {"v1", 0}, {"v2", 0}, {"v3", 0}}}));
  EXPECT_EQ(in<ui::Button>(d, "btn_buy")->getTitleText(), "이미 구매");
  EXPECT_EQ(text(d.ui.get(), "lbl_have"), "이미 수령");
  // Level 14 is one short of the first rung, so the rows name the level as the obstacle although
  // the fund is bought.
  for (auto& row : list->getItems()) EXPECT_EQ(text(row.get(), "lbl_got"), "레벨 부족");
  click(in(d, "btn_buy"));
  EXPECT_TRUE(shownMessage("이미 성장기금을 구매하셨습니다. o(-.-)o"));
  click(in(d, "btn_allget"));
  EXPECT_TRUE(shownMessage("이미 수령 가능한 자금을 모두 수령하셨습니다."));
  EXPECT_EQ(count("getAct24Reward"), 0u);
  // At level 25 the claim-all sends the three rungs and then the info.
  client->user().ulv = 25;
  forgetRequests();
  click(in(d, "btn_allget"));
  // The three claims go out together, without waiting for the reply to the first, in rising order
  // of level; a single info request goes with them.
  ASSERT_EQ(count("getAct24Reward"), 3u);
  std::vector<Json> sent;
  for (size_t i : requestsFor("getAct24Reward"))
    sent.push_back(Json::parse(shelltest::formField(s.http.requests()[i].request.body, "param")));
  EXPECT_EQ(sent, (std::vector<Json>{Json::array({15}), Json::array({20}), Json::array({25})}));
  EXPECT_EQ(count("getAct24Info"), 1u);
}

TEST_F(ActClaims, AFundRungClaimAndItsRefusal) {
  client->user().ulv = 20;
  auto& d = client->dialogManager().showDialog<game::Activity24>("Activity24");
  // ts 0 leaves the button of the purchase gift visible, v1 marks row 1 as claimed, and level 20
  // just reaches row 2.
  answer("getAct24Info", Json::array({1, Json{{"15", 100}, {"20", 150}}, Json{{"ts", 0}, {"v1", 1}, {"v2", 0}}}));
  EXPECT_TRUE(in(d, "btn_get")->isVisible());
  auto* list = in<ui::ListView>(d, "list_item");
  engine::Node* row1 = list->getItems()[0].get();
  engine::Node* row2 = list->getItems()[1].get();
  EXPECT_EQ(text(row1, "lbl_got"), "이미 수령");
  ASSERT_TRUE(in(row2, "btn_getgift")->isVisible());
  click(in(row2, "btn_getgift"));
  EXPECT_EQ(params("getAct24Reward"), Json::array({20}));
  // A refusal has to leave the button in place so that the claim can be sent again; the success
  // below hides it and credits 150.
  answer("getAct24Reward", Json::array({0, "레벨 부족"}));
  EXPECT_TRUE(shownMessage("레벨 부족"));
  EXPECT_TRUE(in(row2, "btn_getgift")->isVisible());
  const double ug = client->user().ug;
  click(in(row2, "btn_getgift"));
  answer("getAct24Reward", Json::array({1, Json::array({item(2, 150)})}));
  EXPECT_FALSE(in(row2, "btn_getgift")->isVisible());
  EXPECT_EQ(text(row2, "lbl_got"), "이미 수령");
  EXPECT_EQ(client->user().ug, ug + 150);
}

// A claim can be answered after the row that was clicked has been replaced. The result then has to
// reach the new row, or the rebuilt list would go on offering a rung that is already paid.
TEST_F(ActClaims, ARungClaimAnsweredAfterTheListWasRebuilt) {
  client->user().ulv = 20;
  auto& d = client->dialogManager().showDialog<game::Activity24>("Activity24");
  const Json map = {{"15", 100}, {"20", 150}};
  answer("getAct24Info", Json::array({1, map, Json{{"ts", 1}, {"v1", 0}, {"v2", 0}}}));
  auto* list = in<ui::ListView>(d, "list_item");
  click(in(list->getItems()[0].get(), "btn_getgift"));
  ASSERT_EQ(count("getAct24Reward"), 1u);
  // The list is rebuilt (another showing's reply) before the claim is answered.
  d.onShow();
  answer("getAct24Info", Json::array({1, map, Json{{"ts", 1}, {"v1", 0}, {"v2", 0}}}));
  const double ug = client->user().ug;
  // Answers the waiting claim with the full envelope: the outer 1 says that the command was
  // carried out, the inner [1, items] is the claim's own reply. The frame that follows lets the
  // client take it up.
  s.http.answerOk(requestsFor("getAct24Reward")[0], Json::array({1, Json::array({1, Json::array({item(2, 100)})})}).dump());
  frame();
  EXPECT_EQ(client->user().ug, ug + 100);
  engine::Node* row = list->getItems()[0].get();
  EXPECT_EQ(text(row, "lbl_got"), "이미 수령") << "the new row shows the claim";
  EXPECT_FALSE(in(row, "btn_getgift")->isVisible());
}

}  // namespace

namespace {

// Every event the local server lists in either tab opens its registered dialog from the event
// list: each is given to the list as its only row, tapped, and let open by the server's check.
class ListedEvents : public eventstest::EventsTest {};

TEST_F(ListedEvents, EveryListedEventOpensItsDialog) {
  devserver::Options o = dstest::memoryOptions();
  devserver::DevServer local(o);
  ASSERT_TRUE(local.start());
  dstest::Session s = dstest::heroSession(local.httpPort(), "lister", "목록");
  std::vector<Json> events;
  for (const char* list : {"getGiftActivity", "getGiftActivity2"}) {
    const Json reply = dstest::playerCommand(local.httpPort(), s, list, Json::array());
    for (const Json& e : reply[1][1]) events.push_back(e);
  }
  int dialogs = 0;
  for (const Json& e : events) {
    const long long said = e["said"].get<long long>();
    if (said <= 10000 || said > 20000) continue;  // information-only and level events are not routed here
    SCOPED_TRACE(said);
    const std::string name = game::activityDialogName(said);
    auto& d = client->dialogManager().showDialog<game::ActivityList>("ActivityList", std::string("act"));
    // The event is handed in as the single row whichever tab it came from, so item 0 is the one
    // under test.
    answer("getGiftActivity", Json::array({1, Json::array({e})}));
    auto* view = in<ui::ListView>(d, "scv_list");
    ASSERT_EQ(view->getItems().size(), 1u);
    click(view->getItems()[0].get());
    ASSERT_GT(count("checkActOpen2"), 0u);
    EXPECT_EQ(params("checkActOpen2"), Json::array({said}));
    answer("checkActOpen2", Json::array({1}));
    const auto visible = client->dialogManager().getVisibleDialogs();
    EXPECT_NE(std::find(visible.begin(), visible.end(), name), visible.end()) << name;
    ++dialogs;
    client->dialogManager().closeAllDialog();
    // Without this, the count and the parameters read in the next pass could come from the
    // requests of an earlier event.
    forgetRequests();
  }
  // Keeps the test from passing on an empty list or one whose events were nearly all skipped
  // above.
  EXPECT_GE(dialogs, 19);
}

}  // namespace

}  // namespace act_claims_test
