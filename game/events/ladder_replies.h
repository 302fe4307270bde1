// The replies of the reward ladders (the cumulative charges, the spending
// chests) and of the charge-point package.
#pragma once
#include <array>
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// A ladder's five reward lists, rung k's at k - 1. They stay as sent (each
// to the list cap): the rows show them as item texts and the claim grants
// them, both from the item entries themselves.
using LadderRewardLists = std::array<util::Json, 5>;

// The ladder's info, [1, record, (rewards,) time text]: the record's total
// (`numField`) and claimed step (`stepField`); `withRewards` when the reward
// lists come inside it, a record of the keys "10" ... "500".
struct LadderInfo {
  double total = 0, step = 0;
  LadderRewardLists rewards;
  bool hasRewards = false;
  std::string time;
};
Decoder<LadderInfo> ladderInfoReply(const char* numField, const char* stepField, bool withRewards);

// "getAct12AllRewardInfo", "getAct20AllRewardInfo": [1, five entries]; the
// second element of entry k is rung k's reward list.
Decoder<LadderRewardLists> ladderRewardListsReply();

// "getAct12UgReward", "getAct20UgReward": [1, -, granted reward list], kept
// as sent (to the list cap) for the grant messages.
Decoder<util::Json> ladderClaimReply();

// "getAct14Info": [1, record, time text]; the record's `reward` is the next
// rung, [-, reward list, threshold].
struct ChargePackageInfo {
  int isget = 0;
  long long gift = 0;
  double step = 0, charge = 0;
  util::Json rewards = util::Json::array();  // the next rung's items, shown as slots
  double threshold = 0;
  std::string time;
};
Decoder<ChargePackageInfo> act14InfoReply();

}  // namespace game
