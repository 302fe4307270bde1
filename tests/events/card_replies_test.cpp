// The card draws' replies decoded at the edge: each record read into its
// fields (numeric texts as numbers, an absent field as 0), the prize lists
// kept to the list cap, and replies of the wrong shape refused (logged)
// before a screen sees them.
#include <gtest/gtest.h>

#include "game/core/reply_lists.h"
#include "game/events/card_replies.h"
#include "tests/core/core_fixture.h"

namespace card_replies_test {

namespace {

using util::Json;

// T is deduced from the decoder, so one helper serves replies of different types. Only the outcome
// is kept: the decoded value is dropped, and a payload that decodes gives false.
template <class T>
bool refused(const game::Decoder<T>& d, const Json& payload) {
  return !game::decodeReply<T>("test", d, payload).ok();
}

// Rows that must decode stand next to rows that must not, so a decoder that refused everything
// would fail here as surely as one that let everything through. The last row shows that a leading
// 0, the server's own refusal, is not ok either, even though its shape is not at fault.
TEST(CardReplies, MalformedRepliesAreRefused) {
  // Declared before the first decode and alive to the end of the test, because each refusal below
  // writes to the log.
  coretest::LogCapture quiet;
  const Json rec = {{"pos", 1}};
  struct Case {
    const char* what;
    bool isRefused;
    // A plain function pointer gives decoders of different result types one signature. The lambdas
    // of the table convert to it only because they capture nothing.
    bool (*decode)(const Json&);
    Json payload;
  } cases[] = {
      {"mid-autumn info", false, [](const Json& p) { return refused(game::act3InfoReply(), p); },
       Json::array({1, rec, "t"})},
      {"mid-autumn info, record a list", true, [](const Json& p) { return refused(game::act3InfoReply(), p); },
       Json::array({1, Json::array(), "t"})},
      {"mid-autumn draw, no record", true, [](const Json& p) { return refused(game::act3DrawReply(), p); },
       Json::array({1})},
      {"bought offer", false, [](const Json& p) { return refused(game::boughtOfferReply(), p); },
       Json::array({1, {{"itemid", 2}, {"count", 5}}})},
      {"bought offer, a number", true, [](const Json& p) { return refused(game::boughtOfferReply(), p); },
       Json::array({1, 5})},
      {"card info, record a text", true, [](const Json& p) { return refused(game::act9InfoReply(), p); },
       Json::array({1, "x", "t"})},
      {"card opened, no record", true, [](const Json& p) { return refused(game::act9CardReply(), p); },
       Json::array({1, nullptr})},
      {"packages info, record a list", true, [](const Json& p) { return refused(game::act5InfoReply(), p); },
       Json::array({1, Json::array(), "t"})},
      {"package view", false, [](const Json& p) { return refused(game::act5RecordReply(), p); },
       Json::array({1, rec})},
      {"package grant, rewards no list", true, [](const Json& p) { return refused(game::act5GrantReply(), p); },
       Json::array({1, Json::object(), rec})},
      {"package grant, no record", true, [](const Json& p) { return refused(game::act5GrantReply(), p); },
       Json::array({1, Json::array()})},
      {"gauge info, short", false, [](const Json& p) { return refused(game::act17InfoReply(), p); },
       Json::array({1})},
      {"choice, prizes no list", true, [](const Json& p) { return refused(game::act17ChoiceReply(), p); },
       Json::array({1, 3, 4, 5})},
      {"flip, prizes no list", true, [](const Json& p) { return refused(game::act17FlipReply(), p); },
       Json::array({1, nullptr, 2})},
      {"any, a refusal", true, [](const Json& p) { return refused(game::act9InfoReply(), p); },
       Json::array({0, "끝났습니다"})},
  };
  // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the row's text
  // names it in the failure.
  for (const auto& c : cases) EXPECT_EQ(c.decode(c.payload), c.isRefused) << c.what;
}

TEST(CardReplies, RecordsReadIntoFields) {
  // The leading 1 is the status; the record and the time text follow it by position. One field is
  // sent as text and the other as a number, to show that both end up as numbers.
  auto a3 = game::decodeReply<game::Act3Info>(
      "getMidAutumnInfo", game::act3InfoReply(), Json::array({1, {{"midnum", "2"}, {"midgift", 83000052}}, "9.1~9.3"}));
  ASSERT_TRUE(a3.ok());
  EXPECT_EQ(a3->draw.midnum, 2) << "a numeric text reads as its number";
  EXPECT_EQ(a3->draw.midgift, 83000052);
  EXPECT_EQ(a3->time, "9.1~9.3");

  auto a9 = game::decodeReply<game::CardRecord>("openAct9Card", game::act9CardReply(),
                                                Json::array({1, {{"num", 1}, {"itemid", 7}, {"pos", 3}}}));
  ASSERT_TRUE(a9.ok());
  // The record sent has no count, and that must not refuse the reply. Comparing the four fields as
  // one tuple also catches a value read into a neighbouring field.
  EXPECT_EQ(std::tie(a9->num, a9->itemid, a9->count, a9->pos), std::make_tuple(1LL, 7LL, 0LL, 3LL))
      << "an absent count is 0";

  const Json pkg = {{"pos", 2},     {"item1", 11}, {"item2", 12}, {"price", 501},
                    {"reward1", 1}, {"reward2", 0}, {"n", 4}};
  // In a grant the prize list comes before the record, while the info replies have their record
  // straight after the status.
  auto a5 = game::decodeReply<game::Act5Grant>("getGemActReward", game::act5GrantReply(),
                                               Json::array({1, Json::array({{{"itemid", 1}, {"count", 9}}}), pkg}));
  ASSERT_TRUE(a5.ok());
  EXPECT_EQ(std::tie(a5->record.pos, a5->record.item1, a5->record.item2, a5->record.price, a5->record.reward1,
                     a5->record.reward2, a5->record.n),
            std::make_tuple(2LL, 11LL, 12LL, 501LL, 1LL, 0LL, 4LL));
  EXPECT_EQ(a5->rewards.size(), 1u);

  // This reply has no record: its values are read by position, 60 as rmb, then the text "9500" as
  // the gauge 9500, then the time.
  auto a17 = game::decodeReply<game::Act17Info>("act17info", game::act17InfoReply(), Json::array({1, 60, "9500", "x"}));
  ASSERT_TRUE(a17.ok());
  EXPECT_EQ(std::tie(a17->rmb, a17->gauge, a17->time), std::make_tuple(60LL, 9500LL, std::string("x")));
}

TEST(CardReplies, PrizeListsCutToTheCapAndFacesKeptInRange) {
  Json many = Json::array();
  // Each entry carries its own index as its count, so the test can tell which entries survived the
  // cut and not just how many. Five more than the cap are sent.
  for (size_t i = 0; i < game::kMaxListEntries + 5; ++i) many.push_back({{"itemid", 2}, {"count", i}});
  auto choice = game::decodeReply<game::Act17Choice>("Act17RewardNew", game::act17ChoiceReply(),
                                                     Json::array({1, many, 10000, 30}));
  ASSERT_TRUE(choice.ok());
  EXPECT_EQ(choice->rewards.size(), game::kMaxListEntries);
  // Had the cut dropped entries from the front, the last count would be kMaxListEntries + 4
  // instead.
  EXPECT_EQ(choice->rewards.back()["count"], game::kMaxListEntries - 1) << "the first entries, in their order";
  // Gauge and rmb come in the opposite order to the info reply: here 10000, the gauge, is sent
  // before 30, the rmb.
  EXPECT_EQ(std::tie(choice->gauge, choice->rmb), std::make_tuple(10000LL, 30LL));

  // Faces 1 to 4 are kept. Anything outside falls back to 1 and not to the nearest bound, so 5
  // reads as 1 and not as 4; null also gives 1, and the text "3" still reads as 3.
  const struct {
    Json face;
    int read;
  } faces[] = {{1, 1}, {4, 4}, {0, 1}, {5, 1}, {-2, 1}, {nullptr, 1}, {"3", 3}};
  for (const auto& f : faces) {
    auto flip = game::decodeReply<game::Act17Flip>("fanpai", game::act17FlipReply(), Json::array({1, Json::array(), f.face}));
    // A face out of range does not refuse the reply, it is only replaced. ASSERT stops the test
    // before a failed result is dereferenced below.
    ASSERT_TRUE(flip.ok()) << f.face.dump();
    EXPECT_EQ(flip->face, f.read) << f.face.dump();
  }
}

}  // namespace

}  // namespace card_replies_test
