// The replies of the lucky number (the six cards, the phases, the leaders).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// The state record: v1 picks today, v2 lucky numbers gathered, v4 phases claimed, v5 the shown count.
struct LuckyState {
  double v1 = 0, v2 = 0, v4 = 0, v5 = 0;
};

// One of the three leaders shown.
struct LuckyLeader {
  int sex = 0, ujob = 0;
  std::string uname, v6;  // v6: the leader's lucky numbers, as sent
};
// One of the three leaders' gifts.
struct LuckyGift {
  int itemid = 0;
  std::string count;
};

// "getAct19Info": [1, lucky number, state, time text or null, leaders,
// gifts, three thresholds]; a leader or gift that is not a record is none.
struct LuckyInfo {
  std::string lucky;
  LuckyState state;
  std::string time;
  std::array<std::optional<LuckyLeader>, 3> leaders;
  std::array<std::optional<LuckyGift>, 3> gifts;
  std::vector<double> thresholds;  // three
};
Decoder<LuckyInfo> act19InfoReply();

// "getAct19One": [1, the six cards' numbers, -, granted list, state]. The
// grants are kept as sent (to the list cap) for the grant messages.
struct LuckyPick {
  std::vector<std::string> numbers;  // six
  util::Json grants;
  LuckyState state;
};
Decoder<LuckyPick> act19PickReply();

// "getact19LevelReward": [1, granted list, state], the grants kept as sent.
struct LuckyClaim {
  util::Json grants;
  LuckyState state;
};
Decoder<LuckyClaim> act19ClaimReply();

}  // namespace game
