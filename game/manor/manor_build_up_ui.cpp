// The upgrade and research sheet: what a building's next level brings, costs
// and takes to build, and the order; or one research of the training ground
// with its price and time, the order, and the research speed-up.
#include <cmath>

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/stat_formulas.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "game/manor/manor_screens.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

const ManorBuildUp::SkillCost ManorBuildUp::SKILLCOST[11] = {{0, 0, 0},
                                                             {50000, 300, 0},
                                                             {200000, 1800, 0},
                                                             {500000, 3600, 0},
                                                             {1000000, 7200, 0},
                                                             {2000000, 14400, 0},
                                                             {5000000, 21600, 0},
                                                             {10000000, 28800, 20},
                                                             {20000000, 43200, 40},
                                                             {50000000, 86400, 80},
                                                             {50000000, 172800, 200}};

namespace {

struct BuildingLook {
  int picture;
  int step;
};
constexpr BuildingLook kLook[6] = {{0, 0}, {428, 1}, {429, 3}, {427, 2}, {430, 1}, {426, 10}};

std::string effectLine(int n, int value) {
  const std::string v = std::to_string(value);
  switch (n) {
    case 1:
      return "영지 건축의 최고 레벨은 " + v + "레벨입니다\n";
    case 2:
      return "분해도 산출량 " + v + "% 증가\n 제조 소비량 " + v + "% 하락\n";
    case 3:
      return "상품 판매 가격 " + v + "% 하락\n";
    case 4:
      return "최고 스킬 레벨 " + v + "\n";
    case 5:
      return "광물 생산량 " + v + "%증가\n";
  }
  return "";
}

std::string picture(int n) { return "res/ui/images/img_" + std::to_string(kLook[n].picture) + ".jpg"; }

}  // namespace

void ManorBuildUp::onLoad() {
  info_ = child("pnl_info");
  train_ = child("pnl_train");
  img_ = child<ui::ImageView>("img");
  skillImg_ = child<ui::ImageView>("img_skill");
  ok_ = child<ui::Button>("btn_ok");
  leftts_ = child<ui::Text>("lb_leftts");
  onClick("btn_close", [this] { close(); });
  onClick("btn_cancel", [this] { close(); });
  onClick(ok_, [this] { tapOk(); });
}

void ManorBuildUp::onShow(ManorBuildingDialog* p, int type, std::optional<ResearchRow> row) {
  manorScreen(client()).onShow(nullptr);
  parent = p;
  showType = type;
  skillInfo = std::move(row);
  refresh();
}

void ManorBuildUp::onClose() {}

bool ManorBuildUp::inTraining() const {
  const Manor& m = manorScreen(*client_);
  return skillInfo && m.buildInfo && m.buildInfo->build4ts > 0 && m.buildInfo->build4id == skillInfo->id &&
         m.build4ts() > 0;
}

void ManorBuildUp::refresh() {
  Client& c = client();
  Manor& m = manorScreen(c);
  info_->setVisible(false);
  train_->setVisible(false);
  ok_->setTitleText("업그레이드");
  RichMessage e;
  auto add = [&](const std::string& text, engine::Color3 color, float size = 20) { e.push_back(c.RTE(text, size, color)); };

  // The research's skill icon belongs to the research sheet only.
  skillImg_->setVisible(showType == 7 && skillInfo);
  if (showType >= 1 && showType <= 5) {
    const int n = showType, lv = m.level(n);
    img_->loadTexture(picture(n));
    info_->setVisible(true);
    leftts_->setVisible(false);
    add(effectLine(n, lv * kLook[n].step), colors::Gold);
    add("다음 레벨\n", colors::Purple);
    if (lv + 1 <= 10) {
      add(effectLine(n, (lv + 1) * kLook[n].step), colors::Purple);
      if (n == 1 && lv + 1 == 4) add("훈련장 개방\n", colors::Purple);
      if (n == 1 && lv + 1 == 6) add("광산 개방\n", colors::Purple);
      if (n == 5 && lv + 1 == 6) add("진귀 광맥 개방", colors::Purple);
      if (n == 4)
        for (const auto& [id, row] : c.configData().cfg_research)
          if (row.needlv == lv + 1) add(row.name + "   학습 가능\n", colors::Purple);
      const BuildRow* next = nullptr;
      auto bt = c.configData().cfg_build.find(n);
      if (bt != c.configData().cfg_build.end()) {
        auto rt = bt->second.find(lv + 1);
        if (rt != bt->second.end()) next = &rt->second;
      }
      add("승급 소비：", colors::Green);
      if (next) {
        size_t start = 0;
        const std::string& cost = next->cost;
        while (start <= cost.size()) {
          size_t end = cost.find(',', start);
          std::string entry = cost.substr(start, end == std::string::npos ? std::string::npos : end - start);
          size_t bar = entry.find('|');
          if (!entry.empty() && bar != std::string::npos) {
            const ItemRow* item = c.configData().item(static_cast<int>(util::toInt(util::Json(entry.substr(0, bar)))));
            add((item ? item->name : "") + "*" + entry.substr(bar + 1) + "  ", colors::Green);
          }
          if (end == std::string::npos) break;
          start = end + 1;
        }
      }
      add("     \n", colors::Green);
      add("훈련시간：", colors::Green);
      add(timeFormatMin(next ? next->ts : 0), colors::Green);
    } else {
      add("이미 최상입니다", colors::Purple);
    }
    info_->removeAllChildren();
    createRichText(c, *info_, e);
    return;
  }

  if (showType != 7 || !skillInfo) return;
  const ResearchRow& r = *skillInfo;
  ok_->setTitleText("훈련");
  const int t = m.level(4);
  train_->setVisible(true);
  img_->loadTexture(picture(4));
  skillImg_->loadTexture("res/skill/" + r.img + ".png");
  const int s = researchLevel(c, r.id);
  add("최고 스킬 레벨 " + std::to_string(t) + "\n", colors::Green);
  if (s == 0) {
    add(r.name + "+0\n", colors::White, 24);
    add("미훈련", colors::Gold, 24);
  } else {
    add(r.name + "+" + std::to_string(s) + "\n", colors::White, 24);
    add("훈련 완료", colors::Gold, 24);
  }
  add("     \n", colors::Green);
  add("다음 레벨：\n", colors::Purple);
  if (s < 10) {
    add(researchText(r, "des") + std::to_string(researchBonusPercent(r, s + 1)) + "%\n", colors::Purple);
    if (inTraining()) {
      add("훈련중……\n", colors::Green);
      ok_->setTitleText("가속");
      leftts_->setVisible(true);
      startManorCountdown(ui.get(), scheduler2, kTagResearch, [this] { refreshTime2(); });
    } else {
      const SkillCost& k = SKILLCOST[s + 1];
      add("승급 소비：", colors::Green);
      if (k.gems > 0) {
        add("대량의 금화*" + std::to_string(k.gold) + "   ", colors::Green);
        add("젬*" + std::to_string(k.gems) + "\n", colors::Green);
      } else {
        add("대량의 금화*" + std::to_string(k.gold) + "\n", colors::Green);
      }
      add("훈련시간：", colors::Green);
      add(timeFormatMin(static_cast<double>(k.seconds)), colors::Green);
      const int pre = researchNumber(r, "preid");
      if (pre != 0) {
        const ResearchRow* p = manorResearch(c, pre);
        add("     \n", colors::Green);
        add("이전 스킬 필요 : " + (p ? p->name : "") + "+" + std::to_string(researchNumber(r, "prelv")), colors::Gold);
      }
      leftts_->setVisible(false);
    }
  } else {
    add("이미 최상입니다\n", colors::Green);
    leftts_->setVisible(false);
  }
  train_->removeAllChildren();
  createRichText(c, *train_, e);
}

void ManorBuildUp::refreshTime2() {
  Manor& m = manorScreen(client());
  const double t = m.build4ts();
  if (t > 0) return leftts_->setString("잔여 시간：" + timeFormatNumber(t));
  stopManorCountdown(ui.get(), scheduler2, kTagResearch);
  m.refreshManorSkill = 1;
  close();
}

void ManorBuildUp::tapOk() {
  if (paying_) return;
  if (showType >= 1 && showType <= 5) return upgradeBuilding();
  if (showType != 7 || !skillInfo) return;
  Client& c = client();
  manorScreen(c).refreshManorSkill = 1;
  if (inTraining()) return speedUpResearch();
  const int pre = researchNumber(*skillInfo, "preid"), prelv = researchNumber(*skillInfo, "prelv");
  if (pre != 0 && researchLevel(c, pre) < std::max(1, prelv)) {
    const ResearchRow* p = manorResearch(c, pre);
    return c.messageManager().show("이전 스킬 습득 필요 " + (p ? p->name : "") + "+" + std::to_string(prelv));
  }
  orderResearch();
}

void ManorBuildUp::upgradeBuilding() {
  Client& c = client();
  const int n = showType;
  paying_ = true;
  call<BuildItemsReply>(
      c, n == 1 ? "upBuild1" : "upBuildOther", n == 1 ? util::Json(nullptr) : util::Json::array({n}),
      c.shellService().stayToken(), buildItemsReply(), [this, n](const Reply<BuildItemsReply>& r) {
        paying_ = false;
        Client& c = client();
        if (!r) return c.messageManager().show(r.text());
        Manor& m = manorScreen(c);
        m.adopt(r->info);
        m.onShow(nullptr);
        if (parent) {
          if (auto* major = dynamic_cast<ManorMajor*>(parent); major && n == 1)
            major->refresh();
          else
            parent->onShow();
        }
        Inventory& bag = c.inventory();
        for (const ItemRecord& it : r->items) {
          bag.reduceItem(it.itemid, util::Json(it.count));
          const ItemRow* row = c.configData().item(it.itemid);
          char count[32];
          std::snprintf(count, sizeof count, "%.0f", it.count);
          c.messageManager().show("-" + (row ? row->name : "") + "*" + count);
        }
        bag.setNeedRefresh();
        close();
      });
}

void ManorBuildUp::orderResearch() {
  Client& c = client();
  paying_ = true;
  call<ManorResearchReply>(c, "upBuildSkill", util::Json::array({skillInfo->id}), c.shellService().stayToken(),
                      manorResearchReply(), [this](const Reply<ManorResearchReply>& r) {
                        paying_ = false;
                        Client& c = client();
                        if (!r) return c.messageManager().show(r.text());
                        Manor& m = manorScreen(c);
                        m.adopt(r->info);
                        m.onShow(nullptr);
                        Inventory& bag = c.inventory();
                        char n[32];
                        bag.reduceItem(1, util::Json(r->gold));
                        std::snprintf(n, sizeof n, "%.0f", r->gold);
                        c.messageManager().show(std::string("-대량의 금화*") + n);
                        if (r->gems > 0) {
                          bag.reduceItem(2, util::Json(r->gems));
                          std::snprintf(n, sizeof n, "%.0f", r->gems);
                          c.messageManager().show(std::string("-젬*") + n);
                        }
                        bag.setNeedRefresh();
                        ManorBuildingDialog* p = parent;
                        onShow(p, showType, skillInfo);
                        if (p) p->onShow();
                      });
}

void ManorBuildUp::speedUpResearch() {
  Client& c = client();
  cost2 = speedUpPrice(manorScreen(c).build4ts());
  c.alertManager().alertYesNo(
      "연구 가속", {c.RTE(std::to_string(cost2) + "젬을 소비하여 연구 가속을 하시겠습니까?", 25, kWhiteText)}, [this] {
        Client& c = client();
        paying_ = true;
        call<SpeedUpReply>(c, "quickBuild4", nullptr, c.shellService().stayToken(), speedUpReply(),
                           [this](const Reply<SpeedUpReply>& r) {
                             paying_ = false;
                             Client& c = client();
                             if (!r) return c.messageManager().show(r.text());
                             Manor& m = manorScreen(c);
                             m.adopt(r->info);
                             stopManorCountdown(ui.get(), scheduler2, kTagResearch);
                             const long long price = r->gems ? static_cast<long long>(*r->gems) : cost2;
                             Inventory& bag = c.inventory();
                             bag.reduceItem(2, util::Json(price));
                             m.onShow(nullptr);
                             c.messageManager().show("-젬*" + std::to_string(price));
                             leftts_->setVisible(false);
                             bag.setNeedRefresh();
                             ManorBuildingDialog* p = parent;
                             close();
                             if (p) p->onShow();
                           });
      });
}

}  // namespace game
