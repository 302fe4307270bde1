// The replies of the charge-day reward lists.
#pragma once

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// "getAct47Info", "getStartChargeActInfo": [1, seconds left, charge days,
// claimed count(, full table)]; the table is read when `withTable` (the
// request asked for it): a list whose entry k - 1 is rung k's reward list,
// kept as sent (its rungs cut to kMaxChargeDayRungs) for the rows' item
// entries.
inline constexpr size_t kMaxChargeDayRungs = 60;  // more rungs than any list has
struct ChargeDays {
  double seconds = 0, days = 0, step = 0;
  util::Json table;  // null when not asked for
};
Decoder<ChargeDays> chargeDaysReply(bool withTable);

// "getAct47Reward", "getStartChargeActReward": [1, granted reward list,
// status [-, -, days, claimed count]]. The rewards are kept as sent (to the
// list cap) for the grant messages.
struct ChargeDayClaim {
  util::Json rewards;
  double days = 0, step = 0;
};
Decoder<ChargeDayClaim> chargeDayClaimReply();

}  // namespace game
