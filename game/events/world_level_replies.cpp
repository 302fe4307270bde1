/*
 * Turns the two world-level replies into typed records. Both read the record at index 2 through
 * one helper, so a wrong shape is refused the same way in either.
 */
#include "game/events/world_level_replies.h"

#include <algorithm>

namespace game {
namespace {

WorldLevelInfo infoOf(const util::Json& j) {
  if (!j.is_object()) throw ReplyShapeError("the world-level record is no object");
  WorldLevelInfo w;
  w.mlv = util::toNumber(util::field(j, "mlv"));
  // A negative clock becomes 0 and 90000 becomes 86400, the exact value the dialog later compares
  // with to recognise a full clock.
  w.ts = std::clamp(util::toNumber(util::field(j, "ts")), 0.0, kWorldLevelClockCap);
  w.getexp = std::max(0.0, util::toNumber(util::field(j, "getexp")));
  w.winexp = std::max(0.0, util::toNumber(util::field(j, "winexp")));
  return w;
}

}  // namespace

Decoder<WorldLevelInfo> act31InfoReply() {
  return resultRead<WorldLevelInfo>([](const util::Json& r) { return infoOf(util::at(r, 2)); });
}

Decoder<Act31Reward> act31RewardReply() {
  return resultRead<Act31Reward>([](const util::Json& r) {
    Act31Reward a;
    a.info = infoOf(util::at(r, 2));
    a.items = util::at(r, 3);
    if (!a.items.is_array()) throw ReplyShapeError("the claim's items are no list");
    return a;
  });
}

}  // namespace game
