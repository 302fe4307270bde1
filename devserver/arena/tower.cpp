// The sky tower's state and sweeps: "getMyPvtInfo", "getPvtRank",
// "cleanMyPvttime", "pvtQuickAll", "pvtQuickOne" and "resetPvt". The fights
// ("pvt") are in commands.cpp with the other special battles.
#include <algorithm>

#include "devserver/daily_tasks.h"
#include "devserver/arena/arena_state.h"
#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {

namespace {

// Floors are addressed by a tid, difficulty × 1000 + floor, and two JSON records per player decide
// what can be swept: "tower" holds the best floor of each difficulty, "towerday" the swept tids,
// the day's reset and the end of the wait. A sweep loads both, picks floors below the open one
// that are not in the day's list, credits them to the hero in memory, then saves hero and day.
// Loading the day record also rolls it over to a new day, so handlers read it through loadTowerDay
// before judging or changing it.
const char* const kMsgNothingToSweep = "소탕할 수 있는 BOSS가 없습니다.";
const char* const kMsgResetVip = "하늘성 갱신 VIP5등급 필요";
const char* const kMsgResetUsed = "매일 하늘성 도전은 1번 갱신할 수 있습니다.";
const char* const kMsgResetDone = "하늘성이 갱신되었습니다. 다시 도전하세요!";
const char* const kMsgSweepDone = "하늘성 소탕 완료!";

bool doneToday(const TowerDay& d, long long tid) {
  return std::find(d.tids.begin(), d.tids.end(), tid) != d.tids.end();
}

// The floors below the open one of every open difficulty not done today.
std::vector<long long> sweepable(CommandContext& c, const util::Json& best, const TowerDay& day) {
  std::vector<long long> out;
  const long long type = openDifficulties(best);
  for (const util::Json* row : tables::rows(c.server, "cfg_tower")) {
    const long long tid = num(*row, "tid"), d = tid / 1000;
    // Strictly below the open floor: with a best floor of 4 on difficulty 1, maxTid gives 1005, so
    // 1001 to 1004 qualify, less those already in the day's list.
    if (d <= type && tid < maxTid(best, d) && !doneToday(day, tid)) out.push_back(tid);
  }
  // Ascending tids put difficulty 1 before difficulty 2, so the sweep log climbs in order whatever
  // the order of the table's rows.
  std::sort(out.begin(), out.end());
  return out;
}

// What sweeping one floor gives: experience, gold, stones and the floor's items, credited.
util::Json sweepFloor(CommandContext& c, Player& p, long long tid, Gains& g) {
  const util::Json& row = tables::row(c.server, "cfg_tower", "tid", tid);
  // Rewards scale with a level derived from the tid: 2003 gives 40 + 5 + 3 = 48, hence 9600
  // experience, 4800 gold and, by its difficulty, 10 stones.
  const long long level = 40 + 5 * (tid / 1000 - 1) + tid % 1000;
  g.exp = 200 * level;
  g.coins = 100 * level;
  g.stones = 5 * (tid / 1000);
  // The gains land on the loaded hero in memory; both callers save once after their last floor, so
  // several floors add up on one Player.
  p.record["uexp"] = util::toNumber(util::field(p.record, "uexp")) + g.exp;
  p.record["ucoin"] = util::toNumber(util::field(p.record, "ucoin")) + g.coins;
  p.bag.add(3, g.stones);
  for (const char* k : {"item1", "item2", "item3"}) {
    const long long id = num(row, k);
    // Item 3 is the upgrade stone, already credited from g.stones, so taking it from the row as
    // well would pay it twice. An id of 0 or less gives no item.
    if (id <= 0 || id == 3) continue;
    addItemRecord(g.items, id, 1);
    p.bag.add(id, 1);
  }
  return {{"tid", tid},     {"exp", g.exp}, {"coin", g.coins},
          {"s1", g.stones}, {"ug", 0},      {"equip", util::Json::array()},
          {"item", g.items}};
}

util::Json getMyPvtInfo(CommandContext& c) {
  util::Json best = towerBest(c);
  TowerDay day = loadTowerDay(c);
  std::string tids;
  for (long long t : day.tids) tids += (tids.empty() ? "" : ",") + std::to_string(t);
  util::Json s = {{"pvtleft", std::max(0LL, day.waitUntil - c.server.nowSeconds())},
                  {"refreshnum", day.refreshnum},
                  {"maxtid1", maxTid(best, 1)},
                  {"maxtid2", maxTid(best, 2)},
                  {"maxtid3", maxTid(best, 3)},
                  {"tids", tids}};
  // A wait that has ended goes out as -1 rather than 0; with 30 seconds to go the field is 30.
  if (day.waitUntil <= c.server.nowSeconds()) s["pvtleft"] = -1;
  return util::Json::array({1, s});
}

// The holders are one record shared by the whole server, stored under player id 0 with tids as
// text keys. Text that does not parse to an object yields an empty list.
util::Json getPvtRank(CommandContext& c) {
  util::Json holders = util::parseOrDiscarded(c.state.data(0, "towerholders").value_or("{}"));
  util::Json list = util::Json::array();
  if (holders.is_object())
    for (const auto& [tid, name] : holders.items())
      list.push_back({{"tid", util::toInt(util::Json(tid))}, {"uname", name}});
  return util::Json::array({1, list});
}

util::Json cleanMyPvttime(CommandContext& c) {
  TowerDay day = loadTowerDay(c);
  // Tested before the gems, so a hero without a running wait is refused instead of charged.
  if (day.waitUntil <= c.server.nowSeconds()) return declined(kMsgNoWait);
  Player p = loadHero(c);
  if (num(p.record, "ug") < kTowerSkipPrice) return declined(kMsgNoGems);
  spendGems(p.record, kTowerSkipPrice, c.server);
  savePlayerAndBag(c, p);
  day.waitUntil = 0;
  saveTowerDay(c, day);
  return util::Json::array({1});
}

// Every sweepable floor at once; free from VIP 1, else 20 gems a floor (at most 300).
util::Json pvtQuickAll(CommandContext& c) {
  util::Json best = towerBest(c);
  TowerDay day = loadTowerDay(c);
  std::vector<long long> floors = sweepable(c, best, day);
  if (floors.empty()) return declined(kMsgNothingToSweep);
  Player p = loadHero(c);
  // The price is fixed from the number of floors before anything is credited: 16 floors would come
  // to 320 gems and are capped at 300.
  const long long price =
      num(p.record, "vip") >= 1
          ? 0
          : std::min(kTowerSweepCap, kTowerSweepPrice * static_cast<long long>(floors.size()));
  if (num(p.record, "ug") < price) return declined(kMsgNoGems);
  spendGems(p.record, price, c.server);
  util::Json log = util::Json::array();
  for (long long tid : floors) {
    Gains g;
    log.push_back(sweepFloor(c, p, tid, g));
    // Adding the tid to the day's list is what keeps the floor out of the next sweep.
    day.tids.push_back(tid);
  }
  savePlayerAndBag(c, p);
  saveTowerDay(c, day);
  return util::Json::array({1, {{"log", log}, {"msg", kMsgSweepDone}}});
}

// [floor 1-13]: that floor of the highest open difficulty that can sweep it.
util::Json pvtQuickOne(CommandContext& c) {
  const long long floor = c.args.whole(1);
  util::Json best = towerBest(c);
  TowerDay day = loadTowerDay(c);
  std::vector<long long> floors = sweepable(c, best, day);
  // The same floor differs between difficulties only in its thousands, so the largest tid is the
  // highest difficulty: with 1003 and 2003 both sweepable, floor 3 takes 2003 first and 1003 on a
  // second call. 0 means that no floor matched.
  long long tid = 0;
  for (long long t : floors)
    if (t % 1000 == floor) tid = std::max(tid, t);
  if (tid == 0) return declined(kMsgNothingToSweep);
  Player p = loadHero(c);
  if (num(p.record, "vip") < 1) {
    if (num(p.record, "ug") < kTowerSweepPrice) return declined(kMsgNoGems);
    spendGems(p.record, kTowerSweepPrice, c.server);
  }
  Gains g;
  sweepFloor(c, p, tid, g);
  day.tids.push_back(tid);
  savePlayerAndBag(c, p);
  saveTowerDay(c, day);
  util::Json log = util::Json::array({1, util::Json::array(), util::Json::array(), g.exp, g.coins,
                                      util::Json::array(), g.stones, g.gems, g.items, 0});
  return util::Json::array({1, {{"type", "pvt"}, {"log", log}, {"box", 0}, {"boxitem", 0}, {"boxcount", 0}}});
}

// Only the day's list is emptied; the best floors and a running wait stay. refreshnum then blocks
// a second reset until loadTowerDay meets a new day.
util::Json resetPvt(CommandContext& c) {
  Player p = loadHero(c);
  TowerDay day = loadTowerDay(c);
  if (num(p.record, "vip") < 5) return declined(kMsgResetVip);
  if (day.refreshnum > 0) return declined(kMsgResetUsed);
  day.tids.clear();
  day.refreshnum = 1;
  saveTowerDay(c, day);
  return util::Json::array({1, kMsgResetDone});
}

}  // namespace

util::Json towerBest(CommandContext& c) {
  util::Json t = util::parseOrDiscarded(c.state.data(c.uid, "tower").value_or("{}"));
  return t.is_object() ? t : util::Json::object();
}

long long bestFloor(const util::Json& best, long long d) {
  return util::toInt(util::field(best, std::to_string(d).c_str()));
}

// Floor 10 of one difficulty opens the next, tested in order from 1. Best floors of 10 and 3 on
// the first two give 2.
long long openDifficulties(const util::Json& best) {
  long long type = 1;
  while (type < 3 && bestFloor(best, type) >= 10) ++type;
  return type;
}

// The open floor is the one after the best, capped at the top. A closed difficulty gets floor 0,
// below which no tid of its own lies: best floors of 10 and 3 give 2004 for the second difficulty
// and 3000 for the third.
long long maxTid(const util::Json& best, long long d) {
  if (d > openDifficulties(best)) return d * 1000;
  return d * 1000 + std::min(kTowerFloors, bestFloor(best, d) + 1);
}

// The rollover happens in memory only and is repeated on each load until a handler saves.
// waitUntil is left alone, so a wait begun before the day changed runs on.
TowerDay loadTowerDay(CommandContext& c) {
  util::Json j = util::parseOrDiscarded(c.state.data(c.uid, "towerday").value_or("{}"));
  TowerDay t;
  t.day = num(j, "day");
  t.refreshnum = num(j, "refreshnum");
  t.waitUntil = num(j, "waitUntil");
  if (util::field(j, "tids").is_array())
    for (const auto& v : j["tids"]) t.tids.push_back(util::toInt(v));
  const long long today = serverToday(c);
  if (t.day != today) {  // a new day: every floor again, the reset again
    t.day = today;
    t.tids.clear();
    t.refreshnum = 0;
  }
  return t;
}

// This replaces the whole stored record, so pass one that came from loadTowerDay, with only the
// intended fields changed.
void saveTowerDay(CommandContext& c, const TowerDay& t) {
  c.state.setData(
      c.uid, "towerday",
      util::Json({{"day", t.day}, {"refreshnum", t.refreshnum}, {"waitUntil", t.waitUntil}, {"tids", t.tids}})
          .dump());
}

void registerTowerCommands(CommandGroup& g) {
  g.add({"getMyPvtInfo",
         getMyPvtInfo,
         {},
         "[1, {pvtleft, refreshnum, maxtid1, maxtid2, maxtid3, tids}]: the floors open and done today"});
  g.add({"getPvtRank", getPvtRank, {}, "[1, the first hero to beat each floor {tid, uname}]"});
  g.add({"cleanMyPvttime", cleanMyPvttime, {}, "[1]: the wait after a lost fight ends for 20 gems"});
  g.add({"pvtQuickAll",
         countingTask(task::kTower, pvtQuickAll),
         {},
         "[1, {log: [TowerSweepResult], msg}]: every beaten floor not done today; free from VIP 1, else 20 "
         "gems a "
         "floor (at most 300)"});
  g.add({"pvtQuickOne",
         countingTask(task::kTower, pvtQuickOne),
         {whole("floor")},
         "[1, BattleReply \"pvt\" without fight]: one floor swept"});
  g.add({"resetPvt", resetPvt, {}, "[1, text]: the day's floors again, once a day from VIP 5"});
}

}  // namespace devserver
