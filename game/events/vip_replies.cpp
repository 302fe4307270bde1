/*
 * Decodes the VIP page's replies into a flag list, or into rewards with the flags after the
 * purchase. A list of the wrong shape throws ReplyShapeError instead of passing as empty, so it
 * can't be mistaken for nothing bought.
 */
#include "game/events/vip_replies.h"

#include "game/core/reply_lists.h"

namespace game {
namespace {

// At most one flag per VIP level 0-15 is kept.
constexpr size_t kLevels = 16;

// The index is the VIP level itself, and entries past the sixteenth are dropped.
std::vector<int> flagsOf(const util::Json& list) {
  if (!list.is_array()) throw ReplyShapeError("the bought flags are no list");
  std::vector<int> out;
  for (size_t i = 0; i < list.size() && i < kLevels; ++i) out.push_back(static_cast<int>(util::toInt(list[i])));
  return out;
}

}  // namespace

Decoder<std::vector<int>> act61InfoReply() {
  return resultRead<std::vector<int>>([](const util::Json& r) { return flagsOf(util::at(r, 2)); });
}

Decoder<Act61Reward> act61RewardReply() {
  return resultRead<Act61Reward>([](const util::Json& r) {
    Act61Reward a;
    const util::Json& rewards = util::at(r, 2);
    if (!rewards.is_array()) throw ReplyShapeError("the granted rewards are no list");
    a.rewards = firstEntries(rewards);
    a.flags = flagsOf(util::at(r, 3));
    return a;
  });
}

}  // namespace game
