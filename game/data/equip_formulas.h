// Equipment scores, names, predicates, ordering and the enhancement curve and cost.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "game/data/user.h"

namespace game {

// Quality factor of the enhancement curve: 0.2, 0.4, 0.6, 0.8, 1 for qualities 0-4; 0 otherwise
// (such qualities do not occur, and then enhancement adds nothing).
double qualityFactor(int star);
// Slot factor of the enhancement cost: 2 for the main weapon, 1 or 0.5 for the others; 0 for
// ids that are not slots.
double slotFactor(int slot);
// Furnace points by quality: 5, 10, 20, 50, 150; 0 otherwise.
int getRonglianValue(int star);

// The enhanced value of a base value, cut down to a whole number.
long long getRealPvalue(double value, int quality, int uplv, double polish = 1, double set = 1);

struct EquipUpInfo {
  long long stones = 0;   // enhancement stones for the next level
  long long percent = 0;  // how much the next level raises the main property, in percent
};
EquipUpInfo getEquipUpInfo(int quality, int uplv, int itemLevel, int slot);

// Adds ptable, score, old_ptable and oldscore to the piece.
void updateEquipInfo(const ConfigData& cfg, EquipRecord& piece);

// The hero's whole-body enhancement level: the lowest enhancement of the ten worn pieces,
// 0 when a slot is empty.
int getEquipMinUpLv(const User& user);
// The same over another player's worn set (slot -> piece).
int getEquipMinUpLvPvp(const std::map<int, EquipRecord>& set);

// "Lv<shown level> <name>[+<uplv>]"; "잘못된 장비" for a model the tables lack.
std::string getEquipName(const ConfigData& cfg, const EquipRecord& piece, const std::string& name = "");
// The shown level of a model level: cut down to a multiple of 5, at least 1.
int shownEquipLevel(int lv);

// True when a comes before b (higher score, then mythic, then higher model level).
bool equipCompare(const ConfigData& cfg, const EquipRecord& a, const EquipRecord& b);

// Instance ids joined by commas.
std::string equipToString(const std::vector<EquipRecord>& list);
std::string equipToString(const std::vector<const EquipRecord*>& list);

inline bool isEquiped(const EquipRecord& e) { return e.euser != 0; }
inline bool isEquipedByPartner(const EquipRecord& e) { return e.euser != 0 && e.euser != 1; }
inline bool isLocked(const EquipRecord& e) { return e.lock != 0; }
inline bool isEnchanted(const EquipRecord& e) { return e.enclv != 0; }
inline bool isUpLv(const EquipRecord& e) { return e.uplv != 0; }
inline bool isAdvEquip(const EquipRecord& e) { return e.advp != 0; }
inline bool isAdv2Equip(const EquipRecord& e) { return e.advp >= 1000; }
inline bool isSuitEquip(const EquipRecord& e) { return e.issuit != 0; }
inline bool isGemEquip(const EquipRecord& e) { return !e.gemstr.empty(); }
inline bool isJobFit(const EquipRecord& e, int job) { return e.ejob == 0 || e.ejob == job; }

}  // namespace game
