// The friend dialog through the program's wiring: the status line and the
// count, the five-second fetch rule and the accepted request that breaks it,
// the search's local refusal, the duel and its log, deleting a friend and
// the tab it opens on.
#include "tests/social/social_fixture.h"

#include "game/battle/battle_ui.h"
#include "game/data/time_format.h"

namespace friend_dialog_test {

namespace {

using namespace socialtest;

// Opens the friend dialog on a chosen tab, answers its commands by hand and reads the rows and
// request counts back. The friend and request tabs each keep their last list and the time of their
// last fetch, so a click on a tab either draws the stored list or asks the server again. Many
// checks therefore compare how often a command was sent, and run(6) is the way past the wait. Two
// plain tests first cover the helpers that format the time away and read a typed id.
class FriendDialogTest : public SocialTest {
 protected:
  game::FriendDialog& open(int tab) {
    auto& d = client->dialogManager().showDialog<game::FriendDialog>("Friend", tab,
                                                                     static_cast<game::DialogModule*>(nullptr));
    frame();
    return d;
  }
  // The third element is the highest number of friends, the right-hand side of the count label.
  void replyFriends(const Json& list, long long max = 20) { answer("friendList", Json::array({1, list, max})); }
  void replyRequests(const Json& list) { answer("friendReqlist", Json::array({1, list})); }
};

// Both limits belong to the later state: 599 seconds are still online and 600 are ten minutes
// away, while 86400 is already more than a day. Minutes are rounded down, so 86399 reads 23 hours
// 59 minutes. Red and green are enough to tell the three colours apart.
TEST(FriendStatusTest, OnlineBelowTenMinutesThenTheTimeAwayThenMoreThanADay) {
  struct Case {
    double tsleft;
    std::string text;
    engine::Color3 color;
  };
  const Case cases[] = {
      {0, "온라인", {0, 204, 0}},
      {599, "온라인", {0, 204, 0}},
      {600, "오프라인 시간: 10분", {105, 105, 105}},
      {86399, "오프라인 시간: 23시간 59분", {105, 105, 105}},
      {86400, "오프라인 시간: >1일", {204, 204, 204}},
  };
  for (const Case& c : cases) {
    game::FriendStatus st = game::friendStatus(c.tsleft);
    EXPECT_EQ(st.text, c.text) << c.tsleft;
    EXPECT_EQ(st.color.r, c.color.r) << c.tsleft;
    EXPECT_EQ(st.color.g, c.color.g) << c.tsleft;
  }
}

// Anything that is not a whole number gives 0. The smallest allowed id is no concern of this
// function, so 9999 and -10000 come back as they are and the search has to refuse them.
TEST(FriendSearchIdTest, OnlyAWholeNumberIsAnId) {
  const std::pair<const char*, long long> cases[] = {
      {"10000", 10000}, {"9999", 9999}, {"abcd", 0}, {"12a", 0}, {"", 0}, {"-10000", -10000}, {"1.5", 0}};
  for (const auto& [typed, id] : cases) EXPECT_EQ(game::typedPlayerId(typed), id) << typed;
}

TEST_F(FriendDialogTest, TheCountIsDarkRedAtTheMaximum) {
  auto& d = open(0);
  Json twenty = Json::array();
  for (int i = 0; i < 20; ++i) twenty.push_back(friendEntry(20000 + i, "친구" + std::to_string(i)));
  replyFriends(twenty, 20);
  auto* count = in<ui::Text>(d, "lbl_count");
  EXPECT_EQ(count->getString(), "친구 수：20/20");
  EXPECT_EQ(count->getTextColor().r, 155);
  EXPECT_EQ(listOf(d, "item_list").getItemCount(), 20u);
  // One fewer than the maximum: green.
  run(6);
  click(in(d, "btn_list"));
  twenty.erase(twenty.begin());
  replyFriends(twenty, 20);
  EXPECT_EQ(count->getString(), "친구 수：19/20");
  EXPECT_EQ(count->getTextColor().r, 0);
  EXPECT_EQ(count->getTextColor().g, 255);
}

TEST_F(FriendDialogTest, EachListIsFetchedOncePerFiveSecondsUnlessARequestWasAccepted) {
  auto& d = open(0);
  replyFriends(Json::array({friendEntry(20001, "하나")}));
  // Opening the dialog has just fetched this list, so the click sends nothing. The request tab has
  // a wait of its own and fetches on its first visit.
  click(in(d, "btn_list"));
  EXPECT_EQ(count("friendList"), 1u);
  click(in(d, "btn_req"));
  EXPECT_EQ(count("friendReqlist"), 1u);
  replyRequests(Json::array({requestEntry(20002, "둘")}));
  ui::Widget* r = row(d, "item_list", 0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(text(r, "lbl_name"), "Lv.12 둘");
  EXPECT_EQ(text(r, "lbl_time"), "시간" + game::timeFormatMin(3600));
  // Back to the friends within five seconds: the stored list is drawn, nothing is sent.
  click(in(d, "btn_list"));
  EXPECT_EQ(count("friendList"), 1u);
  EXPECT_EQ(text(row(d, "item_list", 0), "lbl_name"), "Lv.30 하나");
  click(in(d, "btn_req"));
  EXPECT_EQ(count("friendReqlist"), 1u);
  click(in(row(d, "item_list", 0), "btn_receive"));
  EXPECT_EQ(params("addFriend"), Json::array({20002}));
  answer("addFriend", Json::array({1}));
  EXPECT_TRUE(shownMessage("수락 성공"));
  // The answered row stays in the list: its buttons give way to the outcome until the next fetch.
  ui::Widget* answered = row(d, "item_list", 0);
  EXPECT_FALSE(in(answered, "pnl_op")->isVisible());
  EXPECT_TRUE(in(answered, "pnl_state")->isVisible());
  EXPECT_EQ(text(answered, "lbl_state"), "수락 성공");
  // The accepted request: the friend tab fetches at once.
  click(in(d, "btn_list"));
  EXPECT_EQ(count("friendList"), 2u);
  // After five seconds every tab fetches again.
  run(6);
  click(in(d, "btn_req"));
  EXPECT_EQ(count("friendReqlist"), 2u);
}

TEST_F(FriendDialogTest, ARefusedFetchKeepsTheStoredListAndTheWait) {
  auto& d = open(0);
  replyFriends(Json::array({friendEntry(20001, "하나")}));
  run(6);
  click(in(d, "btn_list"));
  // A refusal must not empty the list, and it starts the wait as a success does. The count of 2 is
  // the opening and this refused fetch; the next click adds none.
  answer("friendList", Json::array({0, "점검 중"}));
  EXPECT_TRUE(shownMessage("점검 중"));
  EXPECT_EQ(d.friend_list.size(), 1u);
  click(in(d, "btn_list"));
  EXPECT_EQ(count("friendList"), 2u) << "the refused fetch counts for the five seconds";
}

TEST_F(FriendDialogTest, TheSearchRefusesIdsBelowTenThousandAndOpensTheCard) {
  auto& d = open(2);
  EXPECT_TRUE(in(d, "pnl_search")->isVisible());
  EXPECT_FALSE(in(d, "item_list")->isVisible());
  // One is a number below the limit, the other no number at all, which reads as 0. Both end in the
  // same message and send nothing.
  for (const char* typed : {"9999", "abcd"}) {
    clearMessages();
    typeInto(in(d, "text_uid"), typed);
    click(in(d, "btn_search"));
    EXPECT_TRUE(shownMessage("정확한 숫자ID를 입력하세요")) << typed;
  }
  EXPECT_EQ(count("findFriend"), 0u);
  typeInto(in(d, "text_uid"), "10000");
  click(in(d, "btn_search"));
  EXPECT_EQ(params("findFriend"), Json::array({10000}));
  // The search reply gives the uid; the card it opens then makes its own request with it.
  answer("findFriend", Json::array({1, {{"uid", 10000}}}));
  EXPECT_TRUE(dialogOpen("PvpDetail"));
  EXPECT_EQ(params("getPvpDetail"), Json::array({10000}));
}

TEST_F(FriendDialogTest, TheSearchFieldIsGreenWhileItHasTheKeyboard) {
  auto& d = open(2);
  auto* field = in<ui::TextField>(d, "text_uid");
  click(field);
  EXPECT_EQ(field->getTextColor().g, 255);
  EXPECT_EQ(field->getTextColor().b, 51);
  // The colour follows the keyboard focus on the next frame, so one has to run before it is read.
  // Blue tells the two colours apart: 51 with the keyboard, 255 without.
  focus.clear();
  frame();
  EXPECT_EQ(field->getTextColor().b, 255);
}

TEST_F(FriendDialogTest, AFoughtDuelShowsItsLogAnOpenOneQueuesTheDuel) {
  auto& d = open(0);
  // The last argument, 77, is the log of the duel already fought. The second friend has none and
  // can still be challenged.
  replyFriends(Json::array({friendEntry(20001, "싸운친구", 0, 1, 77), friendEntry(20002, "새친구")}));
  ui::Widget* fought = row(d, "item_list", 0);
  auto* pk = in<ui::Button>(fought, "btn_pk");
  EXPECT_EQ(pk->getTitleText(), "기록");
  click(pk);
  EXPECT_EQ(params("getFriendBattleLog"), Json::array({77}));
  EXPECT_EQ(count("pvpFriend"), 0u);
  auto* open = in<ui::Button>(row(d, "item_list", 1), "btn_pk");
  EXPECT_EQ(open->getTitleText(), "PK");
  // The duel sends the player to the battle screen: the dialog closes, and the battle loop holds
  // the friend's id as its opponent.
  click(open);
  EXPECT_FALSE(dialogOpen("Friend"));
  EXPECT_EQ(client->shellService().getCurUIName(), "battleUI");
  EXPECT_EQ(util::toInt(game::battleUI(*client).loop().fuid), 20002);
}

TEST_F(FriendDialogTest, DeletingAFriendAsksThenFetchesTheListAtOnce) {
  auto& d = open(0);
  replyFriends(Json::array({friendEntry(20001, "삭제할친구")}));
  click(in(row(d, "item_list", 0), "btn_del"));
  auto* alert = client->alertManager().curAlert();
  ASSERT_NE(alert, nullptr);
  const std::string shownText = textUnder(*alert->root);
  EXPECT_NE(shownText.find("삭제"), std::string::npos);
  // The name is set between two spaces on each side, and the check includes them.
  EXPECT_NE(shownText.find("  삭제할친구  "), std::string::npos);
  EXPECT_NE(shownText.find("친구목록에서 삭제하시겠습니까?"), std::string::npos);
  yes();
  EXPECT_EQ(params("delFriend"), Json::array({20001}));
  answer("delFriend", Json::array({1}));
  EXPECT_TRUE(shownMessage("성공"));
  // The deletion also breaks the five-second wait: the second fetch goes out at once, with no
  // click on the tab.
  EXPECT_EQ(count("friendList"), 2u);
}

TEST_F(FriendDialogTest, OpeningOnTheRequestTabAfterTheSearchShowsTheRequests) {
  auto& d = open(1);
  replyRequests(Json::array({requestEntry(20002, "신청자")}));
  // The search hides the list and its timer. Closing the dialog here leaves them hidden, so the
  // next opening on the request tab has to show them again.
  click(in(d, "btn_sear"));
  client->dialogManager().closeDialog(d);
  open(1);
  EXPECT_FALSE(in(d, "pnl_search")->isVisible());
  EXPECT_TRUE(in(d, "item_list")->isVisible());
  EXPECT_TRUE(in(d, "lbl_timer")->isVisible());
  // The single row comes from the stored list: the reopening falls within the wait, and the count
  // below stays at 1.
  ASSERT_EQ(listOf(d, "item_list").getItemCount(), 1u);
  EXPECT_EQ(text(row(d, "item_list", 0), "lbl_name"), "Lv.12 신청자");
  EXPECT_EQ(count("friendReqlist"), 1u);
}

TEST_F(FriendDialogTest, ANewStayInTheGameStoresNothingFromTheLastOne) {
  auto& d = open(0);
  replyFriends(Json::array({friendEntry(20001, "지난친구")}));
  client->dialogManager().closeAllDialog();
  // Closing alone would keep the list and the wait, as the reopening tests rely on. The cleanup
  // clears both, so the next opening fetches at once and shows no row until it is answered.
  client->dialogManager().doCleanup();  // the player left the game
  open(0);
  EXPECT_EQ(count("friendList"), 2u) << "no wait carried over";
  EXPECT_TRUE(d.friend_list.empty());
  EXPECT_EQ(listOf(d, "item_list").getItemCount(), 0u);
}

}  // namespace

}  // namespace friend_dialog_test
