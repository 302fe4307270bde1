// The arena tab and the competition hub.
#include "game/arena/arena_dialogs.h"
#include "game/arena/arena_rows.h"
#include "game/arena/arena_screens.h"
#include "game/battle/battle_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/core/timers.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/quality.h"
#include "game/data/time_format.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

namespace {
// Runs the arena tab and the hub whose doors lead to the arena, the cross-server contest and the
// team battle. PvpUI takes its opponents and waiting time from the server, and a one-second tick
// counts pkleft down and decides whether the buy button skips the wait or buys an attempt. A
// challenge needs the wait to be over and an attempt left, then hands the opponent to the battle
// tab. PvpEntry stores the hub reply in apply, and tap uses the stored state to open a door or
// explain the refusal.
constexpr engine::Color3 kWaitRed = colors::Red;
constexpr engine::Color3 kPvpWhite = colors::White;
}  // namespace

// ------------------------------------------------------------------ the arena

void PvpUI::onLoad() {
  info_ = child<ui::Text>("lbl_info");
  status_ = child<ui::Text>("lbl_status");
  buy_ = child<ui::Button>("btn_pvp_buy");
  head_ = child<ui::ImageView>("img_head");
  list_ = child<ui::ListView>("list_pvp");
  list_->setItemsMargin(5);
  list_->setTouchEnabled(false);
  // The row layout is loaded once and kept as a template; refreshUI clones it for each opponent.
  if (!row_) row_ = client().layouts().load("res/ui/pvp_item.json");
  // Hidden until getMyPktime answers, because only then is it known whether the button should
  // offer a skip or a purchase.
  buy_->setVisible(false);
  onClick("btn_refresh", [this] { getPvp(); });
  onClick("btn_rank", [this] { client().dialogManager().showDialog<PvpRank>("PvpRank", util::Json("pvp")); });
  onClick("btn_shop", [this] { client().dialogManager().showDialog("HonorShop"); });
  onClick(buy_, [this] { pressBuy(); });
  status_->setString("");
  client().scheduler().scheduleNode(
      *ui, [this] { tick(); }, 1);
  getPvp();
}

// Runs once a second and sets the button title and btn_type together, 1 for skipping the wait and
// 2 for buying an attempt, since pressBuy acts on btn_type. With pkleft at 2 it shows 1, then 0,
// and the next tick switches to the remaining attempts.
void PvpUI::tick() {
  if (!ui) return;
  if (pkleft > 0) {
    pkleft -= 1;
    status_->setString("대기 시간 ：" + timeFormat(pkleft));
    status_->setTextColor(kWaitRed);
    buy_->setTitleText("대기시간 스킵");
    btn_type = 1;
  } else {
    status_->setString("금일 잔여 도전 횟수： " + std::to_string(client().user().pvp));
    status_->setTextColor(kPvpWhite);
    buy_->setTitleText("구매");
    btn_type = 2;
  }
}

void PvpUI::onLeaveGame() {
  pvpInfo.reset();
  // A wait of 300 seconds stands until a server reply replaces it; while it is above 0,
  // challenge() refuses to start a fight.
  pkleft = 300;
  btn_type = 2;
}

void PvpUI::onShow(const util::Json*) {
  call<PkTime>(client(), "getMyPktime", nullptr, client().shellService().stayToken(), pkTimeReply(),
               [this](const Reply<PkTime>& r) {
                 if (!r || !ui) return;  // its failures are silent
                 pkleft = r->pkleft;
                 buy_->setVisible(true);
                 buy_->setTitleText(pkleft > 0 ? "대기시간 스킵" : "구매");
               });
  // Drawn at once from the last getpvp reply, without waiting for the call above; before the first
  // reply the line is blank.
  drawOwnLine();
}

void PvpUI::getPvp() {
  call<PvpReply>(client(), "getpvp", nullptr, client().shellService().stayToken(), pvpReply(),
                 [this](const Reply<PvpReply>& r) {
                   if (!r) return client().messageManager().show(r.text());
                   const User& u = client().user();
                   pvpInfo = *r;
                   // Anything but an array becomes an empty one, so refreshUI can loop over it and
                   // simply shows no rows. The data is stored before the ui check, so it is kept
                   // even if the tab's widgets are gone.
                   client().user().userPvpList = r->opponents.is_array() ? r->opponents : util::Json::array();
                   pkleft = util::toNumber(util::field(r->my, "pkleft"));
                   if (!ui) return;
                   const std::string pic = getUserHeadImg(u.ujob, u.usex, u.senior);
                   if (!pic.empty()) head_->loadTexture(pic);
                   drawOwnLine();
                   refreshUI();
                 });
}

// Joins two sources: level, name and power come from the local user, rank and rank reward from the
// last getpvp reply.
std::string PvpUI::ownLine() const {
  if (!pvpInfo) return "";
  const User& u = client().user();
  const util::Json& my = pvpInfo->my;
  return "  Lv." + std::to_string(u.ulv) + " " + u.uname + "\n" +
         " 순위:" + util::numText(util::toNumber(util::field(my, "index"))) +
         " 전투력:" + util::numText(u.zhanli) + "\n" + " 순위보상：" +
         awardsText(client().configData(), util::field(my, "awards"), AwardForm::BlankBefore);
}

void PvpUI::drawOwnLine() {
  if (info_) info_->setString(ownLine());
}

void PvpUI::refreshUI() {
  if (!ui) return;
  // The list is rebuilt from the start on each refresh, otherwise the new rows would be added
  // below the old ones.
  list_->removeAllItems();
  for (const auto& o : client().user().userPvpList) {
    auto row = row_->clone();
    setItemInfo(*row, o);
    list_->pushBackCustomItem(row);
  }
}

void PvpUI::setItemInfo(ui::Widget& row, const util::Json& o) {
  drawPlayerRow(client(), row, o);
  // The handlers capture their own copy of the opponent, so they stay valid after userPvpList has
  // been replaced.
  onClick(ui::child<ui::ImageView>(&row, "img_head"), [this, o] { openPlayerCard(client(), o); });
  ui::child<ui::Text>(&row, "lbl_text")
      ->setString(rowName(o) + "\n" + " 순위:" + util::numText(util::toNumber(util::field(o, "index"))) +
                  " 전투력:" + util::numText(util::toNumber(util::field(o, "zhanli"))) + "\n" + "순위보상：" +
                  awardsText(client().configData(), util::field(o, "awards"), AwardForm::BlankBefore));
  auto* pk = ui::child<ui::Button>(&row, "btn_pk");
  pk->setVisible(true);
  onClick(pk, [this, o] { challenge(o); });
}

// Checks the wait first, then the attempts. With none left it offers a purchase and passes the
// opponent along, so the fight can start as soon as the purchase succeeds.
void PvpUI::challenge(const util::Json& o) {
  if (pkleft > 0) return client().messageManager().show("도전 시간 대기");
  if (client().user().pvp > 0) {
    client().shellService().switchTo("battleUI");
    battleUI(client()).addPvpBattle(o);
    return;
  }
  doBuyPvp(&o);
}

void PvpUI::doBuyPvp(const util::Json* opponent) {
  // Copied because the confirmation and the server reply come later, when the caller's pointer may
  // no longer be valid. A null value means a plain purchase with no fight after it.
  util::Json foe = opponent ? *opponent : util::Json();
  client().alertManager().yesno(
      "구매도전 횟수", {client().RTE("도전 횟수 1회 구매 시, 50젬 소비", 25, kPvpWhite)}, [this, foe] {
        call<BoughtPvp>(
            client(), "buyPvp", nullptr, client().shellService().stayToken(), buyPvpReply(),
            [this, foe](const Reply<BoughtPvp>& r) {
              if (!r) return client().messageManager().show(r.text());
              // The reply's user data is taken in first, because the status line below reads the
              // attempt count from the user.
              client().shellService().onLoadUinfo(r->uinfo);
              if (status_) status_->setString("금일 잔여 도전 횟수： " + std::to_string(client().user().pvp));
              if (!foe.is_null()) {
                client().shellService().switchTo("battleUI");
                battleUI(client()).addPvpBattle(foe);
              }
            });
      });
}

void PvpUI::pressBuy() {
  if (btn_type == 2) return doBuyPvp(nullptr);
  client().alertManager().yesno(
      "대기시간 스킵", {client().RTE("50젬을 소비하여 아레나 대기시간을 스킵하시겠습니까?", 25, kPvpWhite)},
      [this] {
        // Type and title change before the server answers. If the call fails, pkleft is still
        // above 0 and the next tick restores the skip state; on success pkleft becomes 0 and the
        // tick goes on to show the attempts.
        btn_type = 2;
        call<Done>(client(), "cleanMyPktime", nullptr, client().shellService().stayToken(), doneResult(),
                   [this](const Reply<Done>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     pkleft = 0;
                   });
        buy_->setTitleText("구매");
      });
}

// ------------------------------------------------------------------ the hub

void PvpEntry::onLoad() {
  guideClient_ = &client();
  cross_ = child("btn_cross");
  cbText_ = child<ui::Text>("lbl_cross");
  arenaText_ = child<ui::Text>("lbl_arena");
  gvgText_ = child<ui::Text>("lbl_gvg");
  onClick("btn_arena", [this] { tap("btn_arena"); });
  onClick(cross_, [this] { tap("btn_cross"); });
  onClick("btn_gvg", [this] { tap("btn_gvg"); });
  for (const char* b : {"btn_close", "btn_close1"}) onClick(b, [this] { close(); });
}

// Gives the node for a guide icon: only "crossBattle" has one here, and only while the widgets
// exist.
engine::Node* PvpEntry::guideButton(const std::string& key) {
  return key == "crossBattle" && ui ? cross_ : nullptr;
}

void PvpEntry::onShow() {
  const User& u = client().user();
  auto g = u.guide.find("crossBattle");
  // The icon needs level 30 and a guide entry still below 1; a player without that entry gets
  // none.
  if (u.ulv >= 30 && g != u.guide.end() && g->second < 1) setGuideIcon("crossBattle");
  call<PvpHub>(client(), "getPvpNew", util::Json::array(), client().shellService().stayToken(), pvpHubReply(),
               [this](const Reply<PvpHub>& r) {
                 if (!r) return client().messageManager().show(r.text());
                 apply(*r);
               });
}

void PvpEntry::apply(const PvpHub& hub) {
  const User& u = client().user();
  // Code 1 means the contest is open: its data is kept for the tab and cbType becomes 1. With any
  // other code cbType is 2 and the server's message is kept for tap to show.
  if (hub.code == 1) {
    const long long index = util::toInt(util::field(hub.cbInfo, "index"));
    const util::Json& rank = util::field(hub.cbInfo, "rank");
    const double left = util::toNumber(util::field(hub.cbInfo, "seasonts")) - client().serverNow();
    if (ui)
      cbText_->setString("순위 " + (index ? std::to_string(index) : std::string("순위에 없음")) +
                         "\n아레나 등급 보상 " +
                         (rank.is_null() ? std::string("2000") : util::numText(util::toNumber(rank))) +
                         "\n이번 시즌 종료까지 " + timeFormatDay(left));
    active = static_cast<int>(util::toInt(util::field(hub.cbInfo, "active")));
    cb_info = hub.cbInfo;
    cbType = 1;
  } else {
    cbType = 2;
    cbMsg = hub.cbMsg;
  }
  if (!ui) return;
  const long long index = util::toInt(util::field(hub.my, "index"));
  arenaText_->setString(
      "순위 " + (index ? std::to_string(index) : std::string("없음")) + "\n전투력 " +
      util::numText(u.zhanli) + "\n 보상 " +
      awardsText(client().configData(), util::field(hub.my, "awards"), AwardForm::BlankAfter));
  gvgText_->setString("리더 보상 :\n보석 주머니, 대량의 금전\n팀원 보상 :\n대량의 금화");
}

void PvpEntry::tap(const std::string& door) {
  const User& u = client().user();
  MessageManager& mm = client().messageManager();
  ShellService& shell = client().shellService();
  if (door == "btn_arena") {
    // The limit itself is enough: 999 is refused, 1000 gets in. The team battle door works the
    // same way at 1500.
    if (u.zhanli < 1000) return mm.show("전투력 +1000 아레나 오픈");
    shell.switchTo("pvpUI");
    close();
  } else if (door == "btn_cross") {
    // The guide is removed and shown before the entry checks, so the first tap uses it up even if
    // the door then refuses.
    if (checkGuideIcon("crossBattle")) {
      removeGuideIcon("crossBattle");
      shell.guide().showGuide("crossBattle");
    }
    if (cbType == 2) return mm.show(cbMsg);
    if (u.senior == 0) return mm.show("승급 성공 후 서버대전 진입 가능");
    // The tab gets the address of this dialog's member, so close() has to come after the switch.
    shell.switchTo("CrossBattleUI", &cb_info);
    close();
  } else if (door == "btn_gvg") {
    if (u.zhanli < 1500) return mm.show("전투력 +1500 팀대전 오픈 ");
    shell.switchTo("gvgUI");
    close();
  }
}

}  // namespace game
