/*
 * Decodes the festival and Halloween replies. The two info replies share one reader, the boss
 * rewards are two capped lists, and the blows need their own decoder because their reply carries
 * no leading code.
 */
#include "game/events/act_festival_replies.h"

#include <algorithm>

#include "game/core/reply_lists.h"

namespace game {
namespace {

// Works for any struct with a counts array and a time text. Fewer than five counts leave the rest
// at 0.
template <class T>
T countsOf(const util::Json& r) {
  const util::Json& list = util::at(r, 2);
  if (!list.is_array()) throw ReplyShapeError("the counts are no list");
  T a;
  for (size_t i = 0; i < 5 && i < list.size(); ++i) a.counts[i] = util::toNumber(list[i]);
  a.time = util::toText(util::at(r, 3));
  return a;
}

util::Json listAt(const util::Json& r, size_t k) {
  const util::Json& j = util::at(r, k);
  if (!j.is_array()) throw ReplyShapeError("the reward list is no list");
  return firstEntries(j);
}

}  // namespace

Decoder<CollectionInfo> collectionInfoReply() { return resultRead<CollectionInfo>(countsOf<CollectionInfo>); }

Decoder<HalloweenInfo> halloweenInfoReply() { return resultRead<HalloweenInfo>(countsOf<HalloweenInfo>); }

Decoder<BossRewards> bossRewardReply() {
  return resultRead<BossRewards>([](const util::Json& r) { return BossRewards{listAt(r, 2), listAt(r, 3)}; });
}

Decoder<std::vector<double>> bossBlowsReply() {
  return [](const util::Json& p) -> Reply<std::vector<double>> {
    // Two entries with a text second mean a refusal: [3, "text"] is one, while [300, 500] is two
    // blows.
    if (p.is_array() && p.size() == 2 && p[1].is_string())
      return Refusal{static_cast<int>(util::toInt(p[0])), p[1].get<std::string>()};
    if (!p.is_array()) throw ReplyShapeError("the blows are no list");
    std::vector<double> blows;
    // A negative blow would raise the boss's HP when subtracted.
    for (const util::Json& b : p) blows.push_back(std::max(0.0, util::toNumber(b)));
    return blows;
  };
}

}  // namespace game
