/*
 * Turns the replies of the reward ladders and of the charge package into plain structs. Each
 * decoder checks the shape of the part it cannot do without and throws ReplyShapeError when that
 * is wrong, so a caller never gets a half-read struct. Reward lists are cut by firstEntries but
 * otherwise kept as raw JSON.
 */
#include "game/events/ladder_replies.h"

#include "game/core/reply_lists.h"

namespace game {
namespace {

// In rung order: the position here is the index in LadderInfo::rewards, so "10" fills rewards[0]
// and "500" fills rewards[4].
constexpr const char* kRungKeys[5] = {"10", "50", "100", "300", "500"};

// Anything that is not an array passes through unchanged, so a rung without a list does not fail
// the whole reply.
util::Json rewardsOf(const util::Json& list) { return list.is_array() ? firstEntries(list) : list; }

}  // namespace

Decoder<LadderInfo> ladderInfoReply(const char* numField, const char* stepField, bool withRewards) {
  return resultRead<LadderInfo>([numField, stepField, withRewards](const util::Json& r) {
    LadderInfo a;
    const util::Json& rec = util::at(r, 2);
    if (!rec.is_object()) throw ReplyShapeError("the ladder record is no object");
    a.total = util::toNumber(util::field(rec, numField));
    a.step = util::toNumber(util::field(rec, stepField));
    // The rewards, when present, push the time text one place back, from 3 to 4; the flag must
    // therefore match the call being decoded.
    if (withRewards) {
      const util::Json& m = util::at(r, 3);
      if (!m.is_object()) throw ReplyShapeError("the ladder rewards are no object");
      for (size_t k = 0; k < 5; ++k) a.rewards[k] = rewardsOf(util::field(m, kRungKeys[k]));
      a.hasRewards = true;
      a.time = util::toText(util::at(r, 4));
    } else {
      a.time = util::toText(util::at(r, 3));
    }
    return a;
  });
}

Decoder<LadderRewardLists> ladderRewardListsReply() {
  return resultRead<LadderRewardLists>([](const util::Json& r) {
    const util::Json& list = util::at(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the reward texts are no list");
    LadderRewardLists out;
    // Entries past the fifth are ignored, and with fewer than five the remaining rungs keep their
    // default JSON value.
    for (size_t k = 0; k < 5 && k < list.size(); ++k) out[k] = rewardsOf(util::at(list[k], 1));
    return out;
  });
}

Decoder<util::Json> ladderClaimReply() {
  return resultRead<util::Json>([](const util::Json& r) {
    const util::Json& l = util::at(r, 3);
    if (!l.is_array()) throw ReplyShapeError("the granted rewards are no list");
    return firstEntries(l);
  });
}

Decoder<ChargePackageInfo> act14InfoReply() {
  return resultRead<ChargePackageInfo>([](const util::Json& r) {
    const util::Json& rec = util::at(r, 2);
    if (!rec.is_object()) throw ReplyShapeError("the package record is no object");
    ChargePackageInfo a;
    a.isget = static_cast<int>(util::toInt(util::field(rec, "isget")));
    a.gift = util::toInt(util::field(rec, "gift"));
    a.step = util::toNumber(util::field(rec, "step"));
    a.charge = util::toNumber(util::field(rec, "charge"));
    const util::Json& next = util::field(rec, "reward");
    // A `reward` that is no array is accepted: the items stay an empty array and the threshold
    // stays 0. The threshold is also read when the item list inside is absent.
    if (next.is_array()) {
      if (util::at(next, 1).is_array()) a.rewards = firstEntries(util::at(next, 1));
      a.threshold = util::toNumber(util::at(next, 2));
    }
    a.time = util::toText(util::at(r, 3));
    return a;
  });
}

}  // namespace game
