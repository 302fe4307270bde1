// The event list: its tabs, the news read as data, the banner rows with their
// version gate and time texts, the routing of a tap by the event's said, and
// the lists it keeps for the event dialogs.
#include <gtest/gtest.h>

#include "tests/events/events_fixture.h"
#include "game/core/platform_bridge.h"
#include "game/events/activity_list.h"
#include "game/events/vip_ui.h"
#include "ui/scroll_view.h"

namespace event_list_test {

namespace {

using eventstest::EventsTest;
using game::ActivityInfo;
using util::Json;

TEST(ActivityRouting, DialogNamesBySaid) {
  const struct {
    long long said;
    const char* name;
  } cases[] = {{20001, "ActLevel_1"}, {20004, "ActLevel_4"}, {10043, "Activity43"}, {10061, "Activity61"},
               {20000, "Activity0"},  {10000, ""},           {5, ""}};
  for (const auto& c : cases) EXPECT_EQ(game::activityDialogName(c.said), c.name) << c.said;
}

TEST(ActivityRouting, TimeTexts) {
  const double now = 1'000'000;
  auto make = [&](long long said, double start, double end, double actvalue = 0) {
    ActivityInfo a;
    a.said = said;
    a.startts = start;
    a.endts = end;
    a.actvalue = actvalue;
    return a;
  };
  const struct {
    ActivityInfo a;
    const char* text;
  } cases[] = {
      {make(10043, now + 30, now + 9000), "거리 이벤트 오픈:0분"},
      {make(10043, now - 10, now + 90000), "이벤트 종료:1일1시간 "},
      {make(10043, now - 100, now - 1), "이벤트 이미 종료"},
      {make(10031, now - 100, now + 100, 3599), "지난번 보상 수령부터 :59분"},
      {make(10031, now - 100, now + 100, 3600), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(game::activityTimeText(c.a, now), c.text) << c.a.said;
  EXPECT_EQ(game::versionNumber("3.4.12"), 30412);
  EXPECT_EQ(game::versionNumber("3.4"), 30400);
}

class EventList : public EventsTest {
 protected:
  static Json event(long long said, const std::string& imgs, const std::string& timenote = "때가 되면") {
    return {{"said", said},         {"gid", 1},           {"imgs", imgs},     {"vers", 30412},
            {"iosvers", 30412},     {"note", "새 이벤트"}, {"timenote", timenote}, {"startts", 0},
            {"endts", 4000000000LL}, {"actvalue", 0}};
  }
  game::ActivityList& open(const std::string& tab = "act") {
    return client->dialogManager().showDialog<game::ActivityList>("ActivityList", tab);
  }
  std::vector<ui::Widget*> rows(game::ActivityList& d, const char* list = "scv_list") {
    std::vector<ui::Widget*> out;
    for (auto& n : in<ui::ListView>(d, list)->getItems()) out.push_back(n.get());
    return out;
  }
};

TEST_F(EventList, TheEventsTabKeepsTheWholeListAndDrawsTheRowsWithPictures) {
  game::ActivityList& d = open();
  ASSERT_EQ(count("getGiftActivity"), 1u);
  Json gate = event(10061, "61");
  gate["vers"] = 30413;
  answer("getGiftActivity", Json::array({1, Json::array({event(10061, "61"), event(10043, ""), event(5, "05"), gate})}));
  ASSERT_EQ(d.actInfo.size(), 4u) << "the record without a picture is kept";
  ASSERT_EQ(rows(d).size(), 3u);
  // On the desktop ("local") no row is a version-gate row.
  EXPECT_NE(textUnder(*rows(d)[2]).find("이벤트 종료:"), std::string::npos);
  EXPECT_TRUE(in(d, "scv_list")->isVisible());
  EXPECT_TRUE(in(d, "pnl_pvm")->isVisible());
  EXPECT_FALSE(in(d, "sv_report")->isVisible());
  EXPECT_FALSE(in(d, "img_special")->isVisible());

  // The special tab replaces only its own list.
  click(in(d, "btn_special"));
  answer("getGiftActivity2", Json::array({1, Json::array({event(7, "07")})}));
  EXPECT_EQ(d.actInfo.size(), 4u);
  EXPECT_EQ(d.actInfo2.size(), 1u);
  EXPECT_FALSE(in(d, "scv_list")->isVisible());
  // A refused list keeps the stored one and shows the server's text.
  click(in(d, "btn_activity"));
  answer("getGiftActivity", Json::array({0, "점검 중"}));
  EXPECT_TRUE(shownMessage("점검 중"));
  EXPECT_EQ(d.actInfo.size(), 4u);
  EXPECT_TRUE(rows(d).empty());
}

TEST_F(EventList, AnOlderClientSeesTheVersionGateOutsideTheDesktop) {
  client->platform().platformType = "kr";
  game::ActivityList& d = open();
  Json newer = event(10061, "61");
  newer["vers"] = 30413;
  answer("getGiftActivity", Json::array({1, Json::array({newer, event(5, "05")})}));
  ASSERT_EQ(rows(d).size(), 2u);
  std::string gate = textUnder(*rows(d)[0]);
  EXPECT_NE(gate.find("최신 이벤트(새 이벤트)，업데이트 해주세요3.4.13버전"), std::string::npos) << gate;
  EXPECT_EQ(gate.find("이벤트 종료"), std::string::npos) << "no time text";
  EXPECT_NE(textUnder(*rows(d)[1]).find("이벤트 종료:"), std::string::npos) << "3.4.12 is not gated";
  click(rows(d)[0]);
  EXPECT_TRUE(shownMessage("버전이 너무 낮습니다, 3.4.13버전으로 업데이트 해주세요."));
  EXPECT_EQ(count("checkActOpen2"), 0u);
}

TEST_F(EventList, ATapAsksTheServerAndOpensTheEventsDialog) {
  game::ActivityList& d = open();
  answer("getGiftActivity",
         Json::array({1, Json::array({event(10061, "61"), event(10099, "43"), event(5, "05", "주말 이벤트"),
                                      event(6, "06", "")})}));
  // Information only: the time note, nothing sent.
  auto* info = in(d, "activity_5");
  click(info);
  EXPECT_TRUE(shownMessage("주말 이벤트"));
  // An event whose dialog the client lacks: a message, nothing sent.
  click(in(d, "activity_10099"));
  EXPECT_TRUE(shownMessage("지원하지 않는 이벤트입니다."));
  EXPECT_EQ(count("checkActOpen2"), 0u);
  // Refused: the text, nothing opens; accepted: the dialog opens without arguments.
  click(in(d, "activity_10061"));
  ASSERT_EQ(count("checkActOpen2"), 1u);
  EXPECT_EQ(params("checkActOpen2"), Json::array({10061}));
  answer("checkActOpen2", Json::array({0, "이벤트 기간이 아닙니다."}));
  EXPECT_TRUE(shownMessage("이벤트 기간이 아닙니다."));
  EXPECT_FALSE(dialogOpen("Activity61"));
  click(in(d, "activity_10061"));
  answer("checkActOpen2", Json::array({1}));
  EXPECT_TRUE(dialogOpen("Activity61"));
  EXPECT_EQ(count("getAct61Info"), 1u);
}

TEST_F(EventList, TheNewsAreReadAsDataIntoTheReport) {
  game::ActivityList& d = open("ad");
  const auto& all = s.http.requests();
  size_t news = all.size();
  for (size_t i = base; i < all.size(); ++i)
    if (all[i].request.url.find("?func=servernews&platform=local&ver=") != std::string::npos) news = i;
  ASSERT_LT(news, all.size());
  EXPECT_NE(all[news].request.url.find("&installedVersion=3.4.12&sid="), std::string::npos) << all[news].request.url;
  Json elements = Json::array({{{"text", "공지"}, {"size", 30}, {"color", {255, 255, 0}}}, {{"text", "둘째 줄"}}});
  s.http.answerOk(news, Json{{"news", elements.dump()}}.dump());
  frame();
  EXPECT_NE(textUnder(*in(d, "sv_report")).find("공지둘째 줄"), std::string::npos);
  // A body that is not such a list leaves the report as it was.
  click(in(d, "btn_new"));
  size_t again = s.http.requests().size() - 1;
  s.http.answerOk(again, Json{{"news", "os.exit()"}}.dump());
  frame();
  EXPECT_NE(textUnder(*in(d, "sv_report")).find("공지둘째 줄"), std::string::npos);
}

TEST_F(EventList, TheTeamBattleShortcutNeedsThePower) {
  game::ActivityList& d = open();
  answer("getGiftActivity", Json::array({1, Json::array()}));
  client->user().zhanli = 1499;
  click(in(d, "btn_pvm"));
  EXPECT_TRUE(shownMessage("전투력 +1500 팀대전 오픈 "));
  EXPECT_TRUE(dialogOpen("ActivityList"));
  client->user().zhanli = 1500;
  click(in(d, "btn_pvm"));
  EXPECT_FALSE(dialogOpen("ActivityList"));
  EXPECT_EQ(client->shellService().getCurUIName(), "gvgUI");
}

// A list far longer than the screen can show is read only as far as its cap:
// the list kept for the event dialogs and the rows drawn alike.
TEST_F(EventList, AVeryLongEventListIsReadOnlyToItsCap) {
  game::ActivityList& d = open();
  Json list = Json::array();
  for (int i = 0; i < 5000; ++i) list.push_back(event(10043, "43"));
  answer("getGiftActivity", Json::array({1, list}));
  EXPECT_EQ(d.actInfo.size(), 200u);
  EXPECT_EQ(rows(d).size(), 200u);
  EXPECT_NE(textUnder(*rows(d).back()).find("이벤트 종료:"), std::string::npos);
}

}  // namespace

}  // namespace event_list_test
