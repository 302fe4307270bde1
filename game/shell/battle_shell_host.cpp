/*
 * Passes the battle code's requests on to the client's GameUI, inventory and screens, looking up
 * the target at each call. Coins and experience go through GameUI, while gems, items and equipment
 * go straight to the inventory. Calls meant for the main screen are dropped while there is none.
 * Besides forwarding, resync joins two server requests into one answer for the caller.
 */
#include "game/shell/battle_shell_host.h"

#include "game/arena/arena_screens.h"
#include "game/core/client.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/guide.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/data/user.h"
#include "game/hero/hero_screens.h"
#include "game/shell/game_ui.h"
#include "game/shell/main_ui.h"
#include "game/shell/shell_replies.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "util/log.h"

namespace game {

void ShellBattleHost::addUserExp(double n) { client_.gameUI().addUserExp(n); }
void ShellBattleHost::addUserCoin(double n) { client_.gameUI().addUserCoin(n); }
// Gems are granted as bag item 2, not through GameUI::addUserUg, which writes the player record
// directly.
void ShellBattleHost::addUserUg(double n) { client_.inventory().addItem(2, util::Json(n)); }
void ShellBattleHost::addUserJinghua(double n) { client_.gameUI().addUserJinghua(n); }
void ShellBattleHost::addUserSeniorExp(double n) { client_.gameUI().addUserSeniorExp(n); }
void ShellBattleHost::loadUinfo() { client_.gameUI().loadUinfo(); }
void ShellBattleHost::onLoadUinfo(const util::Json& uinfo) { client_.gameUI().onLoadUinfo(uinfo); }

void ShellBattleHost::refreshSaleInfo() { client_.gameUI().refreshSaleInfo(); }

void ShellBattleHost::addEquipToBag(const EquipRecord& record, bool isNew) {
  client_.inventory().addEquipToBag(record, isNew);
}
void ShellBattleHost::addItem(int itemid, double count) { client_.inventory().addItem(itemid, count); }
void ShellBattleHost::reduceItem(int itemid, double count) { client_.inventory().reduceItem(itemid, count); }
void ShellBattleHost::setBagNeedRefresh() { client_.inventory().setNeedRefresh(); }
void ShellBattleHost::refreshBag() { client_.inventory().refreshShown(); }

// Reloads the player record and the bag together and reports once. If the record arrives and the
// bag fails, left goes 2, 1, 0, ok turns false on the second, and done receives false.
void ShellBattleHost::resync(std::function<void(bool ok)> done) {
  // Both replies, in either order; done once, with whether both were applied.
  struct Pending {
    int left = 2;
    bool ok = true;
    std::function<void(bool)> done;
  };
  // Shared, because both callbacks hold a copy of one and must count down the same numbers.
  auto pending = std::make_shared<Pending>();
  pending->done = std::move(done);
  auto one = [pending](bool ok) {
    pending->ok = pending->ok && ok;
    if (--pending->left == 0 && pending->done) pending->done(pending->ok);
  };
  CallOptions options;
  options.noLoading = true;
  // A failed request has to reach the callback too; otherwise left would stay at 1 and done would
  // not run.
  options.failuresToDone = true;
  // The callback captures the client pointer and not this, so it does not depend on the host
  // object.
  Client* c = &client_;
  call<UinfoResult>(
      client_, "getUinfo", nullptr, client_.shellService().stayToken(), uinfoResult(),
      [c, one](const Reply<UinfoResult>& r) {
        if (r) c->gameUI().onLoadUinfo(r->uinfo);
        one(r.ok());
      },
      options);
  client_.inventory().getBag(one);
}

void ShellBattleHost::mainBattleFinish(double coins, double exp) {
  GameUI& g = client_.gameUI();
  // mainUI is null before the first screens are built and after leaving the game, and a battle
  // result arriving then is ignored.
  if (g.mainUI) g.mainUI->battleFinish(coins, exp);
}
void ShellBattleHost::setBattleRate(double rate) {
  GameUI& g = client_.gameUI();
  if (g.mainUI) g.mainUI->setBattleRate(rate);
}

// An arg of 0 stands for no argument, so a tab cannot be handed the number 0 this way; another
// value reaches its onShow as JSON.
void ShellBattleHost::switchTo(const std::string& tab, int arg) {
  if (arg == 0) {
    client_.gameUI().switchTo(tab);
  } else {
    client_.gameUI().switchTo(tab, util::Json(arg));
  }
}
std::string ShellBattleHost::currentTab() { return client_.gameUI().getCurUIName(); }
void ShellBattleHost::getPvp() { pvpUI(client_).getPvp(); }
void ShellBattleHost::getTowerInfo() { skyTower(client_).getTowerInfo(); }

void ShellBattleHost::openPvfResult(const util::Json& payload, const util::Json& fuid) {
  // The qualifier is needed: inside the class the plain name finds this two-argument member, not
  // the free function.
  game::openPvfResult(client_, payload, fuid);
}

void ShellBattleHost::setGuide(const std::string& key) { client_.gameUI().guide().setGuide(key); }
void ShellBattleHost::showGuide(const std::string& key) { client_.gameUI().guide().showGuide(key); }

// Returns a copy of the name, or an empty string when no partner is shown.
std::string ShellBattleHost::partnerName() {
  const PartnerRecord* p = partnerUI(client_).shownPartner();
  return p ? p->name : std::string();
}

}  // namespace game
