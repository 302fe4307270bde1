// The competition replies decoded at the edge: each decoder's success, its
// refusal with the server's text, and successes of the wrong shape, which
// become refusals (logged) rather than crashes or half-applied values.
#include <gtest/gtest.h>

#include "game/arena/arena_replies.h"

namespace replies_test {

namespace {

using util::Json;

// Decodes a payload and reports only whether it was refused. T comes from the decoder, so the
// table rows below need not name their result types.
template <class T>
bool refused(const game::Decoder<T>& d, const Json& payload) {
  return !game::decodeReply<T>("test", d, payload).ok();
}

TEST(ArenaReplies, WrongShapesAreRefusalsAndRefusalsKeepTheirText) {
  // The rows separate what a reply cannot do without from what may be missing: a purchase without
  // player info is refused, while a holder list that arrives as "x" still decodes. The accepted
  // codes differ by decoder too: the hub takes 2 but refuses 0, and the reset text is accepted
  // with code 0.
  struct Case {
    const char* what;
    bool isRefused;
    // A plain function pointer lets decoders of different result types share one column. The row
    // lambdas convert to it only while they capture nothing, so a row's data has to come in
    // through its payload.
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

  // The null at index 2 and the text at index 3 must come out as an empty object and an empty
  // array, so that readers of the card can look up keys and loop without testing types first.
  auto card = game::decodeReply<game::OtherPlayerDetail>("getPvpDetail", game::playerDetailReply(),
                                                    Json::array({1, {{"uid", 3}}, nullptr, "x"}));
  ASSERT_TRUE(card.ok());
  EXPECT_TRUE(card->summary.is_object() && card->summary.empty())
      << "an absent summary counts as an empty one";
  EXPECT_TRUE(card->pieces.is_array() && card->pieces.empty());
  // Index 1 of the payload fills cbInfo, and the last element of the nested list at index 2 fills
  // my. The values 4 and 9 differ, so a mix-up of the two would show.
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
  // The keys maxtid1 to maxtid3 land in maxtid[0] to maxtid[2]. maxtid2 is absent here; its slot
  // must read 0 and not be closed up by the third value.
  auto tower = game::decodeReply<game::TowerState>(
      "getMyPvtInfo", game::towerStateReply(),
      Json::array({1, {{"pvtleft", "12"}, {"maxtid1", 1003}, {"maxtid3", "3001"}, {"tids", "1001,1002"}}}));
  ASSERT_TRUE(tower.ok());
  EXPECT_EQ(tower->pvtleft, 12);
  EXPECT_EQ(tower->maxtid[0], 1003);
  EXPECT_EQ(tower->maxtid[1], 0);
  EXPECT_EQ(tower->maxtid[2], 3001) << "numeric texts read as numbers";
}

// A sweep's gains: pieces kept and sold in the reply's order, entries of no
// known form (or a kept piece that is not a record) left out, items as given
// (the screen judges them), and a floor without a log not fought.
TEST(ArenaReplies, SweepGainsAreTyped) {
  // Two of the five entries survive: [1, record] is a kept piece, and [2, 4, "40", 5] a sold one
  // of grade 4 for 40 coins and 5 stones. [1, "x"] lacks its record, [3, 1] has an unknown form
  // and "x" is no list.
  const Json pieces = Json::array({Json::array({1, {{"eid", 7}, {"star", 3}}}), Json::array({1, "x"}), Json::array({3, 1}),
                                   Json::array({2, 4, "40", 5}), "x"});
  const Json items = Json::array({{{"itemid", 13}, {"count", "2"}}, {{"itemid", 0}}});
  auto all = game::decodeReply<game::TowerSweep>(
      "pvtQuickAll", game::towerSweepReply(),
      Json::array({1,
                   {{"log", Json::array({{{"tid", 1001}, {"exp", 100}, {"s1", 5}, {"equip", pieces}, {"item", items}},
                                         "x"})},
                    {"msg", "소탕 완료"}}}));
  ASSERT_TRUE(all.ok());
  // The log holds a record and an "x", and both count, so the floors keep their positions in the
  // reply.
  ASSERT_EQ(all->floors.size(), 2u);
  const game::TowerFloorSweep& f = all->floors[0];
  EXPECT_EQ(f.tid, 1001);
  EXPECT_EQ(f.exp, 100);
  EXPECT_EQ(f.coin, 0);
  EXPECT_EQ(f.s1, 5);
  ASSERT_EQ(f.pieces.size(), 2u);
  EXPECT_EQ(f.pieces[0].form, 1);
  EXPECT_EQ(f.pieces[0].equip.eid, 7);
  EXPECT_EQ(f.pieces[1].form, 2);
  EXPECT_EQ(f.pieces[1].grade, 4);
  EXPECT_EQ(f.pieces[1].coins, 40);
  EXPECT_EQ(f.pieces[1].stones, 5);
  ASSERT_EQ(f.items.size(), 2u);
  EXPECT_EQ(f.items[0].itemid, 13);
  EXPECT_EQ(f.items[0].count, 2);
  EXPECT_EQ(all->floors[1].tid, 0) << "a floor that is not a record reads as empty";
  EXPECT_EQ(all->msg, "소탕 완료");

  // A single floor's log is a positional list, unlike the keyed records of the full sweep:
  // experience at index 3, pieces at 5, stones at 6, items at 8. The box stands beside the log,
  // not in it.
  auto one = game::decodeReply<game::TowerSweepOne>(
      "pvtQuickOne", game::towerSweepOneReply(),
      Json::array({1,
                   {{"log", Json::array({1, Json::array(), Json::array(), 300, 0, pieces, 6, 0, items})},
                    {"box", 31}}}));
  ASSERT_TRUE(one.ok());
  EXPECT_TRUE(one->fought);
  EXPECT_EQ(one->exp, 300);
  EXPECT_EQ(one->stones, 6);
  EXPECT_EQ(one->pieces.size(), 2u);
  EXPECT_EQ(one->items.size(), 2u);
  EXPECT_EQ(one->box, 31);
  // A reply without a log is still a success, so ok() alone does not mean the floor was done;
  // callers have to look at fought.
  auto none = game::decodeReply<game::TowerSweepOne>("pvtQuickOne", game::towerSweepOneReply(),
                                                     Json::array({1, {{"box", 0}}}));
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->fought);
}

}  // namespace

}  // namespace replies_test
