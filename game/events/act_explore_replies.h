// The replies of the explorations (the twelve countries and the day's gifts).
#pragma once
#include <array>
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

inline constexpr int kExploreCountries = 12;

// The countries' marks and the day's record: tries made today and the four gifts' flags.
struct ExploreState {
  std::array<double, kExploreCountries> countries{};
  int num = 0;                 // tries made today
  std::array<int, 4> gifts{};  // v1..v4
};

// "getAct32Info", "getAct20004Info": [1, countries, day, (time text)].
struct ExploreInfo {
  ExploreState state;
  std::string time;
};
Decoder<ExploreInfo> exploreInfoReply();

// "getAct32Reward", "getAct20004Reward": [1, country 1-12, granted, countries, day].
// The rewards are kept as sent (to the list cap) for the grant messages.
struct ExploreTry {
  int country = 0;
  util::Json rewards;
  ExploreState state;
};
Decoder<ExploreTry> exploreTryReply();

// "getAct32Gift", "getAct20004Gift": [1, granted, countries, day].
struct ExploreGift {
  util::Json rewards;
  ExploreState state;
};
Decoder<ExploreGift> exploreGiftReply();

}  // namespace game
