// The replies of the level reward lists.
#pragma once
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// More rungs than any list has: a longer table from the server is cut here.
inline constexpr size_t kMaxLevelRungs = 60;

// A rung of the table. Its reward list stays as sent (to the list cap): the
// row draws each entry's item, a piece's record included, and the claim
// grants them.
struct LevelRung {
  int lv = 0;
  util::Json item = util::Json::array();  // the reward list
  double amount = 0;                      // stock for the whole server (Activity27)
  double remain = 0;                      // stock left; missing counts as 0
};
// "getAllAct27RewardInfo", "getAllAct10RewardInfo": [1, rung records {lv, item, amount, remain}].
Decoder<std::vector<LevelRung>> levelTableReply();

// "getMyAct27Info": [1, seconds left, -, claimed step, gift]; "getMyAct10Info":
// [1, seconds left, claimed level] (`withGift` false).
struct LevelInfo {
  double seconds = 0, step = 0, gift = 0;
};
Decoder<LevelInfo> levelInfoReply(bool withGift);

// "getMyAct27Reward", "getMyAct10Reward": [1, granted reward list], kept as
// sent (to the list cap) for the grant messages.
struct LevelClaim {
  util::Json rewards = util::Json::array();
};
Decoder<LevelClaim> levelClaimReply();

}  // namespace game
