/*
 * Decodes the info, cook and share replies of the porridge event. They share recordAt for the
 * amounts, and the info and share replies also use rankingAt, which builds on listAt. A record or
 * list of the wrong kind throws ReplyShapeError, while a ranking entry that is no record just
 * leaves its place empty.
 */
#include "game/events/act_porridge_replies.h"

#include "game/core/reply_lists.h"
#include "util/field_table.h"

namespace game {
namespace {

PorridgeRecord recordAt(const util::Json& r, size_t k) {
  const util::Json& j = util::at(r, k);
  if (!j.is_object()) throw ReplyShapeError("the porridge record is not a record");
  // The field table is static, so it is built on the first call and reused by every later reply.
  static const auto f = util::FieldTable<PorridgeRecord>()
                            .field("v1", &PorridgeRecord::v1)
                            .field("v2", &PorridgeRecord::v2)
                            .field("v3", &PorridgeRecord::v3)
                            .field("v4", &PorridgeRecord::v4)
                            .field("v5", &PorridgeRecord::v5);
  return f.read(j);
}

const util::Json& listAt(const util::Json& r, size_t k) {
  const util::Json& j = util::at(r, k);
  if (!j.is_array()) throw ReplyShapeError("the list is no list");
  return j;
}

PorridgeRanking rankingAt(const util::Json& r, size_t k) {
  const util::Json& list = listAt(r, k);
  PorridgeRanking out;
  // Bounded by both sizes, so extra entries are ignored and missing ones leave empty places; the
  // index stays the rank.
  for (size_t i = 0; i < out.size() && i < list.size(); ++i)
    if (list[i].is_object())
      out[i] = PorridgeSharer{util::toText(util::field(list[i], "uname")), util::toText(util::field(list[i], "v4"))};
  return out;
}

}  // namespace

Decoder<PorridgeInfo> act34InfoReply() {
  return resultRead<PorridgeInfo>([](const util::Json& r) {
    // Braced initialisers are evaluated from left to right, so a malformed record throws before
    // the ranking is read. The order of the values must match the member order of PorridgeInfo.
    return PorridgeInfo{recordAt(r, 2), util::toInt(util::at(r, 3)), rankingAt(r, 4), util::toText(util::at(r, 5))};
  });
}

Decoder<PorridgeRecord> act34CookReply() {
  return resultRead<PorridgeRecord>([](const util::Json& r) { return recordAt(r, 2); });
}

Decoder<PorridgeShare> act34ShareReply() {
  return resultRead<PorridgeShare>([](const util::Json& r) {
    // The grants at position 3 are cut by firstEntries and stay JSON. Position 4 is not read; the
    // ranking follows at 5, not at 4 as in the info reply.
    return PorridgeShare{recordAt(r, 2), firstEntries(listAt(r, 3)), rankingAt(r, 5)};
  });
}

}  // namespace game
