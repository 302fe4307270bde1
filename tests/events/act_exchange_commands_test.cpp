// The local server's item exchanges: the currencies and prices are the
// server's, refusals change nothing, and each player's stock is kept.
#include "tests/devserver/helpers.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/clock.h"

namespace act_exchange_commands_test {

using namespace dstest;

namespace {

// Plays a logged-in hero against the local server's exchange commands and checks both the replies
// and what the server keeps. SetUp starts a server on a clock that the test moves by hand, then
// opens the hero's session. Tests seed stock straight into the server's state, send a command
// through result, and read the outcome back from a reply or from the stored record and bag. Steps
// within a test share one stock, so their order decides which purchase succeeds and which is
// refused.
class ExchangeCommands : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    // The server gets a pointer to the fixture's own clock, so advancing that clock later moves
    // the server's day in the middle of a test.
    o.clock = &clock;
    startWith(std::move(o));
    s = heroSession(port, "exchanger", "교환가");
  }
  // Strips the outer envelope. Its status must be 1 even for a refused exchange; the refusal is
  // the 0 at the front of the inner array returned here.
  Json result(const std::string& func, const Json& params = Json::array()) {
    Json e = playerCommand(port, s, func, params);
    EXPECT_EQ(e[0], 1) << func << ": " << e.dump();
    return e[1];
  }
  void setRecord(const std::function<void(Json&)>& change) { server->state().updatePlayer(s.uid, change); }
  Json record() { return *server->state().player(s.uid); }
  // A hero with no stored bag reads as an empty object instead of failing.
  Json bag() { return util::parseOrDiscarded(server->state().data(s.uid, "bag").value_or("{}")); }
  // Stacks are keyed by the item id as text, so id 3 is looked up as "3".
  long long stack(long long id) { return util::toInt(util::field(bag()["items"], std::to_string(id).c_str())); }
  void setData(const char* key, const Json& v) { server->state().setData(s.uid, key, v.dump()); }
  util::ManualClock clock;
  Session s;
};

TEST_F(ExchangeCommands, GnomeTearsBuyTheFourRewardsAtTheServersPrices) {
  Json info = result("getGoblinNum");
  ASSERT_EQ(info[0], 1);
  EXPECT_EQ(info[1], 120);
  EXPECT_TRUE(info[2].is_string());
  Json got = result("getGoblinItem", Json::array({41}));
  ASSERT_EQ(got[0], 1) << got.dump();
  EXPECT_EQ(got[1], Json({{"itemid", 41}, {"count", 1}}));
  // The reply's third element is the balance: 120 tears less 20 leave 100, and the piece below
  // takes those 100 down to 0.
  EXPECT_EQ(got[2], 100);
  // The piece: an equipment record of grade 3, kept in the bag.
  Json piece = result("getGoblinItem", Json::array({6}));
  ASSERT_EQ(piece[0], 1) << piece.dump();
  EXPECT_EQ(piece[1]["itemid"], 6);
  ASSERT_TRUE(piece[1]["count"].is_object());
  EXPECT_EQ(piece[1]["count"]["star"], 3);
  EXPECT_EQ(piece[2], 0);
  // No tears left; an item that is not on offer.
  EXPECT_EQ(result("getGoblinItem", Json::array({13})), Json::array({0, "노움의 눈물이 부족합니다."}));
  // With 0 tears left, item 2 still gets the not-on-offer text and not the shortage text.
  EXPECT_EQ(result("getGoblinItem", Json::array({2})), Json::array({0, "교환할 수 없는 아이템입니다."}));
  EXPECT_EQ(result("getGoblinNum")[1], 0) << "kept in the database";
}

TEST_F(ExchangeCommands, ChristmasTicketsAndPackages) {
  Json info = result("getAct29Info");
  EXPECT_EQ(info[1], Json({{"v1", 80}, {"v2", 25}}));
  // 64 less 50 leaves 14, one short of the 15 row, and 19 holds one package of ten with 9 over.
  // The cases run in order on this one stock.
  setData("act29", {{"v1", 64}, {"v2", 19}});
  struct Case {
    long long kind;
    Json tickets;  // after, or null for a refusal
    const char* refusal;
  } cases[] = {
      {50, {{"v1", 14}, {"v2", 19}}, nullptr},
      {15, nullptr, "더 많은 교환권이 필요합니다."},
      {0, {{"v1", 14}, {"v2", 9}}, nullptr},  // 19 makes one package
      {0, nullptr, "수령 가능한 성탄 패키지가 없습니다."},
      {7, nullptr, "존재하지 않는 교환입니다."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Json r = result("getAct29Reward", Json::array({c.kind}));
    if (c.refusal) {
      EXPECT_EQ(r, Json::array({0, c.refusal}));
      continue;
    }
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_EQ(r[2], c.tickets);
  }
  // Equal to the balance after the last success, so the refusals took nothing.
  EXPECT_EQ(result("getAct29Info")[1], Json({{"v1", 14}, {"v2", 9}}));
}

TEST_F(ExchangeCommands, RosesPayTheRowsPriceAndTheRunesFitTheClass) {
  const long long job = util::toInt(record()["ujob"]);
  EXPECT_EQ(result("getAct36Info")[1], Json({{"v8", 2000}}));
  // Taken first, so the check does not depend on how many timed items a new hero starts with.
  const size_t timedBefore = bag()["timed"].size();
  Json big = result("getAct36Reward", Json::array({1314}));
  ASSERT_EQ(big[0], 1) << big.dump();
  // The two cards are timed items, kept with the timed list.
  const Json timed = bag()["timed"];
  ASSERT_EQ(timed.size(), timedBefore + 2);
  EXPECT_EQ(timed[timedBefore]["itemid"], 71);
  EXPECT_EQ(timed[timedBefore + 1]["itemid"], 73);
  Json rune = result("getAct36Reward", Json::array({188}));
  ASSERT_EQ(rune[0], 1);
  const long long id = util::toInt(rune[1][0]["itemid"]);
  // The thousands of a rune's id give the class and its last digit is 4: for class 3, an id such
  // as 3014 fits.
  EXPECT_EQ(id / 1000, job);
  EXPECT_EQ(id % 10, 4);
  EXPECT_EQ(result("getAct36Info")[1]["v8"], 2000 - 1314 - 188);
  // Exactly six roses take the last row and leave none.
  setData("act36", {{"roses", 6}});
  EXPECT_EQ(result("getAct36Reward", Json::array({18})), Json::array({0, "교환에 필요한 장미꽃 부족"}));
  Json last = result("getAct36Reward", Json::array({6}));
  EXPECT_EQ(last, Json::array({1, Json::array({{{"itemid", 41}, {"count", 1}}})}));
  EXPECT_EQ(result("getAct36Info")[1]["v8"], 0);
  EXPECT_EQ(result("getAct36Reward", Json::array({7})), Json::array({0, "존재하지 않는 교환입니다."}));
}

TEST_F(ExchangeCommands, FreeOutingsByVipThenGemsAndADayLater) {
  struct Case {
    long long vip, free;
  } cases[] = {{0, 1}, {2, 1}, {3, 2}, {5, 2}, {6, 3}, {9, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vip);
    // Each case starts from zero coupons and zero outings, so v2 counts from 1 and after i outings
    // v1 is at least 10 * i.
    setData("act56", {{"v1", 0}, {"v2", 0}, {"v3", 0}, {"v4", 0}});
    setRecord([&](Json& r) {
      r["vip"] = c.vip;
      // Exactly the price of one paid outing: the first paid one leaves 0 and the next is refused.
      r["ug"] = 150;
    });
    for (long long i = 1; i <= c.free; ++i) {
      Json r = result("getAct56Reward");
      ASSERT_EQ(r[0], 1) << r.dump();
      EXPECT_EQ(r[2]["v2"], i);
      EXPECT_GE(util::toInt(r[2]["v1"]), 10 * i);
    }
    EXPECT_EQ(util::toNumber(record()["ug"]), 150) << "the free ones cost nothing";
    ASSERT_EQ(result("getAct56Reward")[0], 1);
    EXPECT_EQ(util::toNumber(record()["ug"]), 0);
    EXPECT_EQ(result("getAct56Reward"), Json::array({0, "젬 부족"}));
  }
  // The next server day brings the free outings back.
  clock.advanceBy(86400);
  EXPECT_EQ(result("getAct56Info")[1]["v2"], 0);
  // The gems are still 0 from the last case, so this success can only be a free outing.
  EXPECT_EQ(result("getAct56Reward")[0], 1);
}

TEST_F(ExchangeCommands, CouponRowsThreeAndFourAreTakenOnce) {
  setData("act56", {{"v1", 1200}, {"v2", 0}, {"v3", 0}, {"v4", 0}});
  Json r = result("getAct56Free", Json::array({3}));
  ASSERT_EQ(r[0], 1) << r.dump();
  // Row 3 costs 500 coupons, 1200 to 700, and sets v3 as its taken mark.
  EXPECT_EQ(r[2], Json({{"v1", 700}, {"v2", 0}, {"v3", 1}, {"v4", 0}}));
  EXPECT_EQ(result("getAct56Free", Json::array({3})), Json::array({0, "이미 교환한 보상입니다."}));
  const long long stones = stack(3);
  ASSERT_EQ(result("getAct56Free", Json::array({4}))[0], 1);
  EXPECT_EQ(stack(3), stones + 1000);
  EXPECT_EQ(result("getAct56Free", Json::array({5})), Json::array({0, "쿠폰이 부족합니다."}));
  // Rows without a limit go on while coupons last.
  for (int i = 0; i < 2; ++i) ASSERT_EQ(result("getAct56Free", Json::array({1}))[0], 1);
  // Row 4 took 500 of the 700, and row 1 took 50 twice.
  EXPECT_EQ(result("getAct56Info")[1]["v1"], 700 - 500 - 100);
  // 0 and 8 lie just outside the rows 1 to 7.
  for (long long row : {0LL, 8LL}) EXPECT_EQ(result("getAct56Free", Json::array({row}))[0], 0) << row;
}

}  // namespace

}  // namespace act_exchange_commands_test
