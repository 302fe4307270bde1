/*
 * Turns the info and claim replies into ChargeDays and ChargeDayClaim, reading fields by 1-based
 * position and throwing ReplyShapeError where a needed list is missing.
 */
#include "game/events/act_reward_lists_replies.h"

#include "game/core/reply_lists.h"

namespace game {

Decoder<ChargeDays> chargeDaysReply(bool withTable) {
  return resultRead<ChargeDays>([withTable](const util::Json& r) {
    ChargeDays a;
    a.seconds = util::toNumber(util::at(r, 2));
    a.days = util::toNumber(util::at(r, 3));
    a.step = util::toNumber(util::at(r, 4));
    // Without the flag the table stays null, and the dialog keeps the one it has.
    if (withTable) {
      const util::Json& t = util::at(r, 5);
      if (!t.is_array()) throw ReplyShapeError("the reward table is no list");
      a.table = firstEntries(t, kMaxChargeDayRungs);
    }
    return a;
  });
}

Decoder<ChargeDayClaim> chargeDayClaimReply() {
  return resultRead<ChargeDayClaim>([](const util::Json& r) {
    ChargeDayClaim d;
    const util::Json& rewards = util::at(r, 2);
    if (!rewards.is_array()) throw ReplyShapeError("the granted rewards are no list");
    d.rewards = firstEntries(rewards);
    // Days and claimed count sit at places 3 and 4 of this inner list, as in the info reply
    // itself.
    const util::Json& s = util::at(r, 3);
    if (!s.is_array()) throw ReplyShapeError("the claim status is no list");
    d.days = util::toNumber(util::at(s, 3));
    d.step = util::toNumber(util::at(s, 4));
    return d;
  });
}

}  // namespace game
