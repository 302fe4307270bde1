// The charge-earned packages through the registered dialog and its shipped
// layout, then the local server's rules for its commands.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "tests/events/events_fixture.h"
#include "game/events/act_packages.h"
#include "game/events/act_packages_replies.h"

namespace act_packages_test {

namespace {

using eventstest::EventsTest;
using util::Json;

class Packages : public EventsTest {};

// The three replies decoded at the edge: good ones give typed records, any
// other shape is a refusal the dialog never reads.
TEST(PackageReplies, GoodAndMalformedReplies) {
  // The numbers come partly as text and partly as numbers on purpose, since the decoder has to
  // accept both and keep a text form beside the number.
  const Json rec = {{"v1", "560"}, {"v2", 5}, {"v3", 2}};
  const struct {
    const char* name;
    Json info, reward, rank;
    bool ok;
  } cases[] = {
      {"good", Json::array({1, rec}),
       Json::array({1, Json::array({{{"itemid", 3}, {"count", 100}}, {{"itemid", 0}, {"count", 9}}, 7}), rec}),
       Json::array({1, Json::array({{{"uname", "일등"}, {"v4", 7}}, 5})}), true},
      {"no record or list", Json::array({1}), Json::array({1, Json::array()}), Json::array({1}), false},
      {"wrong types", Json::array({1, Json::array()}), Json::array({1, rec, Json::array()}),
       Json::array({1, rec}), false},
      {"not a list at all", Json("x"), Json::object(), Json(3), false},
  };
  for (const auto& c : cases) {
    // Each bad case breaks the three replies at once, so one flag is enough for all of them. In
    // the wrong types case the reward reply has its list and record swapped, which must fail
    // although both parts are present.
    SCOPED_TRACE(c.name);
    auto info = game::decodeReply<game::ChargePackages>("getAct69Info", game::act69InfoReply(), c.info);
    auto reward = game::decodeReply<game::PackageOpening>("getAct69Reward", game::act69RewardReply(), c.reward);
    auto rank = game::decodeReply<game::PackageRanking>("getAct69Rank", game::act69RankReply(), c.rank);
    EXPECT_EQ(info.ok(), c.ok);
    EXPECT_EQ(reward.ok(), c.ok);
    EXPECT_EQ(rank.ok(), c.ok);
    // A refused reply holds no record, so the fields below may be read only in the good case.
    if (!c.ok) continue;
    EXPECT_EQ(info->v1, 560);
    EXPECT_EQ(info->v1Text, "560");
    EXPECT_EQ(info->v2Text, "5");
    EXPECT_EQ(info->v3, 2);
    // Entries without an item (an id of 0, a bare number) grant nothing.
    ASSERT_EQ(reward->rewards.size(), 1u);
    EXPECT_EQ(reward->rewards[0].itemid, 3);
    EXPECT_EQ(reward->rewards[0].count, 100);
    EXPECT_EQ(reward->record.v2, 5);
    ASSERT_TRUE(rank->at(0).has_value());
    EXPECT_EQ(rank->at(0)->uname, "일등");
    // The count was sent as the number 7 and is kept as text, ready for a label.
    EXPECT_EQ(rank->at(0)->v4, "7");
    EXPECT_FALSE(rank->at(1).has_value()) << "a row that is no record";
    // The list has two rows, so index 2 lies past its end. Asking for it gives an empty result,
    // just as a malformed row does, and a caller can ask for a fixed number of places without
    // checking the length first.
    EXPECT_FALSE(rank->at(2).has_value());
  }
}

TEST_F(Packages, PackagesHeldOpeningsRankingAndContents) {
  auto& d = client->dialogManager().showDialog<game::Activity69>("Activity69");
  EXPECT_FALSE(in(d, "pnl")->isVisible());
  answer("getAct69Info", Json::array({1, {{"v1", 560}, {"v2", 5}, {"v3", 2}}}));
  // The packages still held are those earned minus those opened, v2 - v3 = 5 - 2 = 3. After a
  // granted opening the reply's record has v3 = 3 and the number drops to 2; a refusal brings no
  // record and leaves it alone.
  EXPECT_EQ(d.left, 3);
  EXPECT_EQ(text(d.ui.get(), "lb_1"), "560");
  EXPECT_EQ(text(d.ui.get(), "lb_2"), "5");
  EXPECT_NE(textUnder(*in(d, "pnl_award")).find("현재 보유\n3\n패키지"), std::string::npos)
      << textUnder(*in(d, "pnl_award"));

  // The amount held is read before the opening, so that the check afterwards measures only the 100
  // granted and does not rest on what the test user starts with.
  const double stones = client->user().userItems[3];
  click(in(d, "btn_open"));
  answer("getAct69Reward", Json::array({0, "열 수 있는 패키지가 없습니다."}));
  EXPECT_TRUE(shownMessage("열 수 있는 패키지가 없습니다."));
  EXPECT_EQ(d.left, 3);
  click(in(d, "btn_open"));
  answer("getAct69Reward", Json::array({1, Json::array({{{"itemid", 3}, {"count", 100}}}),
                                        {{"v1", 560}, {"v2", 5}, {"v3", 3}}}));
  EXPECT_TRUE(shownMessage("획득: 강화석*100"));
  EXPECT_EQ(client->user().userItems[3], stones + 100);
  EXPECT_EQ(d.left, 2);

  click(in(d, "btn_rank"));
  EXPECT_TRUE(in(d, "pnl_rank")->isVisible());
  answer("getAct69Rank", Json::array({1, Json::array({{{"uname", "일등"}, {"v4", 7}}})}));
  EXPECT_EQ(text(d.ui.get(), "lb_name1"), "일등");
  EXPECT_EQ(text(d.ui.get(), "lb_award1"), "7");
  // The ranking has a single row, so places 2 and 3 have to be filled with the text for none
  // instead of keeping whatever the labels held.
  for (const char* l : {"lb_name2", "lb_award2", "lb_name3", "lb_award3"}) EXPECT_EQ(text(d.ui.get(), l), "없음") << l;
  click(in(d, "btn_close3"));
  EXPECT_FALSE(in(d, "pnl_rank")->isVisible());
  EXPECT_FALSE(in(d, "pnl")->isVisible());

  // The level is set before the contents panel is opened, so the amounts read below do not rest on
  // the level the fixture happens to give.
  client->user().ulv = 60;
  click(in(d, "img_award"));
  ASSERT_TRUE(in(d, "pnl_ref")->isVisible());
  EXPECT_EQ(text(in(d, "pnl_buy_6"), "lbl_price"), "수량：840000");
  EXPECT_EQ(text(in(d, "pnl_buy_6"), "lbl_ug"), "금화");
  EXPECT_EQ(text(in(d, "pnl_buy_1"), "lbl_price"), "수량：388");
  click(in(d, "btn_close_2"));
  EXPECT_FALSE(in(d, "pnl_ref")->isVisible());
}

// A quarter turn in 2.5 seconds means 36 degrees a second, or a full turn in ten. The loop opens
// the dialog afresh for each close button, because both have to end the turning as well as close
// it.
TEST_F(Packages, TheLightTurnsWhileTheDialogIsUpAndTheCloseButtonsStopIt) {
  for (const char* closer : {"btn_close", "btn_close1"}) {
    SCOPED_TRACE(closer);
    auto& d = client->dialogManager().showDialog<game::Activity69>("Activity69");
    answer("getAct69Info", Json::array({1, {{"v1", 0}, {"v2", 0}, {"v3", 0}}}));
    engine::Node* light = in(d, "img");
    const float start = light->getRotation();
    run(2.5);
    EXPECT_NEAR(light->getRotation() - start, 90, 1) << "a quarter turn in 2.5 s";
    // The panels over it do not stop it.
    click(in(d, "img_award"));
    click(in(d, "btn_close_2"));
    // The angle is read again after the panel has been opened and closed, so the second
    // measurement covers only the time since then and would catch a light that had stopped.
    const float later = light->getRotation();
    run(2.5);
    EXPECT_NEAR(light->getRotation() - later, 90, 1);
    click(in(d, closer));
    ASSERT_FALSE(dialogOpen("Activity69"));
    EXPECT_EQ(light->getNumberOfRunningActions(), 0u);
  }
}

class PackageCommands : public dstest::DevServerTest {
 protected:
  // The outer status only says that the command ran. Whether a package was opened is in the first
  // element of the returned list, so refusals pass through here too.
  Json result(const dstest::Session& s, const std::string& func) {
    Json e = dstest::playerCommand(port, s, func, Json::array());
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
};

TEST_F(PackageCommands, OnePackageEveryHundredGemsCharged) {
  dstest::Session a = dstest::heroSession(port, "pack1", "상자왕");
  EXPECT_EQ(result(a, "getAct69Info"), Json::array({1, {{"v1", 0}, {"v2", 0}, {"v3", 0}}}));
  EXPECT_EQ(result(a, "getAct69Reward"), Json::array({0, "열 수 있는 패키지가 없습니다."}));
  // A charge of 250 earns 250 / 100 = 2 packages, and the remaining 50 earn nothing yet. In the
  // loop v2 therefore stays at 2 while v3 counts the openings, and the third attempt is refused.
  server->state().updatePlayer(a.uid, [](Json& r) { r["vippay"] = 250; });
  for (int i = 1; i <= 2; ++i) {
    Json r = result(a, "getAct69Reward");
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_EQ(r[1].size(), 1u);
    EXPECT_EQ(r[2], Json({{"v1", 250}, {"v2", 2}, {"v3", i}}));
  }
  EXPECT_EQ(result(a, "getAct69Reward")[0], 0);
  dstest::Session b = dstest::heroSession(port, "pack2", "둘째");
  server->state().updatePlayer(b.uid, [](Json& r) { r["vippay"] = 100; });
  result(b, "getAct69Reward");
  // The ranking goes by packages opened, highest first: 2 for the first player and 1 for the
  // second, whose charge of 100 earned just one.
  EXPECT_EQ(result(b, "getAct69Rank"),
            Json::array({1, Json::array({{{"uname", "상자왕"}, {"v4", 2}}, {{"uname", "둘째"}, {"v4", 1}}})}));
}

}  // namespace

}  // namespace act_packages_test
