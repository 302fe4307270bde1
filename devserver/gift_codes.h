// The gift codes the local server redeems: each code once per player.
#pragma once
#include <map>
#include <string>

namespace devserver {

struct GiftCodeReward {
  long long coin = 0, ug = 0, s1 = 0;  // gold, gems, enhancement stones
  long long itemid = 0, count = 0;     // one item
};

// The codes of a server started without others.
inline std::map<std::string, GiftCodeReward> defaultGiftCodes() {
  return {{"WELCOME", {1000, 50, 0, 0, 0}}, {"STONES100", {0, 0, 100, 0, 0}}, {"KEY2024", {0, 0, 0, 21, 1}}};
}

}  // namespace devserver
