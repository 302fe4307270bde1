// The stage map tab ("mapUI"). TO BE FILLED IN with the stage map and its boss
// challenges; for now it holds the current stage and loads the map info.
#pragma once
#include <functional>

#include "game/shell/game_ui.h"

namespace game {

class Map : public PlaceholderScreen {
 public:
  explicit Map(Client& client) : PlaceholderScreen(client, "지역 변환") {}
  // The current stage: set at login from the player info, sent with every ordinary battle.
  int mapid = 0;
  util::Json mapInfo;  // the last "getMapAllInfo" result
  // Sends "getMapAllInfo"; the continuation runs once the reply has been kept.
  void GetMapInfo(std::function<void()> continuation);
};

}  // namespace game
