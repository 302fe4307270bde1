// The set pieces and the set of each advanced class, and the search for worn set pieces.
#pragma once
#include <array>
#include <map>
#include <string>

#include "game/data/equip_record.h"

namespace game {

struct SetPiece {
  int piece;         // 1-8, display order
  const char* name;  // "벨트", ...
  int slot;
};
// The eight set pieces in display order.
const std::array<SetPiece, 8>& setPieces();
// Slot -> piece number (0 for the weapon slots and ids that are not slots).
int setPieceOfSlot(int slot);

struct ClassSet {
  const char* name;  // "" for no class
  const char* bonus3;
  const char* bonus5;
  const char* bonus8;
};
// The set of advanced class 4-9; the empty set (no name, no bonuses) for any other value.
const ClassSet& classSet(int cls);
// A set piece's display name: the class's set name and the piece name of its slot.
std::string setPieceName(int cls, int slot);

struct EquipSuits {
  std::map<int, EquipRecord> bySlot;  // slot -> copy of the worn set piece
  int num = 0;
};
// Mode 2: `pieces` is another player's worn set by slot; only the eight set slots count.
// Any other mode: every record of the map (the player's userEquips). A piece counts when its
// issuit is 1 and it is worn by the hero (euser 1).
EquipSuits getEquipSuits(const std::map<long long, EquipRecord>& pieces, int mode = 1);
EquipSuits getEquipSuits(const std::map<int, EquipRecord>& pieces, int mode = 2);

}  // namespace game
