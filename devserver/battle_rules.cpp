/*
 * Carries a battle request from the stored player to the stored result. A caller loads the hero
 * and the battle state, lets tooSoon check the rest, takes a generator from battleRng, fights, and
 * on a win lets winSpoils credit record and bag; specialBattle runs this sequence for battles that
 * supply only their checks and their fight. The changes stay in memory until savePlayerAndBag and
 * saveBattle write them, so a path without those calls loses the spoils, the battle count and the
 * rest. `Gains` keeps the account of what was credited, and battleLog turns it into the answer.
 */
#include "devserver/battle_rules.h"
#include "devserver/seed_words.h"

#include <algorithm>

#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/game_tables.h"
#include "devserver/inventory.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "util/field_table.h"
#include "util/log.h"

namespace devserver {

const char* const kMsgNoHero = "캐릭터를 먼저 만들어주세요.";

namespace {

const char* const kMsgNoPlayerRecord = "캐릭터 정보를 찾을 수 없습니다.";


// Loading and saving both go through this table, so a BattleState member without a row here is
// back at its default on the next request. Renaming a quoted key loses the values stored under it.
const util::FieldTable<BattleState>& battleFields() {
  static const auto t = util::FieldTable<BattleState>()
                            .field("nextAt", &BattleState::nextAt)
                            .field("lastRequest", &BattleState::lastRequest)
                            .field("count", &BattleState::count)
                            .field("statMid", &BattleState::statMid)
                            .field("fights", &BattleState::fights)
                            .field("wins", &BattleState::wins)
                            .field("coins", &BattleState::coins)
                            .field("exp", &BattleState::exp)
                            .field("drops", &BattleState::drops)
                            .field("monsters", &BattleState::monsters)
                            .field("seconds", &BattleState::seconds);
  return t;
}

// Grades 0 to 4 fall at 50, 30, 14, 5 and 1 percent: a roll of 80 is grade 1, 81 is grade 2 and
// only 100 is grade 4.
int rollGrade(std::mt19937& rng) {
  int r = std::uniform_int_distribution<int>(1, 100)(rng);
  return r <= 50 ? 0 : r <= 80 ? 1 : r <= 94 ? 2 : r <= 99 ? 3 : 4;
}

}  // namespace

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
  return battleFields().read(j);
}

void saveBattle(State& st, long long uid, const BattleState& b) {
  st.setData(uid, "battle", battleFields().write(b).dump());
}

std::mt19937 battleRng(CommandContext& c, BattleState& b) {
  // Raised before use, so the first battle is number 1. The caller must save `b`, or the next
  // seeded battle repeats this one's rolls.
  ++b.count;
  if (!c.server.options.battleSeed) return std::mt19937(c.rng());
  SeedWords seq{*c.server.options.battleSeed, static_cast<std::uint32_t>(c.uid),
                static_cast<std::uint32_t>(b.count)};
  return std::mt19937(seq);
}

void addItemRecord(util::Json& list, long long id, long long n) {
  for (util::Json& r : list)
    if (num(r, "itemid") == id) {
      r["count"] = num(r, "count") + n;
      return;
    }
  list.push_back({{"itemid", id}, {"count", n}});
}


// The client credits what a report lists and nothing else, so gems, which a
// report has no field for, are never won inside one.
void winSpoils(CommandContext& c, util::Json& record, Bag& bag, long long mid, int monsters, long long level,
               long long scale, std::mt19937& rng, Gains& g, bool inReport) {
  // chance(80) is true in 8 % of cases. A call takes from the generator whatever its outcome,
  // which makes the order of calls part of a seeded result.
  auto chance = [&](int perMille) { return std::uniform_int_distribution<int>(1, 1000)(rng) <= perMille; };
  long long exp = (10 + 5 * level) * monsters * scale;
  long long coins = (20 + 8 * level) * monsters * scale;
  long long stones =
      chance(300) ? std::uniform_int_distribution<long long>(1, 3 + level / 10)(rng) * scale : 0;
  // The draw stands before the `inReport` test so that it is made either way and the later rolls
  // don't depend on the flag.
  long long gems = chance(20) && !inReport ? 1 : 0;
  long long medal = num(record, "senior") > 0 ? level * monsters : 0;
  g.exp += exp;
  g.coins += coins;
  g.stones += stones;
  g.gems += gems;
  g.medal += medal;
  bag.add(3, stones);
  // Equipment: each monster drops a piece with the stage's rate (per 2000).
  long long rate = tables::stageDropRate(c.server, mid);
  long long job = num(record, "ujob");
  long long sellstar = num(record, "sellstar");
  long long capacity = num(record, "bag");
  // The unworn pieces: counted over the bag at the first drop only, then
  // followed as made pieces (unworn ones) go in.
  long long unworn = -1;
  // A scale above 1 doubles the rolls whatever its size: a boss at scale 3 gets two, five stage
  // monsters get five.
  for (int i = 0; i < monsters * static_cast<int>(scale > 1 ? 2 : 1); ++i) {
    if (std::uniform_int_distribution<long long>(1, 2000)(rng) > rate) continue;
    const util::Json* model = dropModel(c.server, job, level, rng);
    if (!model) break;
    int star = rollGrade(rng);
    ++g.dropped[star];
    if (capacity > 0 && unworn < 0) unworn = unwornCount(c.state, c.uid, bag);
    // A capacity of 0 means no limit. With room for 100 and 99 unworn, the first kept piece fills
    // the bag and the next is sold.
    bool full = capacity > 0 && unworn >= capacity;
    if (star < sellstar || full) {
      long long lv = std::max(1LL, num(*model, "lv"));
      // A grade 2 piece of level 30 sells for 20 * 3 * 30 = 1800 coins and 2 stones. These go
      // straight to record and bag and appear only in the drop row, not in `g.coins` or
      // `g.stones`.
      long long saleCoins = 20 * (star + 1) * lv, saleStones = star;
      ++g.sold[star];
      if (full && star >= sellstar) ++g.overflow;
      g.drops.push_back(util::Json::array({2, star, saleCoins, saleStones}));
      record["ucoin"] = util::toNumber(util::field(record, "ucoin")) + saleCoins;
      bag.add(3, saleStones);
      bag.nextEid++;  // the sold piece had its own id
      continue;
    }
    util::Json e = makeEquip(*model, star, bag, rng);
    bag.equips.push_back(e);
    if (unworn >= 0) ++unworn;
    g.kept.push_back(e);
    g.drops.push_back(util::Json::array({1, e}));
  }
  // Items: now and then a key or a first gem.
  if (chance(80)) {
    // Item 101 comes in 25 % of these cases, 21 in 60 % and 22 in 15 %; the last two open chests
    // 31 and 32 below.
    long long id = std::uniform_int_distribution<int>(0, 3)(rng) == 0 ? 101 : 21 + (chance(200) ? 1 : 0);
    if (tables::knownItem(c.server, id)) {
      addItemRecord(g.items, id, 1);
      bag.add(id, 1);
    }
  }
  // A chest, opened when the player holds its key.
  if (chance(60)) {
    // Chest 31 comes in 90 %, 32 in 8 % and 33 in 2 %. The key's id is the chest's minus 10.
    // Without the key the chest is still reported, with item and count 0.
    long long box = chance(100) ? (chance(200) ? 33 : 32) : 31;
    long long boxitem = 0, boxcount = 0;
    if (bag.count(box - 10) > 0) {
      bag.add(box - 10, -1);
      boxitem = chance(500) ? 3 : 101;
      boxcount = boxitem == 3 ? 5 * (box - 30) : 1;
      if (!tables::knownItem(c.server, boxitem)) boxitem = 3;
      bag.add(boxitem, boxcount);
    }
    g.box = box;
    g.boxitem = boxitem;
    g.boxcount = boxcount;
  }
  record["uexp"] = util::toNumber(util::field(record, "uexp")) + exp;
  // `ucoin` is read again here because the sales above may already have raised it.
  record["ucoin"] = util::toNumber(util::field(record, "ucoin")) + coins;
  record["ug"] = util::toNumber(util::field(record, "ug")) + gems;
  record["seniorexp"] = util::toNumber(util::field(record, "seniorexp")) + medal;
  // Has to follow the `uexp` line, since the level comes from the new total.
  record["ulv"] = tables::levelForExp(c.server, num(record, "uexp"), num(record, "ulv"));
}

util::Json battleLog(const FightResult& f, const Gains& g) {
  return util::Json::array(
      {f.result, f.fighters, f.turns, g.exp, g.coins, g.drops, g.stones, g.gems, g.items, g.medal});
}

util::Json battleLog(FightResult&& f, Gains&& g) {
  util::Json log = util::Json::array();
  log.get_ref<util::Json::array_t&>().reserve(10);
  log.push_back(f.result);
  log.push_back(std::move(f.fighters));
  log.push_back(std::move(f.turns));
  log.push_back(g.exp);
  log.push_back(g.coins);
  log.push_back(std::move(g.drops));
  log.push_back(g.stones);
  log.push_back(g.gems);
  log.push_back(std::move(g.items));
  log.push_back(g.medal);
  return log;
}

util::Json statsOf(const BattleState& b) {
  if (b.fights == 0) return "";
  // Counting at least one second avoids a division by zero. Ten fights with 7 wins and 1200 coins
  // in 1800 s give 70 %, 20 battles and 2400 coins an hour.
  double hours = std::max(1.0, static_cast<double>(b.seconds)) / 3600.0;
  return util::Json::array(
      {static_cast<long long>(100 * b.wins / b.fights), static_cast<long long>(b.fights / hours),
       static_cast<long long>(b.coins / hours), static_cast<long long>(b.exp / hours),
       b.monsters ? static_cast<double>(b.drops) / static_cast<double>(b.monsters) : 0.0});
}

void countStats(BattleState& b, long long mid, bool won, int monsters, long long seconds, const Gains& g) {
  // Rest, last request and battle count survive a change of stage; the figures restart. The braces
  // follow the member order of BattleState, so a member inserted before `statMid` would shift
  // them.
  if (b.statMid != mid) b = BattleState{b.nextAt, b.lastRequest, b.count, mid};
  ++b.fights;
  if (won) ++b.wins;
  b.coins += g.coins;
  b.exp += g.exp;
  b.drops += static_cast<long long>(g.drops.size());
  b.monsters += monsters;
  b.seconds += seconds;
}

Player loadHero(CommandContext& c) {
  auto r = c.state.player(c.uid);
  if (!r) throw CommandRefused(kMsgNoPlayerRecord);
  Player p{std::move(*r), {}};
  // Daily resets are saved at once, before the command has made its own checks, so a refusal after
  // this doesn't need to save them.
  if (refreshDaily(p.record, c.server)) c.state.savePlayer(c.uid, p.record);
  p.bag = loadBag(c.state, c.uid, p.record, c.server);
  return p;
}

void savePlayerAndBag(CommandContext& c, Player& p, const std::map<long long, double>* worn) {
  p.record["zhanli"] = combatPower(worn ? heroStats(p.record, p.bag, *worn) : heroStats(p.record, p.bag));
  c.state.savePlayer(c.uid, p.record);
  saveBag(c.state, c.uid, p.bag);
}

util::Json declined(const std::string& message) { return util::Json::array({0, message}); }

std::optional<util::Json> tooSoon(CommandContext& c, BattleState& b) {
  long long now = c.server.nowSeconds();
  // Marked before the test, so waiting requests count as presence too; the caller has to save `b`
  // in both cases. At second 110 with `nextAt` 115 the answer is [2, 5], and at 115 the battle may
  // start.
  b.lastRequest = now;
  if (now < b.nextAt) return util::Json::array({2, b.nextAt - now});
  return std::nullopt;
}

util::Json fightPayload(const FightResult& f, const Gains& g) {
  return {{"log", battleLog(f, g)},
          {"battletime", f.ticks + kRestAfterBattle},
          {"box", g.box},
          {"boxitem", g.boxitem},
          {"boxcount", g.boxcount}};
}

util::Json specialBattle(CommandContext& c, const std::string& type, const BattlePrepare& prepare) {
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
    BattleFight finish = prepare(p, refused);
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
    // The rest is read back from the payload, so what `finish` returns must carry `battletime`.
    long long battletime = util::toInt(util::field(payload, "battletime"));
    b.nextAt = now + battletime;
    payload["type"] = type;
    // These are the stage battles' figures: `finish` gets no battle state, and no countStats call
    // is made here.
    payload["stat"] = statsOf(b);
    payload["nowmid"] = num(p.record, "umid");
    savePlayerAndBag(c, p);
    saveBattle(c.state, c.uid, b);
    result = util::Json::array({1, payload});
  });
  return result;
}

}  // namespace devserver
