#include "game/manor/manor_market.h"

#include <algorithm>
#include <cmath>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "game/bag/bag_ui.h"
#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/core/startup.h"
#include "game/data/conventions.h"
#include "game/data/time_format.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/dialog_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/layout_loader.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {

namespace {
constexpr engine::Color3 kWhite{255, 255, 255};
constexpr long long kSale1 = 20002, kSale2 = 10018;

constexpr int kMarket = 3;

// "getMyBuildInfo", "quickBuilding": [1, BuildInfo, ...].
Decoder<util::Json> buildInfoReply() {
  return resultRead<util::Json>([](const util::Json& r) {
    const util::Json& info = element(r, 2);
    if (!info.is_object()) throw ReplyShapeError("the manor state is not a record");
    return info;
  });
}

long long field(const util::Json& info, const char* key) { return nearest(num(member(info, key))); }

// The gem price of a speed-up: 10 gems for each started six minutes, at most 1500.
long long marketSpeedUpPrice(double seconds) {
  const double price = 10 * std::ceil(std::ceil(seconds / 60) / 6);
  return static_cast<long long>(std::min(1500.0, std::max(0.0, price)));
}
}  // namespace

void ManorMarket::onLoad() {
  itemlist2 = child<ui::ScrollView>("list_item_2");
  grade_ = child<ui::Text>("lb_grade");
  leftTs_ = child<ui::Text>("lb_leftTs");
  upgrade_ = child<ui::Button>("btn_upgrade");
  leftTs_->setVisible(false);
  if (!shop_item) shop_item = client().layouts().load("res/ui/shop_item.json");
  onClick("btn_close", [this] { close(); });
  onClick("btn_help", [this] {
    client().dialogManager().showSubDialog<HelpDialog>(this, "HelpDialog",
                                                       client().shellService().helpPage("ManorMarket"));
  });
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
  onClick(upgrade_, [this] { upgradeOrSpeedUp(); });
}

void ManorMarket::onClose() {
  if (ui) engine::stopAllActionsByTag(*ui, kCountdownTag);
  schedulerM.clear();
}

void ManorMarket::onShow() {
  loadLevel();
  refreshSecret();
}

void ManorMarket::loadLevel() {
  drawHeader();
  call<util::Json>(
      client(), "getMyBuildInfo", nullptr, client().shellService().stayToken(), buildInfoReply(),
      [this](const Reply<util::Json>& r) {
        if (!r)
          return util::logLine("ManorMarket: no manor state (" + r.text() + "); level " +
                               std::to_string(level) + " kept");
        buildInfo = *r;
        level = static_cast<int>(std::clamp<long long>(field(buildInfo, "build3"), 0, 10));
        constructionEnd = client().serverNow() + static_cast<double>(field(buildInfo, "ts"));
        if (!isOpen()) return;
        drawHeader();
        drawSct();
      },
      CallOptions{.failuresToDone = true});
}

void ManorMarket::drawHeader() {
  if (!ui) return;
  grade_->setString(std::to_string(level) + "레벨");
  const bool building = field(buildInfo, "building") == kMarket;
  upgrade_->setTitleText(building ? "가속" : "업그레이드");
  leftTs_->setVisible(building);
  if (!building) return;
  if (level >= 10) {
    leftTs_->setString("최고 레벨");
    return;
  }
  refreshTimeM();
  if (!schedulerM.empty()) return;  // one countdown at a time
  schedulerM = "market";
  auto tick = engine::RepeatForever::create(
      engine::seq({engine::delay(1), engine::call([this] { refreshTimeM(); })}));
  tick->setTag(kCountdownTag);
  ui->runAction(tick);
}

void ManorMarket::refreshTimeM() {
  // The time left derives from the end of the construction, so no second counter can drift.
  const double left = std::ceil(constructionEnd - client().serverNow());
  if (left > 0 && level < 10) {
    leftTs_->setString(std::to_string(level + 1) + "레벨까지 잔여시간：" + timeFormatNumber(left));
    return;
  }
  if (ui) engine::stopAllActionsByTag(*ui, kCountdownTag);
  schedulerM.clear();
}

void ManorMarket::upgradeOrSpeedUp() {
  Client& c = client();
  if (field(buildInfo, "building") != kMarket) {
    if (c.dialogRegistry().has("ManorBuildUp")) c.dialogManager().showSubDialog(this, "ManorBuildUp");
    return;
  }
  cost1 = marketSpeedUpPrice(static_cast<double>(field(buildInfo, "ts")));
  c.alertManager().yesno(
      "건축 가속", {c.RTE(std::to_string(cost1) + "젬을 소비하여 건축 가속을 하시겠습니까?", 25, kWhite)},
      [this] {
        Client* cl = &client();
        const long long price = cost1;
        call<util::Json>(*cl, "quickBuilding", nullptr, cl->shellService().stayToken(), buildInfoReply(),
                         [this, cl, price](const Reply<util::Json>& r) {
                           if (!r) return cl->messageManager().show(r.text());
                           buildInfo = *r;
                           BagUI& bag = bagUI(*cl);
                           bag.reduceItem(2, util::Json(price));
                           cl->messageManager().show("-젬*" + std::to_string(price));
                           bag.setNeedRefresh();
                           if (ui) engine::stopAllActionsByTag(*ui, kCountdownTag);
                           schedulerM.clear();
                           if (isOpen()) onShow();
                           if (TabScreen* manor = cl->screens().find("Manor"); manor && manor->ui)
                             manor->onShow(nullptr);
                         });
      });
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
    setSecretCell(client(), *cell, g, static_cast<double>(marketPrice(g.cnum, level)));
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
