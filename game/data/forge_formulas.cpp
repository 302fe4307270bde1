/*
 * Computes prices, offers and requirements for crafting mythic pieces, merging and inheriting
 * their experience, and making set pieces. Smithy discounts go through smithyPrice, and the gold
 * costs of absorbing and inheriting go through priceLevel, so a change to either reaches several
 * results. Amounts are worked in whole numbers where possible, with divisions last, so they cut
 * down only once. Lookups return pointers into static tables, or null for an unknown slot or
 * class.
 */
#include "game/data/forge_formulas.h"

#include <algorithm>
#include <cmath>

#include "game/data/equip_formulas.h"

namespace game {

// Prices are worked in whole hundredths so that 3000 at level 10 is 2100, not 2099.99.
long long smithyPrice(long long price, int smithyLevel) {
  long long b = std::max(0, smithyLevel);
  // Three percent off per level. Level 33 still leaves 1 percent, and from level 34 the floor at 0
  // keeps the price from turning negative.
  long long percent = std::max(0LL, 100 - 3 * b);
  return price * percent / 100;
}

long long mythicCraftGems(int dz3) {
  if (dz3 < kFreeMythicCrafts) return 0;
  // Grows by 50 per craft up to the cap: a dz3 of 4 gives 150, 5 gives 200, and so does anything
  // higher.
  return std::min<long long>((dz3 - 1) * 50LL, 200);
}

const std::vector<MythicSlot>& mythicSlots() {
  // The row order is visible to the player: mythicOffers walks it, and its stable sort keeps it
  // among equal prices.
  static const std::vector<MythicSlot> t = {
      {1, 14, 17014}, {2, 35, 49035}, {3, 33, 25033},  {5, 48, 21048},  {6, 37, 39037},
      {7, 46, 24046}, {8, 36, 28036}, {10, 38, 13038}, {12, 34, 30034}, {14, 47, 29047},
  };
  return t;
}

const MythicSlot* mythicSlot(int slot) {
  for (const MythicSlot& s : mythicSlots())
    if (s.slot == slot) return &s;
  return nullptr;
}

std::string mythicSlotName(int slot) {
  static const char* const names[] = {" 주무기", "보조무기",   "투구",     "견갑",        "흉부",
                                      "벨트",    "다리보호대", "부츠",     "손목 보호대", "장갑",
                                      "망토",    "목걸이",     "악세서리", "반지",        "모든 장비"};
  // Covers 15 names, more than the slots in mythicSlots(), so a name here does not mean that the
  // slot can be crafted.
  if (slot < 1 || slot > 15) return "";
  return names[slot - 1];
}

long long mythicFame(int slot, bool dual, int smithyLevel) {
  const MythicSlot* s = mythicSlot(slot);
  if (!s) return 0;
  return smithyPrice(dual ? s->dualFame : s->fame, smithyLevel);
}

std::vector<MythicOffer> mythicOffers(const ConfigData& cfg, int heroLevel, int heroJob, int smithyLevel) {
  std::map<int, const EquipModel*> best;  // slot -> model
  for (const auto& [eid, m] : cfg.cfg_equip) {
    if (!mythicSlot(m.etype)) continue;
    if (m.lv > heroLevel || (m.ejob != 0 && m.ejob != heroJob)) continue;
    auto it = best.find(m.etype);
    // The highest usable level wins its slot, and on equal levels the model met first stays. The
    // pointer refers to the row inside cfg, so the loop variable has to remain a reference.
    if (it == best.end() || it->second->lv < m.lv) best[m.etype] = &m;
  }
  std::vector<MythicOffer> out;
  for (const MythicSlot& s : mythicSlots()) {
    auto it = best.find(s.slot);
    if (it == best.end()) continue;
    out.push_back({it->second->eid, s.slot, mythicFame(s.slot, false, smithyLevel)});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const MythicOffer& a, const MythicOffer& b) { return a.credit < b.credit; });
  return out;
}

// Level 37 counts as 35, and levels below 5 count as 1, so the squared level in the gold formulas
// never becomes zero.
int priceLevel(int modelLevel) { return std::max(modelLevel - modelLevel % 5, 1); }

ExpBounds mythicExpBounds(int advlv, bool dual) {
  // A piece without a mythic level is treated as level 1, with bounds 0 and 1. The upper bound of
  // one level is the lower bound of the next; level 4 runs from 9 to 16, or from 12 to 22 for a
  // dual piece.
  long long n = std::max(advlv, 1);
  long long lower = (n - 1) * (n - 1), upper = n * n;
  // 1.4 × x cut down, in whole numbers.
  if (dual) return {lower * 14 / 10, upper * 14 / 10};
  return {lower, upper};
}

long long absorbExpGain(const std::vector<EquipRecord>& inputs) {
  long long sum = 0;
  // Each input gives the whole part of its experience plus one, so even a piece with none adds 1.
  // Inputs with 0 and 7.9 give 1 + 8 = 9.
  for (const EquipRecord& e : inputs) sum += static_cast<long long>(e.advexp) + 1;
  return sum;
}

long long absorbGold(long long expGain, int targetModelLevel) {
  long long l = priceLevel(targetModelLevel);
  return expGain * 100 * l * l;
}

long long inheritGold(bool dualSource, int sourceModelLevel, int targetModelLevel, int sourceAdvlv,
                      double cut) {
  long long l1 = priceLevel(sourceModelLevel), l2 = priceLevel(targetModelLevel);
  long long a = sourceAdvlv;
  long long base = dualSource ? 80000 : 10000, step = dualSource ? 140 : 100;
  long long price = base;
  // Moving to an equal or lower price level costs just the base. From level 50 to 60 at mythic
  // level 3, a single-property source costs 10000 + 100 * 1100 * 9 = 1000000.
  if (l2 > l1) price += step * (l2 * l2 - l1 * l1) * a * a;
  // The cut is in hundredths of a percent, so 500 takes 5 percent off and turns 1000000 into
  // 950000. The clamp keeps the price between zero and the full amount.
  long long d = std::clamp<long long>(std::llround(cut), 0, 10000);
  return price * (10000 - d) / 10000;
}

const std::vector<SuitNeed>& suitNeeds() {
  // Piece numbers, slots and names repeat those of setPieces() and must stay in step with them.
  static const std::vector<SuitNeed> t = {
      {1, 6, "벨트", 71, 80, 3, 300, 200, "res/equip/6024.png"},
      {2, 14, "반지", 72, 84, 3, 500, 200, "res/equip/14024.png"},
      {3, 10, "장갑", 73, 88, 5, 500, 200, "res/equip/10024.png"},
      {4, 12, "목걸이", 74, 92, 5, 800, 500, "res/equip/12024.png"},
      {5, 3, "투구", 75, 96, 8, 800, 500, "res/equip/3024.png"},
      {6, 8, "전투화", 76, 100, 8, 1000, 800, "res/equip/8024.png"},
      {7, 7, "긴바지", 77, 105, 10, 1000, 800, "res/equip/7029.png"},
      {8, 5, "흉부", 70, 110, 10, 1500, 800, "res/equip/5029.png"},
  };
  return t;
}

const SuitNeed* suitNeedOfSlot(int slot) {
  for (const SuitNeed& n : suitNeeds())
    if (n.slot == slot) return &n;
  return nullptr;
}

const SuitEffect* suitEffect(int senior) {
  // The set names and bonus texts repeat those of classSet(), so a change of wording belongs in
  // both. Unlike classSet(), an unknown class gives null here rather than an empty set.
  static const std::map<int, SuitEffect> t = {
      {4,
       {"광전사", "광폭", "파쇄자 스킬로 상대 방어력을 더 낮출 수 없습니다", "광혈스킬 치명타율 50% 증가",
        "참살의 피해량 두배 기준 체력이 30%이하에서 50%이하로 증가하였습니다"}},
      {5,
       {"성기사", "판정", "성둔술과 전투나팔 스킬을 동시에 시전합니다",
        "성둔 상태 시, 악마소환술로 적 1명 1턴간 스턴", "악마소환술 시전 후 3턴간 피해량 100% 증가"}},
      {6,
       {"비스트 마스터", "통솔", "4턴동안 사냥자극으로 받는 피해량 증가가 없어집니다",
        "거웅의 힘 스킬로 적 1턴간 스턴",
        "소환야수 스킬을 사용하면 매회 1개의 버프 효과 획득, 10%의 데미지 증가. 최대 10회 중첩 가능"}},
      {7,
       {"레인져", "유목", "냉정사격 최대 3명 명중 가능", "집중사격의 치명타율 100%효과 2턴으로 연장",
        "치명사격 데미지 두배의 체력 요구치가 60%이상에서 40%이상으로 변경되었습니다"}},
      {8,
       {"비술사", "오의", "마력파동 스킬의 추가 데미지 100% 증가",
        "스킬에 부가되어 있는 디버프 효과가 저항을 받지 않습니다",
        "디버프 효과 상태인 적에게 모든 스킬 데미지 2배"}},
      {9,
       {"환술사", "모략", "광폭 스킬로 적 3명 명중 가능",
        "시간왜곡 상태에서 광휘를 사용하면 적 3명 1턴간 스턴", "광휘 스킬의 데미지와 치료효과 200% 증가"}},
  };
  auto it = t.find(senior);
  return it == t.end() ? nullptr : &it->second;
}

SuitScan scanSuitCandidates(const std::map<long long, EquipRecord>& pieces) {
  SuitScan out;
  for (const auto& [eid, e] : pieces) {
    if (isSuitEquip(e)) {
      // Finished set pieces are recorded and then skipped, so they are never offered as material.
      // If a slot has several, the one with the highest map key remains.
      out.ownSuits[e.etype] = e;
      continue;
    }
    if (!isAdv2Equip(e) || e.lv < kSuitLevel || e.advlv < kSuitMythicLevel) continue;
    auto it = out.ownEquip.find(e.etype);
    // Keeps the piece with the lowest mythic level that still qualifies, so the least developed
    // one is the candidate; on a tie the earlier key stays. Worn pieces are not left out.
    if (it == out.ownEquip.end() || it->second.advlv > e.advlv) out.ownEquip[e.etype] = e;
  }
  return out;
}

std::optional<long long> suitEthers(double advexp) {
  // No value means that the experience does not exceed the threshold, which differs from 0: an
  // excess of 40 gives 0 and an excess of 250 gives 2.
  if (advexp <= kSuitStatExp) return std::nullopt;
  return static_cast<long long>(std::floor((advexp - kSuitStatExp) / 100));
}

}  // namespace game
