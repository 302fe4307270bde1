// The replies of the manor subsystem's commands, decoded once.
#pragma once
#include "game/core/reply.h"

namespace game {

// "getMyBuildInfo": [1, BuildInfo]. The manor screen does not show the
// state yet, so only the code is read.
Decoder<Done> buildInfoReply();

}  // namespace game
