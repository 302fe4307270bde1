#include "game/arena/arena_screens.h"

#include "game/chat/chat_ui.h"
#include "game/core/client.h"
#include "game/core/service_registry.h"
#include "game/core/shell_service.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"

namespace game {

void PvpDetail::onLoad() {
  PlaceholderDialog::onLoad();
  auto button = ::ui::Button::create("res/ui/button/btn_102.png", "res/ui/button/btn_103.png");
  button->setName("btn_ignore");
  button->setContentSize({200, 68});
  button->setTitleText("차 단");
  button->setTitleFontSize(28);
  button->setPosition(260, 132);
  child("pnl_frame")->addChild(button);
  ignore_ = button.get();
  onClick(ignore_, [this] { block(); });
}

void PvpDetail::onShow(long long id, const std::string& from) {
  uid = id;
  source = from;
  const ChatIgnoreList* chat = client().serviceRegistry().find<ChatIgnoreList>();
  setVisible(*ignore_, from == "chat" && chat && !chat->isIgnored(id));
}

void PvpDetail::block() {
  ChatIgnoreList* chat = client().serviceRegistry().find<ChatIgnoreList>();
  if (!chat) return;
  chat->addToIgnoreList(uid);
  client().messageManager().show("차단 성공! 해당 유저의 채팅을 차단하였습니다.");
  setVisible(*ignore_, false);
}

void PvpUI::getPvp() {
  call<PvpReply>(*client_, "getpvp", {}, client_->shellService().stayToken(), pvpReply(),
                 [this](const Reply<PvpReply>& r) {
                   if (r) pvpInfo = *r;
                   else client_->messageManager().show(r.text());
                 });
}

void SkyTower::onShow(const util::Json* arg) {
  if (arg) {
    TowerOpening opening = readTowerOpening(*arg);
    type = opening.type;
    warm = opening.warm;
  }
  getTowerInfo();
}

void SkyTower::getTowerInfo() {
  Owner stay = client_->shellService().stayToken();
  call<Done>(*client_, "getPvtRank", {}, stay, towerRankReply(), {});
  call<Done>(*client_, "getMyPvtInfo", {}, stay, towerStateReply(), {});
}

void RankingUI::onShow(const util::Json*) {
  call<Rankings>(*client_, "TopTop", {}, client_->shellService().stayToken(), rankingsReply(),
                 [this](const Reply<Rankings>& r) {
                   if (r) rankings = *r;
                 });
}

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
  r.add(PlayerCard::kName, [] { return std::make_unique<PvpDetail>(); });
  registerCrossBattle(client);
  registerGvg(client);
  registerInfluence(client);
}

}  // namespace game
