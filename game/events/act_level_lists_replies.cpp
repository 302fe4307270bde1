/*
 * Turns the server's replies for the level reward lists into plain records. Positions count from
 * 1, with the payload starting at 2. A reward table or a granted list that is no array is rejected
 * with ReplyShapeError, while a bad reward list inside one rung just leaves that rung empty.
 */
#include "game/events/act_level_lists_replies.h"

#include "game/core/reply_lists.h"

namespace game {

Decoder<std::vector<LevelRung>> levelTableReply() {
  return resultRead<std::vector<LevelRung>>([](const util::Json& r) {
    const util::Json& list = util::at(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the reward table is no list");
    std::vector<LevelRung> out;
    for (const util::Json& e : list) {
      // Further rungs are dropped without an error.
      if (out.size() == kMaxLevelRungs) break;
      LevelRung g;
      g.lv = static_cast<int>(util::toInt(util::field(e, "lv")));
      const util::Json& items = util::field(e, "item");
      if (items.is_array()) g.item = firstEntries(items);
      g.amount = util::toNumber(util::field(e, "amount"));
      g.remain = util::toNumber(util::field(e, "remain"));
      out.push_back(std::move(g));
    }
    return out;
  });
}

Decoder<LevelInfo> levelInfoReply(bool withGift) {
  return resultRead<LevelInfo>([withGift](const util::Json& r) {
    LevelInfo a;
    a.seconds = util::toNumber(util::at(r, 2));
    // Position 3 is not read in this form; without the gift it holds the claimed level, which the
    // dialog turns into a rung count.
    if (withGift) {
      a.step = util::toNumber(util::at(r, 4));
      a.gift = util::toNumber(util::at(r, 5));
    } else {
      a.step = util::toNumber(util::at(r, 3));  // the claimed level
    }
    return a;
  });
}

Decoder<LevelClaim> levelClaimReply() {
  return resultRead<LevelClaim>([](const util::Json& r) {
    LevelClaim c;
    c.rewards = firstEntries(util::at(r, 2));
    // Checked here so that the dialog's claim callback gets an array whenever the reply decodes.
    if (!c.rewards.is_array()) throw ReplyShapeError("the granted rewards are no list");
    return c;
  });
}

}  // namespace game
