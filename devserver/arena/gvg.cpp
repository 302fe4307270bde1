// Team battles. The battles are fought every day at 20:00 server time (UTC+2
// as the daily reset; the state key "gvgBattleAt", seconds into the day,
// moves it) for ten minutes; outside that window a player founds a
// team (50 gems, from a combat power of 1500), which the server fills with
// nine matched members, or applies to be placed. The leader may replace a
// member for (replacements so far + 1) x 10 gems. A team's mail of the last
// battles ("getGvgbattle") lists its bouts, whose logs "getGvglog" answers.
#include <algorithm>
#include <cmath>
#include <random>

#include "devserver/daily_tasks.h"
#include "devserver/arena/seasons.h"
#include "devserver/battle_rules.h"
#include "devserver/dispatcher.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

constexpr long long kBattleAt = 20 * 3600;  // seconds into the server's day
constexpr long long kBattleLength = 600;
constexpr long long kDayOffset = 2 * 3600;  // the server's time zone, as the daily reset
constexpr long long kFoundingGems = 50;
constexpr long long kMinPower = 1500;
constexpr long long kTeamSize = 10;
constexpr long long kPrizeItem = 3;  // the winning leader's; members get the item two ids lower

const char* const kMsgFighting = "현재 팀대전이 진행 중입니다.";
const char* const kMsgPower = "전투력 +1500 팀대전 시합 참여";
const char* const kMsgInTeam = "이미 팀에 소속되어 있습니다.";
const char* const kMsgApplied = "이미 참가 신청을 하였습니다.";
const char* const kMsgNotApplied = "참가 신청 기록이 없습니다.";
const char* const kMsgGems = "젬이 부족합니다.";
const char* const kMsgNotLeader = "리더만 팀원을 교체할 수 있습니다.";
const char* const kMsgNoMember = "해당 팀원을 찾을 수 없습니다.";
const char* const kMsgNoTeam = "팀 정보를 찾을 수 없습니다.";
const char* const kMsgNoLog = "전투 기록을 찾을 수 없습니다.";

const char* const kNames[] = {"바람검",   "강철방패", "불꽃화살", "얼음마녀", "천둥도끼",
                              "그림자",   "달빛궁수", "붉은사자", "푸른늑대", "황금매",
                              "은빛여우", "흑룡",     "백호",     "청룡"};

long long num(const util::Json& j, const char* k) { return util::toInt(util::field(j, k)); }

long long secondsOfDay(const ServerContext& s) { return (s.nowSeconds() + kDayOffset) % 86400; }
long long battleAt(State& st) {
  auto v = st.data(0, "gvgBattleAt");
  return v ? util::toInt(util::Json(*v)) % 86400 : kBattleAt;
}
bool fighting(CommandContext& c) {
  long long t = secondsOfDay(c.server), at = battleAt(c.state);
  return (t - at + 86400) % 86400 < kBattleLength;
}
long long untilBattle(CommandContext& c) {
  long long t = secondsOfDay(c.server), at = battleAt(c.state);
  long long d = (at - t + 86400) % 86400;
  return d == 0 ? 86400 : d;
}

util::Json teams(State& st) {
  util::Json j = util::parseOrDiscarded(st.data(0, "gvgteams").value_or("{}"));
  return j.is_object() ? j : util::Json::object();
}
void saveTeams(State& st, const util::Json& t) { st.setData(0, "gvgteams", t.dump()); }

// The player's part: {ret 1-4, team id}; ret 3 when none.
util::Json part(State& st, long long uid) {
  util::Json j = util::parseOrDiscarded(st.data(uid, "gvg").value_or("{}"));
  if (!j.is_object() || num(j, "ret") == 0) j = {{"ret", 3}, {"team", 0}};
  return j;
}
void savePart(State& st, long long uid, const util::Json& p) { st.setData(uid, "gvg", p.dump()); }

util::Json memberOf(const util::Json& record) {
  return {{"uid", num(record, "uid")},       {"uname", util::field(record, "uname")},
          {"zhanli", num(record, "zhanli")}, {"ujob", num(record, "ujob")},
          {"sex", num(record, "usex")},      {"senior", num(record, "senior")},
          {"skill", "101,102,0,0,0"}};
}

// A matched member of another player's making, near the leader's power.
util::Json matchedMember(CommandContext& c, long long power, long long seq) {
  std::uniform_int_distribution<size_t> name(0, std::size(kNames) - 1);
  std::uniform_int_distribution<int> job(1, 3), sex(1, 2);
  double f = std::uniform_real_distribution<double>(0.7, 1.3)(c.rng);
  int j = job(c.rng);
  return {{"uid", 20000 + seq},
          {"uname", kNames[name(c.rng)]},
          {"zhanli", std::llround(power * f)},
          {"ujob", j},
          {"sex", sex(c.rng)},
          {"senior", 0},
          {"skill", std::to_string(j * 100 + 1) + ",0,0,0,0"}};
}

long long nextSeq(State& st) {
  long long n = util::toInt(util::Json(st.data(0, "gvgseq").value_or("1")));
  st.setData(0, "gvgseq", std::to_string(n + 1));
  return n;
}

util::Json teamRecord(const util::Json& team) {
  return {{"uid", num(team, "uid")}, {"opt", num(team, "opt")}};
}

// {} -> the player's state: [1|4, members, team, seconds], [2|3, seconds, prize], [0, text, prize]
util::Json getMygvg(CommandContext& c) {
  if (fighting(c)) return util::Json::array({0, kMsgFighting, kPrizeItem});
  util::Json p = part(c.state, c.uid);
  long long ret = num(p, "ret");
  if (ret == 1 || ret == 4) {
    util::Json all = teams(c.state);
    std::string id = std::to_string(num(p, "team"));
    if (all.contains(id))
      return util::Json::array({ret, all[id]["members"], teamRecord(all[id]), untilBattle(c)});
    ret = 3;
  }
  return util::Json::array({ret, untilBattle(c), kPrizeItem});
}

util::Json createGvg(CommandContext& c) {
  if (fighting(c)) return declined(kMsgFighting);
  auto r = c.state.player(c.uid);
  if (!r) return declined(kMsgNoTeam);
  util::Json p = part(c.state, c.uid);
  if (num(p, "ret") == 1 || num(p, "ret") == 4) return declined(kMsgInTeam);
  if (num(*r, "zhanli") < kMinPower) return declined(kMsgPower);
  if (util::toNumber(util::field(*r, "ug")) < kFoundingGems) return declined(kMsgGems);
  c.state.updatePlayer(
      c.uid, [&c](util::Json& rec) { spendGems(rec, kFoundingGems, c.server); });
  long long id = nextSeq(c.state);
  util::Json members = util::Json::array({memberOf(*r)});
  for (long long i = 1; i < kTeamSize; ++i)
    members.push_back(matchedMember(c, num(*r, "zhanli"), nextSeq(c.state)));
  util::Json team = {{"uid", c.uid}, {"opt", 0}, {"members", members}};
  util::Json all = teams(c.state);
  all[std::to_string(id)] = team;
  saveTeams(c.state, all);
  savePart(c.state, c.uid, {{"ret", 1}, {"team", id}});
  return util::Json::array({1, members, teamRecord(team)});
}

util::Json joinGvg(CommandContext& c) {
  if (fighting(c)) return declined(kMsgFighting);
  auto r = c.state.player(c.uid);
  util::Json p = part(c.state, c.uid);
  long long ret = num(p, "ret");
  if (ret == 1 || ret == 4) return declined(kMsgInTeam);
  if (ret == 2) return declined(kMsgApplied);
  if (!r || num(*r, "zhanli") < kMinPower) return declined(kMsgPower);
  savePart(c.state, c.uid, {{"ret", 2}, {"team", 0}});
  return util::Json::array({1});
}

util::Json cancelGvg(CommandContext& c) {
  if (fighting(c)) return declined(kMsgFighting);
  if (num(part(c.state, c.uid), "ret") != 2) return declined(kMsgNotApplied);
  savePart(c.state, c.uid, {{"ret", 3}, {"team", 0}});
  return util::Json::array({1});
}

// [member uid] -> [1, members, team]: the member replaced by a newly matched one.
util::Json delGvg(CommandContext& c) {
  if (fighting(c)) return declined(kMsgFighting);
  long long who = c.args.whole(1);
  util::Json p = part(c.state, c.uid);
  util::Json all = teams(c.state);
  std::string id = std::to_string(num(p, "team"));
  if (num(p, "ret") != 1 || !all.contains(id) || num(all[id], "uid") != c.uid) return declined(kMsgNotLeader);
  util::Json& team = all[id];
  util::Json& members = team["members"];
  auto it = std::find_if(members.begin(), members.end(),
                         [who](const util::Json& m) { return num(m, "uid") == who; });
  if (it == members.end() || who == c.uid) return declined(kMsgNoMember);
  long long price = (num(team, "opt") + 1) * 10;
  auto r = c.state.player(c.uid);
  if (!r || util::toNumber(util::field(*r, "ug")) < price) return declined(kMsgGems);
  c.state.updatePlayer(
      c.uid, [&c, price](util::Json& rec) { spendGems(rec, price, c.server); });
  *it = matchedMember(c, num(*r, "zhanli"), nextSeq(c.state));
  team["opt"] = num(team, "opt") + 1;
  util::Json answer = util::Json::array({1, members, teamRecord(team)});
  saveTeams(c.state, all);
  return answer;
}

// A bout's two sides of five fighters, the winner and its score sheet.
util::Json boutLog(CommandContext& c, long long firstId, long long secondId, bool firstWon,
                   const util::Json& own) {
  util::Json log = util::Json::object();
  for (long long side : {firstId, secondId}) {
    util::Json fighters = util::Json::object();
    bool winner = (side == firstId) == firstWon;
    for (int pos = 1; pos <= 5; ++pos) {
      util::Json f;
      if (side == firstId && pos == 1 && own.is_object())
        f = {{"uid", num(own, "uid")}, {"name", util::field(own, "uname")}};
      else
        f = {{"uid", 20000 + side * 10 + pos}, {"name", kNames[(side + pos) % std::size(kNames)]}};
      std::uniform_int_distribution<int> kills(winner ? 1 : 0, winner ? 3 : 1);
      f["kill"] = kills(c.rng);
      f["score"] = num(f, "kill") * 100 + std::uniform_int_distribution<int>(0, 99)(c.rng);
      fighters[std::to_string(pos)] = f;
    }
    log[std::to_string(side)] = fighters;
  }
  return {{"win", firstWon ? firstId : secondId}, {"log", log}};
}

// [mail value: the team id] -> [1, bouts, the team id]: the team's last tournament. It goes
// on without a fight in the second round (the other side withdrew).
util::Json getGvgbattle(CommandContext& c) {
  long long id = c.args.whole(1);
  std::string key = "gvgbattle:" + std::to_string(id);
  if (auto stored = c.state.data(0, key)) {
    util::Json j = util::parseOrDiscarded(*stored);
    if (j.is_array()) return j;
  }
  util::Json all = teams(c.state);
  if (!all.contains(std::to_string(id))) return declined(kMsgNoTeam);
  const util::Json& team = all[std::to_string(id)];
  const util::Json& leader = team["members"].empty() ? util::Json() : team["members"][0];
  std::string own = util::field(leader, "uname").is_string()
                        ? util::field(leader, "uname").get<std::string>() + "의 팀"
                        : "팀";
  util::Json bouts = util::Json::array();
  const long long foes[] = {id * 100 + 1, id * 100 + 3};
  const long long boutNo[] = {0, 2};
  for (int i = 0; i < 2; ++i) {
    bool won = i == 0 || std::bernoulli_distribution(0.5)(c.rng);
    long long logid = nextSeq(c.state);
    c.state.setData(0, "gvglog:" + std::to_string(logid), boutLog(c, id, foes[i], won, leader).dump());
    bouts.push_back({{"bout", boutNo[i]},
                     {"gid", id},
                     {"gname", own},
                     {"armname", std::string(kNames[foes[i] % std::size(kNames)]) + "의 팀"},
                     {"result", won ? 1 : 0},
                     {"logid", logid}});
  }
  util::Json answer = util::Json::array({1, bouts, id});
  c.state.setData(0, key, answer.dump());
  return answer;
}

util::Json getGvglog(CommandContext& c) {
  long long id = c.args.whole(1);
  auto t = c.state.data(0, "gvglog:" + std::to_string(id));
  util::Json log = t ? util::parseOrDiscarded(*t) : util::Json();
  if (!log.is_object()) return declined(kMsgNoLog);
  return util::Json::array({1, log});
}

}  // namespace

void registerGvgCommands(CommandGroup& g) {
  g.add({"getMygvg",
         getMygvg,
         {},
         "[1|4, members, {uid, opt}, seconds] leader or member; [2|3, seconds, prize item] applied or not "
         "taking "
         "part; [0, text, prize item] while the battles are fought (20:00 for 10 minutes)"});
  g.add({"createGvg",
         countingTask(task::kTeamBattle, createGvg),
         {},
         "[1, members, {uid, opt}]: a team of ten founded for 50 gems (power 1500)"});
  g.add({"joinGvg", countingTask(task::kTeamBattle, joinGvg), {}, "[1]: applied to be placed (power 1500)"});
  g.add({"cancelGvg", cancelGvg, {}, "[1]: the application withdrawn"});
  g.add({"delGvg",
         delGvg,
         {whole("uid")},
         "[1, members, {uid, opt}]: the member replaced for (opt + 1) x 10 gems (leader only)",
         declined(kMsgNoMember)});
  g.add({"getGvgbattle",
         getGvgbattle,
         {whole("value")},
         "[1, GvgRoundInfo list, team id] of the team's last battles (the mail's value is the team id)",
         declined(kMsgNoTeam)});
  g.add({"getGvglog",
         getGvglog,
         {whole("logid")},
         "[1, {win, log: side -> position -> fighter}]",
         declined(kMsgNoLog)});
}

}  // namespace devserver
