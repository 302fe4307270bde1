// The events' replies decoded at the edge (the wheels, the ladders, the
// draws, the milestones, the charge days, the explorations, the lucky
// number, the level lists, the spending events): a reply of the wrong shape
// is refused (logged) before a screen sees it, and the records' fields read
// as the screens show them.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/reply_lists.h"
#include "game/events/act_draws_replies.h"
#include "game/events/act_explore_replies.h"
#include "game/events/act_level_lists_replies.h"
#include "game/events/act_lucky_replies.h"
#include "game/events/act_milestones_replies.h"
#include "game/events/act_reward_lists_replies.h"
#include "game/events/act_spending_replies.h"
#include "game/events/ladder_replies.h"
#include "game/events/roulette_replies.h"
#include "tests/core/core_fixture.h"

namespace event_replies_test {

namespace {

using util::Json;

// Hides the reply type T behind a plain predicate, so that decoders of unrelated types fit into
// one table. It gives true when the payload is refused; what was decoded is dropped.
template <class T>
std::function<bool(const Json&)> refusedBy(game::Decoder<T> d) {
  // The decoder is moved into the closure, which outlives this call and so must own it.
  return [d = std::move(d)](const Json& p) { return !game::decodeReply<T>("test", d, p).ok(); };
}

// Builds a list of n item records with counts 0 to n - 1. The tests use it for its length: to
// overrun a cap, or to tell one reward list from another by size.
Json many(size_t n) {
  Json l = Json::array();
  for (size_t i = 0; i < n; ++i) l.push_back({{"itemid", 1}, {"count", i}});
  return l;
}

TEST(EventReplies, MalformedRepliesAreRefusedAndGoodOnesRead) {
  // Stays alive to the end of the test, as the refused rows below are logged while they are
  // decoded.
  coretest::LogCapture quiet;
  // Well-formed parts shared by the rows, so that a refused payload fails for the one part its
  // label names and not for a neighbour.
  const Json day = {{"num", 2}, {"v1", 1}};
  const Json countries = Json::array({1, 0, 1});
  const Json wish = {{"v1", 1}};
  // The payload is the whole reply with its code in front. Several rows come in pairs that differ
  // in one thing: explore try takes country 12 and refuses 13, and {1, 60, 2, 1} is refused by
  // chargeDaysReply(true), which wants the table, but read by chargeDaysReply(false). For
  // costUgInfoReply code 2 is read like a success and only code 0 is refused.
  struct Case {
    const char* what;
    std::function<bool(const Json&)> refused;
    Json payload;
    bool isRefused;
  } cases[] = {
      {"medal wheel info, short", refusedBy(game::act13InfoReply()), Json::array({1}), false},
      {"medal wheel spin, no prizes", refusedBy(game::act13SpinReply()), Json::array({1, "x"}), false},
      {"medal exchange, empty", refusedBy(game::act13ExchangeReply()), Json::array({1, Json::array()}), true},
      {"medal exchange, no list", refusedBy(game::act13ExchangeReply()), Json::array({1, 3}), true},
      {"wheel record, a list", refusedBy(game::act2001InfoReply()), Json::array({1, Json::array()}), true},
      {"wheel config, no prices", refusedBy(game::act2001ConfigReply()),
       Json::array({1, Json::object(), Json::array(), Json::array({5})}), true},
      {"wheel config", refusedBy(game::act2001ConfigReply()),
       Json::array({1, {{"1", {3, 50}}}, Json::array({100}), Json::array({5})}), false},
      {"ladder info, record a list", refusedBy(game::ladderInfoReply("n", "s", false)),
       Json::array({1, Json::array(), "t"}), true},
      {"ladder info, rewards not a record", refusedBy(game::ladderInfoReply("n", "s", true)),
       Json::array({1, Json::object(), Json::array(), "t"}), true},
      {"ladder reward lists, no list", refusedBy(game::ladderRewardListsReply()), Json::array({1, 5}), true},
      {"ladder claim, no list", refusedBy(game::ladderClaimReply()), Json::array({1, 0, "x"}), true},
      {"package info, no record", refusedBy(game::act14InfoReply()), Json::array({1, nullptr, "t"}), true},
      {"wish info, record a text", refusedBy(game::act37InfoReply()), Json::array({1, "x", "t"}), true},
      {"wish, no prizes", refusedBy(game::act37WishReply()), Json::array({1, wish, nullptr, 1}), true},
      {"search find, no record", refusedBy(game::searchFindReply()), Json::array({1, 5}), true},
      {"gem draw info, no tries", refusedBy(game::act64InfoReply()), Json::array({1, 5, 2}), true},
      {"gem draw, prizes no list", refusedBy(game::act64RewardReply()), Json::array({1, 3, {{"v1", 1}}, 2}), true},
      {"milestone claim, no list", refusedBy(game::milestoneClaimReply()), Json::array({1, Json::object(), 5}), true},
      {"act50 info, map a list", refusedBy(game::act50InfoReply()), Json::array({1, Json::object(), Json::array()}),
       true},
      {"roses, no record", refusedBy(game::act45InfoReply()), Json::array({1, 9}), true},
      {"milestone page, flags a list", refusedBy(game::milestonePageReply()),
       Json::array({1, Json::array(), Json::object(), "t"}), true},
      {"charge days, table asked and missing", refusedBy(game::chargeDaysReply(true)), Json::array({1, 60, 2, 1}),
       true},
      {"charge days, table not asked", refusedBy(game::chargeDaysReply(false)), Json::array({1, 60, 2, 1}), false},
      {"charge day claim, no status", refusedBy(game::chargeDayClaimReply()),
       Json::array({1, Json::array(), {{"v", 1}}}), true},
      {"explore info, countries a record", refusedBy(game::exploreInfoReply()),
       Json::array({1, Json::object(), day, "t"}), true},
      {"explore try, country 13", refusedBy(game::exploreTryReply()),
       Json::array({1, 13, Json::array(), countries, day}), true},
      {"explore try", refusedBy(game::exploreTryReply()), Json::array({1, 12, Json::array(), countries, day}), false},
      {"explore gift, day a list", refusedBy(game::exploreGiftReply()),
       Json::array({1, Json::array(), countries, Json::array()}), true},
      {"lucky info, two thresholds", refusedBy(game::act19InfoReply()),
       Json::array({1, 7, Json::object(), nullptr, Json::array(), Json::array(), Json::array({1, 2})}), true},
      {"lucky pick, no state", refusedBy(game::act19PickReply()),
       Json::array({1, Json::array(), 0, Json::array(), nullptr}), true},
      {"lucky claim, grants no list", refusedBy(game::act19ClaimReply()), Json::array({1, 5, Json::object()}), true},
      {"level table, no list", refusedBy(game::levelTableReply()), Json::array({1, Json::object()}), true},
      {"level claim, no list", refusedBy(game::levelClaimReply()), Json::array({1, 4}), true},
      {"spending, record a list", refusedBy(game::act43InfoReply()), Json::array({1, Json::array()}), true},
      {"spending ladder, code 2 is no refusal", refusedBy(game::costUgInfoReply()),
       Json::array({2, {{"grownum", 5}}, "t"}), false},
      {"spending ladder, code 0", refusedBy(game::costUgInfoReply()), Json::array({0, "끝"}), true},
      {"spending ladder, a text for the record", refusedBy(game::costUgRewardReply()),
       Json::array({1, "기간이 아닙니다"}), true},
  };
  // Non-fatal, so one run reports each row that is off, by its label.
  for (const auto& c : cases) EXPECT_EQ(c.refused(c.payload), c.isRefused) << c.what;
}

TEST(EventReplies, RecordsReadIntoTheirFields) {
  // Two limits are tried at once: three prizes more than the cap are cut off, and sector 9 is
  // brought down to 6. Neither makes the reply a refused one.
  auto spin = game::decodeReply<game::Roulette13Spin>("getAct13Vip", game::act13SpinReply(),
                                                      Json::array({1, many(game::kMaxListEntries + 3), 9}));
  // Fatal here and after each decode below, because the lines that follow read through the result.
  ASSERT_TRUE(spin.ok());
  EXPECT_EQ(spin->prizes.size(), game::kMaxListEntries) << "the prizes to the list cap";
  EXPECT_EQ(spin->sector, 6) << "a sector past the wheel is its last";

  // The two names given to the decoder choose the record's fields: v1 fills total and v2 fills
  // step. A number sent as text is read as well, so "350" gives 350.
  auto ladder = game::decodeReply<game::LadderInfo>(
      "getAct28Info", game::ladderInfoReply("v1", "v2", true),
      Json::array({1, {{"v1", "350"}, {"v2", 2}}, {{"10", many(1)}, {"500", many(2)}}, "t"}));
  ASSERT_TRUE(ladder.ok());
  EXPECT_EQ(ladder->total, 350);
  EXPECT_EQ(ladder->step, 2);
  EXPECT_TRUE(ladder->hasRewards);
  // The reply keys its lists by rung value, but they are stored by rung position: "10" is the
  // first of the rungs and lands at 0, "500" lands at 4. The sizes 1 and 2 show that the lists
  // were not swapped.
  EXPECT_EQ(ladder->rewards[0].size(), 1u);
  EXPECT_TRUE(ladder->rewards[1].is_null()) << "a rung the reply leaves out has no list";
  EXPECT_EQ(ladder->rewards[4].size(), 2u);
  EXPECT_EQ(ladder->time, "t");

  // A negative count and a null time are both tolerated: -4 becomes 0, and the missing time stays
  // without a value instead of turning into an empty text.
  auto times = game::decodeReply<game::SearchTimes>("getSearchTimes", game::searchTimesReply(),
                                                    Json::array({1, -4, nullptr}));
  ASSERT_TRUE(times.ok());
  EXPECT_EQ(times->count, 0) << "a count below 0 is 0";
  EXPECT_FALSE(times->time.has_value()) << "no time text, none shown";

  // One rung more than the cap is sent, and the surplus is dropped without refusing the reply.
  auto days = game::decodeReply<game::ChargeDays>("getAct47Info", game::chargeDaysReply(true),
                                                  Json::array({1, 60, 2, 1, many(game::kMaxChargeDayRungs + 1)}));
  ASSERT_TRUE(days.ok());
  EXPECT_EQ(days->table.size(), game::kMaxChargeDayRungs);

  // The fields are told apart by position alone: number, state, time, leaders, gifts, thresholds.
  // The three thresholds are needed, since the table above has a reply with two refused.
  auto lucky = game::decodeReply<game::LuckyInfo>(
      "getAct19Info", game::act19InfoReply(),
      Json::array({1, 7, {{"v4", 9}}, nullptr,
                   Json::array({{{"sex", 1}, {"ujob", 2}, {"uname", "가"}, {"v6", 30}}, "x"}),
                   Json::array({{{"itemid", 3}, {"count", 5}}}), Json::array({10, 20, 30})}));
  ASSERT_TRUE(lucky.ok());
  // The number 7 is kept as text, like the leader's v6 and the gift's count below; comparing these
  // fields with numbers would not fit their type.
  EXPECT_EQ(lucky->lucky, "7");
  EXPECT_EQ(lucky->state.v4, 3) << "past the last phase is the last";
  // Here a null time reads as an empty text, unlike in the search times above, where it has no
  // value.
  EXPECT_EQ(lucky->time, "");
  ASSERT_TRUE(lucky->leaders[0].has_value());
  EXPECT_EQ(std::tie(lucky->leaders[0]->sex, lucky->leaders[0]->ujob, lucky->leaders[0]->uname, lucky->leaders[0]->v6),
            std::make_tuple(1, 2, std::string("가"), std::string("30")));
  // The second leader was sent as "x". A bad entry inside the list costs only that entry, while a
  // bad list costs the whole reply.
  EXPECT_FALSE(lucky->leaders[1].has_value()) << "a leader that is no record is none";
  ASSERT_TRUE(lucky->gifts[0].has_value());
  EXPECT_EQ(lucky->gifts[0]->count, "5");
  EXPECT_EQ(lucky->thresholds, (std::vector<double>{10, 20, 30}));

  // After the code come the seconds, 90, then a 0 that is not compared here, then step 3 and gift
  // 4. A decoder that is off by one place would put the 0 into step.
  auto level = game::decodeReply<game::LevelInfo>("getMyAct27Info", game::levelInfoReply(true),
                                                  Json::array({1, 90, 0, 3, 4}));
  ASSERT_TRUE(level.ok());
  EXPECT_EQ(std::tie(level->seconds, level->step, level->gift), std::make_tuple(90.0, 3.0, 4.0));

  // Flags and rewards are both keyed by milestone value and stored by position: "9" goes to 0,
  // "30" to 1 and "300" to 4. The flag "1" sent as text counts like the number 1.
  auto page = game::decodeReply<game::MilestonePageInfo>(
      "getAct30Info", game::milestonePageReply(),
      Json::array({1, {{"9", 1}, {"300", "1"}}, {{"30", many(1)}}, "text"}));
  ASSERT_TRUE(page.ok());
  // Milestones that the reply leaves out read as 0, so a partial record still fills all five
  // places.
  EXPECT_EQ(page->flags, (std::array<int, 5>{1, 0, 0, 0, 1}));
  EXPECT_EQ(page->rewards[1].size(), 1u);
  EXPECT_EQ(page->text, "text");
}

}  // namespace

}  // namespace event_replies_test
