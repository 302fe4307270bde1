// The world exploration: free tries by VIP level, the souvenir states, the
// paid-try confirmations of the three dialogs, the roulette that shows a try
// already credited, the souvenir claim; and the local server's tries,
// gem price and souvenirs.
#include <gtest/gtest.h>

#include <set>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/core/shell_service.h"
#include "game/events/act_explore.h"
#include "game/events/activity_list.h"
#include "ui/image_view.h"

namespace act_explore_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// Checks the exploration at three levels: the plain functions for free tries and souvenir states,
// the dialogs fed with hand-written replies, and the local server's own commands. The helpers
// countries, day and stones build the parts of a reply. In the dialogs, items and gems change when
// the reply arrives, while the texts wait for the roulette, so tests let it run out before they
// press again. The last test leaves and re-enters the game to check how long a yes to a paid try
// holds.
TEST(Explore, FreeTriesByVipLevel) {
  struct Case {
    int vip, free;
  } cases[] = {{0, 2}, {1, 3}, {4, 3}, {5, 4}, {8, 4}, {9, 5}, {12, 5}, {13, 6}, {-1, 2}};
  // The values follow 2 + (vip + 3) / 4 in whole numbers: VIP 4 gives 2 + 1 = 3 and VIP 5 gives 2
  // + 2 = 4. A level of -1 counts like 0.
  for (const Case& c : cases) EXPECT_EQ(game::exploreFreeTries(c.vip), c.free) << c.vip;
}

TEST(Explore, SouvenirStatesAndTheNextClaim) {
  using S = std::array<int, 4>;
  // A state is 0 for not reached, 1 for claimable and 2 for claimed. next is the lowest claimable
  // souvenir counted from 1, or 0 when there is none: 6 countries with the first one claimed give
  // {2, 1, 0, 0} and next 2.
  struct Case {
    int countries;
    S claimed, states;
    int next;
  } cases[] = {
      {6, {1, 0, 0, 0}, {2, 1, 0, 0}, 2},
      {5, {1, 0, 0, 0}, {2, 0, 0, 0}, 0},
      {2, {0, 0, 0, 0}, {0, 0, 0, 0}, 0},
      {12, {0, 1, 0, 0}, {1, 2, 1, 1}, 1},
      {12, {1, 1, 1, 1}, {2, 2, 2, 2}, 0},
      {1, {1, 0, 0, 0}, {0, 0, 0, 0}, 0},  // a claim above the reach shows not reached
  };
  for (const Case& c : cases) {
    EXPECT_EQ(game::exploreMilestones(c.countries, c.claimed), c.states) << c.countries;
    EXPECT_EQ(game::exploreNextMilestone(c.states), c.next) << c.countries;
  }
}

// Builds the list of twelve countries with the first ones marked: countries(4) is four ones
// followed by eight zeros.
Json countries(int reached) {
  Json l = Json::array();
  for (int i = 1; i <= 12; ++i) l.push_back(i <= reached ? 1 : 0);
  return l;
}
// The day's record: num counts the tries made, and v1 to v4 mark the souvenirs claimed.
Json day(int num, int v1 = 0, int v2 = 0) { return {{"num", num}, {"v1", v1}, {"v2", v2}, {"v3", 0}, {"v4", 0}}; }
Json stones(int n) { return Json::array({{{"itemid", 3}, {"count", n}}}); }

class ExploreDialogs : public EventsTest {
 protected:
  // Searches the text of the whole running scene, so it tells whether the question is on screen
  // now, not whether it was ever asked.
  bool asked(const std::string& message) {
    return textUnder(*s.director.getRunningScene()).find(message) != std::string::npos;
  }
};

TEST_F(ExploreDialogs, Activity42AsksOnceAStayAndTheRouletteShowsACreditedTry) {
  client->user().vip = 0;
  client->user().ug = 500;
  auto& d = client->dialogManager().showDialog<game::Activity42>("Activity42");
  ASSERT_EQ(count("getAct32Info"), 1u);
  // VIP 0 has two free tries and num is already 2, so the next press is a paid one.
  answer("getAct32Info", Json::array({1, countries(4), day(2), "7일 남음"}));
  EXPECT_EQ(text(d.ui.get(), "lbl_msg1"), "이미 도달한 국가 수：4");
  EXPECT_EQ(text(d.ui.get(), "lbl_msg2"), "무료 탐색 횟수：0/2") << "at VIP 0 the third try is the first paid one";
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), "7일 남음");
  EXPECT_TRUE(in(d, "img_4")->isVisible());
  EXPECT_FALSE(in(d, "img_5")->isVisible());
  // Four countries are enough for the first souvenir but not for the second, which needs six.
  EXPECT_EQ(in<ui::ImageView>(d, "Img_type1")->getTexture(), game::kRungClaimable);
  EXPECT_EQ(in<ui::ImageView>(d, "Img_type2")->getTexture(), game::kRungNotReached);

  click(in(d, "btn_go"));
  EXPECT_TRUE(asked("이번 탐색 시, 100젬 소비."));
  EXPECT_EQ(count("getAct32Reward"), 0u);
  yes();
  ASSERT_EQ(count("getAct32Reward"), 1u);
  // After the status come the country landed on, the items, the countries and the day's record.
  // There is no gem balance, so the client takes off the 100 itself.
  answer("getAct32Reward", Json::array({1, 5, stones(30), countries(5), day(3)}));
  // Credited and debited when the reply comes, before the roulette ends.
  EXPECT_EQ(client->user().ug, 400);
  EXPECT_TRUE(shownMessage("젬 -100"));
  EXPECT_TRUE(shownMessage("획득: 강화석*30"));
  EXPECT_EQ(d.chooseItem, 5);
  click(in(d, "btn_go"));
  click(in(d, "btn_get"));
  EXPECT_EQ(count("getAct32Reward"), 1u) << "the buttons wait for the roulette";
  EXPECT_EQ(count("getAct32Gift"), 0u);
  // The reply already says five countries, but the label keeps the old four until the roulette
  // stops.
  EXPECT_EQ(text(d.ui.get(), "lbl_msg1"), "이미 도달한 국가 수：4");
  // Long enough for the roulette to finish, which frees the buttons and updates the labels.
  run(2.6);
  EXPECT_FALSE(d.rolling());
  EXPECT_EQ(text(d.ui.get(), "lbl_msg1"), "이미 도달한 국가 수：5");
  EXPECT_TRUE(in(d, "img_cir_5")->isVisible());
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), "7일 남음") << "the time text stays";

  // The second paid try goes without asking; a refused one debits nothing.
  click(in(d, "btn_go"));
  // The yes given to the first paid try still holds, so this press sends at once.
  EXPECT_FALSE(asked("이번 탐색 시, 100젬 소비."));
  ASSERT_EQ(count("getAct32Reward"), 2u);
  answer("getAct32Reward", Json::array({0, "젬이 부족합니다."}));
  EXPECT_TRUE(shownMessage("젬이 부족합니다."));
  EXPECT_EQ(client->user().ug, 400);
  // Too few gems: nothing sent.
  client->user().ug = 99;
  click(in(d, "btn_go"));
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(count("getAct32Reward"), 2u);
}

TEST_F(ExploreDialogs, Activity32AsksAtEveryPaidTryAndFreeTriesGoAtOnce) {
  client->user().vip = 5;
  client->user().ug = 1000;
  auto& d = client->dialogManager().showDialog<game::Activity32>("Activity32");
  // VIP 5 has four free tries and three are used, which leaves one.
  answer("getAct32Info", Json::array({1, countries(0), day(3), ""}));
  EXPECT_EQ(text(d.ui.get(), "lbl_msg2"), "무료 탐색 횟수：1/4");
  EXPECT_EQ(in<ui::Text>(d, "lbl_msg1")->getTextColor(), (engine::Color3{255, 255, 255}));
  click(in(d, "btn_go"));
  EXPECT_FALSE(asked("이번 여행 100젬 소비, 계속 하시겠습니까?")) << "the fourth try at VIP 5 is free";
  ASSERT_EQ(count("getAct32Reward"), 1u);
  answer("getAct32Reward", Json::array({1, 12, stones(10), countries(1), day(4)}));
  EXPECT_EQ(client->user().ug, 1000);
  run(2.6);
  EXPECT_EQ(text(d.ui.get(), "lbl_msg2"), "무료 탐색 횟수：0/4");
  // Both rounds must ask, since this dialog does not remember a yes. Two paid tries take 1000 gems
  // to 800.
  for (int k = 0; k < 2; ++k) {
    click(in(d, "btn_go"));
    EXPECT_TRUE(asked("이번 여행 100젬 소비, 계속 하시겠습니까?")) << k;
    yes();
    answer("getAct32Reward", Json::array({1, 3, stones(10), countries(2), day(5 + k)}));
    run(2.6);
  }
  EXPECT_EQ(count("getAct32Reward"), 3u);
  EXPECT_EQ(client->user().ug, 800);
  // More tries than the allowance: never a negative count.
  answer("getAct32Info", Json::array({1, countries(2), day(9), ""}));
  EXPECT_EQ(text(d.ui.get(), "lbl_msg2"), "무료 탐색 횟수：0/4");
}

TEST_F(ExploreDialogs, TheNextSouvenirIsClaimedOrTheMessageShown) {
  // A pointer, because the test closes this dialog and later points d at a second showing.
  auto* d = &client->dialogManager().showDialog<game::Activity42>("Activity42");
  // Five countries with the first souvenir claimed: the second needs one country more, so nothing
  // can be claimed.
  answer("getAct32Info", Json::array({1, countries(5), day(0, 1), ""}));
  click(in(*d, "btn_get"));
  EXPECT_TRUE(shownMessage("수령 가능한 기념품이 없습니다"));
  EXPECT_EQ(count("getAct32Gift"), 0u);
  client->dialogManager().closeAllDialog();
  d = &client->dialogManager().showDialog<game::Activity42>("Activity42");
  EXPECT_EQ(count("getAct32Info"), 2u) << "every showing asks again";
  answer("getAct32Info", Json::array({1, countries(6), day(0, 1), ""}));
  click(in(*d, "btn_get"));
  // The souvenir is named by its key in the day's record, so the second one goes out as "v2".
  EXPECT_EQ(params("getAct32Gift"), Json::array({"v2"}));
  answer("getAct32Gift", Json::array({1, stones(200), countries(6), day(0, 1, 1)}));
  EXPECT_TRUE(shownMessage("획득: 강화석*200"));
  EXPECT_EQ(in<ui::ImageView>(*d, "Img_type2")->getTexture(), game::kRungClaimed);
  // Six countries with both souvenirs claimed leave none to take, so the count stays at 1.
  click(in(*d, "btn_get"));
  EXPECT_EQ(count("getAct32Gift"), 1u);
}

TEST_F(ExploreDialogs, TheLevelExplorationOpensFromTheEventList) {
  auto& list = client->dialogManager().showDialog<game::ActivityList>("ActivityList", std::string("act"));
  answer("getGiftActivity",
         Json::array({1, Json::array({{{"said", 20004}, {"imgs", "l1"}, {"vers", 30412}, {"startts", 0},
                                       {"endts", 4000000000LL}}})}));
  click(in(list, "activity_20004"));
  EXPECT_EQ(params("checkActOpen2"), Json::array({20004}));
  // The dialog is expected once the server has confirmed that the event is open.
  answer("checkActOpen2", Json::array({1}));
  ASSERT_TRUE(dialogOpen("ActLevel_4"));
  ASSERT_EQ(count("getAct20004Info"), 1u);
  auto& d = *client->dialogManager().find("ActLevel_4");
  client->user().vip = 0;
  client->user().ug = 300;
  answer("getAct20004Info", Json::array({1, countries(3), day(2), ""}));
  click(in(d, "btn_go"));
  EXPECT_TRUE(asked("이번 탐색 시, 100젬 소비."));
  yes();
  answer("getAct20004Reward", Json::array({1, 7, stones(5), countries(4), day(3)}));
  run(2.6);
  click(in(d, "btn_go"));
  // Like Activity42, this dialog asks once and then lets later paid tries through.
  EXPECT_FALSE(asked("이번 탐색 시, 100젬 소비."));
  EXPECT_EQ(count("getAct20004Reward"), 2u);
}

// Runs the commands against a local server as a VIP 0 hero with 150 gems, enough for one paid try
// but not for two.
class ExploreCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    // Comes first, because the session and the record below need the running server and its port.
    DevServerTest::SetUp();
    s = dstest::heroSession(port, "explore", "탐험가");
    server->state().updatePlayer(s.uid, [](Json& r) {
      r["vip"] = 0;
      r["ug"] = 150;
    });
  }
  Json call(const std::string& func, Json params = Json::array()) {
    Json e = dstest::playerCommand(port, s, func, params);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  double gems() { return util::toNumber((*server->state().player(s.uid))["ug"]); }
  dstest::Session s;
};

TEST_F(ExploreCommands, TwoFreeTriesAtVipZeroThenAHundredGemsEach) {
  Json info = call("getAct32Info");
  EXPECT_EQ(info[1].size(), 12u);
  EXPECT_EQ(info[2], day(0));
  int landed = 0;
  for (int k = 1; k <= 3; ++k) {
    Json r = call("getAct32Reward");
    ASSERT_EQ(r[0], 1) << r.dump();
    const long long country = util::toInt(r[1]);
    ASSERT_GE(country, 1);
    ASSERT_LE(country, 12);
    // Countries count from 1 and the array from 0. The value may exceed 1, since a country can be
    // landed on again.
    EXPECT_GE(util::toInt(r[3][country - 1]), 1);
    EXPECT_EQ(r[4]["num"], k);
    EXPECT_FALSE(r[2].empty());
    landed = static_cast<int>(country);
  }
  // Two free tries and one at 100 gems: 150 less 100 leaves 50, too little for a fourth.
  EXPECT_EQ(gems(), 50) << "the third try is paid";
  EXPECT_EQ(call("getAct32Reward"), Json::array({0, "젬이 부족합니다."}));
  EXPECT_EQ(gems(), 50);
  // Kept by the server; the level exploration has its own record.
  EXPECT_EQ(call("getAct32Info")[2]["num"], 3);
  EXPECT_GE(util::toInt(call("getAct32Info")[1][landed - 1]), 1);
  // Three tries reach at most three countries, too few for the last souvenir wherever they landed.
  EXPECT_EQ(call("getAct32Gift", Json::array({"v4"})), Json::array({0, "도달한 국가 수가 부족합니다."}));
  EXPECT_EQ(call("getAct20004Info")[2]["num"], 0);
  // 50 gems could not pay for a try, so this success shows that the level exploration has its own
  // free ones.
  EXPECT_EQ(call("getAct20004Reward")[0], 1);
}

TEST_F(ExploreCommands, SouvenirsNeedTheirCountriesAndAreClaimedOnce) {
  EXPECT_EQ(call("getAct20004Gift", Json::array({"v1"})), Json::array({0, "도달한 국가 수가 부족합니다."}));
  EXPECT_EQ(call("getAct20004Gift", Json::array({"v5"})), Json::array({0, "잘못된 기념품입니다."}));
  // Three countries would earn the first souvenir if this record counted for the current run, so
  // the refusal below shows that it does not.
  server->state().setData(s.uid, "act20004",
                          Json{{"run", 0}, {"countries", countries(3)}}.dump());  // a past run: forgotten
  EXPECT_EQ(call("getAct20004Gift", Json::array({"v1"}))[0], 0);
  server->state().updatePlayer(s.uid, [](Json& r) { r["vip"] = 40; });  // twelve free tries a day
  std::set<long long> seen;
  // A set, because tries can land on the same country twice; the server's reached countries must
  // match the distinct ones.
  for (int k = 0; k < 12; ++k) seen.insert(util::toInt(call("getAct20004Reward")[1]));
  Json info = call("getAct20004Info");
  long long reached = 0;
  // The comparison binds tighter than +=, so each reached country adds 1, however often it was
  // visited.
  for (const Json& v : info[1]) reached += util::toInt(v) > 0;
  EXPECT_EQ(reached, static_cast<long long>(seen.size()));
  // The first souvenir needs three countries, so the claim below makes sense only past this point.
  ASSERT_GE(reached, 3);
  const double before = gems();
  Json g = call("getAct20004Gift", Json::array({"v1"}));
  ASSERT_EQ(g[0], 1) << g.dump();
  // A claim's reply holds the items, the countries and then the day's record, hence index 3.
  EXPECT_EQ(g[3]["v1"], 1);
  EXPECT_EQ(call("getAct20004Gift", Json::array({"v1"})), Json::array({0, "이미 수령한 기념품입니다."}));
  EXPECT_EQ(gems(), before) << "the twelve tries were free";
}

}  // namespace

namespace {

class ExploreStay : public ExploreDialogs {};

// The yes to a paid try holds for the stay in the game: the next stay is asked again.
TEST_F(ExploreStay, ThePaidTryConfirmationEndsWithTheStay) {
  // Plays one try that must be paid for, as VIP 0 with both free tries used. It presses yes only
  // when the question is expected, and returns with the roulette still running.
  auto paidTry = [this](bool expectAsked) {
    client->user().vip = 0;
    client->user().ug = 500;
    auto& d = client->dialogManager().showDialog<game::Activity42>("Activity42");
    answer("getAct32Info", Json::array({1, countries(1), day(2), ""}));
    click(in(d, "btn_go"));
    EXPECT_EQ(asked("이번 탐색 시, 100젬 소비."), expectAsked);
    if (expectAsked) yes();
    answer("getAct32Reward", Json::array({1, 2, stones(1), countries(2), day(3)}));
    // The logout comes while the roulette runs.
  };
  paidTry(true);
  game().doExitGame();
  frame();
  answer("logout", Json::array({1}));
  frames(2);
  // Clears the requests of the first stay, so that the answers and counts that follow belong to
  // the new one.
  forgetRequests();
  enter(40);
  run(2.0);
  client->dialogManager().closeAllDialog();
  forgetRequests();
  // A second stay must ask again, although the same question was answered with yes before the
  // logout.
  paidTry(true);
  run(2.6);
  // Same stay, new showing of the dialog: the yes outlasts the dialog and ends only with the stay.
  paidTry(false);
}

}  // namespace

}  // namespace act_explore_test
