#include "game/social/social_screens.h"

namespace game {

void registerSocialDialogs(DialogRegistry& r) {
  r.add("Friend", [] { return std::make_unique<FriendDialog>(); });
  r.add("Mail", [] { return std::make_unique<PlaceholderDialog>("우편함"); });
}

}  // namespace game
