// The level events: ActLevel_1's packages (gem check, debit through the bag,
// grant) and the notices ActLevel_2 and ActLevel_3, opened from the event list
// with the list as their parent; and the local server's packages.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/events/activity_level.h"
#include "game/events/activity_list.h"

namespace level_events_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// Unlike openFromTheEventList, openFromList stops once the banner is tapped, so each test answers
// checkActOpen2 itself before it expects the event's dialog.
class LevelEvents : public EventsTest {
 protected:
  // The event list on its events tab with the level events' banners, and a banner tapped.
  void openFromList(long long said) {
    auto& list = client->dialogManager().showDialog<game::ActivityList>("ActivityList", std::string("act"));
    Json events = Json::array();
    for (long long s : {20001LL, 20002LL, 20003LL, 20004LL})
      events.push_back({{"said", s}, {"imgs", "l1"}, {"vers", 30412}, {"startts", 0}, {"endts", 4000000000LL}});
    answer("getGiftActivity", Json::array({1, events}));
    click(in(list, "activity_" + std::to_string(said)));
  }
};

TEST_F(LevelEvents, APackageIsCheckedAgainstTheGemsAndDebitedThroughTheBag) {
  openFromList(20001);
  EXPECT_EQ(params("checkActOpen2"), Json::array({20001}));
  answer("checkActOpen2", Json::array({1}));
  ASSERT_TRUE(dialogOpen("ActLevel_1"));
  // The dialog asks for its state as it opens. That request stays unanswered here, and the
  // purchases below go through all the same.
  EXPECT_EQ(count("getAct20001Info"), 1u);
  auto& d = *client->dialogManager().find("ActLevel_1");
  // One gem short of the 488 that package 2 costs. The confirmation still appears, because the
  // balance is compared only after yes().
  client->user().ug = 487;
  click(in(d, "btn_buy_2"));
  EXPECT_NE(textUnder(*s.director.getRunningScene()).find("해당 패키지 구매 488젬 필요，구매 하시겠습니까?"),
            std::string::npos);
  yes();
  EXPECT_TRUE(shownMessage("젬 부족"));
  // The shortage is found in the client, so no purchase request reaches the server.
  EXPECT_EQ(count("getAct20001Reward"), 0u);
  client->user().ug = 488;
  click(in(d, "btn_buy_2"));
  yes();
  EXPECT_EQ(params("getAct20001Reward"), Json::array({2}));
  answer("getAct20001Reward", Json::array({1, Json::array({{{"itemid", 3}, {"count", 500}}})}));
  // The reply lists only the granted items and no balance, so the client takes the price off
  // itself: 488 - 488 = 0.
  EXPECT_EQ(client->user().ug, 0);
  EXPECT_TRUE(shownMessage("젬 -488"));
  EXPECT_TRUE(shownMessage("획득: 강화석*500"));
  // A refused purchase debits nothing.
  client->user().ug = 1000;
  click(in(d, "btn_buy_2"));
  yes();
  // A first element of 0 marks a refusal, and the second is then the text shown to the player
  // instead of a reward list.
  answer("getAct20001Reward", Json::array({0, "이미 구매한 패키지입니다."}));
  EXPECT_EQ(client->user().ug, 1000);
  EXPECT_TRUE(shownMessage("이미 구매한 패키지입니다."));
}

TEST_F(LevelEvents, TheNoticesCloseTheirListAndSwitchTabs) {
  openFromList(20002);
  answer("checkActOpen2", Json::array({1}));
  ASSERT_TRUE(dialogOpen("ActLevel_2"));
  click(in(*client->dialogManager().find("ActLevel_2"), "btn_shop"));
  EXPECT_FALSE(dialogOpen("ActLevel_2"));
  EXPECT_FALSE(dialogOpen("ActivityList"));
  EXPECT_EQ(client->shellService().getCurUIName(), "shopUI");
  // Opened without the list, only the notice closes.
  auto& list = client->dialogManager().showDialog<game::ActivityList>("ActivityList", std::string("none"));
  (void)list;
  // Shown directly rather than through a banner, so the open list is not this notice's parent and
  // must outlive it.
  client->dialogManager().showDialog("ActLevel_3");
  click(in(*client->dialogManager().find("ActLevel_3"), "btn_go"));
  EXPECT_FALSE(dialogOpen("ActLevel_3"));
  EXPECT_TRUE(dialogOpen("ActivityList"));
  EXPECT_EQ(client->shellService().getCurUIName(), "equipUI");
}

// Sends commands straight to the local server with no game client, so the refusals below are the
// server's own.
class LevelCommands : public dstest::DevServerTest {};

TEST_F(LevelCommands, EachPackageOnceForItsGems) {
  dstest::Session s = dstest::heroSession(port, "level", "레벨업");
  // Enough for package 2 alone: 500 - 488 leaves 12, which is too little for package 1 further
  // down.
  server->state().updatePlayer(s.uid, [](Json& r) { r["ug"] = 500; });
  auto call = [&](const std::string& f, const Json& p = Json::array()) { return dstest::playerCommand(port, s, f, p)[1]; };
  EXPECT_EQ(call("getAct20001Info"), Json::array({1, {{"bought", {0, 0, 0, 0}}}}));
  // Packages are numbered 1 to 4, matching the four bought flags, so 5 is out of range.
  EXPECT_EQ(call("getAct20001Reward", Json::array({5})), Json::array({0, "잘못된 패키지입니다."}));
  EXPECT_EQ(call("getAct20001Reward", Json::array({2})), Json::array({1, Json::array({{{"itemid", 3}, {"count", 500}}})}));
  EXPECT_EQ(util::toNumber((*server->state().player(s.uid))["ug"]), 12);
  // The 12 gems left would not cover 488 either, so this message shows that the server tests for
  // an earlier purchase before it tests the balance.
  EXPECT_EQ(call("getAct20001Reward", Json::array({2})), Json::array({0, "이미 구매한 패키지입니다."}));
  EXPECT_EQ(call("getAct20001Reward", Json::array({1})), Json::array({0, "젬이 부족합니다."}));
  // Package n is flag n - 1, so package 2 sets the second one. The refused requests for 5 and 1
  // leave no mark.
  EXPECT_EQ(call("getAct20001Info")[1]["bought"], Json::array({0, 1, 0, 0}));
}

}  // namespace

}  // namespace level_events_test
