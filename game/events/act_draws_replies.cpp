/*
 * Decodes the replies of the draw pages, checking the container at each place before its values
 * are read. Records become numbers, while prizes stay as raw JSON for the bag to take. A wrong
 * container throws ReplyShapeError, so a page's handler never sees a half-filled result.
 */
#include "game/events/act_draws_replies.h"

#include <algorithm>

#include "game/core/reply_lists.h"
#include "util/field_table.h"

namespace game {
namespace {

WishRecord wishOf(const util::Json& j) {
  if (!j.is_object()) throw ReplyShapeError("the wish record is not a record");
  // The table is static, so it is built on the first call and reused afterwards.
  static const auto f = util::FieldTable<WishRecord>()
                            .field("v1", &WishRecord::v1)
                            .field("v2", &WishRecord::v2)
                            .field("v3", &WishRecord::v3)
                            .field("v4", &WishRecord::v4);
  return f.read(j);
}

// Only the list itself is checked; its entries are passed on as they came.
util::Json prizesAt(const util::Json& r, size_t k) {
  const util::Json& j = util::at(r, k);
  if (!j.is_array()) throw ReplyShapeError("the prize list is no list");
  return firstEntries(j);
}

double triesOf(const util::Json& r, size_t k) {
  const util::Json& tries = util::at(r, k);
  if (!tries.is_object()) throw ReplyShapeError("the try record is not a record");
  return util::toNumber(util::field(tries, "v1"));
}

}  // namespace

Decoder<WishRecord> act37RecordReply() {
  return resultRead<WishRecord>([](const util::Json& r) { return wishOf(util::at(r, 2)); });
}

Decoder<WishInfo> act37InfoReply() {
  return resultRead<WishInfo>(
      [](const util::Json& r) { return WishInfo{wishOf(util::at(r, 2)), util::toText(util::at(r, 3))}; });
}

Decoder<WishReply> act37WishReply() {
  return resultRead<WishReply>([](const util::Json& r) {
    // Exactly 1 marks a critical wish; any other number is an ordinary one.
    return WishReply{wishOf(util::at(r, 2)), prizesAt(r, 3), util::toInt(util::at(r, 4)) == 1};
  });
}

Decoder<SearchTimes> searchTimesReply() {
  return resultRead<SearchTimes>([](const util::Json& r) {
    SearchTimes t;
    // Clamped as a long long before narrowing, so a huge count ends at 1000000 and a negative one
    // at 0.
    t.count = static_cast<int>(std::clamp<long long>(util::toInt(util::at(r, 2)), 0, 1000000));
    if (const util::Json& time = util::at(r, 3); !time.is_null()) t.time = util::toText(time);
    return t;
  });
}

Decoder<SearchFind> searchFindReply() {
  return resultRead<SearchFind>([](const util::Json& r) {
    const util::Json& e = util::at(r, 2);
    if (!e.is_object()) throw ReplyShapeError("the found item is not a record");
    return SearchFind{e};
  });
}

Decoder<GemDraw> act64InfoReply() {
  return resultRead<GemDraw>([](const util::Json& r) {
    // This reply has no prizes, so the list stays the empty array it starts as.
    GemDraw d;
    d.v1 = triesOf(r, 2);
    d.award = util::toNumber(util::at(r, 3));
    return d;
  });
}

Decoder<GemDraw> act64RewardReply() {
  return resultRead<GemDraw>([](const util::Json& r) {
    GemDraw d;
    // The prizes take place 2 here, which moves the try record to 3 and the award to 4, one
    // further than in the info reply.
    d.v1 = triesOf(r, 3);
    d.prizes = prizesAt(r, 2);
    d.award = util::toNumber(util::at(r, 4));
    return d;
  });
}

}  // namespace game
