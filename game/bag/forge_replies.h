// The replies of the furnace and the dialogs it leads to, decoded once:
// the furnace state and its refreshes, dismantling, the crafts of forging
// and mythic forging, absorbing, inheritance, set crafting, and the two
// lookups the set dialog and the inheritance dialog make (the abyss record,
// the guild membership).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "game/data/equip_record.h"

namespace game {

// The furnace state: element 2 of "getForgeInfonew", "resetForgenew",
// "resetForgenew2", "dazaoForgeEquip" and "dazaoForgeEquip2".
struct ForgeInfo {
  double forgepoint = 0;
  double forgets = 0;  // server seconds of the state
  double forgeneed = 0;
  double refreshcost = 0;
  int resettime = 0;                 // free refreshes left today
  int dz3 = 0;                       // mythic crafts made today
  std::string type;                  // "equip" or "item"
  std::optional<EquipRecord> equip;  // kind "equip": element 2 of `equip`
  int item = 0;                      // kind "item"
  std::optional<EquipRecord> equip2, equip3;
};
// Reads a state record; throws ReplyShapeError when it is not an object.
ForgeInfo readForgeInfo(const util::Json& record);
// [1, ForgeInfo]
Decoder<ForgeInfo> forgeInfoReply();

// "delEquipnew": [1, points gained, bonus pieces ([_, record] each), _, items gained].
struct Dismantled {
  double gain = 0;
  std::vector<EquipRecord> bonus;
  std::vector<ItemRecord> items;
};
Decoder<Dismantled> dismantleReply();

// "dazaoForgeEquip(2)": [1, ForgeInfo, {type "equip", equip [_, record]} or {type "item", item id}].
struct Forged {
  ForgeInfo info;
  std::optional<EquipRecord> equip;
  int item = 0;
};
Decoder<Forged> forgedReply();

// "dazaoAdvEquip", "dazaoAdv2Equip": [1, the new record, forge points spent, fame spent]; a
// reply without the fourth element leaves the fame to the client's price.
struct MythicCrafted {
  EquipRecord equip;
  double spent = 0;
  std::optional<double> fame;
};
Decoder<MythicCrafted> mythicCraftReply();

// "upAdvp": [1, the target's new record, gold spent, stones gained].
struct Absorbed {
  EquipRecord target;
  double gold = 0, stones = 0;
};
Decoder<Absorbed> absorbReply();

// "transAdvp": [1, the source's new record, the target's new record].
struct Inherited {
  EquipRecord source, target;
};
Decoder<Inherited> inheritReply();

// "setEquipSuit": [1, the set piece, costs taken, pieces returned].
struct SuitMade {
  EquipRecord piece;
  std::vector<ItemRecord> costs;
  std::vector<EquipRecord> returned;
};
Decoder<SuitMade> suitReply();

// "getMyPvaInfo": [1, the abyss record] (kept as it came for the abyss tab).
Decoder<util::Json> abyssInfoReply();

// "getMyClub": [1, membership, guild] for a member, [2, guild list] without a
// guild (no membership); any other code is a refusal.
Decoder<util::Json> clubMembershipReply();

}  // namespace game
