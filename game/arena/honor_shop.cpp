// The honour shop: a stock of six offers bought with honour (item 7).
#include <algorithm>

#include "game/arena/arena_dialogs.h"
#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/text.h"
#include "util/text.h"

namespace game {

namespace {
// Item id under which the bag counts honour; showHonour reads this count, and purchases and resets
// are deducted from it.
constexpr int kHonour = 7;
// An offer code carries its item id above the last five digits: 4100023 / 100000 gives item 41.
constexpr long long kGoodsBase = 100000;
constexpr engine::Color3 kWhite = colors::White;

// Turns a comma-separated list of offer codes into numbers. Entries that convert to 0 are dropped,
// because 0 marks an empty panel in panelGoods_. The cap counts the codes kept, and the rest of
// the text is ignored.
std::vector<long long> splitGoods(const std::string& text) {
  std::vector<long long> out;
  if (text.empty()) return out;
  for (const auto& part : util::split(text, ",")) {
    if (out.size() == kMaxListEntries) break;
    const long long code = util::toInt(util::Json(part));
    if (code != 0) out.push_back(code);
  }
  return out;
}
}  // namespace

// Price for the panel's label, by item id rather than full offer code. The amount deducted after a
// purchase is the one in the reply, not this one.
int honorPrice(int itemid) {
  switch (itemid) {
    case 4: return 200;
    case 11: return 300;
    case 12: return 30;
    case 13: return 300;
    case 41: return 50;
    case 42: return 150;
    case 43: return 400;
    default: return 0;
  }
}

// Cost of the n-th reset: 10 for the first, 30 for the second and third, 80 for the fourth to
// sixth, 150 from the seventh on.
int getResetHonor(int n) {
  if (n <= 1) return 10;
  if (n <= 3) return 30;
  if (n <= 6) return 80;
  return 150;
}

// The click handlers capture only the panel index and look up panelGoods_ when pressed, so draw
// can reassign offers without wiring the buttons again. A panel holding 0 ignores the press.
void HonorShop::onLoad() {
  honor_ = child<ui::Text>("lbl_honor");
  for (int i = 0; i < kPanels; ++i) {
    panels_[i] = child("pnl_buy_" + std::to_string(i + 1));
    onClick(ui::child<ui::Button>(panels_[i], "btn_buy"), [this, i] {
      if (panelGoods_[i]) buyItem(panelGoods_[i]);
    });
    onClick(ui::child<ui::ImageView>(panels_[i], "img_item"), [this, i] {
      if (panelGoods_[i]) openDetail(panelGoods_[i]);
    });
  }
  // A new layout shows nothing buyable until this stay's first stock has arrived.
  goods.clear();
  buys.clear();
  reset = 0;
  draw();
  onClick("btn_refresh", [this] { resetItems(); });
  onClick("btn_help", [this] {
    client().dialogManager().showSubDialog<HelpDialog>(this, "HelpDialog",
                                                       client().shellService().helpPage("helpHonorExchange"));
  });
  onClick("btn_close", [this] { close(); });
}

void HonorShop::onShow() {
  showHonour();
  getShopItem();
}

void HonorShop::showHonour() {
  if (honor_) honor_->setString(util::numText(client().inventory().getItemCount(kHonour)));
}

void HonorShop::getShopItem() {
  call<HonorStock>(client(), "getHonorShop", nullptr, client().shellService().stayToken(), honorStockReply(),
                   [this](const Reply<HonorStock>& r) {
                     if (!r) return client().messageManager().show(r.text());
                     goods.clear();
                     buys.clear();
                     setItemList(*r);
                   });
}

// Both lists must be in place before draw, which shows the goods minus the buys.
void HonorShop::setItemList(const HonorStock& stock) {
  goods = splitGoods(stock.goods);
  buys = splitGoods(stock.buys);
  draw();
  reset = stock.reset;
}

// The dialog gets the item id, while the offer keeps the full code in eid. The source tag is the
// same string that offerBought tests, so the two must change together.
void HonorShop::openDetail(long long code) {
  ItemOffer o;
  o.source = "honore";
  o.eid = code;
  o.num = 1;
  o.parent = this;
  client().dialogManager().showSubDialog<ItemDetail>(this, "ItemDetail", static_cast<int>(code / kGoodsBase), o);
}

// Records a purchase reported from elsewhere and redraws. Unlike buyItem it leaves the bag alone
// and only rereads the honour count.
void HonorShop::offerBought(const OfferBought& b) {
  if (b.source != "honore") return;
  showHonour();
  buys.push_back(b.goods);
  draw();
  // Once as many offers are bought as there are panels, a new stock is requested.
  if (buys.size() >= static_cast<size_t>(kPanels)) getShopItem();
}

// Compares full codes, so two offers of the same item are bought independently.
bool HonorShop::isGoodsInBuys(long long code) const {
  return std::find(buys.begin(), buys.end(), code) != buys.end();
}

// Rebuilds the panels from goods and buys, clearing them all first so that none keeps an old code.
void HonorShop::draw() {
  if (!ui) return;
  for (int i = 0; i < kPanels; ++i) {
    panels_[i]->setVisible(false);
    panelGoods_[i] = 0;
  }
  const ConfigData& cfg = client().configData();
  int next = 0;
  for (long long code : goods) {
    // A bought offer takes no panel, so later ones move up: with A, B, C in stock and B bought, C
    // lands in the second panel.
    if (isGoodsInBuys(code)) continue;
    if (next >= kPanels) break;  // six panels at most
    const int itemid = static_cast<int>(code / kGoodsBase);
    ui::Widget* p = panels_[next];
    panelGoods_[next++] = code;
    p->setVisible(true);
    setItemImg(client(), *ui::child<ui::ImageView>(p, "img_item"), itemid, 0, false);
    const ItemRow* row = cfg.item(itemid);
    ui::child<ui::Text>(p, "lbl_name")->setString(row ? row->name : "");
    ui::child<ui::Text>(p, "lbl_price")->setString(std::to_string(honorPrice(itemid)) + " 명예");
    ui::child<ui::Text>(p, "lbl_count")->setVisible(false);
  }
}

void HonorShop::buyItem(long long code) {
  call<HonorPurchase>(
      client(), "buyHonorShop", util::Json::array({code}), client().shellService().stayToken(),
      honorPurchaseReply(),
      [this](const Reply<HonorPurchase>& r) {
        if (!r) return client().messageManager().show(r.text());
        const ItemRow* row = client().configData().item(r->itemid);
        client().messageManager().show((row ? row->name : std::string()) + "*" + util::numText(r->count) +
                                       " 획득");
        Inventory& bag = client().inventory();
        bag.addItem(r->itemid, r->count);
        bag.reduceItem(kHonour, r->price);
        bag.setNeedRefresh();
        // The label reads its count from the bag, so this has to follow reduceItem.
        showHonour();
        buys.push_back(r->buyeid);
        draw();
        if (buys.size() >= static_cast<size_t>(kPanels)) getShopItem();
      },
      CallOptions{.failuresToDone = true});
}

void HonorShop::resetItems() {
  // The reset being offered is the one after those already made: with reset at 3 this asks the
  // price of the fourth, 80.
  const int price = getResetHonor(reset + 1);
  client().alertManager().yesno(
      "상점 갱신",
      {client().RTE("명예상점 갱신 시, " + std::to_string(price) + "명예 소비, 계속 하시겠습니까?", 25,
                    kWhite)},
      [this] {
        call<HonorStock>(
            client(), "resetHonorShop", nullptr, client().shellService().stayToken(), honorStockReply(),
            [this](const Reply<HonorStock>& r) {
              if (!r) return client().messageManager().show(r.text());
              goods.clear();
              buys.clear();
              setItemList(*r);
              // setItemList has already stored the new reset count, so no +1 here: if the reply
              // carries 4, the 80 quoted in the prompt is deducted.
              client().inventory().reduceItem(kHonour, getResetHonor(reset));
              showHonour();
            },
            CallOptions{.failuresToDone = true});
      });
}

}  // namespace game
