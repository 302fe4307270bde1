// The competition replies decoded at the edge: each decoder's success, its
// refusal with the server's text, and successes of the wrong shape, which
// become refusals (logged) rather than crashes or half-applied values.
#include <gtest/gtest.h>

#include "game/arena/arena_replies.h"

namespace {

using util::Json;

template <class T>
bool refused(const game::Decoder<T>& d, const Json& payload) {
  return !game::decodeReply<T>("test", d, payload).ok();
}

TEST(ArenaReplies, WrongShapesAreRefusalsAndRefusalsKeepTheirText) {
  struct Case {
    const char* what;
    bool isRefused;
    bool (*decode)(const Json&);
    Json payload;
  } cases[] = {
      {"hub, closed door", false, [](const Json& p) { return refused(game::pvpHubReply(), p); },
       Json::array({2, "닫힘", Json::array()})},
      {"hub, other code", true, [](const Json& p) { return refused(game::pvpHubReply(), p); },
       Json::array({0, "오류"})},
      {"hub, not a list", true, [](const Json& p) { return refused(game::pvpHubReply(), p); }, Json("x")},
      {"purchase, no player info", true, [](const Json& p) { return refused(game::buyPvpReply(), p); },
       Json::array({1, "x"})},
      {"stock, not an object", true, [](const Json& p) { return refused(game::honorStockReply(), p); },
       Json::array({1, Json::array()})},
      {"bought, not an object", true, [](const Json& p) { return refused(game::honorPurchaseReply(), p); },
       Json::array({1, 5})},
      {"fight log, not a list", true, [](const Json& p) { return refused(game::fightLogReply(), p); },
       Json::array({1, Json::object()})},
      {"tower state, not an object", true, [](const Json& p) { return refused(game::towerStateReply(), p); },
       Json::array({1, "x"})},
      {"holders, not a list: none", false, [](const Json& p) { return refused(game::towerRankReply(), p); },
       Json::array({1, "x"})},
      {"card, no player info", true, [](const Json& p) { return refused(game::playerDetailReply(), p); },
       Json::array({1, nullptr})},
      {"card, no summary", false, [](const Json& p) { return refused(game::playerDetailReply(), p); },
       Json::array({1, Json::object(), nullptr, "x"})},
      {"top list, rows not a list: none", false,
       [](const Json& p) { return refused(game::topListReply(), p); }, Json::array({1, 7})},
      {"reset text, any code", false, [](const Json& p) { return refused(game::codeTextReply(), p); },
       Json::array({0, "VIP5"})},
  };
  for (const auto& c : cases) EXPECT_EQ(c.decode(c.payload), c.isRefused) << c.what;

  auto card = game::decodeReply<game::OtherPlayerDetail>("getPvpDetail", game::playerDetailReply(),
                                                    Json::array({1, {{"uid", 3}}, nullptr, "x"}));
  ASSERT_TRUE(card.ok());
  EXPECT_TRUE(card->summary.is_object() && card->summary.empty())
      << "an absent summary counts as an empty one";
  EXPECT_TRUE(card->pieces.is_array() && card->pieces.empty());
  auto hub = game::decodeReply<game::PvpHub>(
      "getPvpNew", game::pvpHubReply(),
      Json::array({1, {{"index", 4}}, Json::array({1, Json::array(), {{"index", 9}}})}));
  ASSERT_TRUE(hub.ok());
  EXPECT_EQ(hub->code, 1);
  EXPECT_EQ(hub->cbInfo["index"], 4);
  EXPECT_EQ(hub->my["index"], 9) << "the own arena state is the third element of [3]";
  auto no = game::decodeReply<game::HonorStock>("getHonorShop", game::honorStockReply(),
                                                Json::array({0, "명예 부족"}));
  ASSERT_FALSE(no.ok());
  EXPECT_EQ(no.text(), "명예 부족");
  auto tower = game::decodeReply<game::TowerState>(
      "getMyPvtInfo", game::towerStateReply(),
      Json::array({1, {{"pvtleft", "12"}, {"maxtid1", 1003}, {"maxtid3", "3001"}, {"tids", "1001,1002"}}}));
  ASSERT_TRUE(tower.ok());
  EXPECT_EQ(tower->pvtleft, 12);
  EXPECT_EQ(tower->maxtid[0], 1003);
  EXPECT_EQ(tower->maxtid[1], 0);
  EXPECT_EQ(tower->maxtid[2], 3001) << "numeric texts read as numbers";
}

}  // namespace
