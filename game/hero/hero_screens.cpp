#include "game/hero/hero_screens.h"

#include "game/core/client.h"
#include "game/data/user.h"

namespace game {

void PartnerUI::onLoad() {
  PlaceholderScreen::onLoad();
  guideClient_ = &client_;
  loadedLevel = 0;
}

void PartnerUI::onShow(const util::Json*) {
  if (client_.user().ulv == loadedLevel) return;
  loadedLevel = client_.user().ulv;
  getPartnerList();
}

void PartnerUI::getPartnerList() {
  partnerlist = util::Json::array();
  curPartner = nullptr;
  std::weak_ptr<bool> alive = client_.aliveToken();
  client_.sendCommand("getPartner", [this, alive](const util::Json& r) {
    if (alive.expired() || util::toInt(util::at(r, 1)) != 1) return;
    const util::Json& list = util::at(r, 2);
    if (!list.is_array()) return;
    partnerlist = list;
    long long fighting = client_.user().partnerid;
    for (const auto& p : list)
      if (fighting != 0 && util::toInt(util::field(p, "pid")) == fighting) curPartner = p;
    if (curPartner.is_null() && !list.empty()) curPartner = list.front();
  });
}

engine::Node* PartnerUI::guideButton(const std::string& key) {
  return key == "uppartner" ? button("btn_enforce") : nullptr;
}

void SkillUI::onLoad() {
  PlaceholderScreen::onLoad();
  guideClient_ = &client_;
}

void SkillUI::onShow(const util::Json* arg) {
  if (arg && arg->is_string() && !firstKey) firstKey = arg->get<std::string>();
  auto& g = client_.user().guide;
  auto it = g.find("skillupgrade");
  bool unseen = it != g.end() && it->second < 1;
  if (unseen && client_.user().ulv >= 50) setGuideIcon("skillupgrade");
  else removeGuideIcon("skillupgrade");
}

engine::Node* SkillUI::guideButton(const std::string& key) {
  return key == "skillupgrade" ? button("btn_master") : nullptr;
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
