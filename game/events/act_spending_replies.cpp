/*
 * Decodes the replies of the two spending events into plain records and throws ReplyShapeError
 * when a record is not an object. The milestone replies go through resultRead, the daily ladder's
 * through a local wrapper with its own rule for refusals. Positions given to util::at count from
 * 1, so 2 is the element right after the code.
 */
#include "game/events/act_spending_replies.h"

#include <fmt/format.h>

#include <functional>

#include "game/core/reply_lists.h"

namespace game {
namespace {

SpendingRecord spendingRecordOf(const util::Json& rec) {
  if (!rec.is_object()) throw ReplyShapeError("the spending record is no object");
  SpendingRecord r;
  for (int k = 1; k <= 7; ++k) {
    const util::Json& v = util::field(rec, fmt::format("v{}", k).c_str());
    // A null state stays out of the map, which lets the screen tell a milestone without a state
    // from one in state 0.
    if (!v.is_null()) r.state[k] = util::toInt(v);
  }
  const util::Json& total = util::field(rec, "v10");
  if (!total.is_null()) {
    r.hasTotal = true;
    r.total = util::toNumber(total);
  }
  return r;
}

// The refusal test runs before the reader, so the reader does not meet a text where the record
// belongs: [7, record] is read, [7, "text"] is refused.
template <class T>
Decoder<T> anyCodeBut0(std::function<T(const util::Json&)> read) {
  return [read = std::move(read)](const util::Json& payload) -> Reply<T> {
    if (!reply_detail::isResultArray(payload)) throw ReplyShapeError("the result is not an array with a code");
    const int code = reply_detail::resultCode(payload);
    if (code == 0 || util::at(payload, 2).is_string()) return Refusal{code, reply_detail::refusalText(payload)};
    return read(payload);
  };
}

GrowRecord growOf(const util::Json& rec) {
  if (!rec.is_object()) throw ReplyShapeError("the spending record is no object");
  return {util::toNumber(util::field(rec, "grownum")), util::toNumber(util::field(rec, "growstep"))};
}

}  // namespace

Decoder<SpendingRecord> act43InfoReply() {
  return resultRead<SpendingRecord>([](const util::Json& r) { return spendingRecordOf(util::at(r, 2)); });
}

Decoder<SpendingClaim> act43RewardReply() {
  return resultRead<SpendingClaim>([](const util::Json& r) {
    SpendingClaim c{spendingRecordOf(util::at(r, 2)), firstEntries(util::at(r, 3))};
    // Here a reward value that is not a list fails the whole reply, while the daily ladder's claim
    // lets it through and its dialog grants nothing.
    if (!c.rewards.is_array()) throw ReplyShapeError("the granted rewards are no list");
    return c;
  });
}

Decoder<GrowInfo> costUgInfoReply() {
  return anyCodeBut0<GrowInfo>(
      [](const util::Json& r) { return GrowInfo{growOf(util::at(r, 2)), util::toText(util::at(r, 3))}; });
}

Decoder<GrowClaim> costUgRewardReply() {
  return anyCodeBut0<GrowClaim>(
      [](const util::Json& r) { return GrowClaim{growOf(util::at(r, 2)), firstEntries(util::at(r, 3))}; });
}

}  // namespace game
