// The gift window's records and replies.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

struct GiftEntry {
  long long gid = 0;
  long long stat = 0;
  std::string name, des;
  long long num = 0, count = 0;
  std::string pindex;
  util::Json gift = util::Json::array();
};

// "getGiftInfoNew": [1, GiftEntry list, paygift, mooncard].
struct GiftList {
  std::vector<GiftEntry> gifts;
  std::optional<long long> paygift, mooncard;
};
GiftList readGiftList(const util::Json& result);
Decoder<GiftList> giftListReply();

// "getGiftNew": [1, granted ItemRecord list, a whole "getGiftInfoNew" reply].
struct GiftClaim {
  util::Json rewards = util::Json::array();
  Reply<GiftList> list = Refusal{};
};
Decoder<GiftClaim> giftClaimReply();

// The row kind of a gift by its id.
enum class GiftRowKind { Hidden, MonthCard, EventShortcut, Growth };
GiftRowKind giftRowKind(long long gid);
// The listed gifts in the window's order: hidden ids dropped, claimable first,
// then ids 10000-19999, 200000-209999, then the rest by descending id.
std::vector<GiftEntry> sortedGifts(std::vector<GiftEntry> gifts);

}  // namespace game
