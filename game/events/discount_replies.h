// The replies of the discount events (the bargain shop, the medal items).
#pragma once
#include <array>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// The bargain shop's record: v1/v2 the two offers' item ids, v3/v4 their counts, v5 free rerolls used today.
struct BargainRecord {
  long long v1 = 0, v2 = 0, v3 = 0, v4 = 0, v5 = 0;
};
// "getAct46Info", "getAct46Refresh": [1, record].
Decoder<BargainRecord> act46InfoReply();
// "getAct46Reward": [1, record, reward list].
struct Act46Reward {
  BargainRecord record;
  util::Json rewards;
};
Decoder<Act46Reward> act46RewardReply();

// The three prices {n1, n2, n3}.
using MedalPrices = std::array<long long, 3>;
// "getAct49Info": [1, prices].
Decoder<MedalPrices> act49InfoReply();
// "getAct49Reward": [1, reward list, prices].
struct Act49Reward {
  util::Json rewards;
  MedalPrices prices{};
};
Decoder<Act49Reward> act49RewardReply();

// "getAct11Info": [1, {note, leftts, giftinfo: [{type, num, cost}]}].
struct PackageInfo {
  long long type = 0, num = 0, cost = 0;
};
struct Act11Info {
  util::Json note;  // the rich-text element list, or null
  double leftts = 0;
  std::vector<PackageInfo> giftinfo;
};
Decoder<Act11Info> act11InfoReply();

}  // namespace game
