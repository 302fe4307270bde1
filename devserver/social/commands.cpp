// Social commands: the guild (devserver/social/club.cpp); the friends and
// the mailbox register theirs from their own files.
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/social/club.h"
#include "devserver/social/social_state.h"

namespace devserver {

void registerSocialCommands(CommandGroup& g) {
  registerClubCommands(g);
  registerFriendCommands(g);
  registerMailCommands(g);
  registerTicketCommands(g);
}

}  // namespace devserver
