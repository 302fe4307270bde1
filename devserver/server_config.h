// The server-configuration endpoint's replies: the world list and the
// ServerInfo. Every world points at this server's own command address and
// chat port, so whichever the player picks, the game runs here.
#pragma once
#include <string>
#include <vector>

#include "util/json.h"

namespace devserver {

struct ServerContext;

constexpr int kWorldGroupSize = 10;  // the ServerInfo's gap

// Every world as a ServerEntry {index, name, state, url, chatserver}.
util::Json worldList(const ServerContext& server);
// The reply to func=serverlist. Without update packages `clientVersion` (the
// request's ver) is echoed as the current version; with them the current
// version is the last package's and the addresses name the next package.
util::Json serverInfo(const ServerContext& server, const std::string& clientVersion);
// The reply to func=servernews: {news: the news as a RichTextData JSON text}
// (the event list's news tab; `sid` names the chosen world).
util::Json serverNews(const ServerContext& server, const std::string& sid);
// The reply to func=serverlistdetail: {serverlist: [the worlds whose index is in sids]}.
util::Json serverListDetail(const ServerContext& server, const std::string& sids);

}  // namespace devserver
