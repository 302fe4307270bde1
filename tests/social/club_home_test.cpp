// The guild home: its labels and experience bar, the sign-in's messages and
// gold, the group mail, leaving, the countdown's reloads, and a reload that
// finds no guild any more.
#include "tests/social/club_fixture.h"
#include "game/core/startup.h"
#include "game/social/club_records.h"

namespace clubtest::club_home_test {
namespace {

// These are plain functions, so no client is needed. The percentage is exp over the level's
// threshold, capped at 100: 1500 of 3000 gives 50. A threshold of 0 has two meanings, so the level
// must be checked as well: level 0 draws an empty bar, while level 10 and above draw a full one.
TEST(ClubRecords, ExperienceBarAndLabelByLevel) {
  struct Case {
    long long clv, exp;
    double percent;
    long long full;
  } cases[] = {
      {1, 1500, 50, 3000}, {3, 25000, 100, 25000}, {9, 0, 0, 2019000},
      {10, 5000, 100, 0},   // the last level: full, and the label ends in "/0"
      {0, 100, 0, 0},       // no threshold: an empty bar, no division by zero
      {12, 1, 100, 0},      // above the table
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(game::clubExpPercent(c.clv, c.exp), c.percent) << c.clv << "/" << c.exp;
    EXPECT_EQ(game::clubLevelExp(c.clv), c.full) << c.clv;
  }
}

// An unknown post such as 0 falls back to the plain member's title, so a record without a usable
// state still gets a label.
TEST(ClubRecords, PostsLastOnlineAndCountdownReloads) {
  EXPECT_EQ(game::postText(1000), "길드장");
  EXPECT_EQ(game::postText(100), "부길드장");
  EXPECT_EQ(game::postText(1), "길드원");
  EXPECT_EQ(game::postText(0), "길드원");
  // The samples sit on both sides of each change of unit, and the division drops the remainder:
  // 3599 / 60 gives 59 minutes, 86399 / 3600 gives 23 hours, 863999 / 86400 gives 9 days. From
  // 864000 on the text stays at ten days however large the value is.
  struct Seen {
    long long ts;
    const char* text;
  } seen[] = {{0, "온라인"},         {599, "온라인"},       {600, "10분전"},         {3599, "59분전"},
              {3600, "1시간 전"},    {86399, "23시간 전"},  {86400, "1일전"},        {863999, "9일전"},
              {864000, "10일 전"},   {9999999, "10일 전"}};
  for (const Seen& s : seen) EXPECT_EQ(game::lastOnline(s.ts).text, s.text) << s.ts;
  EXPECT_EQ(game::lastOnline(10).color, (engine::Color3{0, 255, 0}));
  EXPECT_EQ(game::lastOnline(700).color, (engine::Color3{207, 207, 207}));
  EXPECT_EQ(game::lastOnline(864000).color, (engine::Color3{135, 135, 135}));
  // Reloads fall on exact seconds, ten before a five-minute mark (300 - 10 = 290) and at zero. The
  // neighbours 289 and 291 do not count, so a countdown that skipped a second could miss its
  // reload.
  for (long long t : {0, 290, 590, 890}) EXPECT_TRUE(game::countdownReloads(t)) << t;
  for (long long t : {1, 289, 300, 291, 600}) EXPECT_FALSE(game::countdownReloads(t)) << t;
}

TEST_F(ClubTest, HomeShowsTheGuildRecord) {
  // Level 10 has no threshold, which gives the "/0" label and the full bar below. The signleft of
  // -1 is what makes the unsigned mark visible.
  openHome(member(1, -1), guild(10, 5000));
  ASSERT_EQ(game().getCurUIName(), "clubMember");
  EXPECT_EQ(text(home(), "lbl_name"), "은하수");
  EXPECT_EQ(text(home(), "lbl_id"), "길드ID:7");
  EXPECT_EQ(text(home(), "lbl_lv"), "Lv.10");
  EXPECT_EQ(text(home(), "lbl_count"), "인원 : 5/26");
  EXPECT_EQ(text(home(), "lbl_score"), "경험치: 5000/0");
  EXPECT_EQ(text(home(), "lbl_note"), "공고: 환영");
  EXPECT_EQ(text(home(), "lbl_cactive"), "길드활약도 : 40");
  EXPECT_FLOAT_EQ(in<ui::LoadingBar>(home(), "expbar")->getPercent(), 100);
  EXPECT_TRUE(in(home(), "img_unsign")->isVisible());
  // No boss fight: only the opening panel, and no countdown.
  EXPECT_TRUE(in(home(), "pnl_openboss")->isVisible());
  for (const char* p : {"pnl_joinboss", "pnl_view", "text_time"}) EXPECT_FALSE(in(home(), p)->isVisible()) << p;

  // Numbers as texts count; a signed-in day hides the mark.
  openHome(member(1, 0), {{"cid", "7"}, {"cname", "은하수"}, {"clv", "1"}, {"exp", "750"}});
  // 750 of level 1's 3000 is 25 percent. This record also lacks count, note and bossleft, so the
  // home has to cope with missing keys.
  EXPECT_EQ(text(home(), "lbl_score"), "경험치: 750/3000");
  EXPECT_FLOAT_EQ(in<ui::LoadingBar>(home(), "expbar")->getPercent(), 25);
  EXPECT_FALSE(in(home(), "img_unsign")->isVisible());
}

TEST_F(ClubTest, SignInShowsItsLinesThenReloadsAndCreditsTheGold) {
  client->store().set("effect", "1");
  openHome();
  const double gold = client->user().ucoin;
  struct Case {
    long long exp;
    std::vector<std::string> lines;
  } cases[] = {
      {0, {"출석 성공!", "획득: 길드 공헌*20", "획득: 금화*3000", " "}},
      {10, {"출석 성공!", "획득: 길드 공헌*20", "획득: 금화*3000", " ", "길드획득: 경험치*10"}},
  };
  // Both cases run on the same client, so the expected gold adds up: 3000 after the first reload,
  // 6000 after the second.
  double credited = 0;
  for (const Case& c : cases) {
    clearMessages();
    forgetRequests();
    click(in(home(), "btn_sign"));
    EXPECT_EQ(params("checkinClub"), Json::array({7}));
    // The reply holds the code, the contribution, the guild experience and the gold. With an
    // experience of 0 the last line is left out, but the blank line before it stays.
    answer("checkinClub", Json::array({1, 20, c.exp, 3000}));
    run(1.0);
    std::vector<std::string> shown;
    for (const auto& m : messages()) shown.push_back(m);
    EXPECT_EQ(shown, c.lines) << "exp " << c.exp;
    EXPECT_EQ(client->user().ucoin, gold + credited) << "the gold waits for the reload";
    // A successful sign-in asks for getMyClub, and the gold is added when this reply arrives. The
    // experience label also comes from this record, so it reads 1210 even in the case that earned
    // 0. The signleft of 0 hides the mark but does not block the button: the next press still
    // sends checkinClub.
    answer("getMyClub", Json::array({1, member(1, 0), guild(3, 1210)}));
    credited += 3000;
    EXPECT_EQ(client->user().ucoin, gold + credited);
    EXPECT_EQ(text(home(), "lbl_score"), "경험치: 1210/25000");
    EXPECT_FALSE(in(home(), "img_unsign")->isVisible());
  }
  // A refusal shows the server's text and changes nothing.
  clearMessages();
  forgetRequests();
  click(in(home(), "btn_sign"));
  answer("checkinClub", Json::array({0, "오늘은 이미 출석하셨습니다."}));
  EXPECT_TRUE(shownMessage("오늘은 이미 출석하셨습니다."));
  EXPECT_EQ(count("getMyClub"), 0u);
  EXPECT_EQ(client->user().ucoin, gold + credited);
}

TEST_F(ClubTest, GroupMailIsTheMastersOnly) {
  openHome(member(100));
  click(in(home(), "btn_mail"));
  EXPECT_EQ(count("mailToMember"), 0u);
  EXPECT_TRUE(shownMessage("단체 우편은 길드장만 보낼 수 있습니다"));
  // The post is taken from the latest membership record, so opening the home again with state 1000
  // is enough to unlock the same button.
  openHome(member(1000));
  click(in(home(), "btn_mail"));
  // The request carries the guild's id and a fixed text; the player types nothing.
  EXPECT_EQ(params("mailToMember"), Json::array({7, "nihao"}));
  answer("mailToMember", Json::array({1, "단체 우편을 보냈습니다."}));
  EXPECT_TRUE(shownMessage("단체 우편을 보냈습니다."));
}

TEST_F(ClubTest, LeavingAsksThenForgetsTheGuild) {
  // A boss time of 600 starts the countdown, so the zero checked after leaving shows a real reset.
  openHome(member(1), guild(3, 1200, 600));
  click(in(home(), "btn_member"));
  EXPECT_EQ(params("getClubMember"), Json::array({7}));
  answer("getClubMember", Json::array({1, Json::array({{{"uid", 10001}, {"uname", "데모전사"}, {"state", 1}}})}));
  ASSERT_NE(dialog("ClubMemberView"), nullptr);
  click(in(dialog("ClubMemberView"), "btn_leave"));
  EXPECT_EQ(count("exitClub"), 0u) << "asked first";
  yes();
  // The first value is the player's own zhanli, set to 500 by the fixture, and the guild's id
  // follows.
  EXPECT_EQ(params("exitClub"), Json::array({500, 7}));
  // A refusal keeps the list open.
  answer("exitClub", Json::array({0, "길드장은 다른 길드원이 있는 동안 길드를 나갈 수 없습니다. 먼저 길드를 위임하세요."}));
  EXPECT_NE(dialog("ClubMemberView"), nullptr);
  EXPECT_FALSE(game::clubMember(*client).myclub.is_null());

  click(in(dialog("ClubMemberView"), "btn_leave"));
  yes();
  answer("exitClub", Json::array({1}));
  EXPECT_TRUE(shownMessage("길드를 나가셨습니다"));
  EXPECT_EQ(dialog("ClubMemberView"), nullptr);
  EXPECT_EQ(game().getCurUIName(), "mainUI");
  game::ClubMember& m = game::clubMember(*client);
  EXPECT_TRUE(m.myclub.is_null());
  EXPECT_TRUE(m.sysclub.is_null());
  EXPECT_EQ(m.time, 0);
  // With no guild kept, the countdown sends nothing and the next reader asks again.
  forgetRequests();
  // 700 seconds is longer than the 600 the countdown began with, so a countdown still alive would
  // have passed 590, 290 and 0 and sent a request at each.
  run(700);
  EXPECT_EQ(count("getMyClub"), 0u);
  game::clubUI(*client).hasClub();
  EXPECT_EQ(count("getMyClub"), 1u);
}

TEST_F(ClubTest, MemberListSortsAndShowsPostsAndLastOnline) {
  openHome(member(1000));
  click(in(home(), "btn_member"));
  // The rows arrive unsorted. The post decides first and zhanli breaks ties, so the master with 10
  // leads, and among the plain members 900 comes before 100.
  Json rows = Json::array({{{"uname", "막내"}, {"state", 1}, {"zhanli", 100}, {"ulv", 12}, {"tsleave", 4000}, {"ujob", 3}},
                           {{"uname", "부장"}, {"state", 100}, {"zhanli", 50}, {"ulv", 30}, {"tsleave", 0}, {"ujob", 2}},
                           {{"uname", "강자"}, {"state", 1}, {"zhanli", 900}, {"ulv", 40}, {"tsleave", 900000}, {"ujob", 1}, {"pos", 1}},
                           {{"uname", "장"}, {"state", 1000}, {"zhanli", 10}, {"ulv", 50}, {"tsleave", 0}, {"ujob", 1}}});
  answer("getClubMember", Json::array({1, rows}));
  engine::Node* view = dialog("ClubMemberView");
  ASSERT_NE(view, nullptr);
  auto* l = in<ui::ListView>(view, "list_member");
  ASSERT_EQ(l->getItemCount(), 8u) << "at least eight lines";
  std::vector<std::string> names, posts, seen;
  for (size_t i = 0; i < 4; ++i) {
    names.push_back(text(l->getItem(i), "lbl_name"));
    posts.push_back(text(l->getItem(i), "lbl_stat"));
    seen.push_back(text(l->getItem(i), "lbl_score"));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"장", "부장", "강자", "막내"}));
  EXPECT_EQ(posts, (std::vector<std::string>{"길드장", "부길드장", "길드원", "길드원"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"온라인", "온라인", "10일 전", "1시간 전"}));
  EXPECT_EQ(in<ui::Text>(l->getItem(0), "lbl_name")->getTextColor(), (engine::Color3{255, 204, 0}));
  EXPECT_EQ(in<ui::Text>(l->getItem(1), "lbl_name")->getTextColor(), (engine::Color3{255, 0, 255}));
  // Four members are padded to eight lines; a filler line keeps its labels but hides them.
  EXPECT_FALSE(in(l->getItem(5), "lbl_name")->isVisible());
  EXPECT_EQ(own(view, "lbl_state"), "마지막 접속");
  EXPECT_EQ(own(view, "lbl_lv"), "길드 레벨: 3");

  click(in(view, "btn_setpos"));  // the guild-war positions: placed members first, then power
  EXPECT_EQ(own(view, "lbl_score"), "직업");
  EXPECT_EQ(own(view, "lbl_state"), "위치");
  EXPECT_EQ(own(view, "lbl_lv"), "길드 레벨: 3");
  // The same list is filled again in a new order. The one placed member comes first, and after
  // that the post no longer counts: 100 power puts a plain member ahead of the vice master's 50.
  // The lbl_stat column now shows the job.
  EXPECT_EQ(text(l->getItem(0), "lbl_name"), "강자");
  EXPECT_EQ(text(l->getItem(0), "lbl_stat"), "전사");
  EXPECT_EQ(text(l->getItem(1), "lbl_name"), "막내");
  EXPECT_FALSE(in(view, "btn_setpos")->isVisible());
}

TEST_F(ClubTest, CountdownReloadsAtItsMarksAndFollowsANoGuildAnswer) {
  openHome(member(), guild(3, 1200, 300));
  EXPECT_EQ(game::clubMember(*client).time, 300);
  EXPECT_EQ(text(home(), "text_time"), "00:05:00");
  forgetRequests();
  // Nine whole seconds have passed, leaving 291, one short of the mark.
  run(9.5);
  EXPECT_EQ(count("getMyClub"), 0u);
  run(1.0);  // 290 left
  ASSERT_EQ(count("getMyClub"), 1u);
  answer("getMyClub", Json::array({1, member(), guild(3, 1200, 280)}));  // the reload corrects the count
  EXPECT_EQ(game::clubMember(*client).time, 280);

  // Hidden behind another tab, a reload that finds no guild takes the player to the list.
  game().switchTo("bagUI");
  frame();
  // Setting the time to 1 reaches the reload at zero after a single second.
  game::clubMember(*client).time = 1;
  run(1.0);
  // Code 2 brings a list of guilds in place of a membership. The kept guild is dropped and the
  // list goes to the guild list screen, which comes to the front although the bag was open.
  answer("getMyClub", Json::array({2, Json::array({{{"cid", 2}, {"cname", "붉은 늑대"}}})}));
  EXPECT_EQ(game().getCurUIName(), "clubUI");
  EXPECT_TRUE(game::clubMember(*client).sysclub.is_null());
  EXPECT_EQ(game::clubUI(*client).clubs.size(), 1u);
}

TEST_F(ClubTest, LogoutForgetsTheGuild) {
  openHome(member(), guild(3, 1200, 500));
  // A value other than zero, like the boss time of 500 above, so that the zeros checked after
  // logout prove a reset.
  game::clubMember(*client).temphp = 77;
  game().doExitGame();
  answer("logout", Json::array({1}));
  game::ClubMember& m = game::clubMember(*client);
  EXPECT_TRUE(m.myclub.is_null());
  EXPECT_TRUE(m.sysclub.is_null());
  EXPECT_EQ(m.time, 0);
  EXPECT_EQ(m.temphp, 0);
}

}  // namespace
}  // namespace clubtest
