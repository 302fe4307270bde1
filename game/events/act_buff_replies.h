// The replies of the buff packages and spending rewards (the exclusive
// pieces, the New Year package, the growth stages).
#pragma once
#include <array>
#include <map>
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// "getAct40Info": [1, state record, time text]; every key kept as a number.
struct Act40Info {
  std::map<std::string, double> state;
  std::string time;
};
Decoder<Act40Info> act40InfoReply();

// The state record of "getAct41Info" and "getAct41Reward1".
struct Act41State {
  std::array<int, 5> claimed{};  // v1..v5
  double spent = 0;              // v10
};
Act41State act41StateOf(const util::Json& record);
Decoder<Act41State> act41InfoReply();
// "getAct41Reward1": [1, state record, reward list]. Reward lists here are
// kept as sent (to the list cap) for the grant messages.
struct Act41Package {
  Act41State state;
  util::Json rewards;
};
Decoder<Act41Package> act41PackageReply();
// "getAct41Reward2": [1, -, reward list].
Decoder<util::Json> act41StepReply();

// The growth record: v1 the stage reached, v10 the points.
struct Act51Growth {
  int stage = 0;
  double points = 0;
};
// "getAct51Info": [1, growth record, event record with timenote].
struct Act51Info {
  Act51Growth growth;
  std::string timenote;
};
Decoder<Act51Info> act51InfoReply();
// "getAct51Reward": [1, reward list, growth record].
struct Act51Reward {
  util::Json rewards;
  Act51Growth growth;
};
Decoder<Act51Reward> act51RewardReply();

}  // namespace game
