// The battle settings "BattleSet" ("res/ui/battle_set.json"): the automatic
// sale grade (a run of ticked rows from row 1), the job box and the chat
// switch. The server takes only the grade ("setAutoSell"); the job flag is
// kept on the device under "selljob" so a player-info refresh cannot undo it.
#pragma once
#include <string>

#include "game/kit/dialog_manager.h"

namespace game {

class BattleUI;

class BattleSet final : public DialogModule {
 public:
  // battle: the tab whose chat the switch turns; none: this client's battle tab.
  explicit BattleSet(BattleUI* battle = nullptr) : battle_(battle) {}
  void create(Client& client) override;
  void onShow() override;
  // A tap on grade row i (1-4) or its box.
  void selectStar(int row);
  void toggleJob();
  void toggleChat();
  void save();
  void close();

  int tempstar = 0, tempjob = 0, tempchat = 1;
  bool rowTicked(int row) const;
  bool jobTicked() const;
  bool chatTicked() const;
  // The job flag as the device keeps it (falls back to the player record).
  static int storedJob(Client& client);
  static constexpr const char* kJobKey = "selljob";

 private:
  void tickRows();
  Client* client_ = nullptr;
  BattleUI* battle_;
};

}  // namespace game
