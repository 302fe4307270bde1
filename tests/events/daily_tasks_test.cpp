// The gift window's daily tab: the task rows and their order, the points bar,
// the four activity chests (preview, glow and claim, claimed mark) and the
// task shortcuts; and the local server's day of tasks.
#include <gtest/gtest.h>

#include "../devserver/helpers.h"
#include "events_fixture.h"
#include "game/data/config_data.h"
#include "game/events/gift_ui.h"
#include "game/events/task_ui.h"
#include "game/social/club_screens.h"
#include "ui/image_view.h"
#include "ui/loading_bar.h"

namespace {

using eventstest::EventsTest;
using util::Json;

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
  ui::Widget* rowOf(game::Gift& d, size_t k) { return in<ui::ListView>(d, "scv_list")->getItems().at(k).get(); }
};

TEST_F(DailyTab, TasksPointsAndChests) {
  game::Gift& d = open();
  ASSERT_EQ(count("getUserTask"), 1u);
  // 10 (attendance) + 3 x 15 + 1 x 10 = 65 points: the 50-point chest claimed, the 75 not reached.
  answer("getUserTask", Json::array({1,
                                     Json::array({{{"tid", 100001}, {"unum", 1}},
                                                  {{"tid", 100003}, {"unum", 3}},
                                                  {{"tid", 100009}, {"unum", 1}}}),
                                     Json::array({0, 1, 0, 0, 0})}));
  EXPECT_EQ(d.total, 65);
  EXPECT_EQ(text(d.ui.get(), "lbl_total"), "65");
  EXPECT_EQ(in<ui::LoadingBar>(d, "ProgressBar")->getPercent(), 40);
  auto* list = in<ui::ListView>(d, "scv_list");
  const size_t n = client->configData().cfg_task.size();
  ASSERT_EQ(list->getItems().size(), n);
  // Finished tasks last: the attendance and the three fights.
  EXPECT_NE(textUnder(*rowOf(d, n - 2)).find(client->configData().cfg_task.at(100001).name), std::string::npos);
  EXPECT_FALSE(in(rowOf(d, n - 1), "btn_go")->isVisible());
  EXPECT_TRUE(in(rowOf(d, n - 1), "lbl_info")->isVisible());
  // The task of five: its counter in brackets; a task of one has none.
  const std::string five = textUnder(*rowOf(d, n - 4));  // 100009, before 100010
  EXPECT_NE(five.find("(1/5)"), std::string::npos) << five;
  EXPECT_EQ(textUnder(*rowOf(d, 0)).find("(0/"), std::string::npos);
  EXPECT_EQ(text(rowOf(d, 0), "lbl_num"), "+10");

  // The claimed chest ignores touches; the unreached one previews while held.
  EXPECT_FALSE(in(d, "img_gift_1")->isTouchEnabled());
  auto* second = in<ui::ImageView>(d, "img_gift_2");
  engine::Size sz = second->getContentSize();
  engine::Vec2 at = second->convertToWorldSpace({sz.width / 2, sz.height / 2});
  s.director.touches().touchBegan(0, at);
  frame();
  EXPECT_TRUE(in(d, "pnl_info")->isVisible());
  EXPECT_NE(textUnder(*in(d, "pnl_item")).find("75활약 패키지"), std::string::npos);
  s.director.touches().touchEnded(0, at);
  frame();
  EXPECT_FALSE(in(d, "pnl_info")->isVisible());
  EXPECT_EQ(count("getTaskGiftAll"), 0u);
  // Claim-all sends 0; the reply's chest states are drawn, the total kept.
  click(in(d, "btn_getgift"));
  EXPECT_EQ(params("getTaskGiftAll"), Json::array({0}));
  answer("getTaskGiftAll", Json::array({1, Json::array({{{"itemid", 3}, {"count", 4}}}), Json::array({0, 1, 1, 0, 0})}));
  EXPECT_TRUE(shownMessage("획득: 강화석*4"));
  EXPECT_FALSE(in(d, "img_gift_2")->isTouchEnabled());
  EXPECT_EQ(d.total, 65);
}

TEST_F(DailyTab, AttendanceAndShortcuts) {
  game::Gift& d = open();
  answer("getUserTask", Json::array({1, Json::array(), Json::array({0, 0, 0, 0, 0})}));
  ui::Widget* first = rowOf(d, 0);
  EXPECT_EQ(in<ui::Button>(first, "btn_go")->getTitleText(), "출석");
  click(in(first, "btn_go"));
  ASSERT_EQ(count("getGiftSignNew"), 1u);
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
  const Json member = {{"cid", 7}, {"state", 1}, {"score", 10}, {"signleft", -1}};
  const Json guild = {{"cid", 7},    {"cname", "은하수"}, {"clv", 3},      {"count", 5},     {"maxcount", 26},
                      {"exp", 1200}, {"note", "환영"},    {"cactive", 40}, {"bossleft", 0}};
  const Json offered = Json::array({{{"cid", 2}, {"cname", "붉은 늑대"}, {"clv", 2}, {"count", 4}, {"maxcount", 24},
                                     {"zhanli", 0}}});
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
    client->shellService().switchTo(before);
    client->user().ulv = c.level;
    game::Gift& d = open();
    answer("getUserTask", Json::array({1, Json::array(), Json::array({0, 0, 0, 0, 0})}));
    const std::string name = client->configData().cfg_task.at(c.tid).name;
    ui::Widget* row = nullptr;
    for (const auto& r : in<ui::ListView>(d, "scv_list")->getItems())
      if (textUnder(*r).find(name) != std::string::npos) row = r.get();
    ASSERT_NE(row, nullptr);
    size_t fetches = count("getMyClub");
    click(in(row, "btn_go"));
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
    EXPECT_EQ(client->shellService().myClub(), c.member ? member : Json(nullptr));
    if (c.tab == "clubUI") {
      EXPECT_EQ(game::clubUI(*client).clubs, offered);
    }
    client->dialogManager().closeAllDialog();
    client->messageManager().purgeMessages();
  }
}

class TaskCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    DevServerTest::SetUp();
    s = dstest::heroSession(port, "tasks", "일꾼");
  }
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
  EXPECT_EQ(result("getGiftSignNew"), Json::array({0, "오늘은 이미 출석했습니다."}));
  EXPECT_EQ(result("getUserTask")[1], Json::array({{{"tid", 100001}, {"unum", 1}}}));
  // 10 points: no chest yet.
  EXPECT_EQ(result("getTaskGiftAll", Json::array({50})), Json::array({0, "활약도가 부족합니다."}));
  EXPECT_EQ(result("getTaskGiftAll", Json::array({0})), Json::array({0, "수령할 상자가 없습니다."}));
  EXPECT_EQ(result("getTaskGiftAll", Json::array({60})), Json::array({0, "잘못된 상자입니다."}));
  // A day of 80 points (as the record would hold it): the chests of 50 and 75 together, then none.
  Json today = util::parseOrDiscarded(server->state().data(s.uid, "dailytask").value_or("{}"));
  today["counts"] = {{"100001", 1}, {"100003", 3}, {"100002", 1}, {"100010", 1}};  // 10 + 45 + 10 + 15
  server->state().setData(s.uid, "dailytask", today.dump());
  Json got = result("getTaskGiftAll", Json::array({0}));
  ASSERT_EQ(got[0], 1) << got.dump();
  EXPECT_EQ(got[2], Json::array({0, 1, 1, 0, 0}));
  EXPECT_EQ(result("getTaskGiftAll", Json::array({75})), Json::array({0, "이미 수령한 상자입니다."}));
}

}  // namespace
