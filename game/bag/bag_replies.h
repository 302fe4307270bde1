// The replies of the bag subsystem's commands, decoded once into their own
// types: the bag request and the equipment request of the game entry.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "game/data/equip_record.h"
#include "game/kit/inventory.h"

namespace game {

// "getBag", "sellEquip" and "sellEquipByStar" are the inventory's (game/kit/inventory.h).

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

// "getBagBuff": [1, TimedItems]; a list that is not a list of records is a refusal.
Decoder<std::vector<TimedItem>> timedItemsReply();

// "buyBag": [1, Uinfo]: the player info with the new capacity.
struct BoughtCapacity {
  int bag = 0;
};
Decoder<BoughtCapacity> buyBagReply();

// "setEquip": [1, PropString of the new worn totals, Uinfo].
struct WornTotals {
  std::string ep;
  util::Json uinfo;  // an object, or null when the reply has none
};
Decoder<WornTotals> setEquipReply();

// "lockEquip": [1, message, new lock state]; the state must be 0 or 1.
struct LockState {
  std::string message;
  int lock = 0;
};
Decoder<LockState> lockEquipReply();

// "getUserSeniorTask1": [1, missions] while the player works through the
// advancement missions, [2, ...] when the class may be chosen; any other code
// is a refusal (0 with a text to show). The game entry and the class panel of
// the equipment tab read it the same way.
struct SeniorTasks {
  int code = 0;         // 1 or 2
  util::Json missions;  // element 2, as sent: the advancement dialog (opened through the kit's entry) reads it
};
Decoder<SeniorTasks> seniorTasksResult();

}  // namespace game
