// The replies of team battles beyond the state ("getMygvg", arena_replies.h):
// the team and its members, the roster replies, the bouts of a battle and
// the fighters of a bout.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

struct GvgTeamInfo {
  long long uid = 0;  // the leader
  int opt = 0;        // replacements so far
};
struct GvgMemberInfo {
  long long uid = 0;
  std::string uname;
  double zhanli = 0;
  int ujob = 0, sex = 0, senior = 0;
  bool hasSkill = false;
  std::string skill;  // ids separated by commas
};
// The team and its members as "getMygvg" (states 1 and 4), "createGvg" and "delGvg" carry them.
GvgTeamInfo readGvgTeam(const util::Json& team);
std::vector<GvgMemberInfo> readGvgMembers(const util::Json& members);

// "createGvg", "delGvg": [1, members, team].
struct GvgRoster {
  std::vector<GvgMemberInfo> members;
  GvgTeamInfo team;
};
Decoder<GvgRoster> gvgRosterReply();

// One bout of "getGvgbattle".
struct GvgRoundInfo {
  int bout = 0;
  long long gid = 0;
  std::string gname, armname;
  int result = 0;
  util::Json logid;  // sent back as it came ("getGvglog")
};
// "getGvgbattle": [1, bouts, the player's team id].
struct GvgBattle {
  std::vector<GvgRoundInfo> bouts;
  long long ownTeam = 0;
};
Decoder<GvgBattle> gvgBattleReply();

struct GvgFighter {
  long long uid = 0;
  std::string name;
  double kill = 0, score = 0;
  int pos = 0;
};
// "getGvglog": [1, {win, log: side id -> position -> fighter}]; positions in number order.
struct GvgRoundLog {
  long long win = 0;
  std::map<long long, std::vector<GvgFighter>> sides;
};
GvgRoundLog readGvgRoundLog(const util::Json& log);
Decoder<GvgRoundLog> gvgLogReply();

}  // namespace game
