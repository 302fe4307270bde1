/*
 * Turns the raw replies of the exchange events into typed records for the dialogs. Each decoder
 * hands a small reader to resultRead, and the reader picks its values by position with util::at,
 * which counts from 1, so the payload starts at 2. A list or record of the wrong kind ends the
 * read with a ReplyShapeError, so no half-filled result comes out of it.
 */
#include "game/events/exchange_replies.h"

#include "game/core/reply_lists.h"
#include "util/field_table.h"

namespace game {
namespace {

util::Json listIn(const util::Json& r, size_t i, const char* what) {
  const util::Json& l = util::at(r, i);
  if (!l.is_array()) throw ReplyShapeError(std::string(what) + " is no list");
  return firstEntries(l);
}

// Returns a reference into the reply, so the result must be read before the reply goes away; the
// readers here convert it at once.
const util::Json& objectAt(const util::Json& r, size_t i, const char* what) {
  const util::Json& o = util::at(r, i);
  if (!o.is_object()) throw ReplyShapeError(std::string(what) + " is no record");
  return o;
}

TicketRecord ticketsOf(const util::Json& o) {
  // Static, so the table is built on the first call only.
  static const auto f = util::FieldTable<TicketRecord>().field("v1", &TicketRecord::v1).field("v2", &TicketRecord::v2);
  return f.read(o);
}

OutingRecord outingOf(const util::Json& o) {
  static const auto f = util::FieldTable<OutingRecord>()
                            .field("v1", &OutingRecord::v1)
                            .field("v2", &OutingRecord::v2)
                            .field("v3", &OutingRecord::v3)
                            .field("v4", &OutingRecord::v4);
  return f.read(o);
}

std::string textAt(const util::Json& r, size_t i) { return util::toText(util::at(r, i)); }

}  // namespace

Decoder<GoblinNum> goblinNumReply() {
  return resultRead<GoblinNum>([](const util::Json& r) {
    GoblinNum g;
    const util::Json& tears = util::at(r, 2);
    // Both kinds are taken, since the dialog only shows the tears as text and does no sums with
    // them.
    if (!tears.is_number() && !tears.is_string()) throw ReplyShapeError("the tears are no number");
    g.tears = util::toText(tears);
    if (!util::at(r, 3).is_null()) g.time = textAt(r, 3);
    return g;
  });
}

Decoder<GoblinItem> goblinItemReply() {
  return resultRead<GoblinItem>([](const util::Json& r) {
    GoblinItem g;
    g.item = ItemRecord::fromJson(objectAt(r, 2, "the exchanged item"));
    g.tearsLeft = util::toText(util::at(r, 3));
    return g;
  });
}

Decoder<Act29Info> act29InfoReply() {
  return resultRead<Act29Info>([](const util::Json& r) {
    return Act29Info{ticketsOf(objectAt(r, 2, "the ticket record")), textAt(r, 3)};
  });
}

Decoder<Act29Reward> act29RewardReply() {
  return resultRead<Act29Reward>([](const util::Json& r) {
    return Act29Reward{listIn(r, 2, "the rewards"), ticketsOf(objectAt(r, 3, "the ticket record"))};
  });
}

Decoder<Act36Info> act36InfoReply() {
  return resultRead<Act36Info>([](const util::Json& r) {
    const util::Json& o = objectAt(r, 2, "the rose record");
    return Act36Info{util::toInt(util::field(o, "v8")), textAt(r, 3)};
  });
}

// No new balance comes with this reply, so Activity36 subtracts the cost itself.
Decoder<util::Json> rewardListReply() {
  return resultRead<util::Json>([](const util::Json& r) { return listIn(r, 2, "the rewards"); });
}

Decoder<OutingRecord> act56InfoReply() {
  return resultRead<OutingRecord>([](const util::Json& r) { return outingOf(objectAt(r, 2, "the outing record")); });
}

Decoder<Act56Reward> act56RewardReply() {
  return resultRead<Act56Reward>([](const util::Json& r) {
    // Braces evaluate left to right, so a bad reward list is reported before a bad outing record.
    return Act56Reward{listIn(r, 2, "the rewards"), outingOf(objectAt(r, 3, "the outing record"))};
  });
}

}  // namespace game
