// The bag's containers and grant entry points; the screen is in bag_screen.cpp.
#include "game/bag/bag_ui.h"

#include <algorithm>

#include "game/bag/bag_select.h"
#include "game/bag/equip_ui.h"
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
#include "util/log.h"

namespace game {

GrantText equipGrantText(const ConfigData& cfg, const EquipRecord& r) {
  std::string grade = starToText(r.star);
  engine::Color3 color = starToColor(r.star);
  if (isAdv2Equip(r)) {
    grade = "듀얼 신화";
    color = starToColor(5);
  } else if (isAdvEquip(r)) {
    grade = "신화 제작";
    color = starToColor(5);
  }
  std::string slot;
  auto it = cfg.cfg_equip_etype2.find(r.etype);
  if (it != cfg.cfg_equip_etype2.end()) slot = it->second;
  return {std::to_string(r.lv - r.lv % 5) + "Lv " + grade + slot + " 획득", color};
}

PartnerView* partnerView(Client& client) {
  return dynamic_cast<PartnerView*>(client.screens().find("partnerUI"));
}

BagUI::BagUI(Client& client) : ScreenBase(client, "res/ui/bag.json") { guideClient_ = &client; }

BagUI& bagUI(Client& client) { return client.screens().get<BagUI>("bagUI"); }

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
  widgets_.clear();
  itemList.clear();
  bagNum = 0;
  for (const auto& p : bag.equips) {
    if (p.euser == 1) u.userEquip[p.etype] = p.eid;
    else if (p.euser != 0) u.userPartnerEquip[p.euser][p.etype] = p.eid;
  }
  for (const auto& p : bag.equips) addEquipToBag(p, false);
  for (const auto& rec : bag.items) u.userItems[rec.itemid] = rec.count;
  u.userTimeItems = bag.timed;
  client_->shellService().checkMaxBag();
  setNeedRefresh();
  // A reload while the bag is not on screen (the battle loop's, after a sale)
  // leaves the grid and its cells to the next showing.
  if (ui && ui->isRunning() && ui->isEffectivelyVisible()) refreshUI(true);
}

void BagUI::onLeaveGame() {
  widgets_.clear();
  itemList.clear();
  // The tab and the filter belong to the stay: the next entry, whoever logs in, starts on the
  // equipment tab with every piece shown.
  mode = 0;
  filter = BagFilter{};
  filterName = "모든 장비";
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
      util::logWarn("addItem: an equipment grant without its record: " + util::dumpForLog(count));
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
    util::logWarn("addItemArr: not a list: " + util::dumpForLog(list));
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

// ---------------------------------------------------------------- pieces

bool BagUI::raiseHeroBadge(const EquipRecord& r) {
  const User& u = client_->user();
  const EquipRecord* cur = nullptr;
  if (auto worn = u.userEquip.find(r.etype); worn != u.userEquip.end() && worn->second != 0)
    if (auto it = u.userEquips.find(worn->second); it != u.userEquips.end()) cur = &it->second;
  if (!isJobFit(r, u.ujob) || (cur && !equipCompare(client_->configData(), r, *cur))) return false;
  equipUI(*client_).showNewEquipTips(r.etype);
  return true;
}

void BagUI::raisePartnerBadge(const EquipRecord& r) {
  if (r.etype != 1 && r.etype != 2 && r.etype != 5 && r.etype != 7) return;
  PartnerView* partners = partnerView(*client_);
  if (!partners) return;
  const PartnerRecord* p = partners->shownPartner();
  std::optional<int> job = partners->getCurpartnerJob();
  if (!p || p->partnerid == 0 || !job || !isJobFit(r, *job)) return;
  const User& u = client_->user();
  const EquipRecord* cur = nullptr;
  if (auto ps = u.userPartnerEquip.find(p->partnerid); ps != u.userPartnerEquip.end())
    if (auto s = ps->second.find(r.etype); s != ps->second.end() && s->second != 0)
      if (auto it = u.userEquips.find(s->second); it != u.userEquips.end()) cur = &it->second;
  if (!cur || partners->partnerEquipCompare(r, *cur)) partners->showPartnerNewEquipTips(r.etype);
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
  if (auto old = u.userEquips.find(r.eid); old != u.userEquips.end()) {
    if (!isEquiped(old->second)) --bagNum;
    dropWidgets(r.eid);
  }
  updateEquipInfo(cfg, r);
  u.userEquips[r.eid] = r;
  if (isNew && !isEquiped(r)) {
    client_->shellService().addNewEquipNum(1);
    if (!raiseHeroBadge(r)) raisePartnerBadge(r);
  }
  if (!isEquiped(r)) {
    ++bagNum;
    if (bagNum == u.bag) client_->shellService().checkMaxBag();
  }
}

void BagUI::updateEquip(const EquipRecord& record, bool showChange) {
  User& u = client_->user();
  setNeedRefresh();
  auto stored = u.userEquips.find(record.eid);
  if (stored == u.userEquips.end()) {
    util::logLine(std::to_string(record.eid) + " not exist !");
    return;
  }
  std::string ename = stored->second.ename;
  // The stored copy goes and the new one comes back: only unworn pieces count
  // against the capacity, so the count is unchanged overall.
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
    if (PartnerView* partners = partnerView(*client_)) partners->doEquip(r, showChange);
  } else {
    raiseHeroBadge(r);
  }
}

void BagUI::removeEquipFromBag(long long eid) {
  User& u = client_->user();
  auto it = u.userEquips.find(eid);
  if (it == u.userEquips.end()) return;
  setNeedRefresh();
  bool unworn = !isEquiped(it->second);
  u.userEquips.erase(it);
  dropWidgets(eid);
  // Only unworn pieces count against the capacity.
  if (unworn) {
    --bagNum;
    if (bagNum == u.bag - 1) client_->shellService().checkMaxBag();
  }
}

}  // namespace game
