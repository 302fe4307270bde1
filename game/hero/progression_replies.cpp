/*
 * Turns the JSON results of the progression commands into typed structs. Most functions here wrap
 * a lambda in resultRead, and the lambda picks the places of the result array through a few small
 * helpers; fuseReply tests the code itself. A place that must be a list and is not ends the
 * decoding with a ReplyShapeError, so a struct is never half filled.
 */
#include "game/hero/progression_replies.h"

#include <string>

#include "game/data/conventions.h"

namespace game {
namespace {

// Places count from 1, as the layouts in the header show: in [1, 7, 2, 350] place 1 is the code,
// place 2 the 7 and place 4 the 350.
double numAt(const util::Json& r, size_t k) { return util::toNumber(element(r, k)); }
int wholeAt(const util::Json& r, size_t k) { return static_cast<int>(util::roundHalfUp(numAt(r, k))); }

const util::Json& listAt(const util::Json& r, size_t k) {
  const util::Json& l = element(r, k);
  if (!l.is_array()) throw ReplyShapeError("place " + std::to_string(k) + " is not a list");
  return l;
}

// Keeps order and duplicates. A list longer than kMaxListEntries is cut there, not refused.
std::vector<int> idList(const util::Json& list) {
  std::vector<int> out;
  for (const util::Json& v : list) {
    if (out.size() == kMaxListEntries) break;
    out.push_back(static_cast<int>(util::toInt(v)));
  }
  return out;
}

// The four sets lie in consecutive places from first; first 2 reads places 2 to 5, so the power
// follows at 6.
SkillSets setsFrom(const util::Json& r, size_t first, size_t power) {
  SkillSets s;
  for (size_t i = 0; i < 4; ++i) s.sets[i] = idList(listAt(r, first + i));
  s.zhanli = numAt(r, power);
  return s;
}

}  // namespace

Decoder<RuneCounts> runeCountsReply() {
  return resultRead<RuneCounts>([](const util::Json& r) { return RuneCounts{wholeAt(r, 2), wholeAt(r, 3), numAt(r, 4)}; });
}

Decoder<ItemList> itemListReply() {
  return resultRead<ItemList>([](const util::Json& r) { return ItemList{listAt(r, 2)}; });
}

Decoder<RuneIds> runeIdsReply() {
  return resultRead<RuneIds>([](const util::Json& r) { return RuneIds{idList(listAt(r, 2))}; });
}

// A failed fuse has a code of 2 or more and still carries items, so the code is tested here and
// kept in the result; only 0 or below becomes a Refusal.
Decoder<FuseResult> fuseReply() {
  return [](const util::Json& payload) -> Reply<FuseResult> {
    if (!reply_detail::isResultArray(payload)) throw ReplyShapeError("the result is not an array with a code");
    int code = reply_detail::resultCode(payload);
    if (code <= 0) return Refusal{code, reply_detail::refusalText(payload)};
    const util::Json& list = listAt(payload, 2);
    // Guarantees that a decoded FuseResult has at least one item.
    if (list.empty()) throw ReplyShapeError("a fuse result without its first entry");
    return FuseResult{code, list, numAt(payload, 3)};
  };
}

Decoder<ExchangeResult> exchangeReply() {
  return resultRead<ExchangeResult>([](const util::Json& r) { return ExchangeResult{listAt(r, 2), numAt(r, 3)}; });
}

SeniorTask readSeniorTask(const util::Json& j) {
  if (!j.is_object()) throw ReplyShapeError("a SeniorTask that is not a record");
  SeniorTask t;
  t.senior = static_cast<int>(util::toInt(util::field(j, "senior")));
  // The record's keys run from task1 to task3, the array from 0 to 2.
  for (int m = 0; m < 3; ++m) t.task[m] = util::toNumber(util::field(j, ("task" + std::to_string(m + 1)).c_str()));
  return t;
}

Decoder<SeniorTask> seniorTaskReply() {
  return resultRead<SeniorTask>([](const util::Json& r) { return readSeniorTask(element(r, 2)); });
}

Decoder<SeniorClaim> seniorClaimReply() {
  return resultRead<SeniorClaim>([](const util::Json& r) { return SeniorClaim{listAt(r, 2), wholeAt(r, 3)}; });
}

Decoder<RuneIds> seniorSkillsReply() { return runeIdsReply(); }

Decoder<StarUp> starUpReply() {
  return resultRead<StarUp>([](const util::Json& r) { return StarUp{wholeAt(r, 2), numAt(r, 3)}; });
}

Decoder<SkillSets> seniorSkillUpgradeReply() {
  return resultRead<SkillSets>([](const util::Json& r) { return setsFrom(r, 2, 6); });
}

// The class skills stand at place 4, so the sets take places 5 to 8 and the power 9.
Decoder<ClassChange> seniorChangeReply() {
  return resultRead<ClassChange>([](const util::Json& r) {
    return ClassChange{wholeAt(r, 2), numAt(r, 3), idList(listAt(r, 4)), setsFrom(r, 5, 9)};
  });
}

Decoder<ElementCounters> elementCountersReply() {
  return resultRead<ElementCounters>([](const util::Json& r) { return ElementCounters{wholeAt(r, 2), wholeAt(r, 3)}; });
}

// Place 2 is skipped; only the power is kept.
Decoder<ElementUpgrade> elementUpgradeReply() {
  return resultRead<ElementUpgrade>([](const util::Json& r) { return ElementUpgrade{numAt(r, 3)}; });
}

Decoder<Research> researchReply() {
  return resultRead<Research>([](const util::Json& r) { return Research{listAt(r, 2), wholeAt(r, 3) == 1}; });
}

Decoder<ElementSwap> elementSwapReply() {
  return resultRead<ElementSwap>([](const util::Json& r) { return ElementSwap{util::toText(element(r, 2))}; });
}

// Keeps the array whole, with its code still in front.
Decoder<TowerGate> towerGateReply() {
  return resultRead<TowerGate>([](const util::Json& r) { return TowerGate{r}; });
}

}  // namespace game
