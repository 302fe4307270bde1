// The festival collections: the holiday foods and the national-day
// collectibles with their detail sheet, through the registered dialogs and
// their shipped layouts; then the local server's rules for the same commands.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/events/act_festival.h"
#include "game/events/activity_list.h"
#include "ui/button.h"
#include "util/clock.h"

namespace act_festival_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// Plays the festival dialogs against replies the test writes by hand, then checks the local
// server's handling of the same commands on a clock the test moves. In the dialog tests a shown
// dialog sends its info request, the test answers it and reads labels, colours and buttons, and a
// click sends the next request to be answered. The order matters, because a reply can only be
// given to a request already sent. The holiday, national-day and pumpkin dialogs share one detail
// sheet, so several tests check that it takes its texts, buttons and closing rule from the dialog
// that opened it.
class Festival : public EventsTest {
 protected:
  // Looks the sheet up afresh at each call and yields null once it is closed, so a test can use it
  // both to reach the sheet and to check that it has gone. No pointer to it has to be kept across
  // a close.
  game::Chihuoitem* sheet() {
    auto* d = client->dialogManager().find("Chihuoitem");
    return d && d->isOpen() ? dynamic_cast<game::Chihuoitem*>(d) : nullptr;
  }
  bool visible(engine::Node* root, const std::string& name) { return in(root, name)->isVisible(); }
};

TEST_F(Festival, CountsAreShownTwiceInGreenOrRed) {
  auto& d = client->dialogManager().showDialog<game::Activity6>("Activity6");
  ASSERT_EQ(count("getChihuoInfo"), 1u);
  // The five counts fill two rows of labels: label n and label n + 5 show the same kind. The fifth
  // count, 3, gives "3/1" on labels 5 and 10. The need is 1, and a count equal to it, as for kind
  // 3, is already green.
  answer("getChihuoInfo", Json::array({1, Json::array({0, 2, 1, 0, 3}), "이벤트 남은 기간: 3일"}));
  EXPECT_EQ(text(d.ui.get(), "Label_209"), "이벤트 남은 기간: 3일");
  const engine::Color3 green{0, 255, 0}, red{255, 0, 0};
  const struct {
    int label;
    const char* text;
    engine::Color3 colour;
  } cases[] = {{1, "0/1", red}, {6, "0/1", red}, {2, "2/1", green}, {7, "2/1", green}, {3, "1/1", green},
               {4, "0/1", red}, {9, "0/1", red}, {5, "3/1", green}, {10, "3/1", green}};
  for (const auto& c : cases) {
    auto* l = in<ui::Text>(d, "lbl_chihuo" + std::to_string(c.label));
    EXPECT_EQ(l->getString(), c.text) << c.label;
    EXPECT_EQ(l->getTextColor(), c.colour) << c.label;
  }
  // A refusal shows its text and keeps the counts.
  d.onShow();
  answer("getChihuoInfo", Json::array({0, "이벤트 기간이 아닙니다."}));
  EXPECT_TRUE(shownMessage("이벤트 기간이 아닙니다."));
  // Index 4 is the fifth kind, still 3 from the first reply: the refusal carries a text where the
  // list would be, and the stored counts must not be overwritten by it.
  EXPECT_EQ(d.counts[4], 3);
}

// The first element of the reply decides the case: only 1 is followed by a reward list, while 2
// comes with a text. The refusal leaves the stones and the number of info requests as they were.
// The success adds 300 to item 3 and sends the second info request, since the combination has
// changed the counts on the server.
TEST_F(Festival, ACombinationGrantsOnlyOnSuccessAndAsksForTheCountsAgain) {
  auto& d = client->dialogManager().showDialog<game::Activity8>("Activity8");
  answer("getGuoqingInfo", Json::array({1, Json::array({1, 1, 1, 1, 1}), ""}));
  const double stones = client->user().userItems[3];
  click(in(d, "btn_change3"));
  ASSERT_EQ(count("getGuoqingComb"), 1u);
  EXPECT_EQ(params("getGuoqingComb"), Json::array({3}));
  // Another code than success is no reward list.
  answer("getGuoqingComb", Json::array({2, "수집품이 부족합니다."}));
  EXPECT_TRUE(shownMessage("수집품이 부족합니다."));
  EXPECT_EQ(client->user().userItems[3], stones);
  EXPECT_EQ(count("getGuoqingInfo"), 1u);
  click(in(d, "btn_change3"));
  answer("getGuoqingComb", Json::array({1, Json::array({{{"itemid", 3}, {"count", 300}}})}));
  EXPECT_EQ(client->user().userItems[3], stones + 300);
  EXPECT_EQ(count("getGuoqingInfo"), 2u) << "shown again";
}

// Buttons 1 to 5 and 6 to 10 stand for the same five kinds, so button 7 opens kind 2 and button 10
// kind 5. The sheet has two hand-in buttons and shows one of them: btn_one when opened from
// Activity6, btn_one_1 from Activity8.
TEST_F(Festival, TheSheetNamesTheKindOfItsButton) {
  auto& six = client->dialogManager().showDialog<game::Activity6>("Activity6");
  answer("getChihuoInfo", Json::array({1, Json::array({1, 1, 1, 1, 1}), ""}));
  const struct {
    int button, kind;
    const char* text;
  } cases[] = {{7, 2, "전을 제출하면，\n금화*50000의 보상 획득"},
               {8, 3, "조기을 제출하면，\n명성*200의 보상 획득"},
               {1, 1, "송편을 제출하면，\n금화*50000의 보상 획득"},
               {10, 5, "갈비찜을 제출하면，\n명성*200의 보상 획득"}};
  // The sheet is opened and closed once per case from the same dialog, so each round also shows
  // that the kind and the text of the round before do not linger.
  for (const auto& c : cases) {
    click(in(six, "btn_chihuo" + std::to_string(c.button)));
    game::Chihuoitem* s = sheet();
    ASSERT_NE(s, nullptr) << c.button;
    EXPECT_EQ(s->type, c.kind);
    EXPECT_EQ(text(s->ui.get(), "lbl_title"), "상세 정보");
    EXPECT_NE(textUnder(*in(*s, "pnl_info")).find(c.text), std::string::npos) << c.button;
    EXPECT_TRUE(visible(s->ui.get(), "btn_one"));
    EXPECT_FALSE(visible(s->ui.get(), "btn_one_1"));
    click(in(*s, "btn_close1"));
    EXPECT_EQ(sheet(), nullptr);
  }
  client->dialogManager().closeAllDialog();
  frame();
  // From the national-day event, then from the holiday one: each sheet has its own names.
  auto& eight = client->dialogManager().showDialog<game::Activity8>("Activity8");
  // This dialog's info request has not been answered, and the sheet opens all the same: its names
  // and rewards do not depend on the counts.
  click(in(eight, "btn_chihuo5"));
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(text(sheet()->ui.get(), "lbl_title"), "건국기념일 상세정보");
  EXPECT_NE(textUnder(*in(*sheet(), "pnl_info")).find("재밌으시죠~~수집하셔서，보석 주머니*5의 보상을 획득합니다."),
            std::string::npos);
  EXPECT_TRUE(visible(sheet()->ui.get(), "btn_one_1"));
  EXPECT_FALSE(visible(sheet()->ui.get(), "btn_one"));
  client->dialogManager().closeAllDialog();
  frame();
  auto& again = client->dialogManager().showDialog<game::Activity6>("Activity6");
  click(in(again, "btn_chihuo1"));
  // The sheet was last filled with the national-day names, so finding the holiday name here proves
  // that the texts are chosen again at each opening.
  EXPECT_NE(textUnder(*in(*sheet(), "pnl_info")).find("송편"), std::string::npos);
}

// The two events differ after a success: the holiday sheet closes, while the national-day sheet
// stays open for another hand-in. They agree on the rest: the counts are asked for again after a
// success and not after a refusal, and either sheet survives a refusal.
TEST_F(Festival, TheSheetsCloseOnlyAfterASuccessfulHandIn) {
  auto& six = client->dialogManager().showDialog<game::Activity6>("Activity6");
  answer("getChihuoInfo", Json::array({1, Json::array({1, 1, 1, 1, 1}), ""}));
  click(in(six, "btn_chihuo2"));
  click(in(*sheet(), "btn_one"));
  ASSERT_EQ(count("getChihuoReward"), 1u);
  EXPECT_EQ(params("getChihuoReward"), Json::array({2}));
  EXPECT_NE(sheet(), nullptr) << "open while the hand-in is under way";
  EXPECT_EQ(count("getChihuoInfo"), 1u) << "no redraw before the reply";
  // Taken before any reply, so that it serves both checks: unchanged after the refusal, and 50000
  // higher after the success, where item 1 is credited to ucoin.
  const double coins = client->user().ucoin;
  // A refusal shows its text and changes nothing: the sheet stays, the counts are not asked again.
  answer("getChihuoReward", Json::array({0, "수집품이 부족합니다."}));
  EXPECT_TRUE(shownMessage("수집품이 부족합니다."));
  EXPECT_NE(sheet(), nullptr) << "a refusal keeps the holiday sheet";
  EXPECT_EQ(count("getChihuoInfo"), 1u);
  EXPECT_EQ(client->user().ucoin, coins);
  // A success grants, closes the sheet and redraws the event dialog.
  click(in(*sheet(), "btn_one"));
  ASSERT_EQ(count("getChihuoReward"), 2u);
  answer("getChihuoReward", Json::array({1, Json::array({{{"itemid", 1}, {"count", 50000}}})}));
  EXPECT_EQ(client->user().ucoin, coins + 50000);
  EXPECT_EQ(sheet(), nullptr) << "closed after the success";
  EXPECT_EQ(count("getChihuoInfo"), 2u) << "the counts asked for once the hand-in is done";
  client->dialogManager().closeAllDialog();
  frame();

  auto& eight = client->dialogManager().showDialog<game::Activity8>("Activity8");
  answer("getGuoqingInfo", Json::array({1, Json::array({0, 0, 1, 0, 0}), ""}));
  // Button 3 gives kind 3, the one kind in stock in the reply above, and the kind is the command's
  // only parameter.
  click(in(eight, "btn_chihuo3"));
  click(in(*sheet(), "btn_one_1"));
  ASSERT_EQ(count("getGuoqingReward"), 1u);
  EXPECT_EQ(params("getGuoqingReward"), Json::array({3}));
  ASSERT_NE(sheet(), nullptr);
  EXPECT_EQ(count("getGuoqingInfo"), 1u);
  answer("getGuoqingReward", Json::array({1, Json::array({{{"itemid", 12}, {"count", 5}}})}));
  EXPECT_NE(sheet(), nullptr) << "the sheet stays";
  EXPECT_EQ(count("getGuoqingInfo"), 2u);
  click(in(*sheet(), "btn_one_1"));
  answer("getGuoqingReward", Json::array({0, "수집품이 부족합니다."}));
  EXPECT_TRUE(shownMessage("수집품이 부족합니다."));
  EXPECT_NE(sheet(), nullptr) << "a refusal keeps the national sheet";
  EXPECT_EQ(count("getGuoqingInfo"), 2u) << "nothing redrawn on a refusal";
}

// The reply lists minions, chiefs, summons, candies and the least fame of a summon, in that order.
// Odd labels compare the minions with 10, 30 and 80, even ones the chiefs with 2, 3 and 10, one
// pair per exchange. With 30 minions and 2 chiefs, labels 1 to 3 are green, "30/30" and "2/2"
// included because meeting the need is enough, and 4 to 6 are red.
TEST_F(Festival, PumpkinNeedsTurnGreenAtTheNeed) {
  auto& d = client->dialogManager().showDialog<game::Activity15>("Activity15");
  answer("getAct15Info", Json::array({1, Json::array({30, 2, 4, 25, 100}), "할로윈"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_sweater"), "현재 캔디 수：25");
  EXPECT_EQ(text(d.ui.get(), "lbl_rang_time"), "할로윈");
  const engine::Color3 green{0, 255, 0}, red{255, 0, 0};
  const struct {
    int label;
    const char* text;
    engine::Color3 colour;
  } cases[] = {{1, "30/10", green}, {2, "2/2", green}, {3, "30/30", green},
               {4, "2/3", red},    {5, "30/80", red}, {6, "2/10", red}};
  for (const auto& c : cases) {
    auto* l = in<ui::Text>(d, "lbl_num" + std::to_string(c.label));
    EXPECT_EQ(l->getString(), c.text) << c.label;
    EXPECT_EQ(l->getTextColor(), c.colour) << c.label;
  }
  // An exchange: the candies are announced and not credited, the rest is; then the counts again.
  const double coins = client->user().ucoin, zero = client->user().userItems[0];
  click(in(d, "btn_change1"));
  EXPECT_EQ(params("Act15changeNanGua"), Json::array({1}));
  answer("Act15changeNanGua",
         Json::array({1, Json::array({{{"itemid", 1}, {"count", 200000}}, {{"itemid", 0}, {"count", 7}}})}));
  EXPECT_TRUE(shownMessage("Y(^o^)Y 캔디 7개 획득")) << "the count the server granted";
  // The reply grants 7, so the announcement has to carry that number and no other.
  EXPECT_FALSE(shownMessage("캔디 12개"));
  EXPECT_TRUE(shownMessage("획득: 금화*200000"));
  EXPECT_EQ(client->user().ucoin, coins + 200000);
  EXPECT_EQ(client->user().userItems[0], zero);
  EXPECT_EQ(count("getAct15Info"), 2u);
}

// The sheet's kind and the parameter it sends run in opposite directions: kind 1, the minions,
// sends 5 and kind 2, the chiefs, sends 4. Parameters 1 to 3 of the same command are the
// exchanges, so sending the kind itself would start an exchange instead of a hand-in.
TEST_F(Festival, ThePumpkinSheetHandsInMinionsWith5AndChiefsWith4) {
  auto& d = client->dialogManager().showDialog<game::Activity15>("Activity15");
  answer("getAct15Info", Json::array({1, Json::array({1, 1, 0, 0, 100}), ""}));
  const struct {
    int button, kind, param;
    const char* text;
  } cases[] = {{3, 1, 5, "호박 미니언 캡처 성공，할로윈 협곡에서 2만금화 보상 획득."},
               {4, 2, 4, "우두머리 호박 캡처 성공，할로윈 협곡에서 100 명성 보상 획득."}};
  for (const auto& c : cases) {
    click(in(d, "btn_nangua" + std::to_string(c.button)));
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->type, c.kind);
    EXPECT_EQ(text(sheet()->ui.get(), "lbl_title"), "할로윈 호박 보너스");
    EXPECT_NE(textUnder(*in(*sheet(), "pnl_info")).find(c.text), std::string::npos) << c.button;
    click(in(*sheet(), "btn_one_1"));
    EXPECT_EQ(params("Act15changeNanGua"), Json::array({c.param}));
    answer("Act15changeNanGua", Json::array({0, "호박이 부족합니다."}));
    EXPECT_TRUE(shownMessage("호박이 부족합니다."));
    ASSERT_NE(sheet(), nullptr) << "the sheet stays";
    // Closing asks for the pumpkin counts again first.
    const size_t infos = count("getAct15Info");
    click(in(*sheet(), "btn_close1_1"));
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(count("getAct15Info"), infos + 1);
  }
}

// A summon takes two requests in a row: Act15BossReward brings the rewards, and its success sends
// Act15fuckboss, which brings the blows. The call button goes off at the click and must come back
// on every way out: a refused summon, a refused list of blows, a finished fight and blows that do
// not bring the boss down.
TEST_F(Festival, TheBossFallsABlowASecond) {
  auto& d = client->dialogManager().showDialog<game::Activity16>("Activity16");
  answer("getAct15Info", Json::array({1, Json::array({0, 0, 2, 25, 100}), "할로윈"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_num"), "소환 시, 10캔디 소비，최저 보증 수익 100명성");
  EXPECT_EQ(text(d.ui.get(), "lbl_call_num"), "마령 소환 횟수：2");
  EXPECT_EQ(text(d.ui.get(), "lbl_tangguo"), "25");
  EXPECT_EQ(text(d.ui.get(), "lbl_hp"), "마령은 발견하기 어렵습니다.");
  EXPECT_FALSE(in(d, "Img_pbr")->isVisible());
  auto* call = in<ui::Button>(d, "btn_call");
  // A refusal gives the button back.
  click(call);
  EXPECT_FALSE(call->isEnabled());
  answer("Act15BossReward", Json::array({0, "캔디가 부족합니다."}));
  EXPECT_TRUE(call->isEnabled());
  EXPECT_TRUE(shownMessage("캔디가 부족합니다."));

  const double fame = client->user().userItems[8];
  click(call);
  answer("Act15BossReward", Json::array({1, Json::array({{{"itemid", 8}, {"count", 150}}}),
                                         Json::array({{{"itemid", 3}, {"count", 80}}})}));
  EXPECT_EQ(client->user().userItems[8], fame + 150) << "credited as the reply comes";
  EXPECT_EQ(count("getAct15Info"), 2u);
  ASSERT_EQ(count("Act15fuckboss"), 1u);
  // The blows add up to exactly 10000, the full health, so the bar goes 10000, 6000, 2500, 0. The
  // outer 1 belongs to the reply as a whole, and the array after it is the bare list of blows.
  s.http.answerOk(requestsFor("Act15fuckboss").back(), Json::array({1, Json::array({4000, 3500, 2500})}).dump());
  frame();
  ASSERT_TRUE(d.fighting());
  EXPECT_TRUE(in(d, "Img_pbr")->isVisible());
  EXPECT_EQ(text(d.ui.get(), "lbl_pbr_hp"), "10000/10000");
  // The labels over lbl_hp live a second: a quarter second after each blow only its own is there.
  auto critical = [&] {
    return textUnder(*s.director.getRunningScene()).find("치명적인 일격(*.*)3") != std::string::npos;
  };
  // Shifts the checks off the beat: blows fall at 1, 2 and 3 seconds, and the loop looks at 1.25,
  // 2.25 and 3.25. By then the label of the blow before, which lives one second, has gone, so the
  // false for 2500 is not spoiled by the label of 3500.
  run(0.25);
  const struct {
    double hp;
    bool critical;
  } blows[] = {{6000, true}, {2500, true}, {0, false}};
  for (const auto& b : blows) {
    run(1.0);
    EXPECT_EQ(d.hp(), b.hp);
    EXPECT_EQ(critical(), b.critical) << b.hp;
  }
  EXPECT_EQ(text(d.ui.get(), "lbl_pbr_hp"), "0/10000");
  EXPECT_FALSE(call->isEnabled()) << "until the fall has been shown";
  run(1.0);
  EXPECT_FALSE(d.fighting());
  EXPECT_TRUE(call->isEnabled());
  EXPECT_EQ(text(d.ui.get(), "lbl_hp"), "마령은 발견하기 어렵습니다.");
  EXPECT_FALSE(in(d, "Img_pbr")->isVisible());

  // A refusal in place of the blows, and blows that fall short, both end with the button back.
  click(call);
  answer("Act15BossReward", Json::array({1, Json::array(), Json::array()}));
  // The refusal [0, text] sits where the list of blows would be and is an array too, so the dialog
  // has to tell it from a blow of 0.
  s.http.answerOk(requestsFor("Act15fuckboss").back(), Json::array({1, Json::array({0, "소환된 마령이 없습니다."})}).dump());
  frame();
  EXPECT_TRUE(shownMessage("소환된 마령이 없습니다."));
  EXPECT_TRUE(call->isEnabled());
  EXPECT_FALSE(d.fighting());
  click(call);
  answer("Act15BossReward", Json::array({1, Json::array(), Json::array()}));
  // One blow of 1000 leaves 9000 health. The fight must end when the list runs out and not wait
  // for zero, or the button would stay off.
  s.http.answerOk(requestsFor("Act15fuckboss").back(), Json::array({1, Json::array({1000})}).dump());
  frame();
  run(3.0);
  EXPECT_FALSE(d.fighting());
  EXPECT_TRUE(call->isEnabled());
}

// The dialogs are built again after a logout's clean-up: a call in flight and a fight
// under way go on in the new build, whose call button stays off until the fight ends.
TEST_F(Festival, ACallAndItsFightGoOnInALayoutBuiltAgain) {
  // A pointer and not a reference, because the dialog is looked up again after each clean-up; the
  // earlier one must not be used past that point.
  auto* d = &client->dialogManager().showDialog<game::Activity16>("Activity16");
  answer("getAct15Info", Json::array({1, Json::array({0, 0, 2, 25, 100}), ""}));
  click(in(*d, "btn_call"));
  client->dialogManager().doCleanup();  // the call's reply comes after the layout is gone
  frame();
  // This reply arrives while no layout exists. It must still lead to the request for the blows,
  // which is answered further down, and must not touch the widgets that are gone.
  answer("Act15BossReward", Json::array({1, Json::array(), Json::array()}));
  d = &client->dialogManager().showDialog<game::Activity16>("Activity16");
  auto* call = in<ui::Button>(*d, "btn_call");
  EXPECT_FALSE(call->isEnabled()) << "the call is still under way";
  s.http.answerOk(requestsFor("Act15fuckboss").back(), Json::array({1, Json::array({4000, 3000, 3000})}).dump());
  frame();
  // Past the first blow at one second and before the second one, so 4000 of the 10000 is gone when
  // the layout is dropped in mid-fight.
  run(1.25);
  ASSERT_EQ(d->hp(), 6000);
  client->dialogManager().doCleanup();
  frame();
  d = &client->dialogManager().showDialog<game::Activity16>("Activity16");
  call = in<ui::Button>(*d, "btn_call");
  EXPECT_FALSE(call->isEnabled());
  EXPECT_TRUE(in(*d, "Img_pbr")->isVisible());
  // The new layout has to be filled from the fight's current state: a fresh build that only waited
  // for the next blow would not show 6000 yet.
  EXPECT_EQ(text(d->ui.get(), "lbl_pbr_hp"), "6000/10000");
  // With the 1.25 seconds before, this reaches 4.25: the blows at 2 and 3 seconds take the last
  // 6000, and the fall has had its second.
  run(3.0);
  EXPECT_FALSE(d->fighting());
  EXPECT_TRUE(call->isEnabled());
  EXPECT_EQ(text(d->ui.get(), "lbl_hp"), "마령은 발견하기 어렵습니다.");
  // A refusal that comes after the layout is gone gives the button back to the next build.
  click(call);
  client->dialogManager().doCleanup();
  frame();
  answer("Act15BossReward", Json::array({0, "캔디가 부족합니다."}));
  d = &client->dialogManager().showDialog<game::Activity16>("Activity16");
  EXPECT_TRUE(in<ui::Button>(*d, "btn_call")->isEnabled());
}

TEST_F(Festival, TheEventListOpensBothBySaid) {
  // The dialog's number is the id modulo 10000, so 10006 opens Activity6 and 10015 opens
  // Activity15. Each is closed before the next, so that an open dialog can only come from its own
  // round.
  for (long long said : {10006LL, 10008LL, 10015LL, 10016LL}) {
    openFromTheEventList(said, "06");
    EXPECT_TRUE(dialogOpen("Activity" + std::to_string(said % 10000))) << said;
    closeAll();
  }
}

// ---------------------------------------------------------------- the local server's rules

class FestivalCommands : public dstest::DevServerTest {
 protected:
  // Starts the server itself instead of calling the base set-up, because the clock has to be in
  // the options before the start. From then on, hours pass for the server only when a test
  // advances the clock.
  void SetUp() override {
    devserver::Options o = dstest::memoryOptions();
    o.clock = &clock;
    startWith(o);
    s = dstest::heroSession(port, "festival", "수집가");
  }
  // A reply has two layers: e[0] tells that the command ran, and e[1] is its result, whose own
  // first element may still be a refusal. This checks the outer layer only, so refusals can be
  // compared by the caller. It uses EXPECT because gtest's ASSERT cannot be used in a function
  // that returns a value.
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json e = dstest::playerCommand(port, s, func, params);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  long long total(const Json& counts) {
    long long n = 0;
    for (const Json& c : counts) n += c.get<long long>();
    return n;
  }
  util::ManualClock clock;
  dstest::Session s;
};

TEST_F(FestivalCommands, CollectiblesComeHourlyAndAreCashedIn) {
  for (const char* prefix : {"Chihuo", "Guoqing"}) {
    const std::string info = std::string("get") + prefix + "Info", comb = std::string("get") + prefix + "Comb",
                      reward = std::string("get") + prefix + "Reward";
    Json first = result(info);
    ASSERT_EQ(first[0], 1);
    EXPECT_EQ(total(first[1]), 0) << prefix;
    EXPECT_EQ(result(reward, Json::array({1})), Json::array({0, "수집품이 부족합니다."}));
    EXPECT_EQ(result(comb, Json::array({1})), Json::array({0, "수집품이 부족합니다."}));
    // The numbers just outside the ranges: combinations run from 1 to 3 and hand-ins from 1 to 5.
    for (long long bad : {0, 4}) EXPECT_EQ(result(comb, Json::array({bad}))[0], 0);
    for (long long bad : {0, 6}) EXPECT_EQ(result(reward, Json::array({bad}))[0], 0);
  }
  // Half an hour past the hundredth hour: one collectible comes per full hour, so rounding up
  // would give 101.
  clock.advanceBy(100 * 3600 + 1800);
  Json counts = result("getChihuoInfo")[1];
  EXPECT_EQ(total(counts), 100) << "a started hour does not count";
  EXPECT_EQ(total(result("getGuoqingInfo")[1]), 100) << "each event counts its own";
  EXPECT_EQ(total(result("getChihuoInfo")[1]), 100) << "the same hours are not counted twice";
  for (size_t i = 0; i < 5; ++i) ASSERT_GT(counts[i].get<long long>(), 0) << "100 draws of five kinds";

  // The hand-in of kind 3 and the third combination, each taking what it says.
  Json r = result("getChihuoReward", Json::array({3}));
  EXPECT_EQ(r, Json::array({1, Json::array({{{"itemid", 8}, {"count", 200}}})}));
  r = result("getGuoqingReward", Json::array({5}));
  EXPECT_EQ(r, Json::array({1, Json::array({{{"itemid", 12}, {"count", 5}}})}));
  r = result("getChihuoComb", Json::array({3}));
  EXPECT_EQ(r, Json::array({1, Json::array({{{"itemid", 3}, {"count", 300}}})}));
  Json after = result("getChihuoInfo")[1];
  // The third combination takes one of each kind and the hand-in of kind 3 one more, so index 2
  // falls by 2 and the others by 1. Index 4 falls by 1 only, which shows that the national-day
  // hand-in of kind 5 did not draw on the holiday counts.
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(after[i].get<long long>(), counts[i].get<long long>() - (i == 2 ? 2 : 1)) << i;
  const double coins = util::toNumber((*server->state().player(s.uid))["ucoin"]);
  EXPECT_EQ(result("getChihuoReward", Json::array({1}))[0], 1);
  EXPECT_EQ(util::toNumber((*server->state().player(s.uid))["ucoin"]), coins + 50000);
}

TEST_F(FestivalCommands, PumpkinsCandiesAndTheBoss) {
  Json info = result("getAct15Info");
  EXPECT_EQ(info[1], Json::array({0, 0, 0, 0, 100}));
  EXPECT_EQ(result("Act15BossReward"), Json::array({0, "캔디가 부족합니다."}));
  EXPECT_EQ(result("Act15fuckboss"), Json::array({0, "소환된 마령이 없습니다."}));
  EXPECT_EQ(result("Act15changeNanGua", Json::array({1})), Json::array({0, "호박이 부족합니다."}));
  for (long long bad : {0, 6}) EXPECT_EQ(result("Act15changeNanGua", Json::array({bad}))[0], 0);
  // Each hour brings one pumpkin, minion or chief, and 3 candies: 200 hours give 200 pumpkins and
  // 600 candies. With one chief in five, about 40 chiefs and 160 minions are to be expected, well
  // above the bounds below.
  clock.advanceBy(200 * 3600);
  Json counts = result("getAct15Info")[1];
  EXPECT_EQ(counts[0].get<long long>() + counts[1].get<long long>(), 200);
  EXPECT_EQ(counts[3], 600);
  EXPECT_GT(counts[1].get<long long>(), 10) << "a chief one time in five";
  // Strictly more than 80, because exchange 3 takes 80 and the hand-in after it needs one more
  // minion.
  EXPECT_GT(counts[0].get<long long>(), 80);
  // Exchange 3 takes 80 and 10 and gives its stones and 30 candies.
  Json r = result("Act15changeNanGua", Json::array({3}));
  EXPECT_EQ(r, Json::array({1, Json::array({{{"itemid", 3}, {"count", 1000}}, {{"itemid", 0}, {"count", 30}}})}));
  Json after = result("getAct15Info")[1];
  EXPECT_EQ(after[0], counts[0].get<long long>() - 80);
  EXPECT_EQ(after[1], counts[1].get<long long>() - 10);
  EXPECT_EQ(after[3], 630);
  EXPECT_EQ(result("Act15changeNanGua", Json::array({5})), Json::array({1, Json::array({{{"itemid", 1}, {"count", 20000}}})}));
  // A summon: 10 candies, both lists, then its blows once, bringing 10000 to 0.
  Json boss = result("Act15BossReward");
  ASSERT_EQ(boss[0], 1) << boss.dump();
  EXPECT_EQ(boss[1][0]["itemid"], 8);
  EXPECT_GE(boss[1][0]["count"].get<long long>(), 100);
  Json blows = result("Act15fuckboss");
  ASSERT_TRUE(blows.is_array());
  long long sum = 0;
  for (const Json& b : blows) sum += b.get<long long>();
  EXPECT_GE(sum, 10000);
  // The list ends with the blow that brings the health to zero. With blows of 4000, 3500 and 2500
  // the sum is 10000, and 7500 without the last.
  EXPECT_LT(sum - blows.back().get<long long>(), 10000) << "no blow after the fall";
  EXPECT_EQ(result("Act15fuckboss"), Json::array({0, "소환된 마령이 없습니다."}));
  Json last = result("getAct15Info")[1];
  EXPECT_EQ(last[2], 1);
  // 600 candies, 30 more from the exchange, 10 spent on the summon. The refused second request for
  // blows costs nothing.
  EXPECT_EQ(last[3], 620);
}

}  // namespace

}  // namespace act_festival_test
