/*
 * Plays a fight to its end in memory and returns the log of it. fight() seats both sides in a
 * Battle, whose run() lets the living act in seating order, turn after turn, until a side has
 * fallen or the turn limit is reached. Each action goes through act(), which changes the fighters
 * and writes comma-separated lines in the same step, so log and state agree. Every random draw
 * uses one generator, so adding, dropping or reordering a draw changes all later results for a
 * given seed. The remaining functions build the opponents from a level formula and the game
 * tables.
 */
#include "devserver/battle_sim.h"

#include <algorithm>
#include <map>

#include "devserver/game_tables.h"
#include "devserver/server_context.h"
#include "util/text.h"

namespace devserver {
namespace {

// Action codes and kinds of the log.
constexpr int kAttack = 1;
constexpr int kLoseTurn = 2;
constexpr int kBuffChange = 1001;
constexpr int kDrain = 203;
constexpr int kSilent = 0;
constexpr int kDamage = 1, kCritical = 2, kDodged = 3, kHealed = 4, kNothing = 6, kManaRestored = 7;
constexpr int kStun = 1;
constexpr long long kNormalAttack = 1;

// Monsters of each world: names and the first picture number (res/monster/<n>.png).
struct WorldMonsters {
  const char* names[3];
  const char* boss;
};
const WorldMonsters kWorlds[] = {
    {{"초원 슬라임", "들개", "풀숲 고블린"}, "초원의 군주"},
    {{"그림자 늑대", "숲 거미", "고목 정령"}, "어둠숲 여왕"},
    {{"사막 전갈", "모래 도적", "불꽃 도마뱀"}, "모래 폭군"},
    {{"얼음 트롤", "눈보라 정령", "서리 늑대"}, "빙설 거인"},
    {{"화산 골렘", "용암 박쥐", "불꽃 악마"}, "화염 군주"},
    {{"해골 병사", "망령", "저주받은 기사"}, "죽음의 군주"},
    {{"폭풍 하피", "번개 정령", "천둥 새"}, "폭풍의 왕"},
    {{"심연 촉수", "공허 마수", "심연 감시자"}, "심연의 지배자"},
};
const char* const kAbyssBosses[] = {"심연의 파수꾼", "공허의 사도", "타락한 수호자", "잊혀진 왕",
                                    "끝없는 악몽"};

const WorldMonsters& world(long long wid) {
  size_t n = std::size(kWorlds);
  // Worlds past the end of the list start over, and numbers below 1 count as world 1. With eight
  // entries, world 9 gives (9 - 1) % 8 = 0, the first again.
  return kWorlds[static_cast<size_t>(std::max(1LL, wid) - 1) % n];
}

// All strength grows linearly with the level: level 10 gives 80 + 280 = 360 hp, damage 48 to 72
// and defence 10. The boss functions scale this result, so a change here shifts every opponent
// built in this file.
FighterStats monster(const std::string& name, long long level, const std::string& pic) {
  FighterStats m;
  m.name = name;
  m.level = level;
  m.hp = 80 + 28 * level;
  m.mp = 0;
  m.minDamage = 8 + 4 * level;
  m.maxDamage = 12 + 6 * level;
  m.defence = level;
  m.picindex = pic;
  return m;
}

struct Fighter {
  FighterStats s;
  int id = 0;
  int side = 1;
  long long hp = 0, mp = 0;
  bool stunned = false;
  std::map<long long, int> buffs;  // buff id -> turns left
  size_t nextSkill = 0;
  bool alive() const { return hp > 0; }
};

std::string action(int code, int actor, long long arg, long long target, int kind, long long amount) {
  return std::to_string(code) + "," + std::to_string(actor) + "," + std::to_string(arg) + "," +
         std::to_string(target) + "," + std::to_string(kind) + "," + std::to_string(amount);
}

util::Json combatant(const FighterStats& s) {
  return {{"name", s.name},     {"lv", s.level},          {"hp", s.hp},
          {"mp", s.mp},         {"job", s.job},           {"sex", s.sex},
          {"senior", s.senior}, {"picindex", s.picindex}, {"isboss", s.boss ? 1 : 0}};
}

class Battle {
 public:
  Battle(const ServerContext& server, Side2 kind, std::mt19937& rng)
      : server_(server), kind_(kind), rng_(rng) {}

  void add(const FighterStats& s, int side, int position) {
    Fighter f;
    f.s = s;
    f.side = side;
    // Side and seat make the id used in the log: side 1 gets 10 and 11, side 2 gets 20 to 22. Ids
    // stay distinct as long as a side has fewer than ten seats.
    f.id = side * 10 + position;
    f.hp = s.hp;
    f.mp = s.mp;
    fighters_.push_back(f);
  }

  FightResult run() {
    FightResult r;
    util::Json s1 = util::Json::array(), s2 = util::Json::array();
    // The combatants are written before the first turn and from the starting stats, so they show
    // full values and not what the fight leaves.
    for (const Fighter& f : fighters_) (f.side == 1 ? s1 : s2).push_back(combatant(f.s));
    r.fighters = util::Json::array({s1, s2});
    for (int turn = 1; turn <= kMaxTurns && !over(); ++turn) {
      util::Json entries = util::Json::array();
      for (Fighter& f : fighters_) {
        // The check is repeated before each fighter because an earlier one may have ended the
        // fight or felled this one within the same turn.
        if (!f.alive() || over()) continue;
        util::Json log = util::Json::array();
        act(f, log);
        if (!log.empty()) entries.push_back({{"log", log}});
      }
      if (!entries.empty()) r.turns.push_back(entries);
    }
    // Side 2 is tested first, so an empty side 2 counts as a win for side 1 without any turn
    // played. With both sides still standing after kMaxTurns the enemy has fled.
    r.result = !sideAlive(2) ? kSide1Won : !sideAlive(1) ? kSide2Won : kEnemyFled;
    r.ticks = replayTicks(r.turns);
    return r;
  }

 private:
  bool sideAlive(int side) const {
    return std::any_of(fighters_.begin(), fighters_.end(),
                       [&](const Fighter& f) { return f.side == side && f.alive(); });
  }
  bool over() const { return !sideAlive(1) || !sideAlive(2); }
  int roll(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  long long rollL(long long lo, long long hi) {
    // The distribution requires lo <= hi, so a maximum below the minimum is raised to it.
    return std::uniform_int_distribution<long long>(lo, std::max(lo, hi))(rng_);
  }

  Fighter* firstEnemy(const Fighter& f) {
    for (Fighter& o : fighters_)
      if (o.side != f.side && o.alive()) return &o;
    return nullptr;
  }

  // One hit of `a` on `t`: kind and amount (a dodge does no damage).
  std::pair<int, long long> hit(const Fighter& a, const Fighter& t, double factor) {
    // The chance to land is hit - dodge + 5 percent: hit 95 against dodge 10 gives 90, so rolls of
    // 91 to 100 miss. A miss returns before the damage and critical rolls and so uses fewer random
    // numbers.
    if (roll(1, 100) > a.s.hit - t.s.dodge + 5) return {kDodged, 0};
    // The factor applies to the roll, defence comes off afterwards, and a critical multiplies what
    // is left. A roll of 60 with factor 1.5 and defence 40 gives 90 - 10 = 80, or 120 when
    // critical. The result never falls below 1, however high the defence.
    long long dmg = static_cast<long long>(rollL(a.s.minDamage, a.s.maxDamage) * factor) - t.s.defence / 4;
    int kind = kDamage;
    if (roll(1, 100) <= a.s.crit) {
      dmg = dmg * 3 / 2;
      kind = kCritical;
    }
    return {kind, std::max(1LL, dmg)};
  }

  // Returns whether the blow landed.
  bool strike(Fighter& a, Fighter& t, int code, long long skill, double factor, util::Json& log) {
    auto [kind, amount] = hit(a, t, factor);
    log.push_back(action(code, a.id, skill, t.id, kind, amount));
    t.hp = std::max(0LL, t.hp - amount);
    return kind != kDodged;
  }

  long long skillMana(long long sid) const {
    const util::Json& r = tables::row(server_, "cfg_skill", "sid", sid);
    // A skill without a table row still costs 10 mana, while skillBuff() gives 0, meaning no buff,
    // for the same case.
    return r.is_null() ? 10 : util::toInt(util::field(r, "mp"));
  }
  long long skillBuff(long long sid) const {
    const util::Json& r = tables::row(server_, "cfg_skill", "sid", sid);
    return r.is_null() ? 0 : util::toInt(util::field(r, "buffid"));
  }

  // Plays one turn of one fighter: buffs run down first, then a stun uses up the turn, then a
  // skill, a drain or a plain blow follows. Buffs therefore run down in a stunned turn as well.
  void act(Fighter& a, util::Json& log) {
    // Buffs run out at the start of their owner's turn.
    for (auto it = a.buffs.begin(); it != a.buffs.end();) {
      if (--it->second <= 0) {
        log.push_back(action(kBuffChange, a.id, it->first, 0, 0, 0));
        it = a.buffs.erase(it);
      } else {
        ++it;
      }
    }
    if (a.stunned) {
      a.stunned = false;
      log.push_back(action(kLoseTurn, a.id, kStun, a.id, kNothing, 0));
      return;
    }
    Fighter* target = firstEnemy(a);
    if (!target) return;
    bool casts = a.side == 1 || kind_ != Side2::Monsters;
    // A player casts a skill when the mana allows, on two turns of three.
    if (casts && !a.s.skills.empty() && roll(1, 3) > 1) {
      // The fighter goes through its skills in order. The counter moves on only when a skill is
      // paid for, so one that is too dear is tried again later and the turn goes on to the
      // ordinary attacks.
      long long sid = a.s.skills[a.nextSkill % a.s.skills.size()];
      long long cost = paysMana(a) ? skillMana(sid) : 0;
      if (a.mp >= cost) {
        ++a.nextSkill;
        a.mp -= cost;
        // The counter has already been raised here, so the first cast strikes only the first
        // living enemy at factor 1.5, the second strikes all at 0.8, and so on alternately.
        bool area = a.nextSkill % 2 == 0;  // every second skill hits every enemy
        for (Fighter& t : fighters_) {
          if (t.side == a.side || !t.alive()) continue;
          if (!area && &t != target) continue;
          // A dodged skill leaves no effect behind.
          if (!strike(a, t, kAttack, sid, area ? 0.8 : 1.5, log)) continue;
          long long bid = skillBuff(sid);
          if (t.alive() && bid > 0 && !tables::row(server_, "cfg_buff", "bid", bid).is_null()) {
            // Value 1 announces a new buff and 2 one that is renewed, so this must be read before
            // the next line stores the entry. The count of 2 drops to 1 at the owner's next turn
            // and reaches 0, with a removal line, at the one after.
            int value = t.buffs.count(bid) ? 2 : 1;
            t.buffs[bid] = 2;
            log.push_back(action(kBuffChange, t.id, bid, value, 0, 0));
          }
          // Only a single-target skill can stun, with a chance of 20 percent. The flag does not
          // add up: a second stun before the target's turn still costs it one turn.
          if (t.alive() && !area && roll(1, 100) <= 20) t.stunned = true;
        }
        regenerate(a, log);
        return;
      }
    }
    // A boss drains life on every third roll; a drain is never dodged.
    if (a.s.boss && roll(1, 3) == 1) {
      auto [kind, amount] = hit(a, *target, 1.0);
      // A dodge is turned into a plain hit at minimum damage less a quarter of the defence, but at
      // least 1.
      if (kind == kDodged) {
        kind = kDamage;
        amount = std::max(1LL, a.s.minDamage - target->s.defence / 4);
      }
      log.push_back(action(kDrain, a.id, 0, target->id, kind, amount));
      target->hp = std::max(0LL, target->hp - amount);
      if (amount > 0 && a.hp < a.s.hp) {
        // The boss gets back half the damage, limited to what it lacks: a drain of 81 heals 40, or
        // 15 if only 15 are missing. A drain of 1 halves to 0 and writes no healing line.
        long long heal = std::min(a.s.hp - a.hp, amount / 2);
        if (heal > 0) {
          log.push_back(action(kSilent, a.id, 0, a.id, kHealed, heal));
          a.hp += heal;
        }
      }
      return;
    }
    strike(a, *target, kAttack, kNormalAttack, 1.0, log);
    regenerate(a, log);
  }

  // The hero always pays for its skills; side 2 only in the arena.
  bool paysMana(const Fighter& a) const { return a.side == 1 || kind_ == Side2::ArenaPlayer; }

  // Fighters that pay mana regain a little after acting (a silent line).
  void regenerate(Fighter& a, util::Json& log) {
    if (!paysMana(a) || a.s.mp <= 0 || a.mp >= a.s.mp || !a.alive()) return;
    // A twentieth of the full mana comes back, at least 1 and never beyond the maximum: with 300
    // mana that is 15, or 10 when only 10 are missing.
    long long back = std::min(a.s.mp - a.mp, std::max(1LL, a.s.mp / 20));
    a.mp += back;
    log.push_back(action(kSilent, a.id, 0, a.id, kManaRestored, back));
  }

  const ServerContext& server_;
  Side2 kind_;
  std::mt19937& rng_;
  std::vector<Fighter> fighters_;
};

}  // namespace

FightResult fight(const ServerContext& server, const std::vector<FighterStats>& side1,
                  const std::vector<FighterStats>& side2, Side2 kind, std::mt19937& rng) {
  Battle b(server, kind, rng);
  // Fighters past the second on side 1 and past the third on side 2 are left out. Side 1 is seated
  // first and therefore acts first in every turn.
  for (size_t i = 0; i < side1.size() && i < 2; ++i) b.add(side1[i], 1, static_cast<int>(i));
  for (size_t i = 0; i < side2.size() && i < 3; ++i) b.add(side2[i], 2, static_cast<int>(i));
  return b.run();
}

int replayTicks(const util::Json& turns) {
  int ticks = 0;
  for (const util::Json& turn : turns) {
    for (const util::Json& entry : turn) {
      const util::Json& log = util::field(entry, "log");
      if (!log.is_array()) continue;
      for (size_t i = 0; i < log.size(); ++i) {
        bool buff = log[i].is_string() && log[i].get<std::string>().rfind("1001,", 0) == 0;
        // An attack, its buff line and a mana line make two ticks, since only the buff shares a
        // second. A buff line that opens the entry, such as one running out, takes its own.
        if (!(buff && i > 0)) ++ticks;
      }
    }
  }
  return ticks;
}

std::vector<FighterStats> stageMonsters(const ServerContext& server, long long mid, std::mt19937& rng) {
  long long level = tables::stageMonsterLevel(server, mid);
  long long wid = tables::stageWorld(server, mid);
  const WorldMonsters& w = world(wid);
  int n = std::uniform_int_distribution<int>(1, mid <= 1 ? 2 : 3)(rng);
  std::vector<FighterStats> out;
  for (int i = 0; i < n; ++i) {
    int kind = std::uniform_int_distribution<int>(0, 2)(rng);
    // Pictures are numbered by world: the second kind of world 3 is 302, and stageBoss() uses 310.
    // Kinds are drawn independently, so one may appear twice.
    out.push_back(monster(w.names[kind], level, std::to_string(wid * 100 + kind + 1)));
  }
  return out;
}

FighterStats stageBoss(const ServerContext& server, long long mid) {
  long long level = tables::stageMonsterLevel(server, mid) + 2;
  long long wid = tables::stageWorld(server, mid);
  FighterStats b = monster(world(wid).boss, level, std::to_string(wid * 100 + 10));
  b.hp *= 5;
  b.minDamage = b.minDamage * 3 / 2;
  b.maxDamage = b.maxDamage * 3 / 2;
  b.boss = true;
  return b;
}

FighterStats towerBoss(const ServerContext& server, const util::Json& towerRow) {
  (void)server;
  long long tid = util::toInt(util::field(towerRow, "tid"));
  // A row with tlv 2 and tid 3007 gives 2 * 5 + 7 = level 17.
  long long level = util::toInt(util::field(towerRow, "tlv")) * 5 + tid % 1000;
  FighterStats b = monster(util::toText(util::field(towerRow, "name")), std::max(1LL, level),
                           util::toText(util::field(towerRow, "picindex")));
  b.hp *= 4;
  b.boss = true;
  return b;
}

std::string abyssBossName(long long floor) {
  return kAbyssBosses[static_cast<size_t>(std::max(1LL, floor) - 1) % std::size(kAbyssBosses)];
}

std::string abyssBossPicture(long long floor) {
  // Floors 1 to 5 give 901 to 905 and floor 6 gives 901 again. The 5 has to match the number of
  // names in kAbyssBosses, or name and picture drift apart.
  return std::to_string(900 + (std::max(1LL, floor) - 1) % 5 + 1);
}

FighterStats abyssBoss(long long floor, long long failures) {
  FighterStats b = monster(abyssBossName(floor), floor + 50, abyssBossPicture(floor));
  b.hp *= 4;
  // Each failed attempt weakens the boss by 3 %.
  double weaken = std::max(0.1, 1.0 - 0.03 * static_cast<double>(failures));
  b.hp = std::max(1LL, static_cast<long long>(b.hp * weaken));
  b.minDamage = std::max(1LL, static_cast<long long>(b.minDamage * weaken));
  // The maximum is held at or above the reduced minimum so that the damage range stays valid.
  b.maxDamage = std::max(b.minDamage, static_cast<long long>(b.maxDamage * weaken));
  b.boss = true;
  return b;
}

}  // namespace devserver
