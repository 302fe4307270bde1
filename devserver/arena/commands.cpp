// Competition commands: the arena duel ("pvp") and the friend duel
// ("pvpFriend"), whose logs are stored for replay ("getMyCbLog"), the sky
// tower ("pvt", its opening "getSysPvtOpen") and the endless abyss ("pva",
// its record "getMyPvaInfo"). The fights go through the battle frame every
// battle shares (battle_rules.*), so they wait, count and credit like the
// stage battles.
#include <algorithm>
#include <optional>

#include "devserver/daily_tasks.h"
#include "devserver/arena/arena_state.h"
#include "devserver/arena/seasons.h"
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
#include "devserver/social/social_state.h"
#include "devserver/state.h"
#include "util/field_table.h"

namespace devserver {
namespace {

const char* const kMsgNoArenaAttempts = "금일 아레나 도전 횟수를 모두 사용하였습니다.";
const char* const kMsgNoOpponent = "상대를 찾을 수 없습니다.";
const char* const kMsgNoFloor = "하늘성 층 정보를 찾을 수 없습니다.";
const char* const kMsgFloorLocked = "아직 도전할 수 없는 층입니다.";
const char* const kMsgArenaWait = "도전 시간 대기 중입니다.";
const char* const kMsgTowerWait = "하늘성 대기 시간 중입니다.";
const char* const kMsgTowerDone = "금일은 이미 도전하셨습니다.";
const char* const kMsgAbyssFloors = "매일 최대 위로 3층까지 도전 가능";

constexpr long long kAbyssDailyAttempts = 3;
constexpr long long kAbyssDailyFloors = 3;
constexpr long long kAbyssCost[5] = {30, 80, 150, 250, 400};  // gems of the paid attempts

long long storeLog(CommandContext& c, const util::Json& log) {
  long long id = 1;
  if (auto t = c.state.data(0, "nextLogId")) id = std::max(1LL, util::toInt(util::Json(*t)));
  c.state.setData(0, "nextLogId", std::to_string(id + 1));
  c.state.setData(0, "battlelog:" + std::to_string(id), log.dump());
  return id;
}

util::Json duel(CommandContext& c, const std::string& type, bool ranked) {
  long long other = c.args.whole(1);
  return specialBattle(c, type, [&c, other, ranked](Player& p, std::optional<util::Json>& refused) {
    std::optional<FighterStats> foe = arenaFighter(c, other);
    if (!foe)
      refused = declined(kMsgNoOpponent);
    else if (ranked && arenaWaitLeft(c) > 0)
      refused = declined(kMsgArenaWait);
    else if (ranked && num(p.record, "pvp") <= 0)
      refused = declined(kMsgNoArenaAttempts);
    return [&c, foe, ranked, other](Player& p, std::mt19937& rng) {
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
          // A win over a better place takes that place.
          std::vector<long long> ladder = loadLadder(c.state);
          const long long mine = placeOf(ladder, c.uid), theirs = placeOf(ladder, other);
          if (mine > 0 && theirs > 0 && theirs < mine) std::swap(ladder[mine - 1], ladder[theirs - 1]);
          saveLadder(c.state, ladder);
        }
        startArenaWait(c);
      }
      util::Json payload = fightPayload(f, g);
      payload["logid"] = storeLog(c, payload["log"]);
      return payload;
    };
  });
}

util::Json pvp(CommandContext& c) { return duel(c, "pvp", true); }
// The friend list shows the day's duel with that friend as fought, with its log.
util::Json pvpFriend(CommandContext& c) {
  util::Json r = duel(c, "pvf", false);
  if (r.is_array() && util::toInt(util::at(r, 1)) == 1)
    recordFriendDuel(c, c.args.whole(1), util::toInt(util::field(util::at(r, 2), "logid")));
  return r;
}

// [tid]: a sky-tower floor; floors open one after another per difficulty,
// each may be beaten once a day, and a lost fight starts a wait.
util::Json pvt(CommandContext& c) {
  long long tid = c.args.whole(1);
  return specialBattle(c, "pvt", [&c, tid](Player&, std::optional<util::Json>& refused) {
    const util::Json& row = tables::row(c.server, "cfg_tower", "tid", tid);
    util::Json best = towerBest(c);
    TowerDay day = loadTowerDay(c);
    const long long d = tid / 1000;
    if (row.is_null())
      refused = declined(kMsgNoFloor);
    else if (d > openDifficulties(best) || tid > maxTid(best, d))
      refused = declined(kMsgFloorLocked);
    else if (std::find(day.tids.begin(), day.tids.end(), tid) != day.tids.end())
      refused = declined(kMsgTowerDone);
    else if (day.waitUntil > c.server.nowSeconds())
      refused = declined(kMsgTowerWait);
    const util::Json* floor = &row;  // a row of the tables, which outlive the command
    return [&c, floor, tid, best, day, d](Player& p, std::mt19937& rng) mutable {
      const util::Json& row = *floor;
      FightResult f =
          fight(c.server, {heroStats(p.record, p.bag)}, {towerBoss(c.server, row)}, Side2::Monsters, rng);
      Gains g;
      if (f.result == kSide1Won) {
        for (const char* k : {"item1", "item2", "item3"}) {
          long long id = num(row, k);
          if (id <= 0) continue;
          long long n = id == 3 ? 10 * std::max(1LL, num(row, "tlv")) : 1;
          if (id == 3)
            g.stones += n;
          else
            addItemRecord(g.items, id, n);
          p.bag.add(id, n);
        }
        if (tid % 1000 > bestFloor(best, d)) best[std::to_string(d)] = tid % 1000;
        // The hard difficulty's last floor counts toward the third advancement mission.
        if (d == 2 && tables::row(c.server, "cfg_tower", "tid", tid + 1).is_null())
          countSeniorMission(p.record, 3, 1);
        c.state.setData(c.uid, "tower", best.dump());
        day.tids.push_back(tid);
        // The first hero to beat a floor holds it.
        util::Json holders = util::parseOrDiscarded(c.state.data(0, "towerholders").value_or("{}"));
        if (!holders.is_object()) holders = util::Json::object();
        const std::string key = std::to_string(tid);
        if (!holders.contains(key)) holders[key] = util::toText(util::field(p.record, "uname"));
        c.state.setData(0, "towerholders", holders.dump());
      } else {
        day.waitUntil = c.server.nowSeconds() + kTowerWait;
      }
      saveTowerDay(c, day);
      return fightPayload(f, g);
    };
  });
}

// The player's endless abyss (player_data "abyss"): the floor reached, the
// failures on it, and today's attempts and floors.
struct Abyss {
  long long day = 0, num = 0, addlevel = 0, level = 1, failure = 0;
};

const util::FieldTable<Abyss>& abyssFields() {
  static const auto t = util::FieldTable<Abyss>()
                            .field("day", &Abyss::day)
                            .field("num", &Abyss::num)
                            .field("addlevel", &Abyss::addlevel)
                            .field("level", &Abyss::level)
                            .field("failure", &Abyss::failure);
  return t;
}

// The record as of today: a new server day gives the attempts and floors back.
Abyss loadAbyss(CommandContext& c) {
  Abyss a = abyssFields().read(util::parseOrDiscarded(c.state.data(c.uid, "abyss").value_or("{}")));
  util::Json record = c.state.player(c.uid).value_or(util::Json::object());
  refreshDaily(record, c.server);
  long long today = num(record, "day");
  if (a.day != today) {
    a.day = today;
    a.num = 0;
    a.addlevel = 0;
  }
  a.level = std::max(1LL, a.level);
  return a;
}

// What a floor's win may give: one of these, at random.
util::Json abyssPrizes(long long level) {
  return util::Json::array({{{"itemid", 3}, {"count", 20 + level}}, {{"itemid", 101}, {"count", 1}}});
}

// The record as "getMyPvaInfo" shows it, with the floor's boss and prizes.
util::Json abyssInfo(const Abyss& a) {
  util::Json info = abyssFields().write(a);
  info["bname"] = abyssBossName(a.level);
  info["picindex"] = abyssBossPicture(a.level);
  info["items"] = abyssPrizes(a.level);
  info["skill"] = std::to_string(100 + (a.level % 10) + 1);
  return info;
}

// [0]: the next floor of the endless abyss.
util::Json pva(CommandContext& c) {
  return specialBattle(c, "pva", [&c](Player& p, std::optional<util::Json>& refused) {
    Abyss a = loadAbyss(c);
    const long long price =
        a.num >= kAbyssDailyAttempts ? kAbyssCost[std::min<long long>(a.num - kAbyssDailyAttempts, 4)] : 0;
    if (a.addlevel >= kAbyssDailyFloors)
      refused = declined(kMsgAbyssFloors);
    else if (num(p.record, "ug") < price)
      refused = declined(kMsgNoGems);
    return [&c, a, price](Player& p, std::mt19937& rng) mutable {
      // Attempts after the three free ones of the day are paid in gems.
      spendGems(p.record, price, c.server);
      FightResult f = fight(c.server, {heroStats(p.record, p.bag)}, {abyssBoss(a.level, a.failure)},
                            Side2::Monsters, rng);
      Gains g;
      ++a.num;
      if (f.result == kSide1Won) {
        util::Json pool = abyssPrizes(a.level);
        const util::Json& prize = pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(rng)];
        long long id = num(prize, "itemid"), n = num(prize, "count");
        if (id == 3)
          g.stones += n;
        else
          addItemRecord(g.items, id, n);
        p.bag.add(id, n);
        ++a.level;
        ++a.addlevel;
        a.failure = 0;
      } else {
        ++a.failure;
      }
      c.state.setData(c.uid, "abyss", abyssFields().write(a).dump());
      return fightPayload(f, g);
    };
  });
}

// [logid] -> [1, BattleLog] of a stored duel.
util::Json getMyCbLog(CommandContext& c) {
  long long id = c.args.whole(1);
  auto text = id > 0 ? c.state.data(0, "battlelog:" + std::to_string(id)) : std::nullopt;
  util::Json log = text ? util::parseOrDiscarded(*text) : util::Json();
  if (!log.is_array()) return declined(kMsgNoLog);
  return util::Json::array({1, log});
}

// {} -> [1, highest open difficulty, the text for a closed one]
util::Json getSysPvtOpen(CommandContext& c) {
  return util::Json::array({1, openDifficulties(towerBest(c)), "이전 난이도의 10층을 돌파해야 합니다."});
}

// {} -> [1, rows {ulv, uname, ujob, senior, level}, own rank]: the deepest floors reached.
util::Json getPvaRank(CommandContext& c) {
  std::vector<std::pair<long long, util::Json>> rows;
  for (const auto& r : allHeroes(c.state)) {
    const long long uid = num(r, "uid");
    Abyss a = abyssFields().read(util::parseOrDiscarded(c.state.data(uid, "abyss").value_or("{}")));
    rows.push_back({uid,
                    {{"ulv", num(r, "ulv")},
                     {"uname", util::toText(util::field(r, "uname"))},
                     {"ujob", num(r, "ujob")},
                     {"senior", num(r, "senior")},
                     {"level", std::max(1LL, a.level)}}});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return num(a.second, "level") > num(b.second, "level");
  });
  util::Json list = util::Json::array();
  long long own = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].first == c.uid) own = static_cast<long long>(i + 1);
    if (i < 20) list.push_back(rows[i].second);
  }
  return util::Json::array({1, list, own});
}

// {} -> [1, the abyss record {level, bname, picindex, failure, items, skill, num, addlevel}]
util::Json getMyPvaInfo(CommandContext& c) { return util::Json::array({1, abyssInfo(loadAbyss(c))}); }

}  // namespace

void registerArenaCommands(CommandGroup& g) {
  registerCrossBattleCommands(g);
  registerGvgCommands(g);
  registerInfluenceCommands(g);
  const util::Json noOpponent = declined(kMsgNoOpponent);
  g.add({"pvp",
         countingTask(task::kArena, pvp),
         {whole("uid")},
         "[1, BattleReply \"pvp\" with `logid`] against that hero (one `pvp` attempt; honour item 7 and "
         "coins for "
         "a win)",
         noOpponent});
  g.add({"pvpFriend",
         pvpFriend,
         {whole("uid")},
         "[1, BattleReply \"pvf\" with `logid`]; no cost, no gain",
         noOpponent});
  g.add({"getMyCbLog",
         getMyCbLog,
         {whole("logid")},
         "[1, BattleLog] of a stored duel; [0, message] for an unknown id",
         declined(kMsgNoLog)});
  g.add({"pvt",
         countingTask(task::kTower, pvt),
         {whole("tid")},
         "[1, BattleReply \"pvt\"] against the `cfg_tower` floor; floors open one after another per "
         "difficulty; "
         "a win gives the floor's items",
         declined(kMsgNoFloor)});
  g.add({"getSysPvtOpen", getSysPvtOpen, {}, "[1, highest open tower difficulty, text for a closed one]"});
  g.add({"pva",
         pva,
         {optional(whole("zero"))},
         "[1, BattleReply \"pva\"] against the abyss floor's boss (3 free attempts, then 30/80/150/250/400 "
         "gems; 3 "
         "floors a day; 3 % weaker per failure)"});
  g.add({"getPvaRank",
         getPvaRank,
         {},
         "[1, the first 20 by abyss floor {ulv, uname, ujob, senior, level}, own rank]"});
  registerLadderCommands(g);
  registerTowerCommands(g);
  g.add({"getMyPvaInfo",
         getMyPvaInfo,
         {},
         "[1, {level, bname, picindex, failure, items, skill, num, addlevel}]"});
}

}  // namespace devserver
