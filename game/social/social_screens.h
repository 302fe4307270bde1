// The guild tabs and the social dialogs that the shell creates or opens: the
// guild list, the own guild, the friends and the mailbox. Their content is TO
// BE FILLED IN by the social subsystem; what is here is what the shell relies on.
#pragma once
#include "game/kit/placeholders.h"
#include "game/social/friend_ui.h"

namespace game {

class ClubUI : public PlaceholderScreen {
 public:
  explicit ClubUI(Client& client) : PlaceholderScreen(client, "길드 목록") {}
  util::Json clubs = util::Json::array();  // guilds to join, written by the main screen
};

class ClubMember : public PlaceholderScreen {
 public:
  explicit ClubMember(Client& client) : PlaceholderScreen(client, "길드") {}
  util::Json myclub;   // ClubMemberInfo; null without a guild
  util::Json sysclub;  // ClubInfo; null without a guild
};

// This client's guild tabs.
ClubUI& clubUI(Client& client);
ClubMember& clubMember(Client& client);

// The social subsystem's tabs and dialogs.
void registerSocial(Client& client);

}  // namespace game
