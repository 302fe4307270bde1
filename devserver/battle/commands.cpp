// Stage battle commands: the automatic battles on a stage ("pve") with the
// offline report after a pause, the stage boss ("pvb"), the sweep
// ("pvequick"), the boss sweep and purchases ("pvbQuick", "buyPvb"), the
// stage map ("getMapAllInfo") and the automatic sale ("setAutoSell"). The
// fights are simulated here and their gains credited in the stored state
// before the answer leaves (battle_rules.*), so the client only mirrors what
// the server already holds.
#include <algorithm>
#include <map>
#include <optional>

#include "devserver/daily_tasks.h"
#include "devserver/battle_rules.h"
#include "devserver/battle_sim.h"
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/hero/progression.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/log.h"

namespace devserver {
namespace {

const char* const kMsgClosedStage = "아직 열리지 않은 지역입니다.";
const char* const kMsgNoBossAttempts = "금일 BOSS 도전 횟수를 이미 소진하였습니다";
const char* const kMsgNoGems = "젬이 부족합니다.";
const char* const kMsgNoPurchases = "금일 BOSS 도전 횟수 구매 한도에 도달하였습니다.";
const char* const kMsgNotVip = "VIP1 이상만 BOSS 소탕을 할 수 있습니다.";
const char* const kMsgBossNotBeaten = "아직 BOSS를 처치하지 않은 지역입니다.";
const char* const kMsgBadGrade = "잘못된 설정입니다.";
const char* const kMsgBagFull = "가방이 가득 차서 장비 %d개를 자동 판매했습니다.";

constexpr long long kRestAfterReport = 5;           // the client rests 5 s after an offline report
// Longer absences are cut to this before the report runs: 10 hours away (36000 s) are paid as
// 28800 s.
constexpr long long kMaxOfflineSeconds = 8 * 3600;  // the longest time an offline report covers
// Bounds the work of one request. Each battle uses up its 3 s of rest on top of the fight, so
// without the cap 28800 s of very short fights could mean close to 9600 simulations in one
// transaction.
constexpr int kMaxReportBattles = 2000;
constexpr long long kSweepSeconds = 7200;

// A player with no battle request yet has `lastRequest` 0 and doesn't count as away, so a first
// battle is fought normally. The gap must exceed the limit: with `offlineMinutes` at 10, 600 s is
// still a pause and 601 s brings the report. pve has to ask this before tooSoon, which overwrites
// `lastRequest`.
bool awayTooLong(const CommandContext& c, const BattleState& b) {
  long long now = c.server.nowSeconds();
  return b.lastRequest > 0 &&
         static_cast<double>(now - b.lastRequest) > c.server.options.offlineMinutes * 60.0;
}

using Worn = std::map<long long, double>;

// One stage battle fought and credited; returns the fight and its gains.
// `worn`: the hero's worn totals, which a battle leaves as they are (its drops
// go into the bag unworn), so a run of battles sums them once.
std::pair<FightResult, Gains> stageBattle(CommandContext& c, Player& p, BattleState& b, long long mid,
                                          const Worn& worn, bool inReport = false) {
  // One generator serves the monsters, the fight and the spoils in this order. With a battle seed
  // set, adding or moving a draw changes what is rolled after it.
  std::mt19937 rng = battleRng(c, b);
  std::vector<FighterStats> foes = stageMonsters(c.server, mid, rng);
  FightResult f = fight(c.server, {heroStats(p.record, p.bag, worn)}, foes, Side2::Monsters, rng);
  // A fight that isn't won leaves the gains at zero, yet countStats still records it with its
  // time, so the win rate and hourly figures include defeats.
  Gains g;
  if (f.result == kSide1Won)
    winSpoils(c, p.record, p.bag, mid, static_cast<int>(foes.size()),
              tables::stageMonsterLevel(c.server, mid), 1, rng, g, inReport);
  countStats(b, mid, f.result == kSide1Won, static_cast<int>(foes.size()), f.ticks + kRestAfterBattle, g);
  return {f, g};
}

// Many stage battles at once, for the offline report and the sweep: an OfflineReport.
util::Json battleReport(CommandContext& c, Player& p, BattleState& b, long long mid, long long seconds,
                        const Worn& worn, util::Json& boxs, std::string& msg) {
  // Taken before the loop, because winSpoils rewrites `ulv` after a win and the report shows both
  // levels.
  long long oldlv = std::max(1LL, num(p.record, "ulv"));
  Gains all;
  long long fought = 0, won = 0, spent = 0;
  util::Json equips = util::Json::array();
  // Time is checked before a battle and not after, so the last one may run past the end: with 15 s
  // battles, 100 s give seven battles and 105 s spent. Losses use up time too.
  while (spent < seconds && fought < kMaxReportBattles) {
    auto [f, g] = stageBattle(c, p, b, mid, worn, true);
    ++fought;
    if (f.result == kSide1Won) ++won;
    spent += f.ticks + kRestAfterBattle;
    all.exp += g.exp;
    all.coins += g.coins;
    all.stones += g.stones;
    all.medal += g.medal;
    all.overflow += g.overflow;
    for (const util::Json& r : g.items) addItemRecord(all.items, num(r, "itemid"), num(r, "count"));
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
  // Only pieces sold for lack of room raise the message; those sold by the player's grade setting
  // stay silent.
  if (all.overflow > 0) {
    msg = kMsgBagFull;
    // replace throws when find comes back empty, so kMsgBagFull must keep its "%d".
    msg.replace(msg.find("%d"), 2, std::to_string(all.overflow));
  }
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

// `umid` is the newest stage the player has opened, and the table's count bounds it should the
// record be ahead of the table. With `umid` 7 in a longer table, stages 1 to 7 pass while 0 and 8
// are refused.
bool stageOpen(const CommandContext& c, const util::Json& record, long long mid) {
  return mid >= 1 && mid <= num(record, "umid") && mid <= tables::stageCount(c.server);
}

// The fight and its gains are moved into the reply's log: they are not used after.
util::Json reply(const std::string& type, FightResult&& f, Gains&& g, long long battletime,
                 const util::Json& record, const BattleState& b) {
  const long long box = g.box, boxitem = g.boxitem, boxcount = g.boxcount;
  util::Json log = battleLog(std::move(f), std::move(g));
  return {{"type", type},       {"log", std::move(log)},   {"battletime", battletime}, {"stat", statsOf(b)},
          {"box", box},         {"boxitem", boxitem},       {"boxcount", boxcount},     {"nowmid", num(record, "umid")}};
}

// Why a stage battle or sweep of `mid` is refused: no hero yet, or a stage not open.
std::optional<util::Json> stageRefusal(CommandContext& c, const Player& p, long long mid) {
  // `ujob` 0 marks a record without a hero. It is checked first so that such a player is told to
  // create one and not that the stage is closed.
  if (num(p.record, "ujob") == 0) return declined(kMsgNoHero);
  if (!stageOpen(c, p.record, mid)) return declined(kMsgClosedStage);
  return std::nullopt;
}

// [mapid] -> [1, BattleReply] (a stage battle, or the offline report after a
// pause), [2, seconds] too soon, [0, message] refused.
util::Json pve(CommandContext& c) {
  long long mid = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    if (auto refusal = stageRefusal(c, p, mid)) {
      result = *refusal;
      return;
    }
    BattleState b = loadBattle(c.state, c.uid);
    long long now = c.server.nowSeconds();
    if (awayTooLong(c, b)) {
      long long away = std::min(now - b.lastRequest, kMaxOfflineSeconds);
      util::Json boxs = util::Json::array();
      std::string msg;
      const Worn worn = heroWornProps(c.state, c.uid, p.bag);
      util::Json report = battleReport(c, p, b, mid, away, worn, boxs, msg);
      // tooSoon isn't called on this path, so the request is marked here. Otherwise the next
      // request would see the same old gap and pay the absence again.
      b.lastRequest = now;
      b.nextAt = now + kRestAfterReport;
      // `nowmid` in the answer carries the record's `umid`, while the record's own `nowmid` is set
      // to the stage being fought.
      util::Json payload = {{"type", "rework"},
                            {"log", report},
                            {"boxs", boxs},
                            {"stat", statsOf(b)},
                            {"nowmid", num(p.record, "umid")}};
      if (!msg.empty()) payload["msg"] = msg;
      p.record["nowmid"] = mid;
      savePlayerAndBag(c, p, &worn);
      saveBattle(c.state, c.uid, b);
      util::logLine("devserver: offline report for " + std::to_string(c.uid) + ": " + std::to_string(away) +
                    " s");
      result = util::Json::array({1, payload});
      return;
    }
    if (auto wait = tooSoon(c, b)) {
      // Saved even though no battle took place, because tooSoon moved `lastRequest`. A client that
      // keeps asking during its rest then isn't taken for an absent player.
      saveBattle(c.state, c.uid, b);
      result = *wait;
      return;
    }
    const Worn worn = heroWornProps(c.state, c.uid, p.bag);
    auto [f, g] = stageBattle(c, p, b, mid, worn);
    // Read before `f` is moved into the reply. A fight of 12 ticks blocks the next one for 15 s,
    // so a request 10 s later gets [2, 5].
    long long battletime = f.ticks + kRestAfterBattle;
    b.nextAt = now + battletime;
    p.record["nowmid"] = mid;
    savePlayerAndBag(c, p, &worn);
    saveBattle(c.state, c.uid, b);
    countDailyTask(c, task::kBattles);
    result = util::Json::array({1, reply("pve", std::move(f), std::move(g), battletime, p.record, b)});
  });
  return result;
}

// [mapid]: the stage boss; a win on the newest stage opens the next one.
util::Json pvb(CommandContext& c) {
  long long mid = c.args.whole(1);
  return specialBattle(c, "pvb", [&](Player& p, std::optional<util::Json>& refused) {
    if (!stageOpen(c, p.record, mid))
      refused = declined(kMsgClosedStage);
    else if (num(p.record, "pvb") <= 0)
      refused = declined(kMsgNoBossAttempts);
    return [&c, mid](Player& p, std::mt19937& rng) {
      // The attempt is paid inside the fight, which specialBattle runs after the rest rule, so a
      // "too soon" answer costs nothing. A lost fight still uses it up.
      p.record["pvb"] = num(p.record, "pvb") - 1;
      FightResult f =
          fight(c.server, {heroStats(p.record, p.bag)}, {stageBoss(c.server, mid)}, Side2::Monsters, rng);
      Gains g;
      if (f.result == kSide1Won) {
        // The boss counts as one foe two levels above the stage's monsters, at triple scale. On a
        // stage of level 10 that is level 12: (10 + 60) * 3 = 210 experience and (20 + 96) * 3 =
        // 348 coins.
        winSpoils(c, p.record, p.bag, mid, 1, tables::stageMonsterLevel(c.server, mid) + 2, 3, rng, g);
        // A boss of a region of level 80 or more counts toward the first advancement mission.
        if (tables::stageMonsterLevel(c.server, mid) > 80) countSeniorMission(p.record, 1, 1);
        // Beating an older stage's boss again opens nothing, and on the last stage `umid` stays
        // put. specialBattle reads `umid` after the fight, so the answer already names the new
        // stage.
        if (mid == num(p.record, "umid") && mid < tables::stageCount(c.server)) {
          p.record["umid"] = mid + 1;
          p.record["nowmid"] = mid + 1;
        }
      }
      return fightPayload(f, g);
    };
  });
}

// Price of the next sweep by the number already used: the first is free, the 2nd and 3rd cost 20,
// the 4th to 6th 50, the 7th to 10th 100, the 11th to 15th 250, later ones 400. Six sweeps thus
// cost 0 + 20 + 20 + 50 + 50 + 50 = 190 gems.
long long sweepCost(long long used) {
  return used < 1 ? 0 : used < 3 ? 20 : used < 6 ? 50 : used < 10 ? 100 : used < 15 ? 250 : 400;
}

// [mapid] -> [1, BattleReply "pvequick"] two hours of battles at once;
// [0, 1] no sweeps left today, [0, 2] not enough gems.
util::Json pvequick(CommandContext& c) {
  long long mid = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    if (auto refusal = stageRefusal(c, p, mid)) {
      result = *refusal;
      return;
    }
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
    spendGems(p.record, cost, c.server);
    p.record["pvequick"] = used + 1;
    // The sweep neither obeys nor starts a rest: `nextAt` and `lastRequest` stay as loaded. The
    // state is still needed for the battle count behind the seeds and for the stage statistics.
    BattleState b = loadBattle(c.state, c.uid);
    util::Json boxs = util::Json::array();
    std::string msg;
    const Worn worn = heroWornProps(c.state, c.uid, p.bag);
    util::Json report = battleReport(c, p, b, mid, kSweepSeconds, worn, boxs, msg);
    util::Json payload = {{"type", "pvequick"},
                          {"log", report},
                          {"boxs", boxs},
                          {"stat", statsOf(b)},
                          {"nowmid", num(p.record, "umid")}};
    if (!msg.empty()) payload["msg"] = msg;
    savePlayerAndBag(c, p, &worn);
    saveBattle(c.state, c.uid, b);
    result = util::Json::array({1, payload});
  });
  return result;
}

// [stage] -> [1, BattleReply] the boss of a beaten stage swept at once (VIP).
util::Json pvbQuick(CommandContext& c) {
  long long mid = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    if (num(p.record, "vip") < 1) {
      result = declined(kMsgNotVip);
      return;
    }
    // Strictly below `umid`, since `umid` moves on only when its stage's boss falls: with `umid`
    // 5, bosses 1 to 4 can be swept.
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
    FightResult f;
    // No fight is simulated; a won result with two empty fighter lists gives the log its usual
    // shape.
    f.result = kSide1Won;
    f.fighters = util::Json::array({util::Json::array(), util::Json::array()});
    Gains g;
    winSpoils(c, p.record, p.bag, mid, 1, boss.level, 3, rng, g);
    if (tables::stageMonsterLevel(c.server, mid) > 80) countSeniorMission(p.record, 1, 1);
    savePlayerAndBag(c, p);
    saveBattle(c.state, c.uid, b);
    util::Json payload = fightPayload(f, g);
    payload["type"] = "pvb";
    // Replaces the rest that fightPayload worked out, as there is no replay to wait for; `nextAt`
    // isn't touched either.
    payload["battletime"] = 0;
    payload["nowmid"] = num(p.record, "umid");
    result = util::Json::array({1, payload});
  });
  return result;
}

// Price by attempts already bought: 50 for the first, 100 for the 2nd and 3rd, 200 up to the 6th,
// 400 up to the 10th, then 800. The first three together cost 250 gems.
long long bossAttemptPrice(long long bought) {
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
    spendGems(p.record, price, c.server);
    p.record["pvbbuy"] = bought + 1;
    p.record["pvb"] = num(p.record, "pvb") + 1;
    // The bag and worn set are unchanged here, so the record alone is saved and the combat power
    // isn't worked out again.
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
  // The newest stage is listed with `beaten` 0 and earlier ones with 1, so `umid` 3 gives 1, 1, 0.
  // Stages beyond it are left out altogether.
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
  long long grade = c.args.whole(1);
  // winSpoils sells pieces strictly below the stored grade, so 0 sells nothing by grade and 4
  // still keeps the top grade while the bag has room.
  if (grade < 0 || grade > 4) return declined(kMsgBadGrade);
  bool ok = c.state.updatePlayer(c.uid, [&](util::Json& r) {
    r["sellstar"] = grade;
    // Without the second argument the stored flag stays as it was.
    if (c.args.has(2)) r["selljob"] = c.args.whole(2) != 0 ? 1 : 0;
  });
  if (!ok) throw CommandRefused("캐릭터 정보를 찾을 수 없습니다.");
  return util::Json::array({1});
}

}  // namespace

void registerBattleCommands(CommandGroup& g) {
  const util::Json closedStage = declined(kMsgClosedStage);
  // Registered without countingTask: pve counts its daily task itself, and only after a real
  // fight, not for a wait or an offline report.
  g.add({"pve", pve, {whole("stage")},
         "[1, BattleReply type \"pve\"]; [1, {type \"rework\", log OfflineReport, boxs, msg?, stat, nowmid}] "
         "after a pause; [2, seconds] too soon; [0, message] for a stage not opened or no hero",
         closedStage});
  g.add({"pvb", countingTask(task::kStageBoss, pvb), {whole("stage")},
         "[1, BattleReply \"pvb\"] against the stage boss (one `pvb` attempt); a win on the newest stage opens "
         "the next (`umid`, `nowmid`); [0, message] without attempts",
         closedStage});
  g.add({"pvequick", countingTask(task::kSweep, pvequick), {whole("stage")},
         "[1, {type \"pvequick\", log OfflineReport of 7200 s, boxs, msg?, stat}]; [0, 1] no sweeps left today "
         "(`quickpve` of the VIP row), [0, 2] not enough gems (0, 20, 50, 100, 250, 400 by sweeps used)",
         closedStage});
  // Shares kStageBoss with pvb, so a swept boss and a fought one go toward the same daily task.
  g.add({"pvbQuick", countingTask(task::kStageBoss, pvbQuick), {whole("stage")},
         "[1, BattleReply with a won boss log (no turns) and its chest]: VIP 1+, a stage below `umid`, one `pvb` "
         "attempt",
         declined(kMsgBossNotBeaten)});
  g.add({"buyPvb", buyPvb, {},
         "[1, Uinfo]: one boss attempt for 50/100/200/400/800 gems by purchases today, up to `buypvb` of the VIP "
         "row"});
  g.add({"getMapAllInfo", getMapAllInfo, {}, "[1, {umid, nowmid, pvb, pvbbuy, maps: [{mid, mname, beaten}]}]"});
  g.add({"setAutoSell", setAutoSell, {whole("grade"), optional(whole("job flag"))},
         "[1]; `sellstar` (and `selljob` when given) stored; [0, message] for a grade not 0-4",
         declined(kMsgBadGrade)});
}

}  // namespace devserver
