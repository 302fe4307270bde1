// The replies of the chat's commands, decoded once, here.
#pragma once
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "util/field_table.h"

namespace game {

// One player of a "getChatRecent" reply.
struct ChatRecentPlayer {
  long long uid = 0;
  std::string uname;
  int ulv = 0;
  int ujob = 0;
  int sex = 0;
  int senior = 0;
};
const util::FieldTable<ChatRecentPlayer>& chatRecentPlayerFields();

// "getChatRecent": [1, [player, ...]] the players behind the ids asked for,
// in the server's order; a success without a list has no players.
Decoder<std::vector<ChatRecentPlayer>> chatRecentResult();

}  // namespace game
