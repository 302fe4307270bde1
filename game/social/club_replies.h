// The guild replies, decoded once: the membership fetch, the sign-in, the
// join and found records, the guild lists, the ranking and the members.
#pragma once
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// "getMyClub": [1, ClubMemberInfo, ClubInfo] for a member, [2, guild list]
// without a guild; any other code is a refusal.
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

// "checkinClub": [1, contribution, guild experience, gold].
struct ClubCheckin {
  long long score = 0, exp = 0, coin = 0;
};
Decoder<ClubCheckin> clubCheckinResult();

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
  util::Json count;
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

}  // namespace game
