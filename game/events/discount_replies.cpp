/*
 * Turns the server's replies for the bargain shop, the medal items and the opening packages into
 * plain structs for the dialogs. The decoders pick their parts by position from the reply array,
 * and a record or list of the wrong shape throws ReplyShapeError. bargainOf and pricesOf serve
 * both the info and the reward decoder of their event, so a purchase reply is read just as the
 * opening one is.
 */
#include "game/events/discount_replies.h"

#include "game/core/reply_lists.h"
#include "util/field_table.h"

namespace game {
namespace {

BargainRecord bargainOf(const util::Json& o) {
  if (!o.is_object()) throw ReplyShapeError("the shop record is no record");
  // Built on the first call and kept, since the keys never change.
  static const auto f = util::FieldTable<BargainRecord>()
                            .field("v1", &BargainRecord::v1)
                            .field("v2", &BargainRecord::v2)
                            .field("v3", &BargainRecord::v3)
                            .field("v4", &BargainRecord::v4)
                            .field("v5", &BargainRecord::v5);
  return f.read(o);
}

MedalPrices pricesOf(const util::Json& o) {
  if (!o.is_object()) throw ReplyShapeError("the prices are no record");
  // Key n1 lands at index 0: {n1: 30, n2: -5, n3: 12} gives {30, 0, 12}.
  MedalPrices p{};
  // A price below 0 is read as 0.
  for (size_t i = 0; i < p.size(); ++i)
    p[i] = std::max(0LL, util::toInt(util::field(o, ("n" + std::to_string(i + 1)).c_str())));
  return p;
}

}  // namespace

Decoder<BargainRecord> act46InfoReply() {
  // Positions count from 1, so 2 is the record in [1, record].
  return resultRead<BargainRecord>([](const util::Json& r) { return bargainOf(util::at(r, 2)); });
}

Decoder<Act46Reward> act46RewardReply() {
  return resultRead<Act46Reward>([](const util::Json& r) {
    const util::Json& list = util::at(r, 3);
    if (!list.is_array()) throw ReplyShapeError("the rewards are no list");
    return Act46Reward{bargainOf(util::at(r, 2)), firstEntries(list)};
  });
}

Decoder<MedalPrices> act49InfoReply() {
  return resultRead<MedalPrices>([](const util::Json& r) { return pricesOf(util::at(r, 2)); });
}

Decoder<Act49Reward> act49RewardReply() {
  return resultRead<Act49Reward>([](const util::Json& r) {
    // The list comes before the prices here, the reverse of act46RewardReply.
    const util::Json& list = util::at(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the rewards are no list");
    return Act49Reward{firstEntries(list), pricesOf(util::at(r, 3))};
  });
}

Decoder<Act11Info> act11InfoReply() {
  return resultRead<Act11Info>([](const util::Json& r) {
    const util::Json& o = util::at(r, 2);
    if (!o.is_object()) throw ReplyShapeError("the package record is no record");
    Act11Info a;
    // Taken as it stands, even null; Activity11::onInfo checks it before drawing.
    a.note = util::field(o, "note");
    a.leftts = std::max(0.0, util::toNumber(util::field(o, "leftts")));
    const util::Json& list = util::field(o, "giftinfo");
    // An empty list passes and leaves giftinfo empty.
    if (!list.is_array()) throw ReplyShapeError("the packages are no list");
    static const auto f = util::FieldTable<PackageInfo>()
                              .field("type", &PackageInfo::type)
                              .field("num", &PackageInfo::num)
                              .field("cost", &PackageInfo::cost);
    // Five tabs: more packages than that are not read.
    for (size_t i = 0; i < list.size() && i < 5; ++i) a.giftinfo.push_back(f.read(list[i]));
    return a;
  });
}

}  // namespace game
