// The replies of the world-level bonus experience.
#pragma once

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// The claim clock stops at a day's seconds.
inline constexpr double kWorldLevelClockCap = 86400;

// The world-level record: the world level, seconds since the last claim (to
// a day), the experience waiting and the experience of a win.
struct WorldLevelInfo {
  double mlv = 0, ts = 0, getexp = 0, winexp = 0;
};
// "getAct31Info": [1, record].
Decoder<WorldLevelInfo> act31InfoReply();
// "getAct31Reward": [1, record, item list]. The items stay as sent: each
// entry's count goes to the bag as it came (gains and costs alike).
struct Act31Reward {
  WorldLevelInfo info;
  util::Json items = util::Json::array();
};
Decoder<Act31Reward> act31RewardReply();

}  // namespace game
