// The bag tab: the grid of each tab, the filters and their dialog, the sale
// of one piece and of a grade, the capacity purchase, the timed list, and the
// cells and picker rows each stored piece owns.
#include <algorithm>

#include "tests/bag/bag_fixture.h"
#include "game/battle/battle_host.h"
#include "game/core/service_registry.h"
#include "ui/button.h"
#include "ui/scroll_view.h"

namespace bagtest::bag_screen_test {
namespace {

TEST_F(BagTest, GridSortsMythicGemsEnhancementGradeModelAndScoreAndCountsUnwornPieces) {
  enterWith(Json::array({
      piece(1, 5, 5, 1), with(piece(2, 5, 5, 0), {{"advp", 39}}),  // mythic: first
      with(piece(3, 5, 5, 0), {{"gemstr", "101"}, {"sock", 1}}),   // gems: after mythic
      with(piece(4, 5, 5, 0), {{"uplv", 3}}), piece(5, 5, 5, 3),
      with(piece(6, 5, 5, 3), {{"ceid", 2050}}),  // a higher model id first
      piece(7, 5, 5, 1, 1),                       // worn: not in the grid
  }));
  game().mainBtn->tapBag();
  EXPECT_EQ(gridOrder(), (std::vector<long long>{2, 3, 4, 6, 5, 1}));
  EXPECT_EQ(inv().bagNum, 6);
  EXPECT_EQ(shownText("bag_capacity"), "6/100");
  // Five cells to a row, named by their place.
  auto* first = bag().cellOf(2);
  auto* sixth = bag().cellOf(1);
  EXPECT_EQ(first->getName(), "bag_item_1");
  EXPECT_EQ(sixth->getName(), "bag_item_6");
  EXPECT_EQ(sixth->getPositionX(), first->getPositionX());
  EXPECT_LT(sixth->getPositionY(), first->getPositionY());
  EXPECT_EQ(bag().cellOf(7)->getParent(), nullptr);
}

TEST_F(BagTest, FiltersKeepTheirPiecesWhileTheCountStaysAllUnworn) {
  Json equips = Json::array();
  for (int i = 1; i <= 9; ++i) equips.push_back(piece(i, i <= 3 ? 1 : 5, 5, i % 5));
  equips.push_back(with(piece(10, 8, 5, 2), {{"advp", 2039}}));
  enterWith(equips);
  game().mainBtn->tapBag();
  struct Case {
    const char* what;
    std::function<void()> choose;
    size_t shown;
    const char* label;
  } cases[] = {
      {"slot 1", [&] { bag().doOpenNormalWithTypeFilter(1); }, 3, "주 무기"},
      {"grade 2", [&] { bag().doOpenNormalWithStarFilter(2); }, 3, "희귀 "},
      {"mythic", [&] { bag().doOpenNormalWithMain(); }, 1, "신화 제작"},
      {"all", [&] { bag().doOpenNormal(); }, 10, "모든 장비"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.choose();
    EXPECT_EQ(bag().itemList.size(), c.shown);
    EXPECT_EQ(shownText("bag_capacity"), std::to_string(c.shown) + "/100");
    EXPECT_EQ(shownText("lbl_filtername"), c.label);
    EXPECT_EQ(inv().bagNum, 10);
  }
  // The bottom bar's bag button shows all unworn pieces again.
  bag().doOpenNormalWithTypeFilter(1);
  tapShown("btn_bag");
  EXPECT_EQ(bag().itemList.size(), 10u);
  EXPECT_EQ(shownText("lbl_filtername"), "모든 장비");

  // The filter dialog names each filter with its count and sets it.
  tapShown("btn_filter");
  ASSERT_TRUE(dialogOpen("BagFilter"));
  EXPECT_EQ(shownText("btn_type_1"), "주 무기 3");
  EXPECT_EQ(shownText("btn_type_8"), "부츠 1");
  EXPECT_EQ(shownText("btn_star_2"), "희귀 장비 3");
  EXPECT_EQ(shownText("btn_all"), "모든 장비 10");
  EXPECT_EQ(shownText("btn_ismain"), "신화 1");
  tapShown("btn_type_8");
  EXPECT_FALSE(dialogOpen("BagFilter"));
  EXPECT_EQ(gridOrder(), (std::vector<long long>{10}));
}

TEST_F(BagTest, ItemRuneAndTimedTabsListWhatTheirRulesSay) {
  Json items = Json::array();
  for (int id : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 51, 54, 61, 1011, 1021})
    items.push_back({{"itemid", id}, {"count", 2}});
  items.push_back({{"itemid", 13}, {"count", 0}});
  Json timed = Json::array({{{"itemid", 73}, {"count", 1}, {"endts", 9e9}, {"buffts", 0}},
                            {{"itemid", 72}, {"count", 2}, {"endts", 9e9}, {"buffts", 2}},
                            {{"itemid", 72}, {"count", 1}, {"endts", 8e9}, {"buffts", 2}},
                            {{"itemid", 74}, {"count", 0}, {"endts", 9e9}, {"buffts", 1}}});
  enterWith(Json::array(), items, timed);
  user().s1 = 60;
  game().mainBtn->tapBag();
  auto ids = [&] {
    std::vector<int> out;
    for (const auto& e : bag().itemList) out.push_back(e.itemid);
    return out;
  };
  tapShown("btn_item");
  EXPECT_EQ(ids(), (std::vector<int>{3, 4, 10, 11, 12, 61}));
  EXPECT_EQ(bag().itemList[0].count, 62);  // the stack and the pool of stones
  EXPECT_FALSE(shown("bag_capacity"));     // the capacity is the equipment tab's
  EXPECT_FALSE(shown("btn_filter"));
  tapShown("btn_fuwen");
  EXPECT_EQ(ids(), (std::vector<int>{9, 1011, 1021}));
  tapShown("btn_buff");
  EXPECT_EQ(ids(), (std::vector<int>{72, 72, 73}));
  EXPECT_EQ(count("getBagBuff"), 0u);  // the bag request brought the list
  // Marked, the timed tab fetches first; a refusal keeps the mark and the list.
  inv().setTimeNeedRefresh();
  tap(ui::find(bag().ui.get(), "btn_equip"));  // the bag's tab, not the bottom bar's button of that name
  tapShown("btn_buff");
  ASSERT_EQ(count("getBagBuff"), 1u);
  answer("getBagBuff", Json::array({0, "기간제 목록 오류"}));
  EXPECT_TRUE(shownMessage("기간제 목록 오류"));
  EXPECT_TRUE(inv().timeNeedRefresh);
  tapShown("btn_buff");
  answer("getBagBuff", Json::array({1, Json::array({{{"itemid", 74}, {"count", 3}, {"endts", 9e9}}})}));
  EXPECT_FALSE(inv().timeNeedRefresh);
  EXPECT_EQ(ids(), (std::vector<int>{74}));
  // A timed cell opens the item detail with its stack.
  tapShown("bag_item_1");
  ASSERT_TRUE(dialogOpen("ItemDetail"));
}

TEST_F(BagTest, OneSaleCreditsTheGainsAndDropsThePieceARefusalChangesNothing) {
  enterWith(Json::array({piece(1), piece(2)}));
  user().ucoin = 100;
  inv().doSellEquip(user().userEquips.at(1));
  frame();
  EXPECT_EQ(params("sellEquip"), Json::array({1}));
  answer("sellEquip", Json::array({1, 150, 5, "3"}));
  EXPECT_TRUE(shownMessage("150금화 획득 5강화석 3인챈트 가루"));
  EXPECT_FALSE(user().userEquips.count(1));
  EXPECT_EQ(bag().cellOf(1), nullptr);
  EXPECT_EQ(user().ucoin, 250);
  EXPECT_EQ(user().userItems[3], 5);
  EXPECT_EQ(user().userItems[10], 3);
  EXPECT_EQ(inv().bagNum, 1);
  inv().doSellEquip(user().userEquips.at(2));
  frame();
  answer("sellEquip", Json::array({0, "잠금 장비는 판매할 수 없습니다."}));
  EXPECT_TRUE(shownMessage("장비 판매 실패잠금 장비는 판매할 수 없습니다."));
  EXPECT_TRUE(user().userEquips.count(2));
  EXPECT_EQ(inv().bagNum, 1);
}

TEST_F(BagTest, SaleByGradeDropsExactlyThePiecesTheServerSoldOrReloadsTheBag) {
  Json equips = Json::array({piece(1, 5, 5, 2), piece(2, 5, 5, 2), with(piece(3, 5, 5, 2), {{"uplv", 1}}),
                             with(piece(4, 5, 5, 2), {{"lock", 1}}), piece(5, 5, 5, 1), piece(6, 5, 5, 4),
                             with(piece(7, 5, 5, 2), {{"advp", 39}})});
  enterWith(equips);
  game().mainBtn->tapBag();
  tapShown("btn_sellmul");
  ASSERT_TRUE(dialogOpen("BagSellMul"));
  EXPECT_EQ(shownText("lbl_star_2"), "희귀 장비 4");  // the kept ones count too; the mythic does not
  EXPECT_EQ(shownText("lbl_star_1"), "고급 장비 1");
  tapShown("btn_star_2");
  EXPECT_FALSE(dialogOpen("BagSellMul"));
  EXPECT_EQ(params("sellEquipByStar"), Json::array({2}));
  // The server sold one piece the client would have kept and kept one it would have sold:
  // what the server says goes, and the count falls once per piece.
  answer("sellEquipByStar", Json::array({1, 300, 0, 2, Json::array({1, 3})}));
  EXPECT_TRUE(shownMessage("아이템 판매2개 300대량의 금화"));
  EXPECT_FALSE(user().userEquips.count(1));
  EXPECT_FALSE(user().userEquips.count(3));
  EXPECT_TRUE(user().userEquips.count(2));
  EXPECT_EQ(inv().bagNum, 5);
  EXPECT_EQ(shownText("bag_capacity"), "5/100");
  // Without the list of sold pieces the bag asks the server again.
  forgetRequests();
  inv().doDoSellMulti(1);
  frame();
  answer("sellEquipByStar", Json::array({1, 50, 4, 1}));
  EXPECT_TRUE(shownMessage("아이템 판매1개 50대량의 금화 4강화석"));
  ASSERT_EQ(count("getBag"), 1u);
  EXPECT_TRUE(user().userEquips.count(5));  // until the bag's reply
  answer("getBag",
         Json::array({1, Json::array({piece(2, 5, 5, 2), piece(6, 5, 5, 4)}), Json::array(), Json::array()}));
  EXPECT_EQ(inv().bagNum, 2);
  EXPECT_FALSE(user().userEquips.count(5));
  // A refusal shows the server's text.
  inv().doDoSellMulti(0);
  frame();
  answer("sellEquipByStar", Json::array({0, "판매할 장비가 없습니다."}));
  EXPECT_TRUE(shownMessage("판매할 장비가 없습니다."));
  EXPECT_EQ(inv().bagNum, 2);
}

TEST_F(BagTest, CapacityPurchaseAsksSendsAndShowsTheNewCapacity) {
  enterWith(Json::array({piece(1), piece(2)}));
  game().mainBtn->tapBag();
  tapShown("btn_buycap");
  auto* alert = client->alertManager().curAlert();
  ASSERT_NE(alert, nullptr);
  std::string all = textUnder(*alert->root);
  EXPECT_NE(all.find("가방 슬롯 구매"), std::string::npos);
  EXPECT_NE(all.find("100젬을 소비하여 구매 시, 1회당 10칸의 배낭공간이 증가합니다, 10회 구매 가능"),
            std::string::npos);
  tap(ui::find(alert->root.get(), "btn_yes"));
  ASSERT_EQ(count("buyBag"), 1u);
  answer("buyBag", Json::array({1, {{"bag", 110}, {"ug", 0}}}));
  EXPECT_EQ(count("getUinfo"), 1u);
  EXPECT_EQ(shownText("bag_capacity"), "2/110");
  // At 200 the offer is 0 purchases; the server's refusal is shown.
  user().bag = 200;
  tapShown("btn_buycap");
  alert = client->alertManager().curAlert();
  EXPECT_NE(textUnder(*alert->root).find("0회 구매 가능"), std::string::npos);
  tap(ui::find(alert->root.get(), "btn_yes"));
  answer("buyBag", Json::array({0, "가방 슬롯이 최대입니다."}));
  EXPECT_TRUE(shownMessage("가방 슬롯이 최대입니다."));
}

// The battle loop, the events and the reload after a sale all credit a bag that stays hidden; each
// asks for a redraw. The bag tab is built at the entry but never shown: no cell and no picker row
// is made and the grid is not rebuilt until the player opens it, which then shows every piece.
TEST_F(BagTest, ADayOfGrantsWithTheBagNeverShownMakesNoCell) {
  enterWith(Json::array({piece(1), piece(2), piece(3, 5, 5, 1, 1)}));
  ASSERT_TRUE(client->screens().made("bagUI")) << "the entry builds the tab";
  game::BattleHost& host = client->serviceRegistry().get<game::BattleHost>();
  const int rebuilds = bag().rebuilds;
  for (long long eid = 10; eid < 40; ++eid) {
    // A battle's drop, stones, a chest opened with its key, then the redraw it asks for.
    host.addEquipToBag(game::EquipRecord::fromJson(piece(eid)), true);
    host.addItem(3, 5);
    host.reduceItem(21, 1);
    host.setBagNeedRefresh();
    host.refreshBag();
    // An event's reward list, and a shop's purchase that redraws the bag where it is shown.
    inv().addItemArr(Json::array({{{"itemid", 4}, {"count", 2}}}), false);
    inv().refreshShown(true);
  }
  // The loop's reload after a piece sold on the spot.
  host.resync({});
  answer("getBag", Json::array({1, Json::array({piece(1), piece(2), piece(50)}), Json::array(), Json::array()}));
  EXPECT_EQ(bag().widgetsMade, 0);
  EXPECT_EQ(bag().rebuilds, rebuilds);
  EXPECT_TRUE(inv().needRefresh) << "the mark waits for the next showing";
  EXPECT_EQ(inv().bagNum, 3);
  game().mainBtn->tapBag();
  std::vector<long long> shown = gridOrder();
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<long long>{1, 2, 50}));
  EXPECT_EQ(bag().widgetsMade, 3) << "made once, for the pieces shown";
}

// A battle's gems and medal experience reach the player record through the client's own host:
// the gems through the inventory, so its change signal names them; each is credited once.
TEST_F(BagTest, BattleGemsAndMedalExperienceAreCreditedOnceThroughTheInventory) {
  enterWith(Json::array({piece(1)}));
  game::BattleHost& host = client->serviceRegistry().get<game::BattleHost>();
  std::vector<int> currencies;
  const int id = inv().subscribe([&](const game::InventoryChange& c) {
    if (c.kind == game::InventoryChange::Kind::Currency) currencies.push_back(c.itemid);
  });
  const double ug = user().ug, medal = user().seniorexp;
  host.addUserUg(7);
  host.addUserSeniorExp(40);
  inv().unsubscribe(id);
  EXPECT_EQ(user().ug, ug + 7);
  EXPECT_EQ(user().seniorexp, medal + 40);
  EXPECT_EQ(currencies, (std::vector<int>{2}));
}

TEST_F(BagTest, EachStoredPieceOwnsOneCellAndOnePickerRowForItsLifetime) {
  enterWith(Json::array({piece(1), piece(2)}));
  EXPECT_EQ(bag().widgetsMade, 0);  // nothing is made while the bag is not shown
  game().mainBtn->tapBag();
  EXPECT_EQ(bag().widgetsMade, 2);
  ASSERT_NE(bag().cellOf(1), nullptr);
  std::weak_ptr<engine::Node> cell = bag().cellOf(1)->shared_from_this();
  std::weak_ptr<engine::Node> row = bag().selectRowOf(2)->shared_from_this();
  // Rebuilding the grid makes no widget.
  for (int i = 0; i < 3; ++i) bag().doOpenNormal();
  EXPECT_EQ(bag().widgetsMade, 2);
  EXPECT_EQ(bag().cellOf(1), cell.lock().get());
  // The server's newer copy replaces the cell, and the old one is released with its grid place;
  // a drop releases both widgets.
  inv().updateEquip(game::EquipRecord::fromJson(with(piece(1), {{"uplv", 2}})), false);
  EXPECT_TRUE(cell.expired());
  bag().refreshUI();
  EXPECT_EQ(bag().widgetsMade, 3);
  inv().removeEquipFromBag(2);
  EXPECT_EQ(bag().cellOf(2), nullptr);
  EXPECT_EQ(bag().selectRowOf(2), nullptr);
  EXPECT_TRUE(row.expired());
  bag().refreshUI();
  EXPECT_EQ(gridOrder(), (std::vector<long long>{1}));
  // A grant of an eid already stored replaces it: still one cell, one count.
  inv().addItem(6, with(piece(1), {{"uplv", 4}}));
  bag().refreshUI();
  EXPECT_EQ(gridOrder(), (std::vector<long long>{1}));
  EXPECT_EQ(inv().bagNum, 1);
  // A touched cell opens the hub; closing it hands the hub's record back (its lock shows at once).
  tapShown("bag_item_1");
  ASSERT_TRUE(dialogOpen("EquipDetail"));
  hub().equip.lock = 1;
  tapShown("btn_close");
  EXPECT_FALSE(dialogOpen("EquipDetail"));
  EXPECT_EQ(user().userEquips.at(1).lock, 1);
  EXPECT_TRUE(ui::find(bag().cellOf(1), "lock")->isVisible());
}

TEST_F(BagTest, GrantsRaiseTheBetterPieceBadgesAndTheHundredthPieceTheFullMark) {
  // The hero wears a weak chest; a better one raises the slot's badge and the bar's mark.
  enterWith(Json::array({with(piece(1, 5, 5, 0, 1), {{"p1value", 1}, {"pstr", ""}})}));
  user().bag = 100;
  inv().addItemArr(Json::array({{{"itemid", 6}, {"count", piece(2, 5, 5, 3)}}}));
  EXPECT_TRUE(shownMessage("5Lv 영웅 흉부 획득"));
  EXPECT_TRUE(equip().badgeShown(5));
  EXPECT_TRUE(equipMark());
  // A weaker one raises nothing; while the equipment tab is on screen the bar's mark stays down.
  game().mainBtn->tapEquip();
  EXPECT_FALSE(equipMark());
  tap(ui::find(equip().ui.get(), "equip_5"));  // touching the slot takes its badge off
  client->dialogManager().closeAllDialog();
  EXPECT_FALSE(equip().badgeShown(5));
  inv().addItem(6, with(piece(3, 5, 5, 0), {{"p1value", 0}, {"pstr", ""}}));
  EXPECT_FALSE(equip().badgeShown(5));
  inv().addItem(6, piece(4, 5, 5, 4));
  EXPECT_TRUE(equip().badgeShown(5));
  EXPECT_FALSE(equipMark());
  // The full mark comes with the hundredth unworn piece and goes with its sale.
  for (int i = 10; inv().bagNum < 99; ++i) inv().addItem(6, piece(i, 3));
  EXPECT_FALSE(fullMark());
  inv().addItem(6, piece(500, 3));
  EXPECT_EQ(inv().bagNum, 100);
  EXPECT_TRUE(fullMark());
  inv().removeEquipFromBag(500);
  EXPECT_FALSE(fullMark());
}

// What a won battle hands the bag: stones, a gem, experience and a kept piece, in one list.
TEST_F(BagTest, ABattleDropListShowsItsMessagesAndRaisesTheBadgeAndTheBarsMark) {
  enterWith(Json::array({with(piece(1, 8, 5, 0, 1), {{"p1value", 2}, {"pstr", ""}})}));
  user().ulvExpMax = 1e9;
  game().switchTo("battleUI");
  Json drops = Json::array({{{"itemid", 3}, {"count", 5}},
                            {{"itemid", 101}, {"count", 1}},
                            {{"itemid", 5}, {"count", 40}},
                            {{"itemid", 6}, {"count", with(piece(2, 8, 12, 2), {{"ceid", 3080}})}}});
  inv().addItemArr(drops);
  EXPECT_TRUE(shownMessage("획득: 강화석*5"));
  EXPECT_TRUE(shownMessage("획득: 1레벨 힘의 보석*1"));
  EXPECT_TRUE(shownMessage("10Lv 희귀 부츠 획득"));
  EXPECT_EQ(user().userItems[3], 5);
  EXPECT_EQ(user().uexp, 40);
  EXPECT_TRUE(equip().badgeShown(8));
  EXPECT_TRUE(equipMark());
  EXPECT_EQ(inv().bagNum, 1);
}

TEST_F(BagTest, AChangedWornPieceIsWornAgainSoTheTotalsComeFromTheServer) {
  enterWith(Json::array({piece(1, 5, 5, 1, 1), piece(2, 5, 5, 1, 101), piece(3)}));
  ASSERT_EQ(user().userPartnerEquip.at(101).at(5), 2);
  answer("getPartner", Json::array({1, Json::array({{{"partnerid", 101}, {"name", "카일"}, {"mainp", 1}}})}));
  int before = inv().bagNum;
  inv().updateEquip(game::EquipRecord::fromJson(with(piece(1, 5, 5, 1, 1), {{"uplv", 1}})), true);
  frame();
  EXPECT_EQ(params("setEquip"), Json::array({1, 5}));
  EXPECT_EQ(inv().bagNum, before);
  answer("setEquip", Json::array({1, "1|15,5|12", {{"zhanli", 777}, {"ulv", 10}}}));
  EXPECT_EQ(user().userEquipProps, (game::PropTable{{1, 15}, {5, 12}}));
  EXPECT_EQ(user().zhanli, 777);
  EXPECT_EQ(inv().bagNum, before);  // the repeated command changes no count
  inv().updateEquip(game::EquipRecord::fromJson(with(piece(2, 5, 5, 1, 101), {{"uplv", 2}})), false);
  frame();
  EXPECT_EQ(params("setPartnerEquip"), Json::array({101, 2, 5}));
  answer("setPartnerEquip", Json::array({1, "5|30"}));
  EXPECT_EQ(partners().partnerlist[0].equipProps, (game::PropTable{{5, 30}}));
  EXPECT_EQ(inv().bagNum, before);
  EXPECT_EQ(user().userPartnerEquip.at(101).at(5), 2);
}

}  // namespace
}  // namespace bagtest
