// The replies of the porridge event (the cooking, the sharing, the ranking).
#pragma once
#include <array>
#include <optional>
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// The porridge record: v1/v2 the two ingredients, v3 porridge held, v4 shared, v5 gems charged today.
struct PorridgeRecord {
  double v1 = 0, v2 = 0, v3 = 0, v4 = 0, v5 = 0;
};
// A ranking row: the player's name and the times shared, as sent.
struct PorridgeSharer {
  std::string uname, v4;
};
// The nine rows shown; a place past the list, or a row that is no record, is none.
using PorridgeRanking = std::array<std::optional<PorridgeSharer>, 9>;

// "getAct34Info": [1, record, own place (0: none), ranking, time text].
struct PorridgeInfo {
  PorridgeRecord record;
  long long place = 0;
  PorridgeRanking ranking;
  std::string time;
};
Decoder<PorridgeInfo> act34InfoReply();
// "getAct34Reward1": [1, record].
Decoder<PorridgeRecord> act34CookReply();
// "getAct34Reward2": [1, record, granted list, -, ranking]; the grants kept
// as sent (to the list cap) for the grant messages.
struct PorridgeShare {
  PorridgeRecord record;
  util::Json rewards;
  PorridgeRanking ranking;
};
Decoder<PorridgeShare> act34ShareReply();

}  // namespace game
