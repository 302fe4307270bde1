// The replies of the spending events (the spending milestones, today's
// spending ladder).
#pragma once
#include <map>
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// The state record of Activity43: v1..v7 the milestones' states, v10 the gems spent (when sent).
struct SpendingRecord {
  std::map<int, long long> state;  // milestone k -> v<k>
  bool hasTotal = false;
  double total = 0;
};
// "getAct43Info": [1, record].
Decoder<SpendingRecord> act43InfoReply();
// "getAct43Reward": [1, record, granted reward list]; the rewards kept as
// sent (to the list cap) for the grant messages.
struct SpendingClaim {
  SpendingRecord record;
  util::Json rewards;
};
Decoder<SpendingClaim> act43RewardReply();

// Today's spending ladder: grownum the gems spent, growstep the claimed step.
struct GrowRecord {
  double num = 0, step = 0;
};
// "getCostUgActInfo": [code, record, time text]. Only code 0 refuses; a
// reply with a text in place of its record is a refusal too, whatever its code.
struct GrowInfo {
  GrowRecord record;
  std::string time;
};
Decoder<GrowInfo> costUgInfoReply();
// "getCostUgActReward": [code, record, granted reward list], refused as the
// info is. The rewards are kept as sent (to the list cap); anything but a
// list grants nothing.
struct GrowClaim {
  GrowRecord record;
  util::Json rewards;
};
Decoder<GrowClaim> costUgRewardReply();

}  // namespace game
