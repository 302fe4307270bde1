// The charge-day reward lists: which rungs are listed and in which state,
// the rows and their reward entries drawn from the shipped layouts, the claim,
// and the local server's count of the days on which the player charged.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/devserver/helpers.h"
#include "devserver/server_context.h"
#include "tests/events/events_fixture.h"
#include "game/data/time_format.h"
#include "game/events/act_reward_lists.h"
#include "ui/image_view.h"
#include "ui/list_view.h"
#include "util/clock.h"

namespace act_reward_lists_test {

namespace {

using eventstest::EventsTest;
using game::DayRowState;
using util::Json;

TEST(ChargeDayList, RowStatesAndTheRungsListed) {
  const auto C = DayRowState::Claim, D = DayRowState::Claimed, R = DayRowState::Reached, L = DayRowState::Locked;
  struct Case {
    int step, days;
    std::vector<DayRowState> rows;  // rungs 1..5
  } cases[] = {
      {0, 0, {C, L, L, L, L}},
      {0, 3, {C, R, R, L, L}},
      {2, 1, {D, D, C, L, L}} /* claimed above the days: the next is the claim row all the same */,
      {2, 5, {D, D, C, R, R}},
      {5, 5, {D, D, D, D, D}},
  };
  for (const Case& c : cases)
    for (int k = 1; k <= 5; ++k)
      EXPECT_EQ(game::chargeDayRow(k, c.step, c.days), c.rows[static_cast<size_t>(k - 1)])
          << "step " << c.step << " days " << c.days << " rung " << k;
  EXPECT_EQ(game::chargeDayRungs(5, 2, true), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(game::chargeDayRungs(5, 2, false), (std::vector<int>{3, 4, 5}));
  EXPECT_TRUE(game::chargeDayRungs(5, 5, false).empty()) << "everything claimed: an empty list";
}

class ChargeDays : public EventsTest {
 protected:
  ui::ListView* rows(game::DialogModule& d) { return in<ui::ListView>(d, "list_reward"); }
  ui::Widget* row(game::DialogModule& d, size_t i) { return rows(d)->getItem(i); }
  ui::ListView* entries(ui::Widget* row) { return in<ui::ListView>(row, "list_item"); }
  bool visible(engine::Node* root, const std::string& name) { return ui::find(root, name)->isVisible(); }
  // The dialog's own label of that name, not one of its rows'.
  std::string own(game::DialogModule& d, const std::string& name) {
    for (const auto& n : ui::find(d.ui.get(), "Panel_3")->getChildren())
      if (auto* t = dynamic_cast<ui::Text*>(n.get()); t && n->getName() == name) return t->getString();
    return "(none)";
  }
};

Json item(long long id, long long n) { return {{"itemid", id}, {"count", n}}; }

TEST_F(ChargeDays, Activity47ListsEveryRungAndClaimsTheNext) {
  auto& d = client->dialogManager().showDialog<game::Activity47>("Activity47");
  EXPECT_EQ(params("getAct47Info"), Json::array({1})) << "the table is asked for while none is held";
  const Json table = Json::array({Json::array({item(3, 100)}),
                                  Json::array({item(2, 50), Json{{"itemid", 6}, {"name", "영웅 장비"}, {"count", 1}}}),
                                  Json::array({item(3, 300)}), Json::array({item(3, 400)})});
  answer("getAct47Info", Json::array({1, 7200, 3, 1, table}));
  EXPECT_EQ(own(d, "lbl_day"), "3일");
  EXPECT_EQ(text(d.ui.get(), "lbl_time"), game::timeFormatMin(7200));
  ASSERT_EQ(rows(d)->getItemCount(), 4u);
  EXPECT_EQ(text(row(d, 0), "lbl_noreward"), "이미 수령");
  EXPECT_FALSE(visible(row(d, 1), "lbl_noreward")) << "rung 2 is reached and next";
  EXPECT_TRUE(visible(row(d, 1), "btn_getreward"));
  EXPECT_EQ(text(row(d, 2), "lbl_noreward"), "활성화");
  EXPECT_EQ(in<ui::Text>(row(d, 2), "lbl_noreward")->getTextColor(), (engine::Color3{0, 255, 0}));
  EXPECT_EQ(text(row(d, 3), "lbl_noreward"), "미활성");
  EXPECT_FALSE(visible(row(d, 3), "btn_getreward"));
  EXPECT_EQ(text(row(d, 1), "lbl_day"), "누적충전2일(당일 누적 충전 900젬), 수령 가능： ");
  // The reward entries of rung 2, the piece as a gift with its name and count.
  ui::ListView* e = entries(row(d, 1));
  ASSERT_EQ(e->getItemCount(), 2u);
  EXPECT_EQ(e->getItemsMargin(), 18);
  EXPECT_EQ(text(e->getItem(0), "lbl_item"), "젬*50");
  EXPECT_EQ(text(e->getItem(1), "lbl_item"), "영웅 장비*1");
  EXPECT_EQ(in<ui::ImageView>(e->getItem(1), "img_item")->getTexture(), "res/item/gift1.png");

  click(in(row(d, 1), "btn_getreward"));
  EXPECT_EQ(params("getAct47Reward"), Json::array({0}));
  answer("getAct47Reward", Json::array({1, Json::array({item(2, 50)}), Json::array({1, 7000, 3, 2})}));
  EXPECT_TRUE(shownMessage("수령 성공!"));
  EXPECT_TRUE(shownMessage("획득: 젬*50"));
  EXPECT_EQ(text(row(d, 1), "lbl_noreward"), "이미 수령");
  EXPECT_TRUE(visible(row(d, 2), "btn_getreward"));

  // A later showing asks without the table and keeps it.
  client->dialogManager().closeAllDialog();
  client->dialogManager().showDialog<game::Activity47>("Activity47");
  EXPECT_EQ(params("getAct47Info"), Json::array({0}));
  // (the server says rung 2 is not claimed after all: the rows follow it)
  answer("getAct47Info", Json::array({1, 7000, 3, 1}));
  EXPECT_EQ(rows(d)->getItemCount(), 4u);
  // A refused claim shows the server's text and keeps the rows.
  click(in(row(d, 1), "btn_getreward"));
  EXPECT_EQ(count("getAct47Reward"), 2u);
  answer("getAct47Reward", Json::array({0, "누적 충전 일수가 부족합니다."}));
  EXPECT_TRUE(shownMessage("누적 충전 일수가 부족합니다."));
  EXPECT_TRUE(visible(row(d, 1), "btn_getreward"));
}

TEST_F(ChargeDays, Activity4ListsOnlyTheUnclaimedRungsWithTheirPieces) {
  auto& d = client->dialogManager().showDialog<game::Activity4>("Activity4");
  const Json piece = {{"itemid", 6}, {"count", {{"eid", 7030}, {"pcount", 2}, {"sock", 0}, {"advp", 1}}}};
  const Json table = Json::array({Json::array({item(3, 1)}), Json::array({item(1, 100000), piece}),
                                  Json::array({item(3, 3)})});
  answer("getStartChargeActInfo", Json::array({1, 100, 1, 1, table}));
  ASSERT_EQ(rows(d)->getItemCount(), 2u) << "rungs 2 and 3";
  EXPECT_EQ(text(row(d, 0), "lbl_day"), "누적 충전 2일, 수령 가능 : ");
  EXPECT_FALSE(visible(row(d, 0), "btn_getreward")) << "one charge day: rung 2 is not reached";
  EXPECT_TRUE(visible(row(d, 0), "lbl_noreward"));
  EXPECT_EQ(text(row(d, 1), "lbl_noreward"), "미활성");
  ui::ListView* e = entries(row(d, 0));
  ASSERT_EQ(e->getItemCount(), 2u);
  auto* icon = in<ui::ImageView>(e->getItem(1), "img_item");
  EXPECT_EQ(text(e->getItem(1), "lbl_item"), "30레벨 희귀 투구");
  EXPECT_EQ(icon->getChildByTag(10000), nullptr) << "no mythic effect in these lists";

  // Every rung claimed: nothing is listed.
  client->dialogManager().closeAllDialog();
  client->dialogManager().showDialog<game::Activity4>("Activity4");
  answer("getStartChargeActInfo", Json::array({1, 100, 9, 3}));
  EXPECT_EQ(rows(d)->getItemCount(), 0u);
}

TEST_F(ChargeDays, ThePictureOpensTheChargeScreenAndABrokenTableIsNotTaken) {
  auto& d = client->dialogManager().showDialog<game::Activity47>("Activity47");
  answer("getAct47Info", Json::array({1, 100, 3, 0, "nonsense"}));
  EXPECT_EQ(rows(d)->getItemCount(), 0u);
  EXPECT_FALSE(d.allreward.is_array());
  click(in(d, "Image_71"));
  const auto shown = client->dialogManager().getVisibleDialogs();
  EXPECT_EQ(std::find(shown.begin(), shown.end(), "Activity47"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Charge"), shown.end());
}

// --- the local server

constexpr double kDay = 86400;
// Noon of 2027-08-08: the eighth day of a 30-day run of events.
constexpr double kNoon = 1798761600.0 + 219 * kDay + 12 * 3600;

class ChargeDayCommands : public dstest::DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = dstest::memoryOptions();
    o.clock = &clock;
    startWith(o);
    s = dstest::heroSession(port, "chargedays", "충전일");
  }
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json e = dstest::playerCommand(port, s, func, params);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  void charge(long long gems) {
    server->state().updatePlayer(s.uid, [gems](Json& r) { r["vippay"] = util::toInt(r["vippay"]) + gems; });
  }
  util::ManualClock clock{kNoon};
  dstest::Session s;
};

TEST_F(ChargeDayCommands, ADayCountsByTheGemsChargedOnIt) {
  Json info = result("getAct47Info", Json::array({1}));
  EXPECT_EQ(info[2], 0);
  EXPECT_EQ(info[3], 0);
  ASSERT_EQ(info[4].size(), 7u);
  EXPECT_EQ(result("getAct47Info", Json::array({0})).size(), 4u) << "no table unless asked";
  EXPECT_EQ(result("getAct47Reward", Json::array({0})), Json::array({0, "누적 충전 일수가 부족합니다."}));
  // 500 and 400 on one day make a day of 900; the next day only 100.
  charge(500);
  EXPECT_EQ(result("getStartChargeActInfo", Json::array({0}))[2], 1) << "any charge counts for the other list";
  charge(400);
  EXPECT_EQ(result("getAct47Info", Json::array({0}))[2], 1);
  clock.advanceBy(kDay);
  charge(100);
  EXPECT_EQ(result("getAct47Info", Json::array({0}))[2], 1);
  EXPECT_EQ(result("getStartChargeActInfo", Json::array({0}))[2], 2);
  // One claim per charge day, in order, and a claimed rung is not claimed again.
  Json claim = result("getAct47Reward", Json::array({0}));
  ASSERT_EQ(claim[0], 1);
  EXPECT_EQ(claim[1], Json::array({{{"itemid", 2}, {"count", 100}}, {{"itemid", 3}, {"count", 200}}}));
  EXPECT_EQ(claim[2][2], 1);
  EXPECT_EQ(claim[2][3], 1);
  EXPECT_EQ(result("getAct47Reward", Json::array({0})), Json::array({0, "누적 충전 일수가 부족합니다."}));
  // Rung 2 of the other list grants the piece of its preview.
  EXPECT_EQ(result("getStartChargeActReward", Json::array({0}))[0], 1);
  Json piece = result("getStartChargeActReward", Json::array({0}))[1];
  ASSERT_EQ(piece.size(), 2u);
  EXPECT_EQ(piece[1]["itemid"], 6);
  EXPECT_EQ(util::toInt(piece[1]["count"]["ceid"]), 7030);
  EXPECT_EQ(result("getStartChargeActReward", Json::array({0})), Json::array({0, "누적 충전 일수가 부족합니다."}));
  // The days and the claims start again with the next run.
  clock.advanceBy(30 * kDay);
  EXPECT_EQ(result("getAct47Info", Json::array({0})), Json::array({1, result("getAct47Info", Json::array({0}))[1], 0, 0}));
}

TEST_F(ChargeDayCommands, SevenDaysOfNineHundredClaimEveryRung) {
  for (int day = 0; day < 7; ++day) {
    charge(900);
    EXPECT_EQ(result("getAct47Reward", Json::array({0}))[0], 1) << "day " << day;
    clock.advanceBy(kDay);
  }
  EXPECT_EQ(result("getAct47Info", Json::array({0}))[3], 7);
  EXPECT_EQ(result("getAct47Reward", Json::array({0})), Json::array({0, "모든 보상을 이미 수령하셨습니다."}));
}

// The charge-point ladder counts the same days: its points are today's charge.
TEST_F(ChargeDayCommands, TheChargePointsAreTheGemsChargedToday) {
  charge(1000);
  EXPECT_EQ(result("getAct14Info")[1]["charge"], 100);
  EXPECT_EQ(result("getAct14Reward")[0], 1);
  clock.advanceBy(kDay);
  EXPECT_EQ(result("getAct14Info")[1]["charge"], 0) << "yesterday's charge is not today's";
  EXPECT_EQ(result("getAct14Reward"), Json::array({0, "충전 포인트가 부족합니다."}));
  charge(1000);
  EXPECT_EQ(result("getAct14Info")[1]["charge"], 100);
  EXPECT_EQ(result("getAct14Reward")[0], 1) << "the second rung, 100 points";
}

// So does the daily charge ladder, whose claims start again each day.
TEST_F(ChargeDayCommands, TheDailyLadderCountsAndClaimsByTheDay) {
  charge(300);
  EXPECT_EQ(result("getAct12UgInfo")[1], (Json{{"act12num", 300}, {"act12step", 0}}));
  EXPECT_EQ(result("getAct12UgReward")[1], 90);
  EXPECT_EQ(result("getAct12UgReward")[1], 300);
  EXPECT_EQ(result("getAct12UgReward"), Json::array({0, "수령 가능한 보상이 없습니다."}));
  clock.advanceBy(kDay);
  EXPECT_EQ(result("getAct12UgInfo")[1], (Json{{"act12num", 0}, {"act12step", 0}}));
  EXPECT_EQ(result("getAct12UgReward"), Json::array({0, "수령 가능한 보상이 없습니다."}));
  charge(90);
  EXPECT_EQ(result("getAct12UgReward")[1], 90) << "the first rung again, on the new day";
}

}  // namespace

}  // namespace act_reward_lists_test
