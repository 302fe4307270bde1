// The two summaries of many battles: the offline report (the server fought
// while the client was away) and the sweep (two hours of battles at once,
// "pvequick"). Neither is replayed; the report lists and credits the gains
// and opens "InfoDialogBattleOffline".
#pragma once
#include <string>

#include "game/core/rich_element.h"
#include "util/json.h"

namespace game {

class BattleLoop;
class Client;
struct BattleResult;

// Gems a sweep costs after n sweeps today.
double sweepCost(double n);

class BattleOffline {
 public:
  BattleOffline(Client& client, BattleLoop& battle) : client_(client), battle_(battle) {}

  // The sweep button: the question, "pvequick" and its refusals.
  void quickBattle();
  RichMessage sweepQuestion() const;
  void onSweepResult(const BattleResult& result);

  // Builds the report, credits its gains and opens the report dialog.
  void show(bool quick, const util::Json& log, const util::Json& boxs, const util::Json& msg);
  // The report's elements (crediting as it goes); used by show.
  RichMessage build(bool quick, const util::Json& log, const util::Json& boxs, const util::Json& msg);

  bool quickpve = false;
  std::string lastTitle;

 private:
  Client& client_;
  BattleLoop& battle_;
};

}  // namespace game
