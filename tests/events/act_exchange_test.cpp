// The item-exchange dialogs through the registered names and shipped layouts:
// what each checks before sending, and what a reply changes.
#include <gtest/gtest.h>

#include "tests/events/events_fixture.h"
#include "game/bag/bag_ui.h"
#include "game/events/exchange_ui.h"
#include "ui/list_view.h"
#include "ui/scroll_view.h"

namespace act_exchange_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// Checks the client's exchange dialogs with the test standing in for the server. A test opens a
// dialog, answers its info command, clicks, and then compares the requests sent and the texts,
// stock and gems after each hand-written reply. Request counts add up over a test, so an unchanged
// count shows that a click was stopped locally, while params shows the latest request. The first
// test needs no dialog and checks the free outings per VIP level that the outing dialog relies on.
TEST(Outings, FreeOutingsADayByVip) {
  const struct {
    int vip, free;
  } cases[] = {{0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {8, 3}, {9, 4}, {15, 6}};
  for (const auto& c : cases) EXPECT_EQ(game::freeOutings(c.vip), c.free) << c.vip;
}

// Adds opening a dialog by its registered name, followed by one frame, and finding a button inside
// a numbered row.
class Exchanges : public EventsTest {
 protected:
  game::DialogModule& open(const std::string& name) {
    game::DialogModule& d = client->dialogManager().showDialog(name);
    frame();
    return d;
  }
  // The button of a row of a list or scroll view.
  engine::Node* rowButton(game::DialogModule& d, int row, const std::string& name = "btn_exchange") {
    // The same button name recurs in every row, so the search starts at the row's node. Rows are
    // numbered from 1.
    return ui::find(in(d, "row_" + std::to_string(row)), name);
  }
};

TEST_F(Exchanges, TearsAreShownAndAPieceOpensItsDetail) {
  auto& d = open("Activity2");
  ASSERT_EQ(count("getGoblinNum"), 1u);
  answer("getGoblinNum", Json::array({1, 140, "상시 진행"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_left"), "노움의 눈물 수량: 140");
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), "상시 진행");
  // Each button names its item, sent at once.
  const int ids[] = {41, 42, 13, 6};
  for (int i = 0; i < 4; ++i) {
    click(in(d, "btn_change" + std::to_string(i + 1)));
    // The four clicks go out with no reply in between: this dialog does not hold back a press
    // while another is in flight.
    EXPECT_EQ(params("getGoblinItem"), Json::array({ids[i]})) << i;
  }
  EXPECT_EQ(count("getGoblinItem"), 4u);
  const double before = client->user().userItems[41];
  // The third element is the new number of tears, which the label takes over as it stands.
  answer("getGoblinItem", Json::array({1, {{"itemid", 41}, {"count", 1}}, 120}));
  EXPECT_EQ(client->user().userItems[41], before + 1);
  EXPECT_TRUE(shownMessage("획득: 소켓 망치*1"));
  EXPECT_EQ(text(d.ui.get(), "lbl_left"), "노움의 눈물 수량: 120");
  // A refusal shows its text and leaves the count.
  click(in(d, "btn_change2"));
  answer("getGoblinItem", Json::array({0, "노움의 눈물이 부족합니다."}));
  EXPECT_TRUE(shownMessage("노움의 눈물이 부족합니다."));
  EXPECT_EQ(text(d.ui.get(), "lbl_left"), "노움의 눈물 수량: 120");
  // Equipment: stored, named in red, the dialog closed and the detail opened on it.
  const auto& model = client->configData().cfg_equip.begin()->second;
  Json piece = {{"eid", 9001}, {"ceid", model.eid}, {"etype", model.etype}, {"lv", model.lv}, {"star", 3},
                {"uplv", 0},   {"euser", 0}};
  click(in(d, "btn_change4"));
  // For equipment, "count" holds the whole record instead of a number, and its eid becomes the key
  // in userEquips.
  answer("getGoblinItem", Json::array({1, {{"itemid", 6}, {"count", piece}}, 20}));
  EXPECT_EQ(client->user().userEquips.count(9001), 1u);
  // From here on the dialogs are looked up by name, because the reply has closed the one d refers
  // to.
  EXPECT_FALSE(dialogOpen("Activity2"));
  EXPECT_TRUE(dialogOpen("EquipDetail"));
  bool named = false;
  // rfind with position 0 tests for a prefix; the rest of the message depends on the model picked
  // above.
  for (const auto& m : messages()) named |= m.rfind("아이템：", 0) == 0;
  EXPECT_TRUE(named);
}

TEST_F(Exchanges, TicketsWaitForTheRecordAndCountPackagesByTen) {
  auto& d = open("Activity29");
  auto& a = dynamic_cast<game::Activity29&>(d);
  // Before the first reply nothing is sent.
  for (const char* b : {"btn_gift_15", "btn_gift_50", "btn_gift"}) click(in(d, b));
  EXPECT_EQ(count("getAct29Reward"), 0u);
  answer("getAct29Info", Json::array({1, {{"v1", 20}, {"v2", 19}}, "12월 31일까지"}));
  // Stops the test if the record is absent, since tickets() is dereferenced below.
  ASSERT_TRUE(a.tickets());
  EXPECT_EQ(text(d.ui.get(), "lb_egg"), "나의 교환권：20");
  // 19 tickets make 19 / 10 = 1 package. The label keeps showing all 19.
  EXPECT_NE(textUnder(*in(d, "pnl_now")).find("나의 교환권：19    수령가능1크리스마스 패키지"), std::string::npos);
  EXPECT_EQ(text(d.ui.get(), "lb_time"), "12월 31일까지");
  click(in(d, "btn_gift_50"));
  // 20 tickets are fewer than 50, so the dialog refuses by itself and sends nothing.
  EXPECT_TRUE(shownMessage("더 많은 교환권이 필요합니다."));
  EXPECT_EQ(count("getAct29Reward"), 0u);
  click(in(d, "btn_gift"));
  ASSERT_EQ(count("getAct29Reward"), 1u);
  EXPECT_EQ(params("getAct29Reward"), Json::array({0}));
  // The reply carries the tickets left, 19 less 10, and the dialog takes them from there.
  answer("getAct29Reward",
         Json::array({1, Json::array({{{"itemid", 3}, {"count", 100}}}), {{"v1", 20}, {"v2", 9}}}));
  EXPECT_TRUE(shownMessage("획득: 강화석*100"));
  EXPECT_EQ(a.tickets()->v2, 9);
  // Nine make no package: nothing is sent.
  client->messageManager().purgeMessages();
  click(in(d, "btn_gift"));
  EXPECT_TRUE(shownMessage("수령 가능한 성탄 패키지가 없습니다."));
  EXPECT_EQ(count("getAct29Reward"), 1u);
  click(in(d, "btn_gift_15"));
  EXPECT_EQ(params("getAct29Reward"), Json::array({15}));
}

TEST_F(Exchanges, RosesAskFirstAndFallOnlyAfterSuccess) {
  auto& d = open("Activity36");
  auto& a = dynamic_cast<game::Activity36&>(d);
  answer("getAct36Info", Json::array({1, {{"v8", 6}}, "장미꽃 이벤트"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_num"), "6");
  auto* list = in<ui::ScrollView>(d, "list_reward");
  EXPECT_EQ(list->getInnerContainerSize().width, 563);
  EXPECT_EQ(list->getInnerContainerSize().height, 630);
  EXPECT_EQ(text(in(d, "row_1"), "lbl_cost"), "장비*1314");
  EXPECT_EQ(text(in(d, "row_7"), "lbl_des"), "실버 해머*1");
  // The y axis points up, so the first row has the greater y.
  EXPECT_GT(in(d, "row_1")->getPositionY(), in(d, "row_7")->getPositionY()) << "from the top down";
  // Row 6 costs 18: asked, then refused locally.
  click(rowButton(d, 6));
  EXPECT_NE(textUnder(*s.director.getRunningScene()).find("18 장미꽃을 사용하여 보상 교환"), std::string::npos);
  // The count is compared after the yes, not before the question: 6 roses against a price of 18.
  yes();
  EXPECT_TRUE(shownMessage("교환에 필요한 장미꽃 부족"));
  EXPECT_EQ(count("getAct36Reward"), 0u);
  // Exactly six take row 7 (scrolled to); a refusal first changes nothing.
  list->jumpToBottom();
  frame();
  click(rowButton(d, 7));
  yes();
  ASSERT_EQ(count("getAct36Reward"), 1u);
  // A row is sent by its price, not by its number: row 7 goes out as 6.
  EXPECT_EQ(params("getAct36Reward"), Json::array({6}));
  answer("getAct36Reward", Json::array({0, "이벤트 기간이 아닙니다."}));
  EXPECT_EQ(a.roses(), 6);
  click(rowButton(d, 7));
  yes();
  // A successful reply lists items but no balance, so the dialog subtracts the price itself: 6
  // less 6 leaves 0.
  answer("getAct36Reward", Json::array({1, Json::array({{{"itemid", 41}, {"count", 1}}, {{"itemid", 71}, {"count", 1}}})}));
  EXPECT_EQ(text(d.ui.get(), "lbl_num"), "0");
  EXPECT_TRUE(shownMessage("획득: 소켓 망치*1"));
  EXPECT_TRUE(shownMessage("획득: 경험치 2배 물약*1"));
  EXPECT_TRUE(client->inventory().timeNeedRefresh) << "a timed item marks the timed list";
}

TEST_F(Exchanges, OutingsAskByTheFreeOnesLeftAndTakeGemsOnlyWhenPaid) {
  // VIP 2 allows one free outing a day, and 149 gems are one short of the price of 150.
  client->user().vip = 2;
  client->user().ug = 149;
  auto& d = open("Activity56");
  auto& a = dynamic_cast<game::Activity56&>(d);
  answer("getAct56Info", Json::array({1, {{"v1", 30}, {"v2", 0}, {"v3", 0}, {"v4", 0}}}));
  EXPECT_EQ(text(d.ui.get(), "lb_card"), "나의 쿠폰*30");
  // Reads the running scene afresh at each call, as the question on it changes from click to
  // click.
  auto alertText = [&] { return textUnder(*s.director.getRunningScene()); };
  click(in(d, "btn_play"));
  EXPECT_NE(alertText().find("이용권이 1장 남았어요, 더 놀러갈래요?"), std::string::npos);
  yes();
  ASSERT_EQ(count("getAct56Reward"), 1u);
  // v2 = 1 uses up the allowance: 1 free outing less 1 taken leaves 0, so the next press asks for
  // gems.
  answer("getAct56Reward",
         Json::array({1, Json::array({{{"itemid", 3}, {"count", 50}}}), {{"v1", 52}, {"v2", 1}, {"v3", 0}, {"v4", 0}}}));
  EXPECT_EQ(text(d.ui.get(), "lb_card"), "나의 쿠폰*52");
  EXPECT_EQ(client->user().ug, 149);
  // VIP 2 has one: the next asks with the price, and 149 gems are too few.
  click(in(d, "btn_play"));
  EXPECT_NE(alertText().find("이용권이 없어요~ 150젬을 사용해 놀러갈까요?"), std::string::npos);
  yes();
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(count("getAct56Reward"), 1u);
  // VIP 3 has two.
  client->user().vip = 3;
  click(in(d, "btn_play"));
  EXPECT_NE(alertText().find("이용권이 1장 남았어요"), std::string::npos);
  // Closed without a yes, so nothing is sent and the count stays at 1.
  client->alertManager().closeAlert();
  // Paid: a second press while in flight sends nothing; a refusal keeps the gems.
  client->user().vip = 2;
  client->user().ug = 300;
  click(in(d, "btn_play"));
  yes();
  click(in(d, "btn_play"));
  yes();
  ASSERT_EQ(count("getAct56Reward"), 2u);
  answer("getAct56Reward", Json::array({0, "젬 부족"}));
  EXPECT_EQ(client->user().ug, 300);
  // The refusal has ended the wait for a reply, so this press can send again.
  click(in(d, "btn_play"));
  yes();
  answer("getAct56Reward",
         Json::array({1, Json::array({{{"itemid", 1}, {"count", 50000}}}), {{"v1", 70}, {"v2", 2}, {"v3", 0}, {"v4", 0}}}));
  // The reply holds no gem balance; the client takes 150 off its own 300.
  EXPECT_EQ(client->user().ug, 150);
  EXPECT_TRUE(shownMessage("-젬*150"));
  EXPECT_TRUE(shownMessage("획득: 금화*50000"));
  EXPECT_EQ(a.outing().v1, 70);
}

TEST_F(Exchanges, CouponRowsThreeAndFourShowTheirTakenMark) {
  auto& outer = open("Activity56");
  // v3 and v4 are the taken marks of rows 3 and 4, so row 4 starts out as taken.
  answer("getAct56Info", Json::array({1, {{"v1", 600}, {"v2", 0}, {"v3", 0}, {"v4", 1}}}));
  click(in(outer, "btn_exchange"));
  ASSERT_TRUE(dialogOpen("Activity56_1"));
  auto& d = *client->dialogManager().find("Activity56_1");
  EXPECT_EQ(text(d.ui.get(), "lb_info_1"), "600");
  EXPECT_EQ(in<ui::ListView>(d, "list")->getItems().size(), 7u);
  EXPECT_EQ(text(in(d, "row_3"), "lb_card"), "500쿠폰");
  EXPECT_EQ(text(in(d, "row_4"), "lb_award"), "강화석*1000");
  // Taken means both that the mark is visible and that the button is hidden; a row showing both
  // would not pass.
  auto taken = [&](int row) {
    return ui::find(in(d, "row_" + std::to_string(row)), "lb_state")->isVisible() &&
           !rowButton(d, row)->isVisible();
  };
  EXPECT_TRUE(taken(4));
  for (int row : {1, 2, 3, 5, 6, 7}) EXPECT_FALSE(taken(row)) << row;
  // Sent at once, without comparing coupons.
  click(rowButton(d, 7));
  ASSERT_EQ(count("getAct56Free"), 1u);
  EXPECT_EQ(params("getAct56Free"), Json::array({7}));
  // Sent while the request for row 7 is still unanswered.
  click(rowButton(d, 3));
  EXPECT_EQ(params("getAct56Free"), Json::array({3}));
  // 600 less 500 leaves 100, and v3 = 1 turns row 3 to taken without reopening the dialog.
  answer("getAct56Free", Json::array({1, Json::array({{{"itemid", 3014}, {"count", 1}}, {{"itemid", 3}, {"count", 200}}}),
                                      {{"v1", 100}, {"v2", 0}, {"v3", 1}, {"v4", 1}}}));
  EXPECT_TRUE(taken(3));
  for (int row : {1, 2, 5, 6, 7}) EXPECT_FALSE(taken(row)) << row;
  EXPECT_EQ(text(d.ui.get(), "lb_info_1"), "100");
  EXPECT_TRUE(shownMessage("획득: 강화석*200"));
  EXPECT_TRUE(client->inventory().timeNeedRefresh);
  // The outing dialog beneath keeps its earlier count until its next showing.
  EXPECT_EQ(text(outer.ui.get(), "lb_card"), "나의 쿠폰*600");
  click(in(d, "btn_close"));
  EXPECT_FALSE(dialogOpen("Activity56_1"));
  EXPECT_TRUE(dialogOpen("Activity56"));
}

}  // namespace

}  // namespace act_exchange_test
