// The gift window's daily tab: the task rows and their order, the points bar,
// the four activity chests (preview, glow and claim, claimed mark) and the
// task shortcuts; and the local server's day of tasks.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/data/config_data.h"
#include "game/events/gift_ui.h"
#include "game/events/task_ui.h"
#include "game/social/club_screens.h"
#include "ui/image_view.h"
#include "ui/loading_bar.h"

namespace daily_tasks_test {

namespace {

using eventstest::EventsTest;
using util::Json;

// The chests at 50, 75, 100 and 150 points sit at even quarters of the bar, so each stretch has
// its own scale: 2 points give 2 / 50 of 25, which is 1, while 51 give 25 + 1 / 25 of 25, which is
// 26. Above 150 the bar stays at 100.
TEST(DailyTasks, BarPercentsAndRowOrder) {
  const struct {
    double total;
    int percent;
  } cases[] = {{0, 0}, {50, 25}, {51, 26}, {75, 50}, {100, 75}, {150, 100}, {300, 100}, {2, 1}};
  for (const auto& c : cases) EXPECT_EQ(game::devoteBarPercent(c.total), c.percent) << c.total;
  std::map<int, game::TaskEntry> tasks;
  auto add = [&](int tid, double unum, double maxnum) {
    game::TaskEntry t;
    t.tid = tid;
    t.unum = unum;
    t.maxnum = maxnum;
    tasks[tid] = t;
  };
  // Unfinished tasks come first and finished ones after them, each group by ascending id. So
  // 100004 at 1 of 5 moves ahead of 100002, which is done.
  add(100003, 3, 3);
  add(100001, 0, 1);
  add(100002, 1, 1);
  add(100004, 1, 5);
  add(100005, 6, 5);  // past maxnum: no row
  std::vector<int> order;
  for (const auto& t : game::taskRows(tasks)) order.push_back(t.tid);
  EXPECT_EQ(order, (std::vector<int>{100001, 100004, 100002, 100003}));
}

class DailyTab : public EventsTest {
 protected:
  game::Gift& open() { return client->dialogManager().showDialog<game::Gift>("Gift"); }
  // Throws when there is no row k. The pointer belongs to the list and goes stale when the tab is
  // redrawn, so rows are fetched again after each reply.
  ui::Widget* rowOf(game::Gift& d, size_t k) { return in<ui::ListView>(d, "scv_list")->getItems().at(k).get(); }
};

TEST_F(DailyTab, TasksPointsAndChests) {
  game::Gift& d = open();
  ASSERT_EQ(count("getUserTask"), 1u);
  // 10 (attendance) + 3 x 5 (arena) + 4 x 1 (battles) + 3 x 10 (shop, gold, forging) = 59 points:
  // the 50-point chest claimed, the 75 not reached.
  answer("getUserTask", Json::array({1,
                                     Json::array({{{"tid", 100001}, {"unum", 1}},
                                                  {{"tid", 100011}, {"unum", 3}},
                                                  {{"tid", 100004}, {"unum", 4}},
                                                  {{"tid", 100005}, {"unum", 1}},
                                                  {{"tid", 100006}, {"unum", 1}},
                                                  {{"tid", 100007}, {"unum", 1}}}),
                                     Json::array({0, 1, 0, 0, 0})}));
  EXPECT_EQ(d.total, 59);
  EXPECT_EQ(text(d.ui.get(), "lbl_total"), "59");
  // 59 lies between the chests of 50 and 75: 25 + (59 - 50) / (75 - 50) x 25 = 34.
  EXPECT_EQ(in<ui::LoadingBar>(d, "ProgressBar")->getPercent(), 34);
  auto* list = in<ui::ListView>(d, "scv_list");
  // The reply names six tasks, yet there is a row for each of the fifteen: a task missing from the
  // reply counts as not begun.
  const size_t n = client->configData().cfg_task.size();
  ASSERT_EQ(n, 15u);
  ASSERT_EQ(list->getItems().size(), n);
  // Finished tasks last, in ascending id: the attendance first of them, the arena last.
  EXPECT_NE(textUnder(*rowOf(d, n - 5)).find(client->configData().cfg_task.at(100001).name), std::string::npos);
  // Five tasks are finished, so they fill rows 10 to 14. The battles stand at 4 of 10 and stay
  // among the unfinished.
  EXPECT_NE(textUnder(*rowOf(d, n - 1)).find(client->configData().cfg_task.at(100011).name), std::string::npos);
  EXPECT_FALSE(in(rowOf(d, n - 1), "btn_go")->isVisible());
  EXPECT_TRUE(in(rowOf(d, n - 1), "lbl_info")->isVisible());
  // The task of ten: its counter in brackets; a task of one has none.
  const std::string ten = textUnder(*rowOf(d, 2));  // 100002, 100003, then 100004
  EXPECT_NE(ten.find("(4/10)"), std::string::npos) << ten;
  EXPECT_EQ(textUnder(*rowOf(d, 0)).find("(0/"), std::string::npos);
  EXPECT_EQ(text(rowOf(d, 0), "lbl_num"), "+10");

  // The claimed chest ignores touches; the unreached one previews while held.
  EXPECT_FALSE(in(d, "img_gift_1")->isTouchEnabled());
  auto* second = in<ui::ImageView>(d, "img_gift_2");
  engine::Size sz = second->getContentSize();
  // Touches are given in world coordinates, so the middle of the image is converted from its own
  // space.
  engine::Vec2 at = second->convertToWorldSpace({sz.width / 2, sz.height / 2});
  // The press and the release are sent apart, with a frame after each, because the preview is open
  // only between them; a click would do both at once.
  s.director.touches().touchBegan(0, at);
  frame();
  EXPECT_TRUE(in(d, "pnl_info")->isVisible());
  EXPECT_NE(textUnder(*in(d, "pnl_item")).find("75활약 패키지"), std::string::npos);
  s.director.touches().touchEnded(0, at);
  frame();
  EXPECT_FALSE(in(d, "pnl_info")->isVisible());
  // Holding a chest that is not reached only previews it and must not ask the server for it.
  EXPECT_EQ(count("getTaskGiftAll"), 0u);
  // Claim-all sends 0; the reply's chest states are drawn, the total kept.
  click(in(d, "btn_getgift"));
  EXPECT_EQ(params("getTaskGiftAll"), Json::array({0}));
  // The states are indexed by chest from 1 to 4, and slot 0 belongs to none. The reply marks the
  // chest of 75 as claimed although the total is 59: the window draws the server's states and does
  // not work them out again from the points.
  answer("getTaskGiftAll", Json::array({1, Json::array({{{"itemid", 3}, {"count", 4}}}), Json::array({0, 1, 1, 0, 0})}));
  EXPECT_TRUE(shownMessage("획득: 강화석*4"));
  EXPECT_FALSE(in(d, "img_gift_2")->isTouchEnabled());
  EXPECT_EQ(d.total, 59);
}

TEST_F(DailyTab, AttendanceAndShortcuts) {
  game::Gift& d = open();
  // With no task reported, all rows are unfinished and stand in ascending id, so the attendance is
  // row 0 and task 100004 is row 3.
  answer("getUserTask", Json::array({1, Json::array(), Json::array({0, 0, 0, 0, 0})}));
  ui::Widget* first = rowOf(d, 0);
  EXPECT_EQ(in<ui::Button>(first, "btn_go")->getTitleText(), "출석");
  click(in(first, "btn_go"));
  ASSERT_EQ(count("getGiftSignNew"), 1u);
  // A successful attendance makes the window ask for the tasks again. The old row pointers are not
  // used after that answer.
  answer("getGiftSignNew", Json::array({1, Json::array({{{"itemid", 1}, {"count", 5000}}})}));
  EXPECT_TRUE(shownMessage("획득: 금화*5000"));
  EXPECT_EQ(count("getUserTask"), 2u) << "the tab is drawn again";
  answer("getUserTask", Json::array({1, Json::array(), Json::array({0, 0, 0, 0, 0})}));
  EXPECT_EQ(in<ui::Button>(rowOf(d, 1), "btn_go")->getTitleText(), "바로가기");
  // The fight shortcut (100004) closes the window and switches to the battle tab.
  ui::Widget* fights = rowOf(d, 3);
  click(in(fights, "btn_go"));
  EXPECT_FALSE(dialogOpen("Gift"));
  EXPECT_EQ(client->shellService().getCurUIName(), "battleUI");
}

TEST_F(DailyTab, TheGuildShortcutsFetchTheMembershipAsTheGuildButtonDoes) {
  // The status of the reply decides what follows it: 1 brings this membership record and the
  // guild, 2 a list of guilds to join, 0 a text to show.
  const Json member = {{"cid", 7}, {"state", 1}, {"score", 10}, {"signleft", -1}};
  const Json guild = {{"cid", 7},    {"cname", "은하수"}, {"clv", 3},      {"count", 5},     {"maxcount", 26},
                      {"exp", 1200}, {"note", "환영"},    {"cactive", 40}, {"bossleft", 0}};
  const Json offered = Json::array({{{"cid", 2}, {"cname", "붉은 늑대"}, {"clv", 2}, {"count", 4}, {"maxcount", 24},
                                     {"zhanli", 0}}});
  // The tab shown at the start. Rows that expect it state that the shortcut left the player where
  // he was.
  const std::string before = client->shellService().getCurUIName();
  struct Case {
    const char* what;
    int tid;
    int level;
    Json reply;           // null: nothing is fetched
    std::string tab;      // the tab shown afterwards
    const char* dialog;   // "ClubDonate" when it is open afterwards, else null
    const char* message;  // a floating message, or null
    bool member;          // the guild records held afterwards
  } cases[] = {
      {"below level 12", 100002, 11, nullptr, before, nullptr, "캐릭터 12레벨 길드 기능 오픈", false},
      {"a member to the home", 100002, 40, Json::array({1, member, guild}), "clubMember", nullptr, nullptr, true},
      {"a member's donation", 100003, 40, Json::array({1, member, guild}), before, "ClubDonate", nullptr, true},
      {"no guild: the list", 100003, 40, Json::array({2, offered}), "clubUI", nullptr, nullptr, false},
      {"a refusal", 100002, 40, Json::array({0, "길드 정보를 불러올 수 없습니다."}), before, nullptr,
       "길드 정보를 불러올 수 없습니다.", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A round may end on a guild tab, so each one starts again from the same tab.
    client->shellService().switchTo(before);
    client->user().ulv = c.level;
    game::Gift& d = open();
    answer("getUserTask", Json::array({1, Json::array(), Json::array({0, 0, 0, 0, 0})}));
    // The row is found by the task's name, which does not depend on where the sorting puts it.
    const std::string name = client->configData().cfg_task.at(c.tid).name;
    ui::Widget* row = nullptr;
    for (const auto& r : in<ui::ListView>(d, "scv_list")->getItems())
      if (textUnder(*r).find(name) != std::string::npos) row = r.get();
    ASSERT_NE(row, nullptr);
    // Requests add up over the rounds, so the count is taken just before the press and compared
    // with it afterwards.
    size_t fetches = count("getMyClub");
    click(in(row, "btn_go"));
    // The gift window closes in all five cases, before any answer has come, and also when the
    // level is too low to fetch anything.
    EXPECT_FALSE(dialogOpen("Gift"));
    if (c.reply.is_null()) {
      EXPECT_EQ(count("getMyClub"), fetches);
    } else {
      ASSERT_EQ(count("getMyClub"), fetches + 1);
      EXPECT_EQ(params("getMyClub"), Json::array({500}));
      answer("getMyClub", c.reply);
    }
    EXPECT_EQ(client->shellService().getCurUIName(), c.tab);
    EXPECT_EQ(dialogOpen("ClubDonate"), c.dialog != nullptr);
    if (c.message) {
      EXPECT_TRUE(shownMessage(c.message));
    }
    // The guildless row runs after two member rows, so its null also proves that a reply of 2
    // clears the membership held before.
    EXPECT_EQ(client->shellService().myClub(), c.member ? member : Json(nullptr));
    if (c.tab == "clubUI") {
      // The guilds offered in the reply become the list of the guild tab, unchanged and in the
      // same order.
      EXPECT_EQ(game::clubUI(*client).clubs, offered);
    }
    client->dialogManager().closeAllDialog();
    client->messageManager().purgeMessages();
  }
}

// These tests send commands to a running local server and involve no window, so the rules of the
// day are checked where they are enforced.
class TaskCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    // The base sets up the server first: the session below needs its port.
    DevServerTest::SetUp();
    s = dstest::heroSession(port, "tasks", "일꾼");
  }
  // An answer has two layers. The outer 1 says that the command was carried out; the value
  // returned is the command's own reply, which may itself be a refusal starting with 0.
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json e = dstest::playerCommand(port, s, func, params);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  dstest::Session s;
};

TEST_F(TaskCommands, AttendanceOnceADayAndChestsByPoints) {
  Json day = result("getUserTask");
  ASSERT_EQ(day[0], 1);
  EXPECT_EQ(day[2], Json::array({0, 0, 0, 0, 0}));
  EXPECT_EQ(result("getGiftSignNew")[0], 1);
  // The refused second call must not count either: the list below still shows the attendance once.
  EXPECT_EQ(result("getGiftSignNew"), Json::array({0, "오늘은 이미 출석했습니다."}));
  EXPECT_EQ(result("getUserTask")[1], Json::array({{{"tid", 100001}, {"unum", 1}}}));
  // 10 points: no chest yet.
  EXPECT_EQ(result("getTaskGiftAll", Json::array({50})), Json::array({0, "활약도가 부족합니다."}));
  // The argument chooses the chest by its points, and 0 asks for all that can be claimed. With 10
  // points the three calls fail for different reasons: too few points for 50, nothing to claim for
  // 0, and no such chest for 60.
  EXPECT_EQ(result("getTaskGiftAll", Json::array({0})), Json::array({0, "수령할 상자가 없습니다."}));
  EXPECT_EQ(result("getTaskGiftAll", Json::array({60})), Json::array({0, "잘못된 상자입니다."}));
  // A day of 85 points (as the record would hold it): the chests of 50 and 75 together, then none.
  Json today = util::parseOrDiscarded(server->state().data(s.uid, "dailytask").value_or("{}"));
  // 10 + 3 x 5 + 10 x 1 + 5 x 10 = 85
  today["counts"] = {{"100001", 1}, {"100011", 3}, {"100004", 10}, {"100002", 1},
                     {"100003", 1}, {"100005", 1}, {"100006", 1}, {"100007", 1}};
  // The record is read, given new counts and written back whole, so its other entries, such as the
  // state of the chests, stay as the server left them.
  server->state().setData(s.uid, "dailytask", today.dump());
  // 85 reaches 50 and 75 but not 100, so a single call with 0 claims exactly two chests.
  Json got = result("getTaskGiftAll", Json::array({0}));
  ASSERT_EQ(got[0], 1) << got.dump();
  EXPECT_EQ(got[2], Json::array({0, 1, 1, 0, 0}));
  EXPECT_EQ(result("getTaskGiftAll", Json::array({75})), Json::array({0, "이미 수령한 상자입니다."}));
}

class TaskCounting : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    // Moved before the server starts. Noon leaves twelve hours on either side, so the calls of the
    // test stay within one day and a later step of 24 hours lands in the next.
    clock.advanceBy(12 * 3600);  // midday of a server day
    devserver::Options o = dstest::memoryOptions();
    // The server gets a pointer to this clock, so moving it during the test moves the server's day
    // as well.
    o.clock = &clock;
    startWith(o);
    s = dstest::heroSession(port, "counted", "부지런");
    // Ample gems, gold and level, so that no action below is refused for want of them.
    server->state().updatePlayer(s.uid, [](Json& r) {
      r["ug"] = 100000;
      r["ucoin"] = 10000000;
      r["ulv"] = 60;
    });
  }
  // Turns the list of tasks into an object keyed by the id as text. A task that was not done has
  // no key at all, so callers test with contains and do not look for a 0.
  Json counts() {
    Json day = dstest::playerCommand(port, s, "getUserTask")[1];
    Json out = Json::object();
    for (const auto& t : day[1]) out[std::to_string(t["tid"].get<long long>())] = t["unum"];
    return out;
  }
  util::ManualClock clock;
  dstest::Session s;
};

TEST_F(TaskCounting, EachActionCountsItsTaskOnceItSucceedsUpToItsMaximumForTheDay) {
  const struct {
    const char* func;
    Json params;
    const char* tid;
  } cases[] = {
      {"buyCoin", Json::array(), "100006"},
      {"buyFuwenOnce", Json::array(), "100014"},
      {"pvt", Json::array({1001}), "100013"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.func);
    // Proves that the task was still untouched, and so that the actions of the earlier rows did
    // not count towards it.
    Json before = counts();
    EXPECT_FALSE(before.contains(c.tid));
    Json r = dstest::playerCommand(port, s, c.func, c.params);
    ASSERT_EQ(r[0], 1) << r.dump();
    ASSERT_TRUE(r[1].is_array()) << r.dump();
    // The reply's own status is checked as well as the outer one, since an action refused by the
    // game would leave the count unchanged and make the next check misleading.
    ASSERT_EQ(r[1][0], 1) << r.dump();
    EXPECT_EQ(counts()[c.tid], 1);
    // A second one on the same day: the task of one stays done once.
    dstest::playerCommand(port, s, c.func, c.params);
    // The result of the second call is ignored on purpose: whether it succeeds or is refused, the
    // count must stay at 1.
    EXPECT_EQ(counts()[c.tid], 1);
  }
  // A refusal counts nothing: a shop code that is not on sale.
  dstest::playerCommand(port, s, "buyEquip", Json::array({999999}));
  EXPECT_FALSE(counts().contains("100005"));
  // The next server day starts afresh.
  clock.advanceBy(24 * 3600);
  // An empty object means that no count of the day before is carried over.
  EXPECT_EQ(counts(), Json::object());
}

}  // namespace

}  // namespace daily_tasks_test
