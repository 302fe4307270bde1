#include "game/bag/equip_ui.h"

#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/screen_registry.h"
#include "game/core/shell_service.h"
#include "game/data/config_data.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "util/log.h"

namespace game {

void EquipUI::onLoad() {
  PlaceholderScreen::onLoad(); seniorPanel_ = child<::ui::Button>("pnl_senior"); }

void EquipUI::getEquip(std::function<void()> continuation, std::function<void(const std::string&)> onFailure) {
  CallOptions options;
  options.failuresToDone = static_cast<bool>(onFailure);
  call<EquipInfo>(
      *client_, "getEquip", {}, client_->shellService().stayToken(), equipReply(),
      [this, continuation, onFailure](const Reply<EquipInfo>& r) {
        if (!r) {
          // An envelope refused without a text still needs one on the screen.
          std::string text = r.text().empty() ? std::string(kEquipUnreadable) : r.text();
          util::logWarn("getEquip failed: " + text);
          if (onFailure) onFailure(text);
          return;
        }
        applyEquip(*r);
        util::logLine("EquipUI: the equipment reply is applied");
        if (continuation) continuation();
      },
      options);
}

void EquipUI::applyEquip(const EquipInfo& info) {
  User& u = client_->user();
  onEquipProps(u, info.ep);
  u.userSkill = info.skill;
  u.userPvpSkill = info.pvpSkill;
  u.userCvcSkill = info.cvcSkill;
  u.userBossSkill = info.bossSkill;
  u.userSeniorSkill = info.seniorSkill;
  u.elementLevel = info.elementLevel;
  if (info.research) u.userManorSkill = *info.research;
  u.partnerid = info.partnerid;
  u.partnerBuild = info.partnerBuild;
  refreshUI();
}

void EquipUI::refreshUI() {
  buildStatSheet(client_->user(), client_->configData());
  if (!ui) return;
  auto& g = client_->user().guide;
  auto it = g.find("senior");
  if (it != g.end() && it->second < 1 && client_->user().senior == 0) setGuideIcon("senior");
  else removeGuideIcon("senior");
}

void EquipUI::showNewEquipTips(int etype) {
  (void)etype;
  ++newTips;
  ShellService& shell = client_->shellService();
  if (shell.getCurUIName() != "equipUI") shell.setNewEquip(1);
}

void EquipUI::doEquip(const EquipRecord& record, bool showChange) {
  (void)showChange;
  util::logLine("EquipUI: the piece " + std::to_string(record.eid) +
                " is worn again with the equipment screen (to be filled in)");
}

engine::Node* EquipUI::guideButton(const std::string& key) {
  // The bound panel belongs to the layout of this stay; none between stays.
  return ui && key == "senior" ? seniorPanel_ : nullptr;
}

EquipUI& equipUI(Client& client) { return client.screens().get<EquipUI>("equipUI"); }

}  // namespace game
