// The settings file: the values of a deployment that the client does not
// build in (the configuration endpoints, the test mode's code, the chat's
// handshake, the community and support addresses), as one JSON object read
// at start (--settings FILE, else settings.json in the data folder when it is
// there). Every key may be left out: it keeps its default, which
// docs/settings.md lists with the keys.
#pragma once
#include <string>

#include "game/core/client.h"

namespace app {

struct Settings {
  // For the client: only the keys the file gave are set.
  game::ClientSettings client;
  // The configuration endpoint ("configUrl"; "" = the in-process local
  // server). --config-url wins over it.
  std::string configUrl;
  // Where they came from ("" = the defaults alone).
  std::string file;
};

// Reads the text of a settings file; false and the reason (naming the key)
// when it is not a JSON object of known keys with values of their kinds.
bool parseSettings(const std::string& text, Settings& out, std::string& error);

// Reads the file; a missing file is an error only when `required` (given on
// the command line). The reason names the file.
bool loadSettings(const std::string& file, bool required, Settings& out, std::string& error);

// The test endpoint that belongs to a release endpoint: the same address
// with serverconfig_dev.php for serverconfig.php.
std::string testEndpointOf(const std::string& releaseUrl);

}  // namespace app
