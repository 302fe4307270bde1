// The guild replies, decoded once: the membership fetch, the sign-in, the
// join and found records, the guild lists, the ranking and the members.
#pragma once
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// "getMyClub": [1, ClubMemberInfo, ClubInfo] for a member, [2, guild list]
// without a guild; any other code is a refusal. The two records stay as sent:
// the guild screen keeps them for the whole run and hands the membership on
// (the shell's myClub(), the guild skills' "cskill<n>" and the shop's
// "citem<n>" read by the bag, the forge and the shops), and each reader takes
// its fields through ClubMemberInfo / ClubInfo (club_records.h).
struct ClubFetch {
  bool member = false;
  util::Json myclub, sysclub;            // member
  util::Json clubs = util::Json::array();  // no guild
};
Decoder<ClubFetch> clubFetchResult();

// "joinClub", "createClub": [1, ClubMemberInfo, ClubInfo].
struct ClubRecords {
  util::Json myclub, sysclub;
};
Decoder<ClubRecords> clubRecordsResult();

// "openBoss": [1, ClubInfo], the guild alone (myclub null); "joinBoss":
// [1, ClubMemberInfo], the membership alone (sysclub null).
Decoder<ClubRecords> bossOpenedResult();
Decoder<ClubRecords> bossJoinedResult();

// "checkinClub": [1, contribution, guild experience, gold].
struct ClubCheckin {
  long long score = 0, exp = 0, coin = 0;
};
Decoder<ClubCheckin> clubCheckinResult();
// "encourageAtk": [1, the cheers bought, the gems paid], read as score and exp.
Decoder<ClubCheckin> bossCheerResult();

// "findClub" (guild entries), "getClubRank" (ranking rows), "getClubMember"
// (member entries): [1, list]; a list that is not one reads as empty.
struct ClubRows {
  util::Json rows = util::Json::array();
};
Decoder<ClubRows> clubRowsResult();

// "donateRank": the payload is the list of ranking rows itself, without a
// result code; the refusal form [code, text] is recognised before it.
Decoder<ClubRows> clubDonateRankResult();

// "donateclub": [1, text, ItemRecord].
struct ClubDonated {
  std::string text;
  int itemid = 0;
  util::Json count;  // as sent: the bag takes a count or a piece's record whole
};
Decoder<ClubDonated> clubDonatedResult();

// "clubexchange": [1, text, -, -, -, ItemRecord].
Decoder<ClubDonated> clubExchangeResult();

// Replies whose second element is shown whatever their code ("mailToMember").
struct ClubNotice {
  long long code = 0;
  std::string text;
};
Decoder<ClubNotice> clubNoticeResult();

// "getCvcInfo": [state, value, seconds, cheer damage, cheer hit points],
// whatever the code. States 0 and 1 bring a message as the value, 2 and 3
// the count of guilds registered, 6 and 7 the round reached; the guild war's
// stage lists ("getNowCvcList", "getNextCvcList") arrive as states 4 and 5.
struct GuildWarInfo {
  int state = 0;
  std::string message;                        // a value that is no list, as text
  long long count = 0;                        // a value that is no list, as a number
  util::Json matches = util::Json::array();   // states 4 and 5: the match entries, to the list cap
  long long seconds = 0;
  long long cheerDamage = 0, cheerHp = 0;     // the guild's kept cheer
};
Decoder<GuildWarInfo> guildWarInfoResult();

// "addBuffForCvcbattle", "checkBuffForCvcbattle": [1, damage, hit points] for
// a roll or a save; any other code brings the message to show.
struct CheerRoll {
  bool rolled = false;
  std::string message;
  long long damage = 0, hp = 0;
};
Decoder<CheerRoll> cheerRollResult();

}  // namespace game
