// The replies of the wheels (the medal wheel with its exchange, the
// configured wheel).
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// "getAct13Info": [1, free spins used, rare spins today, medals, free spins a day, time text].
struct Roulette13Info {
  double used = 0, count = 0, medals = 0, freeADay = 0;
  std::string time;
};
Decoder<Roulette13Info> act13InfoReply();

// "getAct13Free", "getAct13Vip", "getAct13Vip10": [1, prize list, sector 1-6].
// The prizes stay as sent (to the list cap): they go whole to the grant
// messages and the ten-spin text, which read an item's count or a piece.
struct Roulette13Spin {
  util::Json prizes = util::Json::array();
  int sector = 1;
};
Decoder<Roulette13Spin> act13SpinReply();

// "Act13changexz": [1, reward list]; the first reward, as sent, for the grant messages.
struct MedalExchange {
  util::Json reward;
};
Decoder<MedalExchange> act13ExchangeReply();

// "getAct2001Info": [1, the wheel's record].
struct Roulette2001State {
  double v1 = 0, v2 = 0, v3 = 0, v4 = 0, v5 = 0;
};
Decoder<Roulette2001State> act2001InfoReply();

// "getAct2001Cfg": [1, {sector: [item, count]}, price list, rune targets].
struct Roulette2001Config {
  std::map<int, std::pair<int, double>> rewards;  // sector -> (item id, count)
  std::vector<double> prices, runes;
};
Decoder<Roulette2001Config> act2001ConfigReply();

// "getAct2001Reward": [1, [[item, count], ...]]. An item and its count stay
// as sent: a count may be a granted piece's record, which the grant reads.
using Roulette2001Prizes = std::vector<std::pair<util::Json, util::Json>>;
Decoder<Roulette2001Prizes> act2001RewardReply();

}  // namespace game
