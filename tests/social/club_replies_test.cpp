// The guild war's and the guild boss's replies decoded at the edge: the war's
// state read into its fields whatever the value holds, the cheer's roll or
// its message, the boss's half records, and payloads of the wrong shape
// refused (logged) before a screen sees them.
#include <gtest/gtest.h>

#include "game/core/reply_lists.h"
#include "game/social/club_replies.h"
#include "tests/core/core_fixture.h"

namespace club_replies_test {

namespace {

using util::Json;

TEST(ClubReplies, GuildWarStatesReadIntoFields) {
  Json many = Json::array();
  // One entry more than the cap, to show that a list that is too long is cut to kMaxListEntries
  // and the reply still accepted.
  for (size_t i = 0; i < game::kMaxListEntries + 1; ++i) many.push_back({{"cid", i}});
  // The second value of the reply changes its kind with the state. A text becomes the message; a
  // number fills both message and count, so 17 is kept as "17" and 17, and "16" sent as text also
  // counts as 16. A list fills the matches and leaves the message empty. Values the reply does not
  // bring stay 0.
  const struct {
    const char* what;
    Json payload;
    int state;
    std::string message;
    long long count;
    size_t matches;
    long long seconds, damage, hp;
  } cases[] = {
      {"a message", Json::array({0, "길드전 기간이 아닙니다"}), 0, "길드전 기간이 아닙니다", 0, 0, 0, 0, 0},
      {"registration count", Json::array({2, 17, 300}), 2, "17", 17, 0, 300, 0, 0},
      {"registered, with a kept cheer", Json::array({3, "16", 90, 5, 7}), 3, "16", 16, 0, 90, 5, 7},
      {"round reached", Json::array({7, 4, 10, 2, 3}), 7, "4", 4, 0, 10, 2, 3},
      {"matches, to the list cap", Json::array({4, many}), 4, "", 0, game::kMaxListEntries, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto w = game::decodeReply<game::GuildWarInfo>("getCvcInfo", game::guildWarInfoResult(), c.payload);
    ASSERT_TRUE(w.ok()) << c.what;
    EXPECT_EQ(w->state, c.state) << c.what;
    EXPECT_EQ(w->message, c.message) << c.what;
    EXPECT_EQ(w->count, c.count) << c.what;
    EXPECT_EQ(w->matches.size(), c.matches) << c.what;
    EXPECT_EQ(std::tie(w->seconds, w->cheerDamage, w->cheerHp), std::tie(c.seconds, c.damage, c.hp)) << c.what;
  }
}

TEST(ClubReplies, CheerRollsBossRecordsAndWrongShapes) {
  // Refused payloads are logged, so the capture must outlive every decode in this test to keep
  // those lines out of the test's output.
  coretest::LogCapture quiet;
  // After code 1 come the damage and the hp. A roll of 0 hp is still a roll, so callers should
  // look at the rolled flag and not at the amounts.
  auto rolled = game::decodeReply<game::CheerRoll>("addBuffForCvcbattle", game::cheerRollResult(), Json::array({1, 6, 0}));
  ASSERT_TRUE(rolled.ok());
  EXPECT_TRUE(rolled->rolled);
  EXPECT_EQ(std::tie(rolled->damage, rolled->hp), std::make_tuple(6LL, 0LL));
  auto told = game::decodeReply<game::CheerRoll>("checkBuffForCvcbattle", game::cheerRollResult(),
                                                 Json::array({2, "젬 부족"}));
  ASSERT_TRUE(told.ok()) << "any code is read: a code other than 1 brings the text to show";
  EXPECT_FALSE(told->rolled);
  EXPECT_EQ(told->message, "젬 부족");

  auto opened = game::decodeReply<game::ClubRecords>("openBoss", game::bossOpenedResult(),
                                                     Json::array({1, {{"cid", 3}, {"bosshp", 900}}}));
  ASSERT_TRUE(opened.ok());
  // Opening the boss brings the guild's half of the records and joining brings the membership's
  // half. The other half stays null, which lets a caller tell "not sent" from an empty record.
  EXPECT_TRUE(opened->myclub.is_null());
  EXPECT_EQ(opened->sysclub["bosshp"], 900);
  auto joined = game::decodeReply<game::ClubRecords>("joinBoss", game::bossJoinedResult(),
                                                     Json::array({1, {{"cid", 3}, {"bossts", 1}}}));
  ASSERT_TRUE(joined.ok());
  EXPECT_TRUE(joined->sysclub.is_null());
  EXPECT_EQ(joined->myclub["bossts"], 1);

  // The decodes run while this table is built, and the loop below only reads their results. In the
  // last row code 0 makes the boss cheer fail, whereas the war cheer above accepts code 2 and
  // hands over its text.
  const struct {
    const char* what;
    bool ok;
  } refused[] = {
      {"war state, not a list", game::decodeReply<game::GuildWarInfo>("t", game::guildWarInfoResult(), Json("x")).ok()},
      {"war state, empty", game::decodeReply<game::GuildWarInfo>("t", game::guildWarInfoResult(), Json::array()).ok()},
      {"cheer, an object", game::decodeReply<game::CheerRoll>("t", game::cheerRollResult(), Json::object()).ok()},
      {"boss opened, no guild", game::decodeReply<game::ClubRecords>("t", game::bossOpenedResult(), Json::array({1, 5})).ok()},
      {"boss joined, no membership",
       game::decodeReply<game::ClubRecords>("t", game::bossJoinedResult(), Json::array({1, Json::array()})).ok()},
      {"boss cheer, refused", game::decodeReply<game::ClubCheckin>("t", game::bossCheerResult(), Json::array({0, "x"})).ok()},
  };
  for (const auto& r : refused) EXPECT_FALSE(r.ok) << r.what;
}

}  // namespace

}  // namespace club_replies_test
