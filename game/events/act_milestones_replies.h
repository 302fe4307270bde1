// The replies of the milestone events (the charge and spending milestones,
// the rose count, the display pages).
#pragma once
#include <array>
#include <map>
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// [1, state record, ...]: v1 the total, v2.. the states.
struct MilestoneRecord {
  double total = 0;
  std::map<int, int> state;  // milestone k (1-based) -> v<k+1>
};
// "getAct48Info": [1, record].
Decoder<MilestoneRecord> milestoneRecordReply();

// "getAct48Reward", "getAct50Reward": [1, record, granted reward list]; the
// rewards kept as sent (to the list cap) for the grant messages.
struct MilestoneClaim {
  MilestoneRecord record;
  util::Json rewards = util::Json::array();
};
Decoder<MilestoneClaim> milestoneClaimReply();

// "getAct50Info": [1, record, {threshold: reward list}]; each list kept as
// sent (to the list cap): the rows show its item entries.
struct Act50Info {
  MilestoneRecord record;
  std::map<int, util::Json> rewards;
};
Decoder<Act50Info> act50InfoReply();

// "getAct45Info": [1, {v9: roses given}].
struct RoseCount {
  double total = 0;
};
Decoder<RoseCount> act45InfoReply();

// "getAct12030Info", "getAct12130Info", "getAct30Info": [1, {key: reached}, {key: reward list}, text]
// for the keys "9" ... "300"; the reward lists are shown as item texts from
// their entries, kept as sent.
struct MilestonePageInfo {
  std::array<int, 5> flags{};
  std::array<util::Json, 5> rewards;
  std::string text;
};
Decoder<MilestonePageInfo> milestonePageReply();

}  // namespace game
