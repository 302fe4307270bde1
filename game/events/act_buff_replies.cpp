/*
 * Turns the replies of the buff and spending events into typed records for the dialogs. Each
 * decoder picks its parts by position, counted from 1, and hands records and reward lists to
 * recordAt and listAt, which throw ReplyShapeError on a wrong type.
 */
#include "game/events/act_buff_replies.h"

#include <fmt/format.h>

#include "game/core/reply_lists.h"

namespace game {
namespace {

// Returns a reference into the reply, so it must not be kept longer than the reply; what names the
// part in the error text.
const util::Json& recordAt(const util::Json& r, size_t k, const char* what) {
  const util::Json& j = util::at(r, k);
  if (!j.is_object()) throw ReplyShapeError(std::string(what) + " is not a record");
  return j;
}

// An empty list is accepted; anything that is not an array throws. Returns a copy cut to the list
// cap.
util::Json listAt(const util::Json& r, size_t k) {
  const util::Json& j = util::at(r, k);
  if (!j.is_array()) throw ReplyShapeError("the reward list is no list");
  return firstEntries(j);
}

Act51Growth growthOf(const util::Json& g) {
  return {static_cast<int>(util::toInt(util::field(g, "v1"))), util::toNumber(util::field(g, "v10"))};
}

}  // namespace

Decoder<Act40Info> act40InfoReply() {
  return resultRead<Act40Info>([](const util::Json& r) {
    Act40Info a;
    // Keys are kept as sent, since Activity40 looks them up by name, such as "v1".
    for (const auto& [k, v] : recordAt(r, 2, "the sale's state").items()) a.state[k] = util::toNumber(v);
    a.time = util::toText(util::at(r, 3));
    return a;
  });
}

// Does not check the record itself; the decoders below pass it through recordAt first.
Act41State act41StateOf(const util::Json& record) {
  Act41State s;
  // Keys count from 1 and the array from 0: "v3" lands in claimed[2].
  for (int i = 0; i < 5; ++i)
    s.claimed[static_cast<size_t>(i)] =
        static_cast<int>(util::toInt(util::field(record, fmt::format("v{}", i + 1).c_str())));
  s.spent = util::toNumber(util::field(record, "v10"));
  return s;
}

Decoder<Act41State> act41InfoReply() {
  return resultRead<Act41State>(
      [](const util::Json& r) { return act41StateOf(recordAt(r, 2, "the pouches' state")); });
}

Decoder<Act41Package> act41PackageReply() {
  return resultRead<Act41Package>([](const util::Json& r) {
    return Act41Package{act41StateOf(recordAt(r, 2, "the pouches' state")), listAt(r, 3)};
  });
}

Decoder<util::Json> act41StepReply() {
  return resultRead<util::Json>([](const util::Json& r) { return listAt(r, 3); });
}

Decoder<Act51Info> act51InfoReply() {
  return resultRead<Act51Info>([](const util::Json& r) {
    Act51Info a;
    a.growth = growthOf(recordAt(r, 2, "the growth record"));
    a.timenote = util::toText(util::field(util::at(r, 3), "timenote"));
    return a;
  });
}

// The positions are swapped against act51InfoReply: here the list is at 2 and the growth record at
// 3.
Decoder<Act51Reward> act51RewardReply() {
  return resultRead<Act51Reward>([](const util::Json& r) {
    return Act51Reward{listAt(r, 2), growthOf(recordAt(r, 3, "the growth record"))};
  });
}

}  // namespace game
