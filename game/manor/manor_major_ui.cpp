// The main castle: the lord's card, the castle's header, and the three rows
// that sum up the manor (the construction, the research, the mining), each
// with its countdown and gem speed-up; it also collects a finished mining.
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "game/hero/hero_screens.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/manor/manor_screens.h"
#include "platform/file_utils.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

const std::vector<std::string> ManorMajor::NAME = {"메인성", "철공소", "시장", "훈련장", "광산"};

namespace {

std::string itemName(Client& c, int id) {
  const ItemRow* row = c.configData().item(id);
  return row ? row->name : std::string();
}

std::string wholeText(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

}  // namespace

void creditManorYield(Client& c, const std::vector<ItemRecord>& items) {
  Inventory& bag = c.inventory();
  for (const ItemRecord& it : items) {
    bag.addItem(it.itemid, it.rawCount.is_null() ? util::Json(it.count) : it.rawCount);
    c.messageManager().show("획득: " + itemName(c, it.itemid) + "*" + wholeText(it.count));
  }
}

void ManorMajor::onLoad() {
  bindHeader("ManorMajor");
  for (int k = 1; k <= 3; ++k) {
    rowGrade_[k] = child<ui::Text>("lb_grade" + std::to_string(k));
    rowTime_[k] = child<ui::Text>("lb_time" + std::to_string(k));
    if (k > 1) rowDes_[k] = child<ui::Text>("lb_des" + std::to_string(k));
    rowBtn_[k] = child("btn_" + std::to_string(k));
    onClick(rowBtn_[k], [this, k] { quickBuilding(k); });
  }
  rowBtn_[4] = child("btn_4");
  onClick(rowBtn_[4], [this] { collect(); });
  guideClient_ = &client();
}

void ManorMajor::onShow() {
  Client& c = client();
  call<BuildInfoReply>(c, "getMyBuildInfo", nullptr, c.shellService().stayToken(), buildInfoReply(),
                       [this](const Reply<BuildInfoReply>& r) {
                         if (!r) return client().messageManager().show(r.text());
                         buildInfo = r->info;
                         manorScreen(client()).adopt(r->info);
                         refresh();
                       });
}

void ManorMajor::onClose() {}

void ManorMajor::stopAll() {
  stopConstructionCountdown();
  stopManorCountdown(ui.get(), scheduler1, kTagConstructionRow);
  stopManorCountdown(ui.get(), scheduler2, kTagResearch);
  stopManorCountdown(ui.get(), scheduler3, kTagMining);
}

void ManorMajor::refresh() {
  Client& c = client();
  Manor& m = manorScreen(c);
  if (!ui || !m.buildInfo) return;
  const BuildInfo& b = *m.buildInfo;
  const User& u = c.user();
  const int castle = b.level(1);

  // The header.
  grade_->setString(std::to_string(castle) + "레벨");
  leftTs_->setVisible(false);
  rowBtn_[4]->setVisible(false);
  if (b.building == 1) {
    leftTs_->setVisible(true);
    leftTs_->setString("");
    if (castle < 10) startManorCountdown(ui.get(), schedulerM, kTagConstruction, [this] { refreshTimeM(); });
    if (castle == 10) leftTs_->setString("최고 레벨");
    upgrade_->setTitleText("가속");
  } else {
    upgrade_->setTitleText("업그레이드");
  }

  // The lord's card.
  child<ui::Text>("lb_name")->setString("영주명：" + u.uname);
  child<ui::Text>("lb_lv")->setString("레벨：" + std::to_string(u.ulv));
  std::string job;
  if (u.senior == 0) {
    auto it = ConfigData::cfg_jobs.find(u.ujob);
    if (it != ConfigData::cfg_jobs.end()) job = it->second;
  } else {
    auto it = ConfigData::cfg_senior.find(u.senior);
    if (it != ConfigData::cfg_senior.end()) job = it->second;
  }
  child<ui::Text>("lb_job")->setString("직업： " + job);
  child<ui::Text>("lb_ulv")->setString("Lv." + std::to_string(u.ulv));
  const std::string head = getUserHeadImg(u.ujob, u.usex, u.senior), icon = getUserJobIcon(u.ujob, u.senior);
  if (c.files().exists(head)) child<ui::ImageView>("header_icon")->loadTexture(head);
  if (c.files().exists(icon)) child<ui::ImageView>("job_icon")->loadTexture(icon);

  // The construction row.
  const int built = b.building;
  if (built == 0 || b.ts <= 0 || b.level(built) >= 10) {
    rowGrade_[1]->setString("");
    rowTime_[1]->setString("건축 없음");
    rowBtn_[1]->setVisible(false);
  } else {
    rowGrade_[1]->setString(NAME[built - 1] + ":레벨" + std::to_string(b.level(built) + 1));
    rowBtn_[1]->setVisible(true);
    startManorCountdown(ui.get(), scheduler1, kTagConstructionRow, [this] { refreshTime1(); });
  }

  // The research row.
  auto emptyRow = [this](int k, const char* text) {
    rowGrade_[k]->setString("");
    rowDes_[k]->setString("");
    rowTime_[k]->setString(text);
    rowBtn_[k]->setVisible(false);
  };
  if (castle < 4) {
    emptyRow(2, "연구 미개방");
  } else if (b.build4id == 0 || b.build4ts <= 0) {
    emptyRow(2, "연구 없음");
  } else {
    rowGrade_[2]->setString("훈련장:레벨" + std::to_string(b.level(4)));
    const ResearchRow* row = manorResearch(c, b.build4id);
    const int lv = researchLevel(c, b.build4id);
    rowDes_[2]->setString(lv >= 10 ? "최고 레벨" : (row ? row->name : "") + ":레벨" + std::to_string(lv + 1));
    rowBtn_[2]->setVisible(true);
    startManorCountdown(ui.get(), scheduler2, kTagResearch, [this] { refreshTime2(); });
  }

  // The mining row.
  if (castle <= 5) {
    emptyRow(3, "채굴 미개방");
  } else if (b.build5type == 0) {
    emptyRow(3, "채굴 없음");
  } else {
    if (u.partnerBuild > 0)
      for (const PartnerRecord& p : partnerUI(c).partnerlist)
        if (p.partnerid == u.partnerBuild) member = p;
    const std::string name = member ? member->name : "";
    rowGrade_[3]->setString("광산:레벨" + std::to_string(b.level(5)));
    if (m.build5ts() > 0) {
      rowDes_[3]->setString(name + "  채굴중");
      rowBtn_[3]->setVisible(true);
      rowBtn_[4]->setVisible(false);
      startManorCountdown(ui.get(), scheduler3, kTagMining, [this] { refreshTime3(); });
    } else {
      rowDes_[3]->setString(name + "  채굴완성");
      rowTime_[3]->setString("채굴임무 완성");
      rowBtn_[3]->setVisible(false);
      rowBtn_[4]->setVisible(true);
    }
  }

  auto it = u.guide.find("build3");
  if (it == u.guide.end() || it->second < 1) setGuideIcon("build3");
}

void ManorMajor::refreshTime1() {
  const double t = manorScreen(client()).leftTime();
  if (t > 0) return rowTime_[1]->setString("잔여 시간：" + timeFormatNumber(t));
  stopManorCountdown(ui.get(), scheduler1, kTagConstructionRow);
  onShow();
}

void ManorMajor::refreshTime2() {
  Manor& m = manorScreen(client());
  const double t = m.build4ts();
  if (t > 0) return rowTime_[2]->setString("잔여 시간：" + timeFormatNumber(t));
  stopManorCountdown(ui.get(), scheduler2, kTagResearch);
  m.refreshManorSkill = 1;
  onShow();
}

void ManorMajor::refreshTime3() {
  const double t = manorScreen(client()).build5ts();
  if (t > 0) return rowTime_[3]->setString("잔여 시간：" + timeFormatNumber(t));
  stopManorCountdown(ui.get(), scheduler3, kTagMining);
  onShow();
}

void ManorMajor::afterConstructionSpeedUp() {
  stopConstructionCountdown();
  stopManorCountdown(ui.get(), scheduler1, kTagConstructionRow);
  refresh();
}

void ManorMajor::quickBuilding(int kind) {
  if (kind == 1) return speedUpConstruction();
  if (paying_) return;
  Client& c = client();
  Manor& m = manorScreen(c);
  long long& cost = kind == 2 ? cost2 : cost3;
  cost = speedUpPrice(kind == 2 ? m.build4ts() : m.build5ts());
  const std::string title = kind == 2 ? "연구 가속" : "채굴 가속";
  const std::string text = kind == 2 ? std::to_string(cost) + "젬을 소비하여 연구 가속을 하시겠습니까?"
                                     : std::to_string(cost) + "젬을 소비하여 채굴 가속을 하시겠습니까？";
  c.alertManager().alertYesNo(title, {c.RTE(text, 25, kWhiteText)}, [this, kind] {
    Client& c = client();
    if (kind == 2) manorScreen(c).refreshManorSkill = 1;
    paying_ = true;
    call<BuildItemsReply>(
        c, kind == 2 ? "quickBuild4" : "quickBuild5", nullptr, c.shellService().stayToken(),
        kind == 2 ? resultRead<BuildItemsReply>([](const util::Json& r) {
          // The research speed-up carries its charge in place 3.
          auto s = speedUpReply()(r);
          if (!s) throw ReplyShapeError("refused");
          return BuildItemsReply{s->info, {}, s->gems};
        })
                  : buildItemsReply(),
        [this, kind](const Reply<BuildItemsReply>& r) {
          paying_ = false;
          Client& c = client();
          if (!r) return c.messageManager().show(r.text());
          Manor& m = manorScreen(c);
          m.adopt(r->info);
          if (kind == 2) {
            stopManorCountdown(ui.get(), scheduler2, kTagResearch);
          } else {
            stopManorCountdown(ui.get(), scheduler3, kTagMining);
            c.user().partnerBuild = 0;
          }
          const long long price = r->gems ? static_cast<long long>(*r->gems) : (kind == 2 ? cost2 : cost3);
          Inventory& bag = c.inventory();
          bag.reduceItem(2, util::Json(price));
          c.messageManager().show("-젬*" + std::to_string(price));
          if (kind == 3) creditManorYield(c, r->items);
          bag.setNeedRefresh();
          refresh();
          m.onShow(nullptr);
        });
  });
}

void ManorMajor::collect() {
  Client& c = client();
  call<BuildItemsReply>(c, "getPartnerBuild", nullptr, c.shellService().stayToken(), buildItemsReply(),
                        [this](const Reply<BuildItemsReply>& r) {
                          Client& c = client();
                          if (!r) return c.messageManager().show(r.text());
                          manorScreen(c).adopt(r->info);
                          c.user().partnerBuild = 0;
                          stopManorCountdown(ui.get(), scheduler3, kTagMining);
                          refresh();
                          creditManorYield(c, r->items);
                          c.inventory().setNeedRefresh();
                        });
}

void ManorMajor::openUpgradeSheet() {
  if (checkGuideIcon("build3")) {
    removeGuideIcon("build3");
    client().shellService().guide().showGuide("build3");
    return;
  }
  ManorBuildingDialog::openUpgradeSheet();
}

engine::Node* ManorMajor::guideButton(const std::string& key) { return key == "build3" && ui ? upgrade_ : nullptr; }
void ManorMajor::setGuideIcon(const std::string& key) {
  if (key == "build3") GuideIconOwner::setGuideIcon(key);
}
void ManorMajor::removeGuideIcon(const std::string& key) {
  if (key == "build3") GuideIconOwner::removeGuideIcon(key);
}
bool ManorMajor::checkGuideIcon(const std::string& key) {
  return key == "build3" && GuideIconOwner::checkGuideIcon(key);
}

}  // namespace game
