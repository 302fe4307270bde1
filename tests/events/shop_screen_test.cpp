// The shop tab through the client's wiring and its shipped layouts: the normal
// grid from the goods codes, both purchase forms, buy-all, the paid refreshes,
// the luck rate, the secret tab, the offer details, the gold purchase, and the
// manor's market with its level discount.
#include "game/bag/bag_ui.h"
#include "game/core/shell_service.h"
#include "game/data/user.h"
#include "game/manor/manor_market.h"
#include "tests/events/shop_fixture.h"

namespace shoptest::shop_screen_test {
namespace {

using util::Json;

// Six goods, one hidden, one bought, two codes of 10 or less dropped.
Json stock(const std::string& goods, const std::string& buys, Json extra = Json()) {
  // The answer is [1, stock]. A message, when given, goes at index 3 behind a null, and a null
  // extra adds neither. The fields reset and reset1 are the refresh counts of the normal and the
  // secret tab; the client keeps them as reset1 and reset2, one number higher.
  Json r = Json::array(
      {1, {{"reset", 2}, {"reset1", 4}, {"ts", 1}, {"n", 20}, {"v", 1}, {"goods", goods}, {"buys", buys}}});
  if (!extra.is_null()) {
    r.push_back(nullptr);
    r.push_back(extra);
  }
  return r;
}
// The last four digits of a code split off, and the thousands digit is the slot: 170136253 is
// 17013 and 6253, so slot 6. Here 3 and 10 are the dropped codes, 170135000 is the hidden one, and
// 2211023 is the one the first test lists as bought.
const char* const kGoods = "3,2311023,170136253,170135000,2213523,170131013,2211023,10";

// Eight goods with index 1 to 8. The currency ctype is i % 5 + 1, so index 4 gets 5, index 5 gets
// 1 and index 8 gets 4. Index 2 alone is sold and index 4 alone has a rate. The answer holds no
// refresh count, so the client has to take that from elsewhere.
Json secretStock() {
  Json list = Json::array();
  for (int i = 1; i <= 8; ++i)
    list.push_back({{"index", std::to_string(i)},
                    {"itemid", 3},
                    {"num", 10},
                    {"frame", 2},
                    {"ename", "강화석"},
                    {"ctype", i % 5 + 1},
                    {"cnum", 100},
                    {"buy", i == 2 ? 1 : 0},
                    {"rate", i == 4 ? 8 : 0}});
  return Json::array({1, list});
}

// An equipment record as the server sends it. The bag keeps it under eid, so two purchases in one
// test need different ones. ceid is the kind, the 17013 in the goods code 170131013.
Json piece(long long eid, int ceid, int star) {
  return {{"eid", eid},   {"ceid", ceid}, {"etype", 1}, {"euser", 0},     {"ejob", 3}, {"lv", 80},
          {"star", star}, {"uplv", 0},    {"p1", 10},   {"p1value", 660}, {"p2", 11},  {"p2value", 495}};
}

TEST_F(ShopTest, TheNormalGridShowsWhatIsLeftSortedAndPriced) {
  game::ShopUI& shop = openShop();
  ASSERT_EQ(count("getShopnew1"), 1u);
  // These labels stand before the stock has arrived, so they must not depend on the answer.
  EXPECT_EQ(text(shop.ui.get(), "lbm_lv"), "레벨： 82 레벨");
  EXPECT_EQ(text(shop.ui.get(), "bmf_vip"), "V2");
  EXPECT_EQ(text(shop.ui.get(), "lb_state"), "매일 0시, 상품과 행운포인트 갱신");
  answer("getShopnew1", stock(kGoods, "0,2211023", "오늘의 상점입니다"));
  EXPECT_EQ(shop.goods.size(), 6u);
  // The leading 0 of the bought list is left out, so the one real code counts as a purchase.
  EXPECT_EQ(shop.buys, (std::vector<long long>{2211023}));
  EXPECT_EQ(shop.reset1, 2);
  EXPECT_EQ(shop.reset2, 4);
  EXPECT_EQ(text(shop.ui.get(), "lbl_rate"), "300%");  // 20 purchases
  EXPECT_TRUE(shownMessage("오늘의 상점입니다"));
  // Highest slot first; the hidden code and the bought one have no cell.
  EXPECT_EQ(shop.shownGoods, (std::vector<long long>{170136253, 2213523, 2311023, 170131013}));
  auto grid = cells(shop, "list_item_1");
  ASSERT_EQ(grid.size(), 4u);
  EXPECT_EQ(text(grid[0], "lbl_name"), "용린 지팡이");
  EXPECT_EQ(text(grid[0], "txt_cost"), "40");
  EXPECT_TRUE(in(grid[0], "img_vip")->isVisible());
  EXPECT_TRUE(in(grid[0], "img_cheap")->isVisible());
  EXPECT_EQ(text(grid[1], "txt_cost"), "35");
  EXPECT_FALSE(in(grid[1], "img_vip")->isVisible());
  EXPECT_EQ(text(grid[2], "lbl_name"), "금 열쇠");
  EXPECT_EQ(text(grid[2], "txt_cost"), "240");
  EXPECT_FALSE(in(grid[2], "img_cheap")->isVisible());
  // This piece costs gold: level 80 x 3000 = 240000, the rule the local server charges by.
  EXPECT_EQ(text(grid[3], "txt_cost"), "240000");
  // Three to a row, rows 225 points apart.
  EXPECT_EQ(grid[0]->getPositionY(), grid[2]->getPositionY());
  EXPECT_FLOAT_EQ(grid[0]->getPositionY() - grid[3]->getPositionY(), 225);
  // Buy all: the shown goods not bought, nothing hidden.
  click(in(shop.ui.get(), "btn_buyall"));
  yes();
  // Six goods less the hidden and the bought one leave four requests, one for each cell.
  EXPECT_EQ(count("buyEquip"), 4u);
  for (size_t i : requestsFor("buyEquip")) {
    // The body is form data, so the code is read from its param field. The number of requests
    // alone would not show that the hidden code was left out.
    const Json p = Json::parse(shelltest::formField(s.http.requests()[i].request.body, "param"));
    EXPECT_NE(p, Json::array({170135000}));
  }
}

TEST_F(ShopTest, EmptyStocksDrawEmptyGridsAndBuyAllSendsNothing) {
  game::ShopUI& shop = openShop();
  answer("getShopnew1", stock("1,5,10", ""));
  EXPECT_TRUE(cells(shop, "list_item_1").empty());
  click(in(shop.ui.get(), "btn_buyall"));
  yes();
  EXPECT_EQ(count("buyEquip"), 0u);
  // A refused fetch keeps the old cells; the lists are already empty.
  click(in(shop.ui.get(), "btn_1"));
  // One cell is drawn first, so that the refusal below has something to keep. On an empty grid,
  // cells that were cleared and cells that were kept would look the same.
  answer("getShopnew1", stock("2311023", ""));
  click(in(shop.ui.get(), "btn_1"));
  answer("getShopnew1", Json::array({0, "상점 점검 중"}));
  EXPECT_TRUE(shownMessage("상점 점검 중"));
  EXPECT_EQ(cells(shop, "list_item_1").size(), 1u);
  EXPECT_TRUE(shop.goods.empty());
  click(in(shop.ui.get(), "btn_2"));
  answer("getShopSM", Json::array({1, Json::array()}));
  EXPECT_TRUE(cells(shop, "list_item_2").empty());
}

TEST_F(ShopTest, ThePlainFormShowsNoBadgeOrVipMark) {
  game::ShopUI& shop = openShop();
  Json r = stock("170136253,2311023", "");
  // With v at 0 the code 170136253 costs 45 and has neither mark; with v at 1 it costs 40 and
  // shows both.
  r[1]["v"] = 0;
  answer("getShopnew1", r);
  auto grid = cells(shop, "list_item_1");
  ASSERT_EQ(grid.size(), 2u);
  EXPECT_EQ(text(grid[0], "txt_cost"), "45");
  EXPECT_FALSE(in(grid[0], "img_vip")->isVisible());
  EXPECT_FALSE(in(grid[0], "img_cheap")->isVisible());
}

TEST_F(ShopTest, BothPurchaseFormsCreditTheBagAndOnlyTheSecondRaisesTheLuck) {
  game::ShopUI& shop = openShop();
  answer("getShopnew1", stock("170131013,2311023,170136253", ""));
  client->user().ug = 1000;
  // Form 1: the piece for gold with the new player info; the luck stays. (Equal slots keep
  // their order: the piece comes before the key.)
  click(in(cells(shop, "list_item_1")[1], "btn_buy"));
  EXPECT_EQ(params("buyEquip"), Json::array({170131013}));
  Json uinfo = {{"uid", 10001}, {"ucoin", 760000}, {"ug", 1000}, {"ulv", 82}, {"vip", 2}};
  answer("buyEquip", Json::array({1, piece(900, 17013, 3), uinfo}));
  EXPECT_TRUE(shownMessage("아이템：용린 지팡이 획득"));
  EXPECT_TRUE(client->user().userEquips.count(900));
  // Form 1 carries the player info, so the gold is the server's 760000 and not a sum done by the
  // client. n stays 20, as a purchase for gold brings no luck.
  EXPECT_EQ(client->user().ucoin, 760000);
  EXPECT_EQ(shop.n, 20);
  EXPECT_EQ(cells(shop, "list_item_1").size(), 2u);
  // Form 2, an item: the price taken locally, the luck flips to its new value.
  click(in(cells(shop, "list_item_1")[1], "btn_buy"));
  // The bought piece has left the grid, so cell 1 is now the key. This answer names a price but
  // holds no player info, so the client does the sum itself: 1000 - 240 = 760 gems.
  answer("buyEquip", Json::array({2, {{"itemid", 23}, {"count", 1}, {"price", 240}, {"buytype", 2}}}));
  EXPECT_TRUE(shownMessage("금 열쇠1개 구매 성공"));
  EXPECT_EQ(client->inventory().getItemCount(23), 1);
  EXPECT_EQ(client->user().ug, 760);
  EXPECT_EQ(text(shop.ui.get(), "lbm_ug"), "760");
  EXPECT_EQ(shop.n, 21);
  // The label is read only after its flip has run. A vertical scale of 1 shows that it is fully
  // open again, at 305% for 21 purchases against 300% for 20.
  run(0.7);
  EXPECT_EQ(text(shop.ui.get(), "lbl_rate"), "305%");
  EXPECT_FLOAT_EQ(in(shop.ui.get(), "lbl_rate")->getScaleY(), 1);
  // Form 2, a piece: "성공"; the last goods bought fetches the stock again.
  forgetRequests();
  // With the earlier requests forgotten, the count below stands for this purchase alone and leaves
  // out the opening fetch. The one cell left is 170136253, and selling it empties the grid.
  click(in(cells(shop, "list_item_1")[0], "btn_buy"));
  // For a piece, count holds the whole equipment record in place of a number.
  answer("buyEquip",
         Json::array({2, {{"itemid", 6}, {"count", piece(901, 17013, 3)}, {"price", 40}, {"buytype", 2}}}));
  EXPECT_TRUE(shownMessage("성공"));
  EXPECT_TRUE(client->user().userEquips.count(901));
  EXPECT_EQ(client->user().ug, 720);
  EXPECT_EQ(count("getShopnew1"), 1u);
  // A refusal shows its text and changes nothing.
  answer("getShopnew1", stock("2311023", ""));
  click(in(cells(shop, "list_item_1")[0], "btn_buy"));
  answer("buyEquip", Json::array({0, "젬이 부족합니다."}));
  EXPECT_TRUE(shownMessage("젬이 부족합니다."));
  // The refused code must not enter buys, or its cell would vanish although nothing was bought.
  EXPECT_TRUE(shop.buys.empty());
  EXPECT_EQ(client->user().ug, 720);
}

TEST_F(ShopTest, PaidRefreshesQuoteTheLadderOfTheirTab) {
  game::ShopUI& shop = openShop();
  answer("getShopnew1", stock(kGoods, ""));
  click(in(shop.ui.get(), "btn_refresh"));
  auto* scene = s.director.getRunningScene();
  // A normal count of 2 quotes 100 gems, and further down a secret count of 4 quotes 200. The
  // alert hangs under the running scene, so its text is searched there.
  EXPECT_NE(textUnder(*scene).find("상점 갱신 시, 100젬 소비, 계속 하시겠습니까?"), std::string::npos);
  yes();
  ASSERT_EQ(count("resetShop1"), 1u);
  // The null extra is the same as none. The answer brings a new stock but no gem balance, so the
  // client has to ask for the player info after it.
  answer("resetShop1", stock("2311023", "", nullptr));
  EXPECT_EQ(shop.shownGoods, (std::vector<long long>{2311023}));
  EXPECT_GE(count("getUinfo"), 1u);
  // The secret tab: the server's count of the last normal fetch (4), then one more per refresh.
  click(in(shop.ui.get(), "btn_2"));
  answer("getShopSM", secretStock());
  click(in(shop.ui.get(), "btn_refresh"));
  EXPECT_NE(textUnder(*scene).find("상점 갱신 시, 200젬 소비, 계속 하시겠습니까?"), std::string::npos);
  yes();
  answer("resetShopSM", secretStock());
  // The client adds the refresh itself, 4 to 5, since the answer to resetShopSM has no count in
  // it. The next normal stock sets the number from the server again.
  EXPECT_EQ(shop.reset2, 5);
  // A refusal of any code shows its text.
  click(in(shop.ui.get(), "btn_refresh"));
  yes();
  answer("resetShopSM", Json::array({3, "젬이 부족합니다."}));
  EXPECT_TRUE(shownMessage("젬이 부족합니다."));
  EXPECT_EQ(shop.reset2, 5);
}

TEST_F(ShopTest, TheSecretTabSortsMarksAndSellsByIndex) {
  game::ShopUI& shop = openShop();
  answer("getShopnew1", stock(kGoods, ""));
  click(in(shop.ui.get(), "btn_2"));
  EXPECT_FALSE(in(shop.ui.get(), "btn_buycoin")->isVisible());
  EXPECT_FALSE(in(shop.ui.get(), "btn_buyall")->isVisible());
  EXPECT_EQ(text(shop.ui.get(), "lb_state"), "매일 자정, 12시, 18시, 21시에 상점 갱신");
  answer("getShopSM", secretStock());
  // Cells run from index 8 down to 1, so cell i holds index 8 - i. The checks below pick their
  // goods by this rule.
  EXPECT_EQ(shop.shownSecret, (std::vector<long long>{8, 7, 6, 5, 4, 3, 2, 1}));
  EXPECT_EQ(shop.buysct.size(), 1u);
  auto grid = cells(shop, "list_item_2");
  ASSERT_EQ(grid.size(), 8u);
  // The VIP mark belongs to index 8, 7 and 6, which are the first three cells.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(in(grid[i], "img_vip")->isVisible(), i < 3) << i;
  EXPECT_EQ(text(grid[0], "lb_cost"), "명성");  // index 8: ctype 4
  EXPECT_EQ(text(grid[4], "lb_cost"), "명예");  // index 4: ctype 5
  EXPECT_TRUE(in(grid[4], "img_cheap")->isVisible());
  EXPECT_FALSE(in(grid[6], "btn_buy")->isVisible());  // index 2 is sold
  EXPECT_TRUE(in(grid[6], "lb_cost_state")->isVisible());
  click(in(grid[1], "btn_buy"));
  // Cell 1 holds index 7. The request names the kind 2 and then the index, not a goods code or a
  // position in the grid.
  EXPECT_EQ(params("buyEquipNew"), Json::array({2, 7}));
  answer("buyEquipNew",
         Json::array({1, Json::array({{{"itemid", 3}, {"count", 10}}}), {{"uid", 10001}, {"ucoin", 500}}}));
  EXPECT_TRUE(shownMessage("강화석10개 구매 성공"));
  EXPECT_EQ(client->user().ucoin, 500);
  // The cells are taken anew, so the checks do not rest on nodes read before the purchase. A sold
  // secret offer keeps its place and shows its state instead of the button, while on the normal
  // tab the cell goes away.
  grid = cells(shop, "list_item_2");
  EXPECT_FALSE(in(grid[1], "btn_buy")->isVisible());
  EXPECT_TRUE(in(grid[1], "lb_cost_state")->isVisible());
  EXPECT_EQ(shop.buysct.size(), 2u);
  // Back to the normal tab: its buttons come back.
  click(in(shop.ui.get(), "btn_1"));
  EXPECT_TRUE(in(shop.ui.get(), "btn_buycoin")->isVisible());
  EXPECT_TRUE(in(shop.ui.get(), "btn_buyall")->isVisible());
}

TEST_F(ShopTest, TheOfferDetailsBuyOnTheShopsBehalf) {
  game::ShopUI& shop = openShop();
  answer("getShopnew1", stock("170136253,2311023", ""));
  auto grid = cells(shop, "list_item_1");
  client->user().ug = 1000;
  // The equipment offer: its texts, then a purchase that closes the detail at once.
  click(in(grid[0], "item"));
  ASSERT_TRUE(dialogOpen("EquipShopDetail"));
  auto* detail = client->dialogManager().find("EquipShopDetail");
  const std::string shown = textUnder(*detail->ui);
  EXPECT_NE(shown.find("LV:80 용린 지팡이"), std::string::npos) << shown;
  EXPECT_NE(shown.find("피해: 660 - 495"), std::string::npos) << shown;
  EXPECT_NE(shown.find("3가지 추가속성"), std::string::npos) << shown;
  EXPECT_EQ(text(detail->ui.get(), "txt_cost"), "40");
  EXPECT_EQ(text(detail->ui.get(), "lbl_level"), "Lv:80");
  click(in(detail->ui.get(), "btn_buy"));
  // The detail is gone before the server has answered, so the result must be handled without it:
  // the bag, the gems, the luck and the grid all change with no dialog open.
  EXPECT_FALSE(dialogOpen("EquipShopDetail"));
  answer("buyEquip",
         Json::array({2, {{"itemid", 6}, {"count", piece(902, 17013, 3)}, {"price", 40}, {"buytype", 2}}}));
  // The same form of answer shows "성공" when the grid's own button buys. By way of the detail the
  // message names the piece.
  EXPECT_TRUE(shownMessage("아이템：용린 지팡이 획득"));
  EXPECT_EQ(client->user().ug, 960);
  EXPECT_EQ(shop.n, 21);
  EXPECT_EQ(shop.shownGoods, (std::vector<long long>{2311023}));
  // The item offer through the item detail's shop mode.
  click(in(cells(shop, "list_item_1")[0], "item"));
  ASSERT_TRUE(dialogOpen("ItemDetail"));
  click(in(client->dialogManager().find("ItemDetail")->ui.get(), "btn_buy"));
  answer("buyEquip", Json::array({2, {{"itemid", 23}, {"count", 1}, {"price", 240}, {"buytype", 2}}}));
  // 960 - 240 = 720. The purchase starts in the dialog and ends in the shop, and a second
  // deduction would leave 480.
  EXPECT_EQ(client->user().ug, 720);  // taken once
  EXPECT_EQ(shop.n, 22);
  EXPECT_EQ(client->inventory().getItemCount(23), 1);
}

TEST_F(ShopTest, TheGoldPurchaseShowsTheNextStepAndAppliesTheServersInfo) {
  game::ShopUI& shop = openShop();
  answer("getShopnew1", stock(kGoods, ""));
  // buycoin counts the purchases of the day: 9 allowed at VIP 2 less 2 leaves 7. It is set before
  // the dialog opens, because the labels are made from it.
  client->user().buycoin = 2;
  click(in(shop.ui.get(), "btn_buycoin"));
  ASSERT_TRUE(dialogOpen("ShopBuyCoin"));
  auto* d = client->dialogManager().find("ShopBuyCoin");
  EXPECT_EQ(text(d->ui.get(), "lbl_vip"), "현재 VIP2 등급입니다，매일 9회 구매 가능");
  EXPECT_EQ(text(d->ui.get(), "lbl_left"), "잔여 구매 횟수：7");
  // One purchase gives level 82 x 1000 gold.
  EXPECT_EQ(text(d->ui.get(), "lbl_coin"), "금화: 82000");
  EXPECT_EQ(text(d->ui.get(), "lbl_ug"), "가격：10젬");
  click(in(d->ui.get(), "btn_buy"));
  EXPECT_NE(textUnder(*s.director.getRunningScene()).find("골드를 구매합니다. 계속 하시겠습니까?"),
            std::string::npos);
  yes();
  ASSERT_EQ(count("buyCoin"), 1u);
  answer("buyCoin",
         Json::array({1, 82000, {{"uid", 10001}, {"ucoin", 83000}, {"ug", 90}, {"buycoin", 3}, {"vip", 2}}}));
  EXPECT_TRUE(shownMessage("금화 +82000"));
  // The answer's buycoin of 3 moves both labels: 9 - 3 = 6 are left, and the price steps from 10
  // to 20 gems.
  EXPECT_EQ(text(d->ui.get(), "lbl_left"), "잔여 구매 횟수：6");
  EXPECT_EQ(text(d->ui.get(), "lbl_ug"), "가격：20젬");
  // 83000 is the ucoin of the answer, and the shop's own header must follow it while the dialog is
  // still open.
  EXPECT_EQ(text(shop.ui.get(), "lbm_coin"), "83000");
  click(in(d->ui.get(), "btn_buyall"));
  yes();
  answer("buyCoinAll", Json::array({0, "젬이 부족합니다."}));
  EXPECT_TRUE(shownMessage("젬이 부족합니다."));
  EXPECT_EQ(client->user().buycoin, 3);
}

TEST_F(ShopTest, TheMarketShowsTheLevelDiscountAndKeepsItsOwnRefreshCount) {
  auto& market = client->dialogManager().showDialog<game::ManorMarket>("ManorMarket");
  // build3 comes as a string here and as a number in the construction test below; both must give
  // level 3.
  answer("getMyBuildInfo", Json::array({1, {{"build3", "3"}}}));
  answer("getShopSM", secretStock());
  EXPECT_EQ(market.level(), 3);
  EXPECT_EQ(market.shownSecret, (std::vector<long long>{8, 7, 6, 5, 4, 3, 2, 1}));
  std::vector<engine::Node*> grid;
  for (const auto& c : in<ui::ScrollView>(market.ui.get(), "list_item_2")->getInnerContainer()->getChildren())
    grid.push_back(c.get());
  ASSERT_EQ(grid.size(), 8u);
  // The price of 100 is shown as 94 at level 3.
  EXPECT_EQ(text(grid[0], "txt_cost"), "94");
  // A tap on the picture opens nothing.
  click(in(grid[0], "item"));
  EXPECT_FALSE(dialogOpen("ItemDetail"));
  click(in(market.ui.get(), "btn_refresh"));
  // The market's count starts at 0 and quotes 50 gems. It is apart from the shop's reset2, which
  // is set from the server's stock.
  EXPECT_NE(textUnder(*s.director.getRunningScene()).find("상점 갱신 시, 50젬 소비"), std::string::npos);
  yes();
  answer("resetShopSM", secretStock());
  EXPECT_EQ(market.reset2, 1);
  click(in(market.ui.get(), "btn_refresh"));
  EXPECT_NE(textUnder(*s.director.getRunningScene()).find("상점 갱신 시, 100젬 소비"), std::string::npos);
  // Closing the alert without a yes leaves the count at 1, which the reopened market must then
  // show.
  client->alertManager().closeAlert();
  // The count lives for the run: closing and opening again keeps it.
  client->dialogManager().closeAllDialog();
  auto& again = client->dialogManager().showDialog<game::ManorMarket>("ManorMarket");
  EXPECT_EQ(again.reset2, 1);
  // The price grows by 50 a refresh and stops at 500: 7 gives 7 x 50 = 350, while 11 would give
  // 550 without the limit.
  EXPECT_EQ(game::ManorMarket::resetUg(11), 500);
  EXPECT_EQ(game::ManorMarket::resetUg(7), 350);
}

}  // namespace
}  // namespace shoptest

namespace shoptest::shop_screen_test {
namespace {

TEST_F(ShopTest, TheMarketHeaderCountsItsConstructionDownAndSpeedsItUp) {
  client->user().ug = 100;
  auto& market = client->dialogManager().showDialog<game::ManorMarket>("ManorMarket");
  // building names the one under work, and 3 matches build3, so the header counts the market's own
  // time: 125 seconds are 00:02:05, on the way from level 3 to 4.
  answer("getMyBuildInfo", Json::array({1, {{"build3", 3}, {"building", 3}, {"ts", 125}}}));
  answer("getShopSM", secretStock());
  EXPECT_EQ(text(market.ui.get(), "lb_grade"), "3레벨");
  // One button has two jobs: it speeds the work up while the market is under construction and
  // offers the upgrade again once building is 0.
  EXPECT_EQ(in<ui::Button>(market.ui.get(), "btn_upgrade")->getTitleText(), "가속");
  EXPECT_EQ(text(market.ui.get(), "lb_leftTs"), "4레벨까지 잔여시간：00:02:05");
  run(5.0);
  EXPECT_EQ(text(market.ui.get(), "lb_leftTs"), "4레벨까지 잔여시간：00:02:00");
  // Shown again while it runs: still one countdown.
  market.onShow();
  answer("getMyBuildInfo", Json::array({1, {{"build3", 3}, {"building", 3}, {"ts", 120}}}));
  EXPECT_EQ(text(market.ui.get(), "lb_leftTs"), "4레벨까지 잔여시간：00:02:00");
  // Stopping by tag takes away one action. Had the second onShow started another countdown, the
  // lookup on the next line would still find it.
  market.ui->stopActionByTag(game::ManorMarket::kCountdownTag);
  EXPECT_EQ(market.ui->getActionByTag(game::ManorMarket::kCountdownTag), nullptr) << "one countdown";
  // The speed-up: 10 gems for each started six minutes.
  forgetRequests();
  click(in(market.ui.get(), "btn_upgrade"));
  // 120 seconds left are one started block of 360, so the price is 10 gems and 100 - 10 = 90
  // remain.
  EXPECT_NE(textUnder(*s.director.getRunningScene()).find("10젬을 소비하여 건축 가속을 하시겠습니까?"),
            std::string::npos);
  yes();
  answer("quickBuilding", Json::array({1, {{"build3", 4}, {"building", 0}, {"ts", 0}}}));
  EXPECT_TRUE(shownMessage("-젬*10"));
  EXPECT_EQ(client->user().ug, 90);
  // The market shows itself again and the manor screen reloads.
  const std::vector<size_t> loads = requestsFor("getMyBuildInfo");
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(count("getShopSM"), 1u);
  // Two requests of the same name are open, so the test answers by position. The body is written
  // out whole here: the outer envelope [1, ...] around the command's own [1, info]. The first load
  // alone gets an answer, and that must be enough to bring the market's header up to date.
  s.http.answerOk(loads[0],
                  Json::array({1, Json::array({1, {{"build3", 4}, {"building", 0}, {"ts", 0}}})}).dump());
  frame();
  EXPECT_EQ(text(market.ui.get(), "lb_grade"), "4레벨");
  EXPECT_FALSE(in(market.ui.get(), "lb_leftTs")->isVisible());
  EXPECT_EQ(in<ui::Button>(market.ui.get(), "btn_upgrade")->getTitleText(), "업그레이드");
  // With building at 0 no countdown may stay marked as running.
  EXPECT_FALSE(market.schedulerM);
}

}  // namespace
}  // namespace shoptest
