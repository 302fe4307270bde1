// The replies of the charge-earned packages (the record, an opening, the
// three who opened most).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "game/data/equip_record.h"

namespace game {

// The package record: v1 gems charged in the event, v2 packages earned, v3
// packages opened. The first two are also kept as sent, for their labels.
struct ChargePackages {
  long long v1 = 0, v2 = 0, v3 = 0;
  std::string v1Text, v2Text;
};
// "getAct69Info": [1, record].
Decoder<ChargePackages> act69InfoReply();

// "getAct69Reward": [1, granted list, record]; the grants to the list cap.
struct PackageOpening {
  std::vector<ItemRecord> rewards;
  ChargePackages record;
};
Decoder<PackageOpening> act69RewardReply();

// A leader: the name and the packages opened, as sent.
struct PackageOpener {
  std::string uname, v4;
};
// "getAct69Rank": [1, leaders]; the three rows shown, a row that is no record none.
using PackageRanking = std::array<std::optional<PackageOpener>, 3>;
Decoder<PackageRanking> act69RankReply();

}  // namespace game
