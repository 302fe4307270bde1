// Mythic forging ("EquipTeshuDazao"): the best model per slot for the hero's
// level and job, made as a mythic or a dual mythic piece for fame and forge
// points; a craft closes the furnace and shows the new piece.
#include <fmt/format.h>
#include <fmt/printf.h>

#include "game/bag/bag_ui.h"
#include "game/bag/equip_detail_dialog.h"
#include "game/bag/forge_dialogs.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/config_data.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/help_pages.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/list_view.h"
#include "ui/text.h"

namespace game {

namespace {
// Item id under which the bag holds fame: onShow displays its count and craft takes the fame cost
// from the same item.
constexpr int kFame = 8;
constexpr const char* kRowLayout = "res/ui/honor-dazao-item.json";

// Gives the property text for a single mythic level, so the stored nvalue is used unmultiplied. An
// id missing from the configuration is shown with the value 0.
std::string propAtOneLevel(const ConfigData& cfg, int pid) {
  const EquipPropEntry* p = cfg.prop(pid);
  return getPropStr(cfg, pid, p ? p->nvalue : 0);
}
}  // namespace

void EquipTeshuDazao::onLoad() {
  credit_ = child<::ui::Text>("lbl_mycredit");
  list_ = child<::ui::ListView>("list_equip");
  list_->setItemsMargin(3);
  onClick("btn_close", [this] { closeDialog(); });
  onClick("btn_cancel", [this] { closeDialog(); });
  onClick("btn_help", [this] { showHelpPage(*client_, "helpTeShuDaZao", this); });
  // A new layout has an empty list: build it at the next opening.
  ulv = 0;
}

// Both buttons and a finished craft leave through here, so the host gets its refresh each time.
// The parent is null until the first onShow.
void EquipTeshuDazao::closeDialog() {
  close();
  if (parent) parent->refreshFrogePoint();
}

// Fame is rewritten at every opening, while the rows are rebuilt only when the hero's level
// differs from the one they were built for. The 0 set in onLoad forces the first build.
void EquipTeshuDazao::onShow(ForgeHost& host) {
  parent = &host;
  Client& c = *client_;
  credit_->setString(fmt::sprintf("나의 명성: %d", static_cast<long long>(c.inventory().getItemCount(kFame))));
  const User& u = c.user();
  if (u.ulv != ulv) {
    equips = mythicOffers(c.configData(), u.ulv, u.ujob, smithyLevel(c));
    setEquipsList();
    ulv = u.ulv;
  }
}

// Goes through the offers twice, single mythic rows first and dual rows after them. Three offers
// give row_1 to row_3 as single and row_4 to row_6 as dual.
void EquipTeshuDazao::setEquipsList() {
  list_->removeAllItems();
  int n = 0;
  for (bool dual : {false, true})
    for (const MythicOffer& o : equips) {
      auto row = std::dynamic_pointer_cast<::ui::Widget>(client_->layouts().load(kRowLayout));
      row->setName(fmt::format("row_{}", ++n));
      fillRow(*row, o, dual);
      list_->pushBackCustomItem(row);
    }
  list_->jumpToTop();
}

void EquipTeshuDazao::fillRow(::ui::Widget& row, const MythicOffer& o, bool dual) {
  Client& c = *client_;
  const ConfigData& cfg = c.configData();
  const EquipModel* m = cfg.equip(o.eid);
  const MythicSlot* s = mythicSlot(o.slot);
  // An offer without a known model or slot keeps the layout's own texts and gets no craft handler.
  if (!m || !s) return;
  // A dual code packs two property ids, the first in the last three digits. For example 12034
  // gives 12034 % 1000 = 34 on the first line and 12034 / 1000 = 12 on the second.
  std::string mythic =
      dual ? propAtOneLevel(cfg, s->dualCode % 1000) + "\n" + propAtOneLevel(cfg, s->dualCode / 1000)
           : propAtOneLevel(cfg, s->mythicProp);
  child<::ui::Text>(&row, "lbl_shenqi")->setString(mythic);
  // Properties 10 and 11 together are the two ends of a damage range and share one line. Other
  // models show just their first property at its minimum.
  std::string main =
      m->p1 == 10 && m->p2 == 11
          ? fmt::sprintf("피해: %d - %d", static_cast<long long>(m->p1min), static_cast<long long>(m->p2min))
          : getPropStr(cfg, m->p1, m->p1min);
  child<::ui::Text>(&row, "lbl_subpros")->setString(main);
  child<::ui::Text>(&row, "lbl_name")->setString(fmt::sprintf("Lv.%d %s", shownEquipLevel(m->lv), m->ename));
  child<::ui::ImageView>(&row, "img_type")->loadTexture(fmt::sprintf("res/ui/icon/title_%02d.png", o.slot));
  // The model drawn as the piece it becomes, with its glows.
  EquipRecord look;
  // This record exists for drawing only and never enters the bag. Its mythic level of 1 agrees
  // with the one-level texts above.
  look.ceid = m->eid;
  look.etype = m->etype;
  look.lv = m->lv;
  look.star = 4;
  look.advp = dual ? s->dualCode : s->mythicProp;
  look.advlv = 1;
  setEquipImg(c, *child<::ui::ImageView>(&row, "item"), &look, false, "");
  // The handler outlives this call and the offer list is replaced on a level change, so it keeps
  // its own copy instead of the reference.
  MythicOffer offer = o;
  onClick(child<::ui::Button>(&row, "btn_dazao"), [this, offer, dual] { askCraft(offer, dual); });
}

void EquipTeshuDazao::askCraft(const MythicOffer& offer, bool dual) {
  Client& c = *client_;
  int b = smithyLevel(c);
  std::string slot = mythicSlotName(offer.slot);
  // These prices are for the question only. The request carries just the model id, and the amounts
  // booked later come from the reply or are worked out again.
  long long fame = mythicFame(offer.slot, dual, b), points = smithyPrice(kMythicForgePoints, b);
  std::string title = dual ? fmt::format("듀얼 신화 제작({})", slot) : fmt::format("신화 제작({})", slot);
  std::string text =
      dual ? fmt::format("새로운 듀얼 신화 제작 시,({})필요. {}명성과 {}분해도 소비", slot, fame, points)
           : fmt::format("신규 신화 제작 시,({})필요. {}명성과 {}분해도 소비", slot, fame, points);
  c.alertManager().yesno(
      title, {c.RTE(text, 25, colors::White)}, [this, offer, dual] { craft(offer, dual); },
      std::string("장비 제작"));
}

void EquipTeshuDazao::craft(const MythicOffer& offer, bool dual) {
  Client& c = *client_;
  call<MythicCrafted>(
      c, dual ? "dazaoAdv2Equip" : "dazaoAdvEquip", util::Json::array({offer.eid}),
      c.shellService().stayToken(), mythicCraftReply(), [this, offer, dual](const Reply<MythicCrafted>& r) {
        Client& c = *client_;
        // A refusal only shows its text: nothing is charged and the dialog stays open.
        if (!r) return c.messageManager().show(r.text());
        furnace(c).setNeedRefresh();
        ForgeHost* host = parent;
        // Lowered before closeDialog, which asks the host to refresh its points. The host or its
        // furnace state may be absent.
        if (host && host->forgeInfo()) host->forgeInfo()->forgepoint -= r->spent;
        const ConfigData& cfg = c.configData();
        EquipRecord piece = r->equip;
        c.messageManager().show(fmt::format("아이템：{} 획득", getEquipName(cfg, piece)), colors::Red);
        Inventory& bag = c.inventory();
        bag.setNeedRefresh();
        // The fame the server took; a server that does not say is charged the price of the moment of
        // the reply (a smithy upgrade meanwhile counts).
        bag.reduceItem(kFame, util::Json(r->fame ? *r->fame : mythicFame(offer.slot, dual, smithyLevel(c))));
        bag.addEquipToBag(piece, true);
        updateEquipInfo(cfg, piece);
        // The forge points and the rest of the record as the server holds them.
        c.shellService().loadUinfo();
        // This dialog closes first, then its host, and only then does the new piece open, so the
        // detail dialog is not shown beneath them.
        closeDialog();
        if (host) host->closeHost();
        c.dialogManager().showDialog<EquipDetail>("EquipDetail", piece);
        if (!dual) c.startup().playClickSound("newequip");
      });
}

}  // namespace game
