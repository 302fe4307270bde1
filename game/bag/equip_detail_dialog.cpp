/*
 * Runs the detail window of one piece of equipment: it draws the piece, decides which operation
 * buttons it gets, and carries out their presses. onLoad() measures the untouched layout once, and
 * onShow() works from those measurements, so earlier showings leave no trace in the sizes. The
 * window holds its own copy of the piece in equip, which the press handlers read and pass on.
 * Handlers that lead elsewhere close the window first and use the copy afterwards, so the object
 * has to outlive its closed window. Operations follow the same order: the lock check, then the
 * closing, then the next dialog.
 */
#include "game/bag/equip_detail_dialog.h"

#include <algorithm>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "game/bag/bag_ui.h"
#include "game/bag/equip_ops.h"
#include "game/bag/equip_ui.h"
#include "game/bag/forge_dialogs.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/equip_detail.h"
#include "game/kit/message_manager.h"
#include "game/kit/placeholders.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/widget.h"

namespace game {

namespace {
constexpr const char* kLocked = "잠금 장비는 조작할 수 없습니다.";
// The two numbers differ on purpose of the layout: a height of 550 gives no growth, while 600
// gives 600 - 460 = 140.
constexpr float kTallText = 550;  // above this the dialog grows with the text
constexpr float kTextRoom = 460;  // the growth is the text's height less this
// A key without an entry counts as 0, so a guide that was never recorded reads as not yet seen.
int seen(const User& u, const char* key) {
  auto it = u.guide.find(key);
  return it == u.guide.end() ? 0 : it->second;
}
}  // namespace

void EquipDetail::onLoad() {
  panel_ = child<::ui::Widget>("pnl_detail");
  background_ = child<::ui::Widget>("img_bg");
  props_ = child<::ui::Widget>("pnl_equip_props");
  icon_ = child<::ui::ImageView>("item_img");
  slotIcon_ = child<::ui::ImageView>("img_type");
  change_ = child<::ui::Button>("btn_change");
  sell_ = child<::ui::Button>("btn_sell");
  up_ = child<::ui::Button>("btn_up");
  enchant_ = child<::ui::Button>("btn_enchant");
  melt_ = child<::ui::Button>("btn_melt");
  xilian_ = child<::ui::Button>("btn_xilian");
  gem_ = child<::ui::Button>("btn_gem");
  absorb_ = child<::ui::Button>("btn_sq_up");
  inherit_ = child<::ui::Button>("btn_sq_pass");
  lock_ = child<::ui::Button>("btn_lock");
  guideClient_ = client_;
  // Both heights are taken before any growth. fitToText() adds to these stored values and not to
  // the current size, or a second tall text would grow the window twice.
  panelHeight_ = panel_->getContentSize().height;
  backgroundHeight_ = background_->getContentSize().height;
  baseY_.clear();
  // The close button is in this list although placeButtons() does not stack it: it still has to
  // move up with the rest when the window grows.
  for (::ui::Widget* w : {props_, static_cast<::ui::Widget*>(icon_), static_cast<::ui::Widget*>(slotIcon_),
                          static_cast<::ui::Widget*>(change_), static_cast<::ui::Widget*>(sell_),
                          static_cast<::ui::Widget*>(up_), static_cast<::ui::Widget*>(enchant_),
                          static_cast<::ui::Widget*>(melt_), static_cast<::ui::Widget*>(xilian_),
                          static_cast<::ui::Widget*>(gem_), static_cast<::ui::Widget*>(absorb_),
                          static_cast<::ui::Widget*>(inherit_), static_cast<::ui::Widget*>(lock_),
                          child<::ui::Widget>("btn_close")})
    baseY_[w] = w->getPositionY();
  // The operation buttons stack from the first one's place down, without gaps.
  buttonTop_ = change_->getPositionY();
  // Y runs upwards, so the step is positive when the sell button lies below the change button:
  // places 500 and 430 give a step of 70.
  buttonStep_ = change_->getPositionY() - sell_->getPositionY();

  onClick(change_, [this] { change(); });
  onClick(
      sell_, [this] { sellOrTakeOff(); }, "0");  // the sale and the take-off play their own sounds
  onClick(up_, [this] { openOperation("EquipQianghua"); });
  onClick(enchant_, [this] { enchant(); });
  onClick(melt_, [this] { melt(); });
  onClick(xilian_, [this] { openOperation("EquipXilian"); });
  onClick(gem_, [this] { openOperation("GemEmbed"); });
  onClick(absorb_, [this] { absorb(); });
  onClick(inherit_, [this] { inherit(); });
  onClick(lock_, [this] { toggleLock(); });
  onClick("btn_close", [this] { closeHub(); });
  // The root takes taps beside the panel as a wish to close. The empty handler on the panel below
  // keeps taps on the dialog's body from doing the same.
  onClick(ui.get(), [this] { closeHub(); });
  onClick(
      panel_, [] {}, "0");  // a tap inside the dialog is not one on the background
}

// Answers just the two keys that onShow() sets icons for. Before the layout is loaded the button
// pointers are still null, hence the check of ui first.
engine::Node* EquipDetail::guideButton(const std::string& key) {
  if (!ui) return nullptr;
  if (key == "enchant") return enchant_;
  if (key == "melt") return melt_;
  return nullptr;
}

// The steps depend on each other: visibility is settled first, placeButtons() stacks what is
// visible, the text is then drawn and measured, and fitToText() moves everything by the measured
// height.
void EquipDetail::onShow(const EquipRecord& record, const std::map<int, EquipRecord>* ownerSlots,
                         int ownerClass) {
  equip = record;
  // A piece that did not come through the bag (another player's) gets its derived fields here.
  updateEquipInfo(client_->configData(), equip);
  // Callbacks attached before this call are lost, so an opener sets them after showing the dialog.
  doSetEquipLock = nullptr;
  doSetEquipCallback = nullptr;
  // The slots pointer alone decides the mode; ownerClass has no say in it and is used only in the
  // branch for another player's piece.
  readOnly = ownerSlots != nullptr;
  Client& c = *client_;
  const User& u = c.user();
  const ConfigData& cfg = c.configData();
  EquipDetailOptions opt;
  opt.showGems = true;
  opt.gemsInline = false;
  opt.showSet = 1;
  if (!readOnly) {
    setVisible(*change_, isEquiped(equip));
    sell_->setTitleText(isEquiped(equip) ? "해제" : "판 매");
    for (::ui::Button* b : {sell_, up_, lock_}) setVisible(*b, true);
    // The enchant button depends on the player's level, whereas the melt, xilian and gem buttons
    // depend on the piece's own level, the first two also on its stars.
    setVisible(*enchant_, u.ulv >= 30);
    // Exactly 4 stars are asked for, not at least 4. melt() repeats this condition, so the two
    // must be changed together.
    setVisible(*melt_, equip.lv >= 30 && equip.star == 4);
    setVisible(*xilian_, equip.star >= 2 && equip.lv >= 10);
    setVisible(*gem_, equip.lv >= 10);
    setVisible(*absorb_, !isSuitEquip(equip));
    setVisible(*inherit_, !isSuitEquip(equip));
    // Only the hero's worn mythic pieces show their whole-body lines.
    if (equip.euser == 1) opt.wholeBody = getEquipMinUpLv(u);
  } else {
    for (::ui::Button* b : {change_, sell_, up_, enchant_, melt_, xilian_, gem_, absorb_, inherit_, lock_})
      setVisible(*b, false);
    opt.wholeBody = getEquipMinUpLvPvp(*ownerSlots);
    // Set on the dialog's copy before showEquipDetails() receives it; the caller's record stays as
    // it was.
    equip.senior = ownerClass;
    opt.otherSet = ownerSlots;
  }
  // Has to come after the visibility choices above, which it reads, and before fitToText(), which
  // places the buttons from the baseY_ values written here.
  placeButtons();
  engine::Size text = showEquipDetails(*props_, cfg, u, equip, opt, c.config().font);
  textHeight = text.height;
  // A guide icon appears when the feature is open and its guide count is still below 1. Otherwise
  // it is removed, because the same buttons may carry an icon from an earlier showing.
  if (!readOnly) {
    if (u.ulv >= 30 && seen(u, "enchant") < 1)
      setGuideIcon("enchant");
    else
      removeGuideIcon("enchant");
    if (equip.lv >= 30 && equip.star == 4 && seen(u, "melt") < 1)
      setGuideIcon("melt");
    else
      removeGuideIcon("melt");
  } else {
    removeGuideIcon("enchant");
    removeGuideIcon("melt");
  }
  setEquipImg(c, *icon_, &equip, false, "");
  slotIcon_->loadTexture(fmt::sprintf("res/ui/icon/title_%02d.png", equip.etype));
  fitToText(text.height);
  showLockButton();
  // Restoring comes first, so that a close button hidden for a previous piece returns even when
  // this showing follows without a closing in between.
  showHostClose();
  if (readOnly) hideHostClose();
}

// The host's button is restored through its own weak pointer before the base class closes the
// window, so this does not depend on ui still being attached.
void EquipDetail::onClose() {
  showHostClose();
  DialogBase::onClose();
}

// Looks through the siblings of this window and hides the first visible close button, which may be
// the sibling itself or lie deeper inside it. Without a parent or a match nothing is hidden and
// hostClose_ stays empty.
void EquipDetail::hideHostClose() {
  engine::Node* host = ui ? ui->getParent() : nullptr;
  if (!host) return;
  for (const engine::Node::Ptr& n : host->getChildren()) {
    if (n == ui) continue;
    engine::Node* close = n->getName() == "btn_close" ? n.get() : ::ui::find(n.get(), "btn_close");
    if (!close || !close->isVisible()) continue;
    close->setVisible(false);
    // Held weakly, so the host can be destroyed while this window is open; showHostClose() then
    // finds nothing to restore.
    hostClose_ = close->shared_from_this();
    return;
  }
}

void EquipDetail::showHostClose() {
  if (auto close = hostClose_.lock()) close->setVisible(true);
  hostClose_.reset();
}

// Hidden buttons take no room. With a top of 500 and a step of 70, a hidden change button lets the
// sell button take 500 and the next visible one 430. Only baseY_ is written here; fitToText() does
// the moving.
void EquipDetail::placeButtons() {
  float y = buttonTop_;
  for (::ui::Button* b : {change_, sell_, up_, enchant_, melt_, xilian_, gem_, absorb_, inherit_, lock_}) {
    if (!b->isVisible()) continue;
    baseY_[b] = y;
    y -= buttonStep_;
  }
}

// A text of 600 gives d = 140, so a panel of 680 becomes 820 and the recorded widgets rise by 140.
// A shorter text gives d = 0, which also puts everything back after a tall one.
void EquipDetail::fitToText(float h) {
  float d = h > kTallText ? h - kTextRoom : 0;
  panel_->setContentSize({panel_->getContentSize().width, panelHeight_ + d});
  background_->setContentSize({background_->getContentSize().width, backgroundHeight_ + d});
  for (const auto& [w, y] : baseY_) w->setPositionY(y + d);
}

// The title names what a press will do, not the present state: a locked piece offers the
// unlocking.
void EquipDetail::showLockButton() {
  bool locked = equip.lock == 1;
  lock_->setTitleText(locked ? "장비 오픈" : "장비 잠금");
  lock_->loadTextureNormal(locked ? "res/ui/button/btn_102.png" : "res/ui/button/btn_104.png");
}

// Returns true when the caller has to stop, after telling the player why. It judges the dialog's
// copy, which toggleLock() keeps in step with the reply.
bool EquipDetail::refusedWhenLocked() {
  if (!isLocked(equip)) return false;
  client_->messageManager().show(kLocked);
  return true;
}

// The callback receives the copy with its current lock state, so the opener can take over a lock
// that was changed here.
void EquipDetail::closeHub() {
  client_->dialogManager().closeDialog(*this);
  if (doSetEquipLock) doSetEquipLock(equip);
}

void EquipDetail::change() {
  client_->dialogManager().closeDialog(*this);
  if (doSetEquipCallback) doSetEquipCallback(equip);
}

// A refusal leaves this window open, since the lock is checked before the closing.
void EquipDetail::openOperation(const std::string& dialog) {
  if (refusedWhenLocked()) return;
  DialogManager& dm = client_->dialogManager();
  dm.closeDialog(*this);
  // The operations built so far take the piece itself; the others are stand-ins that show its record.
  if (dynamic_cast<EquipOpDialog*>(&dm.module(dialog)))
    dm.showDialog<EquipOpDialog>(dialog, equip);
  else
    dm.showDialog<PlaceholderDialog>(dialog, equip.toJson());
}

void EquipDetail::enchant() {
  if (client_->user().ulv < 30) {
    client_->messageManager().show("인챈트 기능 30레벨 오픈");
    return;
  }
  // While the guide icon is on the button, a press removes it and starts the guide; the operation
  // opens on a later press.
  if (checkGuideIcon("enchant")) {
    removeGuideIcon("enchant");
    client_->shellService().guide().showGuide("enchant");
    return;
  }
  openOperation("EquipEnchant");
}

// Follows the same course as enchant(), with the condition on the piece in place of the player's
// level.
void EquipDetail::melt() {
  if (!(equip.lv >= 30 && equip.star == 4)) {
    client_->messageManager().show("30레벨 이상 주황장비 단련 개방");
    return;
  }
  if (checkGuideIcon("melt")) {
    removeGuideIcon("melt");
    client_->shellService().guide().showGuide("melt");
    return;
  }
  openOperation("EquipMelt");
}

// The button is shown for pieces outside a suit whether or not they qualify, so the requirement is
// explained here on a press. The window closes only once both checks have passed.
void EquipDetail::absorb() {
  if (refusedWhenLocked()) return;
  if (!isAdvEquip(equip)) {
    client_->messageManager().show("신화끼리만 다른 신화로 흡수 가능!");
    return;
  }
  client_->dialogManager().closeDialog(*this);
  client_->dialogManager().showDialog<EquipTunshi>("EquipTunshi", equip);
}

void EquipDetail::inherit() {
  if (refusedWhenLocked()) return;
  if (!isAdvEquip(equip)) {
    client_->messageManager().show("신화만 계승 가능!");
    return;
  }
  client_->dialogManager().closeDialog(*this);
  client_->dialogManager().showDialog<EquipChuancheng>("EquipChuancheng", equip);
}

void EquipDetail::sellOrTakeOff() {
  Client& c = *client_;
  // Carries just the slot number with a piece id of 0, which stands for emptying that slot in the
  // doEquip() calls below.
  EquipRecord off;
  off.eid = 0;
  off.etype = equip.etype;
  if (isEquipedByPartner(equip)) {
    if (PartnerView* partners = partnerView(c)) partners->doEquip(off, true);
  } else if (isEquiped(equip)) {
    equipUI(c).doEquip(off, true);
    // The piece may suit the fighting partner better than what it wears.
    int slot = equip.etype;
    PartnerView* partners = partnerView(c);
    // The tip is considered for these four slots alone, and only while a partner is shown.
    if (partners && (slot == 1 || slot == 2 || slot == 5 || slot == 7) && partners->shownPartner()) {
      std::optional<int> job = partners->getCurpartnerJob();
      const PartnerRecord* p = partners->shownPartner();
      const User& u = c.user();
      // Stays null when the partner has no slots recorded, the slot is missing or 0, or the piece
      // is not among the player's. A piece that fits the partner's job is then recommended without
      // a comparison.
      const EquipRecord* cur = nullptr;
      if (auto ps = u.userPartnerEquip.find(p->partnerid); ps != u.userPartnerEquip.end())
        if (auto s = ps->second.find(slot); s != ps->second.end() && s->second != 0)
          if (auto it = u.userEquips.find(s->second); it != u.userEquips.end()) cur = &it->second;
      if (job && isJobFit(equip, *job) && (!cur || partners->partnerEquipCompare(equip, *cur)))
        partners->showPartnerNewEquipTips(slot);
    }
  } else {
    if (refusedWhenLocked()) return;
    c.startup().playClickSound("coin");
    c.dialogManager().closeDialog(*this);
    // The sale may wait for an answer, and by then equip can hold another piece; the handler
    // therefore keeps its own copy.
    EquipRecord piece = equip;
    // Four-star pieces need a confirmation, the others are sold at once.
    if (piece.star == 4) {
      c.alertManager().yesno("판 매", {c.RTE("정말 전설 장비를 판매하시겠습니까？", 25, colors::White)},
                             [&c, piece] { c.inventory().doSellEquip(piece); });
    } else {
      c.inventory().doSellEquip(piece);
    }
    return;
  }
  // Taking off ignores the lock.
  c.startup().playClickSound("changequip");
  c.dialogManager().closeDialog(*this);
}

// The request names only the piece; the new state is whatever the reply says, so nothing is
// flipped locally in advance.
void EquipDetail::toggleLock() {
  long long eid = equip.eid;
  std::weak_ptr<const void> owner = client_->shellService().stayToken();
  call<LockState>(*client_, "lockEquip", util::Json::array({eid}), owner, lockEquipReply(),
                  [this, eid](const Reply<LockState>& r) {
                    if (!r) {
                      client_->messageManager().show(r.text());
                      return;
                    }
                    client_->messageManager().show(r->message);
                    // The stored piece is the one every screen shows.
                    auto& equips = client_->user().userEquips;
                    // Searched again by id when the reply arrives, because the piece may have left
                    // the player's store in the meantime.
                    if (auto it = equips.find(eid); it != equips.end()) it->second.lock = r->lock;
                    if (equip.eid != eid) return;  // the hub shows another piece by now
                    equip.lock = r->lock;
                    // The data is already up to date here; without a window there is just nothing
                    // to redraw.
                    if (!ui) return;
                    setEquipImg(*client_, *icon_, &equip, false, "");
                    showLockButton();
                  });
}

}  // namespace game
