#include "game/manor/manor_replies.h"

namespace game {

Decoder<Done> buildInfoReply() { return doneResult(); }

}  // namespace game
