#include "game/manor/manor_market.h"
#include "game/data/colors.h"

#include <algorithm>

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/conventions.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "ui/layout_loader.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

namespace {
constexpr engine::Color3 kWhite = colors::White;
constexpr long long kSale1 = 20002, kSale2 = 10018;
}  // namespace

void ManorMarket::onLoad() {
  bindHeader("ManorMarket");
  itemlist2 = child<ui::ScrollView>("list_item_2");
  leftTs_->setVisible(false);
  if (!shop_item) shop_item = client().layouts().load("res/ui/shop_item.json");
  onClick("btn_refresh", [this] {
    const double now = client().serverNow();
    const bool sale = client().user().onSaleOrNot(kSale1, now) || client().user().onSaleOrNot(kSale2, now);
    long long price = resetUg(reset2 + 1);
    if (sale) price = nearest(price / 2.0);
    client().alertManager().yesno(
        "상점 갱신",
        {client().RTE("상점 갱신 시, " + std::to_string(price) + "젬 소비, 계속 하시겠습니까?", 25, kWhite)},
        [this] { refreshItems(); });
  });
}

void ManorMarket::onClose() {}

int ManorMarket::level() const { return std::clamp(manorScreen(client()).level(kBuilding), 0, 10); }

void ManorMarket::onShow() {
  drawHeader();
  // The line shows its time at once rather than a second later.
  if (ui && leftTs_->isVisible() && level() < 10 && manorScreen(client()).leftTime() > 0) refreshTimeM();
  loadLevel();
  refreshSecret();
}

void ManorMarket::loadLevel() {
  Client& c = client();
  call<BuildInfoReply>(
      c, "getMyBuildInfo", nullptr, c.shellService().stayToken(), buildInfoReply(),
      [this](const Reply<BuildInfoReply>& r) {
        if (!r)
          return util::logLine("ManorMarket: no manor state (" + r.text() + "); level " +
                               std::to_string(level()) + " kept");
        manorScreen(client()).adopt(r->info);
        if (!isOpen()) return;
        drawHeader();
        if (leftTs_->isVisible() && level() < 10 && manorScreen(client()).leftTime() > 0) refreshTimeM();
        drawSct();
      },
      CallOptions{.failuresToDone = true});
}

long long ManorMarket::resetUg(long long count) {
  return count <= 1 ? 50 : count <= 3 ? 100 : count <= 6 ? 200 : count <= 10 ? 350 : 500;
}

void ManorMarket::refreshSecret() {
  goodsct.clear();
  buysct.clear();
  call<std::vector<SecretGoods>>(client(), "getShopSM", nullptr, client().shellService().stayToken(),
                                 secretStockReply(),
                                 [this](const Reply<std::vector<SecretGoods>>& r) { onGetShopSecret(r); });
}

void ManorMarket::onGetShopSecret(const Reply<std::vector<SecretGoods>>& r) {
  if (!r) return client().messageManager().show(r.text());
  goodsct = *r;
  for (const SecretGoods& g : goodsct)
    if (g.buy == 1) buysct.push_back(g);
  drawSct();
}

void ManorMarket::drawSct() {
  if (!ui) return;
  sortSecret(goodsct);
  shownSecret.clear();
  ui::Layout* inner = itemlist2->getInnerContainer();
  inner->removeAllChildren();
  const engine::Size view = itemlist2->getContentSize();
  const size_t rows = (goodsct.size() + kGridColumns - 1) / kGridColumns;
  const float height = std::max(view.height, static_cast<float>(rows) * kGridRowStep);
  itemlist2->setInnerContainerSize({view.width, height});
  const float column = view.width / kGridColumns;
  for (size_t i = 0; i < goodsct.size(); ++i) {
    const SecretGoods g = goodsct[i];
    auto cell = shop_item->clone();
    cell->setName("market_cell_" + std::to_string(i + 1));
    setSecretCell(client(), *cell, g, static_cast<double>(marketPrice(g.cnum, level())));
    onClick(
        ui::child<ui::Widget>(cell.get(), "btn_buy"), [this, g] { onBuyBtnClick2(g); }, "0");
    // A tap on the picture opens nothing here.
    cell->setAnchorPoint({0.5f, 1});
    cell->setPosition({column * (static_cast<float>(i % kGridColumns) + 0.5f),
                       height - static_cast<float>(i / kGridColumns) * kGridRowStep});
    inner->addChild(cell);
    shownSecret.push_back(g.index);
  }
  itemlist2->jumpToTop();
}

void ManorMarket::onBuyBtnClick2(const SecretGoods& goods) {
  Client* c = &client();
  const long long index = goods.index;
  call<SecretPurchase>(*c, "buyEquipNew", util::Json::array({2, index}), c->shellService().stayToken(),
                       secretBuyReply(), [this, c, index](const Reply<SecretPurchase>& r) {
                         if (!r) return c->messageManager().show(r.text());
                         creditSecretPurchase(*c, *r);
                         for (SecretGoods& g : goodsct) {
                           if (g.index != index) continue;
                           g.buy = 1;
                           buysct.push_back(g);
                         }
                         drawSct();
                         if (r->uinfo.is_object()) c->shellService().onLoadUinfo(r->uinfo);
                       });
}

void ManorMarket::refreshItems() {
  Client* c = &client();
  call<std::vector<SecretGoods>>(*c, "resetShopSM", nullptr, c->shellService().stayToken(),
                                 secretStockReply(), [this, c](const Reply<std::vector<SecretGoods>>& r) {
                                   // A refusal shows its text and changes nothing.
                                   if (!r) return c->messageManager().show(r.text());
                                   c->shellService().loadUinfo();
                                   goodsct.clear();
                                   buysct.clear();
                                   reset2 += 1;
                                   onGetShopSecret(r);
                                 });
}

void registerManorMarket(Client& client) {
  client.dialogRegistry().add("ManorMarket", [] { return std::make_unique<ManorMarket>(); });
}

}  // namespace game
