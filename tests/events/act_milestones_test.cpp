// Charge milestones claimed one by one: the rows by state and total, the
// server's milestones in ascending order, and the local server's rules.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/events/act_milestones.h"
#include "ui/image_view.h"

namespace act_milestones_test {

namespace {

using eventstest::EventsTest;
using util::Json;

class Milestones : public EventsTest {};

// Gives a reward list with a single entry, in the shape that both the milestone tables and the
// claim replies use.
Json gems(long long n) { return Json::array({{{"itemid", 2}, {"count", n}}}); }

// In the record v1 is the total charged, and the state of milestone k sits one further on, in v(k
// + 1). So v2 = 1 marks milestone 1 as claimed, and v5 = 7 gives milestone 4 a state outside the
// known two.
TEST_F(Milestones, Activity48RowsByStateAndTotal) {
  auto& d = client->dialogManager().showDialog<game::Activity48>("Activity48");
  EXPECT_EQ(text(d.ui.get(), "lbl_charge6"), "20000젬");
  EXPECT_EQ(text(d.ui.get(), "lbl_reward6"), "4000젬");
  // 1000 charged: milestone 1 claimed, 2 exactly reached, 3 not, 4 with a state that is neither 0 nor 1.
  answer("getAct48Info",
         Json::array({1, Json{{"v1", 1000}, {"v2", 1}, {"v3", 0}, {"v4", 0}, {"v5", 7}, {"v6", 0}, {"v7", 0}}}));
  EXPECT_EQ(text(d.ui.get(), "lbl_total"), "이미 충전 :1000젬");
  EXPECT_EQ(text(d.ui.get(), "lbl_state1"), "이미 수령");
  EXPECT_FALSE(in(d, "btn_get1")->isVisible());
  // The comparison includes the milestone itself: a total of exactly 1000 is enough to show the
  // button, and the state label gives way to it.
  EXPECT_TRUE(in(d, "btn_get2")->isVisible());
  EXPECT_FALSE(in(d, "lbl_state2")->isVisible());
  EXPECT_EQ(text(d.ui.get(), "lbl_state3"), "미활성");
  EXPECT_FALSE(in(d, "btn_get3")->isVisible());
  EXPECT_EQ(text(d.ui.get(), "lbl_state4"), "미활성") << "an unknown state keeps the layout's row";
  const double ug = client->user().ug;
  click(in(d, "btn_get2"));
  // This command names the milestone by its position, 2, and not by the gems it asks for.
  EXPECT_EQ(params("getAct48Reward"), Json::array({2}));
  answer("getAct48Reward", Json::array({1, Json{{"v1", 1000}, {"v2", 1}, {"v3", 1}}, gems(200)}));
  EXPECT_TRUE(shownMessage("획득: 젬*200"));
  EXPECT_EQ(client->user().ug, ug + 200);
  // The claim reply brings the new record with it, so the row changes to claimed without another
  // info request.
  EXPECT_EQ(text(d.ui.get(), "lbl_state2"), "이미 수령");
}

// The milestones arrive as text keys, and compared as text "1000" and "3000" would come before
// "500". The rows have to be ordered by number, and the states depend on it: v2 belongs to the
// lowest milestone, v3 to the next.
TEST_F(Milestones, Activity50SortsTheServersMilestones) {
  auto& d = client->dialogManager().showDialog<game::Activity50>("Activity50");
  answer("getAct50Info",
         Json::array({1, Json{{"v1", 500}, {"v2", 0}, {"v3", 0}, {"v4", 0}},
                      Json{{"3000", gems(300)}, {"500", Json::array({{{"itemid", 2}, {"count", 50}}, {{"itemid", 3}, {"count", 200}}})},
                           {"1000", gems(100)}}}));
  EXPECT_EQ(text(d.ui.get(), "lbl_total"), "이미 충전500젬");
  auto* list = in<ui::ListView>(d, "list_item");
  ASSERT_EQ(list->getItems().size(), 3u);
  std::vector<std::string> order;
  for (auto& row : list->getItems()) order.push_back(text(row.get(), "lbl_charge"));
  EXPECT_EQ(order, (std::vector<std::string>{"누적 500젬 충전", "누적 1000젬 충전", "누적 3000젬 충전"}));
  engine::Node* first = list->getItems()[0].get();
  EXPECT_EQ(text(first, "lbl_item"), "젬*50 강화석*200 ");
  EXPECT_EQ(text(list->getItems()[1].get(), "lbl_state"), "미활성");
  click(in(first, "btn_get"));
  // Here the claim sends the amount of the milestone, 500, unlike Activity48, which sends a
  // position.
  EXPECT_EQ(params("getAct50Reward"), Json::array({500}));
  answer("getAct50Reward", Json::array({1, Json{{"v1", 500}, {"v2", 1}, {"v3", 0}, {"v4", 0}}, gems(50)}));
  EXPECT_EQ(text(list->getItems()[0].get(), "lbl_state"), "이미 수령");
  EXPECT_TRUE(shownMessage("획득: 젬*50"));
}

// One dialog class serves three registered names, and only the info command differs. The keys 9,
// 30, 90, 150 and 300 fill places 1 to 5, so Img_type2 shows the state of key 30 and Img_type4
// that of key 150, whose value 2 does not count as reached.
TEST_F(Milestones, TheDisplayPagesShowWhatIsReached) {
  for (const char* name : {"Activity2030", "Activity2130", "Activity30"}) {
    SCOPED_TRACE(name);
    auto& d = client->dialogManager().showDialog<game::MilestonePage>(name);
    const std::string info = std::string(name) == "Activity30" ? "getAct30Info" : std::string(name) == "Activity2030" ? "getAct12030Info" : "getAct12130Info";
    answer(info, Json::array({1, Json{{"9", 1}, {"30", 1}, {"90", 0}, {"150", 2}, {"300", 0}},
                              Json{{"9", gems(5)}, {"300", gems(50)}}, "누적 충전 30젬"}));
    EXPECT_EQ(text(d.ui.get(), "lbl_msg1"), " 젬*5");
    EXPECT_EQ(text(d.ui.get(), "lbl_msg5"), " 젬*50");
    EXPECT_EQ(text(d.ui.get(), "Label_55"), "누적 충전 30젬");
    EXPECT_EQ(in<ui::ImageView>(d, "Img_type2")->getTexture(), game::kRungClaimed);
    EXPECT_EQ(in<ui::ImageView>(d, "Img_type4")->getTexture(), game::kRungNotReached) << "only 1 is reached";
    client->dialogManager().closeAllDialog();
  }
}

// The total equals the second row's milestone, which must already read as sent; a strict
// comparison would leave it inactive like the third row.
TEST_F(Milestones, RosesAreSentAtTheMilestoneItself) {
  auto& d = client->dialogManager().showDialog<game::Activity45>("Activity45");
  answer("getAct45Info", Json::array({1, Json{{"v9", 500}}}));
  auto* list = in<ui::ListView>(d, "list_item");
  ASSERT_EQ(list->getItems().size(), 7u);
  EXPECT_EQ(text(list->getItems()[0].get(), "lbl_num"), "장미 증정10");
  EXPECT_EQ(text(list->getItems()[1].get(), "lbl_cost"), "누적 충전 500젬");
  EXPECT_EQ(text(list->getItems()[1].get(), "lbl_state"), "발송 성공");
  EXPECT_EQ(text(list->getItems()[2].get(), "lbl_state"), "미활성");
}

class MilestoneCommands : public dstest::DevServerTest {
 protected:
  // The base setup starts the server, so it has to run before the login. Setting the gem balance
  // to 0 lets a test add up exactly what its claims granted, while the charged total stays a
  // separate field.
  void SetUp() override {
    DevServerTest::SetUp();
    s = dstest::heroSession(port, "milestones", "달성자");
    server->state().updatePlayer(s.uid, [](Json& r) {
      r["vippay"] = 1000;
      r["ug"] = 0;
    });
  }
  Json result(const std::string& func, const Json& p = Json::array()) {
    Json e = dstest::playerCommand(port, s, func, p);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  dstest::Session s;
};

TEST_F(MilestoneCommands, EachMilestoneOnceWhenTheChargeReachesIt) {
  EXPECT_EQ(result("getAct48Info")[1]["v1"], 1000);
  // The cases run in order against one player and share its state. The third grants milestone 2,
  // which is what makes the same request fail in the fourth. An unknown milestone and one that is
  // too dear are refused with different texts.
  struct Case {
    Json k;
    Json reply;
  } cases[] = {{7, Json::array({0, "잘못된 보상 단계입니다."})},
               {3, Json::array({0, "충전 금액이 부족합니다."})},
               {2, Json::array({1, Json{{"v1", 1000}, {"v2", 0}, {"v3", 1}, {"v4", 0}, {"v5", 0}, {"v6", 0}, {"v7", 0}},
                                gems(200)})},
               {2, Json::array({0, "이미 수령한 보상입니다."})}};
  for (const Case& c : cases) EXPECT_EQ(result("getAct48Reward", Json::array({c.k})), c.reply) << c.k;
  Json info = result("getAct50Info");
  EXPECT_EQ(info[2].size(), 3u);
  EXPECT_EQ(result("getAct50Reward", Json::array({700})), Json::array({0, "잘못된 보상 단계입니다."}));
  EXPECT_EQ(result("getAct50Reward", Json::array({3000})), Json::array({0, "충전 금액이 부족합니다."}));
  // The 500 milestone has not been claimed at this point, so a claim does not depend on the lower
  // ones. The change shows up in v3, the place of the second milestone.
  EXPECT_EQ(result("getAct50Reward", Json::array({1000}))[0], 1);
  EXPECT_EQ(result("getAct50Info")[1]["v3"], 1);
  // Milestone 2 of the first activity gave 200 gems and the 1000 milestone of the second gave 100.
  // The sum also shows that none of the refused claims paid out.
  EXPECT_EQ(util::toNumber((*server->state().player(s.uid))["ug"]), 300);
}

TEST_F(MilestoneCommands, TheDisplayPagesAndRosesCountTheChargedGems) {
  for (const char* info : {"getAct12030Info", "getAct12130Info", "getAct30Info"}) {
    Json r = result(info);
    EXPECT_EQ(r[1], (Json{{"9", 1}, {"30", 1}, {"90", 1}, {"150", 1}, {"300", 1}})) << info;
    EXPECT_EQ(r[2].size(), 5u) << info;
  }
  // A total of 90 sits exactly on one milestone, so that one counts as reached while 150 does not.
  // The states are worked out from the charged total at each request, which is why they can fall
  // back to 0 here.
  server->state().updatePlayer(s.uid, [](Json& r) { r["vippay"] = 90; });
  EXPECT_EQ(result("getAct30Info")[1]["150"], 0);
  EXPECT_EQ(result("getAct30Info")[1]["90"], 1);
  EXPECT_EQ(result("getAct45Info"), Json::array({1, Json{{"v9", 90}}}));
}

}  // namespace

}  // namespace act_milestones_test
