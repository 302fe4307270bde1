// The faction war's records and replies: the snapshot `clashInfo` (the
// player's faction, the territory, its fighters, the player's standing), the
// list of factions, the faction's log, the seat contests' data.
#pragma once
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

struct GroupInfo {
  long long gid = 0;
  std::string gname;
  std::string unamea, unameb, cnamea, cnameb;
  int ujoba = 0, usexa = 0, ulva = 0, ujobb = 0, usexb = 0, ulvb = 0;
  long long cida = 0, cidb = 0;
  int clva = 0, clvb = 0;
  double gold = 0;
  std::string state;  // "0" to "3"; "" when none
  long long maps = 0;
  std::string notice;
};
struct GroupMapInfo {
  int enabled = 0;
  std::string mname;
  long long gid = 0;
  util::Json gold = util::Json::object();  // "gold<faction id>" -> gold stored for that faction
  std::string gname;
  std::string glv;
  double temphp = 0;
  long long mid = 0;
  double buff = 0;
  std::string isover;  // empty while the fight is on
  double nextts = 0;
  std::string unamea, unameb;
  double goldFor(long long faction) const;
};
struct GroupFighter {
  long long uid = 0;
  std::string uname, ulv;
  int ujob = 0, sex = 0, senior = 0;
  bool hasZhanli = false, hasJob = false;
  double zhanli = 0, temphp = 0;
  long long gid = 0, mid = 0;
};
struct GroupMemberInfo {
  long long cid = 0;
  int state = 0;  // the post in the guild; 1000 master
  long long gmapstate = 0, gmapbuy = 0;
};
// The snapshot: elements 2 to 5 of the list it is made from.
struct ClashInfo {
  bool empty = true;
  GroupInfo group;
  GroupMapInfo map;
  std::vector<GroupFighter> fighters;
  GroupMemberInfo member;
};
GroupInfo readGroupInfo(const util::Json& j);
ClashInfo readClashInfo(const util::Json& list);

// "getClashInfo": [1, GroupInfo, GroupMapInfo, fighters, GroupMemberInfo].
Decoder<ClashInfo> clashInfoReply();
// "setGroupMapState": [1, gems spent].
Decoder<double> reviveReply();
// "getBattleInfo": [contest, data, phase, seconds]; contest 0 is a refusal.
struct BattleInfo {
  int contest = 0;
  util::Json data;
  int phase = 0;
  double seconds = 0;
  size_t entries() const;  // the data's entries (0 for none)
};
Decoder<BattleInfo> battleInfoReply();
// "getGroupCoin": [1, gold, stones].
struct GroupCoin {
  double gold = 0, stones = 0;
};
Decoder<GroupCoin> groupCoinReply();
// "getGroupLog": [1, list of {log, ts}].
struct GroupLogEntry {
  std::string log, ts;
};
Decoder<std::vector<GroupLogEntry>> groupLogReply();
// "getGroupInfo": [1, GroupInfo list].
Decoder<std::vector<GroupInfo>> groupListReply();

// The emperor contest's record, and a guild of the vassal contest or its sign-up.
struct GrpClashRecord {
  int isover = 0, bount = 0, result1 = 0, result2 = 0, result3 = 0;
};
GrpClashRecord readGrpClashRecord(const util::Json& j);
struct GrpClashEntry {
  std::string name;
  int ujob = 0, sex = 0, isover = 0;
  double ts = 0;
  long long cid = 0;
};
std::vector<GrpClashEntry> readGrpClashEntries(const util::Json& list);
// "setCidbSign": [1, the guilds signed up].
Decoder<std::vector<GrpClashEntry>> signedReply();

}  // namespace game
