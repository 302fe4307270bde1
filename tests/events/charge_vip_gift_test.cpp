// The charge screen, the VIP page and the gift window's growth gifts, through
// the registered dialogs and their shipped layouts.
#include <gtest/gtest.h>

#include "tests/events/events_fixture.h"
#include "game/bag/bag_ui.h"
#include "game/data/config_data.h"
#include "game/events/cdkey_ui.h"
#include "game/events/charge_ui.h"
#include "game/events/gift_ui.h"
#include "game/events/vip_ui.h"
#include "game/kit/rich_helpers.h"
#include "game/login/auto_update.h"
#include "ui/edit_box.h"
#include "ui/loading_bar.h"

namespace charge_vip_gift_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// Joins the texts of all elements and drops their styling, so that a search finds a phrase even
// when it is split over several elements.
std::string plain(game::Client& c, const game::RichMessage& m) {
  std::string out;
  for (const auto& e : m) out += e.text;
  return out;
}

// Row 1 gives a name in place of an amount. The others give the gems, then a plus and the bonus
// when there is one: row 6 has a bonus of 9 in the iOS table and none in the desktop one, hence
// "90+9" against "90".
TEST(ChargeRows, GemsTexts) {
  EXPECT_EQ(game::chargeGemsText(1, game::ConfigData::cfg_ug_price.at(1)), "월간 카드");
  EXPECT_EQ(game::chargeGemsText(2, game::ConfigData::cfg_ug_price.at(2)), "3000+1800");
  EXPECT_EQ(game::chargeGemsText(6, game::ConfigData::cfg_ug_price.at(6)), "90") << "no bonus, no +";
  EXPECT_EQ(game::chargeGemsText(6, game::ConfigData::cfg_ug_price_ios.at(6)), "90+9");
}

TEST(GiftRows, KindsAndOrder) {
  using game::GiftRowKind;
  // The kind follows from the gift id alone. Ids close to each other can differ in kind: 60000 is
  // a month card and 65000 a growth gift.
  const struct {
    long long gid;
    GiftRowKind kind;
  } kinds[] = {{85000, GiftRowKind::Hidden},        {60000, GiftRowKind::MonthCard},
               {55000, GiftRowKind::MonthCard},     {65000, GiftRowKind::Growth},
               {79999, GiftRowKind::EventShortcut}, {75000, GiftRowKind::EventShortcut},
               {10010, GiftRowKind::Growth}};
  for (const auto& k : kinds) EXPECT_EQ(game::giftRowKind(k.gid), k.kind) << k.gid;
  // The entries go in unsorted. 85000 is dropped although its stat is 1, then 10030 leads as the
  // only other one with stat 1. Among the rest 10020 comes before 200001, so the order is not
  // simply by descending id, while 500 still precedes 300.
  std::vector<game::GiftEntry> gifts;
  for (auto [gid, stat] : std::initializer_list<std::pair<long long, long long>>{
           {300, 0}, {10020, 0}, {200001, 0}, {85000, 1}, {500, 0}, {10030, 1}})
  {
    game::GiftEntry g;
    g.gid = gid;
    g.stat = stat;
    gifts.push_back(g);
  }
  std::vector<long long> order;
  for (const auto& g : game::sortedGifts(gifts)) order.push_back(g.gid);
  EXPECT_EQ(order, (std::vector<long long>{10030, 10020, 200001, 500, 300}));
  // The level is rounded down to its ten, 73 to 70, but never to 0: a level under ten gives 1.
  EXPECT_EQ(game::giftEquipLevel(73), "70");
  EXPECT_EQ(game::giftEquipLevel(3), "1");
}

class Events : public EventsTest {};

TEST_F(Events, TheVipLineAndItsBar) {
  game::ConfigData& cfg = client->configData();
  ASSERT_GE(cfg.cfg_vip_max, 2);
  // The pays are read from the configuration, so the test holds when the table's amounts change.
  const double pay1 = cfg.vipRow(1)->pay, pay2 = cfg.vipRow(2)->pay;
  // The bar runs from the pay of the current level to that of the next, not from zero. With pays
  // of 100 and 300, for example, a charge of 200 leaves 100 to go and fills (200 - 100) / (300 -
  // 100), which is 50 percent.
  game::VipLine l = game::vipLine(cfg, 1, (pay1 + pay2) / 2);
  EXPECT_EQ(l.text, util::numText(pay2 - (pay1 + pay2) / 2) + "젬 구매 시 VIP2");
  EXPECT_FLOAT_EQ(l.percent, 50);
  EXPECT_EQ(l.now, "V1");
  EXPECT_EQ(l.next, "V2");
  // The top level has no next row to measure against: the bar is full even with a pay of 0, and
  // both labels show the same level.
  game::VipLine top = game::vipLine(cfg, cfg.cfg_vip_max, 0);
  EXPECT_EQ(top.text, "이미 VIP 최고 등급입니다.");
  EXPECT_FLOAT_EQ(top.percent, 100);
  EXPECT_EQ(top.now, top.next);
  // Two levels of the same pay: a full bar, no division by zero.
  cfg.cfg_vip[2].pay = pay1;
  // cfg refers to the client's own configuration, so the pay changed above stays changed for the
  // rest of the test. That is why this check comes last.
  EXPECT_FLOAT_EQ(game::vipLine(cfg, 1, pay1).percent, 100);
}

TEST_F(Events, TheChargeScreenMarksTheFirstPurchaseAndHandsOffTheMonthlyCard) {
  // Set before the window opens, since the marks of the first purchase are decided while the
  // screen is drawn.
  client->user().paygift = 0;
  auto& d = client->dialogManager().showDialog<game::Charge>("Charge");
  EXPECT_FALSE(in(d, "btn_chargelarge")->isVisible());
  EXPECT_FALSE(in(d, "btn_back")->isVisible());
  // The monthly card has no first-purchase mark even while paygift is 0; rows 2 to 6 have one.
  EXPECT_FALSE(in(in(d, "pnl_buy_1"), "Image_25")->isVisible());
  for (int i = 2; i <= 6; ++i) EXPECT_TRUE(in(in(d, "pnl_buy_" + std::to_string(i)), "Image_25")->isVisible()) << i;
  EXPECT_EQ(text(in(d, "pnl_buy_1"), "lbl_ug"), "월간 카드");
  EXPECT_EQ(text(in(d, "pnl_buy_1"), "lbl_price"), "₩5500");
  click(in(in(d, "pnl_buy_1"), "btn_buy"));
  ASSERT_EQ(count("getTradeCodeNew"), 1u);
  // The third value is the price the row shows, 5500. The press only asks for a trade code;
  // nothing is credited here.
  EXPECT_EQ(params("getTradeCodeNew"), Json::array({"local", 2, 5500, 300}));
  // The screen was redrawn after the press: with paygift 1 no mark is shown.
  client->user().paygift = 1;
  // Showing the open dialog again redraws the same window, so d can still be used afterwards.
  client->dialogManager().showDialog<game::Charge>("Charge");
  for (int i = 2; i <= 6; ++i) EXPECT_FALSE(in(in(d, "pnl_buy_" + std::to_string(i)), "Image_25")->isVisible());
  click(in(d, "btn_vip"));
  EXPECT_FALSE(dialogOpen("Charge"));
  EXPECT_TRUE(dialogOpen("Vip"));
}

TEST_F(Events, TheVipPrivilegesListOnlyWhatALevelAdds) {
  // Page 0 has no level below it, so the line that includes the previous level's privileges must
  // be missing.
  const std::string page0 = plain(*client, game::vipPrivileges(*client, 0));
  EXPECT_EQ(page0.find("모든 특권 포함"), std::string::npos);
  EXPECT_NE(page0.find("매일 소탕 구매 횟수 "), std::string::npos);
  const game::ConfigData& cfg = client->configData();
  for (int page = 1; page <= 15; ++page) {
    const std::string t = plain(*client, game::vipPrivileges(*client, page));
    SCOPED_TRACE(page);
    EXPECT_NE(t.find("VIP" + std::to_string(page - 1) + " 모든 특권 포함\n"), std::string::npos);
    // The expectation comes from the configuration: the line appears on a page only when its
    // quickpve differs from the level before. An unchanged figure is already covered by the line
    // that includes the previous level.
    const bool quick = cfg.vipRow(page)->quickpve != cfg.vipRow(page - 1)->quickpve;
    EXPECT_EQ(t.find("매일 소탕 구매 횟수 ") != std::string::npos, quick);
    // These two privileges are each listed on the single page that introduces them, 5 and 8, and
    // not repeated on later pages.
    EXPECT_EQ(t.find("일일 하늘성 갱신 횟수 1 회\n") != std::string::npos, page == 5);
    EXPECT_EQ(t.find("강화석 20% 추가 획득\n") != std::string::npos, page == 8);
  }
  // Packages exist for levels 1 to 15 and the lookup gives null outside them, so a caller has to
  // check before reading one. A cost of 0 is valid, as level 14 shows.
  EXPECT_EQ(game::vipPackage(0), nullptr);
  EXPECT_EQ(game::vipPackage(16), nullptr);
  EXPECT_EQ(game::vipPackage(14)->cost, 0);
}

TEST_F(Events, AVipPackageIsCheckedAgainstTheGemsAndBoughtOnce) {
  client->user().vip = 3;
  // One gem less than the 128 that the package of level 3 costs, so that the later refusal tests
  // the exact limit.
  client->user().ug = 127;
  // The window is registered under "Vip" although its class and its requests carry the number 61.
  // It opens on the player's own level.
  auto& d = client->dialogManager().showDialog<game::Activity61>("Vip");
  EXPECT_EQ(d.curVip, 3);
  EXPECT_EQ(text(d.ui.get(), "lbl_vip"), "VIP3 등급 특권");
  // The states are indexed by level, starting at 0: the 1 in the third place marks level 2 as
  // bought.
  answer("getAct61Info", Json::array({1, Json::array({0, 0, 1, 0})}));
  // Paging stops at 0 and 15; page 0 has no package.
  for (int i = 0; i < 5; ++i) click(in(d, "btn_prev"));
  // Five presses from level 3 would reach -2 without the lower stop.
  EXPECT_EQ(d.curVip, 0);
  EXPECT_FALSE(in(d, "img_award")->isVisible());
  for (int i = 0; i < 20; ++i) click(in(d, "btn_next"));
  EXPECT_EQ(d.curVip, 15);
  // The level is checked before anything is confirmed: with VIP 3 on page 15 the message comes at
  // once, with no yes() in between.
  click(in(d, "btn_get"));
  EXPECT_TRUE(shownMessage("VIP등급이 모자랍니다, 결제하세요."));
  // The bought level shows its mark.
  for (int i = 0; i < 13; ++i) click(in(d, "btn_prev"));
  EXPECT_EQ(d.curVip, 2);
  EXPECT_TRUE(in(d, "img_get")->isVisible());
  EXPECT_FALSE(in(d, "btn_get")->isVisible());
  // Level 3 costs 128: one gem short is caught before sending.
  click(in(d, "btn_next"));
  click(in(d, "btn_get"));
  yes();
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(count("getAct61Reward"), 0u);
  // Exactly the cost is enough.
  client->user().ug = 128;
  click(in(d, "btn_get"));
  yes();
  ASSERT_EQ(count("getAct61Reward"), 1u);
  EXPECT_EQ(params("getAct61Reward"), Json::array({3}));
  // A second press while the purchase is in flight sends nothing.
  click(in(d, "btn_get"));
  yes();
  EXPECT_EQ(count("getAct61Reward"), 1u);
  // The reply brings the prizes and the new states by level; index 3 is now 1, which turns the
  // button of this page into the mark.
  answer("getAct61Reward", Json::array({1, Json::array({{{"itemid", 3}, {"count", 5}}}), Json::array({0, 0, 1, 1})}));
  // The reply has no gem figure, so the client takes the cost off its own amount: 128 - 128 = 0.
  EXPECT_EQ(client->user().ug, 0);
  EXPECT_TRUE(shownMessage("젬-128"));
  EXPECT_TRUE(shownMessage("획득: 강화석*5"));
  EXPECT_TRUE(in(d, "img_get")->isVisible());
}

TEST_F(Events, AGrowthGiftIsClaimedThroughTheBag) {
  auto& d = client->dialogManager().showDialog<game::Gift>("Gift");
  EXPECT_EQ(d.type, 0);
  // The growth hint not seen yet: its marker is on the growth tab until the tab is chosen.
  EXPECT_TRUE(d.checkGuideIcon("grow"));
  click(in(d, "btn_grow"));
  EXPECT_FALSE(d.checkGuideIcon("grow"));
  ASSERT_EQ(count("getGiftInfoNew"), 1u);
  // Builds one gift whose progress is fixed at 3 and whose target is num, so the gift 10020 with a
  // num of 20 shows "3/20".
  auto gift = [](long long gid, long long stat, long long num) {
    return Json{{"gid", gid},   {"stat", stat}, {"name", "레벨 선물"}, {"des", "설명"},
                {"num", num},   {"count", 3},   {"pindex", 10},         {"gift", Json::array({{{"itemid", 3}, {"count", 7}}})}};
  };
  // The reply holds the status, the gifts and two further values, the last of which becomes the
  // user's mooncard. The claimable gift 10020 is sent second but must be drawn first.
  const Json list = Json::array({1, Json::array({gift(10010, 0, 10), gift(10020, 1, 20), gift(85000, 1, 0), gift(60001, 0, 0)}), 1, 12});
  answer("getGiftInfoNew", list);
  auto* view = in<ui::ListView>(d, "scv_list");
  ASSERT_EQ(view->getItems().size(), 3u) << "85000 is not listed";
  EXPECT_EQ(client->user().mooncard, 12);
  const std::string first = textUnder(*view->getItems()[0]);
  EXPECT_NE(first.find("레벨 선물  3/20"), std::string::npos) << first;
  EXPECT_NE(first.find("강화석*7  "), std::string::npos) << first;
  // The tab already shown sends nothing.
  click(in(d, "btn_grow"));
  EXPECT_EQ(count("getGiftInfoNew"), 1u);
  // Kept so that the later check measures the gain and does not depend on what the bag held at the
  // start.
  const double stones = client->user().userItems[3];
  click(in(view->getItems()[0].get(), "btn_get"));
  ASSERT_EQ(count("getGiftNew"), 1u);
  EXPECT_EQ(params("getGiftNew"), Json::array({10020}));
  // A copy of the whole list reply with its status, because the claim's answer nests it entire as
  // its third value. Index [1][1] is the gift 10020, which is no longer claimable.
  Json after = list;
  after[1][1]["stat"] = 0;
  answer("getGiftNew", Json::array({1, Json::array({{{"itemid", 3}, {"count", 7}}}), after}));
  EXPECT_TRUE(shownMessage("강화석*7 획득"));
  // The 7 stones are added to the bag from the claim's own answer, while the request for the
  // user's figures below is still unanswered.
  EXPECT_EQ(client->user().userItems[3], stones + 7);
  EXPECT_EQ(count("getUinfo"), 1u);
  // A refused claim keeps the list.
  EXPECT_FALSE(in(view->getItems()[0].get(), "btn_get")->isVisible());
}

}  // namespace

namespace {

TEST_F(Events, TheGiftCodeButtonsFollowTheServerConfiguration) {
  // Only an explicit true hides the buttons. No reply at all, an empty one and a false each leave
  // them as the layout has them.
  const struct {
    Json info;  // the update step's server-configuration reply (null: none came)
    bool offered;
  } cases[] = {
      {Json(), true},  // the layout shows both
      {Json{{"noOpenCDK", false}}, true},
      {Json::object(), true},
      {Json{{"noOpenCDK", true}}, false},
  };
  // The test keeps its share of the step it hands to the client, so a change to serverInfo below
  // is what the next window reads.
  auto step = std::make_shared<game::AutoUpdate>(*client, [] {});
  client->setUpdateStep(step);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info.dump());
    step->serverInfo = c.info;
    // Without this the window of the round before would be shown again with the buttons it was
    // built with.
    client->dialogManager().doCleanup();  // the window is built again
    auto& gift = client->dialogManager().showDialog<game::Gift>("Gift");
    EXPECT_EQ(in(gift, "btn_cdk")->isVisible(), c.offered);
    EXPECT_EQ(in(gift, "btn_getcdk")->isVisible(), c.offered);
    client->dialogManager().closeAllDialog();
  }
  // Decided when the window is built: a later configuration changes nothing until then.
  step->serverInfo = Json{{"noOpenCDK", false}};
  // No doCleanup before this one: the window of the last row, built with noOpenCDK true, comes
  // back and keeps its buttons hidden.
  auto& gift = client->dialogManager().showDialog<game::Gift>("Gift");
  EXPECT_FALSE(in(gift, "btn_cdk")->isVisible());
}

TEST_F(Events, GiftCodeMessagesAndTheFieldThatKeepsItsCode) {
  const game::ConfigData& cfg = client->configData();
  const struct {
    // The values follow the order of the fields in the reply further down: coin, ug, s1, itemid,
    // count.
    game::CdKeyReward r;
    const char* text;
  } cases[] = {
      {{0, 0, 0, 21, 2}, "수령 성공!청동 열쇠*2"},
      {{1000, 50, 0, 0, 0}, "획득： 금화1000\n 젬50\n"},
      {{0, 0, 30, 0, 0}, "획득： 강화석*30\n"},
      {{0, 0, 0, 0, 0}, "수령 성공!"},
      {{0, 0, 0, 21, 0}, "수령 성공!"},
  };
  // An item is named only when its count is above 0: item 21 with a count of 0 gives the bare
  // success text, the same as an empty reward.
  for (const auto& c : cases) EXPECT_EQ(game::cdKeyMessage(cfg, c.r), c.text);

  auto& gift = client->dialogManager().showDialog<game::Gift>("Gift");
  click(in(gift, "btn_cdk"));
  ASSERT_TRUE(dialogOpen("CDkey"));
  // The button opened this window, so it is looked up by its registered name.
  auto& d = *client->dialogManager().find("CDkey");
  // An empty code is not sent.
  click(in(d, "btn_yes"));
  EXPECT_TRUE(shownMessage("교환 코드를 입력해주세요."));
  EXPECT_EQ(count("getCdKeyGift"), 0u);
  // This pointer is used again after the window has closed and reopened, which works because
  // closing keeps the window and its widgets.
  auto* field = in<ui::EditBox>(d, "txt_code");
  typeInto(field, "ABC");
  click(in(d, "btn_yes"));
  ASSERT_EQ(count("getCdKeyGift"), 1u);
  EXPECT_EQ(params("getCdKeyGift"), Json::array({"local", "ABC"}));
  // A refusal shows the server's text as it is and leaves the window open with the code still in
  // the field, so the next press sends it again without typing.
  answer("getCdKeyGift", Json::array({0, "존재하지 않는 교환 코드입니다."}));
  EXPECT_TRUE(shownMessage("존재하지 않는 교환 코드입니다."));
  EXPECT_TRUE(dialogOpen("CDkey"));
  const double keys = client->user().userItems[21];
  click(in(d, "btn_yes"));
  answer("getCdKeyGift", Json::array({1, {{"coin", 0}, {"ug", 0}, {"s1", 0}, {"itemid", 21}, {"count", 1}}}));
  EXPECT_FALSE(dialogOpen("CDkey"));
  EXPECT_TRUE(shownMessage("수령 성공!청동 열쇠*1"));
  EXPECT_EQ(client->user().userItems[21], keys + 1);
  click(in(gift, "btn_cdk"));
  EXPECT_EQ(field->getText(), "ABC") << "the field keeps its last text";
}

}  // namespace

namespace {

TEST_F(Events, AFreeAmountFrom2000Up) {
  // No screen opens it: the test does, by its name.
  auto& d = client->dialogManager().showDialog<game::ChargeLarge>("ChargeLarge");
  auto* field = in<ui::EditBox>(d, "txt_amount");
  // Typing adds to what the field holds, so a rejected text has to be removed first. The click
  // gives the field the focus; without it the deletions would not reach it and the loop would not
  // end.
  auto clear = [&] {
    click(field);
    while (!field->getText().empty()) focus.deleteBackward();
  };
  // One below the minimum, a text that is no number, and nothing typed at all; each must be
  // stopped before a request is sent.
  for (const char* bad : {"1999", "abc", ""}) {
    clear();
    if (*bad) typeInto(field, bad);
    click(in(d, "btn_yes"));
    EXPECT_TRUE(shownMessage("정확한 수량을 입력해주세요")) << bad;
    // Otherwise the message of one round would satisfy the check of the next.
    client->messageManager().purgeMessages();
  }
  EXPECT_EQ(count("getTradeCodeNew"), 0u);
  clear();
  typeInto(field, "2000");
  click(in(d, "btn_yes"));
  ASSERT_EQ(count("getTradeCodeNew"), 1u);
  // The amount typed is sent as it is, followed by ten times that amount.
  EXPECT_EQ(params("getTradeCodeNew"), Json::array({"local", 3, 2000, 20000}));
}

}  // namespace

namespace {

TEST_F(Events, TheBannersOfTheGrowthTab) {
  auto& d = client->dialogManager().showDialog<game::Gift>("Gift");
  click(in(d, "btn_grow"));
  auto banner = [](long long gid, const char* name) {
    // This gift has no count and no description, and its pindex is a text; the list must still
    // accept it.
    return Json{{"gid", gid}, {"stat", 0}, {"name", name}, {"num", 0}, {"pindex", "61"}, {"gift", Json::array()}};
  };
  answer("getGiftInfoNew", Json::array({1, Json::array({banner(79999, "이벤트 바로가기"), banner(60001, "")})}));
  auto* view = in<ui::ListView>(d, "scv_list");
  ASSERT_EQ(view->getItems().size(), 2u);
  // By descending id: the shortcut first, then the month card.
  EXPECT_NE(textUnder(*view->getItems()[0]).find("이벤트 바로가기"), std::string::npos);
  // The month card is pressed first, as the shortcut pressed afterwards closes the window. A press
  // anywhere on this row asks for the same trade code as the first row of the charge screen.
  click(view->getItems()[1].get());
  ASSERT_EQ(count("getTradeCodeNew"), 1u);
  EXPECT_EQ(params("getTradeCodeNew"), Json::array({"local", 2, 5500, 300}));
  // "Activity9999" is no dialog of this client: the window closes and says so.
  click(view->getItems()[0].get());
  EXPECT_FALSE(dialogOpen("Gift"));
  EXPECT_TRUE(shownMessage("지원하지 않는 이벤트입니다."));
}

}  // namespace

}  // namespace charge_vip_gift_test
