// The settings "SoundInfo": music and sound effects take effect and are
// stored at once; the chat switch only when the player saves.
#pragma once
#include "game/kit/dialog_manager.h"
#include "game/kit/screen_base.h"

namespace ui {
class CheckBox;
}

namespace game {

class SoundInfo final : public DialogBase {
 public:
  SoundInfo() : DialogBase("res/ui/sound-info.json") {}
  void onShow() override;
  void save();
  void cancel();
  // Taps on the three rows.
  void tapMusic();
  void tapEffect();
  void tapChat();

  int tempsound = 0;
  int tempeffect = 0;
  int tempchat = 0;

 private:
  void onLoad() override;
  void applyMusic(int on);
  void applyEffect(int on);
  // The tick boxes of the rows: music, sound effects, chat (ticked: the chat is off).
  ::ui::CheckBox* music_ = nullptr;
  ::ui::CheckBox* effect_ = nullptr;
  ::ui::CheckBox* chat_ = nullptr;
};

}  // namespace game
