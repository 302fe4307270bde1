#include "game/arena/arena_screens.h"

#include "game/core/client.h"
#include "game/core/shell_service.h"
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

void GvgDetail::onShow(const util::Json*) { client_.shellService().setMainHeaderVisible(true); }

PvpUI& pvpUI(Client& client) { return client.screens().get<PvpUI>("pvpUI"); }
SkyTower& skyTower(Client& client) { return client.screens().get<SkyTower>("SkyTower"); }
AbyssUI& abyssUI(Client& client) { return client.screens().get<AbyssUI>("AbyssUI"); }

void registerArena(Client& client) {
  ScreenRegistry& s = client.screens();
  s.add("pvpUI", [](Client& c) { return std::make_unique<PvpUI>(c); });
  s.add("gvgUI", [](Client& c) { return std::make_unique<GvgUI>(c); });
  s.add("gvgDetail", [](Client& c) { return std::make_unique<GvgDetail>(c); });
  s.add("RankingUI", [](Client& c) { return std::make_unique<RankingUI>(c); });
  s.add("SkyTower", [](Client& c) { return std::make_unique<SkyTower>(c); });
  s.add("InfluenceUI", [](Client& c) { return std::make_unique<InfluenceUI>(c); });
  s.add("CrossBattleUI", [](Client& c) { return std::make_unique<CrossBattleUI>(c); });
  s.add("AbyssUI", [](Client& c) { return std::make_unique<AbyssUI>(c); });
  DialogRegistry& r = client.dialogRegistry();
  r.add("PvpEntry", [] { return std::make_unique<PlaceholderDialog>("아레나"); });
  r.add("PvfResult", [] { return std::make_unique<PlaceholderDialog>("대전 결과"); });
  r.add("PvpDetail", [] { return std::make_unique<PlaceholderDialog>("플레이어 정보"); });
}

}  // namespace game
