// The replies of the game shell's commands (the player info, the main
// screen's marks and feature gates, the more menu, the login gift), decoded
// once into their own types.
#pragma once
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "game/data/equip_record.h"
#include "util/json.h"

namespace game {

// "getUinfo": [1, 0, Uinfo].
struct UinfoResult {
  util::Json uinfo;  // the player-info record, an object
};
Decoder<UinfoResult> uinfoResult();

// "getMyClub": [1, ClubMemberInfo, ClubInfo] for a member, [2, ClubInfo list]
// for a player without a guild.
struct MyClub {
  bool member = false;
  util::Json myclub;   // the membership (member)
  util::Json sysclub;  // the guild (member)
  util::Json clubs;    // the guilds to join (no member)
  long long signleft = 0;
  std::string cname;
  long long cid = 0;
};
Decoder<MyClub> myClubResult();

// "friendReqlist": [1, pending requests].
struct FriendRequests {
  bool pending = false;  // the list is not empty
};
Decoder<FriendRequests> friendRequestsResult();

// "getUserBuff": [1, UserBuff list]; a list that is not one reads as empty.
struct UserBuffs {
  std::vector<UserBuff> buffs;
};
Decoder<UserBuffs> userBuffsResult();

// "getSysPvtOpen": [1, highest open difficulty, text for a closed one]. The
// result goes whole as the sky tower's opening argument (a screen is opened
// by name with a JSON argument), which reads it with readTowerOpening.
struct TowerOpen {
  util::Json result;
};
Decoder<TowerOpen> towerOpenResult();

// "getMyPvaInfo": [1, the abyss record].
struct AbyssRecord {
  util::Json info;
};
Decoder<AbyssRecord> abyssRecordResult();

// A day of the seven-day login ladder: what "getGift" grants ({coin, g,
// equip: [0] or [1, EquipRecord]}), and the day when a summary names it.
struct LoginGiftDay {
  long long day = 0;
  long long coin = 0;
  long long g = 0;
  util::Json equip;  // the granted piece, null when none
};
// A day summary {day, coin, g, equip}.
LoginGiftDay loginGiftDay(const util::Json& summary);
// "getGift": [1, reward]; a success without the reward object is a refusal ("보상 수령 실패").
Decoder<LoginGiftDay> loginGiftResult();

}  // namespace game
