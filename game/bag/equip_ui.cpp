#include "game/bag/equip_ui.h"

#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/kit/widget_helpers.h"
#include "game/core/screen_registry.h"
#include "game/core/shell_service.h"
#include "util/log.h"
#include "util/text.h"

namespace game {

namespace {

// Ids above 0 of a comma list, in order.
std::vector<int> idList(const util::Json& v) {
  std::vector<int> out;
  for (const std::string& part : util::split(util::toText(v), ",")) {
    long long id = util::toInt(util::Json(part));
    if (id > 0) out.push_back(static_cast<int>(id));
  }
  return out;
}

bool textOrNumberOrAbsent(const util::Json& v) { return v.is_null() || v.is_string() || v.is_number(); }

}  // namespace

void EquipUI::onLoad() {
  PlaceholderScreen::onLoad();
  guideClient_ = &client_;
}

void EquipUI::getEquip(std::function<void()> continuation, std::function<void(const std::string&)> onFailure) {
  std::weak_ptr<bool> alive = client_.aliveToken();
  client_.sendCommand(
      "getEquip",
      [this, alive, continuation, onFailure](const util::Json& r) {
        if (alive.expired()) return;
        if (util::toInt(util::at(r, 1)) != 1) {
          const util::Json& msg = util::at(r, 2);
          std::string text = msg.is_string() && !msg.get<std::string>().empty() ? msg.get<std::string>()
                                                                               : "장비 정보를 불러오지 못했습니다.";
          util::logWarn("getEquip refused: " + util::cutForLog(r.dump()));
          if (onFailure) onFailure(text);
          return;
        }
        if (!applyEquip(util::at(r, 2))) {
          util::logWarn("getEquip: the reply is not of the expected shape: " + util::cutForLog(r.dump()));
          if (onFailure) onFailure("장비 정보를 불러오지 못했습니다.");
          return;
        }
        util::logLine("EquipUI: the equipment reply is applied");
        if (continuation) continuation();
      },
      nullptr,
      [alive, onFailure](const std::string& kind, const std::string& text) {
        if (alive.expired()) return;
        util::logWarn("getEquip failed (" + kind + ") " + text);
        if (onFailure) onFailure("네트워크 오류..");
      });
}

bool EquipUI::applyEquip(const util::Json& info) {
  if (!info.is_object()) return false;
  for (const char* k : {"ep", "skill", "pvpskill", "cvcskill", "bossskill", "seniorskill", "element", "research",
                        "partnerid", "partnerbuild"})
    if (!textOrNumberOrAbsent(util::field(info, k))) return false;
  User& u = client_.user();
  onEquipProps(u, util::toText(util::field(info, "ep")));
  u.userSkill = idList(util::field(info, "skill"));
  u.userPvpSkill = idList(util::field(info, "pvpskill"));
  u.userCvcSkill = idList(util::field(info, "cvcskill"));
  u.userBossSkill = idList(util::field(info, "bossskill"));
  u.userSeniorSkill = idList(util::field(info, "seniorskill"));
  u.elementLevel.clear();
  std::string element = util::toText(util::field(info, "element"));
  if (element.empty()) {
    for (int e = 1; e <= 4; ++e) u.elementLevel[e] = 0;
  } else {
    for (const std::string& part : util::split(element, ",")) {
      long long v = util::toInt(util::Json(part));
      u.elementLevel[static_cast<int>(v / 10000)] = static_cast<int>(v % 10000);
    }
  }
  const util::Json& research = util::field(info, "research");
  if (!research.is_null()) {
    u.userManorSkill.clear();
    for (const std::string& pair : util::split(util::toText(research), ",")) {
      auto idLv = util::split(pair, "|");
      if (idLv.size() != 2) continue;
      u.userManorSkill[static_cast<int>(util::toInt(util::Json(idLv[0])))] =
          static_cast<int>(util::toInt(util::Json(idLv[1])));
    }
  }
  u.partnerid = util::toInt(util::field(info, "partnerid"));
  u.partnerBuild = util::toInt(util::field(info, "partnerbuild"));
  refreshUI();
  return true;
}

void EquipUI::refreshUI() {
  buildStatSheet(client_.user(), client_.configData());
  if (!ui) return;
  auto& g = client_.user().guide;
  auto it = g.find("senior");
  if (it != g.end() && it->second < 1 && client_.user().senior == 0) setGuideIcon("senior");
  else removeGuideIcon("senior");
}

void EquipUI::showNewEquipTips(int etype) {
  (void)etype;
  ++newTips;
  ShellService& shell = client_.shellService();
  if (shell.getCurUIName() != "equipUI") shell.setNewEquip(1);
}

void EquipUI::doEquip(const EquipRecord& record, bool showChange) {
  (void)showChange;
  util::logLine("EquipUI: the piece " + std::to_string(record.eid) +
                " is worn again with the equipment screen (to be filled in)");
}

engine::Node* EquipUI::guideButton(const std::string& key) {
  return key == "senior" ? button("pnl_senior") : nullptr;
}

EquipUI& equipUI(Client& client) { return client.screens().get<EquipUI>("equipUI"); }

}  // namespace game
