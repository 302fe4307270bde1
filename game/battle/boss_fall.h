// The boss result popup "BossFall" ("res/ui/boss_fall.json"): the title of a
// won, lost or fled boss fight and, for a win, the gains of the fight (shown
// only; the end of battle grants them). Shown by the self-closing opening of
// the dialog manager; a tap closes it at once.
#pragma once
#include "game/battle/battle_log.h"
#include "game/kit/dialog_manager.h"
#include "game/core/rich_element.h"

namespace game {

class BossFall final : public DialogModule {
 public:
  void create(Client& client) override;
  using DialogModule::onShow;
  void onShow(const BattleLog& log, const BoxFind& box);
  void ShowBoss(const BattleLog& log, const BoxFind& box);
  RichMessage BossWin(const BattleLog& log, const BoxFind& box);
  void BossFail();
  void BossRun();

  float large = 60;
  std::string title;
  RichMessage lines;

 private:
  void applySizes();
  Client* client_ = nullptr;
};


}  // namespace game
