// The replies of the draws (the couple's wish, the treasure search, the
// daily gem draw).
#pragma once
#include <optional>
#include <string>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// The wish record: v1 free wishes, v2 wicks, v3 wish points, v4 gems charged today.
struct WishRecord {
  double v1 = 0, v2 = 0, v3 = 0, v4 = 0;
};
// "getAct37Reward2": [1, record].
Decoder<WishRecord> act37RecordReply();
// "getAct37Info": [1, record, time text].
struct WishInfo {
  WishRecord record;
  std::string time;
};
Decoder<WishInfo> act37InfoReply();
// "getAct37Reward1": [1, record, prize list, 1 for a critical wish]. The
// prizes stay as sent (to the list cap): each goes to the bag as its item
// and count, whatever the count holds.
struct WishReply {
  WishRecord record;
  util::Json prizes;
  bool critical = false;
};
Decoder<WishReply> act37WishReply();

// "getSearchTimes": [1, searches left, time text or null].
struct SearchTimes {
  int count = 0;
  std::optional<std::string> time;  // none when the reply sends none
};
Decoder<SearchTimes> searchTimesReply();
// "doSearchGem", "doSearchCoin": [1, the found item], kept as sent for the bag.
struct SearchFind {
  util::Json item;  // an object
};
Decoder<SearchFind> searchFindReply();

// "getAct64Info": [1, {v1: draws today}, award]; "getAct64Reward":
// [1, prize list, {v1}, award], its prizes kept as sent (to the list cap).
struct GemDraw {
  util::Json prizes = util::Json::array();
  double v1 = 0, award = 0;
};
Decoder<GemDraw> act64InfoReply();
Decoder<GemDraw> act64RewardReply();

}  // namespace game
