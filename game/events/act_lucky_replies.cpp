/*
 * Decodes the three lucky-number replies into typed values for the dialog. Each decoder hands
 * resultRead a lambda that reads fixed positions of the reply, and the replies share stateOf for
 * the state record and listAt for lists. A wrong container shape throws ReplyShapeError, while a
 * short or patchy list of leaders, gifts or card numbers is tolerated and leaves gaps.
 */
#include "game/events/act_lucky_replies.h"

#include <algorithm>

#include "game/core/reply_lists.h"

namespace game {
namespace {

// Bounds the counters on the way in, so later code never meets a negative one. v4 is also capped
// at 3, matching the three thresholds: a sent 5 becomes 3.
LuckyState stateOf(const util::Json& j) {
  if (!j.is_object()) throw ReplyShapeError("the lucky state is not a record");
  LuckyState s;
  s.v1 = std::max(0.0, util::toNumber(util::field(j, "v1")));
  s.v2 = std::max(0.0, util::toNumber(util::field(j, "v2")));
  s.v4 = std::clamp(util::toNumber(util::field(j, "v4")), 0.0, 3.0);
  s.v5 = std::max(0.0, util::toNumber(util::field(j, "v5")));
  return s;
}

const util::Json& listAt(const util::Json& r, size_t k) {
  const util::Json& j = util::at(r, k);
  if (!j.is_array()) throw ReplyShapeError("a list of the lucky number's reply is no list");
  return j;
}

}  // namespace

Decoder<LuckyInfo> act19InfoReply() {
  return resultRead<LuckyInfo>([](const util::Json& r) {
    LuckyInfo i;
    i.lucky = util::toText(util::at(r, 2));
    i.state = stateOf(util::at(r, 3));
    i.time = util::at(r, 4).is_null() ? std::string() : util::toText(util::at(r, 4));
    const util::Json& leaders = listAt(r, 5);
    const util::Json& gifts = listAt(r, 6);
    for (size_t p = 0; p < 3; ++p) {
      // The index is the place: an entry that is no record leaves its own slot empty and does not
      // pull the next leader up.
      if (p < leaders.size() && leaders[p].is_object()) {
        const util::Json& l = leaders[p];
        i.leaders[p] = LuckyLeader{static_cast<int>(util::toInt(util::field(l, "sex"))),
                                   static_cast<int>(util::toInt(util::field(l, "ujob"))),
                                   util::toText(util::field(l, "uname")), util::toText(util::field(l, "v6"))};
      }
      if (p < gifts.size() && gifts[p].is_object())
        i.gifts[p] = LuckyGift{static_cast<int>(util::toInt(util::field(gifts[p], "itemid"))),
                               util::toText(util::field(gifts[p], "count"))};
    }
    const util::Json& t = listAt(r, 7);
    // Three thresholds are required and further ones are ignored; a negative one is raised to 0.
    if (t.size() < 3) throw ReplyShapeError("fewer than three thresholds");
    for (size_t k = 0; k < 3; ++k) i.thresholds.push_back(std::max(0.0, util::toNumber(t[k])));
    return i;
  });
}

Decoder<LuckyPick> act19PickReply() {
  return resultRead<LuckyPick>([](const util::Json& r) {
    LuckyPick p;
    const util::Json& numbers = listAt(r, 2);
    // Always yields six texts, so the cards can be indexed without a size check: four sent numbers
    // are followed by two empty texts, and a seventh is dropped.
    for (size_t k = 0; k < 6; ++k) p.numbers.push_back(k < numbers.size() ? util::toText(numbers[k]) : "");
    p.grants = firstEntries(listAt(r, 4));
    p.state = stateOf(util::at(r, 5));
    return p;
  });
}

Decoder<LuckyClaim> act19ClaimReply() {
  return resultRead<LuckyClaim>(
      [](const util::Json& r) { return LuckyClaim{firstEntries(listAt(r, 2)), stateOf(util::at(r, 3))}; });
}

}  // namespace game
