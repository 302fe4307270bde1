// The weekly guild war. The week (604800 seconds of server time) opens with
// five days of registration; the last two days run the tournament in seven
// equal stages. With at least 16 registered guilds the field is filled up to
// 32 with computer-played guilds, shuffled by the week, and each stage's
// matches are decided by a generator seeded with the week, the stage and the
// match, so every request of a week sees the same tournament. The registered
// guilds and their cheers live in player_data 0 "clubwar".
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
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

const char* const kMsgTooFew = "신청한 길드가 부족하여 이번 주 길드전은 열리지 않습니다.";
const char* const kMsgNotOpen = "길드전 신청 기간이 아닙니다.";
const char* const kMsgAlready = "이미 신청하셨습니다.";
const char* const kMsgPost = "길드장과 부길드장만 신청 가능";
const char* const kMsgNoGuild = "길드에 가입되어 있지 않습니다.";
const char* const kMsgNotEntered = "길드전에 신청한 길드만 응원할 수 있습니다.";
const char* const kMsgNoGems = "젬 부족";
const char* const kMsgNoLog = "전투 기록을 찾을 수 없습니다.";

long long num(const util::Json& j, const char* k) { return util::toInt(util::field(j, k)); }

struct Clock {
  long long week = 0, into = 0;  // the week's number and the seconds into it
  bool registering() const { return into < kRegistration; }
  long long stage() const { return std::min(kStages, 1 + (into - kRegistration) / kStageSeconds); }
  long long stageLeft() const { return kStageSeconds - (into - kRegistration) % kStageSeconds; }
};
Clock clockOf(CommandContext& c) {
  const long long now = c.server.nowSeconds();
  return {now / kWeek, now % kWeek};
}

// This week's war record ({week, entrants: [cid], cheers: {cid: {d, h, pd, ph}}}), new each week.
util::Json loadWar(CommandContext& c, const Clock& k) {
  auto w = c.state.dataJson(0, "clubwar");
  if (w && w->is_object() && num(*w, "week") == k.week) return *w;
  return {{"week", k.week}, {"entrants", util::Json::array()}, {"cheers", util::Json::object()}};
}
void saveWar(CommandContext& c, util::Json w) { c.state.setDataJson(0, "clubwar", std::move(w)); }

// The player's guild id and post, from the membership the guild commands keep.
struct Post {
  long long cid = 0, state = 0;
};
Post postOf(CommandContext& c) {
  auto m = c.state.dataJson(c.uid, "club");
  if (!m || !m->is_object()) return {};
  return {num(*m, "cid"), num(*m, "state")};
}

bool entered(const util::Json& war, long long cid) {
  for (const auto& e : util::field(war, "entrants"))
    if (util::toInt(e) == cid) return true;
  return false;
}

std::string guildName(CommandContext& c, long long cid) {
  if (cid < 0) return "무명 길드 " + std::to_string(-cid);
  auto w = c.state.dataJson(0, "clubs");
  if (!w || !w->is_object()) return "";
  return util::toText(util::field(util::field(util::field(*w, "guilds"), std::to_string(cid).c_str()), "cname"));
}

struct Match {
  long long a = 0, b = 0, winner = 0, logid = 0;
};
// The field of every stage (computer-played guilds have negative ids) and the matches between them.
struct Bracket {
  std::vector<std::vector<long long>> fields;  // fields[r - 1]: the guilds of stage r
  std::vector<std::vector<Match>> matches;     // matches[r - 1]: the matches stage r decides
};
Bracket bracketOf(const util::Json& war) {
  Bracket b;
  std::vector<long long> field;
  for (const auto& e : util::field(war, "entrants")) field.push_back(util::toInt(e));
  for (long long i = 1; static_cast<long long>(field.size()) < kField; ++i) field.push_back(-i);
  std::mt19937 shuffle(static_cast<unsigned>(num(war, "week")));
  std::shuffle(field.begin(), field.end(), shuffle);
  for (long long r = 1; r <= kStages; ++r) {
    b.fields.push_back(field);
    std::vector<Match> ms;
    std::vector<long long> next;
    for (size_t i = 0; i + 1 < field.size(); i += 2) {
      std::mt19937 fight(static_cast<unsigned>(num(war, "week") * 1000 + r * 100 + static_cast<long long>(i)));
      Match m{field[i], field[i + 1], 0, num(war, "week") * 100000 + r * 1000 + static_cast<long long>(i / 2) + 1};
      m.winner = fight() % 2 == 0 ? m.a : m.b;
      ms.push_back(m);
      next.push_back(m.winner);
    }
    b.matches.push_back(ms);
    if (next.empty()) next = field;
    field = next;
  }
  return b;
}

util::Json cheerOf(const util::Json& war, long long cid) {
  return util::field(util::field(war, "cheers"), std::to_string(cid).c_str());
}

// [cid or 0] -> [state, count or stage, seconds, damage %, HP %]; [0, text] when no war is held.
util::Json getCvcInfo(CommandContext& c) {
  const Clock k = clockOf(c);
  util::Json war = loadWar(c, k);
  const long long cid = postOf(c).cid;
  const util::Json cheer = cheerOf(war, cid);
  const long long count = static_cast<long long>(util::field(war, "entrants").size());
  if (k.registering())
    return util::Json::array({entered(war, cid) ? 3 : 2, count, kRegistration - k.into, num(cheer, "d"), num(cheer, "h")});
  if (count < kEnough) return util::Json::array({0, kMsgTooFew});
  return util::Json::array({entered(war, cid) ? 7 : 6, k.stage(), k.stageLeft(), num(cheer, "d"), num(cheer, "h")});
}

// [cid] -> [1]: the master or a vice master registers the guild while registration is open.
util::Json joinCvc(CommandContext& c) {
  const Clock k = clockOf(c);
  const Post p = postOf(c);
  if (p.cid == 0) return declined(kMsgNoGuild);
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
  const Clock k = clockOf(c);
  util::Json war = loadWar(c, k);
  util::Json list = util::Json::array();
  if (k.registering() || static_cast<long long>(util::field(war, "entrants").size()) < kEnough)
    return util::Json::array({1, list});
  const Bracket b = bracketOf(war);
  const long long decided = std::min<long long>(k.stage() - 1, 5);  // stage 6 and on: the final
  if (decided >= 1)
    for (const Match& m : b.matches[decided - 1])
      list.push_back({{"cname", guildName(c, m.a)},
                      {"armname", guildName(c, m.b)},
                      {"result", m.winner == m.a ? 1 : 2},
                      {"logid", m.logid},
                      {"cbid", m.winner}});
  return util::Json::array({1, list});
}

// [cid] -> [1, the guilds of the current stage]; pairs are entries 1 and 2, 3 and 4 ...
util::Json getNextCvcList(CommandContext& c) {
  const Clock k = clockOf(c);
  util::Json war = loadWar(c, k);
  util::Json list = util::Json::array();
  if (k.registering() || static_cast<long long>(util::field(war, "entrants").size()) < kEnough)
    return util::Json::array({1, list});
  const Bracket b = bracketOf(war);
  const auto& field = b.fields[std::min<long long>(k.stage(), 6) - 1];
  for (size_t i = 0; i < field.size(); ++i)
    list.push_back({{"cid", field[i]}, {"name", guildName(c, field[i])}, {"week", k.week}, {"gid", i + 1}});
  return util::Json::array({1, list});
}

// [logid] -> [1, {win, log: {side: {position: fighter}}}]: the fighters of both guilds.
util::Json getCvclog(CommandContext& c) {
  const Clock k = clockOf(c);
  util::Json war = loadWar(c, k);
  const long long logid = c.args.whole(1);
  if (static_cast<long long>(util::field(war, "entrants").size()) < kEnough) return declined(kMsgNoLog);
  const Bracket b = bracketOf(war);
  for (const auto& stage : b.matches)
    for (const Match& m : stage) {
      if (m.logid != logid) continue;
      std::mt19937 rng(static_cast<unsigned>(logid));
      util::Json sides = util::Json::object();
      for (long long side : {m.a, m.b}) {
        util::Json fighters = util::Json::object();
        for (int pos = 1; pos <= 5; ++pos)
          fighters[std::to_string(pos)] = {{"uid", 0},
                                           {"name", guildName(c, side) + " " + std::to_string(pos)},
                                           {"kill", rng() % (side == m.winner ? 4 : 2)},
                                           {"score", 100 + rng() % 900},
                                           {"pos", pos <= 3 ? 1 : 2}};
        sides[std::to_string(side)] = fighters;
      }
      return util::Json::array({1, {{"win", m.winner}, {"log", sides}}});
    }
  return declined(kMsgNoLog);
}

// [] -> [1, damage %, HP %]: a roll of one bonus (1 to 30 %) for 100 gems, kept until saved.
util::Json addBuffForCvcbattle(CommandContext& c) {
  const Clock k = clockOf(c);
  util::Json war = loadWar(c, k);
  const Post p = postOf(c);
  if (p.cid == 0 || !entered(war, p.cid)) return declined(kMsgNotEntered);
  Player me = loadHero(c);
  if (num(me.record, "ug") < kCheerPrice) return declined(kMsgNoGems);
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
  const Clock k = clockOf(c);
  util::Json war = loadWar(c, k);
  const Post p = postOf(c);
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
