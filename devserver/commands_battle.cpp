// Battle commands: the automatic battles on a stage ("pve"), the special
// battles the client queues ("pvb", "pvp", "pvt", "pvpFriend", "pva"), stored
// logs ("getMyCbLog"), the sweep ("pvequick"), the stage map ("getMapAllInfo",
// "pvbQuick", "buyPvb") and the automatic sale ("setAutoSell"). The fights are
// simulated here and their gains credited in the stored state before the
// answer leaves, so the client only mirrors what the server already holds.
#include <algorithm>
#include <cmath>
#include <optional>

#include "devserver/battle_sim.h"
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/log.h"

namespace devserver {
namespace {

const char* const kMsgNoHero = "캐릭터를 먼저 만들어주세요.";
const char* const kMsgClosedStage = "아직 열리지 않은 지역입니다.";
const char* const kMsgNoBossAttempts = "금일 BOSS 도전 횟수를 이미 소진하였습니다";
const char* const kMsgNoArenaAttempts = "금일 아레나 도전 횟수를 모두 사용하였습니다.";
const char* const kMsgNoOpponent = "상대를 찾을 수 없습니다.";
const char* const kMsgNoFloor = "하늘성 층 정보를 찾을 수 없습니다.";
const char* const kMsgFloorLocked = "아직 도전할 수 없는 층입니다.";
const char* const kMsgAbyssDone = "금일 무한의 심연 도전 횟수를 모두 사용하였습니다.";
const char* const kMsgNoLog = "전투 기록을 찾을 수 없습니다.";
const char* const kMsgNoGems = "젬이 부족합니다.";
const char* const kMsgNoPurchases = "금일 BOSS 도전 횟수 구매 한도에 도달하였습니다.";
const char* const kMsgNotVip = "VIP1 이상만 BOSS 소탕을 할 수 있습니다.";
const char* const kMsgBossNotBeaten = "아직 BOSS를 처치하지 않은 지역입니다.";
const char* const kMsgBadGrade = "잘못된 설정입니다.";
// battleReport replaces the %d by hand and does not test whether it is there; without it,
// std::string::replace would throw.
const char* const kMsgBagFull = "가방이 가득 차서 장비 %d개를 자동 판매했습니다.";

// Part of the reply's battletime and also of the time each battle uses up in a report, so a report
// fights at the pace of the live loop.
constexpr long long kRestAfterBattle = 3;           // battletime = replay seconds + this
constexpr long long kRestAfterReport = 5;           // the client rests 5 s after an offline report
constexpr long long kMaxOfflineSeconds = 8 * 3600;  // the longest time an offline report covers
// Bounds the work of one request. Eight hours are 28800 s, so battles that average under 14.4 s
// with their rest reach this number before the time is used up.
constexpr int kMaxReportBattles = 2000;
constexpr long long kSweepSeconds = 7200;
constexpr long long kAbyssDailyAttempts = 3;
constexpr long long kAbyssDailyFloors = 3;
// The size of the dropped and sold arrays, which are indexed by the grade from rollGrade. Grades
// run from 0 to 4, and setAutoSell checks against that 4 as a literal, so the three change
// together.
constexpr int kGrades = 5;

// What the server keeps about a player's battles (player_data "battle").
struct BattleState {
  long long nextAt = 0;       // no battle before this second (status 2 until then)
  long long lastRequest = 0;  // the last battle request: a long gap means the player was away
  long long count = 0;        // battles fought, part of the seed of the next one
  // Running figures of the current stage, for the statistics the replies carry.
  long long statMid = 0, fights = 0, wins = 0, coins = 0, exp = 0, drops = 0, monsters = 0, seconds = 0;
};

// No stored text means a player who has not fought yet and gives the defaults. Damaged text gives
// them too, with a warning, so the player can go on fighting at the cost of the wait, the battle
// number and the statistics.
BattleState loadBattle(State& st, long long uid) {
  BattleState b;
  auto text = st.data(uid, "battle");
  if (!text) return b;
  util::Json j = util::parseOrDiscarded(*text);
  if (!j.is_object()) {
    util::logWarn("devserver: the battle state of player " + std::to_string(uid) +
                  " is damaged; starting afresh");
    return b;
  }
  auto n = [&](const char* k) { return util::toInt(util::field(j, k)); };
  b.nextAt = n("nextAt");
  b.lastRequest = n("lastRequest");
  b.count = n("count");
  b.statMid = n("statMid");
  b.fights = n("fights");
  b.wins = n("wins");
  b.coins = n("coins");
  b.exp = n("exp");
  b.drops = n("drops");
  b.monsters = n("monsters");
  b.seconds = n("seconds");
  return b;
}

// The keys have to match those loadBattle reads; a field missing on either side loses its value
// between two requests.
void saveBattle(State& st, long long uid, const BattleState& b) {
  util::Json j = {{"nextAt", b.nextAt},  {"lastRequest", b.lastRequest},
                  {"count", b.count},    {"statMid", b.statMid},
                  {"fights", b.fights},  {"wins", b.wins},
                  {"coins", b.coins},    {"exp", b.exp},
                  {"drops", b.drops},    {"monsters", b.monsters},
                  {"seconds", b.seconds}};
  st.setData(uid, "battle", j.dump());
}

// The generator of one battle: with a seed option, a function of the seed, the
// player and the battle's number, so a replayed sequence of requests gives the
// same logs; otherwise fresh randomness.
std::mt19937 battleRng(CommandContext& c, BattleState& b) {
  ++b.count;
  if (!c.server.options.battleSeed) return std::mt19937(c.rng());
  std::seed_seq seq{*c.server.options.battleSeed, static_cast<std::uint32_t>(c.uid),
                    static_cast<std::uint32_t>(b.count)};
  return std::mt19937(seq);
}

long long num(const util::Json& j, const char* k) { return util::toInt(util::field(j, k)); }

// Gains of one battle or of a report, as they are credited.
struct Gains {
  long long exp = 0, coins = 0, stones = 0, gems = 0, medal = 0;
  util::Json drops = util::Json::array();  // EquipDrops of one battle
  util::Json items = util::Json::array();  // ItemRecords
  util::Json kept = util::Json::array();   // EquipRecords that went into the bag
  long long box = 0, boxitem = 0, boxcount = 0;
  long long dropped[kGrades] = {}, sold[kGrades] = {};
  long long overflow = 0;  // pieces sold because the bag was full
};

// Keeps one record per item id: adding 2 of item 101 to a list that holds 1 of it leaves a single
// record with count 3.
void addItemRecord(util::Json& list, long long id, long long n) {
  for (util::Json& r : list)
    if (num(r, "itemid") == id) {
      r["count"] = num(r, "count") + n;
      return;
    }
  list.push_back({{"itemid", id}, {"count", n}});
}

// Out of 100 rolls on average 50 give grade 0, 30 grade 1, 14 grade 2, 5 grade 3 and 1 grade 4.
int rollGrade(std::mt19937& rng) {
  int r = std::uniform_int_distribution<int>(1, 100)(rng);
  return r <= 50 ? 0 : r <= 80 ? 1 : r <= 94 ? 2 : r <= 99 ? 3 : 4;
}

// Rolls and credits the spoils of a won fight against `monsters` foes of
// `level` on stage `mid`; `scale` makes a boss worth more. A report of many
// battles has no place for gems, so battles summed in one win none (the
// client credits what the report lists, and nothing else).
void winSpoils(CommandContext& c, util::Json& record, Bag& bag, long long mid, int monsters, long long level,
               long long scale, std::mt19937& rng, Gains& g, bool inReport = false) {
  // The argument is in thousandths: chance(300) is true in 30% of the calls.
  auto chance = [&](int perMille) { return std::uniform_int_distribution<int>(1, 1000)(rng) <= perMille; };
  // A level 6 boss with scale 3 gives (10 + 30) * 1 * 3 = 120 experience and (20 + 48) * 1 * 3 =
  // 204 coins.
  long long exp = (10 + 5 * level) * monsters * scale;
  long long coins = (20 + 8 * level) * monsters * scale;
  long long stones =
      chance(300) ? std::uniform_int_distribution<long long>(1, 3 + level / 10)(rng) * scale : 0;
  // The draw stands before the inReport test, so it is made in reports too and the draws after it
  // stay in step with those of a live battle.
  long long gems = chance(20) && !inReport ? 1 : 0;
  long long medal = num(record, "senior") > 0 ? level * monsters : 0;
  g.exp += exp;
  g.coins += coins;
  g.stones += stones;
  g.gems += gems;
  g.medal += medal;
  // Stones are item 3 of the bag. Replies carry them in a field of their own, which is why they
  // are not put into g.items.
  bag.add(3, stones);
  // Equipment: each monster drops a piece with the stage's rate (per 2000).
  long long rate = tables::stageDropRate(c.server, mid);
  long long job = num(record, "ujob");
  long long sellstar = num(record, "sellstar");
  long long capacity = num(record, "bag");
  // A boss has scale 3 but gets two rolls per monster, not three. With a rate of 100, each roll
  // succeeds in 100 of 2000 cases, or 5%.
  for (int i = 0; i < monsters * static_cast<int>(scale > 1 ? 2 : 1); ++i) {
    if (std::uniform_int_distribution<long long>(1, 2000)(rng) > rate) continue;
    const util::Json* model = dropModel(c.server, job, level, rng);
    // No model fits this job and level, so further rolls would find none either; the rest of the
    // spoils still follows.
    if (!model) break;
    int star = rollGrade(rng);
    ++g.dropped[star];
    // Worn pieces take no room, and a capacity of 0 means no limit. This is worked out anew for
    // each piece, because a piece kept a moment ago may have filled the last place.
    bool full = capacity > 0 && bag.unwornCount() >= capacity;
    // With sellstar 2, grades 0 and 1 are sold even when there is room. A grade 1 piece of level
    // 10 brings 20 * 2 * 10 = 400 coins and 1 stone.
    if (star < sellstar || full) {
      long long lv = std::max(1LL, num(*model, "lv"));
      long long saleCoins = 20 * (star + 1) * lv, saleStones = star;
      ++g.sold[star];
      // Counts only pieces the player's setting would have kept; the others would have been sold
      // in any case and need no message.
      if (full && star >= sellstar) ++g.overflow;
      g.drops.push_back(util::Json::array({2, star, saleCoins, saleStones}));
      record["ucoin"] = util::toNumber(util::field(record, "ucoin")) + saleCoins;
      bag.add(3, saleStones);
      bag.nextEid++;  // the sold piece had its own id
      continue;
    }
    util::Json e = makeEquip(*model, star, bag, rng);
    bag.equips.push_back(e);
    g.kept.push_back(e);
    g.drops.push_back(util::Json::array({1, e}));
  }
  // Items: now and then a key or a first gem.
  if (chance(80)) {
    // A quarter of these finds are item 101. Of the rest, one in five is item 22 and the others
    // are item 21. An id the tables do not know gives nothing.
    long long id = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? 101 : 21 + (chance(200) ? 1 : 0);
    if (tables::knownItem(c.server, id)) {
      addItemRecord(g.items, id, 1);
      bag.add(id, 1);
    }
  }
  // A chest, opened when the player holds its key.
  if (chance(60)) {
    // Chest 33 comes up in 2% of the cases, 32 in 8% and 31 in 90%.
    long long box = chance(100) ? (chance(200) ? 33 : 32) : 31;
    long long boxitem = 0, boxcount = 0;
    // The key's id is the chest's minus 10, so chest 32 takes one item 22. Without a key the chest
    // is still reported, with boxitem and boxcount 0, and nothing is taken or given.
    if (bag.count(box - 10) > 0) {
      bag.add(box - 10, -1);
      boxitem = chance(500) ? 3 : 101;
      // Item 3 comes in fives by chest: 5 from chest 31, 10 from 32 and 15 from 33.
      boxcount = boxitem == 3 ? 5 * (box - 30) : 1;
      if (!tables::knownItem(c.server, boxitem)) boxitem = 3;
      bag.add(boxitem, boxcount);
    }
    g.box = box;
    g.boxitem = boxitem;
    g.boxcount = boxcount;
  }
  record["uexp"] = util::toNumber(util::field(record, "uexp")) + exp;
  record["ucoin"] = util::toNumber(util::field(record, "ucoin")) + coins;
  record["ug"] = util::toNumber(util::field(record, "ug")) + gems;
  record["seniorexp"] = util::toNumber(util::field(record, "seniorexp")) + medal;
  // Has to follow the new uexp, from which the level is worked out.
  record["ulv"] = tables::levelForExp(c.server, num(record, "uexp"), num(record, "ulv"));
}

// The client reads these values by position, so their order is part of the reply's format.
util::Json battleLog(const FightResult& f, const Gains& g) {
  return util::Json::array(
      {f.result, f.fighters, f.turns, g.exp, g.coins, g.drops, g.stones, g.gems, g.items, g.medal});
}

// 60 fights with 45 wins in 1800 s give 75 percent and 120 fights an hour; coins and experience
// are hourly too, and the last value is pieces dropped per monster. Time counts as at least one
// second to avoid dividing by zero, and without fights the result is an empty string.
util::Json statsOf(const BattleState& b) {
  if (b.fights == 0) return "";
  double hours = std::max(1.0, static_cast<double>(b.seconds)) / 3600.0;
  return util::Json::array(
      {static_cast<long long>(100 * b.wins / b.fights), static_cast<long long>(b.fights / hours),
       static_cast<long long>(b.coins / hours), static_cast<long long>(b.exp / hours),
       b.monsters ? static_cast<double>(b.drops) / static_cast<double>(b.monsters) : 0.0});
}

void countStats(BattleState& b, long long mid, bool won, int monsters, long long seconds, const Gains& g) {
  // On a new stage the figures start from zero, while the wait, the last request and the battle
  // number carry over. Losing the battle number here would make seeded battles repeat.
  if (b.statMid != mid) b = BattleState{b.nextAt, b.lastRequest, b.count, mid};
  ++b.fights;
  if (won) ++b.wins;
  b.coins += g.coins;
  b.exp += g.exp;
  b.drops += static_cast<long long>(g.drops.size());
  b.monsters += monsters;
  b.seconds += seconds;
}

struct Player {
  util::Json record;
  Bag bag;
};

// Throws CommandRefused when the player has no record. The daily refresh is saved at once, so it
// does not depend on the caller saving later, and the bag is loaded from the refreshed record.
Player loadHero(CommandContext& c) {
  auto r = c.state.player(c.uid);
  if (!r) throw CommandRefused("캐릭터 정보를 찾을 수 없습니다.");
  Player p{*r, {}};
  if (refreshDaily(p.record, c.server)) c.state.savePlayer(c.uid, p.record);
  p.bag = loadBag(c.state, c.uid, p.record, c.server);
  return p;
}

void savePlayerAndBag(CommandContext& c, Player& p) {
  // A battle can change both the level and the bag, so the combat power is worked out again before
  // the record is written.
  p.record["zhanli"] = combatPower(heroStats(p.record, p.bag));
  c.state.savePlayer(c.uid, p.record);
  saveBag(c.state, c.uid, p.bag);
}

util::Json declined(const std::string& message) { return util::Json::array({0, message}); }

// The battle rules shared by every battle of the loop: a hero, and no battle
// before the previous one has been played out (status 2 with the seconds left).
std::optional<util::Json> tooSoon(CommandContext& c, BattleState& b) {
  long long now = c.server.nowSeconds();
  b.lastRequest = now;
  if (now < b.nextAt) return util::Json::array({2, b.nextAt - now});
  return std::nullopt;
}

bool awayTooLong(const CommandContext& c, const BattleState& b) {
  long long now = c.server.nowSeconds();
  // A lastRequest of 0 means no battle request yet, which must not count as a long absence. With
  // offlineMinutes at 10 the gap has to be more than 600 s.
  return b.lastRequest > 0 &&
         static_cast<double>(now - b.lastRequest) > c.server.options.offlineMinutes * 60.0;
}

// One stage battle fought and credited; returns the fight and its gains.
std::pair<FightResult, Gains> stageBattle(CommandContext& c, Player& p, BattleState& b, long long mid,
                                          bool inReport = false) {
  std::mt19937 rng = battleRng(c, b);
  std::vector<FighterStats> foes = stageMonsters(c.server, mid, rng);
  // The hero's stats are taken anew for each fight, so levels gained earlier in a report already
  // count here.
  FightResult f = fight(c.server, {heroStats(p.record, p.bag)}, foes, Side2::Monsters, rng);
  Gains g;
  if (f.result == kSide1Won)
    winSpoils(c, p.record, p.bag, mid, static_cast<int>(foes.size()),
              tables::stageMonsterLevel(c.server, mid), 1, rng, g, inReport);
  // Lost fights count as well, with empty gains, or the win rate and the hourly figures would come
  // out too high.
  countStats(b, mid, f.result == kSide1Won, static_cast<int>(foes.size()), f.ticks + kRestAfterBattle, g);
  return {f, g};
}

// Many stage battles at once, for the offline report and the sweep: an OfflineReport.
util::Json battleReport(CommandContext& c, Player& p, BattleState& b, long long mid, long long seconds,
                        util::Json& boxs, std::string& msg) {
  long long oldlv = std::max(1LL, num(p.record, "ulv"));
  Gains all;
  long long fought = 0, won = 0, spent = 0;
  util::Json equips = util::Json::array();
  // The last battle may run past the given time. If each fight takes 27 s plus 3 s of rest, a
  // sweep of 7200 s holds 240 battles.
  while (spent < seconds && fought < kMaxReportBattles) {
    auto [f, g] = stageBattle(c, p, b, mid, true);
    ++fought;
    if (f.result == kSide1Won) ++won;
    spent += f.ticks + kRestAfterBattle;
    all.exp += g.exp;
    all.coins += g.coins;
    all.stones += g.stones;
    all.medal += g.medal;
    all.overflow += g.overflow;
    for (const util::Json& r : g.items) addItemRecord(all.items, num(r, "itemid"), num(r, "count"));
    // Pieces that stay in the bag are listed in full; sold ones appear only as numbers per grade
    // in sellequip, and dropequip counts both kinds.
    for (const util::Json& e : g.kept) equips.push_back(e);
    for (int i = 0; i < kGrades; ++i) {
      all.dropped[i] += g.dropped[i];
      all.sold[i] += g.sold[i];
    }
    if (g.box != 0) boxs.push_back({{"box", g.box}, {"boxitem", g.boxitem}, {"boxcount", g.boxcount}});
  }
  util::Json dropped = util::Json::array(), sold = util::Json::array();
  for (int i = 0; i < kGrades; ++i) {
    dropped.push_back(all.dropped[i]);
    sold.push_back(all.sold[i]);
  }
  if (all.overflow > 0) {
    msg = kMsgBagFull;
    msg.replace(msg.find("%d"), 2, std::to_string(all.overflow));
  }
  // Here battletime is the number of battles, not seconds as in the reply to a single battle, and
  // offlinetime is the time asked for, not the time the battles took.
  return {{"offlinetime", seconds},
          {"battletime", fought},
          {"mapid", mid},
          {"oldlv", oldlv},
          {"newlv", num(p.record, "ulv")},
          {"addexp", all.exp},
          {"addcoin", all.coins},
          {"addseniorexp", all.medal},
          {"additem", all.items},
          {"adds1", all.stones},
          {"win", won},
          {"equips", equips},
          {"dropequip", dropped},
          {"sellequip", sold}};
}

// The umid of the record is the newest stage the player may enter. The second bound covers a umid
// beyond the stages the tables have.
bool stageOpen(const CommandContext& c, const util::Json& record, long long mid) {
  return mid >= 1 && mid <= num(record, "umid") && mid <= tables::stageCount(c.server);
}

util::Json reply(const std::string& type, const FightResult& f, const Gains& g, long long battletime,
                 const util::Json& record, const BattleState& b) {
  return {
      {"type", type}, {"log", battleLog(f, g)}, {"battletime", battletime}, {"stat", statsOf(b)},
      {"box", g.box}, {"boxitem", g.boxitem},   {"boxcount", g.boxcount},   {"nowmid", num(record, "umid")}};
}

// Player id 0 holds data that belongs to no single player: the counter and the logs. Numbers start
// at 1, which lets getMyCbLog turn away 0 and below without a lookup.
long long storeLog(CommandContext& c, const util::Json& log) {
  long long id = 1;
  if (auto t = c.state.data(0, "nextLogId")) id = std::max(1LL, util::toInt(util::Json(*t)));
  c.state.setData(0, "nextLogId", std::to_string(id + 1));
  c.state.setData(0, "battlelog:" + std::to_string(id), log.dump());
  return id;
}

// Why a stage battle or sweep of `mid` is refused: no hero yet, or a stage not open.
std::optional<util::Json> stageRefusal(CommandContext& c, const Player& p, long long mid) {
  if (num(p.record, "ujob") == 0) return declined(kMsgNoHero);
  if (!stageOpen(c, p.record, mid)) return declined(kMsgClosedStage);
  return std::nullopt;
}

// [mapid] -> [1, BattleReply] (a stage battle, or the offline report after a
// pause), [2, seconds] too soon, [0, message] refused.
util::Json pve(CommandContext& c) {
  long long mid = util::toInt(util::at(c.params, 1));
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    if (auto refusal = stageRefusal(c, p, mid)) {
      result = *refusal;
      return;
    }
    BattleState b = loadBattle(c.state, c.uid);
    long long now = c.server.nowSeconds();
    // Has to come before tooSoon, which overwrites lastRequest and with it the length of the
    // absence.
    if (awayTooLong(c, b)) {
      long long away = std::min(now - b.lastRequest, kMaxOfflineSeconds);
      util::Json boxs = util::Json::array();
      std::string msg;
      util::Json report = battleReport(c, p, b, mid, away, boxs, msg);
      // This branch does not pass through tooSoon, so it notes the request itself; otherwise the
      // next request would bring another report for the same absence.
      b.lastRequest = now;
      b.nextAt = now + kRestAfterReport;
      util::Json payload = {{"type", "rework"},
                            {"log", report},
                            {"boxs", boxs},
                            {"stat", statsOf(b)},
                            {"nowmid", num(p.record, "umid")}};
      if (!msg.empty()) payload["msg"] = msg;
      p.record["nowmid"] = mid;
      savePlayerAndBag(c, p);
      saveBattle(c.state, c.uid, b);
      util::logLine("devserver: offline report for " + std::to_string(c.uid) + ": " + std::to_string(away) +
                    " s");
      result = util::Json::array({1, payload});
      return;
    }
    if (auto wait = tooSoon(c, b)) {
      // Keeps the new lastRequest; nothing else of the player has changed.
      saveBattle(c.state, c.uid, b);
      result = *wait;
      return;
    }
    auto [f, g] = stageBattle(c, p, b, mid);
    long long battletime = f.ticks + kRestAfterBattle;
    b.nextAt = now + battletime;
    p.record["nowmid"] = mid;
    savePlayerAndBag(c, p);
    saveBattle(c.state, c.uid, b);
    result = util::Json::array({1, reply("pve", f, g, battletime, p.record, b)});
  });
  return result;
}

// A special battle of the loop: checks, the fight, the credit and the reply.
template <class Prepare>
util::Json specialBattle(CommandContext& c, const std::string& type, Prepare prepare) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    if (num(p.record, "ujob") == 0) {
      result = declined(kMsgNoHero);
      return;
    }
    BattleState b = loadBattle(c.state, c.uid);
    long long now = c.server.nowSeconds();
    // The checks of the battle itself come first: a refused battle starts no wait.
    std::optional<util::Json> refused;
    // What finish needs from prepare's local variables must be captured by value, since they are
    // gone by the time it runs.
    auto finish = prepare(p, refused);
    if (refused) {
      result = *refused;
      return;
    }
    if (auto wait = tooSoon(c, b)) {
      saveBattle(c.state, c.uid, b);
      result = *wait;
      return;
    }
    std::mt19937 rng = battleRng(c, b);
    util::Json payload = finish(p, rng);
    // finish sets the length of the wait through its payload, so a payload without battletime
    // would start none.
    long long battletime = util::toInt(util::field(payload, "battletime"));
    b.nextAt = now + battletime;
    payload["type"] = type;
    // Special battles do not go through countStats, so these are still the figures of the stage
    // battles.
    payload["stat"] = statsOf(b);
    payload["nowmid"] = num(p.record, "umid");
    savePlayerAndBag(c, p);
    saveBattle(c.state, c.uid, b);
    result = util::Json::array({1, payload});
  });
  return result;
}

// Reads the gains as they are now, so everything credited has to be in g before this call.
util::Json fightPayload(const FightResult& f, const Gains& g) {
  return {{"log", battleLog(f, g)},
          {"battletime", f.ticks + kRestAfterBattle},
          {"box", g.box},
          {"boxitem", g.boxitem},
          {"boxcount", g.boxcount}};
}

// [mapid]: the stage boss; a win on the newest stage opens the next one.
util::Json pvb(CommandContext& c) {
  long long mid = util::toInt(util::at(c.params, 1));
  return specialBattle(c, "pvb", [&](Player& p, std::optional<util::Json>& refused) {
    if (!stageOpen(c, p.record, mid))
      refused = declined(kMsgClosedStage);
    else if (num(p.record, "pvb") <= 0)
      refused = declined(kMsgNoBossAttempts);
    return [&c, mid](Player& p, std::mt19937& rng) {
      // The attempt is used up whether the boss falls or not.
      p.record["pvb"] = num(p.record, "pvb") - 1;
      FightResult f =
          fight(c.server, {heroStats(p.record, p.bag)}, {stageBoss(c.server, mid)}, Side2::Monsters, rng);
      Gains g;
      if (f.result == kSide1Won) {
        // The boss's spoils are worked out two levels above the stage's monsters and with scale 3.
        winSpoils(c, p.record, p.bag, mid, 1, tables::stageMonsterLevel(c.server, mid) + 2, 3, rng, g);
        // Beating an older stage again opens nothing, and the last stage has none after it. When a
        // stage does open, the player is moved there at once.
        if (mid == num(p.record, "umid") && mid < tables::stageCount(c.server)) {
          p.record["umid"] = mid + 1;
          p.record["nowmid"] = mid + 1;
        }
      }
      return fightPayload(f, g);
    };
  });
}

// Another hero as side 2, from its own record and worn set.
std::optional<FighterStats> opponent(CommandContext& c, long long uid) {
  if (uid == c.uid) return std::nullopt;
  auto r = c.state.player(uid);
  if (!r || num(*r, "ujob") == 0) return std::nullopt;
  Bag bag = loadBag(c.state, uid, *r, c.server);
  return heroStats(*r, bag);
}

// A ranked duel uses an attempt and pays 10 of item 7 for a win or 2 for a loss, and a winner of
// level 12 also gets 50 * 12 = 600 coins. A friend duel has no limit and no prize. Both store
// their log and return its number.
util::Json duel(CommandContext& c, const std::string& type, bool ranked) {
  long long other = util::toInt(util::at(c.params, 1));
  return specialBattle(c, type, [&c, other, ranked](Player& p, std::optional<util::Json>& refused) {
    std::optional<FighterStats> foe = opponent(c, other);
    if (!foe)
      refused = declined(kMsgNoOpponent);
    else if (ranked && num(p.record, "pvp") <= 0)
      refused = declined(kMsgNoArenaAttempts);
    return [&c, foe, ranked](Player& p, std::mt19937& rng) {
      FightResult f = fight(c.server, {heroStats(p.record, p.bag)}, {*foe},
                            ranked ? Side2::ArenaPlayer : Side2::FriendPlayer, rng);
      Gains g;
      if (ranked) {
        p.record["pvp"] = num(p.record, "pvp") - 1;
        long long honour = f.result == kSide1Won ? 10 : 2;
        addItemRecord(g.items, 7, honour);
        p.bag.add(7, honour);
        if (f.result == kSide1Won) {
          g.coins = 50 * std::max(1LL, num(p.record, "ulv"));
          p.record["ucoin"] = util::toNumber(util::field(p.record, "ucoin")) + g.coins;
        }
      }
      util::Json payload = fightPayload(f, g);
      payload["logid"] = storeLog(c, payload["log"]);
      return payload;
    };
  });
}

util::Json pvp(CommandContext& c) { return duel(c, "pvp", true); }
// The reply's type is "pvf", which differs from the command's name.
util::Json pvpFriend(CommandContext& c) { return duel(c, "pvf", false); }

// [tid]: a sky-tower floor; floors open one after another per difficulty.
util::Json pvt(CommandContext& c) {
  long long tid = util::toInt(util::at(c.params, 1));
  return specialBattle(c, "pvt", [&c, tid](Player&, std::optional<util::Json>& refused) {
    const util::Json& row = tables::row(c.server, "cfg_tower", "tid", tid);
    util::Json tower = util::parseOrDiscarded(c.state.data(c.uid, "tower").value_or("{}"));
    if (!tower.is_object()) tower = util::Json::object();
    // A tid holds the difficulty in its thousands and the floor in the rest: 2007 is floor 7 of
    // difficulty 2, and is allowed once floor 6 there has been won. The stored tower maps each
    // difficulty to the highest floor won.
    std::string difficulty = std::to_string(tid / 1000);
    long long best = util::toInt(util::field(tower, difficulty.c_str()));
    if (row.is_null())
      refused = declined(kMsgNoFloor);
    else if (tid % 1000 > best + 1)
      refused = declined(kMsgFloorLocked);
    const util::Json* floor = &row;  // a row of the tables, which outlive the command
    return [&c, floor, tid, tower, difficulty, best](Player& p, std::mt19937& rng) mutable {
      const util::Json& row = *floor;
      FightResult f =
          fight(c.server, {heroStats(p.record, p.bag)}, {towerBoss(c.server, row)}, Side2::Monsters, rng);
      Gains g;
      if (f.result == kSide1Won) {
        for (const char* k : {"item1", "item2", "item3"}) {
          long long id = num(row, k);
          if (id <= 0) continue;
          // Item 3 comes as ten per tower level, 50 for a tlv of 5, and other items singly.
          long long n = id == 3 ? 10 * std::max(1LL, num(row, "tlv")) : 1;
          if (id == 3)
            g.stones += n;
          else
            addItemRecord(g.items, id, n);
          p.bag.add(id, n);
        }
        // Winning a lower floor again must not pull the record down.
        if (tid % 1000 > best) tower[difficulty] = tid % 1000;
        c.state.setData(c.uid, "tower", tower.dump());
      }
      return fightPayload(f, g);
    };
  });
}

// Merges the stored part, which is level, failure and the day's counters, with the values worked
// out from the level. It stores nothing, so asking for the abyss record does not change it.
util::Json abyssState(CommandContext& c) {
  util::Json a = util::parseOrDiscarded(c.state.data(c.uid, "abyss").value_or("{}"));
  if (!a.is_object()) a = util::Json::object();
  util::Json record = c.state.player(c.uid).value_or(util::Json::object());
  // Works on a copy that is not saved; it only makes sure that day is today's, even if the stored
  // record has not been refreshed yet.
  refreshDaily(record, c.server);
  long long today = num(record, "day");
  // Only the attempts and the floors won today start again; the level reached and the failures on
  // it last beyond the day.
  if (num(a, "day") != today) {
    a["day"] = today;
    a["num"] = 0;
    a["addlevel"] = 0;
  }
  long long level = std::max(1LL, num(a, "level"));
  a["level"] = level;
  a["failure"] = num(a, "failure");
  a["bname"] = abyssBossName(level);
  a["picindex"] = abyssBossPicture(level);
  // The prizes for this floor: at level 5, 25 of item 3 or one item 101.
  a["items"] = util::Json::array({{{"itemid", 3}, {"count", 20 + level}}, {{"itemid", 101}, {"count", 1}}});
  // The last digit of the level picks the skill: level 5 gives "106", level 9 "110" and level 10
  // "101".
  a["skill"] = std::to_string(100 + (level % 10) + 1);
  return a;
}

// [0]: the next floor of the endless abyss.
util::Json pva(CommandContext& c) {
  return specialBattle(c, "pva", [&c](Player&, std::optional<util::Json>& refused) {
    util::Json a = abyssState(c);
    if (num(a, "num") >= kAbyssDailyAttempts || num(a, "addlevel") >= kAbyssDailyFloors)
      refused = declined(kMsgAbyssDone);
    return [&c, a](Player& p, std::mt19937& rng) mutable {
      long long level = num(a, "level");
      FightResult f = fight(c.server, {heroStats(p.record, p.bag)}, {abyssBoss(level, num(a, "failure"))},
                            Side2::Monsters, rng);
      Gains g;
      // An attempt counts whether it is won or lost.
      a["num"] = num(a, "num") + 1;
      if (f.result == kSide1Won) {
        const util::Json& pool = a["items"];
        const util::Json& prize = pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)];
        long long id = num(prize, "itemid"), n = num(prize, "count");
        if (id == 3)
          g.stones += n;
        else
          addItemRecord(g.items, id, n);
        p.bag.add(id, n);
        a["level"] = level + 1;
        a["addlevel"] = num(a, "addlevel") + 1;
        a["failure"] = 0;
      } else {
        // The failures on this floor are passed to abyssBoss on the next try; a win sets them back
        // to 0.
        a["failure"] = num(a, "failure") + 1;
      }
      // abyssState works these out again from the level, so only the rest is stored.
      for (const char* k : {"bname", "picindex", "items", "skill"}) a.erase(k);
      c.state.setData(c.uid, "abyss", a.dump());
      return fightPayload(f, g);
    };
  });
}

// [logid] -> [1, BattleLog] of a stored duel.
util::Json getMyCbLog(CommandContext& c) {
  long long id = util::toInt(util::at(c.params, 1));
  auto text = id > 0 ? c.state.data(0, "battlelog:" + std::to_string(id)) : std::nullopt;
  util::Json log = text ? util::parseOrDiscarded(*text) : util::Json();
  // One answer covers a bad number, an unknown log and stored text that is no longer an array.
  if (!log.is_array()) return declined(kMsgNoLog);
  return util::Json::array({1, log});
}

long long sweepCost(long long used) {
  // The first sweep of the day is free, the second and third cost 20 gems, the fourth to sixth 50,
  // the seventh to tenth 100, the next five 250 and later ones 400.
  return used < 1 ? 0 : used < 3 ? 20 : used < 6 ? 50 : used < 10 ? 100 : used < 15 ? 250 : 400;
}

// [mapid] -> [1, BattleReply "pvequick"] two hours of battles at once;
// [0, 1] no sweeps left today, [0, 2] not enough gems.
util::Json pvequick(CommandContext& c) {
  long long mid = util::toInt(util::at(c.params, 1));
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    if (auto refusal = stageRefusal(c, p, mid)) {
      result = *refusal;
      return;
    }
    // A sweep neither checks nor sets the wait between battles and leaves lastRequest alone, so it
    // can be used while a battle is still being played out. Its battles do count in the stage's
    // statistics.
    long long used = num(p.record, "pvequick");
    long long allowed = num(tables::vipRow(c.server, num(p.record, "vip")), "quickpve");
    long long cost = sweepCost(used);
    if (used >= allowed) {
      result = util::Json::array({0, 1});
      return;
    }
    if (util::toNumber(util::field(p.record, "ug")) < static_cast<double>(cost)) {
      result = util::Json::array({0, 2});
      return;
    }
    p.record["ug"] = util::toNumber(util::field(p.record, "ug")) - static_cast<double>(cost);
    p.record["pvequick"] = used + 1;
    BattleState b = loadBattle(c.state, c.uid);
    util::Json boxs = util::Json::array();
    std::string msg;
    util::Json report = battleReport(c, p, b, mid, kSweepSeconds, boxs, msg);
    util::Json payload = {{"type", "pvequick"},
                          {"log", report},
                          {"boxs", boxs},
                          {"stat", statsOf(b)},
                          {"nowmid", num(p.record, "umid")}};
    if (!msg.empty()) payload["msg"] = msg;
    savePlayerAndBag(c, p);
    saveBattle(c.state, c.uid, b);
    result = util::Json::array({1, payload});
  });
  return result;
}

// [stage] -> [1, BattleReply] the boss of a beaten stage swept at once (VIP).
util::Json pvbQuick(CommandContext& c) {
  long long mid = util::toInt(util::at(c.params, 1));
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    if (num(p.record, "vip") < 1) {
      result = declined(kMsgNotVip);
      return;
    }
    // Stages below umid have had their boss beaten, since only that win moves umid on.
    if (mid < 1 || mid >= num(p.record, "umid")) {
      result = declined(kMsgBossNotBeaten);
      return;
    }
    if (num(p.record, "pvb") <= 0) {
      result = declined(kMsgNoBossAttempts);
      return;
    }
    BattleState b = loadBattle(c.state, c.uid);
    std::mt19937 rng = battleRng(c, b);
    p.record["pvb"] = num(p.record, "pvb") - 1;
    FighterStats boss = stageBoss(c.server, mid);
    // No fight is simulated: the result is set to a win, and two empty sides stand in the log so
    // that it keeps its form.
    FightResult f;
    f.result = kSide1Won;
    f.fighters = util::Json::array({util::Json::array(), util::Json::array()});
    Gains g;
    winSpoils(c, p.record, p.bag, mid, 1, boss.level, 3, rng, g);
    savePlayerAndBag(c, p);
    // battleRng raised the battle number, which has to be stored even though no wait starts.
    saveBattle(c.state, c.uid, b);
    util::Json payload = fightPayload(f, g);
    payload["type"] = "pvb";
    payload["battletime"] = 0;
    payload["nowmid"] = num(p.record, "umid");
    result = util::Json::array({1, payload});
  });
  return result;
}

long long bossAttemptPrice(long long bought) {
  // The argument is the number bought so far: the first attempt costs 50 gems, the next two 100,
  // the next three 200, the next four 400 and any after that 800.
  return bought <= 0 ? 50 : bought <= 2 ? 100 : bought <= 5 ? 200 : bought <= 9 ? 400 : 800;
}

// {} -> [1, Uinfo] one more boss attempt for gems.
util::Json buyPvb(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    long long bought = num(p.record, "pvbbuy");
    long long limit = num(tables::vipRow(c.server, num(p.record, "vip")), "buypvb");
    long long price = bossAttemptPrice(bought);
    if (bought >= limit) {
      result = declined(kMsgNoPurchases);
      return;
    }
    if (util::toNumber(util::field(p.record, "ug")) < static_cast<double>(price)) {
      result = declined(kMsgNoGems);
      return;
    }
    p.record["ug"] = util::toNumber(util::field(p.record, "ug")) - static_cast<double>(price);
    p.record["pvbbuy"] = bought + 1;
    p.record["pvb"] = num(p.record, "pvb") + 1;
    // The bag and the combat power are untouched, so saving the record is enough.
    c.state.savePlayer(c.uid, p.record);
    result = util::Json::array({1, makeUinfo(p.record, c.server)});
  });
  return result;
}

// {} -> [1, {umid, nowmid, pvb, pvbbuy, maps: [{mid, mname, open, beaten}]}]; the client reads the code.
util::Json getMapAllInfo(CommandContext& c) {
  Player p = loadHero(c);
  long long umid = num(p.record, "umid");
  util::Json maps = util::Json::array();
  // Lists only the stages open to the player; those below umid are marked as beaten.
  for (long long mid = 1; mid <= std::min(umid, tables::stageCount(c.server)); ++mid)
    maps.push_back(
        {{"mid", mid}, {"mname", tables::stageName(c.server, mid)}, {"beaten", mid < umid ? 1 : 0}});
  return util::Json::array({1,
                            {{"umid", umid},
                             {"nowmid", num(p.record, "nowmid")},
                             {"pvb", num(p.record, "pvb")},
                             {"pvbbuy", num(p.record, "pvbbuy")},
                             {"maps", maps}}});
}

// [grade] or [grade, jobFlag] -> [1]: dropped pieces below the grade are sold at once.
util::Json setAutoSell(CommandContext& c) {
  const util::Json& gradeV = util::at(c.params, 1);
  long long grade = util::toInt(gradeV);
  // Without this check a missing grade could be read as a number and change the setting.
  if (!gradeV.is_number() && !gradeV.is_string()) return declined(kMsgBadGrade);
  if (grade < 0 || grade > 4) return declined(kMsgBadGrade);
  const util::Json& jobV = util::at(c.params, 2);
  bool ok = c.state.updatePlayer(c.uid, [&](util::Json& r) {
    // winSpoils sells grades below this value: 0 keeps everything while there is room, 4 keeps
    // only the top grade.
    r["sellstar"] = grade;
    // Without the second parameter the stored selljob stays as it was.
    if (jobV.is_number() || jobV.is_string()) r["selljob"] = util::toInt(jobV) != 0 ? 1 : 0;
  });
  if (!ok) throw CommandRefused("캐릭터 정보를 찾을 수 없습니다.");
  return util::Json::array({1});
}

}  // namespace

void registerBattleCommands(Dispatcher& d) {
  d.add("pve", pve);
  d.add("pvb", pvb);
  d.add("pvp", pvp);
  d.add("pvt", pvt);
  d.add("pvpFriend", pvpFriend);
  d.add("pva", pva);
  d.add("getMyCbLog", getMyCbLog);
  d.add("pvequick", pvequick);
  d.add("pvbQuick", pvbQuick);
  d.add("buyPvb", buyPvb);
  d.add("getMapAllInfo", getMapAllInfo);
  d.add("setAutoSell", setAutoSell);
}

// The abyss record the arena commands report ("getMyPvaInfo").
util::Json abyssInfo(CommandContext& c) { return abyssState(c); }

}  // namespace devserver
