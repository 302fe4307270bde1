// Team battles. The battles are fought every day at 20:00 server time (UTC+2
// as the daily reset; the state key "gvgBattleAt", seconds into the day,
// moves it) for ten minutes; outside that window a player founds a
// team (50 gems, from a combat power of 1500), which the server fills with
// nine matched members, or applies to be placed. The leader may replace a
// member for (replacements so far + 1) x 10 gems. An hour before the battles
// the applicants are placed in teams of ten (the strongest together, filled
// up with matched computer players); at the battle hour the day's teams and
// computer teams fight a knock-out tournament from their members' combat
// power, each bout's log is kept, every player of a team gets a mail of its
// bouts ("getGvgbattle" with the team id), whose logs "getGvglog" answers,
// and the players are free to found or apply again. The day's work is done
// by the first command that finds its hour passed (a login, or any
// team-battle command): player_data 0 "gvgday" keeps the last day placed and
// fought.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "devserver/arena/arena_state.h"
#include "devserver/daily_tasks.h"
#include "devserver/arena/seasons.h"
#include "devserver/battle_rules.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/social/social_state.h"
#include "devserver/state.h"
#include "util/log.h"

namespace devserver {
namespace {

constexpr long long kBattleAt = 20 * 3600;  // seconds into the server's day
constexpr long long kBattleLength = 600;
constexpr long long kDayOffset = 2 * 3600;  // the server's time zone, as the daily reset
constexpr long long kFoundingGems = 50;
constexpr long long kMinPower = 1500;
constexpr long long kTeamSize = 10;
constexpr long long kPrizeItem = 3;  // the winning leader's; members get the item two ids lower
constexpr long long kPlacing = 3600;   // applicants are placed this long before the battles
constexpr size_t kLeastTeams = 6;      // the tournament's field, filled up with computer teams

const char* const kMsgFighting = "현재 팀대전이 진행 중입니다.";
const char* const kMsgPower = "전투력 +1500 팀대전 시합 참여";
const char* const kMsgInTeam = "이미 팀에 소속되어 있습니다.";
const char* const kMsgApplied = "이미 참가 신청을 하였습니다.";
const char* const kMsgNotApplied = "참가 신청 기록이 없습니다.";
const char* const kMsgNotLeader = "리더만 팀원을 교체할 수 있습니다.";
const char* const kMsgNoMember = "해당 팀원을 찾을 수 없습니다.";
const char* const kMsgNoTeam = "팀 정보를 찾을 수 없습니다.";

const char* const kNames[] = {"바람검",   "강철방패", "불꽃화살", "얼음마녀", "천둥도끼",
                              "그림자",   "달빛궁수", "붉은사자", "푸른늑대", "황금매",
                              "은빛여우", "흑룡",     "백호",     "청룡"};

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
          {"computer", 1},  // not a player's id, whatever players the world has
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

// --- the day's placing and battles

long long dayOf(const ServerContext& s) { return (s.nowSeconds() + kDayOffset) / 86400; }
// The battle hour of the current server day, in server seconds.
long long battleTime(CommandContext& c) { return dayOf(c.server) * 86400 - kDayOffset + battleAt(c.state); }

util::Json dayRecord(State& st) {
  util::Json j = util::parseOrDiscarded(st.data(0, "gvgday").value_or("{}"));
  return j.is_object() ? j : util::Json::object();
}

double memberPower(State& st, const util::Json& m) {
  // A player fights at the combat power the server holds now; a computer player at its own.
  if (num(m, "computer") == 0)
    if (auto r = st.player(num(m, "uid"))) return util::toNumber(util::field(*r, "zhanli"));
  return util::toNumber(util::field(m, "zhanli"));
}
double teamPower(State& st, const util::Json& team) {
  double sum = 0;
  for (const auto& m : util::field(team, "members")) sum += memberPower(st, m);
  return sum;
}
std::string teamName(const util::Json& team) {
  const util::Json& members = util::field(team, "members");
  const long long leader = num(team, "uid");
  for (const auto& m : members)
    if (num(m, "uid") == leader || leader == 0) return util::toText(util::field(m, "uname")) + "의 팀";
  return "팀";
}

// The applicants, strongest first, in teams of ten filled up with matched players.
void placeApplicants(CommandContext& c) {
  std::vector<std::pair<double, util::Json>> applicants;
  for (long long uid : c.state.allPlayers()) {
    if (num(part(c.state, uid), "ret") != 2) continue;
    if (auto r = c.state.player(uid)) applicants.emplace_back(util::toNumber(util::field(*r, "zhanli")), memberOf(*r));
  }
  std::sort(applicants.begin(), applicants.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
  util::Json all = teams(c.state);
  for (size_t i = 0; i < applicants.size(); i += kTeamSize) {
    const long long id = nextSeq(c.state);
    util::Json members = util::Json::array();
    for (size_t j = i; j < std::min(applicants.size(), i + static_cast<size_t>(kTeamSize)); ++j) {
      members.push_back(applicants[j].second);
      savePart(c.state, num(applicants[j].second, "uid"), {{"ret", 4}, {"team", id}});
    }
    // Nobody leads a placed team: its first member names it.
    const long long power = static_cast<long long>(applicants[i].first);
    while (static_cast<long long>(members.size()) < kTeamSize)
      members.push_back(matchedMember(c, power, nextSeq(c.state)));
    all[std::to_string(id)] = {{"uid", 0}, {"opt", 0}, {"members", members}};
  }
  saveTeams(c.state, all);
}

// One bout: the members, weakest first, meet one pair at a time; the stronger by
// combat power with a spread of 15 % wins and stays on. True when the first team won.
bool fightBout(CommandContext& c, std::mt19937& rng, long long firstId, const util::Json& first, long long secondId,
               const util::Json& second, util::Json& log) {
  struct Entry {
    long long uid;
    std::string name;
    double power;
    long long kill = 0, score = 0;
  };
  std::vector<Entry> sides[2];
  const util::Json* teamsOf[2] = {&first, &second};
  for (int s = 0; s < 2; ++s) {
    for (const auto& m : util::field(*teamsOf[s], "members"))
      sides[s].push_back({num(m, "uid"), util::toText(util::field(m, "uname")), std::max(1.0, memberPower(c.state, m))});
    std::sort(sides[s].begin(), sides[s].end(), [](const Entry& x, const Entry& y) { return x.power < y.power; });
  }
  const bool firstWon = fightInLine(sides[0], sides[1], [](const Entry& e) { return e.power; }, rng);
  util::Json out = util::Json::object();
  const long long ids[2] = {firstId, secondId};
  for (int s = 0; s < 2; ++s) {
    util::Json fighters = util::Json::object();
    for (size_t i = 0; i < sides[s].size(); ++i)
      fighters[std::to_string(i + 1)] = {
          {"uid", sides[s][i].uid}, {"name", sides[s][i].name}, {"kill", sides[s][i].kill}, {"score", sides[s][i].score}};
    out[std::to_string(ids[s])] = fighters;
  }
  log = {{"win", firstWon ? firstId : secondId}, {"log", out}};
  return firstWon;
}

// A computer team of the day's field, of matched players near `power`.
util::Json computerTeam(CommandContext& c, long long power) {
  util::Json members = util::Json::array();
  for (long long i = 0; i < kTeamSize; ++i) members.push_back(matchedMember(c, power, nextSeq(c.state)));
  return {{"uid", 0}, {"opt", 0}, {"members", members}, {"computer", 1}};
}

// The day's tournament: the teams seeded by their power, the field filled up to
// six with computer teams and to a power of two with byes for the top seeds,
// round after round; each real team's bouts (a round it went on without a fight
// has none) are kept for its mail, and its players mailed and set free.
void fightTournament(CommandContext& c) {
  util::Json all = teams(c.state);
  std::vector<std::pair<long long, util::Json>> field;
  for (auto& [id, team] : all.items()) field.emplace_back(std::atoll(id.c_str()), team);
  if (field.empty()) return;
  std::mt19937 rng(static_cast<unsigned>(dayOf(c.server) * 7 + 3));
  // Computer teams of a common strength (players of 2000-4000 combat power).
  while (field.size() < kLeastTeams)
    field.emplace_back(nextSeq(c.state), computerTeam(c, 2000 + static_cast<long long>(rng() % 2000)));
  std::stable_sort(field.begin(), field.end(), [&](const auto& x, const auto& y) {
    return teamPower(c.state, x.second) > teamPower(c.state, y.second);
  });
  size_t size = 1;
  while (size < field.size()) size *= 2;
  // Seed i meets seed size + 1 - i; a missing seed is a bye.
  std::vector<long long> order;
  std::vector<size_t> slots = {0};
  for (size_t n = 1; n < size; n *= 2) {
    std::vector<size_t> next;
    for (size_t s : slots) {
      next.push_back(s);
      next.push_back(2 * n - 1 - s);
    }
    slots = next;
  }
  std::map<long long, const util::Json*> byId;
  for (const auto& [id, team] : field) byId[id] = &team;
  for (size_t s : slots) order.push_back(s < field.size() ? field[s].first : 0);
  std::map<long long, util::Json> bouts;  // team id -> its GvgRoundInfo list
  for (long long round = 0; order.size() > 1; ++round) {
    std::vector<long long> winners;
    for (size_t i = 0; i + 1 < order.size(); i += 2) {
      const long long a = order[i], b = order[i + 1];
      if (a == 0 || b == 0) {
        winners.push_back(a == 0 ? b : a);
        continue;
      }
      util::Json log;
      const bool aWon = fightBout(c, rng, a, *byId[a], b, *byId[b], log);
      const long long logid = nextSeq(c.state);
      c.state.setData(0, "gvglog:" + std::to_string(logid), log.dump());
      for (long long own : {a, b}) {
        const long long other = own == a ? b : a;
        const bool won = (own == a) == aWon;
        bouts[own].push_back({{"bout", round},
                              {"gid", own},
                              {"gname", teamName(*byId[own])},
                              {"armname", teamName(*byId[other])},
                              {"result", won ? 1 : 0},
                              {"logid", logid}});
      }
      winners.push_back(aWon ? a : b);
    }
    order = winners;
  }
  const long long now = c.server.nowSeconds();
  for (const auto& [id, team] : field) {
    if (num(team, "computer") != 0) continue;
    util::Json list = bouts.count(id) ? bouts[id] : util::Json::array();
    c.state.setData(0, "gvgbattle:" + std::to_string(id), util::Json::array({1, list, id}).dump());
    for (const auto& m : util::field(team, "members")) {
      const long long uid = num(m, "uid");
      if (num(m, "computer") != 0 || !c.state.player(uid)) continue;
      deliverMail(c.state, uid,
                  {{"mtype", 1},
                   {"mtitle", "팀대전 결과"},
                   {"mcontent", "오늘의 팀대전이 끝났습니다. [" + teamName(team) + "]의 대전 기록을 확인하세요."},
                   {"count", id},
                   {"ts", now}},
                  now);
      savePart(c.state, uid, {{"ret", 3}, {"team", 0}});
    }
  }
  saveTeams(c.state, util::Json::object());
}

}  // namespace

void settleTeamBattles(CommandContext& c) {
  const long long today = dayOf(c.server), at = battleTime(c), now = c.server.nowSeconds();
  if (now < at - kPlacing) return;
  util::Json day = dayRecord(c.state);
  if (num(day, "placed") >= today && (now < at || num(day, "fought") >= today)) return;
  // A record that breaks the day's work is logged and the work tried again by the next command;
  // it never stops a login.
  try {
    c.state.transaction([&] {
      if (num(day, "placed") < today) {
        placeApplicants(c);
        day["placed"] = today;
      }
      if (now >= at && num(day, "fought") < today) {
        fightTournament(c);
        day["fought"] = today;
      }
      c.state.setData(0, "gvgday", day.dump());
    });
  } catch (const std::exception& e) {
    util::logWarn(std::string("devserver: the team battles of the day were not settled: ") + e.what());
  }
}

namespace {

// {} -> the player's state: [1|4, members, team, seconds], [2|3, seconds, prize], [0, text, prize]
util::Json getMygvg(CommandContext& c) {
  settleTeamBattles(c);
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
  settleTeamBattles(c);
  if (fighting(c)) return declined(kMsgFighting);
  auto r = c.state.player(c.uid);
  if (!r) return declined(kMsgNoTeam);
  util::Json p = part(c.state, c.uid);
  if (num(p, "ret") == 1 || num(p, "ret") == 4) return declined(kMsgInTeam);
  if (num(*r, "zhanli") < kMinPower) return declined(kMsgPower);
  if (util::toNumber(util::field(*r, "ug")) < kFoundingGems) return declined(kMsgNoGems);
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
  settleTeamBattles(c);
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
  settleTeamBattles(c);
  if (fighting(c)) return declined(kMsgFighting);
  if (num(part(c.state, c.uid), "ret") != 2) return declined(kMsgNotApplied);
  savePart(c.state, c.uid, {{"ret", 3}, {"team", 0}});
  return util::Json::array({1});
}

// [member uid] -> [1, members, team]: the member replaced by a newly matched one.
util::Json delGvg(CommandContext& c) {
  settleTeamBattles(c);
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
  if (!r || util::toNumber(util::field(*r, "ug")) < price) return declined(kMsgNoGems);
  c.state.updatePlayer(
      c.uid, [&c, price](util::Json& rec) { spendGems(rec, price, c.server); });
  *it = matchedMember(c, num(*r, "zhanli"), nextSeq(c.state));
  team["opt"] = num(team, "opt") + 1;
  util::Json answer = util::Json::array({1, members, teamRecord(team)});
  saveTeams(c.state, all);
  return answer;
}

// [mail value: the team id] -> [1, bouts, the team id]: the team's battles as they were fought.
util::Json getGvgbattle(CommandContext& c) {
  settleTeamBattles(c);
  const long long id = c.args.whole(1);
  if (auto stored = c.state.data(0, "gvgbattle:" + std::to_string(id))) {
    util::Json j = util::parseOrDiscarded(*stored);
    if (j.is_array()) return j;
  }
  return declined(kMsgNoTeam);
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
         "[1, GvgRoundInfo list, team id] of the team's battles, kept when they were fought (the mail's value is the "
         "team id)",
         declined(kMsgNoTeam)});
  g.add({"getGvglog",
         getGvglog,
         {whole("logid")},
         "[1, {win, log: side -> position -> fighter}]",
         declined(kMsgNoLog)});
}

}  // namespace devserver
