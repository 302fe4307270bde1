/*
 * Describes a recent speaker's JSON fields in one table, which serves both for reading the reply
 * and for writing a player back to JSON for the head image.
 */
#include "game/chat/chat_replies.h"

namespace game {

const util::FieldTable<ChatRecentPlayer>& chatRecentPlayerFields() {
  // Built on the first call and kept for the run, so the returned reference stays valid.
  static const auto t = util::FieldTable<ChatRecentPlayer>()
                            .field("uid", &ChatRecentPlayer::uid)
                            .field("uname", &ChatRecentPlayer::uname)
                            .field("ulv", &ChatRecentPlayer::ulv)
                            .field("ujob", &ChatRecentPlayer::ujob)
                            .field("sex", &ChatRecentPlayer::sex)
                            .field("senior", &ChatRecentPlayer::senior);
  return t;
}

Decoder<std::vector<ChatRecentPlayer>> chatRecentResult() {
  return resultRead<std::vector<ChatRecentPlayer>>([](const util::Json& result) {
    std::vector<ChatRecentPlayer> players;
    const util::Json& list = util::at(result, 2);
    if (list.is_array())
      for (const auto& p : list) {
        // Entries past kMaxListEntries are dropped without an error; the earlier ones are kept.
        if (players.size() == kMaxListEntries) break;
        players.push_back(chatRecentPlayerFields().read(p));
      }
    return players;
  });
}

}  // namespace game
