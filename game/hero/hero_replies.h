// The replies of the hero subsystem's commands, decoded once.
#pragma once
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "game/data/partner_record.h"
#include "util/json.h"

namespace game {

// "getPartner": [1, list of PartnerRecord]; each record's tables are derived
// as it is read. A list that is not a list of records is a refusal (logged).
struct PartnerList {
  std::vector<PartnerRecord> partners;
};
Decoder<PartnerList> partnerListReply();

// "setPartnerEquip": [1, PropString of the owner's worn properties].
struct PartnerWornProps {
  std::string partnerep;
};
Decoder<PartnerWornProps> setPartnerEquipReply();

}  // namespace game
