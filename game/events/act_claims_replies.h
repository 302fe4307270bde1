// The replies of the claim pages and packages, and of the growth fund.
#pragma once
#include <array>
#include <map>
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// [1, list of ItemRecord] (a list at place k).
Decoder<util::Json> itemListReply(size_t k = 2);
// [1, seconds]
Decoder<double> secondsReply();
// [state]: the first element is the state itself.
Decoder<int> firstElementReply();

struct Act33Info {
  int mark = 0;
  std::array<double, 4> price{};
  std::array<int, 4> left{};
  std::string time;
};
Decoder<Act33Info> act33InfoReply();
struct Act33Reward {
  util::Json rewards = util::Json::array();
  std::array<int, 4> left{};
};
Decoder<Act33Reward> act33RewardReply();

struct Act35Info {
  int ts = 0, v1 = 0;
  std::string time;
};
Decoder<Act35Info> act35InfoReply();
// [1, text]
Decoder<std::string> textReply();

struct Act38Info {
  std::map<std::string, int> state;
  int realtime = 0;
  std::string time;
};
Decoder<Act38Info> act38InfoReply();

// "getAct24Info": [1, map, record] bought, [0, map] not bought; any other first element a refusal.
struct Act24Info {
  int type = 0;
  std::map<int, double> rewards;  // rung level -> gems
  std::map<std::string, int> record;
};
Decoder<Act24Info> act24InfoReply();

}  // namespace game
