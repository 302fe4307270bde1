// The item detail: the buttons of every item kind, and what each command's
// reply does to the bag and the player record (chests taken by the chests
// opened, their messages paced, the material's piece opened in its detail, a
// rune's four sets, the timed stacks), with the local gates that send
// nothing; the gem sockets, the gem picker and the gem upgrade.
#include <fmt/format.h>

#include <set>

#include "tests/bag/bag_fixture.h"
#include "game/bag/gem_dialogs.h"
#include "game/bag/item_detail.h"
#include "game/core/server_clock.h"
#include "game/kit/alert_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace bagtest::item_detail_test {
namespace {

Json stack(int id, double n) { return {{"itemid", id}, {"count", n}}; }
Json timedStack(int id, double n, double endts, int buffts) {
  return {{"itemid", id}, {"count", n}, {"endts", endts}, {"buffts", buffts}};
}

class ItemTest : public BagTest {
 protected:
  game::ItemDetail& openItem(int id, std::optional<game::TimedItem> timed = std::nullopt) {
    return client->dialogManager().showDialog<game::ItemDetail>("ItemDetail", id, timed);
  }
  std::set<std::string> buttons() {
    std::set<std::string> out;
    engine::Node* root = client->dialogManager().find("ItemDetail")->ui.get();
    for (const char* b : {"btn_gem", "btn_batch", "btn_gem_dec", "btn_one", "btn_ten", "btn_use", "btn_build",
                          "btn_close1", "btn_buy"})
      if (ui::find(root, b)->isVisible()) out.insert(b);
    return out;
  }
  std::string question() {
    auto* a = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
    return a && a->messageText ? game::richTextPlain(*a->messageText) : "<no question>";
  }
};

TEST_F(ItemTest, EachKindShowsItsButtons) {
  enterWith(Json::array(), Json::array(), Json::array(), 30);
  struct Case {
    int id;
    int buffts;  // -1: a stack of the bag
    std::set<std::string> buttons;
  } cases[] = {
      {101, -1, {"btn_gem", "btn_batch"}},
      {103, -1, {"btn_gem"}},
      {104, -1, {"btn_gem", "btn_gem_dec"}},
      {61, -1, {"btn_one", "btn_ten"}},
      {12, -1, {"btn_one", "btn_ten"}},
      {4, -1, {"btn_build"}},
      {11, -1, {"btn_use"}},
      {1011, -1, {"btn_use"}},
      {73, 0, {"btn_close1"}},
      {74, 1, {"btn_use"}},
      {72, 2, {"btn_use"}},
      {3, -1, {"btn_close1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    std::optional<game::TimedItem> t;
    if (c.buffts >= 0) t = game::TimedItem::fromJson(timedStack(c.id, 1, 2e9, c.buffts));
    openItem(c.id, t);
    EXPECT_EQ(buttons(), c.buttons);
  }
  openItem(104);
  EXPECT_EQ(shownText("time_des"), "분해하면 3레벨 힘의 보석2개를 얻을 수 있습니다");
}

TEST_F(ItemTest, TenChestsTakeTenChestsAndTheirMessagesComeATenthOfASecondApart) {
  enterWith(Json::array(), Json::array({stack(12, 12)}), Json::array(), 30);
  openItem(12);
  tapShown("btn_ten");
  EXPECT_EQ(params("openGem"), Json::array({12, 10}));
  // Ten chests, eleven gems (a chest may hold more than one): the chests opened are what is taken.
  Json gems = Json::array({101, 201, 301, 401, 101, 102, 201, 301, 401, 101, 202});
  answer("openGem", Json::array({1, gems}));
  EXPECT_EQ(user().userItems[12], 2);
  EXPECT_EQ(user().userItems[101], 3);
  EXPECT_TRUE(inv().needRefresh);
  EXPECT_EQ(shownText("count"), "x2");
  auto shownGems = [&] {
    size_t n = 0;
    for (const auto& m : messages()) n += m.find("1개 획득") != std::string::npos;
    return n;
  };
  size_t first = shownGems();
  EXPECT_LE(first, 1u);
  run(0.1);
  EXPECT_EQ(shownGems(), first + 1);
  run(0.1);
  EXPECT_EQ(shownGems(), first + 2);
  run(1);
  EXPECT_GE(shownGems(), 10u);
  // The last two: the detail closes when none is left.
  tapShown("btn_ten");
  answer("openGem", Json::array({1, Json::array({101, 101})}));
  EXPECT_EQ(user().userItems.count(12) ? user().userItems[12] : 0, 0);
  EXPECT_FALSE(dialogOpen("ItemDetail"));
}

TEST_F(ItemTest, MaterialsMakeAPieceOpenedInItsDetailAndARefusalIsAnAlert) {
  enterWith(Json::array(), Json::array({stack(4, 25)}), Json::array(), 30);
  openItem(4);
  tapShown("btn_build");
  EXPECT_EQ(params("useItem"), Json::array({4}));
  answer("useItem", Json::array({1, piece(41, 3, 30, 3)}));
  EXPECT_TRUE(shownMessage("아이템：Lv"));
  EXPECT_EQ(user().userItems[4], 15);
  EXPECT_TRUE(user().userEquips.count(41));
  EXPECT_FALSE(dialogOpen("ItemDetail"));
  ASSERT_TRUE(dialogOpen("EquipDetail"));
  EXPECT_EQ(hub().equip.eid, 41);
  client->dialogManager().closeAllDialog();
  openItem(4);
  tapShown("btn_build");
  s.http.answerOk(requestsFor("useItem").back(),
                  Json::array({1, Json::array({0, "장비 재료가 부족합니다."})}).dump());
  frame();
  EXPECT_FALSE(dialogOpen("ItemDetail"));
  auto* a = dynamic_cast<game::YesNoOK*>(client->alertManager().curAlert());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(game::richTextPlain(*a->messageText), "장비 재료가 부족합니다.");
  EXPECT_EQ(user().userItems[4], 15);
}

TEST_F(ItemTest, MedalsNeedAClassAndTakeWhatTheReplyUsed) {
  enterWith(Json::array(), Json::array({stack(62, 3)}), Json::array(), 85);
  openItem(62);
  tapShown("btn_ten");
  EXPECT_TRUE(shownMessage("승급을 하지 않아 사용하실 수 없습니다"));
  EXPECT_EQ(count("useItems"), 0u);
  user().senior = 4;
  tapShown("btn_ten");
  EXPECT_EQ(params("useItems"), Json::array({62, 10}));  // ten whatever is held
  answer("useItems", Json::array({1, 1500, 3}));
  EXPECT_TRUE(shownMessage("1500*승급훈장 경험치 획득"));
  EXPECT_EQ(user().userItems.count(62) ? user().userItems[62] : 0, 0);
  EXPECT_EQ(user().seniorexp, 1500);
}

TEST_F(ItemTest, ARuneReplacesTheFourSetsAndGemsAreGatedByLevel) {
  enterWith(Json::array(), Json::array({stack(1011, 1), stack(101, 150), stack(104, 2)}), Json::array(), 14);
  openItem(1011);
  tapShown("btn_use");
  answer("upgradeSkill", Json::array({1, "1011,102", "102", 900, "", Json::array({1011})}));
  EXPECT_EQ(user().userSkill, (std::vector<int>{1011, 102}));
  EXPECT_EQ(user().userPvpSkill, (std::vector<int>{102}));
  EXPECT_TRUE(user().userCvcSkill.empty());
  EXPECT_EQ(user().userBossSkill, (std::vector<int>{1011}));
  EXPECT_EQ(user().zhanli, 900);
  EXPECT_FALSE(dialogOpen("ItemDetail"));
  // Below level 15 the gem buttons only say so.
  openItem(104);
  tapShown("btn_gem");
  EXPECT_TRUE(shownMessage("캐릭터 15레벨 보석 승급 오픈"));
  tapShown("btn_gem_dec");
  EXPECT_TRUE(shownMessage("캐릭터 15레벨 보석분해 개방"));
  EXPECT_EQ(client->alertManager().curAlert(), nullptr);
  // The batch merge asks, then tests the gold and the gems before sending.
  user().ulv = 15;
  openItem(101);
  tapShown("btn_batch");
  EXPECT_EQ(question(),
            "1000만 금전을 사용하면 100개의 1급 보석을 20개의 4급 보석으로 합성 가능. 진행하시겠습니까?");
  tapShown("btn_yes");
  EXPECT_TRUE(shownMessage("금전부족"));
  EXPECT_EQ(count("upGemnew1"), 0u);
  user().ucoin = 20000000;
  tapShown("btn_batch");
  tapShown("btn_yes");
  answer("upGemnew1",
         Json::array({1, Json::array({stack(1, 10000000), stack(101, 100)}), Json::array({stack(104, 20)})}));
  EXPECT_TRUE(shownMessage("-금화*10000000"));
  EXPECT_TRUE(shownMessage("1레벨 힘의 보석*100소비"));
  EXPECT_TRUE(shownMessage("획득: 4레벨 힘의 보석*20"));
  EXPECT_EQ(user().ucoin, 10000000);
  EXPECT_EQ(user().userItems[104], 22);
  EXPECT_EQ(shownText("count"), "x50");
  // The upgrade opens the gem upgrade with the gem.
  tapShown("btn_gem");
  EXPECT_FALSE(dialogOpen("ItemDetail"));
  EXPECT_TRUE(dialogOpen("GemUp"));
  EXPECT_EQ(shownText("Label_23"), "1레벨 힘의 보석");
}

TEST_F(ItemTest, TimedStacksAreUsedChargeByChargeAndABuffMarksTheTimedList) {
  double end = 1767225600;  // 2026-01-01 00:00 UTC
  enterWith(Json::array(), Json::array(), Json::array({timedStack(72, 2, end, 2), timedStack(74, 1, end, 1)}),
            30);
  // The end as the server's clock reads it (its time zone is a setting: UTC+8 here).
  EXPECT_EQ(game::timedEndText(end, client->serverClock().serverTimeZone), "2026년 01월 01일 08시");
  openItem(72, game::TimedItem::fromJson(timedStack(72, 2, end, 2)));
  EXPECT_EQ(shownText("time_des"), "（2026년 01월 01일 08시）아이템 소실");
  size_t buffs = count("getUserBuff");
  tapShown("btn_use");
  EXPECT_EQ(params("useBuff"), Json::array({72, end}));
  answer("useBuff", Json::array({1}));
  EXPECT_TRUE(shownMessage("사용 성공"));
  EXPECT_TRUE(inv().timeNeedRefresh);
  EXPECT_EQ(count("getUserBuff"), buffs + 1);  // the main screen asks for its bonuses again
  EXPECT_EQ(user().userTimeItems[0].count, 1);
  EXPECT_EQ(shownText("count"), "x1");
  tapShown("btn_use");
  answer("useBuff", Json::array({1}));
  EXPECT_FALSE(dialogOpen("ItemDetail"));  // the last charge closes it
  // The activity stack's gifts land in the bag.
  openItem(74, game::TimedItem::fromJson(timedStack(74, 1, end, 1)));
  tapShown("btn_use");
  answer("useActItem", Json::array({1, Json::array({stack(3, 4)})}));
  EXPECT_TRUE(shownMessage("획득: 강화석*4"));
  EXPECT_EQ(user().userItems[3], 4);
}

TEST_F(ItemTest, TheStonesDetailCountsTheStackAloneAndThePickerListsWhatIsHeld) {
  enterWith(Json::array(), Json::array({stack(3, 40), stack(201, 2), stack(101, 1)}), Json::array(), 30);
  user().s1 = 25;
  EXPECT_EQ(inv().getItemCount(3), 65);
  openItem(3);
  EXPECT_EQ(shownText("count"), "x40");
  auto& picker =
      client->dialogManager().showDialog<game::ItemSelect>("ItemSelect", game::isGemId, [](int) {});
  EXPECT_EQ(std::set<int>(picker.listed.begin(), picker.listed.end()), (std::set<int>{101, 201}));
  EXPECT_FALSE(shown("lbl_message"));
}

// ---------------------------------------------------------------- gems

class GemTest : public ItemTest {};

TEST_F(GemTest, SocketsOpenInOrderForTheirCostsAndGemsGoInAndComeOut) {
  Json p = with(piece(5, 5, 57, 4, 0, 11050), {{"sock", 0}, {"gemstr", ""}});
  enterWith(Json::array({p}), Json::array({stack(41, 1), stack(102, 1)}), Json::array(), 19);
  auto& d = client->dialogManager().showDialog<game::GemEmbed>("GemEmbed", game::EquipRecord::fromJson(p));
  tapShown("item_img_01");
  EXPECT_TRUE(shownMessage("캐릭터 20레벨 슬롯오픈 기능 오픈"));
  user().ulv = 20;
  tapShown("item_img_03");
  EXPECT_EQ(question(), "먼저 1번째 슬롯을 오픈하세요.");
  tapShown("btn_yes");
  EXPECT_EQ(count("openSock"), 0u);
  tapShown("item_img_01");
  EXPECT_EQ(question(), "슬롯 오픈 시 소비 57000금화.");
  tapShown("btn_yes");
  EXPECT_EQ(params("openSock"), Json::array({5}));
  user().ucoin = 100000;
  answer("openSock", Json::array({1, 1, Json::array({stack(1, -57000)})}));
  EXPECT_EQ(user().ucoin, 43000);
  EXPECT_EQ(d.equip.sock, 1);
  EXPECT_EQ(d.equip.gemstr, "0");
  tapShown("item_img_02");
  EXPECT_EQ(question(), "슬롯 오픈 시 소켓 망치 소비");
  tapShown("btn_cancel");
  // The open empty socket chooses a gem from the bag.
  tapShown("item_img_01");
  ASSERT_TRUE(dialogOpen("GemSelect"));
  tapShown("gem_item_102");
  EXPECT_FALSE(dialogOpen("GemSelect"));
  EXPECT_EQ(params("onGem"), Json::array({5, 102}));
  answer("onGem", Json::array({1, with(p, {{"sock", 1}, {"gemstr", "102"}})}));
  EXPECT_EQ(user().userItems.count(102) ? user().userItems[102] : 0, 0);
  EXPECT_EQ(textOf(ui::find(shown("item_Panel_01"), "ug_name")), "2레벨 힘의 보석");
  // A socket holding a gem does nothing; all gems come out together.
  forgetRequests();
  tapShown("item_img_01");
  EXPECT_FALSE(dialogOpen("GemSelect"));
  tapShown("btn_do");
  answer("offGem", Json::array({1, with(p, {{"sock", 1}, {"gemstr", "0"}})}));
  EXPECT_EQ(user().userItems[102], 1);
  // Without a gem the picker shows its hint.
  user().userItems.erase(102);
  tapShown("item_img_01");
  EXPECT_TRUE(shown("lbl_message"));
}

TEST_F(GemTest, ASuccessMovesToTheNextGemAndAFailureRaisesTheLuck) {
  enterWith(Json::array(), Json::array({stack(103, 1), stack(102, 2)}), Json::array(), 30);
  user().ucoin = 100000;
  user().uluck = 7;
  const game::GemRow* row = client->configData().gem(103);
  ASSERT_NE(row, nullptr);
  auto& d = client->dialogManager().showDialog<game::GemUp>("GemUp", 103);
  EXPECT_EQ(shownText("Label_expend1"), "2레벨 힘의 보석*2(현재보유: 2)");
  EXPECT_EQ(shownText("lbl_luck"), fmt::format("7/{}", util::numText(row->maxluck)));
  tapShown("btn_up");
  answer("upGemnew", Json::array({1, 2, 10}));
  EXPECT_TRUE(shownMessage("승급 실패，행운 포인트 증가！"));
  EXPECT_EQ(user().uluck, 10);
  EXPECT_EQ(user().userItems.count(102) ? user().userItems[102] : 0, 0);
  EXPECT_EQ(user().ucoin, 100000 - row->coin);
  // Exactly enough lower gems before the try: now none, so the line turns red.
  auto* lower = dynamic_cast<ui::Text*>(shown("Label_expend1"));
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->getTextColor(), (engine::Color3{255, 0, 0}));
  tapShown("btn_up");
  answer("upGemnew", Json::array({1, 1, 104, 1}));
  EXPECT_TRUE(shownMessage("승급 성공！"));
  EXPECT_EQ(d.gem->itemid, 104);
  EXPECT_EQ(user().uluck, 0);
  EXPECT_EQ(user().userItems[104], 1);
  EXPECT_EQ(shownText("lbl_luck"),
            fmt::format("0/{}", util::numText(client->configData().gem(104)->maxluck)));
  // Luck above the gem's maximum keeps the bar full; a guild cut of 2000 pays 0.8 of the gold.
  user().uluck = 1000;
  d.chooseGem(104);
  EXPECT_EQ(dynamic_cast<ui::LoadingBar*>(shown("luck_bar"))->getPercent(), 100);
  EXPECT_EQ(game::gemTryGold(*row, 2000), static_cast<long long>(row->coin * 0.8));
}

}  // namespace
}  // namespace bagtest

namespace bagtest::item_detail_test {
namespace {

// A shop screen as the detail sees it: it records what its purchases gave.
struct StandInShop : game::ItemOfferParent {
  std::vector<game::OfferBought> bought;
  void offerBought(const game::OfferBought& b) override { bought.push_back(b); }
};

TEST_F(ItemTest, OffersShowTheirCostAndAPurchaseGoesToTheBagAndTheShop) {
  enterWith(Json::array(), Json::array({stack(7, 500)}), Json::array(), 30);
  user().ucoin = 10000;
  StandInShop shop;
  auto offer = [&](const char* source, long long eid, int buytype, Json item = nullptr) {
    game::ItemOffer o;
    o.source = source;
    o.eid = eid;
    o.num = 3;
    o.price = 800;
    o.buytype = buytype;
    o.cheap = 5;
    o.item = item;
    o.parent = &shop;
    return o;
  };
  auto& d = client->dialogManager().showDialog<game::ItemDetail>("ItemDetail", 3, offer("shop", 71, 1));
  EXPECT_EQ(buttons(), (std::set<std::string>{"btn_buy"}));
  EXPECT_EQ(shownText("txt_cost"), "800");
  EXPECT_EQ(dynamic_cast<ui::ImageView*>(shown("icon_cost"))->getTexture(), "res/ui/icon/icon_01.png");
  EXPECT_EQ(dynamic_cast<ui::ImageView*>(shown("img_cheap"))->getTexture(), "res/ui/images/img_209.png");
  tapShown("btn_buy");
  EXPECT_FALSE(d.isOpen());  // closed before the reply
  EXPECT_EQ(params("buyEquip"), Json::array({71}));
  // A shop purchase succeeds with code 2 and is paid in the offer's currency.
  s.http.answerOk(
      requestsFor("buyEquip").back(),
      Json::array({1, Json::array({2, {{"itemid", 3}, {"count", 3}, {"price", 800}, {"buytype", 1}}})})
          .dump());
  frame();
  EXPECT_TRUE(shownMessage("획득: 강화석*3"));
  EXPECT_EQ(user().userItems[3], 3);
  EXPECT_EQ(user().ucoin, 9200);
  ASSERT_EQ(shop.bought.size(), 1u);
  EXPECT_EQ(shop.bought[0].goods, 71);
  // The honour shop takes the honour the reply names.
  client->dialogManager().showDialog<game::ItemDetail>("ItemDetail", 3, offer("honore", 300003, 0));
  tapShown("btn_buy");
  answer("buyHonorShop", Json::array({1, {{"itemid", 3}, {"count", 2}, {"price", 120}, {"buyeid", 300003}}}));
  EXPECT_TRUE(shownMessage("강화석*2 획득"));
  EXPECT_EQ(user().userItems[7], 380);
  EXPECT_EQ(shop.bought.back().goods, 300003);
  // A secret-stock offer already bought shows the bought label instead of the button.
  client->dialogManager().showDialog<game::ItemDetail>("ItemDetail", 3,
                                                       offer("shop1", 3, 2, {{"index", 4}, {"buy", 1}}));
  EXPECT_TRUE(buttons().empty());
  EXPECT_TRUE(shown("lb_buy"));
  EXPECT_EQ(shownText("lb_cost"), "젬");
  client->dialogManager().showDialog<game::ItemDetail>("ItemDetail", 3,
                                                       offer("shop1", 3, 2, {{"index", 4}, {"buy", 0}}));
  tapShown("btn_buy");
  EXPECT_EQ(params("buyEquipNew"), Json::array({2, 4}));
  answer("buyEquipNew", Json::array({1, Json::array({stack(3, 5)}), {{"ug", 77}}}));
  EXPECT_TRUE(shownMessage("강화석5개 구매 성공"));
  EXPECT_EQ(user().ug, 77);
  // A refusal is the server's text, and the shop hears nothing.
  size_t heard = shop.bought.size();
  client->dialogManager().showDialog<game::ItemDetail>("ItemDetail", 3, offer("club", 55, 0));
  tapShown("btn_buy");
  EXPECT_EQ(params("buyClub"), Json::array({3, 55}));
  s.http.answerOk(requestsFor("buyClub").back(),
                  Json::array({1, Json::array({0, "길드 공헌이 부족합니다."})}).dump());
  frame();
  EXPECT_TRUE(shownMessage("길드 공헌이 부족합니다."));
  EXPECT_EQ(shop.bought.size(), heard);
}

}  // namespace
}  // namespace bagtest
