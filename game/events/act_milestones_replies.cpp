/*
 * Decodes the replies of the milestone dialogs. The claim and both charge-info decoders share
 * recordOf, which turns the numbered fields of a record into a total and a map of states. The
 * display pages and the rose count have their own layouts and are read directly. A container of
 * the wrong kind throws ReplyShapeError instead of yielding a half-filled result.
 */
#include "game/events/act_milestones_replies.h"

#include <fmt/format.h>

#include <cstdlib>

#include "game/core/reply_lists.h"

namespace game {
namespace {

// The order here fixes the slots of MilestonePageInfo: key "9" fills slot 0, which the page draws
// as row 1.
constexpr const char* kPageKeys[5] = {"9", "30", "90", "150", "300"};

MilestoneRecord recordOf(const util::Json& rec) {
  if (!rec.is_object()) throw ReplyShapeError("the milestone record is no object");
  MilestoneRecord m;
  m.total = util::toNumber(util::field(rec, "v1"));
  // Milestone k is read from field v<k+1>, since v1 holds the total: k = 1 reads v2 and k = 32
  // reads v33.
  for (int k = 1; k <= 32; ++k) {
    const util::Json& v = util::field(rec, fmt::format("v{}", k + 1).c_str());
    // A null field leaves no entry instead of a 0, and the difference matters: Activity48 leaves
    // such a row as it is, while Activity50 treats it as state 0.
    if (!v.is_null()) m.state[k] = static_cast<int>(util::toInt(v));
  }
  return m;
}

}  // namespace

Decoder<MilestoneRecord> milestoneRecordReply() {
  return resultRead<MilestoneRecord>([](const util::Json& r) { return recordOf(util::at(r, 2)); });
}

Decoder<MilestoneClaim> milestoneClaimReply() {
  return resultRead<MilestoneClaim>([](const util::Json& r) {
    MilestoneClaim c;
    c.record = recordOf(util::at(r, 2));
    c.rewards = firstEntries(util::at(r, 3));
    if (!c.rewards.is_array()) throw ReplyShapeError("the granted rewards are no list");
    return c;
  });
}

Decoder<Act50Info> act50InfoReply() {
  return resultRead<Act50Info>([](const util::Json& r) {
    Act50Info a;
    a.record = recordOf(util::at(r, 2));
    const util::Json& m = util::at(r, 3);
    if (!m.is_object()) throw ReplyShapeError("the reward map is no object");
    for (auto it = m.begin(); it != m.end(); ++it) {
      char* end = nullptr;
      const long t = std::strtol(it.key().c_str(), &end, 10);
      // A key with text left over after its number is skipped, so "500" is kept and "500a" is not.
      // The integer keys make the map sort by value, so 1000 follows 500, and Activity50 relies on
      // that order to match rows with states.
      if (end && *end == 0) a.rewards[static_cast<int>(t)] = firstEntries(it.value());
    }
    return a;
  });
}

Decoder<RoseCount> act45InfoReply() {
  return resultRead<RoseCount>([](const util::Json& r) {
    const util::Json& rec = util::at(r, 2);
    if (!rec.is_object()) throw ReplyShapeError("the rose record is no object");
    return RoseCount{util::toNumber(util::field(rec, "v9"))};
  });
}

Decoder<MilestonePageInfo> milestonePageReply() {
  return resultRead<MilestonePageInfo>([](const util::Json& r) {
    MilestonePageInfo p;
    const util::Json& f = util::at(r, 2);
    const util::Json& m = util::at(r, 3);
    if (!f.is_object() || !m.is_object()) throw ReplyShapeError("the milestones are no objects");
    for (size_t k = 0; k < 5; ++k) {
      p.flags[k] = static_cast<int>(util::toInt(util::field(f, kPageKeys[k])));
      // The list is stored without a shape check here; only the two enclosing objects are
      // required.
      p.rewards[k] = util::field(m, kPageKeys[k]);
    }
    p.text = util::toText(util::at(r, 4));
    return p;
  });
}

}  // namespace game
