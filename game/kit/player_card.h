// Another player's card (the dialog "PvpDetail" of the competitions), as the
// screens that list players see it: opened by its name with the player's id
// and where it was opened from ("chat": the card offers to block that
// player's chat lines; "friend": no friend request).
#pragma once
#include <string>

namespace game {

class PlayerCard {
 public:
  static constexpr const char* kName = "PvpDetail";
  virtual ~PlayerCard() = default;
  virtual void onShow(long long uid, const std::string& source) = 0;
};

}  // namespace game
