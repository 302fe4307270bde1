// The two operations on one mythic piece: absorbing ("EquipTunshi") feeds
// up to six mythic pieces into a target for gold; inheritance
// ("EquipChuancheng") moves a mythic property onto another piece of the slot.
#include <algorithm>

#include <fmt/format.h>
#include <fmt/printf.h>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "game/bag/bag_select.h"
#include "game/bag/bag_ui.h"
#include "game/bag/forge_dialogs.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/help_pages.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "ui/image_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace game {

namespace {

// The gold formulas take the level of the configured model; the record's own level stands in when
// the model is unknown.
int modelLevel(const ConfigData& cfg, const EquipRecord& e) {
  const EquipModel* m = cfg.equip(e.ceid);
  return m ? m->lv : e.lv;
}

// The piece's mythic properties at its mythic level, one a line.
std::string mythicLines(const ConfigData& cfg, const EquipRecord& e) {
  // The value grows linearly with the mythic level: an nvalue of 5 at level 12 is shown as 60. An
  // unknown property counts as 0.
  auto line = [&](int pid) {
    const EquipPropEntry* p = cfg.prop(pid);
    return getPropStr(cfg, pid, (p ? p->nvalue : 0) * e.advlv);
  };
  std::string text = line(e.advFirstId());
  if (isAdv2Equip(e)) text += "\n" + line(e.advSecondId());
  return text;
}

// The guild skill line that cuts the inheritance price.
constexpr int kInheritSkillLine = 2;

}  // namespace

// ---------------------------------------------------------------- absorbing

void EquipTunshi::onLoad() {
  main_ = child<::ui::ImageView>("item_img_main");
  for (int i = 0; i < 6; ++i) {
    frames_[i] = child<::ui::ImageView>(fmt::format("item_img_{}", i + 1));
    // Any input frame leads to the manual selection, which replaces this dialog. No callback is
    // passed here, unlike for the automatic choice.
    onClick(frames_[i], [this] {
      close();
      bagSelect(*client_).doOpenTunshi(equip);
    });
  }
  coin_ = child<::ui::Text>("lbl_coin");
  lv_ = child<::ui::Text>("lbl_lv");
  exp_ = child<::ui::Text>("lbl_exp");
  bar_ = child<::ui::LoadingBar>("expbar");
  adv_ = child<::ui::Text>("lbl_adv");
  // The dialog stays open during the automatic choice. The target is copied into the callback, so
  // the returned list is shown with the piece it was asked for, even if the member changes
  // meanwhile.
  onClick("btn_auto_select", [this] {
    EquipRecord target = equip;
    bagSelect(*client_).doOpenTunshi(
        target, [this, target](const std::vector<EquipRecord>& list) { onShow(target, list); });
  });
  onClick(
      "btn_do", [this] { pressAbsorb(); }, "0");
  onClick("btn_help", [this] { showHelpPage(*client_, "helpTunshi", this); });
  onClick("btn_close", [this] { closeDialog(); });
}

// Used when the player leaves by the close button. The input frames call close directly because
// they open the selection themselves.
void EquipTunshi::closeDialog() {
  close();
  bagSelect(*client_).refreshSelectedListE();
}

// A missing list means that nothing has been chosen yet, which is also the state after a
// successful absorption. The dialog works on its own copies of the target and the inputs.
void EquipTunshi::onShow(const EquipRecord& target, std::optional<std::vector<EquipRecord>> inputs) {
  equip = target;
  equips = std::move(inputs);
  // The dialog has six input frames. Of nine pieces the first six are kept, and the same shortened
  // list is drawn, priced and sent.
  if (equips && equips->size() > 6) equips->resize(6);
  draw();
}

// Redraws everything from the target and the inputs, and works out the gain and the cost again, so
// neither can lag behind the selection.
void EquipTunshi::draw() {
  Client& c = *client_;
  const ConfigData& cfg = c.configData();
  setEquipImg(c, *main_, &equip, false, "tunshi");
  for (int i = 0; i < 6; ++i) {
    // Frames past the end of the list get a null piece and the flag that goes with an empty frame.
    const EquipRecord* piece = equips && i < static_cast<int>(equips->size()) ? &(*equips)[i] : nullptr;
    setEquipImg(c, *frames_[i], piece, piece == nullptr, "tunshi");
  }
  if (!equips) {
    setVisible(coin_, false);
    expGain = coinCost = 0;
  } else {
    // The order matters: the gold cost is derived from the experience gained and the target's
    // model level.
    expGain = absorbExpGain(*equips);
    coinCost = absorbGold(expGain, modelLevel(cfg, equip));
    double gold = c.user().ucoin;
    setVisible(coin_, true);
    coin_->setString(fmt::sprintf("필요 금화：%d (현재 보유 %d)", coinCost, static_cast<long long>(gold)));
    // Red only when the gold falls short of the cost.
    coin_->setTextColor(gold >= static_cast<double>(coinCost) ? colors::Green : colors::Red);
  }
  lv_->setString(fmt::sprintf("신화 등급：Lv %d", equip.advlv));
  // The record holds total experience, while the dialog shows progress within the level. With
  // bounds 300 and 500 and a total of 350 the text is 50/200 and the bar stands at 25 percent.
  ExpBounds b = mythicExpBounds(equip.advlv, isAdv2Equip(equip));
  long long exp = static_cast<long long>(equip.advexp);
  // Equal bounds would make the bar's division a division by zero, so the divisor is at least 1.
  // The text still prints the true difference.
  long long span = std::max(1LL, b.upper - b.lower);
  exp_->setString(fmt::sprintf("경험치：%d/%d", exp - b.lower, b.upper - b.lower));
  // Experience outside the level's bounds leaves the bar empty or full instead of giving it a
  // percentage out of range.
  bar_->setPercent(static_cast<float>(std::clamp(double(exp - b.lower) / double(span) * 100, 0.0, 100.0)));
  adv_->setString(mythicLines(cfg, equip));
}

// A dual mythic piece among the inputs would be used up with the others, so one is enough to ask
// first. Single mythic inputs go straight to doTunshi.
void EquipTunshi::pressAbsorb() {
  Client& c = *client_;
  if (!equips) return c.messageManager().show("흡수할 신화 장비를 선택해주세요.");
  bool dual =
      std::any_of(equips->begin(), equips->end(), [](const EquipRecord& e) { return isAdv2Equip(e); });
  if (!dual) return doTunshi();
  c.alertManager().yesno(
      "도움말", {c.RTE("흡수할 장비 중 듀얼 신화 장비가 있습니다. 계속 하시겠습니까?", 25, colors::White)},
      [this] { doTunshi(); });
}

void EquipTunshi::doTunshi() {
  Client& c = *client_;
  // Tested again because the confirmation may call this later, and a reply that arrived in between
  // resets the inputs through onShow.
  if (!equips) return c.messageManager().show("흡수할 신화 장비를 선택해주세요.");
  // The pieces sent are kept with the request. The reply then removes exactly these from the bag,
  // whatever is selected by that time.
  std::vector<EquipRecord> inputs = *equips;
  call<Absorbed>(c, "upAdvp", util::Json::array({equip.eid, equipToString(inputs)}),
                 c.shellService().stayToken(), absorbReply(), [this, inputs](const Reply<Absorbed>& r) {
                   Client& c = *client_;
                   // On failure the bag and the selection stay as they were, so the player can try
                   // again.
                   if (!r) {
                     c.messageManager().show(fmt::format("흡수 실패：{}", r.text()));
                     c.startup().playClickSound("main");
                     return;
                   }
                   long long stones = static_cast<long long>(r->stones);
                   if (stones > 0) c.messageManager().show(fmt::sprintf("흡수 성공！강화석*%d 획득", stones));
                   Inventory& bag = c.inventory();
                   for (const EquipRecord& e : inputs) bag.removeEquipFromBag(e.eid);
                   c.startup().playClickSound("consolidate");
                   // Stored before the lookup below, which reads the target back from the user's
                   // pieces.
                   bag.updateEquip(r->target, false);
                   bag.setNeedRefresh();
                   bag.refreshShown(true);
                   // Stones are booked under item 3 and gold under item 1. The gold is the amount
                   // in the reply, not the displayed cost, and is added as a negative number: 1200
                   // spent is an addition of -1200.
                   c.inventory().addItem(3, util::Json(r->stones));
                   c.inventory().addItem(1, util::Json(-r->gold));
                   EquipRecord target = r->target;
                   // The record held by the user is preferred to the one in the reply, which
                   // serves when the piece is not found there.
                   if (auto it = c.user().userEquips.find(target.eid); it != c.user().userEquips.end())
                     target = it->second;
                   // The reply may arrive when the dialog has no layout any more. Passing no
                   // inputs clears the frames, since those pieces are gone.
                   if (ui) onShow(target, std::nullopt);
                 });
}

// ---------------------------------------------------------------- inheritance

void EquipChuancheng::onLoad() {
  source_ = child<::ui::ImageView>("item_img_0");
  target_ = child<::ui::ImageView>("item_img_main");
  light_ = child<::ui::Widget>("img_light");
  adv_ = child<::ui::Text>("lbl_adv");
  coin_ = child<::ui::Text>("lbl_coin");
  onClick(target_, [this] {
    // The source is copied before the dialog closes and then handed to the selection of a target.
    EquipRecord source = equip;
    close();
    bagSelect(*client_).doOpenChuanchengEquip(source);
  });
  onClick(
      "btn_do", [this] { doChuancheng(); }, "0");
  onClick("btn_help", [this] { showHelpPage(*client_, "helpChuancheng", this); });
  onClick("btn_close", [this] { closeDialog(); });
  // The guild skill's cut needs the membership: asked once per build of the dialog.
  Client& c = *client_;
  call<util::Json>(c, "getMyClub", util::Json::array({c.user().zhanli}), c.shellService().stayToken(),
                   clubMembershipReply(), [this](const Reply<util::Json>& r) {
                     if (!r) return;
                     myclub = *r;
                     // The price drawn before this reply did not include the new membership, so an
                     // open dialog is drawn again. A hero without a guild arrives here as a null
                     // record, not as a refusal.
                     if (ui && isOpen()) draw();
                   });
}

void EquipChuancheng::closeDialog() {
  close();
  bagSelect(*client_).refreshSelectedListE();
}

// The source is required and the target optional: without one the dialog shows an empty frame and
// no price.
void EquipChuancheng::onShow(const EquipRecord& source, std::optional<EquipRecord> target) {
  equip = source;
  equip2 = std::move(target);
  draw();
}

void EquipChuancheng::draw() {
  Client& c = *client_;
  const ConfigData& cfg = c.configData();
  setEquipImg(c, *source_, &equip, false, "");
  setEquipImg(c, *target_, equip2 ? &*equip2 : nullptr, !equip2, "");
  adv_->setString(isAdvEquip(equip) ? fmt::format("계승 속성：{}", mythicLines(cfg, equip)) : "");
  // Each draw with a target starts an endless fade. Stopping the old one first keeps loops from
  // piling up on the widget.
  light_->stopAllActions();
  // The stored cost is left alone here. It is not read without a target, because doChuancheng
  // returns early in that case.
  if (!equip2) {
    coin_->setString("필요 금화：--");
    light_->setVisible(false);
    return;
  }
  // The membership and the guild skill line give the price cut, which goes into the formula with
  // both model levels and the source's mythic level.
  double cut = offsetByClubSkill(cfg, myclub, kInheritSkillLine);
  coinCost =
      inheritGold(isAdv2Equip(equip), modelLevel(cfg, equip), modelLevel(cfg, *equip2), equip.advlv, cut);
  coin_->setString(
      fmt::sprintf("필요 금화：%d (현재 보유 %d)", coinCost, static_cast<long long>(c.user().ucoin)));
  light_->setVisible(true);
  // A fade stopped halfway leaves the light partly transparent, so the new loop starts from full
  // opacity.
  light_->setOpacity(255);
  light_->runAction(
      engine::loopLooks(engine::seq({engine::FadeOut::create(1), engine::FadeIn::create(1)})));
}

void EquipChuancheng::doChuancheng() {
  Client& c = *client_;
  if (!equip2) return c.messageManager().show("어떤 장비를 계승할 지 선택해주세요.");
  // The reply carries two records and no gold amount, so the price is kept from the moment of the
  // press. A membership reply arriving meanwhile could change the member.
  long long cost = coinCost;
  call<Inherited>(c, "transAdvp", util::Json::array({equip.eid, equip2->eid}), c.shellService().stayToken(),
                  inheritReply(), [this, cost](const Reply<Inherited>& r) {
                    Client& c = *client_;
                    if (r) {
                      c.messageManager().show("성공");
                      Inventory& bag = c.inventory();
                      // Both pieces change: the source gives up its property and the target
                      // receives it, so both records are replaced before the bag is redrawn.
                      bag.updateEquip(r->source, false);
                      bag.updateEquip(r->target, false);
                      bag.setNeedRefresh();
                      bag.refreshShown(true);
                      c.inventory().addItem(1, util::Json(static_cast<double>(-cost)));
                      // The gold was booked with the client's own price; loading the user record
                      // afterwards brings in the server's figures.
                      c.shellService().loadUinfo();
                      c.startup().playClickSound("consolidate");
                    } else {
                      c.startup().playClickSound("main");
                      c.messageManager().show(fmt::format("계승 실패：{}", r.text()));
                    }
                    // Runs after success and failure alike: the selection list is refreshed and
                    // the dialog closes if it is still open.
                    bagSelect(c).refreshSelectedListE();
                    if (isOpen()) close();
                  });
}

}  // namespace game
