// Forging ("EquipRonglianDazao"): three tabs of offers that the host's
// furnace state holds, the smithy discount, the shared free refreshes and
// the daily free mythic crafts.
#include <fmt/format.h>
#include <fmt/printf.h>

#include "game/bag/bag_ui.h"
#include "game/bag/forge_dialogs.h"
#include "game/core/client.h"
#include "game/core/config.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/equip_detail.h"
#include "game/kit/help_pages.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {

// Binds the layout's widgets and handlers once. The handlers read btnType and forgeInfo when they
// are clicked, so a tab change or a new reply needs no rebinding.
void EquipRonglianDazao::onLoad() {
  for (int i = 0; i < 3; ++i) {
    tabs_[i] = child<::ui::Button>(fmt::format("btn_{}", i + 1));
    // i is captured by value and tabs count from 1, so btn_1 (i = 0) selects tab 1.
    onClick(tabs_[i], [this, i] { selectTab(i + 1); });
  }
  tabStrip_ = Tabs(client().layouts(), {tabs_[0], tabs_[1], tabs_[2]});
  itemFrame_ = child<::ui::ImageView>("item_img_item");
  equipFrame_ = child<::ui::ImageView>("item_img_equip");
  slot_ = child<::ui::Text>("lbl_type");
  badge_ = child<::ui::Widget>("Image_new");
  // The better-piece badge: the hint picture with the "new" animation.
  if (auto anim = createAnimation(*client_, "res/effects/new.plist", "res/effects/new.png", "new_%02d.png",
                                  10, 20, engine::Vec2{0.5f, 0.5f})) {
    // The position is in the badge's own coordinates, and with the 0.5 anchor half the size
    // centres the animation: a 40 by 20 badge puts it at (20, 10).
    engine::Size bs = badge_->getContentSize();
    anim->setPosition(bs.width / 2, bs.height / 2);
    badge_->addChild(anim);
  }
  detail_ = child<::ui::Widget>("pnl_equip_props");
  price_ = child<::ui::Text>("lbl_ronglian");
  sprite_ = child<::ui::Text>("lbl_sprite");
  times_ = child<::ui::Text>("lbl_times");
  onClick("btn_refresh", [this] { resetForge(); });
  onClick(
      "btn_dazao", [this] { doGetNewEquip(); }, "0");
  onClick("btn_help", [this] { showHelpPage(*client_, "helpDaZao", this); });
  // adopt() changes the host's state without redrawing the host, so its forge points are brought
  // up to date here, on the way out. parent is null until the first onShow(host).
  onClick("btn_close", [this] {
    close();
    if (parent) parent->refreshFrogePoint();
  });
}

// Works on a copy of the host's state, or on an empty ForgeInfo when the host has none yet. The
// host is kept by pointer and must outlive its use here.
void EquipRonglianDazao::onShow(ForgeHost& host) {
  parent = &host;
  forgeInfo = host.forgeInfo() ? *host.forgeInfo() : ForgeInfo{};
  // Set before the redraw, because price() and the choice of offer both depend on the tab.
  btnType = 1;
  onForgetInfo();
  bigBtnShow();
}

// Out-of-range tabs are pulled in, 0 to 1 and 5 to 3. bigBtnShow() relies on this: it subtracts 1
// and converts to an unsigned index, where a tab of 0 would wrap to a huge value.
void EquipRonglianDazao::selectTab(int tab) {
  btnType = std::clamp(tab, 1, 3);
  bigBtnShow();
  onForgetInfo();
}

void EquipRonglianDazao::bigBtnShow() { tabStrip_.select(static_cast<size_t>(btnType - 1)); }

// Tab 1 takes its base price from the furnace state, tabs 2 and 3 from constants. The smithy level
// applies whichever host opened the dialog. The result is only displayed here; the craft request
// does not carry it.
long long EquipRonglianDazao::price() const {
  int b = smithyLevel(*client_);
  if (btnType == 1) return smithyPrice(static_cast<long long>(forgeInfo.forgeneed), b);
  return smithyPrice(btnType == 2 ? kLegendaryForgePoints : kMythicForgePoints, b);
}

// Redraws everything below the tabs from forgeInfo and btnType. It runs at opening, on a tab
// change and after each adopted reply, so it must set or hide every widget that an earlier offer
// may have left visible.
void EquipRonglianDazao::onForgetInfo() {
  Client& c = *client_;
  const ConfigData& cfg = c.configData();
  const User& u = c.user();
  long long cost = price();
  long long points = static_cast<long long>(forgeInfo.forgepoint);
  price_->setString(fmt::sprintf("제작 필요 분해도：%d (현재 보유：%d)", cost, points));
  // Having exactly the price is enough: 500 points against a cost of 500 shows green.
  price_->setTextColor(cost <= points ? colors::Green : colors::Red);
  setVisible(sprite_, btnType == 3);
  // dz3 counts the mythic crafts already used. This is the same threshold as in doGetNewEquip(),
  // so the label and the confirmation have to change together.
  if (forgeInfo.dz3 < kFreeMythicCrafts)
    sprite_->setString(fmt::sprintf("금일 무료 신화 제작 ：%d 회", kFreeMythicCrafts - forgeInfo.dz3));
  else
    sprite_->setString(fmt::sprintf("소비：%d 젬", mythicCraftGems(forgeInfo.dz3)));
  // Cleared before any branch, since the item text and the piece's details share this panel and an
  // empty offer returns without filling it.
  detail_->removeAllChildren();
  resettime = forgeInfo.resettime;
  times_->setString(fmt::sprintf("금일 무료 갱신 횟수： %d", resettime));

  // Only the first tab can offer a plain item. It returns early because the rest of the method
  // deals with equipment.
  if (btnType == 1 && forgeInfo.type == "item") {
    setVisible(itemFrame_, true);
    setItemImg(c, *itemFrame_, forgeInfo.item, 1);
    setVisible(equipFrame_, false);
    setVisible(slot_, false);
    setVisible(badge_, false);
    const ItemRow* row = cfg.item(forgeInfo.item);
    createRichText(c, *detail_, {c.RTE(row ? row->desc : "", 25, colors::White)});
    return;
  }
  setVisible(itemFrame_, false);
  std::optional<EquipRecord> offer = btnType == 1   ? forgeInfo.equip
                                     : btnType == 2 ? forgeInfo.equip2
                                                    : forgeInfo.equip3;
  if (!offer) {
    setVisible(equipFrame_, false);
    setVisible(slot_, false);
    setVisible(badge_, false);
    return;
  }
  EquipRecord e = *offer;
  // Runs on the copy e, so whatever it changes stays out of forgeInfo and of the host's state.
  updateEquipInfo(cfg, e);
  setVisible(equipFrame_, true);
  setEquipImg(c, *equipFrame_, &e, false, "");
  setVisible(slot_, true);
  auto slotName = ConfigData::cfg_equip_etype.find(e.etype);
  slot_->setString(slotName == ConfigData::cfg_equip_etype.end() ? "" : slotName->second);
  // The badge needs a piece that fits the hero's job. It then shows if the slot is empty, or if
  // equipCompare prefers the offer to the worn piece.
  bool better = false;
  if (isJobFit(e, u.ujob)) {
    // Two lookups: slot to eid, then eid to record. A missing slot, an eid of 0 and an eid without
    // a record all leave cur null and count as an empty slot.
    auto worn = u.userEquip.find(e.etype);
    const EquipRecord* cur = nullptr;
    if (worn != u.userEquip.end() && worn->second != 0)
      if (auto it = u.userEquips.find(worn->second); it != u.userEquips.end()) cur = &it->second;
    better = !cur || equipCompare(cfg, e, *cur);
  }
  setVisible(badge_, better);
  EquipDetailOptions opt;
  opt.showGems = true;
  showEquipDetails(*detail_, cfg, u, e, opt, c.config().font);
}

// Stores a reply here and in the host, so that reopening the dialog starts from the new offers and
// not from the ones before the craft or refresh. Widgets are touched only while a layout exists.
void EquipRonglianDazao::adopt(const ForgeInfo& info) {
  forgeInfo = info;
  if (parent) parent->forgeInfo() = info;
  if (ui) onForgetInfo();
}

void EquipRonglianDazao::resetForge() {
  Client& c = *client_;
  // No question is asked while free refreshes remain, or when the state names no positive cost.
  if (resettime > 0 || forgeInfo.refreshcost <= 0) return sendRefresh(false);
  std::string text = fmt::format(
      "금일의 무료 갱신을 모두 사용하셨습니다.추가 갱신 시, {}젬을 소비합니다.계속 하시겠습니까？",
      shortestDecimal(forgeInfo.refreshcost));
  c.alertManager().yesno("팀 갱신", {c.RTE(text, 25, colors::White)}, [this] { sendRefresh(true); });
}

void EquipRonglianDazao::sendRefresh(bool paid) {
  Client& c = *client_;
  // Taken before the call, because adopt() replaces forgeInfo and its refreshcost; the amount
  // deducted must be the one the player confirmed.
  double cost = forgeInfo.refreshcost;
  bool normal = btnType == 1;
  // Tab 1 has its own request without parameters. Tabs 2 and 3 share another and send their
  // number, so tab 3 sends [3]. sendCraft() follows the same pattern.
  util::Json params = normal ? util::Json() : util::Json::array({btnType});
  call<ForgeInfo>(c, normal ? "resetForgenew" : "resetForgenew2", params, c.shellService().stayToken(),
                  forgeInfoReply(), [this, paid, cost](const Reply<ForgeInfo>& r) {
                    Client& c = *client_;
                    if (!r) return c.messageManager().show(r.text());
                    // The request is the same paid or free; the flag only decides whether the gems
                    // are deducted from the local inventory.
                    if (paid) {
                      c.inventory().addItem(2, util::Json(-cost));
                      c.messageManager().show("젬 -" + shortestDecimal(cost));
                    }
                    adopt(*r);
                  });
}

void EquipRonglianDazao::doGetNewEquip() {
  Client& c = *client_;
  // Zero gems means no question and no local deduction: tabs 1 and 2 always, tab 3 while free
  // mythic crafts remain.
  if (btnType != 3 || forgeInfo.dz3 < kFreeMythicCrafts) return sendCraft(0);
  long long gems = mythicCraftGems(forgeInfo.dz3);
  std::string text = fmt::format(
      "금일 무료 신화 제작 횟수를 전부 소진하였습니다.계속 제작 시, {}젬을 소비합니다.계속 하시겠습니까？",
      gems);
  c.alertManager().yesno("확 인", {c.RTE(text, 25, colors::White)}, [this, gems] { sendCraft(gems); });
}

void EquipRonglianDazao::sendCraft(long long gems) {
  Client& c = *client_;
  bool normal = btnType == 1;
  util::Json params = normal ? util::Json() : util::Json::array({btnType});
  call<Forged>(c, normal ? "dazaoForgeEquip" : "dazaoForgeEquip2", params, c.shellService().stayToken(),
               forgedReply(), [this, gems](const Reply<Forged>& r) {
                 Client& c = *client_;
                 MessageManager& mm = c.messageManager();
                 if (!r) {
                   mm.show(fmt::format("실패：{}", r.text()));
                   c.startup().playClickSound("main");
                   return;
                 }
                 // adopt() updates only this dialog's host. When that is the smithy, the furnace's
                 // own state is out of date as well, so it is marked for a new fetch.
                 furnace(c).setNeedRefresh();
                 adopt(r->info);
                 if (gems > 0) {
                   c.inventory().addItem(2, util::Json(static_cast<double>(-gems)));
                   mm.show(fmt::format("젬 -{}", gems));
                 }
                 // Then the gems and forge points as the server holds them, whatever this dialog priced.
                 c.shellService().loadUinfo();
                 const ConfigData& cfg = c.configData();
                 Inventory& bag = c.inventory();
                 // A craft yields either a piece of equipment or a single unit of an item, and the
                 // reply's optional equip tells which.
                 if (r->equip) {
                   mm.show(fmt::format("아이템：{} 획득", getEquipName(cfg, *r->equip)),
                           starToColor(r->equip->star));
                   bag.addEquipToBag(*r->equip, true);
                 } else {
                   bag.addItem(r->item, util::Json(1));
                   const ItemRow* row = cfg.item(r->item);
                   mm.show(fmt::format("아이템：{} 획득", row ? row->name : ""));
                 }
                 c.startup().playClickSound("newequip");
               });
}

}  // namespace game
