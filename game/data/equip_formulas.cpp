/*
 * Turns a piece's base values, quality and enhancement level into its shown numbers, name and sort
 * order. updateEquipInfo stores the scores and property tables on the record, and equipCompare
 * later reads the stored score, so the update has to run before sorting and again after a piece
 * changes. The two lowest-enhancement functions walk the slot list in ConfigData, one over the
 * hero's worn ids and one over a ready map of pieces. The other functions compute from their
 * arguments and keep no state.
 */
#include "game/data/equip_formulas.h"

#include <algorithm>
#include <cmath>

namespace game {

double qualityFactor(int star) {
  switch (star) {
    case 0: return 0.2;
    case 1: return 0.4;
    case 2: return 0.6;
    case 3: return 0.8;
    case 4: return 1.0;
    default: return 0.0;
  }
}

double slotFactor(int slot) {
  switch (slot) {
    case 1: return 2;
    case 2: case 6: case 8: case 10: case 14: return 1;
    case 3: case 5: case 7: case 12: return 0.5;
    default: return 0;
  }
}

int getRonglianValue(int star) {
  switch (star) {
    case 0: return 5;
    case 1: return 10;
    case 2: return 20;
    case 3: return 50;
    case 4: return 150;
    default: return 0;
  }
}

long long getRealPvalue(double value, int quality, int u, double polish, double set) {
  int g = u / 5;
  int r = u % 5;
  // Closed form of a sum in which a level adds 0.1, plus 0.05 for each full five levels already
  // reached. At u = 12, g is 2 and r is 2, so the bonus is 1.2 + 0.25 + 0.2 = 1.65; a base of 101
  // at quality 4 gives 267.65, cut to 267.
  double bonus = 0.1 * u + 0.25 * g * (g - 1) / 2 + 0.05 * g * r;
  double v = (1 + bonus * qualityFactor(quality)) * value * polish * set;
  return static_cast<long long>(std::floor(v));
}

EquipUpInfo getEquipUpInfo(int quality, int u, int itemLevel, int slot) {
  // The same per-level step as in getRealPvalue, taken at the current level: at u = 12 it is 0.2,
  // so quality 4 reports 20 percent. This is a share of the base value, not of the already
  // enhanced one.
  double step = (u / 5) * 0.05 + 0.1;
  double k = step * qualityFactor(quality);
  double n = u + 1;
  double stones;
  // Level 100 itself still takes the lower branch. For a first enhancement at quality 4 in slot 1,
  // level 100 costs 10.1 * 54.5 * 0.1 * 2, cut to 110, while level 105 costs 10.2 * 57 * 0.1 * 1.1
  // * 2, cut to 127.
  if (itemLevel > 100) {
    stones = (0.2 * n * n + 5 * n + 5) * (0.5 * itemLevel + 4.5) * k * (1 + k) * slotFactor(slot);
  } else {
    stones = (0.1 * n * n + 5 * n + 5) * (0.5 * itemLevel + 4.5) * k * slotFactor(slot);
  }
  return {static_cast<long long>(std::floor(stones)), static_cast<long long>(std::floor(100 * k))};
}

// Recomputes from the server's fields and overwrites the four results, so calling it again on an
// unchanged piece gives the same values.
void updateEquipInfo(const ConfigData& cfg, EquipRecord& e) {
  PropTable pt;
  for (const auto& [id, value] : parsePropString(e.pstr)) {
    if (id > 0) pt[static_cast<PropId>(std::trunc(id))] += value;
  }

  double main = static_cast<double>(getRealPvalue(e.p1value, e.star, e.uplv));
  // Properties 26 and 27 count at a tenth. The division follows the rounding in getRealPvalue, so
  // the score can keep one decimal.
  if (e.p1 == 26 || e.p1 == 27) main /= 10;
  double second = e.p2 > 0 ? static_cast<double>(getRealPvalue(e.p2value, e.star, e.uplv)) : 0;
  double attrs = propOf(pt, 1) + propOf(pt, 2) + propOf(pt, 3) + propOf(pt, 4);
  e.score = main + second + 2 * attrs;

  PropTable old;
  for (int i = 1; i <= e.sock; ++i) {
    int gemId = e.gemAt(i);
    if (gemId == 0) continue;
    const GemRow* gem = cfg.gem(gemId);
    if (!gem) continue;  // a gem the tables lack: nothing to subtract
    auto have = pt.find(gem->type);
    if (have == pt.end()) continue;  // no such property on the piece: keep the piece's value
    old[gem->type] = have->second - gem->value;  // a later gem of the type replaces the earlier
  }
  // Properties that no gem touched are carried over unchanged, so that oldscore counts them too.
  for (PropId id = 1; id <= 4; ++id) {
    if (old.count(id)) continue;
    auto it = pt.find(id);
    if (it != pt.end()) old[id] = it->second;
  }

  double oldMain = (e.p1 == 26 || e.p1 == 27) ? e.p1value / 10 : e.p1value;
  double oldSecond = e.p2 > 0 ? e.p2value : 0;
  e.oldscore = oldMain + oldSecond + 2 * (propOf(old, 1) + propOf(old, 2) + propOf(old, 3) + propOf(old, 4));
  // The tables are moved out last because the score sums above still read them.
  e.ptable = std::move(pt);
  e.old_ptable = std::move(old);
}

int getEquipMinUpLv(const User& user) {
  // -1 means that no piece has been seen yet; 0 cannot serve, since it is a real enhancement
  // level.
  int result = -1;
  for (const auto& [slot, name] : ConfigData::cfg_equip_etype) {
    auto w = user.userEquip.find(slot);
    if (w == user.userEquip.end() || w->second == 0) return 0;
    auto p = user.userEquips.find(w->second);
    if (p == user.userEquips.end()) return 0;  // a worn id the bag does not hold counts as empty
    result = result < 0 ? p->second.uplv : std::min(result, p->second.uplv);
  }
  return result < 0 ? 0 : result;
}

int getEquipMinUpLvPvp(const std::map<int, EquipRecord>& set) {
  int result = -1;
  for (const auto& [slot, name] : ConfigData::cfg_equip_etype) {
    auto p = set.find(slot);
    if (p == set.end()) return 0;
    result = result < 0 ? p->second.uplv : std::min(result, p->second.uplv);
  }
  return result < 0 ? 0 : result;
}

int shownEquipLevel(int lv) { return std::max(lv / 5 * 5, 1); }

std::string getEquipName(const ConfigData& cfg, const EquipRecord& piece, const std::string& name) {
  const EquipModel* row = cfg.equip(piece.ceid);
  if (!row) return "잘못된 장비";
  std::string out = "Lv" + std::to_string(shownEquipLevel(row->lv)) + " " + (name.empty() ? row->ename : name);
  if (piece.uplv > 0) out += "+" + std::to_string(piece.uplv);
  return out;
}

bool equipCompare(const ConfigData& cfg, const EquipRecord& a, const EquipRecord& b) {
  // Pieces equal in score, mythic state and model level compare false both ways, as a sort
  // requires. A model missing from the tables counts as level 0.
  if (a.score != b.score) return a.score > b.score;
  bool am = isAdvEquip(a), bm = isAdvEquip(b);
  if (am != bm) return am;
  const EquipModel* ra = cfg.equip(a.ceid);
  const EquipModel* rb = cfg.equip(b.ceid);
  int la = ra ? ra->lv : 0, lb = rb ? rb->lv : 0;
  return la > lb;
}

std::string equipToString(const std::vector<EquipRecord>& list) {
  std::string out;
  for (const auto& e : list) {
    if (!out.empty()) out += ',';
    out += std::to_string(e.eid);
  }
  return out;
}

std::string equipToString(const std::vector<const EquipRecord*>& list) {
  std::string out;
  for (const auto* e : list) {
    // Skipped before the comma is written, so a null entry leaves no empty place in the list.
    if (!e) continue;
    if (!out.empty()) out += ',';
    out += std::to_string(e->eid);
  }
  return out;
}

}  // namespace game
