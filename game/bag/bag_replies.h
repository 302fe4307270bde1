// The replies of the bag subsystem's commands, decoded once into their own
// types: the bag request and the equipment request of the game entry.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "game/data/equip_record.h"

namespace game {

// "getBag": [status, equipment, item stacks, timed items]. The status is not
// examined; the reply is taken when the three lists are lists of records
// (the timed list may be absent), any other shape is a refusal.
struct BagContents {
  std::vector<EquipRecord> equips;
  std::vector<ItemRecord> items;
  std::vector<TimedItem> timed;  // empty when the reply has none
};
Decoder<BagContents> bagReply();

// "getEquip": [1, record]. The record's texts are read here: the worn totals
// (a PropString), the skill sets (comma lists; ids above 0 in order), the
// element levels ("e * 10000 + level" per element; an empty text is level 0
// for all four), the manor research ("id|level" pairs; absent: left alone)
// and the partners at work.
struct EquipInfo {
  std::string ep;
  std::vector<int> skill, pvpSkill, cvcSkill, bossSkill, seniorSkill;
  std::map<int, int> elementLevel;
  std::optional<std::map<int, int>> research;
  long long partnerid = 0;
  long long partnerBuild = 0;
};
// What the player is shown when the equipment reply is refused without a
// text of its own, or cannot be read.
inline constexpr const char* kEquipUnreadable = "장비 정보를 불러오지 못했습니다.";
// Any other code is a refusal with the server's text; a record of the wrong
// shape is a refusal with kEquipUnreadable (logged).
Decoder<EquipInfo> equipReply();

}  // namespace game
