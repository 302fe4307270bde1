// The replies of the festival collections and the Halloween events.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// "getChihuoInfo", "getGuoqingInfo": [1, five counts, time text].
struct CollectionInfo {
  std::array<double, 5> counts{};
  std::string time;
};
Decoder<CollectionInfo> collectionInfoReply();

// "getAct15Info": [1, counts, time text]: minions, chiefs, summons, candies, least fame.
struct HalloweenInfo {
  std::array<double, 5> counts{};
  std::string time;
};
Decoder<HalloweenInfo> halloweenInfoReply();

// "Act15BossReward": [1, granted list, granted list]: what the summons
// brought, both granted already by the server; kept as sent (to the list
// cap) for the grant messages.
struct BossRewards {
  util::Json first, second;
};
Decoder<BossRewards> bossRewardReply();

// "Act15fuckboss": the list of the boss's blows itself, without a code; a
// refusal [code, text] is told apart from it. A blow below 0 is 0.
Decoder<std::vector<double>> bossBlowsReply();

}  // namespace game
