// The replies of the daily tasks (the task counts, the chests, the sign-in).
#pragma once
#include <map>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// "getUserTask": [1, list of {tid, unum}, chest states]; "getTaskGiftAll": [1, rewards, states].
struct UserTasks {
  std::map<int, double> unum;
  std::vector<int> states;  // five numbers; 2 to 5 the chests of 50, 75, 100, 150 points
};
Decoder<UserTasks> userTaskReply();
// The rewards are kept as sent (to the list cap) for the grant messages.
struct TaskGift {
  util::Json rewards = util::Json::array();
  std::vector<int> states;
};
Decoder<TaskGift> taskGiftReply();
// "getGiftSignNew": [1, rewards], kept as sent (to the list cap).
Decoder<util::Json> signReply();

}  // namespace game
