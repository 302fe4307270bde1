/*
 * Shows one bag item or shop offer in detail and carries out what can be done with it: buying,
 * upgrading, merging, decomposing, using or building. Each onShow stores the item's id, kind and
 * either a timed stack or an offer, and the kind decides which buttons appear and what they send.
 * Replies change the shared inventory first and mark it stale, then redraw the dialog only if it
 * is still open on the same item; closeDetail refreshes the bag once at the end. A second dialog
 * lists held items through a filter and hands the chosen id to a callback.
 */
#include "game/bag/item_detail.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

#include "game/bag/bag_ui.h"
#include "game/bag/equip_detail_dialog.h"
#include "game/bag/gem_dialogs.h"
#include "game/core/client.h"
#include "game/core/server_clock.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/equip_formulas.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/scroll_view.h"
#include "ui/text.h"

namespace game {

namespace {

// The question in gemBatch spells out this gold amount and the gem count as text, so a change here
// needs one there too.
constexpr double kMergeGold = 10000000;
constexpr double kMergeGems = 100;
// Shared by upgrade and decomposition; their notices contain the number 15 as plain text.
constexpr int kGemLevelGate = 15;
// Taken from the bag when a build succeeds; the reply carries only the new piece, not the cost.
constexpr double kMaterialsPerPiece = 10;
constexpr engine::Color3 kWhite = colors::White;
constexpr engine::Color3 kRed = colors::Red;
constexpr engine::Color3 kGreen = colors::Green;

// Returns an empty string for an unknown id, which keeps messages printable when the config lacks
// a row.
std::string itemName(const ConfigData& cfg, int id) {
  const ItemRow* row = cfg.item(id);
  return row ? row->name : "";
}

std::string countText(double n) { return shortestDecimal(n); }

}  // namespace

// Gem ids are colour × 100 + level, with colours 1-4 and levels 1-15. So 304 is colour 3, level 4,
// while 416 and 300 are not gems. Other code relies on this layout when it takes id % 100 as the
// level.
bool isGemId(int id) {
  int colour = id / 100, level = id % 100;
  return colour >= 1 && colour <= 4 && level >= 1 && level <= 15;
}

// Decides which buttons the detail offers. Fixed ids are tested before types 3 and 4, so such an
// id keeps its kind whatever its type is. An id without a row has type 0 and can still match a
// fixed id, otherwise it falls to Other.
ItemKind itemKindOf(const ConfigData& cfg, int id, const std::optional<TimedItem>& timed) {
  const ItemRow* row = cfg.item(id);
  int type = row ? row->type : 0;
  // Both tests are needed: an id in the gem range with another type is not treated as a gem.
  if (type == 2 && isGemId(id)) return ItemKind::Gem;
  if (id == 61 || id == 62 || id == 63) return ItemKind::MedalExp;
  if (id == 12 || id == 13) return ItemKind::GemChest;
  if (id == 4) return ItemKind::Material;
  if (id == 11) return ItemKind::BossTicket;
  if (type == 3) return ItemKind::Rune;
  if (type == 4) {
    // Type 4 without a stack counts as buffts 0 and can only be viewed. With a stack, 1 means an
    // item that gives things and any other non-zero value means a buff.
    int buffts = timed ? timed->buffts : 0;
    if (buffts == 0) return ItemKind::TimedView;
    return buffts == 1 ? ItemKind::TimedAct : ItemKind::TimedBuff;
  }
  return ItemKind::Other;
}

std::string timedEndText(double endts, double zone) {
  // The zone, in hours, is added by hand and the result read as UTC, so the text shows server time
  // whatever zone the device is set to. An end of 0 with zone 8 becomes 28800 and prints 08 as the
  // hour.
  auto t = static_cast<std::time_t>(std::floor(endts + zone * 3600));
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, "%Y년 %m월 %d일 %H시", &tm);
  return buf;
}

// ------------------------------------------------------------------ the detail

void ItemDetail::onLoad() {
  icon_ = child<::ui::ImageView>("item_img");
  info_ = child<::ui::Widget>("pnl_info");
  note_ = child<::ui::Text>("time_des");
  cheap_ = child<::ui::ImageView>("img_cheap");
  costLabel_ = child<::ui::Text>("label");
  costIcon_ = child<::ui::ImageView>("icon_cost");
  cost_ = child<::ui::Text>("txt_cost");
  costKind_ = child<::ui::Text>("lb_cost");
  bought_ = child<::ui::Text>("lb_buy");
  gem_ = child<::ui::Button>("btn_gem");
  batch_ = child<::ui::Button>("btn_batch");
  gemDec_ = child<::ui::Button>("btn_gem_dec");
  one_ = child<::ui::Button>("btn_one");
  ten_ = child<::ui::Button>("btn_ten");
  use_ = child<::ui::Button>("btn_use");
  build_ = child<::ui::Button>("btn_build");
  close1_ = child<::ui::Button>("btn_close1");
  buy_ = child<::ui::Button>("btn_buy");
  onClick(gem_, [this] { gemUpgrade(); });
  onClick(batch_, [this] { gemBatch(); });
  onClick(gemDec_, [this] { gemDecompose(); });
  // The chests' buttons sound as coins, the medals' as every button: each press plays its own.
  onClick(
      one_, [this] { useOne(); }, "0");
  onClick(
      ten_, [this] { useTen(); }, "0");
  onClick(use_, [this] { use(); });
  onClick(
      build_, [this] { build(); }, "consolidate");
  onClick(close1_, [this] { closeDetail(); });
  onClick(buy_, [this] { buy(); });
  onClick("btn_close", [this] { closeDetail(); });
  // A tap on the background closes the dialog through the same path as the close buttons, so the
  // bag refresh is not skipped.
  onClick(ui.get(), [this] { closeDetail(); });
  onClick(
      child("pnl_frame"), [] {}, "0");  // a tap inside the dialog is not one on the background
}

// Brings the dialog back to a blank state before each onShow turns on what it needs; without it,
// buttons and notes of the item shown before would remain.
void ItemDetail::hideAll() {
  for (::ui::Button* b : {gem_, batch_, gemDec_, one_, ten_, use_, build_, close1_, buy_})
    setVisible(*b, false);
  shownOnly(*bought_, false);
  shownOnly(*note_, false);
  for (::ui::Widget* w : {static_cast<::ui::Widget*>(costLabel_), static_cast<::ui::Widget*>(costIcon_),
                          static_cast<::ui::Widget*>(cost_), static_cast<::ui::Widget*>(costKind_),
                          static_cast<::ui::Widget*>(cheap_)})
    shownOnly(*w, false);
}

// Reads itemid and offer, so both must be set before the call. Only an offer gives a star grade; a
// bag item is drawn without one.
void ItemDetail::drawPicture(double count) {
  Client& c = client();
  std::optional<int> grade;
  if (offer) grade = offer->star;
  setItemImg(c, *icon_, itemid, count, true, grade);
}

// Redraws the count after a use. An item no longer in the player's map is drawn with 0, and
// nothing happens once the ui is gone.
void ItemDetail::showOwnCount() {
  if (!ui) return;
  const User& u = client().user();
  auto it = u.userItems.find(itemid);
  // The stack alone: the stones held apart (s1) are the bag cell's, not the detail's.
  drawPicture(it == u.userItems.end() ? 0 : it->second);
}

// Only turns widgets on, so hideAll must have run first. Gem 301 has level 1 and gets upgrade and
// batch merge; gem 304 has level 4 and gets upgrade and decomposition.
void ItemDetail::showButtons() {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  switch (kind) {
    case ItemKind::Gem: {
      setVisible(*gem_, true);
      int level = itemid % 100;
      if (level == 1) setVisible(*batch_, true);
      if (level >= 4) {
        setVisible(*gemDec_, true);
        const GemRow* row = cfg.gem(itemid);
        // Without a config row the decompose button still appears, but the note on what it yields
        // stays hidden.
        if (row) {
          note_->setString(fmt::format("분해하면 {}{}개를 얻을 수 있습니다", itemName(cfg, row->downto),
                                       static_cast<long long>(row->downnum)));
          shownOnly(*note_, true);
        }
      }
      break;
    }
    case ItemKind::MedalExp:
    case ItemKind::GemChest:
      setVisible(*one_, true);
      setVisible(*ten_, true);
      break;
    case ItemKind::Material: setVisible(*build_, true); break;
    case ItemKind::BossTicket:
    case ItemKind::Rune:
    case ItemKind::TimedAct:
    case ItemKind::TimedBuff: setVisible(*use_, true); break;
    case ItemKind::TimedView:
    case ItemKind::Other: setVisible(*close1_, true); break;
  }
}

// Opens on an item from the bag, with the stack if it is a timed one. The description is drawn
// last and replaces that of the item shown before.
void ItemDetail::onShow(int id, const std::optional<TimedItem>& timed) {
  Client& c = client();
  itemid = id;
  // Cleared so that the picture doesn't take the star grade of an offer shown earlier, and buy()
  // has nothing to act on.
  offer.reset();
  buffItem.reset();
  const ItemRow* row = c.configData().item(id);
  itemtype = row ? row->type : 0;
  kind = itemKindOf(c.configData(), id, timed);
  hideAll();
  showButtons();
  if (timed) {
    // The stack the bag passed, as the player record holds it now.
    for (const TimedItem& t : c.user().userTimeItems)
      if (t.itemid == id && t.endts == timed->endts) buffItem = t;
    // Falls back to the stack passed in when the player's record has no match. Id and end time
    // together identify a stack, since one item may be held in several stacks that end at
    // different times.
    if (!buffItem) buffItem = *timed;
    note_->setString(
        fmt::format("（{}）아이템 소실", timedEndText(buffItem->endts, c.serverClock().serverTimeZone)));
    shownOnly(*note_, true);
    drawPicture(buffItem->count);
  } else {
    showOwnCount();
  }
  info_->removeAllChildren();
  createRichText(c, *info_, {c.RTE(row ? row->desc : "", 25, kWhite)});
}

// Opens on a shop offer. The source string decides how the price is shown here and which request
// buy() sends.
void ItemDetail::onShow(int id, const ItemOffer& o) {
  Client& c = client();
  itemid = id;
  buffItem.reset();
  // Set before drawPicture, which takes the star grade from it.
  offer = o;
  const ItemRow* row = c.configData().item(id);
  itemtype = row ? row->type : 0;
  kind = itemKindOf(c.configData(), id, std::nullopt);
  // The kind is still worked out above, but showButtons is not called for an offer.
  hideAll();  // an offer has no use buttons
  drawPicture(o.num);
  if (o.source == "shop") {
    for (::ui::Widget* w : {static_cast<::ui::Widget*>(costLabel_), static_cast<::ui::Widget*>(costIcon_),
                            static_cast<::ui::Widget*>(cost_)})
      shownOnly(*w, true);
    // Buytype 2 gets one currency icon and any other value the other one. After the purchase buy()
    // charges item 1 for buytype 1 and item 2 otherwise.
    costIcon_->loadTexture(o.buytype == 2 ? "res/ui/icon/icon_02.png" : "res/ui/icon/icon_01.png");
    cost_->setString(shortestDecimal(o.price));
  } else if (o.source == "shop1") {
    static const char* const kCostType[] = {"대량의 금화", "젬", "분해도", "명성", "명예"};
    shownOnly(*costKind_, true);
    shownOnly(*cost_, true);
    // Keeps the index inside the five names: buytype 0 is read as 1, and 7 as 5.
    int k = std::clamp(o.buytype, 1, 5);
    costKind_->setString(kCostType[k - 1]);
    cost_->setString(shortestDecimal(o.price));
  }
  // Only the values 8, 5 and 1 have a mark; with any other value the picture stays hidden.
  const char* mark = o.cheap == 8   ? "res/ui/images/img_208.png"
                     : o.cheap == 5 ? "res/ui/images/img_209.png"
                     : o.cheap == 1 ? "res/ui/images/img_210.png"
                                    : nullptr;
  if (mark) {
    cheap_->loadTexture(mark);
    shownOnly(*cheap_, true);
  }
  // Only offers from "shop1" carry a bought flag. Such an offer shows the bought label in place of
  // the buy button.
  bool bought = o.source == "shop1" && util::toInt(util::field(o.item, "buy")) == 1;
  setVisible(*buy_, !bought);
  shownOnly(*bought_, bought);
  info_->removeAllChildren();
  createRichText(c, *info_, {c.RTE(row ? row->desc : "", 25, kWhite)});
}

// The usual way out after a use: handlers only mark the bag stale, and the refresh happens here,
// once, before closing.
void ItemDetail::closeDetail() {
  Inventory& bag = client().inventory();
  if (bag.needRefresh) bag.refreshShown(true);
  close();
}

// Sends the purchase that fits the offer's source and applies the reply. An unknown source closes
// the dialog and sends nothing.
void ItemDetail::buy() {
  if (!offer) return;
  Client& c = client();
  // Offer and id are copied before closing. The handlers below capture these copies and the client
  // but not this dialog, so they don't depend on it when the reply arrives.
  ItemOffer o = *offer;
  int id = itemid;
  close();  // the reply goes to the shop screen, which may no longer be on screen
  auto owner = c.shellService().stayToken();
  Client* client = &c;
  // Shared by all four sources. The goods argument is the key by which the parent is told what was
  // bought: the buyeid from the reply for "honore", the item id for "club", the eid for "shop" and
  // the index for "shop1".
  auto done = [client, o](const Purchase& p, long long goods) {
    Client& c = *client;
    const ConfigData& cfg = c.configData();
    Inventory& bag = c.inventory();
    OfferBought b{o.source, goods, p.item.itemid, p.item.count, p.item.price, p.item.buytype};
    // This source may return several items, each credited and announced on its own, and may send
    // player data along, which goes to the shell.
    if (o.source == "shop1") {
      for (const ItemRecord& it : p.items) {
        // Equipment keeps its count in the raw form the reply gave; other items use the number.
        bag.addItem(it.itemid, it.isEquip() ? it.rawCount : util::Json(it.count));
        c.messageManager().show(
            fmt::format("{}{}개 구매 성공", itemName(cfg, it.itemid), countText(it.count)));
      }
      c.startup().playClickSound(std::nullopt);
      if (p.uinfo.is_object()) c.shellService().onLoadUinfo(p.uinfo);
    } else if (p.item.isEquip() && p.item.equip) {
      const EquipModel* m = cfg.equip(p.item.equip->ceid);
      c.messageManager().show(fmt::format("아이템：{} 획득", m ? m->ename : ""));
      // A piece goes in as a whole record, not as an item count. The branch needs both the
      // equipment flag and the record; without the record the purchase is treated as a plain item.
      bag.addEquipToBag(*p.item.equip, true);
    } else {
      c.messageManager().show(o.source == "shop" ? fmt::format("획득: {}*{}", itemName(cfg, p.item.itemid),
                                                               countText(p.item.count))
                                                 : fmt::format("{}*{} 획득", itemName(cfg, p.item.itemid),
                                                               static_cast<long long>(p.item.count)));
      bag.addItem(p.item.itemid, util::Json(p.item.count));
    }
    // The price comes from the reply rather than from the offer shown. Here it is item 7 that
    // pays.
    if (o.source == "honore") bag.reduceItem(7, util::Json(p.item.price));
    if (o.source == "shop") {
      if (p.item.buytype == 1)
        c.inventory().addItem(1, util::Json(-p.item.price));
      else
        c.inventory().addItem(2, util::Json(-p.item.price));
    }
    // Marked stale before the parent is told, so the flag is already set if the parent looks at
    // the bag.
    bag.setNeedRefresh();
    if (o.parent) o.parent->offerBought(b);
  };
  auto failed = [client](const std::string& text) { client->messageManager().show(text); };
  if (o.source == "honore") {
    call<Purchase>(c, "buyHonorShop", util::Json::array({o.eid}), owner, honourPurchaseReply(),
                   [done, failed](const Reply<Purchase>& r) { r ? done(*r, r->buyeid) : failed(r.text()); });
  } else if (o.source == "club") {
    call<Purchase>(c, "buyClub", util::Json::array({id, o.eid}), owner, clubPurchaseReply(),
                   [done, failed, id](const Reply<Purchase>& r) { r ? done(*r, id) : failed(r.text()); });
  } else if (o.source == "shop") {
    call<Purchase>(c, "buyEquip", util::Json::array({o.eid}), owner, shopPurchaseReply(),
                   [done, failed, o](const Reply<Purchase>& r) { r ? done(*r, o.eid) : failed(r.text()); });
  } else if (o.source == "shop1") {
    // These offers are bought by their index within the shop list, not by an eid.
    long long index = util::toInt(util::field(o.item, "index"));
    call<Purchase>(
        c, "buyEquipNew", util::Json::array({2, index}), owner, secretPurchaseReply(),
        [done, failed, index](const Reply<Purchase>& r) { r ? done(*r, index) : failed(r.text()); });
  }
}

// Adds received items to the bag. Equipment that comes with its record is stored as a piece
// without a message; everything else is counted and announced. Setting the refresh flag is left to
// the caller.
void ItemDetail::credit(const std::vector<ItemRecord>& items) {
  Client& c = client();
  Inventory& bag = c.inventory();
  for (const ItemRecord& it : items) {
    if (it.isEquip() && it.equip) {
      bag.addEquipToBag(*it.equip, true);
      continue;
    }
    bag.addItem(it.itemid, util::Json(it.count));
    c.messageManager().show(
        fmt::format("획득: {}*{}", itemName(c.configData(), it.itemid), countText(it.count)));
  }
}

// ---- gems

void ItemDetail::gemUpgrade() {
  Client& c = client();
  if (c.user().ulv < kGemLevelGate) {
    c.messageManager().show("캐릭터 15레벨 보석 승급 오픈");
    return;
  }
  // Copied before closing, then passed to the upgrade dialog as its first gem.
  int gem = itemid;
  close();
  c.dialogManager().showDialog<GemUp>("GemUp", gem);
}

// Asks first, and checks gold and gem count only after "yes", when the amounts are current. What
// is spent and gained comes from the reply, not from the constants.
void ItemDetail::gemBatch() {
  Client& c = client();
  int gem = itemid;
  // Held weakly, so an open question doesn't keep the token alive. It is taken when the question
  // is asked, not when it is answered.
  std::weak_ptr<const void> owner = c.shellService().stayToken();
  c.alertManager().yesno(
      "올 합성",
      {c.RTE("1000만 금전을 사용하면 100개의 1급 보석을 20개의 4급 보석으로 합성 가능. 진행하시겠습니까?", 25,
             kWhite)},
      [this, gem, owner] {
        Client& cl = client();
        if (cl.user().ucoin < kMergeGold) {
          cl.messageManager().show("금전부족");
          return;
        }
        if (cl.inventory().getItemCount(gem) < kMergeGems) {
          cl.messageManager().show("젬 수 부족");
          return;
        }
        call<GemMerge>(cl, "upGemnew1", util::Json::array({gem}), owner, gemMergeReply(),
                       [this, gem](const Reply<GemMerge>& r) {
                         Client& k = client();
                         if (!r) {
                           k.messageManager().show(r.text());
                           return;
                         }
                         Inventory& bag = k.inventory();
                         const ConfigData& cfg = k.configData();
                         // Costs are taken off as the reply lists them. Gold, item 1, is only
                         // worded differently in the message.
                         for (const ItemRecord& it : r->costs) {
                           bag.reduceItem(it.itemid, util::Json(it.count));
                           k.messageManager().show(
                               it.itemid == 1
                                   ? fmt::format("-{}*{}", itemName(cfg, 1), countText(it.count))
                                   : fmt::format("{}*{}소비", itemName(cfg, it.itemid), countText(it.count)));
                         }
                         for (const ItemRecord& it : r->gains) {
                           bag.addItem(it.itemid, util::Json(it.count));
                           k.messageManager().show(
                               fmt::format("획득: {}*{}", itemName(cfg, it.itemid), countText(it.count)));
                         }
                         bag.setNeedRefresh();
                         // The dialog may have closed or moved to another item while waiting. The
                         // bag is already right by then, so only the drawing is skipped.
                         if (itemid != gem || !isOpen()) return;
                         if (bag.getItemCount(gem) > 0)
                           showOwnCount();
                         else
                           closeDetail();
                       });
      });
}

// Breaks one gem into lower ones after a confirmation. The question takes the expected result from
// the config, while what is credited comes from the reply.
void ItemDetail::gemDecompose() {
  Client& c = client();
  if (c.user().ulv < kGemLevelGate) {
    c.messageManager().show("캐릭터 15레벨 보석분해 개방");
    return;
  }
  const GemRow* row = c.configData().gem(itemid);
  std::string name = row ? itemName(c.configData(), row->downto) : "";
  long long n = row ? static_cast<long long>(row->downnum) : 0;
  // The id is fixed here, so the gem that is broken down is the one the question was about, even
  // if the dialog later shows another item.
  int gem = itemid;
  std::weak_ptr<const void> owner = c.shellService().stayToken();
  c.alertManager().yesno(
      "분해확인",
      {c.RTE(fmt::format("분해할 보석을 확인하세요, 분해를 하시면 {}{}를 얻을 수 있습니다", name, n), 25,
             kWhite)},
      [this, gem, owner] {
        call<std::vector<ItemRecord>>(client(), "downGem", util::Json::array({gem}), owner, itemsReply(),
                                      [this, gem](const Reply<std::vector<ItemRecord>>& r) {
                                        Client& k = client();
                                        if (!r) {
                                          k.messageManager().show(r.text());
                                          return;
                                        }
                                        k.messageManager().show("분해성공");
                                        Inventory& bag = k.inventory();
                                        // One gem leaves the bag only after success, and before
                                        // the count is read below to decide between redrawing and
                                        // closing.
                                        bag.reduceItem(gem, util::Json(1));
                                        credit(*r);
                                        bag.setNeedRefresh();
                                        if (itemid != gem || !isOpen()) return;
                                        if (bag.getItemCount(gem) > 0)
                                          showOwnCount();
                                        else
                                          closeDetail();
                                      });
      });
}

// ---- one, ten, use, build

void ItemDetail::useOne() {
  bool chest = kind == ItemKind::GemChest;
  // The button itself was registered with "0", so the sound is chosen here by kind: a coin for
  // chests, the default for medals.
  client().startup().playClickSound(chest ? std::optional<std::string>("coin") : std::nullopt);
  if (kind == ItemKind::MedalExp) useMedals(1);
  if (chest) openChests(1);
}

void ItemDetail::useTen() {
  bool chest = kind == ItemKind::GemChest;
  client().startup().playClickSound(chest ? std::optional<std::string>("coin") : std::nullopt);
  if (kind == ItemKind::MedalExp) useMedals(kTen);
  if (chest) openChests(kTen);
}

// Medals need a player with a non-zero senior; otherwise a notice is shown and no request goes
// out.
void ItemDetail::useMedals(int n) {
  Client& c = client();
  if (c.user().senior == 0) {
    c.messageManager().show("승급을 하지 않아 사용하실 수 없습니다");
    return;
  }
  int id = itemid;
  call<MedalUse>(
      c, "useItems", util::Json::array({id, n}), c.shellService().stayToken(), medalUseReply(),
      [this, id](const Reply<MedalUse>& r) {
        Client& k = client();
        if (!r) {
          k.messageManager().show(r.text());
          return;
        }
        k.messageManager().show(fmt::format("{}*승급훈장 경험치 획득", static_cast<long long>(r->exp)));
        Inventory& bag = k.inventory();
        bag.reduceItem(id, util::Json(r->used));  // the reply says how many went
        bag.setNeedRefresh();
        if (itemid == id && isOpen()) showOwnCount();
        // Comes after the inventory is settled and the count redrawn.
        k.shellService().addUserSeniorExp(r->exp);
      });
}

// Opens up to n chests of one kind and adds the gems the reply lists, one entry per gem.
void ItemDetail::openChests(int n) {
  Client& c = client();
  int chest = itemid;
  // The chests opened: as many as asked for, at most as many as held (the server opens no more).
  double opened = std::min<double>(n, c.inventory().getItemCount(chest));
  // The request carries the number asked for, not the limited one.
  call<std::vector<int>>(
      c, "openGem", util::Json::array({chest, n}), c.shellService().stayToken(), openedGemsReply(),
      [this, chest, opened](const Reply<std::vector<int>>& r) {
        Client& k = client();
        if (!r) {
          k.messageManager().show(r.text());
          return;
        }
        Inventory& bag = k.inventory();
        // Messages are collected and shown together with a delay of 0.1, while the gems are added
        // to the bag at once.
        std::vector<MessageEntry> lines;
        for (int gem : *r) {
          bag.addItem(gem, util::Json(1));
          lines.push_back({fmt::format("{} 1개 획득", itemName(k.configData(), gem)), kGreen});
        }
        k.messageManager().showMessageDelay(std::move(lines), 0.1);
        bag.reduceItem(chest, util::Json(opened));
        bag.setNeedRefresh();
        if (itemid != chest || !isOpen()) return;
        showOwnCount();
        // The last chest gone closes the dialog, which also refreshes the bag.
        if (bag.getItemCount(chest) <= 0) closeDetail();
      });
}

// Serves every kind that shows the single use button. All requests here use up one item, and only
// after a successful reply.
void ItemDetail::use() {
  Client& c = client();
  int id = itemid;
  auto owner = c.shellService().stayToken();
  switch (kind) {
    case ItemKind::BossTicket:
      call<Done>(c, "useItem", util::Json::array({id}), owner, doneResult(),
                 [this, id](const Reply<Done>& r) {
                   Client& k = client();
                   if (!r) {
                     k.messageManager().show(r.text());
                     return;
                   }
                   // The counter is raised locally by one, because this reply brings no new value.
                   k.user().pvb += 1;
                   k.messageManager().show("사용 성공");
                   Inventory& bag = k.inventory();
                   bag.reduceItem(id, util::Json(1));
                   bag.setNeedRefresh();
                   if (itemid == id && isOpen()) showOwnCount();
                 });
      return;
    case ItemKind::Rune:
      call<LearntRune>(c, "upgradeSkill", util::Json::array({id}), owner, runeReply(),
                       [this, id](const Reply<LearntRune>& r) {
                         Client& k = client();
                         if (!r) {
                           k.messageManager().show(r.text());
                           return;
                         }
                         k.messageManager().show("사용 성공");
                         Inventory& bag = k.inventory();
                         bag.reduceItem(id, util::Json(1));
                         bag.setNeedRefresh();
                         User& u = k.user();
                         // The reply holds the new skill values for each mode and the new zhanli;
                         // they replace the player's old ones rather than being merged.
                         u.userSkill = r->skill;
                         u.userPvpSkill = r->pvpSkill;
                         u.userCvcSkill = r->cvcSkill;
                         u.userBossSkill = r->bossSkill;
                         u.zhanli = r->zhanli;
                         if (itemid == id && isOpen()) {
                           showOwnCount();
                           // A learnt rune closes the dialog even if more are held, unlike the
                           // other uses, which stay open while some remain.
                           closeDetail();
                         }
                       });
      return;
    case ItemKind::TimedAct:
    case ItemKind::TimedBuff: {
      if (!buffItem) return;
      // A copy, because buffItem may belong to another stack, or be empty, by the time the reply
      // comes.
      TimedItem stack = *buffItem;
      bool act = kind == ItemKind::TimedAct;
      // The end time goes along with the id to tell apart stacks of the same item.
      util::Json params = util::Json::array({id, stack.endts});
      // The common ending of both requests. Items are credited only for the kind that gives them;
      // a buff passes an empty list and refreshes the buff display instead.
      auto after = [this, id, stack, act](const std::vector<ItemRecord>& gifts) {
        Client& k = client();
        k.messageManager().show("사용 성공");
        Inventory& bag = k.inventory();
        // Adding -1 takes one from exactly this stack.
        bag.addTimeItem(id, stack.endts, -1);
        if (act) credit(gifts);
        bag.setNeedRefresh();
        if (!act) {
          bag.setTimeNeedRefresh();
          k.shellService().showBuff();
        }
        // Id and end time must both still match, or the count of a different stack would be
        // lowered on screen.
        if (!isOpen() || !buffItem || buffItem->itemid != id || buffItem->endts != stack.endts) return;
        // The dialog's copy is separate from the stack in the bag, so it is lowered too. It stops
        // at 0, and at 0 the dialog closes.
        buffItem->count = std::max(0.0, buffItem->count - 1);
        drawPicture(buffItem->count);
        if (buffItem->count <= 0) closeDetail();
      };
      if (act) {
        call<std::vector<ItemRecord>>(c, "useActItem", params, owner, itemsReply(),
                                      [this, after](const Reply<std::vector<ItemRecord>>& r) {
                                        if (!r) return client().messageManager().show(r.text());
                                        after(*r);
                                      });
      } else {
        call<Done>(c, "useBuff", params, owner, doneResult(), [this, after](const Reply<Done>& r) {
          if (!r) return client().messageManager().show(r.text());
          after({});
        });
      }
      return;
    }
    default: return;
  }
}

// Turns material, item 4, into a piece of equipment and shows it. A failure is shown as a box to
// confirm, not a passing message, and closes the detail.
void ItemDetail::build() {
  Client& c = client();
  call<EquipRecord>(c, "useItem", util::Json::array({4}), c.shellService().stayToken(), pieceReply(),
                    [this](const Reply<EquipRecord>& r) {
                      Client& k = client();
                      if (!r) {
                        k.alertManager().ok("도움말", {k.RTE(r.text(), 25, kWhite)});
                        if (isOpen()) close();
                        return;
                      }
                      k.messageManager().show(
                          fmt::format("아이템：{} 획득", getEquipName(k.configData(), *r)), kRed);
                      Inventory& bag = k.inventory();
                      bag.reduceItem(4, util::Json(kMaterialsPerPiece));
                      bag.setNeedRefresh();
                      bag.addEquipToBag(*r, true);
                      if (isOpen()) {
                        showOwnCount();
                        close();
                      }
                      // The stored copy, with its derived fields.
                      auto it = k.user().userEquips.find(r->eid);
                      k.dialogManager().showDialog<EquipDetail>(
                          "EquipDetail", it != k.user().userEquips.end() ? it->second : *r);
                    });
}

// ------------------------------------------------------------------ the picker

void ItemSelect::onLoad() {
  list_ = child<::ui::ScrollView>("scv_items");
  empty_ = child<::ui::Text>("lbl_message");
  // Loaded once and cloned for each item.
  if (!row_)
    row_ = std::dynamic_pointer_cast<::ui::Widget>(client().layouts().load("res/ui/item-select-item.json"));
  onClick("btn_close", [this] { close(); });
}

// Fills the grid with held items that pass the filter; an empty filter accepts all. They appear in
// the order of the player's map, without sorting.
void ItemSelect::onShow(Filter filter, OnSelect onSelect) {
  Client& c = client();
  onSelect_ = std::move(onSelect);
  listed.clear();
  Inventory& bag = c.inventory();
  for (const auto& [id, count] : c.user().userItems)
    if (bag.getItemCount(id) > 0 && (!filter || filter(id))) listed.push_back(id);
  ::ui::Layout* inner = list_->getInnerContainer();
  inner->removeAllChildren();
  constexpr int kColumns = 5;
  constexpr float kCellW = 108, kCellH = 130;
  engine::Size view = list_->getContentSize();
  // Rounded up: 6 items need (6 + 4) / 5 = 2 rows. The container is never lower than the view, so
  // a short list still starts at its top.
  int rows = static_cast<int>((listed.size() + kColumns - 1) / kColumns);
  float height = std::max(view.height, rows * kCellH);
  list_->setInnerContainerSize({view.width, height});
  for (size_t i = 0; i < listed.size(); ++i) {
    int id = listed[i];
    auto cell = row_->clone();
    cell->setName("item_select_" + std::to_string(id));
    setItemImg(c, *child<::ui::ImageView>(cell.get(), "item_img"), id, bag.getItemCount(id));
    float x = static_cast<float>(i % kColumns) * kCellW;
    // Positions count up from the bottom, so the row is subtracted from the height, plus one for
    // the cell's own height. In a container 560 high, index 7 gives x = 2 × 108 = 216 and y = 560
    // - 2 × 130 = 300.
    float y = height - static_cast<float>(i / kColumns + 1) * kCellH;
    cell->setPosition({x, y});
    inner->addChild(cell);
    onClick(child(cell.get(), "btn_select"), [this, id] {
      // Copied before closing, since it is called afterwards and may lead to another showing of
      // this picker that replaces the member.
      auto chosen = onSelect_;
      close();
      if (chosen) chosen(id);
    });
  }
  shownOnly(*empty_, listed.empty());
  list_->jumpToTop();
}

// The gem upgrade opens "ItemSelect" by this name, so renaming it here means changing
// GemUp::pickGem as well.
void registerItemDialogs(Client& client) {
  DialogRegistry& d = client.dialogRegistry();
  d.add("ItemDetail", [] { return std::make_unique<ItemDetail>(); });
  d.add("ItemSelect", [] { return std::make_unique<ItemSelect>(); });
}

}  // namespace game
