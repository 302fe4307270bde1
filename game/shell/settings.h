// The settings "SoundInfo": music and sound effects take effect and are
// stored at once; the chat switch only when the player saves.
#pragma once
#include "game/kit/dialog_manager.h"

namespace game {

class SoundInfo final : public DialogModule {
 public:
  void create(Client& client) override;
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
  bool ticked(const char* row) const;
  void tick(const char* row, bool on);
  void applyMusic(int on);
  void applyEffect(int on);
  Client* client_ = nullptr;
};

}  // namespace game
