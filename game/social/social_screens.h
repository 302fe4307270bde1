// The guild tabs and the social dialogs that the shell creates or opens: the
// guild list, the own guild (game/social/club_screens.h), the friends and the
// mailbox.
#pragma once
#include "game/kit/placeholders.h"
#include "game/social/club_screens.h"
#include "game/social/friend_ui.h"

namespace game {

// The social subsystem's tabs and dialogs.
void registerSocial(Client& client);

}  // namespace game
