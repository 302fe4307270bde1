#include "game/social/social_screens.h"

#include "game/core/client.h"

namespace game {

ClubUI& clubUI(Client& client) { return client.screens().get<ClubUI>("clubUI"); }
ClubMember& clubMember(Client& client) { return client.screens().get<ClubMember>("clubMember"); }

void registerSocial(Client& client) {
  ScreenRegistry& s = client.screens();
  s.add("clubUI", [](Client& c) { return std::make_unique<ClubUI>(c); });
  s.add("clubMember", [](Client& c) { return std::make_unique<ClubMember>(c); });
  DialogRegistry& r = client.dialogRegistry();
  r.add("Friend", [] { return std::make_unique<FriendDialog>(); });
  r.add("Mail", [] { return std::make_unique<PlaceholderDialog>("우편함"); });
}

}  // namespace game
