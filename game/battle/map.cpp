#include "game/battle/map.h"

#include "game/core/client.h"

namespace game {

void Map::GetMapInfo(std::function<void()> continuation) {
  client_.sendCommand("getMapAllInfo", [this, continuation](const util::Json& result) {
    mapInfo = result;
    if (continuation) continuation();
  });
}

}  // namespace game
