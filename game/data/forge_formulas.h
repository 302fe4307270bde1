// The figures of the furnace and the operations it leads to: the smithy's
// discount, the forging and mythic-forging prices, the mythic experience
// curve and the absorbing gold, the inheritance price, and the fixed tables
// of the set pieces with the scan that finds a candidate per slot.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/config_data.h"
#include "game/data/equip_record.h"

namespace game {

// ---------------------------------------------------------------- forging

// A forge-point or fame price with the smithy discount of level b:
// floor(price × (1 − 0.03 × b)). A level above 33 would make the price
// negative; it is 0 then (a negative level counts as 0).
long long smithyPrice(long long price, int smithyLevel);

// Forge points a legendary and a mythic craft cost before the discount (tab 2, tab 3).
inline constexpr long long kLegendaryForgePoints = 3000;
inline constexpr long long kMythicForgePoints = 20000;
// The first two mythic crafts of a day are free.
inline constexpr int kFreeMythicCrafts = 2;
// Gems of a mythic craft after dz3 crafts today: 0 while dz3 is below 2,
// then min((dz3 − 1) × 50, 200).
long long mythicCraftGems(int dz3);

// ---------------------------------------------------------------- mythic forging

// The fixed values of one slot of mythic forging.
struct MythicSlot {
  int slot = 0;
  int mythicProp = 0;  // the property of a mythic craft
  int dualCode = 0;    // second × 1000 + first, as advp encodes it
  long long fame = 2000, dualFame = 20000;
};
// The ten slots in the table's order.
const std::vector<MythicSlot>& mythicSlots();
const MythicSlot* mythicSlot(int slot);
// The dialog's own slot names by slot id 1-15 (" 주무기" with its leading blank).
std::string mythicSlotName(int slot);
// Fame of a single (dual false) or dual mythic craft in a slot, discounted; 0 for other slots.
long long mythicFame(int slot, bool dual, int smithyLevel);

// An offered model: the cfg_equip row and its single-craft fame price, kept
// beside the static table (which stays read-only).
struct MythicOffer {
  int eid = 0;  // model id
  int slot = 0;
  long long credit = 0;
};
// Per slot of the table the model with the highest level not above the
// hero's whose job is 0 or the hero's (the first met of equal levels, in the
// table's order of model ids), sorted by credit ascending, then by the
// slot table's order.
std::vector<MythicOffer> mythicOffers(const ConfigData& cfg, int heroLevel, int heroJob, int smithyLevel);

// ---------------------------------------------------------------- absorbing

// The model level cut down to a multiple of 5, at least 1.
int priceLevel(int modelLevel);
// The experience bounds of mythic level n: (n − 1)² to n², both stretched by
// 1.4 and cut down for a dual mythic piece.
struct ExpBounds {
  long long lower = 0, upper = 0;
};
ExpBounds mythicExpBounds(int advlv, bool dual);
// Sum over the inputs of (advexp + 1).
long long absorbExpGain(const std::vector<EquipRecord>& inputs);
// The gold preview: expGain × 100 × L² with L the target model's price level.
long long absorbGold(long long expGain, int targetModelLevel);

// ---------------------------------------------------------------- inheritance

// The gold of moving the source's mythic property onto the target, less
// the guild skill's cut of `cut` hundredths of a percent.
long long inheritGold(bool dualSource, int sourceModelLevel, int targetModelLevel, int sourceAdvlv,
                      double cut);

// ---------------------------------------------------------------- set pieces

struct SuitNeed {
  int row = 0;  // 1-8, the display order
  int slot = 0;
  std::string piece;  // the piece name
  int blueprint = 0;  // item id
  int abyssFloor = 0;
  int cores = 0, materials = 0, gems = 0;
  std::string picture;
};
inline constexpr int kSuitCoreItem = 79;
inline constexpr int kSuitMaterialItem = 78;
inline constexpr int kSuitLevel = 120;
// The mythic level the requirement line names; the scan uses the same.
inline constexpr int kSuitMythicLevel = 15;
// Mythic experience above which myth ethers are returned.
inline constexpr int kSuitStatExp = 275;
const std::vector<SuitNeed>& suitNeeds();
// The row of a slot (POS); null for a slot without a set piece.
const SuitNeed* suitNeedOfSlot(int slot);

struct SuitEffect {
  std::string className, setName;
  std::string three, five, eight;
};
// By advanced class 4-9; null for another class.
const SuitEffect* suitEffect(int senior);

// The requirement lines' labels and sources.
inline constexpr const char* kPlanBlueprint = "설계도 :";
inline constexpr const char* kPlanBlueprintSource = "무한의 심연 %d층 BOSS드랍";
inline constexpr const char* kPlanCore = "세트제조 코어";
inline constexpr const char* kPlanCoreSource = "120레벨 이상 BOSS 드랍";
inline constexpr const char* kPlanMaterial = "세트제조 재료";
inline constexpr const char* kPlanMaterialSource = "120레벨 이상 몬스터 드랍";

// The scan of the player's pieces: per slot the dual mythic candidate of
// level 120 or more and mythic level 15 or more with the lowest mythic level
// (set pieces are never candidates), and the set pieces owned per slot.
struct SuitScan {
  std::map<int, EquipRecord> ownEquip;  // slot -> candidate
  std::map<int, EquipRecord> ownSuits;  // slot -> a set piece
};
SuitScan scanSuitCandidates(const std::map<long long, EquipRecord>& pieces);
// Myth ethers returned for a candidate's experience: floor((advexp − 275) / 100)
// above 275; none at 275 or below.
std::optional<long long> suitEthers(double advexp);

}  // namespace game
