#include "game/hero/hero_screens.h"

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/user.h"
#include "ui/button.h"
#include "ui/layout_loader.h"

namespace game {

void PartnerUI::onLoad() {
  PlaceholderScreen::onLoad();
  enforceButton_ = child<::ui::Button>("btn_enforce");
  loadedLevel = 0;
}

void PartnerUI::onShow(const util::Json*) {
  if (client_->user().ulv == loadedLevel) return;
  loadedLevel = client_->user().ulv;
  getPartnerList();
}

void PartnerUI::getPartnerList() {
  partnerlist = util::Json::array();
  curPartner = nullptr;
  // A refusal leaves the list empty until the next reload.
  call<PartnerList>(*client_, "getPartner", {}, client_->shellService().stayToken(), partnerListReply(),
                    [this](const Reply<PartnerList>& r) {
                      if (r) applyPartners(*r);
                    });
}

void PartnerUI::applyPartners(const PartnerList& list) {
  partnerlist = list.partners;
  long long fighting = client_->user().partnerid;
  for (const auto& p : partnerlist)
    if (fighting != 0 && util::toInt(util::field(p, "pid")) == fighting) curPartner = p;
  if (curPartner.is_null() && !partnerlist.empty()) curPartner = partnerlist.front();
}

engine::Node* PartnerUI::guideButton(const std::string& key) {
  // The bound button belongs to the layout of this stay; none between stays.
  return ui && key == "uppartner" ? enforceButton_ : nullptr;
}

void SkillUI::onLoad() {
  PlaceholderScreen::onLoad(); masterButton_ = child<::ui::Button>("btn_master"); }

void SkillUI::onShow(const util::Json* arg) {
  if (arg && arg->is_string() && !firstKey) firstKey = arg->get<std::string>();
  auto& g = client_->user().guide;
  auto it = g.find("skillupgrade");
  bool unseen = it != g.end() && it->second < 1;
  if (unseen && client_->user().ulv >= 50) setGuideIcon("skillupgrade");
  else removeGuideIcon("skillupgrade");
}

engine::Node* SkillUI::guideButton(const std::string& key) {
  // The bound button belongs to the layout of this stay; none between stays.
  return ui && key == "skillupgrade" ? masterButton_ : nullptr;
}

PartnerUI& partnerUI(Client& client) { return client.screens().get<PartnerUI>("partnerUI"); }
SkillUI& skillUI(Client& client) { return client.screens().get<SkillUI>("skillUI"); }

void registerHero(Client& client) {
  ScreenRegistry& s = client.screens();
  s.add("partnerUI", [](Client& c) { return std::make_unique<PartnerUI>(c); });
  s.add("skillUI", [](Client& c) { return std::make_unique<SkillUI>(c); });
  DialogRegistry& r = client.dialogRegistry();
  r.add("PlayerInfo", [] { return std::make_unique<PlaceholderDialog>("캐릭터 정보"); });
  r.add("Senior", [] { return std::make_unique<PlaceholderDialog>("직업승급"); });
}

}  // namespace game
