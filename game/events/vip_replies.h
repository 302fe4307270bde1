// The VIP page's replies.
#pragma once
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// "getAct61Info": [1, bought flags] (element i: the package of level i).
Decoder<std::vector<int>> act61InfoReply();
// "getAct61Reward": [1, granted ItemRecord list, bought flags].
struct Act61Reward {
  util::Json rewards = util::Json::array();
  std::vector<int> flags;
};
Decoder<Act61Reward> act61RewardReply();

}  // namespace game
