// The boss result popup "BossFall" ("res/ui/boss_fall.json"): the title of a
// won, lost or fled boss fight and, for a win, the gains of the fight (shown
// only; the end of battle grants them). Shown by the self-closing opening of
// the dialog manager; a tap closes it at once.
#pragma once
#include "game/battle/battle_log.h"
#include "game/core/rich_element.h"
#include "game/kit/screen_base.h"

namespace ui {
class ImageView;
class Layout;
class Text;
}  // namespace ui

namespace game {

class BossFall final : public DialogBase {
 public:
  BossFall() : DialogBase("res/ui/boss_fall.json") {}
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
  void onLoad() override;
  void applySizes();
  ui::ImageView* bg_ = nullptr;  // Image_2; a tap on it closes the popup
  ui::Layout* panel_ = nullptr;  // Panel_42
  ui::Layout* txt_ = nullptr;    // pnl_txt, the gains
  ui::Text* title_ = nullptr;    // lbl_txt
};

}  // namespace game
