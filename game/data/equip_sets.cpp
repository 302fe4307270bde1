/*
 * Holds the fixed tables of set pieces and class sets, builds display names from them, and
 * collects the set pieces that are worn. Both public searches run through one template, which
 * differs by mode in how it walks the map but applies the same test to a piece. The tables are
 * function statics, so references to them stay valid for the whole run.
 */
#include "game/data/equip_sets.h"

namespace game {

const std::array<SetPiece, 8>& setPieces() {
  // Piece n must stay at index n - 1, because setPieceName indexes the array by piece number.
  static const std::array<SetPiece, 8> pieces = {{{1, "벨트", 6},
                                                  {2, "반지", 14},
                                                  {3, "장갑", 10},
                                                  {4, "목걸이", 12},
                                                  {5, "투구", 3},
                                                  {6, "전투화", 8},
                                                  {7, "긴바지", 7},
                                                  {8, "흉부", 5}}};
  return pieces;
}

int setPieceOfSlot(int slot) {
  for (const auto& p : setPieces()) {
    if (p.slot == slot) return p.piece;
  }
  return 0;
}

const ClassSet& classSet(int cls) {
  static const ClassSet kNone = {"", "", "", ""};
  static const ClassSet kSets[6] = {
      {"광폭", "파쇄자 스킬로 상대 방어력을 더 낮출 수 없습니다", "광혈스킬 치명타율 50% 증가",
       "참살의 피해량 두배 기준 체력이 30%이하에서 50%이하로 증가하였습니다"},
      {"판정", "성둔술과 전투나팔 스킬을 동시에 시전합니다", "성둔 상태 시, 악마소환술로 적 1명 1턴간 스턴",
       "악마소환술 시전 후 3턴간 피해량 100% 증가"},
      {"통솔", "4턴동안 사냥자극으로 받는 피해량 증가가 없어집니다", "거웅의 힘 스킬로 적 1턴간 스턴",
       "소환야수 스킬을 사용하면 매회 1개의 버프 효과 획득, 10%의 데미지 증가. 최대 10회 중첩 가능"},
      {"유목", "냉정사격 최대 3명 명중 가능", "집중사격의 치명타율 100%효과 2턴으로 연장",
       "치명사격 데미지 두배의 체력 요구치가 60%이상에서 40%이상으로 변경되었습니다"},
      {"오의", "마력파동 스킬의 추가 데미지 100% 증가", "스킬에 부가되어 있는 디버프 효과가 저항을 받지 않습니다",
       "디버프 효과 상태인 적에게 모든 스킬 데미지 2배"},
      {"모략", "광폭 스킬로 적 3명 명중 가능", "시간왜곡 상태에서 광휘를 사용하면 적 3명 1턴간 스턴",
       "광휘 스킬의 데미지와 치료효과 200% 증가"},
  };
  // Classes 4 to 9 map to rows 0 to 5, so the row order above is the class order.
  if (cls >= 4 && cls <= 9) return kSets[cls - 4];
  return kNone;
}

std::string setPieceName(int cls, int slot) {
  int piece = setPieceOfSlot(slot);
  std::string out = classSet(cls).name;
  // For class 4 and slot 3 the piece number is 5, which gives "광폭투구". A slot outside the set
  // leaves the class's set name alone, and an unknown class leaves the piece name alone.
  if (piece > 0) out += setPieces()[piece - 1].name;
  return out;
}

namespace {
void take(EquipSuits& out, const EquipRecord& e) {
  if (e.issuit == 1 && e.euser == 1) {
    // Keyed by the piece's own slot rather than the source map's key, which is an instance id in
    // one overload and a slot in the other.
    out.bySlot[e.etype] = e;
    ++out.num;
  }
}
}  // namespace

namespace {
// Mode 2 reads a set by slot (another player's worn pieces); any other mode
// looks at every piece of the player's own.
template <class Key>
EquipSuits suitsOf(const std::map<Key, EquipRecord>& pieces, int mode) {
  EquipSuits out;
  // In this mode the map key must be a slot id; with instance ids as keys the lookups would pick
  // unrelated pieces.
  if (mode == 2) {
    for (const auto& p : setPieces()) {
      auto it = pieces.find(static_cast<Key>(p.slot));
      if (it != pieces.end()) take(out, it->second);
    }
  } else {
    for (const auto& [key, e] : pieces) take(out, e);
  }
  return out;
}
}  // namespace

EquipSuits getEquipSuits(const std::map<long long, EquipRecord>& pieces, int mode) { return suitsOf(pieces, mode); }
EquipSuits getEquipSuits(const std::map<int, EquipRecord>& pieces, int mode) { return suitsOf(pieces, mode); }

}  // namespace game
