// The manor state as it arrives (numbers or numeric text, absent fields) and
// the speed-up price's steps.
#include <gtest/gtest.h>

#include "game/manor/manor_replies.h"

namespace replies_test {

namespace {

using util::Json;

TEST(ManorPrice, TenGemsPerStartedSixMinutesAtMost1500) {
  // Each started 360 seconds cost 10 gems: 360 is one step, 361 begins a second and costs 20. The
  // cap is reached at 150 steps, or 54000 seconds, and 53999 already lies in the last of them;
  // 90000 would be 2500 without it. Zero and negative times cost nothing.
  const std::pair<double, long long> cases[] = {{0, 0},       {-5, 0},       {1, 10},       {360, 10},
                                                {361, 20},    {3600, 100},   {53999, 1500}, {54000, 1500},
                                                {90000, 1500}};
  for (auto [seconds, gems] : cases) EXPECT_EQ(game::speedUpPrice(seconds), gems) << seconds;
}

TEST(ManorState, NumbersMayBeTextAndAbsentOrBadValuesCountZero) {
  // The build entries are optional, so a level that was not sent stays distinct from one sent as
  // 0, while level() gives 0 for both.
  auto b = game::BuildInfo::fromJson(Json{{"build1", "7"}, {"build2", 3}, {"build3", "x"}, {"building", "2"},
                                          {"ts", "125"}, {"bname", "언덕"}, {"build5type", 9}, {"build4ts", -4}});
  EXPECT_EQ(b.level(1), 7);
  EXPECT_EQ(b.level(2), 3);
  EXPECT_TRUE(b.build[3].has_value()) << "sent, though not a number";
  EXPECT_EQ(b.level(3), 0);
  EXPECT_FALSE(b.build[4].has_value()) << "not sent: the label keeps what it shows";
  EXPECT_EQ(b.building, 2);
  EXPECT_EQ(b.ts, 125);
  EXPECT_EQ(b.bname, "언덕");
  EXPECT_EQ(b.build5type, 2) << "clamped to the two veins";
  EXPECT_EQ(b.build4ts, 0);
  // A number outside the known buildings also reads as level 0.
  EXPECT_EQ(b.level(9), 0);
}

TEST(ManorReplies, RefusalsAndBrokenSuccessesChangeNothing) {
  auto refused = game::decodeReply("getMyBuildInfo", game::buildInfoReply(), Json::array({0, "점검 중"}));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.text(), "점검 중");
  // A leading 1 is not enough for success: the state may be missing, be no object, or the reply be
  // no array at all.
  for (const Json& broken : {Json::array({1}), Json::array({1, "state"}), Json(7)}) {
    auto r = game::decodeReply("getMyBuildInfo", game::buildInfoReply(), broken);
    EXPECT_FALSE(r) << broken.dump();
  }
  // The order is fixed: result, state, items, charge.
  auto items = game::decodeReply("quickBuild5", game::buildItemsReply(),
                                 Json::array({1, {{"build1", 6}}, Json::array({{{"itemid", 3}, {"count", 20}}}), 30}));
  ASSERT_TRUE(items);
  ASSERT_EQ(items->items.size(), 1u);
  EXPECT_EQ(items->items[0].itemid, 3);
  EXPECT_EQ(items->gems.value_or(-1), 30);
  auto older = game::decodeReply("quickBuilding", game::speedUpReply(), Json::array({1, {{"build1", 6}}}));
  ASSERT_TRUE(older);
  EXPECT_FALSE(older->gems) << "without the charge the client's own price is taken";
}

}  // namespace

}  // namespace replies_test
