/*
 * Decodes the replies of the draw, card, package and prize events into typed records. Each decoder
 * passes a reader to resultRead, and the reader picks its parts by position; util::at counts from
 * 1, with the result code first. The record helpers at the top are shared between an event's info
 * reply and its later replies, so both accept and reject the same shapes. A record or list of the
 * wrong kind throws ReplyShapeError.
 */
#include "game/events/card_replies.h"

#include "game/core/reply_lists.h"
#include "util/field_table.h"

namespace game {
namespace {

DrawRecord drawOf(const util::Json& o) {
  // The object check comes before the table read, so a missing or misplaced record is reported as
  // a shape error and does not turn into a record of default values.
  if (!o.is_object()) throw ReplyShapeError("the draw record is no record");
  // Built once on the first call and reused; a new member of the record is filled only if it is
  // also listed here.
  static const auto f =
      util::FieldTable<DrawRecord>().field("midnum", &DrawRecord::midnum).field("midgift", &DrawRecord::midgift);
  return f.read(o);
}

CardRecord cardOf(const util::Json& o) {
  if (!o.is_object()) throw ReplyShapeError("the card record is no record");
  static const auto f = util::FieldTable<CardRecord>()
                            .field("num", &CardRecord::num)
                            .field("itemid", &CardRecord::itemid)
                            .field("count", &CardRecord::count)
                            .field("pos", &CardRecord::pos);
  return f.read(o);
}

PackageRecord packageOf(const util::Json& o) {
  if (!o.is_object()) throw ReplyShapeError("the package record is no record");
  static const auto f = util::FieldTable<PackageRecord>()
                            .field("pos", &PackageRecord::pos)
                            .field("item1", &PackageRecord::item1)
                            .field("item2", &PackageRecord::item2)
                            .field("price", &PackageRecord::price)
                            .field("reward1", &PackageRecord::reward1)
                            .field("reward2", &PackageRecord::reward2)
                            .field("n", &PackageRecord::n);
  return f.read(o);
}

// Returns a reference into the reply, not a copy, so the result must not outlive r. The last
// argument becomes the error text when the element is no array.
const util::Json& listAt(const util::Json& r, size_t k, const char* what) {
  const util::Json& list = util::at(r, k);
  if (!list.is_array()) throw ReplyShapeError(what);
  return list;
}

}  // namespace

Decoder<Act3Info> act3InfoReply() {
  return resultRead<Act3Info>(
      [](const util::Json& r) { return Act3Info{drawOf(util::at(r, 2)), util::toText(util::at(r, 3))}; });
}

Decoder<DrawRecord> act3DrawReply() {
  return resultRead<DrawRecord>([](const util::Json& r) { return drawOf(util::at(r, 2)); });
}

Decoder<BoughtOffer> boughtOfferReply() {
  return resultRead<BoughtOffer>([](const util::Json& r) {
    // The offer is checked to be an object but its fields are not read here; it is passed on as
    // sent, so whoever uses it must handle missing fields.
    const util::Json& o = util::at(r, 2);
    if (!o.is_object()) throw ReplyShapeError("the bought offer is no record");
    return BoughtOffer{o};
  });
}

Decoder<Act9Info> act9InfoReply() {
  return resultRead<Act9Info>(
      [](const util::Json& r) { return Act9Info{cardOf(util::at(r, 2)), util::toText(util::at(r, 3))}; });
}

Decoder<CardRecord> act9CardReply() {
  // Only the record is read here, without the text that the info reply carries at position 3, so a
  // caller has to keep that text from the info reply.
  return resultRead<CardRecord>([](const util::Json& r) { return cardOf(util::at(r, 2)); });
}

Decoder<Act5Info> act5InfoReply() {
  return resultRead<Act5Info>(
      [](const util::Json& r) { return Act5Info{packageOf(util::at(r, 2)), util::toText(util::at(r, 3))}; });
}

Decoder<PackageRecord> act5RecordReply() {
  return resultRead<PackageRecord>([](const util::Json& r) { return packageOf(util::at(r, 2)); });
}

Decoder<Act5Grant> act5GrantReply() {
  return resultRead<Act5Grant>([](const util::Json& r) {
    // The order differs from the event's other replies: the rewards come at position 2 and the
    // package record moves to 3.
    const util::Json& list = listAt(r, 2, "the rewards are no list");
    return Act5Grant{firstEntries(list), packageOf(util::at(r, 3))};
  });
}

Decoder<Act17Info> act17InfoReply() {
  return resultRead<Act17Info>([](const util::Json& r) {
    // This reply holds no record: two numbers stand directly after the code, followed by the text.
    return Act17Info{util::toInt(util::at(r, 2)), util::toInt(util::at(r, 3)), util::toText(util::at(r, 4))};
  });
}

Decoder<Act17Choice> act17ChoiceReply() {
  return resultRead<Act17Choice>([](const util::Json& r) {
    // The list is checked before it is cut to its first entries, so a wrong kind of value fails
    // the reply and does not pass as an empty prize list.
    const util::Json& list = listAt(r, 2, "the prizes are no list");
    return Act17Choice{firstEntries(list), util::toInt(util::at(r, 3)), util::toInt(util::at(r, 4))};
  });
}

Decoder<Act17Flip> act17FlipReply() {
  return resultRead<Act17Flip>([](const util::Json& r) {
    const util::Json& list = listAt(r, 2, "the prizes are no list");
    // The card faces are pictures 2-5: another face is read as the first.
    const long long f = util::toInt(util::at(r, 3));
    // The range is tested on the wide integer before the cast, so a huge value cannot wrap into a
    // valid face: 3 stays 3, while 0, 5 or a very large number all become 1.
    return Act17Flip{firstEntries(list), static_cast<int>(f >= 1 && f <= 4 ? f : 1)};
  });
}

}  // namespace game
