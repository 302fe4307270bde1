// The shop tab: both stocks, their purchases and paid refreshes.
#include "game/events/shop_ui.h"
#include "game/data/colors.h"

#include <algorithm>
#include <cmath>

#include "engine/actions_basic.h"
#include "engine/director.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/core/timers.h"
#include "game/data/conventions.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

namespace {
constexpr engine::Color3 kWhite = colors::White;
constexpr engine::Color3 kNoticeRed = colors::Red;
// Either sale alone is enough to halve the refresh price.
constexpr long long kSale1 = 20002, kSale2 = 10018;

// Rounds down, so a balance is never shown higher than it is.
std::string whole(double v) { return std::to_string(static_cast<long long>(std::floor(v))); }

bool onSale(Client& c) {
  // Sales are judged by the server's clock, so the device's own time doesn't change the price
  // shown.
  const double now = c.serverNow();
  return c.user().onSaleOrNot(kSale1, now) || c.user().onSaleOrNot(kSale2, now);
}

// Lays `count` cells out in the grid's inner area, three to a row from the top.
void layOut(ui::ScrollView& grid, const std::vector<std::shared_ptr<ui::Widget>>& cells) {
  ui::Layout* inner = grid.getInnerContainer();
  // Old cells go first, as each draw builds a complete new set.
  inner->removeAllChildren();
  const engine::Size view = grid.getContentSize();
  // Rounds up so a part-filled last row counts: 7 cells need 3 rows, 675 points.
  const size_t rows = (cells.size() + kGridColumns - 1) / kGridColumns;
  // Never smaller than the view. Positions are measured from the bottom, so a shorter area would
  // let a few cells hang below the top of the grid.
  const float height = std::max(view.height, static_cast<float>(rows) * kGridRowStep);
  grid.setInnerContainerSize({view.width, height});
  const float column = view.width / kGridColumns;
  for (size_t i = 0; i < cells.size(); ++i) {
    auto& cell = cells[i];
    // Anchored at the middle of the top edge, so the position below names the column's centre and
    // the row's upper border. Cell index 4 lands at 1.5 columns across and 225 points down.
    cell->setAnchorPoint({0.5f, 1});
    cell->setPosition({column * (static_cast<float>(i % kGridColumns) + 0.5f),
                       height - static_cast<float>(i / kGridColumns) * kGridRowStep});
    inner->addChild(cell);
  }
  grid.jumpToTop();
}
}  // namespace

// ------------------------------------------------------------------ the screen

void ShopUI::onLoad() {
  coin_ = child<ui::Text>("lbm_coin");
  ug_ = child<ui::Text>("lbm_ug");
  lv_ = child<ui::Text>("lbm_lv");
  vip_ = child<ui::Text>("bmf_vip");
  rate_ = child<ui::Text>("lbl_rate");
  state_ = child<ui::Text>("lb_state");
  tab1_ = child<ui::Button>("btn_1");
  tab2_ = child<ui::Button>("btn_2");
  tabStrip_ = Tabs(client().layouts(), {tab1_, tab2_});
  img13_ = child("Image_13");
  img13b_ = child("Image_13_0");
  buycoin_ = child("btn_buycoin");
  buyall_ = child("btn_buyall");
  itemlist1 = child<ui::ScrollView>("list_item_1");
  itemlist2 = child<ui::ScrollView>("list_item_2");
  // The cell layout is loaded once and cloned for every goods in both grids.
  if (!shop_item) shop_item = client().layouts().load("res/ui/shop_item.json");
  // As tall as the window: the header keeps to the top, the grids take the height between.
  const float H = client().director().getWinSize().height;
  // Height gained or lost against the 960-point layout; a window of 1136 gives 176. The loss is
  // held to one grid row, so the grids can't shrink by more than that.
  const float dy = std::max(H - 960.0f, -kGridRowStep);
  ui->setContentSize({640, 960 + dy});
  for (const char* n : {"Image_13", "Image_13_0", "img_coin", "lbm_coin", "img_ug", "lbm_ug", "lbm_lv",
                        "bmf_vip", "lbl_rate_cap", "lbl_rate", "btn_1", "btn_2"}) {
    ui::Widget* w = child(n);
    w->setPositionY(w->getPositionY() + dy);
  }
  // The grids grow by the same amount the header moved up, so their lower edge and whatever stands
  // below keep their place.
  for (ui::ScrollView* grid : {itemlist1, itemlist2}) {
    const engine::Size size = grid->getContentSize();
    grid->setContentSize({size.width, size.height + dy});
  }
  onClick(buyall_, [this] {
    client().alertManager().yesno("모두 구매", {client().RTE("모든 상품을 구매하시겠습니까?", 25, kWhite)},
                                  [this] { buyAll(); });
  });
  onClick(buycoin_, [this] { client().dialogManager().showDialog<ShopBuyCoin>("ShopBuyCoin", this); });
  onClick("btn_refresh", [this] {
    // Worked out at the tap, so it uses the latest count of the visible tab. The price is for the
    // question alone; refreshPaid doesn't send it.
    const long long price = refreshPrice(curType == 1 ? reset1 : reset2, onSale(client()));
    client().alertManager().yesno(
        "상점 갱신",
        {client().RTE("상점 갱신 시, " + std::to_string(price) + "젬 소비, 계속 하시겠습니까?", 25, kWhite)},
        [this] { refreshPaid(); });
  });
  onClick(tab1_, [this] { selectTab(1); });
  onClick(tab2_, [this] { selectTab(2); });
}

// Opening the screen always starts on the normal stock, which also requests it afresh.
void ShopUI::onShow(const util::Json*) {
  writeHeader();
  client().shellService().setMainHeaderVisible(true);
  selectTab(1);
}

void ShopUI::onLeaveGame() {
  shownGoods.clear();
  shownSecret.clear();
}

void ShopUI::writeHeader() {
  // Purchase replies can come here after the screen's widgets are gone, so the check has to stay.
  if (!ui) return;
  const User& u = client().user();
  coin_->setString(whole(u.ucoin));
  ug_->setString(whole(u.ug));
  lv_->setString("레벨： " + std::to_string(u.ulv) + " 레벨");
  vip_->setString("V" + std::to_string(u.vip));
}

void ShopUI::selectTab(int type) {
  // Anything but 2 falls back to the first tab. The tab strip counts from 0, hence the shift
  // below.
  curType = type == 2 ? 2 : 1;
  tabStrip_.select(static_cast<size_t>(curType - 1));
  if (curType == 1)
    refreshShop();
  else
    refreshSecret();
}

void ShopUI::refreshShop() {
  // Also called when the last visible goods is bought, to ask for the stock again.
  if (!ui) return;
  curType = 1;
  itemlist1->setVisible(true);
  itemlist2->setVisible(false);
  // Both lists must be empty before the reply, since applyStock appends to them.
  goods.clear();
  buys.clear();
  state_->setString("매일 0시, 상품과 행운포인트 갱신");
  img13_->setVisible(true);
  img13b_->setVisible(false);
  buycoin_->setVisible(true);
  buyall_->setVisible(true);
  call<ShopStock>(client(), "getShopnew1", nullptr, client().shellService().stayToken(), shopStockReply(),
                  [this](const Reply<ShopStock>& r) {
                    if (!r) return client().messageManager().show(r.text());
                    applyStock(*r);
                  });
}

// Counterpart of refreshShop for the secret stock. The gold purchase and buy-all buttons are
// hidden here because they belong to the normal tab.
void ShopUI::refreshSecret() {
  if (!ui) return;
  curType = 2;
  goodsct.clear();
  // applySecret replaces goodsct but appends to buysct, so without this clear the bought goods of
  // the last visit would be listed twice.
  buysct.clear();
  state_->setString("매일 자정, 12시, 18시, 21시에 상점 갱신");
  img13_->setVisible(false);
  img13b_->setVisible(true);
  itemlist1->setVisible(false);
  itemlist2->setVisible(true);
  buycoin_->setVisible(false);
  buyall_->setVisible(false);
  call<std::vector<SecretGoods>>(client(), "getShopSM", nullptr, client().shellService().stayToken(),
                                 secretStockReply(), [this](const Reply<std::vector<SecretGoods>>& r) {
                                   if (!r) return client().messageManager().show(r.text());
                                   applySecret(*r);
                                 });
}

// Takes over a stock reply, whether from opening the tab or from a paid refresh. Goods and bought
// codes are appended, so the caller clears both lists first.
void ShopUI::applyStock(const ShopStock& s) {
  // The names are shifted by one: the reply's reset is the normal tab's count reset1, and its
  // reset1 is the secret tab's reset2. Swapping them would quote the wrong refresh price.
  reset1 = s.reset;
  reset2 = s.reset1;
  refreshtime = s.ts;
  n = s.n;
  // The value 1 makes draw price the codes in the discount form.
  isOld = s.v;
  if (ui) rate_->setString(std::to_string(luckRate(n)) + "%");
  goods.insert(goods.end(), s.goods.begin(), s.goods.end());
  buys.insert(buys.end(), s.buys.begin(), s.buys.end());
  draw();
  if (s.notice) client().messageManager().show(*s.notice, kNoticeRed);
}

void ShopUI::applySecret(const std::vector<SecretGoods>& list) {
  goodsct = list;
  for (const SecretGoods& g : list)
    if (g.buy == 1) buysct.push_back(g);
  drawSct();
}

// Bought codes stay in goods and are filtered out through this list, so a purchase needs no
// removal from the stock.
bool ShopUI::isBought(long long code) const {
  return std::find(buys.begin(), buys.end(), code) != buys.end();
}

// Rebuilds the normal grid from goods and buys. shownGoods is filled in step with the cells, so it
// lists exactly what the player can buy; buyAll sends from it, and its being empty is the signal
// to reload the stock.
void ShopUI::draw() {
  if (!ui) return;
  sortGoods(goods);
  shownGoods.clear();
  std::vector<std::shared_ptr<ui::Widget>> cells;
  const ConfigData& cfg = client().configData();
  for (long long code : goods) {
    // Filtering comes before decoding, so bought and hidden codes don't write a line to the log
    // for lacking a price.
    if (isBought(code) || GoodsCode{code}.hidden()) continue;
    std::optional<ShopGoods> g = decodeGoods(cfg, code, isOld == 1);
    if (!g) continue;
    auto cell = shop_item->clone();
    // Numbered by place among the cells shown, from 1, so names have no gaps where goods were
    // skipped.
    cell->setName("shop_cell_" + std::to_string(cells.size() + 1));
    setItemInfo(*cell, *g);
    cells.push_back(cell);
    shownGoods.push_back(code);
  }
  layOut(*itemlist1, cells);
}

void ShopUI::setItemInfo(engine::Node& cell, const ShopGoods& g) {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  auto* name = ui::child<ui::Text>(&cell, "lbl_name");
  name->setString(g.ename);
  name->setTextColor(starToColor(g.star));
  name->enableOutline(colors::Black, 1);
  auto* frame = ui::child<ui::ImageView>(&cell, "item_img");
  if (g.isItem == 1) {
    // A stand-alone record with just the fields the picture needs; it never enters the bag.
    EquipRecord piece;
    piece.ceid = g.ceid;
    piece.star = frameGrade(g.star);
    if (const EquipModel* m = cfg.equip(g.ceid)) piece.lv = m->lv;
    setEquipImg(c, *frame, &piece, false, "");
  } else {
    setItemImg(c, *frame, g.ceid, g.num, false, frameGrade(g.star));
  }
  auto* icon = ui::child<ui::ImageView>(&cell, "icon_cost");
  icon->setVisible(true);
  // Gold keeps the picture the cell layout brings, so only gems load another.
  if (g.buytype == 2) icon->loadTexture("res/ui/icon/icon_02.png");
  ui::child<ui::Widget>(&cell, "lb_cost")->setVisible(false);
  ui::child<ui::Widget>(&cell, "lb_cost_state")->setVisible(false);
  ui::child<ui::Text>(&cell, "txt_cost")->setString(std::to_string(g.price));
  auto* buyBtn = ui::child<ui::Button>(&cell, "btn_buy");
  buyBtn->setVisible(true);
  auto* badge = ui::child<ui::ImageView>(&cell, "img_cheap");
  const char* mark = cheapBadge(g.cheap);
  badge->setVisible(mark != nullptr);
  if (mark) badge->loadTexture(mark);
  if (g.senior == 1) ui::child<ui::ImageView>(&cell, "Panel_1947")->loadTexture("res/ui/images/img_207.png");
  ui::child<ui::Widget>(&cell, "img_vip")->setVisible(g.senior == 1);
  // The handlers hold their own copies, because g belongs to draw and is gone by the time of a
  // tap.
  const long long code = g.eid;
  onClick(
      buyBtn, [this, code] { buy(code); }, "0");
  onClick(ui::child<ui::Widget>(&cell, "item"), [this, g] { openDetail(g); });
}

void ShopUI::openDetail(const ShopGoods& g) {
  Client& c = client();
  // This separates equipment from items without looking at isItem: equipment has H of 1000 or more
  // and keeps it as its id, while an item's id is H / 10 and so at most 99.
  if (g.ceid >= 1000) {
    const EquipModel* row = c.configData().equip(g.ceid);
    if (!row) return util::logLine("shop: no equipment row " + std::to_string(g.ceid));
    c.dialogManager().showSubDialog<EquipShopDetail>(ui.get(), "EquipShopDetail", *row, g.star, g.eid, this,
                                                     g.cheap, g.price, g.buytype);
    return;
  }
  ItemOffer o;
  // The source tells offerBought which stock a purchase made in the detail belongs to.
  o.source = "shop";
  o.eid = g.eid;
  o.num = g.num;
  o.star = g.star;
  o.cheap = g.cheap;
  o.price = static_cast<double>(g.price);
  o.buytype = g.buytype;
  o.parent = this;
  c.dialogManager().showDialog<ItemDetail>("ItemDetail", g.ceid, o);
}

// Nothing is marked or credited until the server answers; a refusal shows its text and leaves the
// stock as it was.
void ShopUI::buy(long long code) {
  Client* c = &client();
  call<ShopPurchase>(*c, "buyEquip", util::Json::array({code}), c->shellService().stayToken(),
                     shopPurchaseForms(), [this, c, code](const Reply<ShopPurchase>& r) {
                       if (!r) return c->messageManager().show(r.text());
                       applyPurchase(code, *r, true);
                     });
}

// Books a successful purchase of either form. Purchases from a cell come with withSound true,
// those from EquipShopDetail with false, which changes the message and sound but not what is
// credited.
void ShopUI::applyPurchase(long long code, const ShopPurchase& p, bool withSound) {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  Inventory& bag = c.inventory();
  // Form 1 brings the player info, so balances come from the server and no price is deducted here.
  // Form 2 has none and leaves the payment to afterSecondForm.
  if (p.form == 1) {
    const EquipModel* m = cfg.equip(p.piece->ceid);
    c.messageManager().show("아이템：" + (m ? m->ename : std::string()) + " 획득");
    bag.addEquipToBag(*p.piece, true);
    // Must precede draw, which hides the goods by this entry and recounts shownGoods.
    buys.push_back(code);
    draw();
    if (p.uinfo.is_object()) c.shellService().onLoadUinfo(p.uinfo);
    // The last visible goods was bought, so the stock is requested again. Without the ui test this
    // could fire for a closed screen, as onLeaveGame empties shownGoods and draw does nothing
    // there.
    if (ui && shownGoods.empty()) refreshShop();
    return;
  }
  const ItemRecord& g = p.grant;
  if (g.isEquip()) {
    if (withSound) {
      c.messageManager().show("성공");
    } else {
      const EquipModel* m = cfg.equip(g.equip->ceid);
      c.messageManager().show("아이템：" + (m ? m->ename : std::string()) + " 획득");
    }
    bag.addEquipToBag(*g.equip, true);
    if (withSound) c.startup().playClickSound(std::string("newequip"));
  } else {
    const ItemRow* row = cfg.item(g.itemid);
    c.messageManager().show((row ? row->name : std::string()) +
                            std::to_string(static_cast<long long>(g.count)) + "개 구매 성공");
    bag.addItem(g.itemid, util::Json(g.count));
    bag.setNeedRefresh();
    if (withSound) c.startup().playClickSound(std::string("main"));
  }
  afterSecondForm(code, g.price, g.buytype);
}

// Shared end of a form 2 purchase and of one made in the item detail: marks the code as bought,
// takes the payment, then updates header and luck rate.
void ShopUI::afterSecondForm(long long code, double price, int buytype) {
  Client& c = client();
  buys.push_back(code);
  draw();
  if (ui && shownGoods.empty()) refreshShop();
  // A price of 0 means there is nothing to take; offerBought passes it because the detail has
  // already charged the player.
  if (price != 0) {
    // Gold and gems are held as items 1 and 2, so paying is adding a negative count.
    if (buytype == 1)
      c.inventory().addItem(1, util::Json(-price));
    else
      c.inventory().addItem(2, util::Json(-price));
  }
  // Has to follow the deduction, or the header would show the balance from before it.
  writeHeader();
  // The luck counter is advanced locally, as the form 2 reply doesn't carry it: going from 20 to
  // 21 moves the rate from 300% to 305%. The next stock reply overwrites it.
  n += 1;
  showNewRate();
}

void ShopUI::showNewRate() {
  if (!ui) return;
  const std::string text = std::to_string(luckRate(n)) + "%";
  ui::Text* rate = rate_;
  // Several purchases can land within one animation, as after buyAll. The running one is stopped
  // so they don't compete; the new one starts from the current height and still ends at full size.
  rate->stopAllActions();
  // Flattens the text, swaps the number while it has no height, then springs it back. The text is
  // fixed at the start, so a later change of n can't alter it midway.
  rate->runAction(engine::Sequence::create({engine::ScaleTo::createY(0.3, 0),
                                            engine::CallFunc::create([rate, text] { rate->setString(text); }),
                                            engine::EaseBackOut::create(engine::ScaleTo::createY(0.3, 1))}));
}

// Called for a purchase finished in the item detail. It updates this screen's lists and doesn't
// credit the goods again.
void ShopUI::offerBought(const OfferBought& b) {
  if (b.source == "shop") {
    // The detail credited the goods and took the price; the screen keeps its books.
    afterSecondForm(b.goods, 0, b.buytype);
  } else if (b.source == "shop1") {
    // Secret goods stay in the grid after purchase and turn into bought cells, unlike normal
    // goods, which vanish.
    for (SecretGoods& g : goodsct) {
      if (g.index != b.goods) continue;
      g.buy = 1;
      // The raw record goes to the item detail from drawSct, so it must say the same as the buy
      // field.
      g.raw["buy"] = 1;
      buysct.push_back(g);
    }
    drawSct();
    writeHeader();
  }
}

void ShopUI::buyAll() {
  // Only the goods the player sees and has not bought yet: hidden codes are never sent.
  const std::vector<long long> codes = shownGoods;
  // One request per code. Each reply is booked by itself, so a refusal of one goods doesn't undo
  // the others.
  for (long long code : codes)
    if (!isBought(code)) buy(code);
}

void ShopUI::refreshPaid() {
  // Runs after the player confirms. The two tabs differ in command and reply type, but both reload
  // the player info, empty their lists, apply the new stock and rewrite the header a frame later.
  Client* c = &client();
  // Read once, so the command and the branch below agree on the tab.
  const int tab = curType;
  const char* func = tab == 1 ? "resetShop1" : "resetShopSM";
  auto refused = [c](const Refusal& f) { c->messageManager().show(f.text); };
  auto nextFrame = [this, c] {
    // The token tells whether the stay this refresh belongs to is still going on. The delayed call
    // checks it before touching the screen, since that may have ended in between.
    std::weak_ptr<bool> stay = c->shellService().stayToken();
    c->scheduler().performWithDelayGlobal(
        [this, stay] {
          if (!stay.expired()) writeHeader();
        },
        0);
  };
  if (tab == 1) {
    call<ShopStock>(*c, func, nullptr, c->shellService().stayToken(), shopStockReply(),
                    [this, c, refused, nextFrame](const Reply<ShopStock>& r) {
                      if (!r) return refused(r.refusal());
                      // A stock reply carries no balances, so the payment shows up through a
                      // separate load of the player info.
                      c->shellService().loadUinfo();
                      // applyStock appends, so the old stock would otherwise remain next to the
                      // new one.
                      goods.clear();
                      buys.clear();
                      applyStock(*r);
                      nextFrame();
                    });
  } else {
    call<std::vector<SecretGoods>>(*c, func, nullptr, c->shellService().stayToken(), secretStockReply(),
                                   [this, c, refused, nextFrame](const Reply<std::vector<SecretGoods>>& r) {
                                     if (!r) return refused(r.refusal());
                                     c->shellService().loadUinfo();
                                     goodsct.clear();
                                     buysct.clear();
                                     // The secret reply brings no counters, so the refresh is
                                     // counted here. Going from 0 to 1 raises the next price from
                                     // 50 to 100 gems outside a sale.
                                     reset2 += 1;
                                     applySecret(*r);
                                     nextFrame();
                                   });
  }
}

// ------------------------------------------------------------------ the secret tab

void ShopUI::drawSct() {
  // Rebuilds the secret grid. Bought goods are drawn as well, with a label in place of the button,
  // so shownSecret lists the whole stock.
  if (!ui) return;
  sortSecret(goodsct);
  shownSecret.clear();
  std::vector<std::shared_ptr<ui::Widget>> cells;
  for (const SecretGoods& g : goodsct) {
    auto cell = shop_item->clone();
    cell->setName("secret_cell_" + std::to_string(cells.size() + 1));
    setSecretCell(client(), *cell, g, g.cnum);
    // The handler copies the record, because goodsct may be sorted or replaced before the tap.
    onClick(
        ui::child<ui::Widget>(cell.get(), "btn_buy"), [this, g] { onBuyBtnClick2(g); }, "0");
    onClick(ui::child<ui::Widget>(cell.get(), "item"), [this, g] {
      ItemOffer o;
      o.source = "shop1";
      o.eid = g.itemid;
      o.num = g.num;
      o.star = g.frame;
      o.cheap = g.rate;
      o.price = g.cnum;
      o.buytype = g.ctype;
      // The detail gets the record as sent, including the buy mark kept up to date after
      // purchases.
      o.item = g.raw;
      o.parent = this;
      client().dialogManager().showDialog<ItemDetail>("ItemDetail", g.itemid, o);
    });
    cells.push_back(cell);
    shownSecret.push_back(g.index);
  }
  layOut(*itemlist2, cells);
}

void ShopUI::onBuyBtnClick2(const SecretGoods& goods) {
  Client* c = &client();
  // Copied out before the request, as the reply comes later and the reference may no longer be
  // valid then.
  const long long index = goods.index;
  call<SecretPurchase>(*c, "buyEquipNew", util::Json::array({2, index}), c->shellService().stayToken(),
                       secretBuyReply(), [this, c, index](const Reply<SecretPurchase>& r) {
                         if (!r) return c->messageManager().show(r.text());
                         creditSecretPurchase(*c, *r);
                         for (SecretGoods& g : goodsct) {
                           // Looked up again by index in the current list, which may have been
                           // reordered or replaced while the request was under way.
                           if (g.index != index) continue;
                           g.buy = 1;
                           g.raw["buy"] = 1;
                           buysct.push_back(g);
                         }
                         drawSct();
                         if (r->uinfo.is_object()) c->shellService().onLoadUinfo(r->uinfo);
                         // Last, so the header shows the balances just loaded from the reply.
                         writeHeader();
                       });
}

// ------------------------------------------------------------------ the equipment offer's detail

void EquipShopDetail::onLoad() {
  item_ = child<ui::ImageView>("item");
  frame_ = child<ui::ImageView>("item_img");
  props_ = child("pnl_equip_props");
  cheap_ = child<ui::ImageView>("img_cheap");
  costIcon_ = child<ui::ImageView>("icon_cost");
  cost_ = child<ui::Text>("txt_cost");
  level_ = child<ui::Text>("lbl_level");
  onClick("btn_close", [this] { close(); });
  onClick("btn_buy", [this] { buy(); });
}

void EquipShopDetail::onShow(const EquipModel& row, int q, long long goodsCode, ShopUI* parent, int cheap,
                             long long price, int buytype) {
  Client& c = client();
  const ConfigData& cfg = c.configData();
  code = goodsCode;
  quality = q;
  shop = parent;
  item_->loadTexture("res/equip/" + row.picindex + ".png");
  // The frame pictures run from img_36 for quality 0 to img_41 for quality 5; the clamp in
  // frameGrade keeps the name within them.
  frame_->loadTexture("res/ui/images/img_" + std::to_string(36 + frameGrade(q)) + ".png");
  // Integer division rounds the level down to a step of 5, with 1 as the least: 23 shows as 20,
  // and 3 shows as 1 rather than 0.
  const int shownLevel = std::max(1, row.lv / 5 * 5);
  level_->setString("Lv:" + std::to_string(shownLevel));
  level_->enableOutline(colors::Black, 2);
  props_->removeAllChildren();
  RichMessage text;
  text.push_back(c.RTE("LV:" + std::to_string(shownLevel) + " " + row.ename + "\n", 30, starToColor(q)));
  // Job 0 means no job limit, so the line is left out; a job without a name in the table still
  // gets the line.
  if (row.ejob != 0) {
    auto it = ConfigData::cfg_jobs.find(row.ejob);
    text.push_back(c.RTE((it != ConfigData::cfg_jobs.end() ? it->second : std::string()) + " 전용\n", 20,
                         colors::PureYellow));
  }
  std::string main;
  // Properties 10 and 11 together are written as one damage line; any other first property is
  // worded by getPropStr.
  if (row.p1 == 10 && row.p2 == 11)
    main = "피해: " + whole(row.p1max) + " - " + whole(row.p2min);
  else
    main = getPropStr(cfg, static_cast<PropId>(row.p1), std::floor(row.p1max));
  text.push_back(c.RTE(main + "\n", 25, kWhite));
  text.push_back(c.RTE(std::to_string(q) + "가지 추가속성", 20, starToColor(q)));
  createRichText(c, *props_, text);
  const char* mark = cheapBadge(cheap);
  cheap_->setVisible(mark != nullptr);
  if (mark) cheap_->loadTexture(mark);
  costIcon_->setVisible(buytype == 1 || buytype == 2);
  // Both pictures are loaded by name here, where the grid cell relies on its layout for gold.
  if (buytype == 1 || buytype == 2)
    costIcon_->loadTexture(buytype == 2 ? "res/ui/icon/icon_02.png" : "res/ui/icon/icon_01.png");
  cost_->setString(std::to_string(price));
}

void EquipShopDetail::buy() {
  Client* c = &client();
  // The dialog closes before the request goes out, so the reply handler captures these copies and
  // never the dialog itself.
  ShopUI* parent = shop;
  const long long goodsCode = code;
  close();  // at once: the reply still reaches the shop screen
  call<ShopPurchase>(*c, "buyEquip", util::Json::array({goodsCode}), c->shellService().stayToken(),
                     shopPurchaseForms(), [c, parent, goodsCode](const Reply<ShopPurchase>& r) {
                       if (!r) return c->messageManager().show(r.text());
                       // Passes false, so the shop books the purchase without a sound and names
                       // the piece in its message.
                       if (parent) parent->applyPurchase(goodsCode, *r, false);
                     });
}

}  // namespace game
