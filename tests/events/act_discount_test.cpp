// The discount dialogs through the registered names and shipped layouts.
#include <gtest/gtest.h>

#include "tests/events/events_fixture.h"
#include "game/bag/bag_ui.h"
#include "game/events/discount_ui.h"

namespace act_discount_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// The free rerolls step up at VIP 1, 5, 8, 11 and 15. The cases stand on both sides of each step,
// such as 7 with 5 rerolls and 8 with 6, and VIP 20 shows that the number stays at 8 past the last
// step.
TEST(Bargains, FreeRerollsAndOfferPictures) {
  const struct {
    int vip, free;
  } cases[] = {{0, 3}, {1, 4}, {4, 4}, {5, 5}, {7, 5}, {8, 6}, {10, 6}, {11, 7}, {14, 7}, {15, 8}, {20, 8}};
  for (const auto& c : cases) EXPECT_EQ(game::freeRerolls(c.vip), c.free) << c.vip;
  EXPECT_EQ(game::offerPicture(999), "res/item/999.png");
  // Ids from 1000 up take their picture from the skill folder under another number, while 999 is
  // still a plain item that keeps its own.
  EXPECT_EQ(game::offerPicture(1000), "res/skill/1100.png");
  EXPECT_EQ(game::offerPicture(3014), "res/skill/1304.png");
}

// Drives the dialogs without a server: a test clicks a button, checks with count() what was sent,
// and supplies the reply itself through answer(). Gems are therefore whatever the test put in the
// client's user, changed by the dialog's own debits.
class Discounts : public EventsTest {
 protected:
  // v1 and v2 are the ids of the two offers, v3 and v4 their amounts, fixed at 3 and 1, and v5 the
  // free rerolls already used today.
  Json record(long long v1, long long v2, long long v5) {
    return {{"v1", v1}, {"v2", v2}, {"v3", 3}, {"v4", 1}, {"v5", v5}};
  }
  // Reads the whole running scene and not just the dialog's layout, so the text of an alert is
  // found too.
  std::string scene() { return textUnder(*s.director.getRunningScene()); }
};

TEST_F(Discounts, ThePaidRerollAsksOncePerRunAndDebitsAfterSuccess) {
  client->user().vip = 0;
  client->user().ug = 25;
  auto& d = dynamic_cast<game::Activity46&>(client->dialogManager().showDialog("Activity46"));
  answer("getAct46Info", Json::array({1, record(13, 2014, 2)}));
  // VIP 0 has 3 free rerolls and the record says 2 are used, so 3 - 2 = 1 is left.
  EXPECT_EQ(d.timeLeft, 1);
  EXPECT_EQ(text(d.ui.get(), "lbl_time_free"), "금일 무료 갱신 횟수：1/3");
  EXPECT_EQ(text(d.ui.get(), "lbl_name1"), "고급 보석 상자*3");
  // Offer 2014 lies in the id range drawn with skill pictures, and its icon is shrunk to 0.7; item
  // 13 keeps full size.
  EXPECT_FLOAT_EQ(in(d, "img_icon2")->getScale(), 0.7f) << "a rune";
  EXPECT_FLOAT_EQ(in(d, "img_icon1")->getScale(), 1.0f);
  // The last free one: at once, no alert, no debit.
  click(in(d, "btn_refresh"));
  ASSERT_EQ(count("getAct46Refresh"), 1u);
  answer("getAct46Refresh", Json::array({1, record(3, 42, 3)}));
  EXPECT_EQ(d.timeLeft, 0);
  EXPECT_EQ(client->user().ug, 25);
  // The fourth of a VIP 0 player asks first.
  click(in(d, "btn_refresh"));
  EXPECT_NE(scene().find("상품 갱신 시 10젬 소비."), std::string::npos);
  // The alert alone sends nothing; the second request goes out after the yes.
  EXPECT_EQ(count("getAct46Refresh"), 1u);
  yes();
  ASSERT_EQ(count("getAct46Refresh"), 2u);
  // A press while it is in flight sends nothing; a refusal takes no gems.
  click(in(d, "btn_refresh"));
  EXPECT_EQ(count("getAct46Refresh"), 2u);
  answer("getAct46Refresh", Json::array({0, "젬 부족"}));
  EXPECT_EQ(client->user().ug, 25);
  // Asked once: no alert the second time; the debit follows the success.
  click(in(d, "btn_refresh"));
  ASSERT_EQ(count("getAct46Refresh"), 3u);
  answer("getAct46Refresh", Json::array({1, record(3, 42, 3)}));
  // 25 - 10 = 15, taken once although two paid requests were sent, because the first of them was
  // refused.
  EXPECT_EQ(client->user().ug, 15);
  EXPECT_TRUE(shownMessage("젬 -10"));
  // One gem short of the price of 10: the client refuses by itself and the count of requests stays
  // at 3.
  client->user().ug = 9;
  click(in(d, "btn_refresh"));
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(count("getAct46Refresh"), 3u);
}

TEST_F(Discounts, TheBargainIsConfirmedOnceAndForgottenOnLeaving) {
  client->user().ug = 300;
  auto& d = client->dialogManager().showDialog("Activity46");
  answer("getAct46Info", Json::array({1, record(13, 42, 0)}));
  click(in(d, "btn_buy"));
  EXPECT_NE(scene().find("288젬"), std::string::npos);
  yes();
  ASSERT_EQ(count("getAct46Reward"), 1u);
  // The reply carries the new offers first and the items received second. The messages name the
  // items received, while the labels change to the new offers.
  answer("getAct46Reward", Json::array({1, record(3, 12, 0),
                                        Json::array({{{"itemid", 13}, {"count", 3}}, {{"itemid", 42}, {"count", 1}}})}));
  EXPECT_EQ(client->user().ug, 12);
  EXPECT_TRUE(shownMessage("젬 -288"));
  EXPECT_TRUE(shownMessage("획득: 고급 보석 상자*3"));
  EXPECT_EQ(text(d.ui.get(), "lbl_name2"), "보석 상자*1");
  // Exactly the price, which is still enough to buy.
  client->user().ug = 288;
  click(in(d, "btn_buy"));
  ASSERT_EQ(count("getAct46Reward"), 2u) << "no second alert in the run";
  // Leaving the game releases the layout: the next player is asked again.
  client->dialogManager().doCleanup();
  auto& again = client->dialogManager().showDialog("Activity46");
  answer("getAct46Info", Json::array({1, record(13, 42, 0)}));
  click(in(again, "btn_buy"));
  // Still 2, because this press has only raised the alert.
  EXPECT_EQ(count("getAct46Reward"), 2u);
  EXPECT_NE(scene().find("288젬"), std::string::npos);
}

TEST_F(Discounts, AMedalItemDebitsThePriceItShowedWhenBought) {
  client->user().ug = 100;
  auto& d = dynamic_cast<game::Activity49&>(client->dialogManager().showDialog("Activity49"));
  answer("getAct49Info", Json::array({1, {{"n1", 50}, {"n2", 120}, {"n3", 300}}}));
  EXPECT_EQ(text(d.ui.get(), "lbl_price2"), "가격 :120젬");
  // The price of 120 is above the 100 gems held. The alert comes first all the same, and the
  // shortage is noticed only after the yes, before a request is sent.
  click(in(d, "btn_buy2"));
  EXPECT_NE(scene().find("이번 구매는 120 젬이 필요합니다. 계속하시겠습니까"), std::string::npos);
  yes();
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(count("getAct49Reward"), 0u);
  click(in(d, "btn_buy1"));
  yes();
  ASSERT_EQ(count("getAct49Reward"), 1u);
  EXPECT_EQ(params("getAct49Reward"), Json::array({1}));
  answer("getAct49Reward", Json::array({1, Json::array({{{"itemid", 61}, {"count", 10}}}),
                                        {{"n1", 75}, {"n2", 120}, {"n3", 300}}}));
  // The reply already brings the next price, so the debit has to use the price from before the
  // record is replaced: 100 - 50 = 50, where the new price would leave 25.
  EXPECT_EQ(client->user().ug, 50) << "the 50 shown, not the new 75";
  EXPECT_TRUE(shownMessage("젬 -50"));
  EXPECT_TRUE(shownMessage("획득: 훈장 경험치(소)*10"));
  EXPECT_EQ(text(d.ui.get(), "lbl_price1"), "가격 :75젬");
  // A refusal changes nothing.
  client->user().ug = 100;
  // The 100 gems cover the new price of 75, so this purchase reaches the server and the refusal
  // comes from there.
  click(in(d, "btn_buy1"));
  yes();
  ASSERT_EQ(count("getAct49Reward"), 2u);
  answer("getAct49Reward", Json::array({0, "이벤트 기간이 아닙니다."}));
  EXPECT_TRUE(shownMessage("이벤트 기간이 아닙니다."));
  EXPECT_EQ(client->user().ug, 100);
  EXPECT_EQ(text(d.ui.get(), "lbl_price1"), "가격 :75젬");
}

TEST_F(Discounts, TheOpeningPackagesShowTabTwoFirstWithItsGlowsAndTheServersPrices) {
  auto& d = dynamic_cast<game::Activity11&>(client->dialogManager().showDialog("Activity11"));
  EXPECT_EQ(d.type, 2);
  // Before the first reply the countdown stands at 0.
  run(1.1);
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), "보상 소멸 시간：00:00:00");
  // Counts the pictures img_th2 to img_th4 that have a child with tag 10000, the tag the glow is
  // found by. All three have it on tab 2 and none on tab 4.
  auto glows = [&] {
    int n = 0;
    for (int k = 2; k <= 4; ++k) n += in(d, "img_th" + std::to_string(k))->getChildByTag(10000) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(glows(), 3);
  EXPECT_EQ(text(d.ui.get(), "lbl_type_gift"), "지존 패키지");
  EXPECT_EQ(text(d.ui.get(), "lbl_type_num"), "1회 구매 가능");
  EXPECT_TRUE(in(d, "pnl_th5")->isVisible());
  EXPECT_FALSE(in(d, "pnl_th6")->isVisible());
  // The values are chosen to be told apart on screen: 3661 seconds are 1 hour, 1 minute and 1
  // second, tab 2 is sold out at 4000, and tab 4 has 9 left at 600.
  const Json info = Json::array(
      {1, {{"note", Json::array({{{"text", "기간 한정"}, {"size", 22}, {"color", {255, 204, 0}}}})},
           {"leftts", 3661},
           {"giftinfo", Json::array({{{"type", 1}, {"num", 10}, {"cost", 40}}, {{"type", 2}, {"num", 0}, {"cost", 4000}},
                                     {{"type", 3}, {"num", 1}, {"cost", 2000}}, {{"type", 4}, {"num", 9}, {"cost", 600}},
                                     {{"type", 5}, {"num", 10}, {"cost", 200}}})}}});
  answer("getAct11Info", info);
  EXPECT_EQ(text(d.ui.get(), "Label_116"), "서버 오픈 할인：4000젬");
  EXPECT_EQ(text(d.ui.get(), "lbl_surp_num"), "잔여：0");
  EXPECT_EQ(text(in(d, "btn_gift_4"), "lbl_num4"), "잔여：9");
  EXPECT_NE(textUnder(*in(d, "sv_report")).find("기간 한정"), std::string::npos);
  run(1.0);
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), "보상 소멸 시간：01:01:01");
  // Sold out on the client's side still goes to the server, with the server's price said.
  click(in(d, "btn_buy"));
  EXPECT_NE(textUnder(*s.director.getRunningScene()).find("지존패키지 구매 시，4000 젬 소비"), std::string::npos);
  yes();
  ASSERT_EQ(count("buyAct11Gift"), 1u);
  EXPECT_EQ(params("buyAct11Gift"), Json::array({2}));
  answer("buyAct11Gift", Json::array({0, "남은 수량이 없습니다."}));
  EXPECT_TRUE(shownMessage("남은 수량이 없습니다."));
  // Even a refused purchase asks for the package list and the user's data again, so the stock and
  // gems on screen follow the server.
  EXPECT_EQ(count("getAct11Info"), 2u) << "redrawn after the reply";
  EXPECT_EQ(count("getUinfo"), 1u);
  // Tab 4: its counts, no glows, the marks hidden.
  click(in(d, "btn_gift_4"));
  EXPECT_EQ(d.type, 4);
  EXPECT_EQ(glows(), 0);
  // These amounts are there before the next reply is given, so they come from the client; the
  // price checked below comes from the server's list.
  EXPECT_EQ(text(d.ui.get(), "lbl_msg1"), "80만");
  EXPECT_EQ(text(d.ui.get(), "lbl_msg2"), "1");
  EXPECT_EQ(text(d.ui.get(), "lbl_msg3"), "2");
  EXPECT_FALSE(in(d, "img_x1")->isVisible());
  EXPECT_FALSE(in(d, "pnl_th4")->isVisible());
  EXPECT_EQ(text(d.ui.get(), "lbl_msg"), "도움말：구매 시 모든 아이템 획득 가능");
  answer("getAct11Info", info);
  EXPECT_EQ(text(d.ui.get(), "Label_116"), "서버 오픈 할인：600젬");
  click(in(d, "btn_gift_1"));
  // Tab 1 gives one item at random, so the marks return and the amounts that tab 4 showed are
  // hidden.
  EXPECT_TRUE(in(d, "img_x1")->isVisible());
  EXPECT_FALSE(in(d, "lbl_msg1")->isVisible());
  EXPECT_EQ(text(d.ui.get(), "lbl_msg"), "도움말: 아이템 중 1가지 랜덤 획득");
  // The tab chosen stays for the next opening.
  client->dialogManager().closeDialog(d);
  client->dialogManager().showDialog("Activity11");
  // The first opening started on tab 2, so a 1 here can only come from the tab clicked last.
  EXPECT_EQ(d.type, 1);
}

}  // namespace

}  // namespace act_discount_test
