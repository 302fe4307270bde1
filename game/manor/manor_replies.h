// The manor state and the replies of the manor's commands, decoded once.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "game/data/equip_record.h"
#include "util/json.h"

namespace game {

// The manor state that every manor command returns. A number may arrive as a
// number or as numeric text; an absent or non-numeric value counts as 0. The
// building levels remember whether they were sent (a missing one leaves its
// label as it is).
struct BuildInfo {
  std::optional<int> build[6];  // levels of buildings 1-5, 0-10 (index 0 unused)
  int building = 0;             // the building under construction, 0 none
  double ts = 0;                // seconds left of that construction
  std::string bname;
  int build4id = 0;      // the research in training, 0 none
  double build4ts = 0;   // seconds left of it
  int build5type = 0;    // the vein mined: 0 none, 1 normal, 2 rare
  double build5ts = 0;   // seconds left of the mining; 0 with a vein: finished

  // The level of a building, 0 when not sent (or out of 1-5).
  int level(int n) const { return n >= 1 && n <= 5 ? build[n].value_or(0) : 0; }
  static BuildInfo fromJson(const util::Json& j);
};

// The gem price of a speed-up of that many seconds: 10 gems for each started
// six minutes, at most 1500.
long long speedUpPrice(double seconds);

// [1, BuildInfo]: "getMyBuildInfo", "setPartnerBuild".
struct BuildInfoReply {
  BuildInfo info;
};
Decoder<BuildInfoReply> buildInfoReply();

// [1, BuildInfo, gems charged]: "quickBuilding", "quickBuild4". The charge is
// absent from an older server; the client then takes its own price.
struct SpeedUpReply {
  BuildInfo info;
  std::optional<double> gems;
};
Decoder<SpeedUpReply> speedUpReply();

// [1, BuildInfo, ItemRecords, gems charged]: "upBuild1" and "upBuildOther"
// (the items spent), "getPartnerBuild" and "quickBuild5" (the items yielded;
// only the speed-up carries a charge).
struct BuildItemsReply {
  BuildInfo info;
  std::vector<ItemRecord> items;
  std::optional<double> gems;
};
Decoder<BuildItemsReply> buildItemsReply();

// [1, BuildInfo, gold spent, gems spent]: "upBuildSkill".
struct ManorResearchReply {
  BuildInfo info;
  double gold = 0, gems = 0;
};
Decoder<ManorResearchReply> manorResearchReply();

}  // namespace game
