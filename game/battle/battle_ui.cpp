#include "game/battle/battle_ui.h"

#include "game/core/client.h"
#include "util/log.h"

namespace game {

BattleUI::~BattleUI() {
  // The scheduler belongs to the same client; its own destructor stops what is left.
}

void BattleUI::create() {
  PlaceholderScreen::create();
  if (timer) client_.scheduler().unscheduleGlobal(timer);
  timer = client_.scheduler().scheduleGlobal([this] { ++ticks; }, 1);
}

void BattleUI::startNextBattle() {
  ++battlesAsked;
  state = "req";
  util::logLine("BattleUI: next battle asked for (stage loop to be filled in)");
}

void BattleUI::onDeviceActive() {
  if (state != "req") startNextBattle();
}

void BattleUI::stopAndExit() {
  if (timer) client_.scheduler().unscheduleGlobal(timer);
  timer = 0;
  state.clear();
  journal.clear();
}

void BattleUI::appendText(const RichMessage& line) { journal.push_back(line); }

void BattleUI::chatSetup(int flag) { chatFlag = flag; }

}  // namespace game
