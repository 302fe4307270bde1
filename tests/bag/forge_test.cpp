// The furnace and the dialogs it leads to, through the program's wiring and
// the shipped layouts: the furnace state's age in server time, dismantling,
// the forging tabs and their prices, mythic forging, absorbing, inheritance
// with the guild's cut, and set crafting.
#include "tests/bag/bag_fixture.h"
#include "game/bag/forge_dialogs.h"
#include "game/core/server_clock.h"
#include "game/kit/alert_manager.h"
#include "ui/text.h"

namespace forge_test {

namespace {

using bagtest::piece;
using bagtest::with;
using util::Json;

// Builds a furnace state as the server would send it: 5000 points, three free refreshes, no mythic
// craft made today and an item offer. The forgets argument is the time stamp from which the client
// reckons the state's age.
Json forgeState(double forgets, Json changes = Json::object()) {
  Json s = {{"forgepoint", 5000}, {"forgets", forgets}, {"forgeneed", 5000},
            {"refreshcost", 20},  {"resettime", 3},     {"dz3", 0},
            {"type", "item"},     {"item", 12},         {"equip", Json::array()}};
  // The changes go in after the defaults, so a key already there is replaced (forgepoint 2500 for
  // 5000) and a new one such as equip2 is added.
  for (auto it = changes.begin(); it != changes.end(); ++it) s[it.key()] = it.value();
  return s;
}

// Drives the furnace and its follow-up dialogs by pressing named buttons and answering the
// recorded requests. Questions live in the alert manager rather than among the dialogs, hence the
// separate helpers for reading and pressing them.
class ForgeTest : public bagtest::BagTest {
 protected:
  game::EquipRonglian& furnace() { return game::furnace(*client); }
  // Needs the forging dialog to have been opened before, because the result of find is
  // dereferenced at once; a dialog of another type would throw from the cast.
  game::EquipRonglianDazao& forging() {
    return dynamic_cast<game::EquipRonglianDazao&>(*client->dialogManager().find("EquipRonglianDazao"));
  }
  // The bag's furnace button, and the state the server answers with.
  void openFurnace(const Json& state) {
    bag().tapFurnace();
    // A null state leaves any request unanswered. Tests pass it both where a kept state should
    // make a fetch unnecessary and where the fetch itself must stay pending.
    if (!state.is_null()) answer("getForgeInfonew", Json::array({1, state}));
  }
  // An alert whose root has left the scene counts as no alert and gives an empty text, so a stale
  // question cannot satisfy a find on its wording.
  std::string alertText() {
    auto* a = client->alertManager().curAlert();
    return a && a->root && a->root->getParent() ? textUnder(*a->root) : "";
  }
  // Searches below the alert's own root, since dialogs underneath use button names such as
  // btn_cancel too. An alert must be up, as curAlert is dereferenced.
  void tapAlert(const char* button) { tap(ui::find(client->alertManager().curAlert()->root.get(), button)); }
  std::string label(const std::string& name) { return shownText(name); }
  double now() { return client->serverNow(); }
};

TEST_F(ForgeTest, TheStateIsKeptForSixtySecondsOfServerTimeAndFetchedAgainAfterForging) {
  enterWith(Json::array({piece(1)}));
  // The device clock runs an hour ahead of the server: only server time counts.
  client->serverClock().timeDiff = 3600;
  // The stamp is taken after timeDiff is set, so state and client reckon in the same shifted
  // server time. A client comparing the stamp with the raw device clock would find it an hour off
  // and fail the counts below.
  openFurnace(forgeState(now()));
  EXPECT_EQ(count("getForgeInfonew"), 1u);
  EXPECT_EQ(label("lbl_ronglian"), "현재 분해도：5000");
  tapShown("btn_close");
  run(30);
  // The state is 30 seconds old here, so it is shown again and the request count stays at 1.
  openFurnace(nullptr);
  EXPECT_EQ(count("getForgeInfonew"), 1u);
  tapShown("btn_close");
  // 30 + 31 = 61 seconds since the stamp, just past the limit of 60, so the next opening has to
  // fetch.
  run(31);
  openFurnace(forgeState(now()));
  EXPECT_EQ(count("getForgeInfonew"), 2u);
  // A craft marks the state stale: the next opening fetches even within the minute.
  tapShown("btn_newequip");
  tapShown("btn_dazao");
  answer("dazaoForgeEquip", Json::array({1, forgeState(now()), {{"type", "item"}, {"item", 12}}}));
  EXPECT_TRUE(shownMessage("아이템：보석 상자 획득"));
  EXPECT_EQ(user().userItems[12], 1);
  // Two closes: the forging dialog lies on top of the furnace, and the furnace must be closed as
  // well for the next opening to be a real one.
  tapShown("btn_close");
  tapShown("btn_close");
  openFurnace(nullptr);
  EXPECT_EQ(count("getForgeInfonew"), 3u);
  // Leaving the game forgets the state: the next stay's first opening fetches it, and until
  // the answer the buttons that need it wait.
  client->dialogManager().doCleanup();
  forgetRequests();
  // The fetch goes out but gets no answer, which holds the furnace in its waiting condition for
  // the checks on the missing state and the refused button.
  openFurnace(nullptr);
  EXPECT_EQ(count("getForgeInfonew"), 1u);
  EXPECT_FALSE(furnace().state.has_value());
  tapShown("btn_teshu");
  EXPECT_TRUE(shownMessage("로딩중，잠시만 기다려주세요..."));
  EXPECT_FALSE(dialogOpen("EquipTeshuDazao"));
}

// Five pieces cover the choice: 1 to 3 are free to go, 4 is worn and 5 has a mythic property (advp
// 39). Piece 3 has star 4, the legendary grade, and is the one that brings up the question.
TEST_F(ForgeTest, DismantlingAsksForALegendaryPieceThenCreditsPointsAndBonuses) {
  enterWith(Json::array({piece(1, 5, 5, 0), piece(2, 5, 5, 1), piece(3, 5, 5, 4), piece(4, 5, 5, 0, 1),
                         with(piece(5, 5, 5, 0), {{"advp", 39}})}));
  openFurnace(forgeState(now()));
  EXPECT_EQ(furnace().equips.size(), 3u);  // neither the worn piece nor the mythic one
  tapShown("btn_ronglian");
  EXPECT_NE(alertText().find("분해할 장비 중 전설 장비 가 있습니다，계속 하시겠습니까？"), std::string::npos);
  tapAlert("btn_cancel");
  EXPECT_EQ(count("delEquipnew"), 0u);
  tapShown("btn_ronglian");
  tapAlert("btn_yes");
  // The ids travel as one comma-separated text, not as a JSON array of numbers.
  EXPECT_EQ(params("delEquipnew"), Json::array({"1,2,3"}));
  Json bonus = with(piece(9, 3, 5, 0), {{"ceid", 1030}});
  // The reply holds the points gained, the bonus pieces each wrapped as [1, piece], and in its
  // last place the bonus items. The points are added to the kept state: 5000 + 165 = 5165.
  answer("delEquipnew", Json::array({1, 165, Json::array({Json::array({1, bonus})}), 0,
                                     Json::array({{{"itemid", 3}, {"count", 3}}})}));
  EXPECT_TRUE(shownMessage("성공! 획득: 165 분해도"));
  EXPECT_TRUE(shownMessage("보너스：Lv1 "));
  EXPECT_TRUE(shownMessage("획득: 강화석*3"));
  EXPECT_EQ(label("lbl_ronglian"), "현재 분해도：5165");
  for (long long eid : {1, 2, 3}) EXPECT_FALSE(user().userEquips.count(eid)) << eid;
  // The bonus piece came in before the inputs left: the new choice takes it.
  ASSERT_EQ(furnace().equips.size(), 1u);
  EXPECT_EQ(furnace().equips[0].eid, 9);
  // A refusal keeps everything.
  tapShown("btn_ronglian");
  // This press needs no confirmation: piece 9 has star 0, so the request is already out and can be
  // answered directly.
  answer("delEquipnew", Json::array({0, "점검 중"}));
  EXPECT_TRUE(shownMessage("정련 실패：점검 중"));
  EXPECT_TRUE(user().userEquips.count(9));
  // Nothing to dismantle: nothing sent.
  furnace().onShow(std::vector<game::EquipRecord>{});
  // Clears the two dismantling requests sent above, so that a count of 0 speaks for the empty
  // choice alone.
  forgetRequests();
  tapShown("btn_ronglian");
  EXPECT_TRUE(shownMessage("분해할 장비를 선택해주세요!"));
  EXPECT_EQ(count("delEquipnew"), 0u);
}

// Prices are checked at smithy level 10, where the 5000 points of forgeneed come down to 3500, a
// cut of 30 percent. The label turns red or green by comparing the reduced price with the points
// held.
TEST_F(ForgeTest, ForgingTabsCarryTheSmithyDiscountAndTheMythicTabCountsItsFreeCrafts) {
  enterWith(Json::array({piece(1)}));
  game::smithyStandIn(*client).smithyLevel = 10;
  openFurnace(forgeState(now(), {{"forgepoint", 2500}}));
  tapShown("btn_newequip");
  EXPECT_EQ(label("lbl_ronglian"), "제작 필요 분해도：3500 (현재 보유：2500)");
  EXPECT_EQ(static_cast<ui::Text*>(shown("lbl_ronglian"))->getTextColor(), game::colors::Red);
  tapShown("btn_2");
  // The same 2500 points that fell short of 3500 on the first tab cover 2100 here, so only the
  // colour's comparison, not the stock, has changed.
  EXPECT_EQ(label("lbl_ronglian"), "제작 필요 분해도：2100 (현재 보유：2500)");
  EXPECT_EQ(static_cast<ui::Text*>(shown("lbl_ronglian"))->getTextColor(), game::colors::Green);
  EXPECT_EQ(shown("lbl_sprite"), nullptr);
  tapShown("btn_3");
  EXPECT_EQ(label("lbl_ronglian"), "제작 필요 분해도：14000 (현재 보유：2500)");
  // The forge points are not compared before sending: the craft goes out.
  tapShown("btn_dazao");
  // The second request name carries the tab number; the first tab uses dazaoForgeEquip instead.
  EXPECT_EQ(params("dazaoForgeEquip2"), Json::array({3}));
  // Answered before the next press: the craft's button waits for its reply.
  answer("dazaoForgeEquip2", Json::array({0, "분해도가 부족합니다."}));
  struct Case {
    int dz3;
    std::string sprite;
    long long gems;
  };
  // dz3 counts the mythic crafts already made today. The first two are free, then the price is 50
  // × (dz3 - 1) gems up to a ceiling of 200: dz3 3 gives 100, 5 gives 200, and 9 still gives 200
  // rather than 400.
  const Case cases[] = {{0, "금일 무료 신화 제작 ：2 회", 0},
                        {1, "금일 무료 신화 제작 ：1 회", 0},
                        {2, "소비：50 젬", 50},
                        {3, "소비：100 젬", 100},
                        {4, "소비：150 젬", 150},
                        {5, "소비：200 젬", 200},
                        {9, "소비：200 젬", 200}};
  for (const Case& c : cases) {
    // The count is written into the dialog's own copy and redrawn with onForgetInfo, so a row
    // needs no round trip to the server.
    forging().forgeInfo.dz3 = c.dz3;
    forging().onForgetInfo();
    EXPECT_EQ(label("lbl_sprite"), c.sprite) << c.dz3;
    forgetRequests();
    tapShown("btn_dazao");
    // A free craft is sent without a question. Its refusal is answered before the next row because
    // the craft button stays blocked while a reply is outstanding.
    if (c.gems == 0) {
      EXPECT_EQ(count("dazaoForgeEquip2"), 1u) << c.dz3;
      answer("dazaoForgeEquip2", Json::array({0, "분해도가 부족합니다."}));
      continue;
    }
    EXPECT_NE(alertText().find("계속 제작 시, " + std::to_string(c.gems) + "젬을 소비합니다"),
              std::string::npos)
        << c.dz3;
    EXPECT_EQ(count("dazaoForgeEquip2"), 0u);
    // Dismisses the question so that the next row begins with no alert up and no request sent.
    tapAlert("btn_cancel");
  }
  // A paid craft takes its gems on success only.
  forging().forgeInfo.dz3 = 2;
  forging().onForgetInfo();
  tapShown("btn_dazao");
  tapAlert("btn_yes");
  answer("dazaoForgeEquip2", Json::array({0, "분해도가 부족합니다."}));
  EXPECT_TRUE(shownMessage("실패：분해도가 부족합니다."));
  // The player still has the starting 100 gems: confirming the question charges nothing until the
  // server accepts.
  EXPECT_EQ(user().ug, 100);
  tapShown("btn_dazao");
  tapAlert("btn_yes");
  Json made = with(piece(30, 5, 5, 4), {{"advp", 48}});
  answer("dazaoForgeEquip2",
         Json::array(
             {1, forgeState(now(), {{"dz3", 3}}), {{"type", "equip"}, {"equip", Json::array({1, made})}}}));
  // 100 - 50: the charge is the price that was asked before the craft, not the 100 gems that dz3 3
  // in the reply sets for the next one.
  EXPECT_EQ(user().ug, 50);
  EXPECT_TRUE(shownMessage("젬 -50"));
  EXPECT_TRUE(user().userEquips.count(30));
  EXPECT_EQ(label("lbl_sprite"), "소비：100 젬");
  // Written back into the host.
  EXPECT_EQ(furnace().state->dz3, 3);
}

TEST_F(ForgeTest, RefreshesAreFreeWhileAnyIsLeftAndAskForGemsAfter) {
  enterWith(Json::array({piece(1)}));
  openFurnace(forgeState(now(), {{"resettime", 1}}));
  tapShown("btn_newequip");
  EXPECT_EQ(label("lbl_times"), "금일 무료 갱신 횟수： 1");
  tapShown("btn_refresh");
  // The first tab's refresh has no parameters, while the other tabs use resetForgenew2 with their
  // number.
  EXPECT_EQ(params("resetForgenew"), Json::object());
  answer("resetForgenew", Json::array({1, forgeState(now(), {{"resettime", 0}})}));
  EXPECT_EQ(user().ug, 100);  // the free one takes no gems though refreshcost is 20
  EXPECT_EQ(label("lbl_times"), "금일 무료 갱신 횟수： 0");
  tapShown("btn_2");
  tapShown("btn_refresh");
  // The free refreshes are shared between tabs: the one spent on tab 1 leaves none for tab 2, so
  // the press asks first and sends nothing.
  EXPECT_EQ(count("resetForgenew2"), 0u);
  EXPECT_NE(alertText().find("금일의 무료 갱신을 모두 사용하셨습니다.추가 갱신 시, 20젬을 소비합니다."),
            std::string::npos);
  tapAlert("btn_yes");
  EXPECT_EQ(params("resetForgenew2"), Json::array({2}));
  Json offer = piece(31, 3, 5, 4);
  // The offer for tab 2 comes under equip2, here as the bare record without the [1, piece]
  // wrapping.
  answer("resetForgenew2", Json::array({1, forgeState(now(), {{"resettime", 0}, {"equip2", offer}})}));
  EXPECT_EQ(user().ug, 80);
  EXPECT_TRUE(shownMessage("젬 -20"));
  // An equipment offer shows its slot and, being better than the empty helmet slot, the badge;
  // the item offer of tab 1 hides both.
  EXPECT_EQ(label("lbl_type"), "투구");
  EXPECT_NE(shown("Image_new"), nullptr);
  tapShown("btn_1");
  EXPECT_EQ(shown("Image_new"), nullptr);
  EXPECT_EQ(shown("lbl_type"), nullptr);
  // With no refreshcost it is sent at once.
  forging().forgeInfo.refreshcost = 0;
  tapShown("btn_refresh");
  // One request is the free refresh from the start of the test, the other this press, which went
  // out with no free refresh left and no question because the price is 0.
  EXPECT_EQ(count("resetForgenew"), 2u);
}

TEST_F(ForgeTest, AMythicCraftClosesTheFurnaceAndShowsTheNewPiece) {
  enterWith(Json::array({piece(1)}), Json::array({{{"itemid", 8}, {"count", 25000}}}), Json::array(), 57);
  openFurnace(forgeState(now(), {{"forgepoint", 30000}}));
  tapShown("btn_teshu");
  ASSERT_TRUE(dialogOpen("EquipTeshuDazao"));
  EXPECT_EQ(label("lbl_mycredit"), "나의 명성: 25000");
  // This reference is used again after the dialog has closed and reopened, so the test relies on
  // the dialog manager keeping the same object between openings.
  auto& mythic = dynamic_cast<game::EquipTeshuDazao&>(*client->dialogManager().find("EquipTeshuDazao"));
  // A level-57 warrior: per slot the highest model of level 55 for any job or his own.
  ASSERT_FALSE(mythic.equips.empty());
  for (const game::MythicOffer& o : mythic.equips) {
    const game::EquipModel* m = client->configData().equip(o.eid);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->lv, 55) << o.eid;
    EXPECT_TRUE(m->ejob == 0 || m->ejob == 1) << o.eid;
  }
  game::MythicOffer weapon = mythic.equips[0];
  EXPECT_EQ(weapon.slot, 1);
  // The second argument chooses the dual variant. Both cost 20000 furnace points, but a single
  // craft takes 2000 of item 8 and a dual one 20000, and each has its own request name.
  mythic.askCraft(weapon, false);
  EXPECT_NE(alertText().find("신규 신화 제작 시,( 주무기)필요. 2000명성과 20000분해도 소비"),
            std::string::npos);
  tapAlert("btn_cancel");
  mythic.askCraft(weapon, true);
  EXPECT_NE(alertText().find("새로운 듀얼 신화 제작 시,( 주무기)필요. 20000명성과 20000분해도 소비"),
            std::string::npos);
  tapAlert("btn_yes");
  EXPECT_EQ(params("dazaoAdv2Equip"), Json::array({weapon.eid}));
  Json made = with(piece(40, 1, 55, 4), {{"ceid", weapon.eid}, {"advp", 17014}, {"advlv", 1}});
  // The last value is the furnace points spent. They come off the furnace's kept state, 30000 -
  // 20000 = 10000, while item 8 drops from 25000 to 5000.
  answer("dazaoAdv2Equip", Json::array({1, made, 20000}));
  EXPECT_FALSE(dialogOpen("EquipTeshuDazao"));
  EXPECT_FALSE(dialogOpen("EquipRonglian"));
  ASSERT_TRUE(dialogOpen("EquipDetail"));
  EXPECT_EQ(hub().equip.eid, 40);
  EXPECT_TRUE(user().userEquips.count(40));
  EXPECT_EQ(user().userItems[8], 5000);
  EXPECT_EQ(furnace().state->forgepoint, 10000);
  // The kept points are corrected at once for display, yet the state is also marked stale so that
  // the next opening asks the server.
  EXPECT_TRUE(furnace().needRefresh);
  // The list stays as built at the same level, and is built again after a level-up.
  // The smithy is the second host: it opens mythic forging before its own state has come.
  client->dialogManager().closeAllDialog();
  client->dialogManager().showDialog("SmithyStandIn");
  // The first fetch was the furnace's, the second is the smithy's own. It is left unanswered, so
  // the smithy has no state while the mythic dialog is opened from it.
  EXPECT_EQ(count("getForgeInfonew"), 2u);
  game::smithyStandIn(*client).openMythic();
  ASSERT_TRUE(dialogOpen("EquipTeshuDazao"));
  EXPECT_EQ(mythic.equips[0].eid, weapon.eid);
  mythic.askCraft(weapon, false);
  tapAlert("btn_yes");
  answer("dazaoAdvEquip", Json::array({1, with(made, {{"eid", 41}, {"advp", 14}}), 20000}));
  EXPECT_FALSE(game::smithyStandIn(*client).state.has_value());  // nothing adjusted without a state
  // 5000 - 2000: the single craft charges item 8 even though there are no host points to adjust.
  EXPECT_EQ(user().userItems[8], 3000);
  EXPECT_FALSE(dialogOpen("SmithyStandIn"));
  EXPECT_EQ(hub().equip.eid, 41);
  // After a level-up the list is built again.
  user().ulv = 60;
  client->dialogManager().closeAllDialog();
  client->dialogManager().showDialog("SmithyStandIn");
  game::smithyStandIn(*client).openMythic();
  // The dialog remembers the level its list was built for. At 57 the list was reused; at 60 the
  // difference forces a new one with models of level 60.
  EXPECT_EQ(mythic.ulv, 60);
  EXPECT_EQ(client->configData().equip(mythic.equips[0].eid)->lv, 60);
}

TEST_F(ForgeTest, AbsorbingPreviewsTheGoldAndAsksBeforeADualInput) {
  // A target of model level 62 (cfg 14140 is of level 65: 65 counts as 65; 13140 is 60).
  Json target = with(piece(1, 14, 60, 4), {{"ceid", 13140}, {"advp", 47}, {"advlv", 2}, {"advexp", 2}});
  Json a = with(piece(2, 14, 5, 4), {{"advp", 47}, {"advexp", 0}});
  Json b = with(piece(3, 14, 5, 4), {{"advp", 47}, {"advexp", 5}});
  Json c = with(piece(4, 14, 5, 4), {{"advp", 29047}, {"advexp", 99}});
  enterWith(Json::array({target, a, b, c}));
  client->dialogManager().showDialog<game::EquipTunshi>("EquipTunshi", user().userEquips.at(1));
  EXPECT_EQ(shown("lbl_coin"), nullptr);
  EXPECT_EQ(label("lbl_lv"), "신화 등급：Lv 2");
  // advexp is a running total, and the label shows the part within the level. Level 2 starts at 1
  // and level 3 at 4, so a total of 2 reads as 1 of 3.
  EXPECT_EQ(label("lbl_exp"), "경험치：1/3");
  tapShown("btn_do");
  EXPECT_TRUE(shownMessage("흡수할 신화 장비를 선택해주세요."));
  tapShown("btn_auto_select");
  auto& absorb = dynamic_cast<game::EquipTunshi&>(*client->dialogManager().find("EquipTunshi"));
  // Each input gives its advexp plus 1: (0 + 1) + (5 + 1) + (99 + 1) = 107. The automatic choice
  // takes the dual piece as well, which is why the press later asks.
  EXPECT_EQ(absorb.expGain, 107);
  // The preview is 100 gold per point of experience times the square of the target's model level,
  // 60 here: 107 × 100 × 3600 = 38520000.
  EXPECT_EQ(absorb.coinCost, 107LL * 100 * 60 * 60);
  // The gold label is red only below the cost.
  struct Case {
    double gold;
    engine::Color3 color;
  };
  for (const Case& k :
       {Case{107.0 * 100 * 3600 - 1, game::colors::Red}, Case{107.0 * 100 * 3600, game::colors::Green}}) {
    user().ucoin = k.gold;
    // Showing the dialog again with its own target and inputs redraws the label against the new
    // gold without changing the choice.
    absorb.onShow(absorb.equip, absorb.equips);
    EXPECT_EQ(static_cast<ui::Text*>(shown("lbl_coin"))->getTextColor(), k.color) << k.gold;
  }
  tapShown("btn_do");
  EXPECT_NE(alertText().find("흡수할 장비 중 듀얼 신화 장비가 있습니다. 계속 하시겠습니까?"),
            std::string::npos);
  tapAlert("btn_yes");
  EXPECT_EQ(params("upAdvp"), Json::array({1, "2,3,4"}));
  answer("upAdvp", Json::array({1, with(target, {{"advlv", 10}, {"advexp", 109}}), 1000, 15}));
  EXPECT_TRUE(shownMessage("흡수 성공！강화석*15 획득"));
  for (long long eid : {2, 3, 4}) EXPECT_FALSE(user().userEquips.count(eid));
  EXPECT_EQ(user().userEquips.at(1).advlv, 10);
  // The gold taken is the reply's 1000, not the previewed cost. The loop above left the player
  // holding exactly that cost.
  EXPECT_EQ(user().ucoin, 107.0 * 100 * 3600 - 1000);
  EXPECT_EQ(shown("lbl_coin"), nullptr);  // drawn again without inputs
  // The total is now 2 + 107 = 109 and level 10 starts at 81, which leaves 28; the level spans 100
  // - 81 = 19. The count may exceed the span because the level is taken from the reply and not
  // worked out again.
  EXPECT_EQ(label("lbl_exp"), "경험치：28/19");
}

TEST_F(ForgeTest, InheritancePricesFollowTheTableWithTheGuildsCut) {
  Json source = with(piece(1, 14, 60, 4), {{"ceid", 13140}, {"advp", 47}, {"advlv", 5}});
  Json dual = with(piece(2, 14, 60, 4), {{"ceid", 13140}, {"advp", 29047}, {"advlv", 5}});
  Json target = with(piece(3, 14, 70, 3), {{"ceid", 15140}});
  Json low = with(piece(4, 14, 55, 3), {{"ceid", 12140}});
  enterWith(Json::array({source, dual, target, low}));
  client->dialogManager().showDialog<game::EquipChuancheng>("EquipChuancheng", user().userEquips.at(1));
  // The first opening asks for the guild membership; its skill of line 2 cuts 5 percent.
  ASSERT_EQ(count("getMyClub"), 1u);
  answer("getMyClub", Json::array({1, {{"cid", 1}, {"cskill2", 105}}, {{"cid", 1}}}));
  EXPECT_EQ(label("lbl_coin"), "필요 금화：--");
  EXPECT_EQ(shown("img_light"), nullptr);
  tapShown("btn_do");
  EXPECT_TRUE(shownMessage("어떤 장비를 계승할 지 선택해주세요."));
  auto& inherit = dynamic_cast<game::EquipChuancheng&>(*client->dialogManager().find("EquipChuancheng"));
  // The raise grows with the difference of the squared model levels: (4900 - 3600) × 25 = 32500. A
  // single source then costs (10000 + 100 × 32500) × 0.95 = 3097000 gold.
  const long long raise = (70 * 70 - 60 * 60) * 25;
  struct Case {
    long long src, tgt, price;
  };
  // The last two cases go from level 60 down to a level 55 target. The raise counts as 0 there,
  // not as a negative amount, so the base price less 5 percent remains: 9500 for a single source
  // and 76000 for a dual one.
  for (const Case& k : {Case{1, 3, (10000 + 100 * raise) * 95 / 100},
                        Case{2, 3, (80000 + 140 * raise) * 95 / 100}, Case{1, 4, 9500}, Case{2, 4, 76000}}) {
    inherit.onShow(user().userEquips.at(k.src), user().userEquips.at(k.tgt));
    EXPECT_EQ(inherit.coinCost, k.price) << k.src << "->" << k.tgt;
    EXPECT_NE(shown("img_light"), nullptr);
  }
  // The loop ended on the dual source 2 with target 4, so the label lists two properties, and the
  // press below sends that same pair, source first.
  EXPECT_EQ(label("lbl_adv"), "계승 속성：기절 저항 +1.5%\n대지 피해 +100");
  // A refusal still closes the dialog and empties the picker's choice.
  picker().selectedEquipSet[4] = true;
  tapShown("btn_do");
  EXPECT_EQ(params("transAdvp"), Json::array({2, 4}));
  answer("transAdvp", Json::array({0, "금화가 부족합니다."}));
  EXPECT_TRUE(shownMessage("계승 실패：금화가 부족합니다."));
  EXPECT_FALSE(dialogOpen("EquipChuancheng"));
  EXPECT_TRUE(picker().selectedEquipSet.empty());
  // The membership is asked for once, not at every opening.
  size_t asked = count("getMyClub");
  client->dialogManager().showDialog<game::EquipChuancheng>("EquipChuancheng", user().userEquips.at(1));
  EXPECT_EQ(count("getMyClub"), asked);
}

TEST_F(ForgeTest, SetCraftingPicksTheCandidateShowsTheLinesAndPreviewsTheEthers) {
  auto dualAt = [](long long eid, int etype, int lv, int advlv, double advexp, int ceid) {
    return with(piece(eid, etype, lv, 4),
                {{"ceid", ceid}, {"advp", 39037}, {"advlv", advlv}, {"advexp", advexp}});
  };
  // Pieces 1 to 3 compete for the belt slot. Piece 3 is of level 119 and is passed over although
  // its mythic level is no higher than piece 2's; piece 4 is a finished set helmet, which counts
  // as owned.
  Json equips =
      Json::array({dualAt(1, 6, 120, 18, 600, 25060), dualAt(2, 6, 120, 15, 575, 25060),
                   dualAt(3, 6, 119, 15, 0, 24060), with(dualAt(4, 3, 120, 20, 0, 25030), {{"issuit", 1}})});
  Json items = Json::array(
      {{{"itemid", 71}, {"count", 0}}, {{"itemid", 79}, {"count", 2}}, {{"itemid", 78}, {"count", 300}}});
  enterWith(equips, items, Json::array(), 120);
  user().senior = 4;
  user().ug = 199;
  client->dialogManager().showDialog<game::EquipSuit>("EquipSuit");
  auto& suit = dynamic_cast<game::EquipSuit&>(*client->dialogManager().find("EquipSuit"));
  ASSERT_TRUE(suit.scan.ownEquip.count(6));
  EXPECT_EQ(suit.scan.ownEquip.at(6).eid, 2);  // the lower mythic level
  EXPECT_EQ(label("lb_1_0"), "1/1");
  EXPECT_EQ(label("lb_3_0"), "2/3");
  EXPECT_EQ(label("lb_4_0"), "300/300");
  // The player has 2 of the 3 needed of one material, and the craft can still go ahead for 200
  // gems. With 199 gems the first press is therefore refused for gems, not for materials.
  EXPECT_EQ(label("lbm_ug_1"), "200");
  EXPECT_NE(textUnder(*shown("pnl_equip_props")).find("광폭세트장비"), std::string::npos);
  EXPECT_NE(textUnder(*shown("pnl_2")).find("무한의 심연 80층 BOSS드랍"), std::string::npos);
  EXPECT_NE(shown("img5"), nullptr);  // the owned helmet's mark
  EXPECT_EQ(shown("img1"), nullptr);
  tapShown("btn_do");
  EXPECT_TRUE(shownMessage("젬 부족"));
  user().ug = 500;
  tapShown("item_img_0_3");  // gloves: no candidate
  tapShown("btn_do");
  EXPECT_TRUE(shownMessage("재료부족"));
  tapShown("item_img_0_1");
  tapShown("btn_do");
  ASSERT_TRUE(dialogOpen("EquipSuitOk"));
  EXPECT_NE(textUnder(*shown("pnl_equip_props")).find("광폭벨트"), std::string::npos);
  // The preview is worked out from the candidate's experience of 575. The reply below leaves 275,
  // so 300 are given up, 100 for each of the three ethers.
  EXPECT_NE(textUnder(*shown("pnl_num")).find("3개 신화 에테르"), std::string::npos);
  tapShown("btn_ok");
  EXPECT_EQ(params("setEquipSuit"), Json::array({2}));
  Json ether = with(piece(9, 6, 120, 4), {{"ceid", 25060}, {"advp", 37}, {"advexp", 99}});
  // The reply brings the changed piece, the costs and the returned ethers. Item 2 among the costs
  // stands for gems, so 200 come off the player's gems: 500 - 200 = 300.
  answer("setEquipSuit",
         Json::array({1, with(equips[1], {{"issuit", 1}, {"advexp", 275}}),
                      Json::array({{{"itemid", 2}, {"count", 200}}, {{"itemid", 79}, {"count", 2}}}),
                      Json::array({ether})}));
  EXPECT_TRUE(shownMessage("세트제조 성공"));
  EXPECT_TRUE(shownMessage(" -젬*200"));
  EXPECT_TRUE(shownMessage("획득 장비 : "));
  EXPECT_EQ(user().ug, 300);
  EXPECT_TRUE(user().userEquips.count(9));
  EXPECT_NE(shown("img1"), nullptr);  // the belt is owned now, the other belt the candidate
  // Piece 2 is now a set piece and no longer a candidate, so the scan moves on to piece 1 despite
  // its higher mythic level. The selected slot stays the belt.
  EXPECT_EQ(suit.scan.ownEquip.at(6).eid, 1);
  EXPECT_EQ(suit.choose_, 1);
}

// The button passes three gates in turn: level 120, then the unseen guide, then a chosen class.
// Each press here stops at the next gate until the last one opens the set dialog.
TEST_F(ForgeTest, TheSetButtonWaitsForLevelHintAndClass) {
  guideCounts = {{"suit", 0}};
  enterWith(Json::array({piece(1)}), Json::array(), Json::array(), 119);
  openFurnace(forgeState(now()));
  tapShown("btn_suit");
  EXPECT_TRUE(shownMessage("세트제조 시스템 120레벨 개방"));
  client->dialogManager().closeAllDialog();
  user().ulv = 120;
  openFurnace(nullptr);
  EXPECT_TRUE(furnace().checkGuideIcon("suit"));
  tapShown("btn_suit");
  EXPECT_EQ(params("viewGuide"), Json::array({"suit"}));
  answer("viewGuide", Json::array({1, 1}));
  EXPECT_TRUE(dialogOpen("Guide"));
  // The press that shows the guide does nothing else: the furnace stays open beneath it, and the
  // player has to press again to go on.
  EXPECT_TRUE(dialogOpen("EquipRonglian"));
  client->dialogManager().closeDialog(*client->dialogManager().find("Guide"));
  tapShown("btn_suit");
  // The furnace closes before the class is checked, so a player without a class ends up with the
  // message and no furnace; that is why it is opened again below.
  EXPECT_FALSE(dialogOpen("EquipRonglian"));
  EXPECT_TRUE(shownMessage("먼저 직업승급을 해주세요"));
  user().senior = 5;
  openFurnace(nullptr);
  tapShown("btn_suit");
  EXPECT_TRUE(dialogOpen("EquipSuit"));
}

}  // namespace

namespace {

TEST_F(ForgeTest, TheSetDialogsSourcesLeadToTheAbyssAndTheStageMap) {
  enterWith(Json::array({piece(1)}), Json::array(), Json::array(), 49);
  user().senior = 4;
  client->dialogManager().showDialog<game::EquipSuit>("EquipSuit");
  tapShown("btn_1");
  // The set dialog closes even when the level turns the player away, and the refusal is local: no
  // record is requested.
  EXPECT_FALSE(dialogOpen("EquipSuit"));
  EXPECT_TRUE(shownMessage("50레벨 개방"));
  EXPECT_EQ(count("getMyPvaInfo"), 0u);
  user().ulv = 120;
  client->dialogManager().showDialog<game::EquipSuit>("EquipSuit");
  tapShown("btn_1");
  ASSERT_EQ(count("getMyPvaInfo"), 1u);
  answer("getMyPvaInfo", Json::array({1, {{"level", 80}, {"num", 3}}}));
  // The screen changes when the record arrives, not on the press, since the abyss is entered with
  // the level and count from the reply.
  EXPECT_EQ(game().getCurUIName(), "AbyssUI");
  client->dialogManager().showDialog<game::EquipSuit>("EquipSuit");
  tapShown("btn_3");
  EXPECT_FALSE(dialogOpen("EquipSuit"));
  EXPECT_EQ(game().getCurUIName(), "mapUI");
  // A refused record stays where the player is.
  client->dialogManager().showDialog<game::EquipSuit>("EquipSuit");
  tapShown("btn_1");
  answer("getMyPvaInfo", Json::array({0, "점검 중"}));
  EXPECT_TRUE(shownMessage("점검 중"));
  EXPECT_EQ(game().getCurUIName(), "mapUI");
}

}  // namespace

namespace {

TEST(ForgeReplies, TheStateIsReadFromNumbersOrTextsAndItsCountsAreNeverNegative) {
  game::ForgeInfo f = game::readForgeInfo(Json{{"forgepoint", "1200"},
                                               {"forgets", 5},
                                               {"resettime", -3},
                                               {"dz3", "-1"},
                                               {"type", "equip"},
                                               {"equip", Json::array({1, piece(7)})},
                                               {"equip2", "none"}});
  EXPECT_EQ(f.forgepoint, 1200);
  EXPECT_EQ(f.resettime, 0);
  EXPECT_EQ(f.dz3, 0);
  // The wrapped form [1, piece] has to yield the record just as a bare one does, while a text in
  // its place, as in equip2, means no offer and is not an error.
  ASSERT_TRUE(f.equip.has_value());
  EXPECT_EQ(f.equip->eid, 7);
  EXPECT_FALSE(f.equip2.has_value());
  // The reader itself throws when the state is not an object. decodeReply turns such a failure
  // into an ordinary error text, which the last checks rely on.
  EXPECT_THROW(game::readForgeInfo(Json::array()), game::ReplyShapeError);
  // A refusal and a success of the wrong shape: never a crash.
  EXPECT_FALSE(game::decodeReply("getForgeInfonew", game::forgeInfoReply(), Json::array({0, "점검 중"})));
  EXPECT_EQ(game::decodeReply("getForgeInfonew", game::forgeInfoReply(), Json::array({1, "x"})).text(),
            "서버 오류");
  EXPECT_EQ(game::decodeReply("upAdvp", game::absorbReply(), Json::array({1, 5, 0, 0})).text(), "서버 오류");
}

}  // namespace

}  // namespace forge_test
