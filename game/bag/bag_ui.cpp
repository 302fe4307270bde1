// The bag tab's object, its part of the inventory's changes and the better-piece badges; the
// screen is in bag_screen.cpp.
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

BagUI::BagUI(Client& client) : ScreenBase(client, "res/ui/bag.json") {
  guideClient_ = &client;
  subscription_ = client.inventory().subscribe([this](const InventoryChange& c) { onInventoryChange(c); });
}

BagUI::~BagUI() { client_->inventory().unsubscribe(subscription_); }

BagUI& bagUI(Client& client) { return client.screens().get<BagUI>("bagUI"); }

void BagUI::onLeaveGame() {
  widgets_.clear();
  itemList.clear();
  // The tab and the filter belong to the stay: the next entry, whoever logs in, starts on the
  // equipment tab with every piece shown.
  mode = 0;
  filter = BagFilter{};
  filterName = "모든 장비";
}

// ---------------------------------------------------------------- the inventory's changes

bool BagUI::shown() const { return ui && ui->isRunning() && ui->isEffectivelyVisible(); }

void BagUI::onInventoryChange(const InventoryChange& change) {
  switch (change.kind) {
    case InventoryChange::Kind::EquipRemoved: dropWidgets(change.eid); break;
    case InventoryChange::Kind::Reloaded:
      widgets_.clear();
      itemList.clear();
      break;
    case InventoryChange::Kind::Redraw:
      // Hidden, the mark stays for the next showing.
      if (shown()) refreshUI(change.keepScroll);
      break;
    default: break;
  }
}

void BagUI::onShow(const util::Json* arg) {
  if (arg && arg->is_string() && arg->get<std::string>() == "normal") {
    doOpenNormal();
    return;
  }
  if (client_->inventory().needRefresh) refreshUI(true);
}

// ---------------------------------------------------------------- badges and wearing

namespace {

// The hero's better-piece badge when r beats the worn piece of its slot.
bool raiseHeroBadge(Client& client, const EquipRecord& r) {
  const User& u = client.user();
  const EquipRecord* cur = nullptr;
  if (auto worn = u.userEquip.find(r.etype); worn != u.userEquip.end() && worn->second != 0)
    if (auto it = u.userEquips.find(worn->second); it != u.userEquips.end()) cur = &it->second;
  if (!isJobFit(r, u.ujob) || (cur && !equipCompare(client.configData(), r, *cur))) return false;
  equipUI(client).showNewEquipTips(r.etype);
  return true;
}

void raisePartnerBadge(Client& client, const EquipRecord& r) {
  if (r.etype != 1 && r.etype != 2 && r.etype != 5 && r.etype != 7) return;
  PartnerView* partners = partnerView(client);
  if (!partners) return;
  const PartnerRecord* p = partners->shownPartner();
  std::optional<int> job = partners->getCurpartnerJob();
  if (!p || p->partnerid == 0 || !job || !isJobFit(r, *job)) return;
  const User& u = client.user();
  const EquipRecord* cur = nullptr;
  if (auto ps = u.userPartnerEquip.find(p->partnerid); ps != u.userPartnerEquip.end())
    if (auto s = ps->second.find(r.etype); s != ps->second.end() && s->second != 0)
      if (auto it = u.userEquips.find(s->second); it != u.userEquips.end()) cur = &it->second;
  if (!cur || partners->partnerEquipCompare(r, *cur)) partners->showPartnerNewEquipTips(r.etype);
}

}  // namespace

void listenForBadges(Client& client) {
  Client* c = &client;
  client.inventory().subscribe([c](const InventoryChange& change) {
    if (!change.record) return;
    const EquipRecord& r = *change.record;
    if (change.kind == InventoryChange::Kind::EquipAdded) {
      // A new unworn piece: the hero's badge when it beats the hero's, else the shown partner's.
      if (change.isNew && !isEquiped(r) && !raiseHeroBadge(*c, r)) raisePartnerBadge(*c, r);
    } else if (change.kind == InventoryChange::Kind::EquipReplaced) {
      // The server's newer copy of a worn piece is worn again, so the totals and the power come
      // from its reply; an unworn one may beat the hero's.
      if (r.euser == 1) {
        equipUI(*c).doEquip(r, change.showChange);
      } else if (r.euser != 0) {
        if (PartnerView* partners = partnerView(*c)) partners->doEquip(r, change.showChange);
      } else {
        raiseHeroBadge(*c, r);
      }
    }
  });
}

}  // namespace game
