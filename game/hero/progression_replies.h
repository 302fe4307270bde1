// The replies of the hero's progression commands (the rune workshop, the
// advanced class and its change, element power), decoded once. A list the
// dialogs walk that is not a list is a refusal (logged), never a crash.
#pragma once
#include <array>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

// "getFuwenInfo": [1, single buys made, ten-buys made, shard count].
struct RuneCounts {
  int buyOne = 0, buyTen = 0;
  double pieces = 0;
};
Decoder<RuneCounts> runeCountsReply();

// "buyFuwenOnce", "buyFuwenTen": [1, ItemRecords].
struct ItemList {
  util::Json items = util::Json::array();
};
Decoder<ItemList> itemListReply();

// "getFuwenByLevel": [1, rune ids].
struct RuneIds {
  std::vector<int> ids;
};
Decoder<RuneIds> runeIdsReply();

// "upgradeFuwen1": [1, [new rune], shards] fused, [2+, [shards gained], shards] failed;
// only [0, text] is a refusal.
struct FuseResult {
  int code = 0;
  util::Json items = util::Json::array();
  double pieces = 0;
};
Decoder<FuseResult> fuseReply();

// "exchangeFuwen": [1, ItemRecords (item 9 the shards spent), shard count].
struct ExchangeResult {
  util::Json items = util::Json::array();
  double pieces = 0;
};
Decoder<ExchangeResult> exchangeReply();

// A SeniorTask: the class chosen and the three missions' progress.
struct SeniorTask {
  int senior = 0;
  std::array<double, 3> task{};
};
// Reads a SeniorTask record (an object; anything else throws ReplyShapeError).
SeniorTask readSeniorTask(const util::Json& j);
// "setSeniorTask": [1, SeniorTask].
Decoder<SeniorTask> seniorTaskReply();

// "getSeniorTask": [1, ItemRecords granted, the new class].
struct SeniorClaim {
  util::Json items = util::Json::array();
  int senior = 0;
};
Decoder<SeniorClaim> seniorClaimReply();

// "getUserSeniorSkill": [1, class skill ids at their grades].
Decoder<RuneIds> seniorSkillsReply();

// "upgradeSeniorStar": [1, stars, combat power].
struct StarUp {
  int stars = 0;
  double zhanli = 0;
};
Decoder<StarUp> starUpReply();

// The four skill sets (battle, arena, team, boss) and the power.
struct SkillSets {
  std::array<std::vector<int>, 4> sets;
  double zhanli = 0;
};
// "upgradeSeniorSkill": [1, four sets, combat power].
Decoder<SkillSets> seniorSkillUpgradeReply();

// "changeUserSenior": [1, class, medal exp, class skills, four sets, combat power].
struct ClassChange {
  int senior = 0;
  double seniorexp = 0;
  std::vector<int> seniorSkills;
  SkillSets sets;
};
Decoder<ClassChange> seniorChangeReply();

// "getMyElement": [1, free researches used today, gem researches made today].
struct ElementCounters {
  int freeUsed = 0, gemUsed = 0;
};
Decoder<ElementCounters> elementCountersReply();

// "upgradeElement": [1, -, combat power].
struct ElementUpgrade {
  double zhanli = 0;
};
Decoder<ElementUpgrade> elementUpgradeReply();

// "researchElement": [1, ItemRecords, great-success flag].
struct Research {
  util::Json items = util::Json::array();
  bool great = false;
};
Decoder<Research> researchReply();

// "changeElement": [1, text].
struct ElementSwap {
  std::string text;
};
Decoder<ElementSwap> elementSwapReply();

// "getSysPvtOpen" for the tower mission: the whole result goes to the tower tab.
struct TowerGate {
  util::Json result;
};
Decoder<TowerGate> towerGateReply();

}  // namespace game
