// The replies of the hero subsystem's commands, decoded once.
#pragma once
#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// "getPartner": [1, list of PartnerRecord]. The records are kept as the
// server sends them (the partner screen and the bag read their members);
// a list that is not a list is a refusal (logged).
struct PartnerList {
  util::Json partners = util::Json::array();
};
Decoder<PartnerList> partnerListReply();

}  // namespace game
