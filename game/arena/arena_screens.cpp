#include "game/arena/arena_screens.h"

#include "game/core/client.h"
#include "game/kit/message_manager.h"

namespace game {

void PvpUI::getPvp() {
  client_.sendCommand("getpvp", [this](const util::Json& r) {
    if (util::toInt(util::at(r, 1)) == 1) pvpInfo = r;
    else client_.messageManager().show(util::toText(util::at(r, 2)));
  });
}

void SkyTower::onShow(const util::Json* arg) {
  if (arg) {
    type = static_cast<int>(util::toInt(util::at(*arg, 2)));
    warm = util::at(*arg, 3);
  }
  getTowerInfo();
}

void SkyTower::getTowerInfo() {
  client_.sendCommand("getPvtRank", [](const util::Json&) {});
  client_.sendCommand("getMyPvtInfo", [](const util::Json&) {});
}

void GvgUI::onShow(const util::Json*) {
  client_.sendCommand("getMygvg", [this](const util::Json& r) { myGvg = r; });
}

void RankingUI::onShow(const util::Json*) {
  client_.sendCommand("TopTop", [this](const util::Json& r) { rankings = r; });
}

void registerArenaDialogs(DialogRegistry& r) {
  r.add("PvpEntry", [] { return std::make_unique<PlaceholderDialog>("아레나"); });
  r.add("PvfResult", [] { return std::make_unique<PlaceholderDialog>("대전 결과"); });
  r.add("PvpDetail", [] { return std::make_unique<PlaceholderDialog>("플레이어 정보"); });
}

}  // namespace game
