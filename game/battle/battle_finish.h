// The end of a battle on the client: the journal entry of its result and
// gains, with each gain credited once through the shell's counters and the
// bag (the server has applied them already; the client mirrors them until
// the next player-info reload). The chest: one key leaves the bag and the
// contents arrive only when the reply says the chest was opened.
#pragma once
#include <string>

#include "game/battle/battle_log.h"
#include "game/core/rich_element.h"

namespace game {

class BattleHost;
class ConfigData;

struct FinishOutcome {
  RichMessage entry;
  int stamp = 0;  // 0 none, 1 the win stamp, 2 the loss stamp
};

// The chest colour of a chest or key id: grade (box mod 10) + 1.
engine::Color3 chestColor(int box);
std::string itemName(const ConfigData& cfg, int itemid);

// Writes the entry of a finished battle and credits its gains (not for a
// replay, kind "record"). Kind effects and the stage advance are the
// caller's (they need the screens).
FinishOutcome finishEntry(const ConfigData& cfg, BattleHost& host, const BattleLog& log,
                          const BattleReply& reply);

// A battle replaced by a newer result while it was being replayed is never
// finished; its kept equipment and items are still the player's, so they
// reach the bag here (nothing for a replay or a battle not won).
void creditReplacedBattle(const ConfigData& cfg, BattleHost& host, const BattleLog& log, const BattleReply& reply);

}  // namespace game
