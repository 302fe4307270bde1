// Social commands: the player's guild ("getMyClub"); the friends and the
// mailbox register theirs from their own files.
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/social/social_state.h"
#include "devserver/state.h"

namespace devserver {
namespace {

struct Guild {
  long long cid;
  const char* name;
  long long level, count, maxcount, zhanli;
  const char* note;
};
// The guilds of the local world (a player's `cid` names one of them or is 0).
const Guild kGuilds[] = {
    {1, "새벽 기사단", 3, 12, 30, 500, "매일 출석 체크 부탁드립니다!"},
    {2, "붉은 늑대", 1, 4, 20, 0, "누구나 환영합니다."},
};

util::Json clubInfo(const Guild& g) {
  return {{"cid", g.cid},  {"cname", g.name}, {"clv", g.level},  {"count", g.count}, {"maxcount", g.maxcount},
          {"exp", 1200},   {"cmoney", 50000}, {"cactive", 3000}, {"note", g.note},   {"zhanli", g.zhanli},
          {"schoollv", 1}, {"shoplv", 1},     {"bosslv", 1},     {"bosshp", 0},      {"bosstemphp", 0},
          {"bossleft", 0}, {"freeboss", 1}};
}

util::Json memberInfo(long long cid) {
  util::Json m = {{"cid", cid},     {"state", 1}, {"score", 120}, {"totalscore", 340},
                  {"signleft", -1}, {"buff", 0},  {"bossts", 0},  {"tempscore", 0}};
  for (int i = 1; i <= 6; ++i) m["citem" + std::to_string(i)] = 0;
  for (int i = 1; i <= 8; ++i) m["cskill" + std::to_string(i)] = 0;
  return m;
}

// [zhanli] -> [1, ClubMemberInfo, ClubInfo] for a member, [2, guild list] without a guild.
util::Json getMyClub(CommandContext& c) {
  auto r = c.state.player(c.uid);
  if (!r) throw CommandRefused("캐릭터 정보를 찾을 수 없습니다.");
  long long cid = util::toInt(util::field(*r, "cid"));
  for (const Guild& g : kGuilds)
    if (g.cid == cid) return util::Json::array({1, memberInfo(cid), clubInfo(g)});
  util::Json list = util::Json::array();
  for (const Guild& g : kGuilds) list.push_back(clubInfo(g));
  return util::Json::array({2, list});
}

}  // namespace

void registerSocialCommands(CommandGroup& g) {
  g.add({"getMyClub", getMyClub, {number("zhanli")},
         "[1, ClubMemberInfo, ClubInfo] when the record's `cid` is 1 or 2; [2, list of ClubInfo] otherwise"});
  registerFriendCommands(g);
  registerMailCommands(g);
  registerTicketCommands(g);
}

}  // namespace devserver
