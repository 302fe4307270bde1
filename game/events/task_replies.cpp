/*
 * Turns the daily task replies into typed values for the gift window. Positions given to util::at
 * count from one, so 2 is the element right after the leading status. A reward list that is no
 * array is refused by throwing, while a task list or state list of the wrong shape just decodes as
 * empty.
 */
#include "game/events/task_replies.h"

#include "game/core/reply_lists.h"

namespace game {
namespace {

// Anything but an array gives an empty list, which the tab reads as state 0 for each chest.
std::vector<int> statesOf(const util::Json& list) {
  std::vector<int> out;
  if (!list.is_array()) return out;
  for (size_t i = 0; i < list.size() && i < 5; ++i) out.push_back(static_cast<int>(util::toInt(list[i])));
  return out;
}

}  // namespace

Decoder<UserTasks> userTaskReply() {
  return resultRead<UserTasks>([](const util::Json& r) {
    UserTasks t;
    const util::Json& list = util::at(r, 2);
    if (list.is_array() || list.is_object())
      for (const util::Json& e : list) {
        // The cap counts distinct tids; before it is reached, a repeated tid overwrites its
        // earlier count.
        if (t.unum.size() == kMaxListEntries) break;
        if (e.is_object()) t.unum[static_cast<int>(util::toInt(util::field(e, "tid")))] = util::toNumber(util::field(e, "unum"));
      }
    t.states = statesOf(util::at(r, 3));
    return t;
  });
}

Decoder<TaskGift> taskGiftReply() {
  return resultRead<TaskGift>([](const util::Json& r) {
    TaskGift g;
    const util::Json& rewards = util::at(r, 2);
    if (!rewards.is_array()) throw ReplyShapeError("the granted rewards are no list");
    g.rewards = firstEntries(rewards);
    g.states = statesOf(util::at(r, 3));
    return g;
  });
}

Decoder<util::Json> signReply() {
  return resultRead<util::Json>([](const util::Json& r) {
    const util::Json& rewards = util::at(r, 2);
    if (!rewards.is_array()) throw ReplyShapeError("the granted rewards are no list");
    return firstEntries(rewards);
  });
}

}  // namespace game
