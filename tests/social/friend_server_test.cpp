// The local server's friend rules: requests from a card, accepting and
// refusing them, the list with its maximum and online state, deleting on
// both sides, the search by id, and the day's duel a friend's row reports.
#include <gtest/gtest.h>

#include "tests/devserver/helpers.h"
#include "devserver/social/social_state.h"
#include "util/clock.h"

namespace friend_server_test {

using namespace dstest;

namespace {

long long n(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }

class FriendServerTest : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    o.clock = &clock;
    o.battleSeed = 5;
    startWith(o);
  }
  Json send(const Session& s, const std::string& func, const Json& params = Json::array()) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  util::ManualClock clock;
};

TEST_F(FriendServerTest, ARequestAcceptedMakesFriendsOnBothSidesOnce) {
  Session a = heroSession(port, "fa", "가나");
  Session b = heroSession(port, "fb", "다라");
  ASSERT_EQ(send(a, "reqFriend", Json::array({b.uid}))[0], 1);
  clock.advanceBy(90);
  Json reqs = send(b, "friendReqlist");
  ASSERT_EQ(reqs[1].size(), 1u);
  const Json& q = reqs[1][0];
  EXPECT_EQ(n(q, "uid"), a.uid);
  EXPECT_EQ(q["uname"], "가나");
  for (const char* f : {"ulv", "ujob", "sex", "senior"}) EXPECT_TRUE(q.contains(f)) << f;
  EXPECT_EQ(n(q, "tsleft"), 90) << "how long the request has waited";

  EXPECT_EQ(send(b, "addFriend", Json::array({a.uid})), Json::array({1}));
  // The request is answered: a second accept and a refusal find nothing.
  EXPECT_EQ(send(b, "addFriend", Json::array({a.uid}))[0], 0);
  EXPECT_EQ(send(b, "delReqFriend", Json::array({a.uid}))[0], 0);
  EXPECT_EQ(send(b, "friendReqlist")[1], Json::array());
  for (const auto& [me, other] : {std::pair{a, b}, std::pair{b, a}}) {
    Json list = send(me, "friendList");
    ASSERT_EQ(list[1].size(), 1u);
    EXPECT_EQ(n(list[1][0], "uid"), other.uid);
    EXPECT_EQ(n(list[1][0], "pk"), 0);
    EXPECT_EQ(n(list[1][0], "tsleft"), 0) << "signed in";
    EXPECT_EQ(util::toInt(list[2]), devserver::kMaxFriends);
  }
}

TEST_F(FriendServerTest, RefusalsOfEveryFriendCommand) {
  Session a = heroSession(port, "ra", "하나");
  Session b = heroSession(port, "rb", "두울");
  // Nothing asked: nothing to accept or refuse; not friends: nothing to delete.
  EXPECT_EQ(send(a, "addFriend", Json::array({b.uid}))[0], 0);
  EXPECT_EQ(send(a, "delReqFriend", Json::array({b.uid}))[0], 0);
  EXPECT_EQ(send(a, "delFriend", Json::array({b.uid}))[0], 0);
  // The search: a player with a hero is found; oneself, a computer player and nobody are not.
  Json found = send(a, "findFriend", Json::array({b.uid}));
  ASSERT_EQ(found[0], 1);
  EXPECT_EQ(found[1]["uname"], "두울");
  for (long long uid : {a.uid, 3LL, 424242LL}) EXPECT_EQ(send(a, "findFriend", Json::array({uid}))[0], 0) << uid;
  // A refused request stays refused: it leaves the list, no friendship.
  send(b, "reqFriend", Json::array({a.uid}));
  EXPECT_EQ(send(a, "delReqFriend", Json::array({b.uid})), Json::array({1}));
  EXPECT_EQ(send(a, "friendReqlist")[1], Json::array());
  EXPECT_FALSE(devserver::areFriends(server->state(), a.uid, b.uid));
}

TEST_F(FriendServerTest, TheMaximumHoldsForBothSides) {
  Session a = heroSession(port, "max0", "최대");
  std::vector<long long> friends;
  for (int i = 0; i < devserver::kMaxFriends; ++i) friends.push_back(10000 + 500 + i);
  server->state().setData(a.uid, "friends", Json(friends).dump());
  Session b = heroSession(port, "max1", "신청");
  send(b, "reqFriend", Json::array({a.uid}));
  Json full = send(a, "addFriend", Json::array({b.uid}));
  EXPECT_EQ(full, Json::array({0, "친구 수가 최대치에 도달했습니다."}));
  // Accepting from the other side: the full player cannot take one more either.
  server->state().setData(a.uid, "friendreq", "[]");
  send(a, "reqFriend", Json::array({b.uid}));
  EXPECT_EQ(send(b, "addFriend", Json::array({a.uid})), Json::array({0, "상대방의 친구 수가 최대치에 도달했습니다."}));
}

TEST_F(FriendServerTest, DeletingEndsTheFriendshipOnBothSides) {
  Session a = heroSession(port, "da", "삭제");
  Session b = heroSession(port, "db", "대상");
  send(a, "reqFriend", Json::array({b.uid}));
  send(b, "addFriend", Json::array({a.uid}));
  EXPECT_EQ(send(a, "delFriend", Json::array({b.uid})), Json::array({1}));
  EXPECT_EQ(send(a, "friendList")[1], Json::array());
  EXPECT_EQ(send(b, "friendList")[1], Json::array());
}

TEST_F(FriendServerTest, AFriendAwayShowsTheTimeSinceLastSeen) {
  Session a = heroSession(port, "aw", "자리");
  Session b = heroSession(port, "bw", "비움");
  send(a, "reqFriend", Json::array({b.uid}));
  send(b, "addFriend", Json::array({a.uid}));
  send(b, "logout");
  clock.advanceBy(700);
  Json list = send(a, "friendList");
  ASSERT_EQ(list[1].size(), 1u);
  EXPECT_EQ(n(list[1][0], "tsleft"), 700);
}

TEST_F(FriendServerTest, TheDaysDuelShowsItsLogUntilTheDayEnds) {
  Session a = heroSession(port, "pa", "결투");
  Session b = heroSession(port, "pb", "상대");
  send(a, "reqFriend", Json::array({b.uid}));
  send(b, "addFriend", Json::array({a.uid}));
  Json duel = send(a, "pvpFriend", Json::array({b.uid}));
  ASSERT_EQ(duel[0], 1) << duel.dump();
  const long long logid = n(duel[1], "logid");
  ASSERT_GT(logid, 0);
  Json row = send(a, "friendList")[1][0];
  EXPECT_EQ(n(row, "pk"), 1);
  EXPECT_EQ(n(row, "logid"), logid);
  EXPECT_EQ(send(a, "getFriendBattleLog", Json::array({logid}))[0], 1);
  // The other side has not fought: its row still offers the duel.
  EXPECT_EQ(n(send(b, "friendList")[1][0], "pk"), 0);
  clock.advanceBy(86400);
  EXPECT_EQ(n(send(a, "friendList")[1][0], "pk"), 0);
}

}  // namespace

}  // namespace friend_server_test
