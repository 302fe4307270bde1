// The mystery-gift cards: the gift number, the drawing of a turned card, and
// the local server's draws, prices and purchase.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/data/config_data.h"
#include "game/events/card_ui.h"
#include "ui/image_view.h"

namespace act_cards_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// Checks the card pages from both ends. The plain tests call the unpacking, gauge and message
// functions directly. The tests on Cards open a page through the dialog manager, click its nodes
// and hand in the server's replies, so an answer has to follow the click that sent its request,
// and 0.7 seconds have to run before a turned card is read. The tests on CardCommands send the
// same commands to a running local server and edit the player's stored record to set VIP and gems.
// Replies begin with 1 for done or 0 for refused.
TEST(GiftNumbers, FieldsAndMythicNames) {
  // A gift number is id * 10000000 + price * 1000 + amount * 10 + card. The first case is
  // 80300052: id 8, remainder 300052, which gives price 300, amount 5 and card 2. The second case
  // does not fit in 32 bits, hence long long. Zero and a negative number unpack to a default
  // GiftNumber.
  const struct {
    long long value;
    game::GiftNumber g;
  } cases[] = {{8 * 10000000LL + 300 * 1000 + 5 * 10 + 2, {8, 300, 5, 2}},
               {1011 * 10000000LL + 1500 * 1000 + 8 * 10 + 3, {1011, 1500, 8, 3}},
               {0, {}},
               {-5, {}}};
  for (const auto& c : cases) {
    game::GiftNumber g = game::unpackGift(c.value);
    EXPECT_EQ(std::tie(g.id, g.price, g.amount, g.card), std::tie(c.g.id, c.g.price, c.g.amount, c.g.card)) << c.value;
  }
  EXPECT_EQ(game::mythicOfferName(8), "신화 신발");
  EXPECT_EQ(game::mythicOfferName(1), "신화 " + game::ConfigData::cfg_equip_etype.at(1));
}

TEST(SinglesDay, GaugeShownAndChoiceMessages) {
  // The index counts to 10000 and is shown as a percentage rounded half up: 150 gives 2, 149 gives
  // 1. The top differs from plain rounding: 9999 shows 99, so that 100 stands for a full gauge,
  // and 12000 is held at 100.
  const struct {
    long long index;
    int shown;
  } gauges[] = {{10000, 100}, {12000, 100}, {9999, 99}, {9901, 99}, {9900, 99}, {9850, 99}, {9849, 98},
                {150, 2},     {149, 1},     {0, 0}};
  for (const auto& g : gauges) EXPECT_EQ(game::gaugeDisplay(g.index), g.shown) << g.index;
  // The warmer message needs a gain above a limit that depends on the choice: 150 for choices 1
  // and 2, 5000 for choice 3. The limit itself still gives the lesser message.
  const struct {
    int choice;
    long long gain;
    const char* text;
  } messages[] = {{3, 5001, "첫눈에 반해버렸어!(☆_☆)"},        {3, 5000, "뒤에서一웃지 →▽→"},
                  {2, 151, "첫눈에 반해버렸어!<(￣▽￣)> ..."}, {2, 150, "뒤에서一웃지 →▽→"},
                  {1, 151, "첫눈에 반했어요! ●<(￣︶￣)>●"},    {1, 150, "뒤에서一웃지 →▽→"},
                  {3, 200, "뒤에서一웃지 →▽→"}};
  for (const auto& m : messages) EXPECT_EQ(game::choiceMessage(m.choice, m.gain), m.text) << m.choice << " " << m.gain;
}

class Cards : public EventsTest {};

// The last digit of a package price tells the currency and the digits before it the amount: 50001
// is 5000 in gold, 3000 is 300 in gems.
TEST_F(Cards, AGemPackageShowsItsItemsPriceAndRefreshCost) {
  EXPECT_EQ(game::packagePriceText(5000 * 10 + 1), "가격: 5000대량의 금화");
  EXPECT_EQ(game::packagePriceText(3000), "가격: 300젬");
  client->user().vip = 1;
  auto& d = dynamic_cast<game::Activity5&>(client->dialogManager().showDialog("Activity5"));
  // Builds the record that the info, view and buy replies share. item1 is id * 100 + count, so
  // 1205 is five of item 12; 0 in item2 means no second item, and its image stays hidden.
  auto rec = [](long long pos, long long n, long long r1) {
    return Json{{"pos", pos}, {"item1", 12 * 100 + 5}, {"item2", 0}, {"price", 3000}, {"reward1", r1}, {"reward2", 0}, {"n", n}};
  };
  answer("getGemActInfo", Json::array({1, rec(0, 4, 0), "보석"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_cost"), "무료 갱신 ") << "n equal to VIP + 3";
  EXPECT_EQ(text(d.ui.get(), "lbl_left"), "금일 갱신 횟수: 4");
  click(in(d, "img_click2"));
  ASSERT_EQ(count("viewGemActGift"), 1u);
  click(in(d, "img_click1"));
  EXPECT_EQ(count("viewGemActGift"), 1u) << "blocked from the sending on";
  // Turns card 2 and raises n to 5, one above VIP 1 + 3, so the refresh is no longer free and the
  // label changes to 50 gems.
  answer("viewGemActGift", Json::array({1, rec(2, 5, 0)}));
  run(0.7);
  EXPECT_EQ(text(d.ui.get(), "lbl_cost"), "갱신 비용: 50젬");
  auto* pnl = ui::find(in(d, "img_gift2"), "pnl_item");
  ASSERT_TRUE(pnl->isVisible());
  EXPECT_FALSE(ui::find(in(d, "img_gift1"), "pnl_item")->isVisible());
  EXPECT_EQ(text(pnl, "lbl_count1"), "x5");
  EXPECT_FALSE(ui::find(pnl, "img_item2")->isVisible());
  EXPECT_EQ(text(pnl, "lbl_price"), "가격: 300젬");
  click(ui::find(pnl, "btn_buy"));
  ASSERT_EQ(count("buyGemAct"), 1u);
  answer("buyGemAct", Json::array({1, Json::array({{{"itemid", 12}, {"count", 5}}}), rec(0, 5, 1)}));
  EXPECT_TRUE(shownMessage("획득: 보석 상자*5"));
  EXPECT_EQ(count("getUinfo"), 1u);
  EXPECT_FALSE(pnl->isVisible());
  click(in(d, "btn_refresh"));
  // In a refresh reply, price is the plain number of gems taken, not the packed form of a package
  // price: 50 is reported as 50 gems, not 5.
  answer("resetGemAct", Json::array({1, {{"pos", 0}, {"item1", 0}, {"item2", 0}, {"price", 50}, {"reward1", 1}, {"reward2", 0}, {"n", 6}}}));
  EXPECT_TRUE(shownMessage("젬 -50"));
  click(in(d, "btn_reward1"));
  EXPECT_EQ(params("getGemActReward"), Json::array({1}));
}

// The info reply holds currency 500 and gauge 9850; the reply to a choice holds the items, the new
// gauge and the currency left. The gain is the difference of the two gauges, 10000 - 9850 = 150,
// which is not above the limit of choice 1.
TEST_F(Cards, TheGaugeFillsByChoicesAndAFullOneFlipsTheCard) {
  auto& d = dynamic_cast<game::Activity17&>(client->dialogManager().showDialog("Activity17"));
  EXPECT_FALSE(in(d, "btn_dongqing")->isTouchEnabled());
  answer("act17info", Json::array({1, 500, 9850, "솔로"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_dongqingnum"), "99");
  EXPECT_EQ(text(d.ui.get(), "lbl_rmb"), "여신의 화폐：500");
  click(in(d, "btn_guanggun1"));
  ASSERT_EQ(count("Act17RewardNew"), 1u);
  EXPECT_EQ(params("Act17RewardNew"), Json::array({1}));
  EXPECT_FALSE(in(d, "btn_guanggun2")->isTouchEnabled()) << "no second choice while one is under way";
  answer("Act17RewardNew", Json::array({1, Json::array({{{"itemid", 3}, {"count", 30}}}), 10000, 490}));
  EXPECT_NE(textUnder(*s.director.getRunningScene()).find("뒤에서一웃지 →▽→"), std::string::npos) << "a gain of 150";
  EXPECT_EQ(text(d.ui.get(), "lbl_dongqingnum"), "100");
  EXPECT_EQ(text(d.ui.get(), "lbl_giftname"), "강화석30");
  EXPECT_TRUE(shownMessage("획득: 강화석*30"));
  EXPECT_EQ(d.type, 1);
  EXPECT_TRUE(in(d, "btn_dongqing")->isTouchEnabled());
  // Full: a choice sends nothing.
  click(in(d, "btn_guanggun3"));
  EXPECT_TRUE(shownMessage("신비로운 누군가가 당신을 만나길 원하고 있어요, 확인해보세요."));
  EXPECT_EQ(count("Act17RewardNew"), 1u);
  click(in(d, "btn_dongqing"));
  ASSERT_EQ(count("fanpai"), 1u);
  EXPECT_FALSE(in(d, "btn_dongqing")->isTouchEnabled());
  // type takes the last value of the reply, 3, while the card turns, and the close button is
  // locked meanwhile. Both are back once 0.7 seconds have run.
  answer("fanpai", Json::array({1, Json::array({{{"itemid", 13}, {"count", 5}}}), 3}));
  EXPECT_EQ(d.type, 3);
  EXPECT_FALSE(in(d, "btn_close")->isTouchEnabled());
  run(0.7);
  EXPECT_EQ(d.type, 0);
  EXPECT_TRUE(in(d, "btn_close")->isTouchEnabled());
  EXPECT_FALSE(in(d, "btn_dongqing")->isTouchEnabled()) << "until a later reply finds the gauge full";
  EXPECT_TRUE(shownMessage("획득: 고급 보석 상자*5"));
}


// VIP 2 allows 2 + 3 = 5 draws a day. midgift 0 means that no card is turned; otherwise its last
// digit names the card that shows the offer.
TEST_F(Cards, ATurnedCardShowsItsOfferAndTheEffectFollowsTheKind) {
  client->user().vip = 2;
  auto& d = dynamic_cast<game::Activity3&>(client->dialogManager().showDialog("Activity3"));
  answer("getMidAutumnInfo", Json::array({1, {{"midnum", 0}, {"midgift", 0}}, "추석"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_left"), "금일 뽑기 횟수: 0/5");
  EXPECT_TRUE(in(d, "pnl_nogift")->isVisible());
  EXPECT_FALSE(in(d, "pnl_gift")->isVisible());
  for (int k = 1; k <= 3; ++k) EXPECT_TRUE(in(d, "img_click" + std::to_string(k))->isVisible());
  const auto& model = client->configData().cfg_equip.begin()->second;
  // With an equipment id, the gift number is a mythic offer and its amount field is the number of
  // an equipment type, not a count: 8 gives the name for shoes, and the count label stays hidden.
  const long long mythic = model.eid * 10000000LL + 1500 * 1000 + 8 * 10 + 2;
  click(in(d, "img_gift2"));
  ASSERT_EQ(count("viewMidAutumnGift"), 1u);
  EXPECT_EQ(params("viewMidAutumnGift"), Json::array({2}));
  answer("viewMidAutumnGift", Json::array({1, {{"midnum", 1}, {"midgift", mythic}}}));
  run(0.7);  // the card turn
  EXPECT_EQ(text(d.ui.get(), "lbl_left"), "금일 뽑기 횟수: 1/5");
  EXPECT_TRUE(in(d, "pnl_gift")->isVisible());
  EXPECT_EQ(text(in(d, "img_gift2"), "lbl_name2"), "신화 신발");
  EXPECT_EQ(text(in(d, "img_gift2"), "lbl_price2"), "가격: 1500젬");
  EXPECT_FALSE(in(d, "lbl_count2")->isVisible());
  EXPECT_FALSE(in(d, "img_item1")->isVisible());
  EXPECT_NEAR(in(d, "img_gift2")->getScaleX(), 1.0f, 1e-3);
  auto* item = in(d, "img_item2");
  ASSERT_NE(item->getChildByTag(10000), nullptr);
  // Drawn again, still one effect; an item offer on the same card removes it.
  d.onShow();
  answer("getMidAutumnInfo", Json::array({1, {{"midnum", 1}, {"midgift", mythic}}, "추석"}));
  int effects = 0;
  for (const auto& ch : item->getChildren()) effects += ch->getTag() == 10000 ? 1 : 0;
  EXPECT_EQ(effects, 1);
  d.onShow();
  answer("getMidAutumnInfo", Json::array({1, {{"midnum", 1}, {"midgift", 8 * 10000000LL + 300 * 1000 + 5 * 10 + 2}}, "추석"}));
  EXPECT_EQ(item->getChildByTag(10000), nullptr);
  EXPECT_EQ(text(in(d, "img_gift2"), "lbl_name2"), "명성*5");
  EXPECT_EQ(text(in(d, "img_gift2"), "lbl_count2"), "x5");
  // Bought: credited, and the cards lie face down again.
  const double fame = client->user().userItems[8];
  click(in(d, "btn_buy"));
  answer("buyMidAutumnGift", Json::array({1, {{"itemid", 8}, {"count", 5}}}));
  EXPECT_EQ(client->user().userItems[8], fame + 5);
  EXPECT_TRUE(shownMessage("획득: 명성*5"));
  EXPECT_TRUE(in(d, "pnl_nogift")->isVisible());
}

// The cards lock when the request is sent, not when its reply comes, so a click on another card
// sends nothing. A refusal has to unlock them, or no further card could be opened. VIP 1 allows 1
// + 3 = 4 opens.
TEST_F(Cards, AnOpenBlocksTheCardsUntilItsReplyAndARefusalFreesThem) {
  client->user().vip = 1;
  auto& d = dynamic_cast<game::Activity9&>(client->dialogManager().showDialog("Activity9"));
  answer("getAct9CardInfo", Json::array({1, {{"num", 1}, {"itemid", 0}, {"count", 0}, {"pos", 0}}, "카드"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_left"), "금일 무료 오픈 횟수: 1/4");
  EXPECT_FALSE(in(d, "pnl_gift")->isVisible());
  click(in(d, "img_click3"));
  ASSERT_EQ(count("openAct9Card"), 1u);
  EXPECT_EQ(params("openAct9Card"), Json::array({3}));
  click(in(d, "img_gift1"));
  EXPECT_EQ(count("openAct9Card"), 1u) << "blocked from the sending on";
  answer("openAct9Card", Json::array({0, "금일 뽑기 횟수를 모두 사용했습니다."}));
  EXPECT_TRUE(shownMessage("금일 뽑기 횟수를 모두 사용했습니다."));
  click(in(d, "img_gift1"));
  ASSERT_EQ(count("openAct9Card"), 2u) << "touchable again after the refusal";
  const auto& model = client->configData().cfg_equip.begin()->second;
  // For equipment, count is the number of the equipment type, so 1 gives mythicOfferName(1), while
  // the quantity label still prints it as *1. pos is the card that carries the offer.
  answer("openAct9Card", Json::array({1, {{"num", 2}, {"itemid", model.eid}, {"count", 1}, {"pos", 1}}}));
  run(0.7);
  EXPECT_EQ(text(d.ui.get(), "lbl_left"), "금일 무료 오픈 횟수: 2/4");
  EXPECT_TRUE(in(d, "pnl_gift")->isVisible());
  EXPECT_EQ(text(d.ui.get(), "lbl_price"), "수량 *1");
  EXPECT_EQ(text(in(d, "img_gift1"), "lbl_name1"), game::mythicOfferName(1));
  EXPECT_NE(in(d, "img_item1")->getChildByTag(10000), nullptr);
  click(in(d, "btn_buy"));
  ASSERT_EQ(count("buyAct9Card"), 1u);
  answer("buyAct9Card", Json::array({1, {{"itemid", 3}, {"count", 50}}}));
  EXPECT_TRUE(shownMessage("획득: 강화석*50"));
  EXPECT_FALSE(in(d, "pnl_gift")->isVisible());
}

class CardCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    s = dstest::heroSession(port, "cards", "카드왕");
  }
  // Takes the command's own reply out of the envelope. The envelope's 1 says that the command was
  // carried out; the inner reply has its own 1 or 0 in front, so a refusal for lack of gems still
  // comes in an envelope that begins with 1.
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json e = dstest::playerCommand(port, s, func, params);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  dstest::Session s;
};

TEST_F(CardCommands, DrawsADayThenTheOfferForItsPrice) {
  server->state().updatePlayer(s.uid, [](Json& r) {
    r["vip"] = 0;
    r["ug"] = 0;
  });
  EXPECT_EQ(result("getMidAutumnInfo")[1], Json({{"midnum", 0}, {"midgift", 0}}));
  for (int i = 1; i <= 3; ++i) {
    Json r = result("viewMidAutumnGift", Json::array({i}));
    ASSERT_EQ(r[0], 1) << r.dump();
    const long long gift = util::toInt(r[1]["midgift"]);
    EXPECT_EQ(gift % 10, i) << "the card turned";
    EXPECT_EQ(r[1]["midnum"], i);
    // A second turn is refused while a card lies turned. In the third pass the day's draws are
    // used up as well, yet the turned card is the reason given.
    EXPECT_EQ(result("viewMidAutumnGift", Json::array({1})), Json::array({0, "이미 카드를 뒤집었습니다."}));
    if (i < 3) {
      ASSERT_EQ(result("resetMidAutumnGift"), Json::array({1}));
    }
  }
  EXPECT_EQ(result("buyMidAutumnGift"), Json::array({0, "젬이 부족합니다."}));
  const long long gift = util::toInt(result("getMidAutumnInfo")[1]["midgift"]);
  // Cuts the price out of the packed number: for 80300052 the remainder is 300052, and 300052 /
  // 1000 = 300. The gems are then set to exactly this price, the least with which the purchase
  // must pass, leaving 0.
  const long long price = gift % 10000000 / 1000;
  server->state().updatePlayer(s.uid, [price](Json& r) { r["ug"] = price; });
  Json bought = result("buyMidAutumnGift");
  ASSERT_EQ(bought[0], 1) << bought.dump();
  EXPECT_EQ(util::toNumber((*server->state().player(s.uid))["ug"]), 0);
  EXPECT_EQ(result("buyMidAutumnGift"), Json::array({0, "뒤집은 카드가 없습니다."}));
  // The purchase has cleared the turned card, so the used-up draws are now the reason. Card 4 is
  // refused as a wrong card in the same state, which shows that the card number is checked before
  // the draws.
  EXPECT_EQ(result("viewMidAutumnGift", Json::array({2})), Json::array({0, "금일 뽑기 횟수를 모두 사용했습니다."}));
  EXPECT_EQ(result("viewMidAutumnGift", Json::array({4})), Json::array({0, "잘못된 카드입니다."}));
}

TEST_F(CardCommands, OpensADayAndTheOpenedOffer) {
  server->state().updatePlayer(s.uid, [](Json& r) {
    r["vip"] = 0;
    r["ug"] = 5000;
  });
  EXPECT_EQ(result("getAct9CardInfo")[1], Json({{"num", 0}, {"itemid", 0}, {"count", 0}, {"pos", 0}}));
  for (int i = 1; i <= 3; ++i) {
    Json r = result("openAct9Card", Json::array({i}));
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_EQ(r[1]["pos"], i);
    EXPECT_EQ(r[1]["num"], i);
    EXPECT_NE(r[1]["itemid"], 0);
    EXPECT_EQ(result("openAct9Card", Json::array({2})), Json::array({0, "이미 카드를 뒤집었습니다."}));
    Json bought = result("buyAct9Card");
    ASSERT_EQ(bought[0], 1) << bought.dump();
    EXPECT_TRUE(bought[1].contains("itemid"));
  }
  EXPECT_EQ(result("buyAct9Card"), Json::array({0, "뒤집은 카드가 없습니다."}));
  EXPECT_EQ(result("openAct9Card", Json::array({1})), Json::array({0, "금일 뽑기 횟수를 모두 사용했습니다."}));
  EXPECT_LT(util::toNumber((*server->state().player(s.uid))["ug"]), 5000);
}

TEST_F(CardCommands, ChoicesFillTheGaugeAndAFullOneFlips) {
  Json info = result("act17info");
  EXPECT_EQ(info[1], 1000);
  EXPECT_EQ(info[2], 0);
  EXPECT_EQ(result("fanpai"), Json::array({0, "게이지가 아직 가득 차지 않았습니다."}));
  long long gauge = 0, currency = 1000;
  while (gauge < 10000) {
    Json r = result("Act17RewardNew", Json::array({3}));
    if (r[0] != 1) {
      EXPECT_EQ(r, Json::array({0, "여신의 화폐가 부족합니다."}));
      // Choice 3 costs 200, so 1000 lasts for five choices. The refill keeps the gauge reached so
      // far and lets the loop go on; the expected currency has to be reset with it, or the next
      // comparison would fail.
      server->state().setData(s.uid, "act17", Json({{"rmb", 1000}, {"index", gauge}, {"draws", 50}}).dump());
      currency = 1000;
      continue;
    }
    EXPECT_GE(util::toInt(r[2]), gauge);
    gauge = util::toInt(r[2]);
    EXPECT_EQ(r[3], currency - 200);
    currency -= 200;
  }
  EXPECT_EQ(gauge, 10000);
  EXPECT_EQ(result("Act17RewardNew", Json::array({1})), Json::array({0, "카드를 먼저 뒤집으세요."}));
  Json flip = result("fanpai");
  ASSERT_EQ(flip[0], 1) << flip.dump();
  EXPECT_GE(util::toInt(flip[2]), 1);
  EXPECT_LE(util::toInt(flip[2]), 4);
  EXPECT_EQ(result("act17info")[2], 0);
  EXPECT_EQ(result("Act17RewardNew", Json::array({4}))[0], 0);
}

TEST_F(CardCommands, GemPackagesRefreshesAndMilestones) {
  server->state().updatePlayer(s.uid, [](Json& r) {
    r["vip"] = 0;
    r["ug"] = 100000;
    r["ucoin"] = 10000000;
  });
  EXPECT_EQ(result("getGemActInfo")[1]["pos"], 0);
  EXPECT_EQ(result("getGemActReward", Json::array({1})), Json::array({0, "받을 수 있는 보상이 없습니다."}));
  // A turned package blocks a second view until it is bought; then pos is 0 and the next one can
  // be turned. Three purchases are enough for milestone 2, which pays once.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(result("viewGemActGift", Json::array({1 + i}))[0], 1);
    EXPECT_EQ(result("viewGemActGift", Json::array({1}))[0], 0);
    Json bought = result("buyGemAct");
    ASSERT_EQ(bought[0], 1) << bought.dump();
    EXPECT_EQ(bought[2]["pos"], 0);
  }
  EXPECT_EQ(result("buyGemAct"), Json::array({0, "뒤집은 카드가 없습니다."}));
  ASSERT_EQ(result("getGemActReward", Json::array({2}))[0], 1);
  EXPECT_EQ(result("getGemActReward", Json::array({2})), Json::array({0, "받을 수 있는 보상이 없습니다."}));
  // Refreshes: free up to n = VIP + 3, then 50 gems.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(result("resetGemAct")[1]["price"], 0) << i;
  // At VIP 0 the refreshes at n = 0 to 3 are free and the fifth is charged. The views and
  // purchases above have not used up any of them.
  EXPECT_EQ(result("resetGemAct")[1]["price"], 50);
}

}  // namespace

}  // namespace act_cards_test
