// Social commands: the guild (devserver/social/club.cpp) and pending friend
// requests ("friendReqlist").
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/social/club.h"
#include "devserver/state.h"

namespace devserver {
namespace {

// {} -> [1, pending friend requests]
util::Json friendReqlist(CommandContext& c) {
  util::Json list = util::parseOrDiscarded(c.state.data(c.uid, "friendreq").value_or("[]"));
  return util::Json::array({1, list.is_array() ? list : util::Json::array()});
}

}  // namespace

void registerSocialCommands(CommandGroup& g) {
  registerClubCommands(g);
  g.add({"friendReqlist", friendReqlist, {},
         "[1, list] (empty unless `player_data` \"friendreq\" holds one)"});
}

}  // namespace devserver
