// Cross-server season battles. The local server is one world; the players of
// the other worlds are a fixed roster whose heroes are made from the
// player's own at a seeded strength, so a fight is as even as a match of the
// real queue. A queued player is matched once kMatchSeconds have passed since
// "matchcb"; the poll that finds the time up fights the battle, stores its log
// for "getMyCbLog" and moves the points.
#include <algorithm>
#include <cmath>

#include "devserver/arena/seasons.h"
#include "devserver/battle_rules.h"
#include "devserver/battle_sim.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/inventory.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/field_table.h"

namespace devserver {
namespace {

constexpr long long kMatchSeconds = 25;  // time in the queue before a match
constexpr long long kSeasonSeconds = 28 * 86400;
constexpr long long kStartPoints = 2000;
constexpr long long kWinPoints = 20;
constexpr long long kLossPoints = 10;

const char* const kMsgNotQueued = "매칭 중이 아닙니다.";
const char* const kMsgNoHeroYet = "캐릭터 정보를 찾을 수 없습니다.";
const char* const kHomeWorld = "1서버";

// A roster entry holds only identity and season points; it has no combat values because those are
// scaled from the player's hero when a battle is fought. The points are constant, so no battle
// moves an entry.
struct OtherWorldHero {
  const char* name;
  const char* world;
  long long job, sex, senior, points;
};
// The other worlds' heroes: opponents and the rest of the season ranking.
const OtherWorldHero kRoster[] = {
    {"검은달", "하늘섬", 1, 1, 0, 2460},   {"서리꽃", "바람골", 3, 2, 0, 2390},
    {"붉은매", "하늘섬", 2, 1, 0, 2320},   {"은빛늑대", "별빛섬", 1, 1, 0, 2270},
    {"달그림자", "바람골", 2, 2, 0, 2210}, {"천둥소리", "별빛섬", 3, 1, 0, 2150},
    {"새벽별", "하늘섬", 3, 2, 0, 2090},   {"모래바람", "바람골", 1, 1, 0, 2040},
    {"푸른불꽃", "별빛섬", 2, 1, 0, 1990}, {"잿빛나비", "하늘섬", 1, 2, 0, 1940},
    {"물안개", "바람골", 3, 2, 0, 1880},   {"돌망치", "별빛섬", 1, 1, 0, 1820},
};

// rank holds season points, not a place; the place is worked out by crossPlace. logid is the last
// log seen and maxlogid the newest one, so the two differ while a battle is unseen. queuedAt has
// meaning only while active is 1.
struct CrossState {
  long long rank = kStartPoints, times = 0, logid = 0, maxlogid = 0, active = 0, queuedAt = 0;
  util::Json records = util::Json::array();
};
// These names are the keys of the stored JSON, and load and save share them. A changed string
// would no longer match what is already stored for players.
const util::FieldTable<CrossState>& crossFields() {
  static const auto f = util::FieldTable<CrossState>()
                            .field("rank", &CrossState::rank)
                            .field("times", &CrossState::times)
                            .field("logid", &CrossState::logid)
                            .field("maxlogid", &CrossState::maxlogid)
                            .field("active", &CrossState::active)
                            .field("queuedAt", &CrossState::queuedAt)
                            .field("records", &CrossState::records);
  return f;
}

// A player without stored data, or with text that does not parse to an object holding "rank", gets
// the defaults: 2000 points and no battles.
CrossState load(State& st, long long uid) {
  CrossState s;
  util::Json j = util::parseOrDiscarded(st.data(uid, "crossbattle").value_or("{}"));
  if (j.is_object() && j.contains("rank")) crossFields().readInto(j, s);
  // Stored data may have put another type here, while getUserCbBattle appends to records and
  // getMyCbList returns it as a list.
  if (!s.records.is_array()) s.records = util::Json::array();
  return s;
}
void save(State& st, long long uid, const CrossState& s) {
  st.setData(uid, "crossbattle", crossFields().write(s).dump());
}

// Seasons are fixed 28-day blocks of 2419200 seconds counted from zero. A time of 5000000 lies in
// block 2, which ends at 7257600; a time exactly on a boundary already belongs to the next block,
// so the end is always later than now.
long long seasonEnd(long long now) { return (now / kSeasonSeconds + 1) * kSeasonSeconds; }

// The home world's ranked players (those who fought this season) as RankEntry rows.
util::Json homeRanks(State& st) {
  util::Json j = util::parseOrDiscarded(st.data(0, "cbranks").value_or("{}"));
  return j.is_object() ? j : util::Json::object();
}

// Builds the table afresh on each call from the roster and the stored home rows. Roster rows carry
// uid 0, so a search by player id passes over them.
util::Json rankingRows(State& st) {
  util::Json rows = util::Json::array();
  for (const OtherWorldHero& h : kRoster) {
    util::Json row = util::Json::object();
    row["uid"] = 0;
    row["uname"] = h.name;
    row["db"] = h.world;
    row["ulv"] = 60;
    row["ujob"] = h.job;
    row["senior"] = h.senior;
    row["rank"] = h.points;
    rows.push_back(std::move(row));
  }
  // The rows need a named owner: items() only refers to its object, and a temporary could be gone
  // before the loop runs.
  const util::Json home = homeRanks(st);
  for (const auto& [uid, row] : home.items()) rows.push_back(row);
  // A stable sort keeps roster rows ahead of home rows with equal points. A lone home player with
  // 2040 points comes after the eight roster entries of 2040 or more, in place 9.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const util::Json& a, const util::Json& b) { return num(a, "rank") > num(b, "rank"); });
  return rows;
}

// Places count from 1, and 0 means unranked. A player's row is first written after a battle, so
// with no battles the table need not be built.
long long crossPlace(State& st, long long uid, const CrossState& s) {
  if (s.times == 0) return 0;
  util::Json rows = rankingRows(st);
  for (size_t i = 0; i < rows.size(); ++i)
    if (num(rows[i], "uid") == uid) return static_cast<long long>(i) + 1;
  return 0;
}

util::Json waitingRecord(CommandContext& c, const CrossState& s) {
  return {{"nts", c.server.nowSeconds()},
          {"ts", s.queuedAt},
          {"index", crossPlace(c.state, c.uid, s)},
          {"rank", s.rank},
          {"times", s.times},
          {"maxlogid", s.maxlogid},
          {"logid", s.logid}};
}

// The counter is kept under id 0, so log ids are shared by all players. The first id is 1, which
// leaves 0 in logid and maxlogid to mean no battle yet; the lower bound holds even if the stored
// counter is zero or negative.
long long storeBattleLog(State& st, const util::Json& log) {
  long long id = 1;
  if (auto t = st.data(0, "nextLogId")) id = std::max(1LL, util::toInt(util::Json(*t)));
  st.setData(0, "nextLogId", std::to_string(id + 1));
  st.setData(0, "battlelog:" + std::to_string(id), log.dump());
  return id;
}

// {} -> [1]: the player joins the queue (again [1] while queued).
util::Json matchcb(CommandContext& c) {
  auto r = c.state.player(c.uid);
  if (!r || num(*r, "ujob") == 0) return declined(kMsgNoHeroYet);
  CrossState s = load(c.state, c.uid);
  // Only the first call sets the queue time, so asking again does not restart the wait.
  if (s.active == 0) {
    s.active = 1;
    s.queuedAt = c.server.nowSeconds();
    save(c.state, c.uid, s);
  }
  return util::Json::array({1});
}

// {} -> [2, waiting record] while matching; [1, CbBattleInfo] once matched and fought.
util::Json getUserCbBattle(CommandContext& c) {
  auto r = c.state.player(c.uid);
  CrossState s = load(c.state, c.uid);
  // A finished battle clears active, so another poll is declined until the player queues again and
  // one queueing gives one battle.
  if (!r || s.active == 0) return declined(kMsgNotQueued);
  // Queued at 1000, a poll at 1024 still gets the waiting record and one at 1025 goes on to fight.
  // Nothing happens between polls.
  if (c.server.nowSeconds() - s.queuedAt < kMatchSeconds) return util::Json::array({2, waitingRecord(c, s)});

  // The distribution includes both ends, hence the size minus one. Points play no part in the
  // choice.
  const OtherWorldHero& foe =
      kRoster[std::uniform_int_distribution<size_t>(0, std::size(kRoster) - 1)(c.rng)];
  Bag bag = loadBag(c.state, c.uid, *r, c.server);
  FighterStats mine = heroStats(*r, bag);
  // The copy keeps each stat that is not overwritten below, so the opponent matches the player's
  // hero as it is at the fight, not as it was on queueing.
  FighterStats other = mine;
  // One factor scales health and damage alike: at 1.1, a hero with 1000 health and 50 to 80 damage
  // meets one with 1100 and 55 to 88.
  double strength = std::uniform_real_distribution<double>(0.8, 1.2)(c.rng);
  other.name = foe.name;
  other.job = foe.job;
  other.sex = foe.sex;
  other.senior = foe.senior;
  other.hp = std::max(1LL, std::llround(mine.hp * strength));
  other.minDamage = std::max(1LL, std::llround(mine.minDamage * strength));
  // Bounded by the minimum just computed, so the damage range stays in order even where that
  // minimum was raised to 1.
  other.maxDamage = std::max(other.minDamage, std::llround(mine.maxDamage * strength));
  FightResult f = fight(c.server, {mine}, {other}, Side2::ArenaPlayer, c.rng);
  util::Json log = fightPayload(f, Gains{})["log"];
  long long logid = storeBattleLog(c.state, log);
  // Any result other than a win for side 1, the player's side, costs points.
  bool won = f.result == kSide1Won;
  // Points stop at zero: a loss at 2000 gives 1990, a loss at 5 gives 0.
  s.rank = won ? s.rank + kWinPoints : std::max(0LL, s.rank - kLossPoints);
  s.times += 1;
  s.active = 0;
  // logid is left as it was, which marks this battle as unseen until getMyCbList is called.
  s.maxlogid = logid;
  // The opponent was built from the player's hero, so its level is shown as the player's own.
  util::Json fightInfo = {{"ujob2", foe.job},       {"sex2", foe.sex},    {"senior2", foe.senior},
                          {"ulv2", num(*r, "ulv")}, {"uname2", foe.name}, {"db2", foe.world},
                          {"logid", logid}};
  // Copied before the answer gets its last fields, so rank2 stays out of the stored record, and
  // ret and ts stay out of the answer.
  util::Json record = fightInfo;
  record["ret"] = won ? 1 : 0;
  record["rank"] = won ? kWinPoints : kLossPoints;
  record["ts"] = c.server.nowSeconds();
  s.records.push_back(record);
  save(c.state, c.uid, s);
  // homeRanks returns a copy, so the changed table must be written back whole. Keyed by player id,
  // the new row replaces the player's earlier one; its name and level stay as they were at this
  // battle. Its keys must match those rankingRows gives the roster.
  util::Json ranks = homeRanks(c.state);
  ranks[std::to_string(c.uid)] = {
      {"uid", c.uid},          {"uname", util::field(*r, "uname")}, {"db", kHomeWorld},
      {"ulv", num(*r, "ulv")}, {"ujob", num(*r, "ujob")},           {"senior", num(*r, "senior")},
      {"rank", s.rank}};
  c.state.setData(0, "cbranks", ranks.dump());
  fightInfo["rank2"] = foe.points;
  fightInfo["rank"] = kWinPoints;
  return util::Json::array({1, fightInfo});
}

// {} -> [1, CbBattleInfo list]; the records count as seen from now on.
util::Json getMyCbList(CommandContext& c) {
  CrossState s = load(c.state, c.uid);
  // Writes only when there is an unseen battle, so repeated calls just read.
  if (s.logid != s.maxlogid) {
    s.logid = s.maxlogid;
    save(c.state, c.uid, s);
  }
  return util::Json::array({1, s.records});
}

// {} -> [1, the ten best RankEntry rows of the season]
util::Json getCbRankTop10(CommandContext& c) {
  util::Json rows = rankingRows(c.state);
  // The size check keeps begin() + 10 within the array should the table ever be shorter than ten
  // rows.
  if (rows.size() > 10) rows.erase(rows.begin() + 10, rows.end());
  return util::Json::array({1, rows});
}

// {} -> [1, the season's reward texts]
util::Json getCfgCbGift(CommandContext&) {
  return util::Json::array(
      {1, util::Json::array({"시즌 1위: 전설 상자 1개, 5000젬", "시즌 2~5위: 영웅 상자 1개, 2000젬",
                             "시즌 6~10위: 희귀 상자 1개, 1000젬"})});
}

}  // namespace

// Only reads, and takes the state and time directly instead of a command context. A player who has
// never fought gets index 0 with 2000 points.
util::Json crossBattleInfo(State& state, long long nowSeconds, long long uid) {
  CrossState s = load(state, uid);
  return {{"index", crossPlace(state, uid, s)},
          {"rank", s.rank},
          {"seasonts", seasonEnd(nowSeconds)},
          {"active", s.active},
          {"times", s.times},
          {"logid", s.logid},
          {"maxlogid", s.maxlogid}};
}

// The help texts spell out the wait, the points and the size of the top list by hand, so they must
// be changed along with the constants and getCbRankTop10.
void registerCrossBattleCommands(CommandGroup& g) {
  g.add({"matchcb", matchcb, {}, "[1]: the player is in the cross-server matching queue"});
  g.add({"getUserCbBattle",
         getUserCbBattle,
         {},
         "[2, {nts, ts, index, rank, times, maxlogid, logid}] while matching (25 s); [1, CbBattleInfo] once "
         "matched and fought (+20 points for a win, -10 for a loss)"});
  g.add(
      {"getMyCbList", getMyCbList, {}, "[1, CbBattleInfo list with ret and ts]; the records count as seen"});
  g.add({"getCbRankTop10", getCbRankTop10, {}, "[1, the ten best RankEntry rows of the season by points]"});
  g.add({"getCfgCbGift", getCfgCbGift, {}, "[1, list of reward texts]"});
}

}  // namespace devserver
