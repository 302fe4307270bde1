// The local server's rules of the competitions: the arena's wait, skip and
// purchase and its ladder, the honour shop's prices, stock and refreshes, the
// tower's state, wait, sweep prices and daily reset, the abyss's paid
// attempts, stored duels mailed once, another player's card, friend
// requests and the top lists.
#include <gtest/gtest.h>

#include "devserver/state.h"
#include "util/clock.h"
#include "tests/devserver/helpers.h"

namespace competition_commands_test {

using namespace dstest;

namespace {

// Sends competition commands to a local server and checks both the answers and the stored player
// state. A test opens sessions with heroSession, writes the situation it needs straight into the
// server's state, then sends commands and reads the first element of an answer as the verdict. The
// writes skip the game's rules, so they must come before the command that depends on them. The
// fixture's manual clock is also the server's, so waits and fights run out only when a test moves
// it.
long long n(const Json& j, const char* k) { return util::toInt(util::field(j, k)); }

class CompetitionTest : public DevServerTest {
 protected:
  void SetUp() override {
    devserver::Options o = memoryOptions();
    // The server gets the address of the fixture's clock, so advancing it in a test moves the
    // server's time as well.
    o.clock = &clock;
    o.battleSeed = 11;
    startWith(o);
  }
  // An answer is an envelope: element 0 must be 1 even for a command the game refuses, and element
  // 1 is the command's own answer, with its own verdict at index 0. EXPECT is used because ASSERT
  // cannot stand in a function that returns a value.
  Json send(const Session& s, const std::string& func, const Json& params = Json::array()) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  Json uinfo(const Session& s) { return send(s, "getUinfo")[2]; }
  void setRecord(const Session& s, const std::function<void(Json&)>& f) {
    server->state().updatePlayer(s.uid, f);
  }
  // Hands over the whole document, not a change to it. A test that wants to keep other fields must
  // read them first with data() and write them back.
  void setData(const Session& s, const std::string& key, const Json& v) {
    server->state().setData(s.uid, key, v.dump());
  }
  // A key with nothing stored reads as an empty object, so callers can index it or take its size
  // without a check.
  Json data(const Session& s, const std::string& key) {
    return util::parseOrDiscarded(server->state().data(s.uid, key).value_or("{}"));
  }
  // An id the bag does not list counts as 0.
  long long item(const Session& s, long long id) {
    const Json owned = send(s, "getBag");
    for (const Json& r : owned[2])
      if (n(r, "itemid") == id) return n(r, "count");
    return 0;
  }
  // Changes one count and keeps the rest of the bag. The stored text is dereferenced unchecked, so
  // the bag has to be there first. Item ids are text keys: setItem(s, 7, 5000) writes items["7"] =
  // 5000.
  void setItem(const Session& s, long long id, long long count) {
    send(s, "getBag");  // the bag exists
    Json b = Json::parse(*server->state().data(s.uid, "bag"));
    b["items"][std::to_string(id)] = count;
    server->state().setData(s.uid, "bag", b.dump());
  }
  util::ManualClock clock;
};

TEST_F(CompetitionTest, TheArenaWaitsAfterAChallengeAndSellsSkipsAndChallenges) {
  Session s = heroSession(port, "arena1", "투사");
  setRecord(s, [](Json& r) {
    r["ulv"] = 90;
    r["ug"] = 120;
  });
  Json first = send(s, "getpvp");
  ASSERT_EQ(first[0], 1);
  ASSERT_EQ(first[1].size(), 3u) << "three opponents of better places";
  // A smaller index is a better place, so the opponents offered must lie below this number.
  const long long place = n(first[2], "index");
  for (const Json& o : first[1]) {
    EXPECT_LT(n(o, "index"), place);
    EXPECT_LT(n(o, "uid"), 10000) << "computer players hold the first places";
    EXPECT_TRUE(o["awards"].is_array());
  }
  EXPECT_EQ(send(s, "getMyPktime")[1]["pkleft"], 0);
  // The refusal must be free too: 120 - 50 - 50 = 20 at the end holds only if this call took no
  // gems.
  EXPECT_EQ(send(s, "cleanMyPktime")[0], 0) << "no wait to end";

  const long long foe = n(first[1][0], "uid");
  Json fight = send(s, "pvp", Json::array({foe}));
  ASSERT_EQ(fight[0], 1) << fight.dump();
  EXPECT_EQ(send(s, "getMyPktime")[1]["pkleft"], 300);
  // Lets the fight's own length pass, so the next refusal comes from the wait and not from a fight
  // still running.
  clock.advanceBy(fight[1]["battletime"].get<double>());
  EXPECT_EQ(send(s, "pvp", Json::array({foe}))[0], 0) << "refused while the wait runs";
  // The test does not assume who wins; places are compared only when the log starts with 1.
  if (fight[1]["log"][0] == 1) {
    EXPECT_EQ(n(send(s, "getpvp")[2], "index"), n(first[1][0], "index")) << "a win takes the place";
  }

  // Ending the wait and buying a challenge cost 50 gems each; 20 left buy nothing.
  EXPECT_EQ(send(s, "cleanMyPktime")[0], 1);
  EXPECT_EQ(send(s, "getMyPktime")[1]["pkleft"], 0);
  const long long pvp = n(uinfo(s), "pvp");
  Json bought = send(s, "buyPvp");
  ASSERT_EQ(bought[0], 1);
  EXPECT_EQ(n(bought[1], "pvp"), pvp + 1);
  EXPECT_EQ(n(bought[1], "ug"), 20);
  // 20 gems are less than the price of 50, and the balance read next shows that a refused purchase
  // takes nothing.
  EXPECT_EQ(send(s, "buyPvp")[0], 0);
  EXPECT_EQ(n(uinfo(s), "ug"), 20);
}

TEST_F(CompetitionTest, TheHubOpensTheCrossServerDoorFromLevelNinety) {
  Session s = heroSession(port, "hub1", "관문");
  Json closed = send(s, "getPvpNew");
  // A closed door answers 2, not 0: a text follows, then arena data with the own place at index 2,
  // as in getpvp's answer.
  EXPECT_EQ(closed[0], 2);
  EXPECT_TRUE(closed[1].is_string());
  EXPECT_GT(n(closed[2][2], "index"), 0);
  // Only the level changes between the two calls, so it alone turns the 2 into a 1.
  setRecord(s, [](Json& r) { r["ulv"] = 90; });
  Json open = send(s, "getPvpNew");
  EXPECT_EQ(open[0], 1);
  EXPECT_EQ(n(open[1], "rank"), 2000);
}

TEST_F(CompetitionTest, TheHonourShopSellsItsStockAndRefreshesByTheLadder) {
  Session s = heroSession(port, "shop1", "상인");
  // At worst the stock takes 6 * 400 = 2400 and the eight refreshes 610, which leaves 1990.
  setItem(s, 7, 5000);  // enough for any stock (six offers of at most 400) and the refreshes below
  Json stock = send(s, "getHonorShop")[1];
  std::vector<std::string> goods = util::split(stock["goods"].get<std::string>(), ",");
  ASSERT_EQ(goods.size(), 6u);
  const std::map<long long, long long> prices = {{4, 200}, {11, 300}, {12, 30}, {13, 300},
                                                 {41, 50}, {42, 150}, {43, 400}};
  long long honour = 5000;
  for (size_t i = 0; i < goods.size(); ++i) {
    // An offer's code carries the item id above its last five digits: 1200007 / 100000 = 12, which
    // costs 30.
    const long long code = std::stoll(goods[i]), itemId = code / 100000;
    ASSERT_TRUE(prices.count(itemId)) << code;
    Json r = send(s, "buyHonorShop", Json::array({code}));
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_EQ(n(r[1], "price"), prices.at(itemId));
    EXPECT_EQ(n(r[1], "buyeid"), code);
    honour -= prices.at(itemId);
    // A second purchase of the same code must also be free, or the total compared after the loop
    // would be short.
    EXPECT_EQ(send(s, "buyHonorShop", Json::array({code}))[0], 0) << "bought once";
  }
  EXPECT_EQ(item(s, 7), honour);
  // With the six offers bought, merely asking for the shop deals new goods and empties the list of
  // purchases; no refresh is paid here.
  Json next = send(s, "getHonorShop")[1];
  EXPECT_NE(next["goods"], stock["goods"]) << "a bought-out stock is dealt anew";
  EXPECT_EQ(next["buys"], "");
  EXPECT_EQ(send(s, "buyHonorShop", Json::array({999900001}))[0], 0) << "not in the stock";
  // 10, 30, 30, 80, 80, 80, 150 honour for the day's refreshes.
  for (long long price : {10, 30, 30, 80, 80, 80, 150, 150}) {
    // The balance is read anew each round, so one wrong price does not spoil the later checks. The
    // eighth refresh costs 150 again: the ladder stays on its last step.
    const long long before = item(s, 7);
    Json r = send(s, "resetHonorShop");
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_EQ(item(s, 7), before - price);
  }
  // 100 honour is less than the 150 the next refresh costs.
  setItem(s, 7, 100);
  EXPECT_EQ(send(s, "resetHonorShop")[0], 0) << "too little honour";
  EXPECT_EQ(item(s, 7), 100);
}

TEST_F(CompetitionTest, TheTowerStateWaitSweepAndReset) {
  Session s = heroSession(port, "tower1", "탑");
  setRecord(s, [](Json& r) {
    r["ulv"] = 90;
    r["vip"] = 0;
    r["ug"] = 200;
  });
  Json fresh = send(s, "getMyPvtInfo")[1];
  // A floor id is the difficulty times 1000 plus the floor, and maxtid is the open floor, one
  // above the best: none beaten gives 1001, five beaten give 1006. Floor 0, as in 2000, means
  // closed.
  EXPECT_EQ(fresh["maxtid1"], 1001);
  EXPECT_EQ(fresh["maxtid2"], 2000) << "the second difficulty is not open";
  EXPECT_EQ(fresh["tids"], "");
  EXPECT_EQ(send(s, "pvtQuickAll")[0], 0) << "nothing beaten before";

  // Five floors beaten on earlier days: each sweeps for 20 gems at VIP 0.
  setData(s, "tower", Json{{"1", 5}});
  EXPECT_EQ(send(s, "getMyPvtInfo")[1]["maxtid1"], 1006);
  Json sweep = send(s, "pvtQuickAll");
  ASSERT_EQ(sweep[0], 1) << sweep.dump();
  EXPECT_EQ(sweep[1]["log"].size(), 5u);
  // 200 - 5 * 20 = 100.
  EXPECT_EQ(n(uinfo(s), "ug"), 100);
  EXPECT_EQ(send(s, "getMyPvtInfo")[1]["tids"], "1001,1002,1003,1004,1005");
  // 1003 is in today's list, and 1007 lies one above the open floor 1006; the two refusals have
  // different causes.
  EXPECT_EQ(send(s, "pvt", Json::array({1003}))[0], 0) << "done today";
  EXPECT_EQ(send(s, "pvt", Json::array({1007}))[0], 0) << "above the open floor";

  // The daily reset: from VIP 5, once a day.
  EXPECT_EQ(send(s, "resetPvt")[0], 0);
  // The reset before this was refused at VIP 0. Only the VIP level changes, so the next one
  // succeeds.
  setRecord(s, [](Json& r) { r["vip"] = 5; });
  EXPECT_EQ(send(s, "resetPvt")[0], 1);
  EXPECT_EQ(send(s, "getMyPvtInfo")[1]["tids"], "");
  // Refused although the list of floors is empty again: the reset itself is counted, not the
  // floors.
  EXPECT_EQ(send(s, "resetPvt")[0], 0);
  Json one = send(s, "pvtQuickOne", Json::array({2}));
  ASSERT_EQ(one[0], 1) << one.dump();
  EXPECT_EQ(one[1]["type"], "pvt");
  EXPECT_EQ(send(s, "pvtQuickOne", Json::array({2}))[0], 0) << "swept today";

  // A wait: refused fights, and 20 gems end it.
  setData(
      s, "towerday",
      Json{{"day", data(s, "towerday")["day"]}, {"waitUntil", static_cast<long long>(clock.now()) + 300}});
  EXPECT_GT(n(send(s, "getMyPvtInfo")[1], "pvtleft"), 0);
  // 1006 is the open floor, so only the wait can refuse it; the same call is accepted once the
  // wait is paid off.
  EXPECT_EQ(send(s, "pvt", Json::array({1006}))[0], 0);
  const long long gems = n(uinfo(s), "ug");
  EXPECT_EQ(send(s, "cleanMyPvttime")[0], 1);
  EXPECT_EQ(n(uinfo(s), "ug"), gems - 20);
  // Without a wait pvtleft is -1, while the arena's pkleft is 0.
  EXPECT_EQ(send(s, "getMyPvtInfo")[1]["pvtleft"], -1);
  EXPECT_EQ(send(s, "pvt", Json::array({1006}))[0], 1);
}

TEST_F(CompetitionTest, SweepingSixteenFloorsCostsThreeHundredGems) {
  Session s = heroSession(port, "tower2", "탑둘");
  setRecord(s, [](Json& r) {
    r["ulv"] = 120;
    r["vip"] = 0;
    r["ug"] = 1000;
  });
  setData(s, "tower", Json{{"1", 13}, {"2", 4}});  // 13 + 3 floors below the open ones
  Json sweep = send(s, "pvtQuickAll");
  ASSERT_EQ(sweep[0], 1) << sweep.dump();
  EXPECT_EQ(sweep[1]["log"].size(), 16u);
  // 16 floors at 20 gems would be 320, but only 300 are taken: 1000 - 300 = 700.
  EXPECT_EQ(n(uinfo(s), "ug"), 700);
}

TEST_F(CompetitionTest, AbyssAttemptsAfterTheFreeThreeArePaidByTheLadder) {
  Session s = heroSession(port, "abyss1", "심연");
  setRecord(s, [](Json& r) { r["ulv"] = 120; });
  send(s, "getMyPvaInfo");
  // Sets the attempts made and the floors climbed today and keeps the record's other fields. The
  // day comes from the player's info, or stays as stored when that is zero.
  auto today = [&](long long num, long long addlevel) {
    Json rec = data(s, "abyss");
    rec["day"] = n(uinfo(s), "day") ? uinfo(s)["day"] : rec["day"];
    rec["num"] = num;
    rec["addlevel"] = addlevel;
    setData(s, "abyss", rec);
  };
  // num is the attempts already made, price what the next one costs: after 3 it is 30, and from 7
  // on it stays at 400.
  struct Case {
    long long num, price;
  } cases[] = {{0, 0}, {2, 0}, {3, 30}, {4, 80}, {5, 150}, {6, 250}, {7, 400}, {20, 400}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.num);
    setRecord(s, [](Json& r) { r["ug"] = 1000; });
    // The climbed floors go back to 0 each round, since wins could otherwise add up to the three
    // that end the day.
    today(c.num, 0);
    Json r = send(s, "pva", Json::array({0}));
    ASSERT_EQ(r[0], 1) << r.dump();
    EXPECT_EQ(n(uinfo(s), "ug"), 1000 - c.price);
    // An attempt counts whether the fight was won or lost.
    EXPECT_EQ(n(send(s, "getMyPvaInfo")[1], "num"), c.num + 1);
    clock.advanceBy(r[1]["battletime"].get<double>());
  }
  // Too few gems, or three floors climbed today: refused, nothing taken.
  setRecord(s, [](Json& r) { r["ug"] = 20; });
  // The fourth attempt costs 30, more than the 20 gems left.
  today(3, 0);
  EXPECT_EQ(send(s, "pva", Json::array({0}))[0], 0);
  EXPECT_EQ(n(uinfo(s), "ug"), 20);
  // With no attempts made the fight would be free, so only the three floors can refuse it.
  today(0, 3);
  EXPECT_EQ(send(s, "pva", Json::array({0}))[0], 0);
}

TEST_F(CompetitionTest, AbyssRankingIsByTheDeepestFloor) {
  Session a = heroSession(port, "deep1", "깊이");
  Session b = heroSession(port, "deep2", "얕음");
  setData(a, "abyss", Json{{"level", 7}});
  setData(b, "abyss", Json{{"level", 12}});
  Json r = send(a, "getPvaRank");
  ASSERT_EQ(r[0], 1);
  ASSERT_GE(r[1].size(), 2u);
  EXPECT_EQ(r[1][0]["uname"], "얕음");
  EXPECT_EQ(r[1][0]["level"], 12);
  // The asker's own place, counted from 1: floor 7 comes after floor 12.
  EXPECT_EQ(r[2], 2);
}

TEST_F(CompetitionTest, ADuelIsMailedOnceAndFetchedForItsLog) {
  Session a = heroSession(port, "mailA", "보내는이");
  Session b = heroSession(port, "mailB", "받는이");
  Json duel = send(a, "pvpFriend", Json::array({b.uid}));
  ASSERT_EQ(duel[0], 1) << duel.dump();
  const Json logid = duel[1]["logid"];
  // The other side of the duel can fetch the log too, and gets the same one the challenger was
  // shown.
  Json fetched = send(b, "getFriendBattleLog", Json::array({logid}));
  ASSERT_EQ(fetched[0], 1);
  EXPECT_EQ(fetched[1], duel[1]["log"]);
  EXPECT_EQ(send(a, "getFriendBattleLog", Json::array({424242}))[0], 0);
  EXPECT_EQ(send(a, "mailToFriendBattleLog", Json::array({b.uid, logid}))[0], 1);
  EXPECT_EQ(send(a, "mailToFriendBattleLog", Json::array({b.uid, logid}))[0], 0) << "once per duel";
  // One mail in the box: neither the duel itself nor the refused second mailing added another.
  EXPECT_EQ(data(b, "battlemail").size(), 1u);
}

TEST_F(CompetitionTest, CardsAndFriendRequests) {
  Session a = heroSession(port, "cardA", "카드");
  Session b = heroSession(port, "cardB", "친구");
  Json card = send(a, "getPvpDetail", Json::array({b.uid}));
  ASSERT_EQ(card[0], 1) << card.dump();
  EXPECT_EQ(card[1]["uname"], "친구");
  EXPECT_TRUE(card[2]["ep"].is_string());
  ASSERT_TRUE(card[3].is_array());
  for (const Json& e : card[3]) EXPECT_EQ(n(e, "euser"), 1) << "only worn pieces";
  // Uid 3 is a computer player; it has a card, but null in place of the summary.
  Json npc = send(a, "getPvpDetail", Json::array({3}));
  ASSERT_EQ(npc[0], 1);
  EXPECT_TRUE(npc[2].is_null()) << "a computer player has no equipment summary";
  EXPECT_EQ(send(a, "getPvpDetail", Json::array({424242}))[0], 0);

  EXPECT_EQ(send(a, "reqFriend", Json::array({b.uid}))[0], 1);
  // Refused in turn: a player already asked, the sender, a computer player and a uid nobody has.
  for (long long uid : {b.uid, a.uid, 3LL, 424242LL})
    EXPECT_EQ(send(a, "reqFriend", Json::array({uid}))[0], 0) << uid;
  Json asked = send(b, "friendReqlist");
  ASSERT_EQ(asked[1].size(), 1u);
  EXPECT_EQ(asked[1][0]["uname"], "카드");
}

TEST_F(CompetitionTest, TopListsAreSortedAndNameTheirLeaders) {
  Session w = heroSession(port, "top1", "전사일");
  Session m = heroSession(port, "top2", "전사이");
  // Power and experience are set in opposite order, so a list sorted by the wrong value would name
  // the wrong leader.
  setRecord(w, [](Json& r) {
    r["zhanli"] = 900;
    r["uexp"] = 10;
  });
  setRecord(m, [](Json& r) {
    r["zhanli"] = 1900;
    r["uexp"] = 5;
  });
  Json power = send(w, "TopZhanLi");
  ASSERT_EQ(power[0], 1);
  EXPECT_EQ(power[1][0]["uname"], "전사이");
  EXPECT_EQ(power[2], 2) << "the own place";
  Json exp = send(w, "TopUlv");
  EXPECT_EQ(exp[1][0]["uname"], "전사일");
  EXPECT_TRUE(exp[1][0].contains("exp"));
  EXPECT_EQ(send(w, "TopZhanShi")[1].size(), 2u) << "both are warriors";
  EXPECT_TRUE(send(w, "TopLieRen")[1].empty());
  EXPECT_TRUE(send(w, "TopFaShi")[1].empty());
  EXPECT_TRUE(send(w, "TopClub")[1].empty());
  Json arena = send(w, "getPvprank");
  // Only two heroes exist here, so computer players fill the other rows; the class lists above
  // leave them out.
  ASSERT_EQ(arena[1].size(), 20u);
  EXPECT_EQ(arena[1][0]["index"], 1);
  Json leaders = send(w, "TopTop");
  ASSERT_EQ(leaders[1].size(), 7u);
  // The first of the seven lists is the one by power, so its leader matches TopZhanLi's.
  EXPECT_EQ(leaders[1][0][0]["uname"], "전사이");
  EXPECT_TRUE(leaders[1][5].empty()) << "no guild list";
}

}  // namespace

}  // namespace competition_commands_test
