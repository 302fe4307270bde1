// The lucky number through the registered dialog and its shipped layout: the
// free picks by VIP level, the picking and claim boards by the thresholds, the
// pick's number turns, the paid pick and the claim; then the local server's
// picks, phases and top three.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/events/act_lucky.h"
#include "ui/image_view.h"
#include "util/clock.h"

namespace act_roulette_lucky_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// The dialog tests open the lucky number screen with a canned state and compare its cards, labels
// and colours with what that state calls for. v1 holds the day's picks, v2 the lucky numbers hit
// and v4 the phases already claimed; v2 against the threshold that v4 selects decides between the
// picking board and the claim board. Clicks then send a pick or a claim, and the reply's new state
// moves the board on. The last tests put the same picks and claims to a local server, which draws
// the numbers itself.
class Lucky : public EventsTest {
 protected:
  // Not a pure check: a loading alert on top is closed first, since it would hide the question.
  // The alert must also still be attached to the scene, so that one already closed doesn't count.
  bool asking(const std::string& t) {
    if (dynamic_cast<game::LoadingAlert*>(client->alertManager().curAlert()))
      client->alertManager().closeAlert();
    auto* a = client->alertManager().curAlert();
    return a && a->root && a->root->getParent() && textUnder(*a->root).find(t) != std::string::npos;
  }
  static Json state(int v1, int v2, int v4, int v5 = 0) {
    return {{"v1", v1}, {"v2", v2}, {"v4", v4}, {"v5", v5}};
  }
  // Shows the dialog and answers its request at once, with 7 as the lucky number. What the labels
  // take from the user, such as the VIP level, must be set before this call.
  game::Activity19& open(const Json& st, Json players = Json::array(),
                         const Json& thresholds = Json::array({5, 10, 15})) {
    auto& d = client->dialogManager().showDialog<game::Activity19>("Activity19");
    Json gifts = Json::array(
        {{{"itemid", 2}, {"count", 500}}, {{"itemid", 2}, {"count", 300}}, {{"itemid", 2}, {"count", 100}}});
    answer("getAct19Info",
           Json::array({1, 7, st, "남은 기간 2일", players, gifts, thresholds}));
    return d;
  }
  ui::Button* card(game::DialogModule& d, int k) { return in<ui::Button>(d, "btn" + std::to_string(k)); }
};

TEST_F(Lucky, FreePicksFollowTheVipLevel) {
  // The listed values fit 3 + (vip + 1) / 2 in whole numbers: level 2 gives 3 + 1 = 4 and level 10
  // gives 3 + 5 = 8.
  for (auto [vip, picks] : {std::pair{0, 3}, {1, 4}, {2, 4}, {3, 5}, {4, 5}, {10, 8}})
    EXPECT_EQ(game::Activity19::freePicks(vip), picks) << vip;
  client->user().vip = 10;
  auto& d = open(state(2, 0, 0));
  // Two of the eight picks are used, which leaves 6, and the 5 is the part of the eight that comes
  // from the VIP level.
  EXPECT_EQ(text(d.ui.get(), "lbl_Freenum"), "무료  횟수：6/8(VIP 증정 횟수：5)");
  EXPECT_EQ(text(d.ui.get(), "lbl_state"), "（이번 회 무료）");
  EXPECT_EQ(text(d.ui.get(), "lbl_lucknum"), "행운의 숫자*7");
  EXPECT_EQ(text(d.ui.get(), "lbl_rang_time"), "남은 기간 2일");
}

TEST_F(Lucky, TheBoardFollowsThePhases) {
  // The last two cases both read (0/15) yet differ in board: 15 has reached the third threshold
  // and wraps to 0 in the label, while 0 has reached nothing.
  const struct {
    Json st;
    bool claim;
    const char* middle;
    const char* num;
  } cases[] = {
      {state(0, 4, 0), false, "res/ui/img_activity/images_22_02.png", "(4/5)"},
      {state(0, 5, 0), true, "res/ui/img_activity/images_22_04.png", "(5/5)"},
      {state(0, 15, 2), true, "res/ui/img_activity/images_22_06.png", "(0/15)"},
      {state(0, 0, 2), false, "res/ui/img_activity/images_22_02.png", "(0/15)"},
  };
  for (const auto& c : cases) {
    auto& d = open(c.st);
    EXPECT_EQ(card(d, 5)->getTextureNormal(), c.middle) << c.st.dump();
    EXPECT_EQ(text(d.ui.get(), "lbl_num"), c.num) << c.st.dump();
    EXPECT_EQ(card(d, 1)->isTouchEnabled(), !c.claim);
    // On a claim board this holds the number of phases claimed so far, which points at the one to
    // claim; 7 stands for the picking board.
    EXPECT_EQ(d.Clasestate, c.claim ? static_cast<int>(c.st["v4"]) : 7);
    client->dialogManager().closeAllDialog();
    frame();
  }
  // The count in the cycle is taken modulo the server's third threshold, whatever it is.
  const struct {
    // v4 selects the number after the slash and the third threshold is the modulus: 23 % 20 = 3 is
    // shown against 5, and 12 % 12 = 0 against 8. A third threshold of 0 must not be divided by.
    Json st, thresholds;
    const char* num;
  } cycles[] = {
      {state(0, 17, 2), Json::array({5, 10, 20}), "(17/20)"},
      {state(0, 23, 0), Json::array({5, 10, 20}), "(3/5)"},
      {state(0, 12, 1), Json::array({4, 8, 12}), "(0/8)"},
      {state(0, 9, 1), Json::array({5, 10, 0}), "(0/10)"},  // no cycle: nothing to count in
  };
  for (const auto& c : cycles) {
    auto& d = open(c.st, Json::array(), c.thresholds);
    EXPECT_EQ(text(d.ui.get(), "lbl_num"), c.num) << c.st.dump() << " " << c.thresholds.dump();
    client->dialogManager().closeAllDialog();
    frame();
  }
  // With v4 at 3 all three phases are claimed, and v5 supplies the number in the text.
  auto& d = open(state(0, 3, 3, 12));
  EXPECT_EQ(text(d.ui.get(), "lbl_nobilitynum"), "12번째 고귀한 솔로가 되었습니다.");
  EXPECT_EQ(in<ui::Text>(d, "lbl_phase1")->getTextColor(), (engine::Color3{0, 255, 0}));
  EXPECT_EQ(in<ui::Text>(d, "lbl_phase3")->getTextColor(), (engine::Color3{255, 215, 0}));
}

TEST_F(Lucky, TwoTopPlayersHideThePlaceOfTheThird) {
  Json players = Json::array({{{"ujob", 1}, {"sex", 1}, {"uname", "가"}, {"v6", 9}},
                              {{"ujob", 2}, {"sex", 2}, {"uname", "나"}, {"v6", 4}}});
  auto& d = open(state(0, 0, 0), players);
  EXPECT_EQ(text(d.ui.get(), "lbl_playername2"), "나");
  EXPECT_EQ(text(d.ui.get(), "lbl_playernum1"), "9");
  EXPECT_EQ(in<ui::ImageView>(d, "Img_playersex1")->getTexture(), "res/ui/images/img_284.png");
  EXPECT_EQ(text(d.ui.get(), "lbl_gift1"), "젬500");
  EXPECT_TRUE(in(d, "lbl_playername2")->isVisible());
  // With two entries, the third place has to be hidden, or it would show a player who isn't there.
  EXPECT_FALSE(in(d, "lbl_playername3")->isVisible());
  EXPECT_FALSE(in(d, "img_player3")->isVisible());
}

TEST_F(Lucky, APaidPickTurnsTheNumbersAndEndsBackOnThePickingBoard) {
  client->user().vip = 2;
  client->user().ug = 100;
  // VIP 2 has four free picks and six are already made, so this one costs gems and asks first.
  auto& d = open(state(6, 1, 0));
  EXPECT_EQ(text(d.ui.get(), "lbl_state"), "(50젬 소비)");
  click(card(d, 2));
  EXPECT_TRUE(asking("번호 선택 시，50젬 소비"));
  yes();
  ASSERT_EQ(count("getAct19One"), 1u);
  EXPECT_EQ(params("getAct19One"), Json::array({2}));
  // The cards are off from the moment the pick is sent, so a second one can't go out before the
  // reply.
  EXPECT_FALSE(card(d, 4)->isTouchEnabled());
  // The six numbers belong to the cards in order, so card 2 turns up 7 and card 4 turns up 9.
  // After them come the lucky number, the prizes and the new state.
  answer("getAct19One", Json::array({1, Json::array({3, 7, 1, 9, 2, 5}), 7,
                                     Json::array({{{"itemid", 3}, {"count", 20}}}), state(7, 2, 0, 8)}));
  // The reply carries no gem total; the client takes the 50 off its own count.
  EXPECT_EQ(client->user().ug, 50);
  EXPECT_TRUE(shownMessage("강화석"));
  EXPECT_EQ(card(d, 2)->getTextureNormal(), "res/ui/img_activity/images_22_03.png");
  EXPECT_FALSE(in(d, "btn_close")->isTouchEnabled());
  // The turns run on time: after 0.45 seconds the numbers are face up, and after 1.55 seconds in
  // all the picking board is back and can be clicked.
  run(0.45);
  EXPECT_EQ(card(d, 2)->getTitleText(), "7");
  EXPECT_EQ(card(d, 4)->getTitleText(), "9");
  EXPECT_FALSE(card(d, 1)->isTouchEnabled()) << "no second pick during the turns";
  run(1.1);
  EXPECT_EQ(card(d, 2)->getTitleText(), "");
  EXPECT_EQ(card(d, 2)->getTextureNormal(), "res/ui/img_activity/images_22_02.png");
  EXPECT_TRUE(card(d, 1)->isTouchEnabled());
  EXPECT_TRUE(in(d, "btn_close")->isTouchEnabled());
  EXPECT_TRUE(in(d, "Img_luck3")->isVisible());
  EXPECT_EQ(text(d.ui.get(), "lbl_num"), "(2/5)");
}

TEST_F(Lucky, APickReachingAPhaseEndsOnTheClaimBoardWhoseMiddleCardClaims) {
  // One hit short of the first threshold, with no picks made today, so the pick is free and goes
  // out without a question.
  auto& d = open(state(0, 4, 0));
  click(card(d, 1));
  answer("getAct19One", Json::array({1, Json::array({7, 1, 1, 1, 1, 1}), 7, Json::array(), state(1, 5, 0)}));
  run(0.45);
  EXPECT_EQ(card(d, 1)->getTitleText(), "") << "no numbers when a phase is reached";
  run(1.1);
  EXPECT_EQ(card(d, 5)->getTextureNormal(), "res/ui/img_activity/images_22_04.png");
  EXPECT_EQ(card(d, 1)->getTextureNormal(), "res/ui/img_activity/images_22_07.png");
  EXPECT_FALSE(card(d, 1)->isTouchEnabled());
  EXPECT_TRUE(card(d, 5)->isTouchEnabled());
  click(card(d, 5));
  ASSERT_EQ(count("getact19LevelReward"), 1u);
  // v2 stays at 5 while v4 rises to 1, so the next threshold is 10 and the picking board returns.
  answer("getact19LevelReward",
         Json::array({1, Json::array({{{"itemid", 11}, {"count", 2}}}), state(1, 5, 1)}));
  EXPECT_TRUE(shownMessage("BOSS 도전권"));
  EXPECT_EQ(d.Clasestate, 7);
  EXPECT_TRUE(card(d, 1)->isTouchEnabled());
  EXPECT_EQ(in<ui::Text>(d, "lbl_phase1")->getTextColor(), (engine::Color3{0, 255, 0}));
}

// Runs the server on a manual clock with one hero. Its thresholds are 5, 10 and 20, not the 5, 10
// and 15 that the dialog tests use by default.
class LuckyCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = dstest::memoryOptions();
    o.clock = &clock;
    startWith(o);
    s = dstest::heroSession(port, "lucky", "행운왕");
  }
  Json call(const std::string& func, const Json& params = Json::array()) {
    return dstest::playerCommand(port, s, func, params)[1];
  }
  void set(const char* k, double v) {
    server->state().updatePlayer(s.uid, [&](Json& r) { r[k] = v; });
  }
  double get(const char* k) { return util::toNumber((*server->state().player(s.uid))[k]); }
  util::ManualClock clock;
  dstest::Session s;
};

TEST_F(LuckyCommands, FreePicksThenGemsAndThePhaseRewardWhenReached) {
  set("vip", 0);
  set("ug", 100000);
  Json info = call("getAct19Info");
  ASSERT_EQ(info[0], 1);
  EXPECT_EQ(info[6], Json::array({5, 10, 20}));
  const long long lucky = util::toInt(info[1]);
  // There are six cards, so 7 is out of range; the refusal must not use up a free pick, as the gem
  // check below counts from zero.
  EXPECT_EQ(call("getAct19One", Json::array({7})), Json::array({0, "카드를 다시 선택하세요."}));
  EXPECT_EQ(call("getact19LevelReward"), Json::array({0, "아직 단계 보상을 받을 수 없습니다."}));
  Json st;
  int picks = 0;
  // How many picks it takes to reach the phase is chance, so the loop runs until the server
  // demands the claim. The bound of 200 keeps it from running on for ever.
  while (picks < 200) {
    Json r = call("getAct19One", Json::array({3}));
    if (r[0] != 1) {
      EXPECT_EQ(r, Json::array({0, "단계 보상을 먼저 수령하세요."}));
      break;
    }
    ++picks;
    ASSERT_EQ(r[1].size(), 6u);
    EXPECT_EQ(r[2], lucky);
    st = r[4];
    // After 3 picks the balance is still 100000, after 5 it is 99900. Even 200 picks would cost
    // 9850, so the gems can't run out first.
    EXPECT_EQ(get("ug"), 100000 - 50 * std::max(0, picks - 3)) << "three free picks at VIP 0";
  }
  ASSERT_EQ(st["v2"], 5) << "a claim board at the first threshold";
  Json claim = call("getact19LevelReward");
  ASSERT_EQ(claim[0], 1);
  EXPECT_EQ(claim[1], Json::array({{{"itemid", 11}, {"count", 2}}}));
  EXPECT_EQ(claim[2]["v4"], 1);
  // With one phase claimed the next threshold is 10, and 5 hits don't reach it.
  EXPECT_EQ(call("getact19LevelReward"), Json::array({0, "아직 단계 보상을 받을 수 없습니다."}));
  info = call("getAct19Info");
  ASSERT_EQ(info[4].size(), 1u);
  EXPECT_EQ(info[4][0]["uname"], "행운왕");
  // The ranking shows the 5 hits, not the number of picks made.
  EXPECT_EQ(info[4][0]["v6"], 5);
  clock.advanceBy(86400);
  EXPECT_EQ(call("getAct19Info")[2]["v1"], 0) << "picks renewed each day";
}

}  // namespace

}  // namespace act_roulette_lucky_test
