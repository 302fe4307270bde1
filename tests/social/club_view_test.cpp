// The weekly guild war dialog: the states it draws, the stage table, the
// result and pairing lists, the countdown and the cheer's roll, save and
// discard.
#include "tests/social/club_fixture.h"

namespace clubtest::club_view_test {
namespace {

// Opens the war dialog again and again with a hand-written getCvcInfo reply and checks what each
// reply draws. The reply's first number picks the state and the next ones carry a guild count or a
// stage, the seconds left and, for a registered guild, the damage and health bonus. From there the
// tests press the dialog's buttons, answer the list, log or cheer command that follows, and read
// the labels back. The dialog keeps its node when it is closed and opened again, and several tests
// go on using the first pointer.
class ClubViewTest : public ClubTest {
 protected:
  // Closes what is open and forgets earlier requests, so that the parameters and counts read
  // afterwards belong to this opening. 7 is the id of the player's guild. The result is null when
  // the reply opened no dialog.
  engine::Node* open(const Json& status) {
    client->dialogManager().closeAllDialog();
    forgetRequests();
    click(in(home(), "btn_cvc2"));
    EXPECT_EQ(params("getCvcInfo"), Json::array({7}));
    answer("getCvcInfo", status);
    return dialog("ClubView");
  }
  // The war button sits on the guild home, so the home has to be open before a test calls open().
  void SetUp() override {
    ClubTest::SetUp();
    openHome();
  }
  bool shown(engine::Node* d, const char* name) { return in(d, name)->isVisible(); }
  std::string title(engine::Node* d, const char* name) { return in<ui::Button>(d, name)->getTitleText(); }
  ui::ListView* items(engine::Node* d) { return in<ui::ListView>(d, "item_list"); }
};

TEST_F(ClubViewTest, RegistrationStatesCountSixteenAsEnough) {
  // State 2 offers registration. The count of 16 is the lowest that reads as enough; 15 below
  // still reads as too few.
  engine::Node* d = open(Json::array({2, 16, 0}));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(text(d, "lbl_num"), "충분히 많은 길드들이 신청했습니다.");
  EXPECT_EQ(in<ui::Text>(d, "lbl_num")->getTextColor(), (engine::Color3{0, 255, 51}));
  EXPECT_TRUE(shown(d, "btn_clubjoin"));
  EXPECT_FALSE(shown(d, "btn_viewnow"));
  click(in(d, "btn_clubjoin"));
  EXPECT_EQ(params("joinCvc"), Json::array({7}));
  answer("joinCvc", Json::array({1}));
  EXPECT_TRUE(shownMessage("신청 성공"));
  // The accepted registration alone swaps the button for the label; no new status has been
  // answered yet.
  EXPECT_FALSE(shown(d, "btn_clubjoin"));
  EXPECT_TRUE(shown(d, "lbl_clubjoin"));

  // State 3 is a guild that has registered. Its cheer panel also needs the 16 guilds, so one fewer
  // hides it.
  d = open(Json::array({3, 15, 0, 5, 0}));
  EXPECT_EQ(text(d, "lbl_num"), "현재 신청 수 부족");
  EXPECT_FALSE(shown(d, "pnl_inspire"));
  d = open(Json::array({3, 16, 0, 5, 0}));
  EXPECT_TRUE(shown(d, "pnl_inspire"));
  EXPECT_FALSE(shown(d, "img_noInspire"));
  // The fourth and fifth numbers are the damage and the health bonus in force, here 5 and 0.
  EXPECT_EQ(text(d, "lb_damage"), "추가 피해 +5%，");
  EXPECT_EQ(text(d, "lb_hp"), "추가 체력 +0%");

  // A message instead of a status is shown and opens nothing.
  d = open(Json::array({0, "점검 중입니다"}));
  EXPECT_TRUE(shownMessage("점검 중입니다"));
  EXPECT_EQ(d, nullptr);
}

TEST_F(ClubViewTest, StageTableAndItsLimits) {
  // `now` and `next` tell whether each button is visible. The titles are compared for hidden
  // buttons too, so a hidden button still has to carry the title of its row.
  struct Case {
    long long value;
    const char* subtitle;
    bool now, next;
    const char* nowTitle;
    const char* nextTitle;
    const char* time;
  } cases[] = {
      {0, "길드전 예선전", false, true, "예선전 전황", "16강 대전 목록", "현재 전투중"},
      {1, "길드전 예선전", false, true, "예선전 전황", "16강 대전 목록", "현재 전투중"},
      {2, "16강 대전 목록", true, true, "16강 대전 목록", "8강 대전 목록", "현재 전투중"},
      {3, "8강 대전 목록", true, true, "8강 대전 목록", "준결승", "현재 전투중"},
      {4, "준결승", true, true, "준결승 전황", "결승전", "현재 전투중"},
      {5, "길드 결승전", true, false, "결승전 상황", "결승전", "현재 전투중"},
      {9, "길드 결승전", true, false, "결승전 상황", "결승전", "대전 종료, 다음 대전을 기다려주세요"},
  };
  for (const Case& c : cases) {
    // State 6 shows the stage without a cheer. The third number is 0, so the time label holds a
    // text in place of a countdown.
    engine::Node* d = open(Json::array({6, c.value, 0}));
    EXPECT_EQ(text(d, "lbl_subtitle"), c.subtitle) << c.value;
    EXPECT_EQ(shown(d, "btn_viewnow"), c.now) << c.value;
    EXPECT_EQ(shown(d, "btn_viewnext"), c.next) << c.value;
    EXPECT_EQ(title(d, "btn_viewnow"), c.nowTitle) << c.value;
    EXPECT_EQ(title(d, "btn_viewnext"), c.nextTitle) << c.value;
    EXPECT_EQ(text(d, "txt_time"), c.time) << c.value;
    EXPECT_FALSE(shown(d, "pnl_inspire"));
  }
  // State 7 adds the two bonuses to the same stages. The cheer is open at stage 2 and gone by
  // stage 5, the final.
  engine::Node* d = open(Json::array({7, 2, 0, 3, 4}));
  EXPECT_TRUE(shown(d, "pnl_inspire")) << "the registered guild's cheer";
  d = open(Json::array({7, 5, 0, 3, 4}));
  EXPECT_FALSE(shown(d, "pnl_inspire"));
}

TEST_F(ClubViewTest, ResultsAndPairings) {
  engine::Node* d = open(Json::array({6, 2, 0}));
  // A result of 1 makes `cname` the winner and 2 makes `armname` the winner, which is why row 0
  // below shows 가0 and row 1 shows 나1.
  auto match = [](long long i, long long result, long long logid) {
    return Json{{"cname", "가" + std::to_string(i)}, {"armname", "나" + std::to_string(i)}, {"result", result},
                {"logid", logid}, {"cbid", 100 + i}};
  };
  // The subtitle follows the number of matches received, not the stage: 8 matches are 16 guilds
  // and 3 are 6, while 2, 1 and 0 have names of their own.
  struct Titles {
    size_t n;
    const char* subtitle;
  } titles[] = {{8, "16강 대전 목록"}, {3, "6강 대전 목록"}, {2, "준결승 전황"}, {1, "결승전 상황"}, {0, "대전 결과"}};
  for (const Titles& t : titles) {
    click(in(d, "btn_viewnow"));
    Json list = Json::array();
    // The second match gets log id 0, which hides its log button.
    for (size_t i = 0; i < t.n; ++i) list.push_back(match(static_cast<long long>(i), i == 0 ? 1 : 2, i == 1 ? 0 : 50 + i));
    answer("getNowCvcList", Json::array({1, list}));
    EXPECT_EQ(text(d, "lbl_subtitle"), t.subtitle) << t.n;
    EXPECT_TRUE(shown(d, "pnl_item"));
    // Short lists are filled up to 8 rows, so 3 matches still give 8; the filling rows hide their
    // contents.
    ASSERT_EQ(items(d)->getItemCount(), std::max<size_t>(t.n, 8));
    if (t.n >= 2) {
      EXPECT_EQ(text(items(d)->getItem(0), "lbl_win"), "가0");
      EXPECT_EQ(text(items(d)->getItem(1), "lbl_win"), "나1");
      EXPECT_FALSE(in(items(d)->getItem(1), "btn_viewlog")->isVisible()) << "no log";
    }
    if (t.n < 8) {
      EXPECT_FALSE(in(items(d)->getItem(7), "pnl_winlose")->isVisible());
    }
    // Reopening brings the stage view back for the next round. The result is dropped because `d`
    // is still the same dialog.
    open(Json::array({6, 2, 0}));
  }
  click(in(d, "btn_viewnow"));
  answer("getNowCvcList", Json::array({1, Json::array({match(0, 1, 77)})}));
  click(in(items(d)->getItem(0), "btn_viewlog"));
  EXPECT_EQ(params("getCvclog"), Json::array({77}));
  // The winner's id, 100, is the `cbid` of match 0 and also the key under which the log keeps that
  // guild's fighters.
  answer("getCvclog", Json::array({1, {{"win", 100}, {"log", {{"100", {{"1", {{"uid", 1}, {"name", "갑"}}}}}}}}}));
  EXPECT_TRUE(dialogOpen("GvgResultInfo"));

  // Pairings: sorted by week (descending) then gid; the player's guild in green; a lone guild is not shown.
  open(Json::array({6, 2, 0}));
  click(in(d, "btn_viewnext"));
  Json guilds = Json::array();
  // The guilds are sent in reverse, gid 5 down to 1 and all of one week, so the order of the rows
  // can only come from the sort. The second one takes id 7 and becomes the player's guild.
  for (long long i = 5; i >= 1; --i) guilds.push_back({{"cid", i == 2 ? 7 : i}, {"name", "길드" + std::to_string(i)}, {"week", 1}, {"gid", i}});
  answer("getNextCvcList", Json::array({1, guilds}));
  // Here the subtitle counts guilds, not matches: five guilds give 5강. They fill two rows, 1 with
  // 2 and 3 with 4, and the fifth is left over.
  EXPECT_EQ(text(d, "lbl_subtitle"), "5강 대전 목록");
  ASSERT_EQ(items(d)->getItemCount(), 8u);
  EXPECT_EQ(text(items(d)->getItem(0), "lbl_club1"), "길드1");
  EXPECT_EQ(text(items(d)->getItem(0), "lbl_club2"), "길드2");
  EXPECT_EQ(in<ui::Text>(items(d)->getItem(0), "lbl_club2")->getTextColor(), (engine::Color3{0, 255, 0}));
  EXPECT_TRUE(in(items(d)->getItem(1), "pnl_list")->isVisible());
  EXPECT_FALSE(in(items(d)->getItem(2), "pnl_list")->isVisible()) << "the fifth has no partner";
  open(Json::array({6, 2, 0}));
  click(in(d, "btn_viewnext"));
  // Three guilds already take the semifinal's title.
  answer("getNextCvcList", Json::array({1, Json::array({guilds[0], guilds[1], guilds[2]})}));
  EXPECT_EQ(text(d, "lbl_subtitle"), "준결승 대진표");
}

TEST_F(ClubViewTest, CountdownStopsAtItsLastSecond) {
  // The first second still shows the full 5, so the fifth shows 1. The loop runs two seconds
  // longer to prove that the label stays there and no zero is drawn.
  engine::Node* d = open(Json::array({2, 3, 5}));
  std::vector<std::string> seen;
  for (int i = 0; i < 7; ++i) {
    run(1.0);
    seen.push_back(text(d, "txt_time"));
  }
  EXPECT_EQ(seen.front(), "보상 소멸 시간：00:00:05");
  EXPECT_EQ(seen[4], "보상 소멸 시간：00:00:01");
  EXPECT_EQ(seen.back(), "보상 소멸 시간：00:00:01");
}

TEST_F(ClubViewTest, CheerRollSaveAndDiscard) {
  client->user().ug = 500;
  // The bonus in force is 10 damage and 5 health; each roll below is compared with it.
  engine::Node* d = open(Json::array({3, 20, 0, 10, 5}));
  // A roll changes one of the two values, and a 0 leaves the other as it was. Higher than the
  // bonus in force is green, lower is red, and untouched or equal is white: 15 against 10 is
  // green, 4 is red.
  struct Roll {
    long long dmg, hp;
    const char* damageText;
    const char* hpText;
    engine::Color3 damageColour, hpColour;
  } rolls[] = {
      {15, 0, "추가 피해 +15%，", "추가 체력 +5%", {0, 255, 0}, {255, 255, 255}},
      {4, 0, "추가 피해 +4%，", "추가 체력 +5%", {255, 0, 0}, {255, 255, 255}},
      {0, 9, "추가 피해 +10%，", "추가 체력 +9%", {255, 255, 255}, {0, 255, 0}},
      {10, 0, "추가 피해 +10%，", "추가 체력 +5%", {255, 255, 255}, {255, 255, 255}},  // equal: unchanged
  };
  double gems = 500;
  for (const Roll& r : rolls) {
    click(in(d, "btn_inspire"));
    yes();
    answer("addBuffForCvcbattle", Json::array({1, r.dmg, r.hp}));
    // The gems go when the roll is answered, whether or not it is kept, so four discarded rolls
    // bring 500 down to 100.
    gems -= 100;
    EXPECT_EQ(client->user().ug, gems);
    EXPECT_NE(textUnder(*s.director.getRunningScene()).find("젬 -100"), std::string::npos);
    EXPECT_EQ(text(d, "lb_damage"), r.damageText) << r.dmg << "/" << r.hp;
    EXPECT_EQ(text(d, "lb_hp"), r.hpText) << r.dmg << "/" << r.hp;
    EXPECT_EQ(in<ui::Text>(d, "lb_damage")->getTextColor(), r.damageColour);
    EXPECT_EQ(in<ui::Text>(d, "lb_hp")->getTextColor(), r.hpColour);
    EXPECT_TRUE(shown(d, "btn_save"));
    EXPECT_FALSE(shown(d, "btn_inspire"));
    click(in(d, "btn_quit"));  // sends nothing, restores the bonus in force
    EXPECT_EQ(text(d, "lb_damage"), "추가 피해 +10%，");
    EXPECT_TRUE(shown(d, "btn_inspire"));
  }

  // A refused roll changes nothing: no save or discard to press.
  click(in(d, "btn_inspire"));
  yes();
  answer("addBuffForCvcbattle", Json::array({0, "응원 불가"}));
  EXPECT_TRUE(shownMessage("응원 불가"));
  EXPECT_TRUE(shown(d, "btn_inspire"));
  EXPECT_FALSE(shown(d, "btn_save"));
  EXPECT_EQ(client->user().ug, gems);

  // One roll at a time; a refused save keeps the roll waiting, a saved one is the new bonus.
  click(in(d, "btn_inspire"));
  yes();
  // The first roll has no answer yet, so this second press must not send another.
  click(in(d, "btn_inspire"));
  yes();
  EXPECT_EQ(count("addBuffForCvcbattle"), 6u) << "four rolls, the refused one, and one for the two presses";
  answer("addBuffForCvcbattle", Json::array({1, 20, 0}));
  click(in(d, "btn_save"));
  answer("checkBuffForCvcbattle", Json::array({0, "저장 실패"}));
  EXPECT_TRUE(shownMessage("저장 실패"));
  EXPECT_TRUE(shown(d, "btn_save"));
  click(in(d, "btn_save"));
  // The reply to the save carries both bonuses, and these become the ones in force.
  answer("checkBuffForCvcbattle", Json::array({1, 20, 5}));
  EXPECT_EQ(text(d, "lb_damage"), "추가 피해 +20%，");
  EXPECT_TRUE(shown(d, "btn_inspire"));
  EXPECT_FALSE(shown(d, "btn_save"));

  // Too few gems: nothing is sent.
  client->user().ug = 99;
  forgetRequests();
  click(in(d, "btn_inspire"));
  yes();
  EXPECT_TRUE(shownMessage("젬 부족"));
  EXPECT_EQ(count("addBuffForCvcbattle"), 0u);
}

TEST_F(ClubViewTest, TheGuildListOpensItWithoutAGuild) {
  openGuild(Json::array({2, Json::array()}));
  // Without a member record the dialog asks with guild id 0, and state 2 then shows the label for
  // players without a guild in place of the register button.
  game::clubMember(*client).forget();
  click(in(list(), "btn_cvc"));
  EXPECT_EQ(params("getCvcInfo"), Json::array({0}));
  answer("getCvcInfo", Json::array({2, 4, 0}));
  engine::Node* d = dialog("ClubView");
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(shown(d, "lbl_nojoin"));
  EXPECT_FALSE(shown(d, "btn_clubjoin"));
}

}  // namespace
}  // namespace clubtest
