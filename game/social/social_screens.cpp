#include "game/social/social_screens.h"

#include "game/core/client.h"

namespace game {

void registerSocial(Client& client) {
  registerClub(client);
  DialogRegistry& r = client.dialogRegistry();
  r.add("Friend", [] { return std::make_unique<FriendDialog>(); });
  r.add("Mail", [] { return std::make_unique<PlaceholderDialog>("우편함"); });
}

}  // namespace game
