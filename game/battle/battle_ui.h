// The battle tab ("battleUI"). TO BE FILLED IN with the battle loop, the
// replay, the journal and the chat; for now it offers what the shell calls:
// the one-second loop timer from its creation to the logout, the request of
// the next battle, the return to the foreground and the journal's lines.
#pragma once
#include <vector>

#include "game/core/rich_element.h"
#include "game/core/timers.h"
#include "game/shell/game_ui.h"

namespace game {

class BattleUI : public PlaceholderScreen {
 public:
  explicit BattleUI(Client& client) : PlaceholderScreen(client, "자동 전투") {}
  ~BattleUI() override;
  void create() override;
  // Asks for the next battle ("" idle -> "req").
  void startNextBattle();
  void onDeviceActive();
  // The logout: the loop timer stops and the battle state is reset.
  void stopAndExit();
  // One line of the battle journal.
  void appendText(const RichMessage& line);
  // The chat switch of the settings: 1 connects the chat, 0 closes it.
  void chatSetup(int flag);

  std::string state;                    // "", "req", "playing", "rest"
  Scheduler::Handle timer = 0;          // the loop's one-second timer
  int ticks = 0;
  int battlesAsked = 0;
  std::vector<RichMessage> journal;
  int chatFlag = -1;                    // the last chatSetup flag, -1 none
};

}  // namespace game
