// The buff packages and spending rewards: the exclusive equipment sale, the
// New Year package with its red-pouch steps and the growth stages, through
// the registered dialogs and their shipped layouts; then the local server's
// rules for the same commands.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/data/colors.h"
#include "game/events/act_buff.h"
#include "game/events/activity_list.h"
#include "ui/loading_bar.h"
#include "util/clock.h"

namespace act_buff_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// Checks the same commands from both ends. In the first half a test clicks in a dialog, counts the
// requests sent, feeds a hand-written JSON reply and then reads the messages, gems and widgets. In
// the second half the commands go to a running devserver on a manual clock, and the replies and
// the player record are read back. On both sides a reply starts with 1 followed by its data, or
// with 0 followed by the text of the refusal.
std::string plain(const game::RichMessage& m) {
  std::string out;
  for (const auto& e : m) out += e.text;
  return out;
}

class BuffPackages : public EventsTest {
 protected:
  void SetUp() override {
    EventsTest::SetUp();
    // The entry's own buff request is answered, so that the dialogs' requests are the next.
    const size_t keep = base;
    // With base at 0, count and answer reach back to the requests sent during the entry. Putting
    // the old value back afterwards keeps that buff request out of the tests' own counts.
    base = 0;
    if (count("getUserBuff") > 0) answer("getUserBuff", Json::array({1, Json::array()}));
    base = keep;
  }
  // Not a pure query: it closes a loading indicator that is in front. A question counts only while
  // its root is attached to a parent, and no alert at all gives false.
  bool asking(const std::string& text) {
    // The loading indicator of a request the entry left waiting is not the question.
    if (dynamic_cast<game::LoadingAlert*>(client->alertManager().curAlert())) client->alertManager().closeAlert();
    auto* a = client->alertManager().curAlert();
    return a && a->root && a->root->getParent() && textUnder(*a->root).find(text) != std::string::npos;
  }
  // The extra frame lets the closing take effect before the next click.
  void dismiss() {
    if (client->alertManager().curAlert()) client->alertManager().closeAlert();
    frame();
  }
  // Reads the widget's own flag; a hidden parent would not show here.
  bool shown(game::DialogModule& d, const std::string& name) { return in(d, name)->isVisible(); }
};

TEST_F(BuffPackages, TheSaleDrawsBoughtPiecesAndClosesTheSetOnceOneIsBought) {
  auto& d = client->dialogManager().showDialog<game::Activity40>("Activity40");
  ASSERT_EQ(count("getAct40Info"), 1u);
  // No state yet: every piece counts as bought, the set still asks.
  for (const char* b : {"btn_buy1", "btn_buy2", "btn_buy3"}) {
    click(in(d, b));
    EXPECT_FALSE(asking("구매 확인")) << b;
  }
  EXPECT_TRUE(shownMessage("이미 구매"));
  click(in(d, "btn_buy4"));
  EXPECT_TRUE(asking("구매 시,  1188젬 소비，구매하시겠습니까?"));
  dismiss();

  // v2 comes as the string "1" while the others are numbers, and the dialog must read both as
  // states. Here only piece 2 is bought.
  answer("getAct40Info", Json::array({1, {{"v1", 0}, {"v2", "1"}, {"v3", 0}}, "이벤트 남은 기간: 9일"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), "이벤트 남은 기간: 9일");
  EXPECT_EQ(count("getUserBuff"), 1u) << "the main screen's buffs are asked again";
  answer("getUserBuff", Json::array({1, Json::array()}));
  EXPECT_TRUE(shown(d, "btn_buy1"));
  EXPECT_FALSE(shown(d, "btn_buy2"));
  EXPECT_TRUE(shown(d, "lbl_state2"));
  EXPECT_TRUE(shown(d, "btn_buy3"));
  EXPECT_FALSE(shown(d, "lbl_state3"));
  // The same text was already shown by the clicks before the reply; without the purge those old
  // messages would satisfy the next check.
  client->messageManager().purgeMessages();
  click(in(d, "btn_buy4"));
  EXPECT_TRUE(shownMessage("이미 구매"));
  EXPECT_FALSE(asking("구매 확인"));

  // Piece 3 for 288 gems: short by one, then exactly enough.
  client->user().ug = 287;
  // The question comes even with 287 gems. The price is checked after the yes, so the shortage
  // gives a message and no request is sent.
  click(in(d, "btn_buy3"));
  EXPECT_TRUE(asking("해당 전속 장비 구매 시,  288젬 소비，1부위 장비 구매 후, 3 세트 장비 패키지 구매불가，구매하시겠습니까?"));
  yes();
  EXPECT_TRUE(shownMessage("구매 시 필요한 젬 부족"));
  EXPECT_EQ(count("getAct40Reward"), 0u);
  client->user().ug = 288;
  click(in(d, "btn_buy3"));
  yes();
  ASSERT_EQ(count("getAct40Reward"), 1u);
  EXPECT_EQ(params("getAct40Reward"), Json::array({3}));
  EXPECT_EQ(client->user().ug, 288) << "nothing is taken before the reply";
  // A refusal by the server shows its own text and leaves the 288 gems alone, so the same piece
  // can be tried again below.
  answer("getAct40Reward", Json::array({0, "이미 구매한 장비입니다."}));
  EXPECT_TRUE(shownMessage("이미 구매한 장비입니다."));
  EXPECT_EQ(client->user().ug, 288);
  click(in(d, "btn_buy3"));
  yes();
  answer("getAct40Reward", Json::array({1}));
  // The client takes the price itself once the reply is 1: 288 - 288 = 0.
  EXPECT_EQ(client->user().ug, 0);
  EXPECT_TRUE(shownMessage("젬 -288"));
  EXPECT_TRUE(shownMessage("성공"));
  // The first request followed the info reply, the second follows the purchase; the refused
  // purchase asked for none.
  EXPECT_EQ(count("getUserBuff"), 2u);
  EXPECT_TRUE(shown(d, "btn_buy3")) << "the buttons wait for the next showing";
}

TEST_F(BuffPackages, TheSetWithExactlyItsPrice) {
  // One gem short of 1188 and then exactly enough, which pins the comparison as "at least the
  // price".
  for (double gems : {1187.0, 1188.0}) {
    client->user().ug = gems;
    auto& d = client->dialogManager().showDialog<game::Activity40>("Activity40");
    answer("getAct40Info", Json::array({1, {{"v1", 0}, {"v2", 0}, {"v3", 0}}, ""}));
    click(in(d, "btn_buy4"));
    yes();
    // The count runs on through the loop: 0 after the first turn and 1 after the second, so the
    // short try sent nothing.
    EXPECT_EQ(count("getAct40Reward"), gems >= 1188 ? 1u : 0u) << gems;
    if (gems < 1188) {
      EXPECT_TRUE(shownMessage("구매 시 필요한 젬 부족"));
    } else {
      EXPECT_EQ(params("getAct40Reward"), Json::array({4}));
    }
    // Each turn needs a newly shown dialog, because showing it is what sends the getAct40Info
    // request answered above.
    client->dialogManager().closeDialog(d);
    frame();
  }
}

TEST_F(BuffPackages, PouchStepsFollowTheGemsSpent) {
  auto& d = client->dialogManager().showDialog<game::Activity41>("Activity41");
  // Step 1 is claimed, and the 3888 gems spent open steps 2 and 3 but not 4 and 5. The rows below
  // follow from these two facts.
  answer("getAct41Info", Json::array({1, {{"v1", 1}, {"v2", 0}, {"v3", 0}, {"v4", 0}, {"v5", 0}, {"v10", 3888}}}));
  auto* list = in<ui::ListView>(d, "list_item");
  ASSERT_EQ(list->getItems().size(), 5u);
  // Steps count from 1 and list items from 0, so row(3) is the item at index 2.
  auto row = [&](int step) { return list->getItems()[static_cast<size_t>(step - 1)].get(); };
  EXPECT_EQ(text(row(3), "lbl_num"), "빨간 주머니7");
  EXPECT_EQ(text(row(3), "lbl_cost"), "현재 이미 소비3888");
  EXPECT_EQ(in<ui::Button>(row(1), "btn_reward")->getTitleText(), "이미 수령");
  EXPECT_EQ(in<ui::Button>(row(2), "btn_reward")->getTitleText(), "수령");
  EXPECT_NE(text(d.ui.get(), "lbl_total").find("3888"), std::string::npos);

  const struct {
    int step;
    const char* message;  // null: sent
  } cases[] = {{1, "이미 수령 "}, {4, "미활성"}, {5, "미활성"}, {3, nullptr}};
  for (const auto& c : cases) {
    client->messageManager().purgeMessages();
    // The count is compared with its value before the click, so a request of an earlier case
    // cannot hide a wrong one.
    const size_t before = count("getAct41Reward2");
    click(in(row(c.step), "btn_reward"));
    if (c.message) {
      EXPECT_TRUE(shownMessage(c.message)) << c.step;
      EXPECT_EQ(count("getAct41Reward2"), before) << c.step;
    } else {
      ASSERT_EQ(count("getAct41Reward2"), before + 1) << c.step;
      EXPECT_EQ(params("getAct41Reward2"), Json::array({c.step}));
    }
  }
  // The pouches are a timed item: the toast, no count in the plain items.
  const double pouches = client->user().userItems[74];
  // The reply marks step 3 as claimed and brings seven of item 74. The message names them, but the
  // client's plain item count must not move, and the button keeps its old title.
  answer("getAct41Reward2", Json::array({1, {{"v3", 1}}, Json::array({{{"itemid", 74}, {"count", 7}}})}));
  EXPECT_TRUE(shownMessage("획득: 이벤트 선물 상자*7"));
  EXPECT_EQ(client->user().userItems[74], pouches);
  EXPECT_EQ(in<ui::Button>(row(3), "btn_reward")->getTitleText(), "수령") << "until the next showing";
}

TEST_F(BuffPackages, TheNewYearPackageAsksUntilAPurchaseWasSent) {
  auto& d = client->dialogManager().showDialog<game::Activity41>("Activity41");
  answer("getAct41Info", Json::array({1, {{"v10", 0}}}));
  // 100 gems are less than the price of 158, so the yes ends in a message. packageSent must stay
  // false, or the next try would skip the question.
  client->user().ug = 100;
  click(in(d, "btn_buy"));
  EXPECT_TRUE(asking("설날 패키지 구매 시, 158젬 소비 "));
  yes();
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(count("getAct41Reward1"), 0u);
  EXPECT_FALSE(d.packageSent());
  client->user().ug = 400;
  click(in(d, "btn_buy"));
  EXPECT_TRUE(asking("설날 패키지 구매 시, 158젬 소비 ")) << "a refused try leaves the next one asking";
  yes();
  ASSERT_EQ(count("getAct41Reward1"), 1u);
  answer("getAct41Reward1", Json::array({1, {{"v10", 158}}, Json::array({{{"itemid", 1}, {"count", 200000}}})}));
  // The price is taken on the reply: 400 - 158 = 242. That still covers a second package, so the
  // click after reopening can send at once.
  EXPECT_EQ(client->user().ug, 400 - 158);
  EXPECT_TRUE(shownMessage("젬 -158"));
  EXPECT_TRUE(shownMessage("획득: 금화*200000"));
  EXPECT_NE(text(d.ui.get(), "lbl_total").find("158"), std::string::npos);
  // Closed and shown again: no question any more.
  client->dialogManager().closeDialog(d);
  frame();
  auto& again = client->dialogManager().showDialog<game::Activity41>("Activity41");
  click(in(again, "btn_buy"));
  EXPECT_FALSE(asking("설날 패키지"));
  // The second request went out on the click itself, with no yes in between.
  EXPECT_EQ(count("getAct41Reward1"), 2u);
}

TEST_F(BuffPackages, TheNewYearPackageAsksTheNextAccountAgain) {
  auto& d = client->dialogManager().showDialog<game::Activity41>("Activity41");
  client->user().ug = 400;
  click(in(d, "btn_buy"));
  yes();
  ASSERT_EQ(count("getAct41Reward1"), 1u);
  // No reply was given to the purchase: sending it is enough to set the flag.
  ASSERT_TRUE(d.packageSent());
  // Leaving the game ends the stay whose purchase it was: the next entry is asked again.
  game().leaveGame();
  frames(3);
  game().doEnterGame();
  frames(3);
  // Entering again sends the entry's requests anew. They are answered here so that the entry can
  // finish before the dialog is opened.
  answer("getBag", Json::array({1, Json::array(), Json::array(), Json::array()}));
  answer("getGuideInfo", Json::array({1, guideCounts}));
  answer("getEquip", Json::array({1, {{"ep", ""}, {"skill", "101,102"}, {"element", ""}}}));
  run(2.0);
  // Whatever the entry opened by itself is closed, so the dialog shown next stands alone.
  client->dialogManager().closeAllDialog();
  auto& next = client->dialogManager().showDialog<game::Activity41>("Activity41");
  answer("getAct41Info", Json::array({1, {{"v10", 0}}}));
  EXPECT_FALSE(next.packageSent());
  click(in(next, "btn_buy"));
  EXPECT_TRUE(asking("설날 패키지 구매 시, 158젬 소비 "));
}

TEST_F(BuffPackages, GrowthIsCutAt600AndTheLastStageEndsTheClaims) {
  auto& d = client->dialogManager().showDialog<game::Activity51>("Activity51");
  const struct {
    int stage;
    double points;
    const char* grow;
    float bar;
    const char* buff;
    engine::Color3 colour;
    const char* award;  // the first line of the next stage's award
    bool done;
  } cases[] = {
      {0, 0, "성장치 0/600", 0, "성장중", game::colors::Green, "슬픈 어릿광대 *3일", false},
      {1, 750, "성장치 600/600", 100, "슬픈 어릿광대", game::colors::Blue3, "초보의 짖궂은 장난 *3일", false},
      {2, 299, "성장치 299/600", 49, "초보의 짖궂은 장난", game::colors::Purple, "독충의 왕 *1일", false},
      {3, 599, "성장치 599/600", 99, "독충의 왕", game::colors::Gold, "독충의 왕 *1일", false},
      {3, 600, "성장치 600/600", 100, "독충의 왕", game::colors::Gold, "독충의 왕 *1일", true},
      {7, 10, "성장치 10/600", 1, "", game::colors::Gold, "독충의 왕 *1일", false},
  };
  // The bar shows whole percent, cut and not rounded: 299 of 600 is 49.8 and gives 49, 599 gives
  // 99, and 750 is first cut to 600 and gives 100. The claim button goes only at stage 3 with 600
  // points, so a full bar at stage 1 keeps it. Stage 7 has no buff name and falls back to the last
  // colour and award.
  for (const auto& c : cases) {
    // onShow asks for the state again, so one dialog can be redrawn for every case.
    d.onShow();
    answer("getAct51Info",
           Json::array({1, {{"v1", c.stage}, {"v10", c.points}}, {{"said", 10051}, {"timenote", "곧 종료"}}}));
    EXPECT_EQ(text(d.ui.get(), "lbl_grow"), c.grow) << c.stage;
    EXPECT_EQ(in<ui::LoadingBar>(d, "pbr_grow")->getPercent(), c.bar) << c.points;
    auto* buff = in<ui::Text>(d, "lbl_buff");
    EXPECT_EQ(buff->getString(), c.buff);
    EXPECT_EQ(buff->getTextColor(), c.colour) << c.stage;
    EXPECT_NE(textUnder(*in(d, "pnl_award")).find(c.award), std::string::npos) << c.stage;
    EXPECT_NE(textUnder(*in(d, "pnl_info")).find("상점 갱신"), std::string::npos);
    EXPECT_EQ(in(d, "btn_get")->isVisible(), !c.done) << c.stage << " " << c.points;
    EXPECT_EQ(in(d, "lbl_done")->isVisible(), c.done);
    EXPECT_EQ(text(d.ui.get(), "lbl_time"), "곧 종료");
  }
  // The stage texts as the dialog draws them.
  EXPECT_EQ(plain(game::Activity51::earningText(*client, 2)),
            "상점 갱신, 원소의힘 고급연구, 소탕 구매, BOSS 도전권을 구매하면 5의 성장치를 얻을 수 있습니다,"
            "팀 전투에서  우승 시, 성장치 20포인트 획득,매 시간마다 성장포인트 2 획득");

  // The claim is the server's to judge; its reply redraws at once.
  d.onShow();
  answer("getAct51Info", Json::array({1, {{"v1", 0}, {"v10", 10}}, {{"timenote", ""}}}));
  // The button sends the claim even with 10 points; the client makes no check of its own.
  click(in(d, "btn_get"));
  ASSERT_EQ(count("getAct51Reward"), 1u);
  answer("getAct51Reward", Json::array({0, "성장치가 부족합니다."}));
  EXPECT_TRUE(shownMessage("성장치가 부족합니다."));
  const double stones = client->user().userItems[3];
  const size_t buffs = count("getUserBuff");
  click(in(d, "btn_get"));
  // In this reply the items come second and the new state third. The dialog takes the stage and
  // the points from it without another showing.
  answer("getAct51Reward", Json::array({1, Json::array({{{"itemid", 3}, {"count", 200}}}), {{"v1", 1}, {"v10", 210}}}));
  EXPECT_EQ(in<ui::Text>(d, "lbl_buff")->getString(), "슬픈 어릿광대");
  EXPECT_EQ(text(d.ui.get(), "lbl_grow"), "성장치 210/600");
  // Item 3 is a plain item, so here the client's count does grow, by the 200 of the reply.
  EXPECT_EQ(client->user().userItems[3], stones + 200);
  EXPECT_TRUE(shownMessage("획득: 강화석*200"));
  // A granted stage makes the client ask for the buffs once more; the refusal before it did not.
  EXPECT_EQ(count("getUserBuff"), buffs + 1);
}

// The event list routes the three events by said to their dialogs, once the server says they are open.
TEST_F(BuffPackages, TheEventListOpensEachBySaid) {
  // The dialog name comes from the remainder: 10051 % 10000 = 51 gives "Activity51". For these
  // three numbers the last two digits passed to the helper are the same.
  for (long long said : {10040LL, 10041LL, 10051LL}) {
    openFromTheEventList(said, std::to_string(said % 100));
    const std::string name = "Activity" + std::to_string(said % 10000);
    EXPECT_TRUE(dialogOpen(name)) << name;
    closeAll();
  }
}

// ---------------------------------------------------------------- the local server's rules

class BuffPackageCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = dstest::memoryOptions();
    // The server reads time through this pointer, so it must be set before startWith. Advancing
    // the fixture's clock then moves the server's time.
    o.clock = &clock;
    startWith(o);
    s = dstest::heroSession(port, "buffs", "버프왕");
  }
  // Two levels of status: e[0] says whether the command was carried out, and e[1] is the command's
  // own reply with its own 1 or 0. The check is an EXPECT because ASSERT cannot be used in a
  // function that returns a value.
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json e = dstest::playerCommand(port, s, func, params);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  // Writes the record directly, so gems set here do not count as spent; the totals in v10 grow by
  // purchases alone.
  void setGems(double ug) { server->state().updatePlayer(s.uid, [ug](Json& r) { r["ug"] = ug; }); }
  double gems() { return util::toNumber((*server->state().player(s.uid))["ug"]); }
  size_t buffCount() { return result("getUserBuff")[1].size(); }
  util::ManualClock clock;
  dstest::Session s;
};

TEST_F(BuffPackageCommands, PiecesAndTheSet) {
  Json info = result("getAct40Info");
  ASSERT_EQ(info[0], 1);
  EXPECT_EQ(info[1], Json({{"v1", 0}, {"v2", 0}, {"v3", 0}}));
  EXPECT_TRUE(info[2].is_string());
  const size_t buffs = buffCount();
  // Enough for piece 2 at 588, leaving 287, one gem short of the 288 for piece 3.
  setGems(588 + 287);
  EXPECT_EQ(result("getAct40Reward", Json::array({2})), Json::array({1}));
  EXPECT_EQ(gems(), 287);
  EXPECT_EQ(buffCount(), buffs + 1);
  EXPECT_EQ(result("getAct40Reward", Json::array({2})), Json::array({0, "이미 구매한 장비입니다."}));
  EXPECT_EQ(result("getAct40Reward", Json::array({3})), Json::array({0, "젬이 부족합니다."}));
  EXPECT_EQ(gems(), 287) << "a refusal takes nothing";
  // With plenty of gems the refusal of the set can only come from the piece already bought.
  setGems(5000);
  EXPECT_EQ(result("getAct40Reward", Json::array({4})),
            Json::array({0, "이미 구매한 장비가 있어 세트를 구매할 수 없습니다."}));
  // Valid choices are 1 to 4; numbers on either side must be refused without taking gems.
  for (long long bad : {0, 5, -1}) EXPECT_EQ(result("getAct40Reward", Json::array({bad}))[0], 0) << bad;
  EXPECT_EQ(gems(), 5000);
  EXPECT_EQ(result("getAct40Info")[1], Json({{"v1", 0}, {"v2", 1}, {"v3", 0}}));
  // The gems spent count towards the red pouches.
  EXPECT_EQ(result("getAct41Info")[1]["v10"], 588);
}

TEST_F(BuffPackageCommands, TheSetBuysAllThreeForItsPrice) {
  setGems(1188);
  EXPECT_EQ(result("getAct40Reward", Json::array({4})), Json::array({1}));
  EXPECT_EQ(gems(), 0);
  Json st = result("getAct40Info")[1];
  // The set leaves some value other than 0 in each state; which one is left open here.
  for (const char* k : {"v1", "v2", "v3"}) EXPECT_NE(st[k], 0) << k;
  // Refilled so that the refusals below cannot be due to missing gems.
  setGems(1188);
  EXPECT_EQ(result("getAct40Reward", Json::array({1})), Json::array({0, "이미 구매한 장비입니다."}));
  EXPECT_EQ(result("getAct40Reward", Json::array({4}))[0], 0);
}

TEST_F(BuffPackageCommands, PouchStepsOpenWithTheGemsSpentAndAreClaimedOnce) {
  setGems(157);
  EXPECT_EQ(result("getAct41Reward1"), Json::array({0, "젬이 부족합니다."}));
  // 948 gems pay for six packages. Five are bought in the loop, 790 in all, which leaves 158 for
  // the one that passes the first step.
  setGems(158 * 6);
  for (int i = 0; i < 5; ++i) {
    Json r = result("getAct41Reward1");
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_EQ(r[1]["v10"], 158 * (i + 1));
  }
  EXPECT_EQ(gems(), 158);
  // 790 spent: below step 1 (888).
  EXPECT_EQ(result("getAct41Reward2", Json::array({1})), Json::array({0, "소비한 젬이 부족합니다."}));
  result("getAct41Reward1");  // 948
  Json one = result("getAct41Reward2", Json::array({1}));
  ASSERT_EQ(one[0], 1) << one.dump();
  EXPECT_EQ(one[2], Json::array({{{"itemid", 74}, {"count", 1}}}));
  EXPECT_EQ(one[1]["v1"], 1);
  EXPECT_EQ(result("getAct41Reward2", Json::array({1})), Json::array({0, "이미 수령한 보상입니다."}));
  // The 948 spent open step 1 only; a claim never opens the next step by itself.
  EXPECT_EQ(result("getAct41Reward2", Json::array({2})), Json::array({0, "소비한 젬이 부족합니다."}));
  for (long long bad : {0, 6}) EXPECT_EQ(result("getAct41Reward2", Json::array({bad})), Json::array({0, "잘못된 단계입니다."}));
  // The pouches are in the bag as a timed item that opens into gifts.
  Json bag = result("getBag");
  bool found = false;
  // Timed items are in the fourth element of the bag reply. One pouch must be there, matching the
  // single claimed step.
  for (const Json& t : bag[3])
    if (t["itemid"] == 74 && t["count"] == 1 && t["buffts"] == 1) found = true;
  EXPECT_TRUE(found) << bag[3].dump();
}

TEST_F(BuffPackageCommands, GrowthPointsBuildHourlyAndGrantTheStagesInTurn) {
  EXPECT_EQ(result("getAct51Info")[1], Json({{"v1", 0}, {"v10", 0}}));
  EXPECT_EQ(result("getAct51Reward"), Json::array({0, "성장치가 부족합니다."}));
  // One second before the 200th full hour. Stage 0 earns 1 point an hour, so the count is still
  // 199 and the next second makes it 200.
  clock.advanceBy(199 * 3600 + 3599);
  EXPECT_EQ(result("getAct51Info")[1]["v10"], 199) << "a started hour does not count";
  clock.advanceBy(1);
  const size_t buffs = buffCount();
  Json r = result("getAct51Reward");
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(r[1], Json::array({{{"itemid", 3}, {"count", 200}}, {{"itemid", 10}, {"count", 20}}}));
  // A claim does not use up the points: the stage goes to 1 and the 200 stay.
  EXPECT_EQ(r[2], Json({{"v1", 1}, {"v10", 200}}));
  EXPECT_EQ(buffCount(), buffs + 1);
  // Stage 1 earns 2 points an hour: 400 after another 100 hours.
  clock.advanceBy(99 * 3600);
  // 99 hours at 2 points give 200 + 198 = 398, two short of the 400 this stage needs.
  EXPECT_EQ(result("getAct51Reward"), Json::array({0, "성장치가 부족합니다."}));
  clock.advanceBy(3600);
  EXPECT_EQ(result("getAct51Reward")[2], Json({{"v1", 2}, {"v10", 400}}));
  // Stage 2 earns 3 points an hour: 400 + 67 * 3 = 601, while 66 hours would give only 598. The
  // server reports the full 601; the cut to 600 is made by the dialog.
  clock.advanceBy(67 * 3600);
  EXPECT_EQ(result("getAct51Reward")[2], Json({{"v1", 3}, {"v10", 601}}));
  // After stage 3 the refusal names the finished stages and not a lack of points.
  EXPECT_EQ(result("getAct51Reward"), Json::array({0, "이미 모든 단계를 달성했습니다."}));
}

}  // namespace

}  // namespace act_buff_test
