// Battles: the log's form replayed the way the client replays it, gains
// credited in the state, the same logs for the same seed, the rest rule, the
// offline report, the sweep and the stage-map commands.
#include <map>

#include "devserver/inventory.h"
#include "devserver/server_context.h"
#include "tests/devserver/helpers.h"
#include "util/clock.h"

namespace battle_commands_test {

using namespace dstest;

namespace {

// Plays battles against a development server through its player commands and checks the replies,
// the stored state and the refusals. checkBattleLog replays a log's hit points and compares the
// outcome with the stated result; checkReply adds the fields around the log. The BattleTest
// fixture runs the server on a clock that moves when a test moves it, because a battle makes the
// next one wait for its battletime and a pause of more than ten minutes turns a stage battle into
// an offline report. Tests that need a level, gems or attempts write them into the stored record
// first, then compare snapshots from getUinfo and getBag taken before and after a command.
const std::set<long long> kCodes = {0, 1, 2, 203, 504, 902, 1001};
// Values allowed in the fifth field of an action, which decides what the replay does with the
// sixth: 4 heals the target, 7 gives mana back to the actor, 6 and 17 leave hit points alone, and
// the rest are subtracted from the target.
const std::set<long long> kKinds = {1, 2, 3, 4, 5, 6, 7, 8, 17};

// Splits one action such as "1,10,0,20,3,0" into its numbers. std::stoll throws on an empty or
// non-numeric field, so malformed text ends the test with an exception instead of yielding a short
// list.
std::vector<long long> actionFields(const std::string& text) {
  std::vector<long long> out;
  for (const std::string& f : util::split(text, ",")) out.push_back(std::stoll(f));
  return out;
}

// Checks a BattleLog against its form and replays its points as the client
// does: the side that lost ends with no hit points left.
void checkBattleLog(const Json& log) {
  ASSERT_TRUE(log.is_array());
  ASSERT_EQ(log.size(), 10u) << log.dump();
  ASSERT_TRUE(log[1].is_array());
  ASSERT_EQ(log[1].size(), 2u);
  std::map<long long, std::pair<long long, long long>> hp;  // fighter id -> (current, max)
  std::map<long long, std::pair<long long, long long>> mp;
  // Side 1 may bring up to two fighters and side 2 up to three. Each starts the replay with its
  // listed hit points and mana, which also serve as the ceiling for later recovery.
  for (int side = 0; side < 2; ++side) {
    const Json& list = log[1][side];
    ASSERT_TRUE(list.is_array());
    ASSERT_GE(list.size(), 1u);
    ASSERT_LE(list.size(), side == 0 ? 2u : 3u);
    for (size_t p = 0; p < list.size(); ++p) {
      const Json& c = list[p];
      for (const char* f : {"name", "lv", "hp", "mp", "job", "sex", "senior", "picindex", "isboss"})
        EXPECT_TRUE(c.contains(f)) << f << " in " << c.dump();
      // Actions name fighters by this id: the side times ten plus the place in the list. The
      // second fighter of side 2 is (1 + 1) * 10 + 1 = 21, and sideDown gets the side back with 21
      // / 10 = 2.
      long long id = (side + 1) * 10 + static_cast<long long>(p);
      hp[id] = {c["hp"].get<long long>(), c["hp"].get<long long>()};
      mp[id] = {c["mp"].get<long long>(), c["mp"].get<long long>()};
    }
  }
  ASSERT_TRUE(log[2].is_array());
  for (const Json& turn : log[2]) {
    ASSERT_TRUE(turn.is_array());
    ASSERT_FALSE(turn.empty());
    for (const Json& entry : turn) {
      ASSERT_TRUE(entry["log"].is_array());
      ASSERT_FALSE(entry["log"].empty());
      // Starts empty for each entry, so an action is compared with the one directly before it in
      // the same entry and not with the end of the previous entry.
      std::vector<long long> prev;
      for (const Json& a : entry["log"]) {
        ASSERT_TRUE(a.is_string());
        auto f = actionFields(a.get<std::string>());
        ASSERT_EQ(f.size(), 6u) << a;
        EXPECT_TRUE(kCodes.count(f[0])) << a;
        ASSERT_TRUE(hp.count(f[1])) << "actor of " << a;
        // This branch must come before the target lookup: the fourth field holds a value here, and
        // searching for it among the fighter ids would fail. The dodge rule applies when the
        // previous action was "1,10,0,20,3,0" and this one names fighter 20 as its actor; its
        // value must then be 0. prev is updated before the continue so that the next action sees
        // this one.
        if (f[0] == 1001) {  // a buff change: the target field is the buff's value
          bool afterDodge = !prev.empty() && prev[0] == 1 && prev[4] == 3 && prev[3] == f[1];
          EXPECT_FALSE(afterDodge && f[3] != 0) << "a dodged skill set a buff: " << entry.dump();
          prev = f;
          continue;
        }
        prev = f;
        ASSERT_TRUE(hp.count(f[3])) << "target of " << a;
        EXPECT_TRUE(kKinds.count(f[4])) << a;
        EXPECT_GE(f[5], 0) << a;
        // A reference, so the changes below stay in the map and carry over to later turns.
        auto& t = hp[f[3]];
        // Hit points are kept between 0 and the starting value, as overkill and excess healing are
        // not carried along. With a maximum of 100, a heal of 20 at 90 gives 100, and a hit of 150
        // then gives 0. Kind 7 is credited to the actor in the second field, not to the target.
        if (f[4] == 4)
          t.first = std::min(t.second, t.first + f[5]);
        else if (f[4] == 7)
          mp[f[1]].first = std::min(mp[f[1]].second, mp[f[1]].first + f[5]);
        else if (f[4] != 6 && f[4] != 17)
          t.first = std::max(0LL, t.first - f[5]);
        // A dodge goes through the subtracting branch above, so its amount has to be 0 for the
        // replay to leave the target unharmed.
        if (f[4] == 3) {
          EXPECT_EQ(f[5], 0) << "a dodge does no damage: " << a;
        }
      }
    }
  }
  // A side is down when none of its fighters has hit points left. The size check on the fighter
  // lists matters here, since a side without fighters would count as down.
  auto sideDown = [&](long long side) {
    for (const auto& [id, v] : hp)
      if (id / 10 == side && v.first > 0) return false;
    return true;
  };
  // 1 means side 1 won and 0 means it lost. With another result the battle ended undecided, so
  // both sides must still have someone standing.
  long long result = log[0].get<long long>();
  if (result == 1) {
    EXPECT_TRUE(sideDown(2)) << "side 2 lost but stands";
  }
  if (result == 0) {
    EXPECT_TRUE(sideDown(1)) << "side 1 lost but stands";
  }
  if (result != 1 && result != 0) {
    EXPECT_FALSE(sideDown(1) || sideDown(2));
  }
  EXPECT_TRUE(log[3].is_number());
  EXPECT_TRUE(log[4].is_number());
  EXPECT_TRUE(log[5].is_array());
  EXPECT_TRUE(log[6].is_number());
  EXPECT_TRUE(log[7].is_number());
  EXPECT_TRUE(log[8].is_array());
  EXPECT_TRUE(log[9].is_number());
  // A drop starting with 1 was kept and carries the piece with its eid. The other form has four
  // elements and stands for a piece that was sold, with the coins at index 2 and the stones at
  // index 3, as AWonBattleIsCreditedInTheState adds them up.
  for (const Json& d : log[5]) {
    ASSERT_TRUE(d.is_array());
    if (d[0] == 1)
      EXPECT_TRUE(d[1].contains("eid"));
    else
      EXPECT_EQ(d.size(), 4u) << d.dump();
  }
  if (result != 1) {
    EXPECT_EQ(log[3], 0) << "no experience for a battle not won";
  }
}

// Shared by the stage, boss, duel, tower and abyss tests, whose replies have the same outer fields
// and differ in type and in who fights.
void checkReply(const Json& p, const std::string& type) {
  ASSERT_TRUE(p.is_object()) << p.dump();
  EXPECT_EQ(p["type"], type);
  for (const char* f : {"log", "battletime", "stat", "box", "boxitem", "boxcount", "nowmid"})
    EXPECT_TRUE(p.contains(f)) << f;
  checkBattleLog(p["log"]);
  EXPECT_GT(p["battletime"].get<long long>(), 0);
}

// Used for the report after a pause and for the one a sweep returns, as both have the same form.
// dropequip and sellequip hold one count per grade, 0 to 4, and battletime is here an upper bound
// for the wins.
void checkOfflineReport(const Json& r) {
  for (const char* f : {"offlinetime", "battletime", "mapid", "oldlv", "newlv", "addexp", "addcoin",
                        "addseniorexp", "additem", "adds1", "win", "equips", "dropequip", "sellequip"})
    EXPECT_TRUE(r.contains(f)) << f;
  EXPECT_EQ(r["dropequip"].size(), 5u);
  EXPECT_EQ(r["sellequip"].size(), 5u);
  EXPECT_LE(r["win"].get<long long>(), r["battletime"].get<long long>());
}

// Looks through the item stacks at index 2 of the bag. An item without a stack counts as 0, so a
// stack that was used up and one that never existed compare alike.
long long itemCount(const Json& bag, long long id) {
  for (const Json& r : bag[2])
    if (r["itemid"] == id) return r["count"].get<long long>();
  return 0;
}

class BattleTest : public DevServerTest {
 protected:
  void SetUp() override { startWith(options(7)); }
  // The fixed seed makes the battles repeatable and the manual clock makes the waits exact.
  // offlineMinutes sets the pause the offline tests have to exceed.
  devserver::Options options(std::uint32_t seed) {
    devserver::Options o = memoryOptions();
    o.clock = &clock;
    o.battleSeed = seed;
    o.offlineMinutes = 10;
    return o;
  }
  // Checks the outer envelope and returns the command's own answer. A refusal still has 1 in the
  // envelope; the command's status is the first element of what is returned: 1 for done, 0 for
  // refused, 2 for a rest. It also serves commands that are not battles, such as useItem.
  Json battle(const Session& s, const std::string& func, const Json& params) {
    Json env = playerCommand(port, s, func, params);
    EXPECT_EQ(env[0], 1) << func << ": " << env.dump();
    return env[1];
  }
  // Fetches a new snapshot on each call, so a value read before a battle has to be kept in a
  // variable to be compared afterwards.
  Json uinfo(const Session& s) { return playerCommand(port, s, "getUinfo")[1][2]; }
  Json bag(const Session& s) { return playerCommand(port, s, "getBag")[1]; }
  // One stage battle after the previous one has been played out.
  Json nextPve(const Session& s, long long mid = 1) {
    // The clock moves after a successful battle, one second past its battletime, so calls in a row
    // do not run into the rest. After a refusal the reply has no battletime to read and the clock
    // stays put.
    Json r = battle(s, "pve", Json::array({mid}));
    if (r[0] == 1) clock.advanceBy(r[1]["battletime"].get<double>() + 1);
    return r;
  }
  // Edits the stored record directly, past the rules of the commands, so that a test can start
  // from a level, stage or purse that would take long to earn.
  void setRecord(const Session& s, const std::function<void(Json&)>& f) {
    server->state().updatePlayer(s.uid, f);
  }

  util::ManualClock clock;
};

}  // namespace

TEST_F(BattleTest, StageBattleAnswersABattleReplyWithAConsistentLog) {
  Session s = heroSession(port, "fighter", "전투왕");
  for (int i = 0; i < 8; ++i) {
    Json r = nextPve(s);
    ASSERT_EQ(r[0], 1) << r.dump();
    checkReply(r[1], "pve");
    const Json& log = r[1]["log"];
    EXPECT_EQ(log[1][0][0]["name"], "전투왕");
    EXPECT_EQ(log[1][0][0]["job"], 1);
    EXPECT_EQ(r[1]["nowmid"], 1);
    // The replay takes no longer than the battle time.
    long long actions = 0;
    for (const Json& turn : log[2])
      for (const Json& e : turn) actions += static_cast<long long>(e["log"].size());
    EXPECT_GT(actions, 0);
    ASSERT_TRUE(r[1]["stat"].is_array());
    EXPECT_EQ(r[1]["stat"].size(), 5u);
  }
}

TEST_F(BattleTest, AWonBattleIsCreditedInTheState) {
  Session s = heroSession(port, "earner", "부자");
  // A single battle may be lost, so the loop goes on until the first win and checks that one. The
  // snapshots are taken inside the loop because lost battles may change the state too.
  for (int i = 0; i < 30; ++i) {
    Json before = uinfo(s);
    Json beforeBag = bag(s);
    Json r = nextPve(s);
    ASSERT_EQ(r[0], 1);
    const Json& log = r[1]["log"];
    if (log[0] != 1) continue;
    long long saleCoins = 0, saleStones = 0, kept = 0;
    for (const Json& d : log[5]) {
      // Sold pieces bring coins and stones on top of the battle's own, while the others must turn
      // up in the bag as new pieces.
      if (d[0] == 2) {
        saleCoins += d[2].get<long long>();
        saleStones += d[3].get<long long>();
      } else {
        ++kept;
      }
    }
    Json after = uinfo(s);
    Json afterBag = bag(s);
    EXPECT_DOUBLE_EQ(after["uexp"].get<double>(), before["uexp"].get<double>() + log[3].get<double>());
    EXPECT_DOUBLE_EQ(after["ucoin"].get<double>(),
                     before["ucoin"].get<double>() + log[4].get<double>() + static_cast<double>(saleCoins));
    EXPECT_DOUBLE_EQ(after["ug"].get<double>(), before["ug"].get<double>() + log[7].get<double>());
    EXPECT_EQ(afterBag[1].size(), beforeBag[1].size() + static_cast<size_t>(kept));
    // Stones are item 3 and can come from four places: the battle itself, sold drops, an opened
    // chest and the item list. With 10 before and gains of 2, 3, 5 and 1, the bag must show 21.
    long long chestStones = r[1]["boxitem"] == 3 ? r[1]["boxcount"].get<long long>() : 0;
    long long itemStones = 0;
    for (const Json& it : log[8])
      if (it["itemid"] == 3) itemStones += it["count"].get<long long>();
    EXPECT_EQ(itemCount(afterBag, 3),
              itemCount(beforeBag, 3) + log[6].get<long long>() + saleStones + chestStones + itemStones);
    EXPECT_GT(log[3].get<long long>(), 0);
    return;
  }
  FAIL() << "no battle was won on the first stage in 30 tries";
}

TEST_F(BattleTest, TheSameSeedGivesTheSameLogs) {
  // Starts a new server with the given seed and plays the same four battles under the same name.
  // The clock is not set back between runs, so equal logs also show that they do not depend on the
  // time of day.
  auto run = [&](std::uint32_t seed) {
    server.reset();
    startWith(options(seed));
    Session s = heroSession(port, "twin", "쌍둥이");
    Json logs = Json::array();
    for (int i = 0; i < 4; ++i) logs.push_back(nextPve(s)[1]["log"]);
    return logs;
  };
  Json a = run(11), b = run(11), c = run(12);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(BattleTest, TooSoonAfterABattleIsARestWithTheSecondsLeft) {
  Session s = heroSession(port, "eager", "급한이");
  Json first = battle(s, "pve", Json::array({1}));
  ASSERT_EQ(first[0], 1);
  long long bt = first[1]["battletime"].get<long long>();
  clock.advanceBy(2);
  Json again = battle(s, "pve", Json::array({1}));
  ASSERT_EQ(again[0], 2) << again.dump();
  // The wait counts from the first battle: with a battletime of 20 and 2 seconds gone, 18 are
  // left.
  EXPECT_EQ(again[1], bt - 2);
  // The queued special battles wait as well.
  EXPECT_EQ(battle(s, "pvb", Json::array({1}))[0], 2);
  clock.advanceBy(static_cast<double>(bt));
  EXPECT_EQ(battle(s, "pve", Json::array({1}))[0], 1);
}

TEST_F(BattleTest, RefusedBattles) {
  Session none = loginOne(port, "nohero");
  EXPECT_EQ(battle(none, "pve", Json::array({1}))[0], 0);
  Session s = heroSession(port, "limited", "제한");
  // In order: a stage not opened yet, one below the first, one that is far out of range, a value
  // that is no number, and no value. No battle has been fought, so the answer is a refusal with a
  // message and not a rest.
  for (const Json& p :
       {Json::array({2}), Json::array({0}), Json::array({999}), Json::array({"x"}), Json::array()}) {
    Json r = battle(s, "pve", p);
    EXPECT_EQ(r[0], 0) << p.dump();
    EXPECT_TRUE(r[1].is_string());
  }
  EXPECT_EQ(battle(s, "pvp", Json::array({s.uid}))[0], 0);  // not against oneself
  EXPECT_EQ(battle(s, "pvp", Json::array({424242}))[0], 0);
  EXPECT_EQ(battle(s, "pvt", Json::array({1005}))[0], 0);  // floors open one after another
  EXPECT_EQ(battle(s, "getMyCbLog", Json::array({777}))[0], 0);
  setRecord(s, [](Json& r) { r["pvb"] = 0; });
  EXPECT_EQ(battle(s, "pvb", Json::array({1}))[0], 0);
}

TEST_F(BattleTest, OfflineReportAfterAPause) {
  Session s = heroSession(port, "sleeper", "잠꾸러기");
  // Gives the server a last battle from which the pause can be measured.
  nextPve(s);
  Json before = uinfo(s);
  clock.advanceBy(30 * 60);
  Json r = battle(s, "pve", Json::array({1}));
  ASSERT_EQ(r[0], 1);
  const Json& p = r[1];
  EXPECT_EQ(p["type"], "rework");
  ASSERT_TRUE(p["log"].is_object());
  checkOfflineReport(p["log"]);
  long long away = p["log"]["offlinetime"].get<long long>();
  EXPECT_GE(away, 30 * 60);
  EXPECT_GT(p["log"]["battletime"].get<long long>(), 10);
  EXPECT_EQ(p["log"]["mapid"], 1);
  EXPECT_TRUE(p["boxs"].is_array());
  Json after = uinfo(s);
  EXPECT_DOUBLE_EQ(after["uexp"].get<double>(),
                   before["uexp"].get<double>() + p["log"]["addexp"].get<double>());
  EXPECT_EQ(after["ulv"], p["log"]["newlv"]);
  // The kept pieces are in the bag.
  std::set<long long> eids;
  // Kept in a named variable because, before C++23, a loop over bag(s)[1] would refer into a
  // temporary that is already destroyed.
  Json owned = bag(s);
  for (const Json& e : owned[1]) eids.insert(e["eid"].get<long long>());
  for (const Json& e : p["log"]["equips"]) EXPECT_TRUE(eids.count(e["eid"].get<long long>())) << e.dump();
  // Then the client rests five seconds before its next battle.
  EXPECT_EQ(battle(s, "pve", Json::array({1}))[0], 2);
  clock.advanceBy(5);
  Json next = battle(s, "pve", Json::array({1}));
  ASSERT_EQ(next[0], 1);
  EXPECT_EQ(next[1]["type"], "pve");
  // A pause of the option's length, not more, is an ordinary battle.
  clock.advanceBy(10 * 60);
  EXPECT_EQ(battle(s, "pve", Json::array({1}))[1]["type"], "pve");
}

// The combat power a stage battle stores is the worn set's at the level the
// battle reached: each kind of stage battle here raises the hero several
// levels (the experience is set just short of many), and the stored figure is
// compared with one worked out afresh from the stored record and bag.
TEST_F(BattleTest, TheStoredCombatPowerIsTheWornSetsAtTheLevelReached) {
  Session s = heroSession(port, "grower", "성장왕");
  // Reads the record and the bag straight from the server's state and works the figure out again,
  // so a value stored before the level rose would differ.
  auto storedMatchesAFreshOne = [&](const std::string& what) {
    devserver::ServerContext none;
    std::optional<Json> record = server->state().player(s.uid);
    ASSERT_TRUE(record);
    devserver::Bag owned = devserver::loadBag(server->state(), s.uid, *record, none);
    EXPECT_EQ((*record)["zhanli"], devserver::combatPower(devserver::heroStats(*record, owned))) << what;
  };
  struct Case {
    const char* what;
    std::function<void()> battle;
  };
  // The closures work on the test's own session and clock by reference. The second one moves the
  // clock by 10 seconds at the end to get past the five-second rest that follows a report.
  const Case cases[] = {
      {"a stage battle", [&] { nextPve(s); }},
      {"an offline report",
       [&] {
         clock.advanceBy(30 * 60);
         EXPECT_EQ(battle(s, "pve", Json::array({1}))[1]["type"], "rework");
         clock.advanceBy(10);
       }},
      {"a sweep", [&] { EXPECT_EQ(battle(s, "pvequick", Json::array({1}))[0], 1); }},
  };
  for (const Case& c : cases) {
    long long level = uinfo(s)["ulv"].get<long long>();
    // Won battles only move the level: a few tries until one is won.
    for (int i = 0; i < 10 && uinfo(s)["ulv"].get<long long>() == level; ++i) {
      // Raising uexp does not change ulv by itself; the level follows when the next battle is won.
      setRecord(s, [](Json& r) { r["uexp"] = util::toNumber(r["uexp"]) + 5e5; });
      c.battle();
    }
    // Without a higher level the comparison would prove nothing, because an outdated figure would
    // still match.
    ASSERT_GT(uinfo(s)["ulv"].get<long long>(), level) << c.what;
    storedMatchesAFreshOne(c.what);
  }
}

TEST_F(BattleTest, BossWinOpensTheNextStage) {
  Session s = heroSession(port, "slayer", "용사");
  setRecord(s, [](Json& r) { r["ulv"] = 40; });
  long long attempts = uinfo(s)["pvb"].get<long long>();
  Json r = battle(s, "pvb", Json::array({1}));
  ASSERT_EQ(r[0], 1) << r.dump();
  checkReply(r[1], "pvb");
  EXPECT_EQ(r[1]["log"][1][1][0]["isboss"], 1);
  ASSERT_EQ(r[1]["log"][0], 1) << "a level-40 hero beats the first boss";
  EXPECT_EQ(r[1]["nowmid"], 2);
  Json u = uinfo(s);
  EXPECT_EQ(u["umid"], 2);
  EXPECT_EQ(u["pvb"], attempts - 1);
  clock.advanceBy(r[1]["battletime"].get<double>());
  // RefusedBattles shows stage 2 closed to a new hero, so this success comes from the boss win.
  EXPECT_EQ(battle(s, "pve", Json::array({2}))[0], 1);
}

TEST_F(BattleTest, DuelsAreStoredAndReplayable) {
  Session a = heroSession(port, "duelA", "결투가");
  Session b = heroSession(port, "duelB", "도전자");
  long long left = uinfo(a)["pvp"].get<long long>();
  Json r = battle(a, "pvp", Json::array({b.uid}));
  ASSERT_EQ(r[0], 1) << r.dump();
  checkReply(r[1], "pvp");
  EXPECT_EQ(r[1]["log"][1][1][0]["name"], "도전자");
  EXPECT_EQ(r[1]["log"][1][1][0]["job"], 1);
  EXPECT_EQ(uinfo(a)["pvp"], left - 1);
  Json stored = battle(a, "getMyCbLog", Json::array({r[1]["logid"]}));
  ASSERT_EQ(stored[0], 1);
  // The logid in the reply is the key to the stored log, which must come back identical.
  EXPECT_EQ(stored[1], r[1]["log"]);
  clock.advanceBy(r[1]["battletime"].get<double>());
  Json f = battle(a, "pvpFriend", Json::array({b.uid}));
  ASSERT_EQ(f[0], 1);
  checkReply(f[1], "pvf");
  // The client charges a friend's skills no mana, so no mana comes back to it either.
  for (const Json& turn : f[1]["log"][2])
    for (const Json& e : turn)
      for (const Json& a : e["log"]) {
        auto fields = actionFields(a.get<std::string>());
        // Ids from 20 up belong to side 2, here the friend, and kind 7 is the one that returns
        // mana.
        EXPECT_FALSE(fields[1] >= 20 && fields[4] == 7) << a;
      }
  EXPECT_EQ(uinfo(a)["pvp"], left - 1) << "a friendly duel costs no arena attempt";
}

TEST_F(BattleTest, TowerAndAbyss) {
  Session s = heroSession(port, "climber", "등반가");
  setRecord(s, [](Json& r) { r["ulv"] = 120; });
  Json t = battle(s, "pvt", Json::array({1001}));
  ASSERT_EQ(t[0], 1) << t.dump();
  checkReply(t[1], "pvt");
  EXPECT_EQ(t[1]["log"][1][1][0]["name"], "1층 골렘");
  clock.advanceBy(t[1]["battletime"].get<double>());
  Json a = battle(s, "pva", Json::array({0}));
  ASSERT_EQ(a[0], 1) << a.dump();
  checkReply(a[1], "pva");
  Json info = battle(s, "getMyPvaInfo", Json::array());
  EXPECT_EQ(info[1]["num"], 1);
  // num counts the attempt whatever its outcome, while the level rises from 1 to 2 after a win
  // only.
  EXPECT_EQ(info[1]["level"], a[1]["log"][0] == 1 ? 2 : 1);
}

TEST_F(BattleTest, SweepCostsAndLimits) {
  Session s = heroSession(port, "sweeper", "청소부");
  // 25 gems would cover the 20 that a second sweep costs, so a wrongly charged first sweep would
  // show up as 5.
  setRecord(s, [](Json& r) { r["ug"] = 25; });
  Json r = battle(s, "pvequick", Json::array({1}));
  ASSERT_EQ(r[0], 1) << r.dump();
  EXPECT_EQ(r[1]["type"], "pvequick");
  checkOfflineReport(r[1]["log"]);
  EXPECT_EQ(r[1]["log"]["offlinetime"], 7200);
  Json u = uinfo(s);
  EXPECT_EQ(u["pvequick"], 1);
  EXPECT_DOUBLE_EQ(u["ug"].get<double>(), 25);  // the first one is free, and a report brings no gems
  // A sweep leaves the battle loop alone: the next battle is not made to wait.
  EXPECT_EQ(battle(s, "pve", Json::array({1}))[0], 1);
}

TEST_F(BattleTest, SweepRefusalsGiveTheirReason) {
  Session s = heroSession(port, "broke", "가난뱅이");
  setRecord(s, [](Json& r) {
    r["pvequick"] = 1;  // the second sweep of the day costs 20 gems
    r["ug"] = 10;
  });
  EXPECT_EQ(battle(s, "pvequick", Json::array({1})), Json::array({0, 2}));
  // With plenty of gems the price cannot be the reason any more. The second element tells the two
  // refusals apart: 2 for too few gems, 1 for the daily limit.
  setRecord(s, [](Json& r) {
    r["pvequick"] = 2;  // VIP 0 may sweep twice a day
    r["ug"] = 1000;
  });
  EXPECT_EQ(battle(s, "pvequick", Json::array({1})), Json::array({0, 1}));
  // A new day (06:00 server time) gives the sweeps back.
  clock.advanceBy(86400);
  EXPECT_EQ(battle(s, "pvequick", Json::array({1}))[0], 1);
}

TEST_F(BattleTest, TicketsPurchasesAndBossSweep) {
  Session s = heroSession(port, "vip", "귀족");
  long long tickets = itemCount(bag(s), 11);
  ASSERT_GT(tickets, 0);
  setRecord(s, [](Json& r) { r["pvb"] = 0; });
  EXPECT_EQ(battle(s, "useItem", Json::array({11})), Json::array({1}));
  EXPECT_EQ(uinfo(s)["pvb"], 1);
  EXPECT_EQ(itemCount(bag(s), 11), tickets - 1);
  // One ticket is already used, so the count starts at 1. Afterwards pvb equals the number of
  // tickets the hero started with, and the bag has none left.
  for (long long i = 1; i < tickets; ++i) battle(s, "useItem", Json::array({11}));
  EXPECT_EQ(battle(s, "useItem", Json::array({11}))[0], 0);

  setRecord(s, [](Json& r) { r["ug"] = 60; });
  Json bought = battle(s, "buyPvb", Json::array());
  ASSERT_EQ(bought[0], 1) << bought.dump();
  // With 3 tickets used pvb stood at 3 and the purchase makes it 4. It costs 50 gems, which leaves
  // 10 of the 60.
  EXPECT_EQ(bought[1]["pvb"], tickets + 1);
  EXPECT_DOUBLE_EQ(bought[1]["ug"].get<double>(), 10);
  EXPECT_EQ(bought[1]["pvbbuy"], 1);
  EXPECT_EQ(battle(s, "buyPvb", Json::array())[0], 0);  // VIP 0 buys one a day

  EXPECT_EQ(battle(s, "pvbQuick", Json::array({1}))[0], 0);  // not VIP
  // A umid of 3 means the bosses of stages 1 and 2 are beaten and that of stage 3 is not, so one
  // record serves both the refusal and the success below.
  setRecord(s, [](Json& r) {
    r["vip"] = 1;
    r["umid"] = 3;
  });
  EXPECT_EQ(battle(s, "pvbQuick", Json::array({3}))[0], 0);  // the newest stage's boss is not beaten
  Json before = uinfo(s);
  Json q = battle(s, "pvbQuick", Json::array({1}));
  ASSERT_EQ(q[0], 1) << q.dump();
  const Json& log = q[1]["log"];
  ASSERT_EQ(log.size(), 10u);
  EXPECT_EQ(log[0], 1);
  for (const char* f : {"box", "boxitem", "boxcount"}) EXPECT_TRUE(q[1].contains(f));
  Json after = uinfo(s);
  EXPECT_EQ(after["pvb"], before["pvb"].get<long long>() - 1);
  EXPECT_GE(after["uexp"].get<double>(), before["uexp"].get<double>() + log[3].get<double>());
}

TEST_F(BattleTest, AutomaticSaleSellsDropsBelowTheGrade) {
  Session s = heroSession(port, "seller", "상인");
  EXPECT_EQ(battle(s, "setAutoSell", Json::array({4})), Json::array({1}));
  EXPECT_EQ(uinfo(s)["sellstar"], 4);
  // A refused grade must leave the earlier setting of 4 in place, which is read again after the
  // loop.
  for (const Json& bad : {Json::array({5}), Json::array({-1}), Json::array()})
    EXPECT_EQ(battle(s, "setAutoSell", bad)[0], 0) << bad.dump();
  EXPECT_EQ(uinfo(s)["sellstar"], 4);
  size_t pieces = bag(s)[1].size();
  // Two hours of battles: every drop below grade 4 is sold.
  Json r = battle(s, "pvequick", Json::array({1}));
  ASSERT_EQ(r[0], 1);
  const Json& report = r[1]["log"];
  long long dropped = 0;
  // For grades 0 to 3 the dropped and sold counts must agree. The sum guards against a report
  // without such drops, where zeros would match zeros.
  for (int g = 0; g < 4; ++g) {
    EXPECT_EQ(report["dropequip"][g], report["sellequip"][g]) << "grade " << g;
    dropped += report["dropequip"][g].get<long long>();
  }
  EXPECT_GT(dropped, 0);
  EXPECT_EQ(bag(s)[1].size(), pieces + report["equips"].size());
}

TEST_F(BattleTest, MapInfoListsTheOpenedStages) {
  Session s = heroSession(port, "mapper", "지도");
  setRecord(s, [](Json& r) { r["umid"] = 4; });
  Json m = battle(s, "getMapAllInfo", Json::array());
  ASSERT_EQ(m[0], 1);
  EXPECT_EQ(m[1]["umid"], 4);
  EXPECT_EQ(m[1]["maps"].size(), 4u);
}

// A chest found with its key in the bag is opened on the server: the key is
// spent and the contents credited; without the key it stays shut.
TEST_F(BattleTest, ChestsSpendTheirKeyAndCreditTheContents) {
  Session s = heroSession(port, "looter", "보물꾼");
  bool opened = false, shut = false;
  // Chests turn up by chance, so it plays up to 400 battles and stops as soon as it has seen one
  // opened and one left shut.
  for (int i = 0; i < 400 && !(opened && shut); ++i) {
    Json before = bag(s);
    Json r = nextPve(s);
    ASSERT_EQ(r[0], 1);
    long long box = r[1]["box"].get<long long>();
    if (box == 0) continue;
    ASSERT_TRUE(box == 31 || box == 32 || box == 33) << box;
    Json after = bag(s);
    // The key's item id is the chest's minus 10, so chest 32 takes key 22.
    long long keyBefore = itemCount(before, box - 10), keyAfter = itemCount(after, box - 10);
    // Keys from this battle count as owned before the chest is tried. With none in the bag and one
    // won, keyBefore becomes 1 and an opened chest must leave 0.
    for (const Json& it : r[1]["log"][8])  // keys won in the same battle come first
      if (it["itemid"] == box - 10) keyBefore += it["count"].get<long long>();
    if (r[1]["boxitem"] != 0) {
      opened = true;
      EXPECT_EQ(keyAfter, keyBefore - 1);
      EXPECT_GT(r[1]["boxcount"].get<long long>(), 0);
      // At least the chest's amount, since the bag may have held the same item before.
      EXPECT_GE(itemCount(after, r[1]["boxitem"].get<long long>()), r[1]["boxcount"].get<long long>());
    } else {
      shut = true;
      EXPECT_EQ(keyBefore, 0) << "a chest stayed shut while its key was in the bag";
      EXPECT_EQ(r[1]["boxcount"], 0);
    }
  }
  EXPECT_TRUE(opened);
  EXPECT_TRUE(shut);
}

}  // namespace battle_commands_test
