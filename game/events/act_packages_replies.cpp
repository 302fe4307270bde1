/*
 * Decodes the three replies of the package event. recordAt reads the package record, which sits at
 * position 2 of the info reply and at position 3 of an opening, and listAt guards the lists. A
 * record or list of the wrong kind throws ReplyShapeError, but single bad entries within a list
 * are dropped or left empty.
 */
#include "game/events/act_packages_replies.h"

#include "game/core/reply_lists.h"

namespace game {
namespace {

ChargePackages recordAt(const util::Json& r, size_t k) {
  const util::Json& j = util::at(r, k);
  if (!j.is_object()) throw ReplyShapeError("the package record is not a record");
  ChargePackages out;
  out.v1 = util::toInt(util::field(j, "v1"));
  out.v2 = util::toInt(util::field(j, "v2"));
  out.v3 = util::toInt(util::field(j, "v3"));
  // v1 and v2 are read twice, as numbers for the arithmetic and as text so that the labels can
  // show them unconverted.
  out.v1Text = util::toText(util::field(j, "v1"));
  out.v2Text = util::toText(util::field(j, "v2"));
  return out;
}

const util::Json& listAt(const util::Json& r, size_t k) {
  const util::Json& j = util::at(r, k);
  if (!j.is_array()) throw ReplyShapeError("the list is no list");
  return j;
}

}  // namespace

Decoder<ChargePackages> act69InfoReply() {
  return resultRead<ChargePackages>([](const util::Json& r) { return recordAt(r, 2); });
}

Decoder<PackageOpening> act69RewardReply() {
  return resultRead<PackageOpening>([](const util::Json& r) {
    PackageOpening out;
    // Checked before the record, as the reply was always read.
    const util::Json rewards = firstEntries(listAt(r, 2));
    out.record = recordAt(r, 3);
    for (const util::Json& e : rewards) {
      ItemRecord item = ItemRecord::fromJson(e);
      // Entries whose item id is not positive are left out, so the bag and the messages never see
      // them. The result may therefore be shorter than the sent list, or empty.
      if (item.itemid > 0) out.rewards.push_back(std::move(item));
    }
    return out;
  });
}

Decoder<PackageRanking> act69RankReply() {
  return resultRead<PackageRanking>([](const util::Json& r) {
    const util::Json& list = listAt(r, 2);
    PackageRanking out;
    // The loop stops at the shorter of the two sizes: two sent leaders leave the third place
    // empty, and a fourth is ignored.
    for (size_t i = 0; i < out.size() && i < list.size(); ++i)
      if (list[i].is_object())
        out[i] = PackageOpener{util::toText(util::field(list[i], "uname")), util::toText(util::field(list[i], "v4"))};
    return out;
  });
}

}  // namespace game
