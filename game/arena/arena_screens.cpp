/*
 * Ties the names of the competition's screens and dialogs to the code that builds them. pvpUI,
 * skyTower and abyssUI fetch a screen by the name registerArena added it under, and openPvfResult
 * opens its dialog by name too, so registration comes first and each string has to stay the same
 * in both places.
 */
#include "game/arena/arena_screens.h"

#include "game/arena/arena_dialogs.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"

namespace game {

PvpUI& pvpUI(Client& client) { return client.screens().get<PvpUI>("pvpUI"); }
SkyTower& skyTower(Client& client) { return client.screens().get<SkyTower>("SkyTower"); }
AbyssUI& abyssUI(Client& client) { return client.screens().get<AbyssUI>("AbyssUI"); }

void openPvfResult(Client& client, const util::Json& payload, const util::Json& fuid) {
  client.dialogManager().showDialog<PvfResult>("PvfResult", payload, fuid, std::string());
}

void registerArena(Client& client) {
  ScreenRegistry& s = client.screens();
  // The registry is given a factory, not a screen; the client arrives as its parameter, so the
  // lambdas capture nothing.
  s.add("pvpUI", [](Client& c) { return std::make_unique<PvpUI>(c); });
  s.add("gvgUI", [](Client& c) { return std::make_unique<GvgUI>(c); });
  s.add("gvgDetail", [](Client& c) { return std::make_unique<GvgDetail>(c); });
  s.add("RankingUI", [](Client& c) { return std::make_unique<RankingUI>(c); });
  s.add("SkyTower", [](Client& c) { return std::make_unique<SkyTower>(c); });
  s.add("InfluenceUI", [](Client& c) { return std::make_unique<InfluenceUI>(c); });
  s.add("CrossBattleUI", [](Client& c) { return std::make_unique<CrossBattleUI>(c); });
  s.add("AbyssUI", [](Client& c) { return std::make_unique<AbyssUI>(c); });
  DialogRegistry& r = client.dialogRegistry();
  r.add("PvpEntry", [] { return std::make_unique<PvpEntry>(); });
  r.add("HonorShop", [] { return std::make_unique<HonorShop>(); });
  r.add("PvfResult", [] { return std::make_unique<PvfResult>(); });
  r.add("PvpRank", [] { return std::make_unique<PvpRank>(); });
  // The name comes from PlayerCard, the type openPlayerCard asks for, while the object built is a
  // PvpDetail; the shared constant keeps opener and entry in step.
  r.add(PlayerCard::kName, [] { return std::make_unique<PvpDetail>(); });
  r.add("AbyssRank", [] { return std::make_unique<AbyssRank>(); });
  // Opened from no screen: the skill tab edits the same set.
  r.add("SkillPvp", [] { return std::make_unique<SkillPvp>(); });
  registerCrossBattle(client);
  registerGvg(client);
  registerInfluence(client);
}

}  // namespace game
