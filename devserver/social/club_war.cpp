// The weekly guild war. The week (604800 seconds of server time) opens with
// five days of registration; the last two days run the tournament in seven
// equal stages. Besides the players' guilds, the guilds of a league register
// by themselves, one after another over the registration days: the server's
// own computer guilds (with `Options::guildLeague`) and the guilds the
// administration seeded. With at least 16 registered guilds the field of 32
// (filled up with unnamed guilds) is shuffled by the week, and each stage's
// matches are fought when the stage is over, from the fighters' strength (the
// members' combat power, raised by the guild's cheer), and kept: every request
// of the week sees the same tournament. The registered players' guilds, the
// cheers and the fought stages live in player_data 0 "clubwar".
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/social/club.h"
#include "devserver/state.h"

namespace devserver {

namespace {

constexpr long long kWeek = 7 * 24 * 3600;
constexpr long long kRegistration = 5 * 24 * 3600;
constexpr long long kStages = 7;
constexpr long long kStageSeconds = (kWeek - kRegistration) / kStages;
constexpr long long kEnough = 16, kField = 32, kCheerPrice = 100, kMaxBonus = 30;
constexpr long long kLeagueSize = 31;            // the server's own computer guilds
constexpr long long kLeagueGap = 3 * 3600;       // between two league guilds' registrations
constexpr long long kFiller = -1000;             // ids of the unnamed guilds below this
constexpr size_t kFighters = 10;                 // a guild's fighters in a match

const char* const kMsgTooFew = "신청한 길드가 부족하여 이번 주 길드전은 열리지 않습니다.";
const char* const kMsgNotOpen = "길드전 신청 기간이 아닙니다.";
const char* const kMsgAlready = "이미 신청하셨습니다.";
const char* const kMsgPost = "길드장과 부길드장만 신청 가능";
const char* const kMsgNotInGuild = "길드에 가입되어 있지 않습니다.";
const char* const kMsgNotEntered = "길드전에 신청한 길드만 응원할 수 있습니다.";
const char* const kMsgGemsShort = "젬 부족";
const char* const kMsgNoLog = "전투 기록을 찾을 수 없습니다.";

struct WarClock {
  long long week = 0, into = 0;  // the week's number and the seconds into it
  bool registering() const { return into < kRegistration; }
  long long stage() const { return std::min(kStages, 1 + (into - kRegistration) / kStageSeconds); }
  long long stageLeft() const { return kStageSeconds - (into - kRegistration) % kStageSeconds; }
};
WarClock clockOf(CommandContext& c) {
  const long long now = c.server.nowSeconds();
  return {now / kWeek, now % kWeek};
}

// This week's war record ({week, entrants: [cid], cheers: {cid: {d, h, pd, ph}}}), new each week.
util::Json loadWar(CommandContext& c, const WarClock& k) {
  auto w = c.state.dataJson(0, "clubwar");
  if (w && w->is_object() && num(*w, "week") == k.week) return *w;
  return {{"week", k.week}, {"entrants", util::Json::array()}, {"cheers", util::Json::object()}};
}
void saveWar(CommandContext& c, util::Json w) { c.state.setDataJson(0, "clubwar", std::move(w)); }

// The player's guild id and post, from the membership the guild commands keep.
struct WarPost {
  long long cid = 0, state = 0;
};
WarPost postOf(CommandContext& c) {
  auto m = c.state.dataJson(c.uid, "club");
  if (!m || !m->is_object()) return {};
  return {num(*m, "cid"), num(*m, "state")};
}

bool entered(const util::Json& war, long long cid) {
  for (const auto& e : util::field(war, "entrants"))
    if (util::toInt(e) == cid) return true;
  return false;
}

// --- the league

struct Fighter {
  long long uid = 0;
  std::string name;
  double power = 0;
};
struct Guild {
  long long cid = 0;
  std::string name;
  std::vector<Fighter> fighters;
};

// The server's own computer guild i (0-based; id -(i + 1)): a name and ten
// fighters whose strength grows with i, the same every time.
Guild leagueGuild(long long i) {
  static const char* const first[] = {"검은", "하얀", "붉은", "푸른", "황금", "강철", "폭풍", "서리", "불꽃", "그림자", "새벽"};
  static const char* const second[] = {"원정대", "결사대", "유격대", "수비대", "돌격대", "순찰대"};
  static const char* const kinds[] = {"검사", "궁수", "술사", "창병", "기수"};
  Guild g{-(i + 1), std::string(first[i % std::size(first)]) + " " + second[i % std::size(second)], {}};
  std::mt19937 rng(static_cast<unsigned>(7919 * (i + 1)));
  const double base = 1500 + 450.0 * static_cast<double>(i);
  for (size_t f = 0; f < kFighters; ++f) {
    const double spread = std::uniform_real_distribution<double>(0.7, 1.3)(rng);
    g.fighters.push_back({0, std::string(first[i % std::size(first)]) + kinds[f % std::size(kinds)] + std::to_string(f + 1),
                          std::round(base * spread)});
  }
  return g;
}

// The league's guilds in the order they register: the server's own, then the seeded ones.
std::vector<long long> leagueOrder(CommandContext& c) {
  std::vector<long long> order;
  if (c.server.options.guildLeague)
    for (long long i = 0; i < kLeagueSize; ++i) order.push_back(-(i + 1));
  if (auto w = c.state.dataJson(0, "clubs"); w && w->is_object())
    for (const auto& [k, g] : util::field(*w, "guilds").items())
      if (num(g, "league") != 0) order.push_back(num(g, "cid"));
  return order;
}
// Seconds into the week at which the league's n-th guild registers.
long long registersAt(size_t n) {
  return std::min<long long>(static_cast<long long>(n) * kLeagueGap, kRegistration - 3600);
}

util::Json clubsOf(CommandContext& c) {
  auto w = c.state.dataJson(0, "clubs");
  return w && w->is_object() ? util::field(*w, "guilds") : util::Json::object();
}

// A guild's name and fighters: a player's guild fights with its members' (the
// players' combat power, and the computer members'), a seeded guild with its
// computer members, the league's and the unnamed guilds with their own.
Guild warGuild(CommandContext& c, long long cid) {
  if (cid <= kFiller) {
    Guild g{cid, "무명 길드 " + std::to_string(kFiller - cid + 1), {}};
    for (int f = 1; f <= 5; ++f) g.fighters.push_back({0, "무명 용병 " + std::to_string(f), 600.0 + 150 * f});
    return g;
  }
  if (cid < 0) return leagueGuild(-cid - 1);
  const util::Json rec = util::field(clubsOf(c), std::to_string(cid).c_str());
  Guild g{cid, util::toText(util::field(rec, "cname")), {}};
  for (const auto& u : util::field(rec, "members"))
    if (auto p = c.state.player(util::toInt(u)))
      g.fighters.push_back({util::toInt(u), util::toText(util::field(*p, "uname")),
                            util::toNumber(util::field(*p, "zhanli"))});
  for (const auto& n : util::field(rec, "npcs"))
    g.fighters.push_back({0, util::toText(util::field(n, "uname")), util::toNumber(util::field(n, "zhanli"))});
  return g;
}
std::string guildName(CommandContext& c, long long cid) { return warGuild(c, cid).name; }

// Every registered guild: the players' in the order they registered, then the league's registered by now.
std::vector<long long> entrantsOf(CommandContext& c, const util::Json& war, const WarClock& k) {
  std::vector<long long> all;
  for (const auto& e : util::field(war, "entrants")) all.push_back(util::toInt(e));
  const std::vector<long long> league = leagueOrder(c);
  for (size_t n = 0; n < league.size(); ++n)
    if (!k.registering() || registersAt(n) <= k.into)
      if (std::find(all.begin(), all.end(), league[n]) == all.end()) all.push_back(league[n]);
  return all;
}

// --- the tournament

util::Json cheerOf(const util::Json& war, long long cid) {
  return util::field(util::field(war, "cheers"), std::to_string(cid).c_str());
}

// One match: the two guilds' fighters, weakest first, meet one pair at a time;
// the stronger by power (raised by the cheer's damage and HP bonuses) with a
// spread of 15 % wins and stays on, the other is out. The guild with a fighter
// left wins. The result and its log {win, log: {guild: {position: fighter}}}.
util::Json fightMatch(CommandContext& c, const util::Json& war, long long a, long long b, unsigned seed,
                      long long logid) {
  std::mt19937 rng(seed);
  Guild sides[2] = {warGuild(c, a), warGuild(c, b)};
  struct Entry {
    Fighter f;
    double strength = 0;
    long long kill = 0, score = 0;
  };
  std::vector<Entry> lines[2];
  for (int s = 0; s < 2; ++s) {
    std::vector<Fighter>& fs = sides[s].fighters;
    std::sort(fs.begin(), fs.end(), [](const Fighter& x, const Fighter& y) { return x.power > y.power; });
    if (fs.size() > kFighters) fs.resize(kFighters);
    std::reverse(fs.begin(), fs.end());
    const util::Json cheer = cheerOf(war, sides[s].cid);
    const double bonus = (1 + static_cast<double>(num(cheer, "d")) / 100) * (1 + static_cast<double>(num(cheer, "h")) / 100);
    for (const Fighter& f : fs) lines[s].push_back({f, std::max(1.0, f.power) * bonus});
  }
  const long long winner = fightInLine(lines[0], lines[1], [](const Entry& e) { return e.strength; }, rng) ? a : b;
  util::Json log = util::Json::object();
  for (int s = 0; s < 2; ++s) {
    util::Json side = util::Json::object();
    for (size_t i = 0; i < lines[s].size(); ++i) {
      const Entry& e = lines[s][i];
      side[std::to_string(i + 1)] = {{"uid", e.f.uid},   {"name", e.f.name},
                                     {"kill", e.kill},   {"score", e.score},
                                     {"pos", i < lines[s].size() / 2 ? 1 : 2}};
    }
    log[std::to_string(sides[s].cid)] = side;
  }
  return {{"a", a}, {"b", b}, {"winner", winner}, {"logid", logid}, {"log", {{"win", winner}, {"log", log}}}};
}

// Fights every stage up to `stages` not fought yet (the field first, once the
// tournament runs) and keeps them in the war; true when something was fought.
bool fightUpTo(CommandContext& c, util::Json& war, const WarClock& k, long long stages) {
  bool changed = false;
  if (!war.contains("field")) {
    std::vector<long long> field = entrantsOf(c, war, k);
    if (field.size() > static_cast<size_t>(kField)) field.resize(kField);
    for (long long i = 0; static_cast<long long>(field.size()) < kField; ++i) field.push_back(kFiller - i);
    std::mt19937 shuffle(static_cast<unsigned>(k.week));
    std::shuffle(field.begin(), field.end(), shuffle);
    war["field"] = field;
    war["stages"] = util::Json::array();
    changed = true;
  }
  while (static_cast<long long>(war["stages"].size()) < stages) {
    const long long r = static_cast<long long>(war["stages"].size()) + 1;
    std::vector<long long> field;
    if (r == 1)
      for (const auto& g : war["field"]) field.push_back(util::toInt(g));
    else
      for (const auto& m : war["stages"][r - 2]) field.push_back(num(m, "winner"));
    util::Json matches = util::Json::array();
    for (size_t i = 0; i + 1 < field.size(); i += 2) {
      const long long logid = k.week * 100000 + r * 1000 + static_cast<long long>(i / 2) + 1;
      matches.push_back(fightMatch(c, war, field[i], field[i + 1],
                                   static_cast<unsigned>(k.week * 1000 + r * 100 + static_cast<long long>(i)), logid));
    }
    // A field of one (the champion) has no match; it goes on as it is.
    if (matches.empty())
      for (long long g : field) matches.push_back({{"a", g}, {"b", 0}, {"winner", g}, {"logid", 0}});
    war["stages"].push_back(matches);
    changed = true;
  }
  return changed;
}

// The field of stage r (1-based) once the stages before it are fought.
std::vector<long long> fieldOf(const util::Json& war, long long r) {
  std::vector<long long> field;
  if (r == 1)
    for (const auto& g : util::field(war, "field")) field.push_back(util::toInt(g));
  else
    for (const auto& m : war["stages"][r - 2]) field.push_back(num(m, "winner"));
  return field;
}

bool warHeld(CommandContext& c, const util::Json& war, const WarClock& k) {
  return !k.registering() && static_cast<long long>(entrantsOf(c, war, k).size()) >= kEnough;
}

// [cid or 0] -> [state, count or stage, seconds, damage %, HP %]; [0, text] when no war is held.
util::Json getCvcInfo(CommandContext& c) {
  const WarClock k = clockOf(c);
  util::Json war = loadWar(c, k);
  const long long cid = postOf(c).cid;
  const util::Json cheer = cheerOf(war, cid);
  const long long count = static_cast<long long>(entrantsOf(c, war, k).size());
  if (k.registering())
    return util::Json::array({entered(war, cid) ? 3 : 2, count, kRegistration - k.into, num(cheer, "d"), num(cheer, "h")});
  if (count < kEnough) return util::Json::array({0, kMsgTooFew});
  // Over: no countdown, so the dialog keeps its "the war is over" line.
  const long long left = k.stage() < kStages ? k.stageLeft() : 0;
  return util::Json::array({entered(war, cid) ? 7 : 6, k.stage(), left, num(cheer, "d"), num(cheer, "h")});
}

// [cid] -> [1]: the master or a vice master registers the guild while registration is open.
util::Json joinCvc(CommandContext& c) {
  const WarClock k = clockOf(c);
  const WarPost p = postOf(c);
  if (p.cid == 0) return declined(kMsgNotInGuild);
  if (p.state < 100) return declined(kMsgPost);
  if (!k.registering()) return declined(kMsgNotOpen);
  util::Json war = loadWar(c, k);
  if (entered(war, p.cid)) return declined(kMsgAlready);
  war["entrants"].push_back(p.cid);
  saveWar(c, war);
  return util::Json::array({1});
}

// [cid] -> [1, the matches the last stage decided]
util::Json getNowCvcList(CommandContext& c) {
  const WarClock k = clockOf(c);
  util::Json war = loadWar(c, k);
  util::Json list = util::Json::array();
  if (!warHeld(c, war, k)) return util::Json::array({1, list});
  const long long decided = std::min<long long>(k.stage() - 1, 5);  // stage 6 and on: the final
  if (fightUpTo(c, war, k, decided)) saveWar(c, war);
  if (decided >= 1)
    for (const auto& m : war["stages"][decided - 1])
      list.push_back({{"cname", guildName(c, num(m, "a"))},
                      {"armname", guildName(c, num(m, "b"))},
                      {"result", num(m, "winner") == num(m, "a") ? 1 : 2},
                      {"logid", num(m, "logid")},
                      {"cbid", num(m, "winner")}});
  return util::Json::array({1, list});
}

// [cid] -> [1, the guilds of the current stage]; pairs are entries 1 and 2, 3 and 4 ...
util::Json getNextCvcList(CommandContext& c) {
  const WarClock k = clockOf(c);
  util::Json war = loadWar(c, k);
  util::Json list = util::Json::array();
  if (!warHeld(c, war, k)) return util::Json::array({1, list});
  const long long r = std::min<long long>(k.stage(), 6);
  if (fightUpTo(c, war, k, r - 1)) saveWar(c, war);
  const std::vector<long long> field = fieldOf(war, r);
  for (size_t i = 0; i < field.size(); ++i)
    list.push_back({{"cid", field[i]}, {"name", guildName(c, field[i])}, {"week", k.week}, {"gid", i + 1}});
  return util::Json::array({1, list});
}

// [logid] -> [1, {win, log: {side: {position: fighter}}}]: the fighters of both guilds.
util::Json getCvclog(CommandContext& c) {
  const WarClock k = clockOf(c);
  util::Json war = loadWar(c, k);
  const long long logid = c.args.whole(1);
  for (const auto& stage : util::field(war, "stages"))
    for (const auto& m : stage)
      if (logid != 0 && num(m, "logid") == logid) return util::Json::array({1, m["log"]});
  return declined(kMsgNoLog);
}

// [] -> [1, damage %, HP %]: a roll of one bonus (1 to 30 %) for 100 gems, kept until saved.
util::Json addBuffForCvcbattle(CommandContext& c) {
  const WarClock k = clockOf(c);
  util::Json war = loadWar(c, k);
  const WarPost p = postOf(c);
  if (p.cid == 0 || !entered(war, p.cid)) return declined(kMsgNotEntered);
  Player me = loadHero(c);
  if (num(me.record, "ug") < kCheerPrice) return declined(kMsgGemsShort);
  spendGems(me.record, kCheerPrice, c.server);
  savePlayerAndBag(c, me);
  std::uniform_int_distribution<long long> value(1, kMaxBonus);
  const bool damage = c.rng() % 2 == 0;
  const long long v = value(c.rng);
  util::Json& cheer = war["cheers"][std::to_string(p.cid)];
  if (!cheer.is_object()) cheer = {{"d", 0}, {"h", 0}};
  cheer["pd"] = damage ? v : 0;
  cheer["ph"] = damage ? 0 : v;
  saveWar(c, war);
  return util::Json::array({1, damage ? v : 0, damage ? 0 : v});
}

// [] -> [1, damage %, HP %]: the last roll replaces the bonus of its kind.
util::Json checkBuffForCvcbattle(CommandContext& c) {
  const WarClock k = clockOf(c);
  util::Json war = loadWar(c, k);
  const WarPost p = postOf(c);
  if (p.cid == 0 || !entered(war, p.cid)) return declined(kMsgNotEntered);
  util::Json& cheer = war["cheers"][std::to_string(p.cid)];
  if (!cheer.is_object()) cheer = {{"d", 0}, {"h", 0}};
  if (num(cheer, "pd") != 0) cheer["d"] = num(cheer, "pd");
  if (num(cheer, "ph") != 0) cheer["h"] = num(cheer, "ph");
  cheer["pd"] = 0;
  cheer["ph"] = 0;
  const util::Json answer = util::Json::array({1, num(cheer, "d"), num(cheer, "h")});
  saveWar(c, war);
  return answer;
}

}  // namespace

void registerClubWarCommands(CommandGroup& g) {
  g.add({"getCvcInfo", getCvcInfo, {whole("cid")},
         "[2 or 3 (registered), count, seconds, damage %, HP %] in the first five days of the week; then "
         "[6 or 7, stage 1-7, seconds, damage %, HP %], or [0, text] below 16 guilds"});
  g.add({"joinCvc", joinCvc, {whole("cid")}, "[1]; the master or a vice master, during registration"});
  g.add({"getNowCvcList", getNowCvcList, {whole("cid")},
         "[1, matches {cname, armname, result, logid, cbid} the last stage decided]"});
  g.add({"getNextCvcList", getNextCvcList, {whole("cid")}, "[1, guilds {cid, name, week, gid} of the current stage]"});
  g.add({"getCvclog", getCvclog, {whole("logid")}, "[1, {win, log: {guild: {position: fighter}}}]"});
  g.add({"addBuffForCvcbattle", addBuffForCvcbattle, {},
         "[1, damage %, HP %]; 100 gems, one bonus of 1-30 % rolled, kept until saved"});
  g.add({"checkBuffForCvcbattle", checkBuffForCvcbattle, {}, "[1, damage %, HP %]; the last roll saved"});
}

}  // namespace devserver
