#include "game/bag/bag_ui.h"

#include <algorithm>

#include "game/bag/equip_ui.h"
#include "game/core/click.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/screen_registry.h"
#include "game/core/shell_service.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "util/log.h"

namespace game {

GrantText equipGrantText(const ConfigData& cfg, const EquipRecord& r) {
  std::string grade = starToText(r.star);
  engine::Color3 color = starToColor(r.star);
  if (r.advp > 1000) {
    grade = "듀얼 신화";
    color = starToColor(5);
  } else if (r.advp != 0) {
    grade = "신화 제작";
    color = starToColor(5);
  }
  std::string slot;
  auto it = cfg.cfg_equip_etype2.find(r.etype);
  if (it != cfg.cfg_equip_etype2.end()) slot = it->second;
  return {std::to_string(r.lv - r.lv % 5) + "Lv " + grade + slot + " 획득", color};
}

void BagUI::onLoad() {
  PlaceholderScreen::onLoad();
  itemTab_ = child<::ui::Button>("btn_item");
  runeTab_ = child<::ui::Button>("btn_fuwen");
  furnaceButton_ = child<::ui::Button>("btn_ronglian");
  onClick(itemTab_, [this] { tapItemTab(); });
  onClick(runeTab_, [this] { tapRuneTab(); });
  onClick(furnaceButton_, [this] { tapFurnace(); });
}

void BagUI::tapItemTab() { removeGuideIcon("item"); }

void BagUI::tapRuneTab() { removeGuideIcon("skillupgradeBag"); }

void BagUI::tapFurnace() {
  client_->dialogManager().showDialog("EquipRonglian");
  Guide& g = client_->shellService().guide();
  if (g.checkGuideIcon("delequipnew")) {
    g.removeGuideIcon("delequipnew");
    g.showGuide("delequipnew");
  }
}

engine::Node* BagUI::guideButton(const std::string& key) {
  // The bound buttons belong to the layout of this stay; none between stays.
  return ui && (key == "item" || key == "skillupgradeBag") ? itemTab_ : nullptr;
}

// ---------------------------------------------------------------- the bag request

void BagUI::getBag() {
  call<BagContents>(*client_, "getBag", {}, client_->shellService().stayToken(), bagReply(),
                    [this](const Reply<BagContents>& r) {
                      // A reply of the wrong shape was logged by the decoder; the bag stays as it was.
                      if (r) applyBag(*r);
                    });
}

void BagUI::getBag(std::function<void(bool ok)> done) {
  CallOptions options;
  options.noLoading = true;
  options.failuresToDone = true;
  call<BagContents>(
      *client_, "getBag", {}, client_->shellService().stayToken(), bagReply(),
      [this, done](const Reply<BagContents>& r) {
        if (r) applyBag(*r);
        if (done) done(r.ok());
      },
      options);
}

void BagUI::applyBag(const BagContents& bag) {
  User& u = client_->user();
  // A reload replaces what the last reply gave.
  u.userEquips.clear();
  u.userEquip.clear();
  u.userPartnerEquip.clear();
  u.userItems.clear();
  bagNum = 0;
  for (const auto& p : bag.equips) {
    if (p.euser == 1) u.userEquip[p.etype] = p.eid;
    else if (p.euser != 0) u.userPartnerEquip[p.euser][p.etype] = p.eid;
  }
  for (const auto& p : bag.equips) addEquipToBag(p, false);
  for (const auto& rec : bag.items) u.userItems[rec.itemid] = rec.count;
  u.userTimeItems = bag.timed;
  client_->shellService().checkMaxBag();
}

// ---------------------------------------------------------------- grants

void BagUI::addItem(int i, const util::Json& count) {
  const ConfigData& cfg = client_->configData();
  const ItemRow* row = cfg.item(i);
  if (row && row->type == 3) {
    Guide& g = client_->shellService().guide();
    if (g.checkGuideIcon("skillupgradeBag")) {
      g.removeGuideIcon("skillupgradeBag");
      g.showGuide("skillupgradeBag");
    }
  }
  if (i == 6) {
    if (!count.is_object()) {
      util::logWarn("addItem: an equipment grant without its record: " + util::cutForLog(count.dump()));
      return;
    }
    addEquipToBag(EquipRecord::fromJson(count), true);
    return;
  }
  if (i <= 0) return;
  double n = util::toNumber(count);
  if (i == 1) return client_->shellService().addUserCoin(n);
  if (i == 2) return client_->shellService().addUserUg(n);
  if (i == 5) return client_->shellService().addUserExp(n);
  if (i == 18) {
    furnaceNeedRefresh = true;
    return;
  }
  if (row && row->type == 4) return;  // timed items: the caller marks the timed list
  double& entry = client_->user().userItems[i];
  entry = std::max(0.0, entry + n);
}

void BagUI::addItemArr(const util::Json& list, bool show) {
  if (!list.is_array()) {
    util::logWarn("addItemArr: not a list: " + util::cutForLog(list.dump()));
    return;
  }
  const ConfigData& cfg = client_->configData();
  for (const auto& e : list) {
    ItemRecord rec = ItemRecord::fromJson(e);
    addItem(rec.itemid, rec.rawCount);
    if (!show || rec.itemid <= 0) continue;
    if (rec.itemid == 6 && rec.rawCount.is_object()) {
      GrantText t = equipGrantText(cfg, EquipRecord::fromJson(rec.rawCount));
      client_->messageManager().show(t.text, t.color);
    } else if (const ItemRow* row = cfg.item(rec.itemid)) {
      client_->messageManager().show("획득: " + row->name + "*" + util::numText(rec.count));
    }
  }
  setNeedRefresh();
}

void BagUI::reduceItem(int i, const util::Json& count) {
  if (i == 6) {
    if (count.is_object()) removeEquipFromBag(EquipRecord::fromJson(count).eid);
    return;
  }
  addItem(i, util::Json(-util::toNumber(count)));
}

void BagUI::addTimeItem(int itemid, double endts, double change) {
  for (auto& t : client_->user().userTimeItems)
    if (t.itemid == itemid && t.endts == endts) t.count = std::max(0.0, t.count + change);
}

double BagUI::getItemCount(int i) const {
  const ConfigData& cfg = client_->configData();
  const ItemRow* row = cfg.item(i);
  if (!row) return 0;
  const User& u = client_->user();
  auto stack = [&](int id) {
    auto it = u.userItems.find(id);
    return it == u.userItems.end() ? 0.0 : it->second;
  };
  if (i == 3) return stack(3) + u.s1;
  if (row->type == 4) {
    double sum = 0;  // all stacks of the item, whatever their end times
    for (const auto& t : u.userTimeItems)
      if (t.itemid == i) sum += t.count;
    return sum;
  }
  return stack(i);
}

void BagUI::addEquipToBag(const EquipRecord& record, bool isNew) {
  User& u = client_->user();
  const ConfigData& cfg = client_->configData();
  setNeedRefresh();
  EquipRecord r = record;
  if (const EquipModel* m = cfg.equip(r.ceid)) r.ename = m->ename;
  if (r.lv >= 30 && r.star == 4) {
    meltEquip = 1;
    auto it = u.guide.find("melt");
    if (it != u.guide.end() && it->second < 1) client_->shellService().guide().setGuideIcon("melt");
  }
  // The server's newer copy of a piece already stored replaces it: no second
  // cell and no second count.
  if (auto old = u.userEquips.find(r.eid); old != u.userEquips.end() && !isEquiped(old->second)) --bagNum;
  updateEquipInfo(cfg, r);
  u.userEquips[r.eid] = r;
  if (isNew && !isEquiped(r)) {
    client_->shellService().addNewEquipNum(1);
    auto worn = u.userEquip.find(r.etype);
    const EquipRecord* cur = nullptr;
    if (worn != u.userEquip.end() && worn->second != 0)
      if (auto it = u.userEquips.find(worn->second); it != u.userEquips.end()) cur = &it->second;
    if (isJobFit(r, u.ujob) && (!cur || equipCompare(cfg, r, *cur))) {
      equipUI(*client_).showNewEquipTips(r.etype);
    } else if (auto* partners = dynamic_cast<PartnerView*>(client_->screens().find("partnerUI"));
               partners && (r.etype == 1 || r.etype == 2 || r.etype == 5 || r.etype == 7)) {
      const util::Json& p = partners->shownPartner();
      long long pid = util::toInt(util::field(p, "pid"));
      if (pid != 0 && isJobFit(r, static_cast<int>(util::toInt(util::field(p, "mainp"))))) {
        const EquipRecord* pcur = nullptr;
        if (auto ps = u.userPartnerEquip.find(pid); ps != u.userPartnerEquip.end())
          if (auto s = ps->second.find(r.etype); s != ps->second.end())
            if (auto it = u.userEquips.find(s->second); it != u.userEquips.end()) pcur = &it->second;
        if (!pcur || equipCompare(cfg, r, *pcur)) partners->showNewEquipTips(r.etype);
      }
    }
  }
  if (!isEquiped(r)) {
    ++bagNum;
    if (bagNum == u.bag) client_->shellService().checkMaxBag();
  }
}

void BagUI::updateEquip(const EquipRecord& record, bool showChange) {
  User& u = client_->user();
  setNeedRefresh();
  if (!u.userEquips.count(record.eid)) {
    util::logLine(std::to_string(record.eid) + " not exist !");
    return;
  }
  std::string ename = u.userEquips[record.eid].ename;
  removeEquipFromBag(record.eid);
  EquipRecord r = record;
  r.ename = ename;
  updateEquipInfo(client_->configData(), r);
  u.userEquips[r.eid] = r;
  if (!isEquiped(r)) {
    ++bagNum;
    if (bagNum == u.bag) client_->shellService().checkMaxBag();
  }
  if (r.euser == 1) {
    equipUI(*client_).doEquip(r, showChange);
  } else if (r.euser != 0) {
    util::logLine("updateEquip: the partner's piece " + std::to_string(r.eid) +
                  " is worn again with the partner screen (to be filled in)");
  } else {
    auto worn = u.userEquip.find(r.etype);
    const EquipRecord* cur = nullptr;
    if (worn != u.userEquip.end())
      if (auto it = u.userEquips.find(worn->second); it != u.userEquips.end()) cur = &it->second;
    if (isJobFit(r, u.ujob) && (!cur || equipCompare(client_->configData(), r, *cur)))
      equipUI(*client_).showNewEquipTips(r.etype);
  }
}

void BagUI::removeEquipFromBag(long long eid) {
  User& u = client_->user();
  auto it = u.userEquips.find(eid);
  if (it == u.userEquips.end()) return;
  setNeedRefresh();
  bool unworn = !isEquiped(it->second);
  u.userEquips.erase(it);
  // Only unworn pieces count against the capacity.
  if (unworn) {
    --bagNum;
    if (bagNum == u.bag - 1) client_->shellService().checkMaxBag();
  }
}

void BagUI::refreshUI(bool) {
  if (!needRefresh) return;
  ++rebuilds;
  needRefresh = false;
}

void BagUI::doOpenNormal() {
  filterName = "모든 장비";
  setNeedRefresh();
  refreshUI();
}

BagUI& bagUI(Client& client) { return client.screens().get<BagUI>("bagUI"); }

}  // namespace game
