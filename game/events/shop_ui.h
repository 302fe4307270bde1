// The shop tab ("shopUI"): the normal stock of coded goods for gold or gems
// with its luck rate, the secret stock of ready records, the paid refresh of
// both; the equipment offer's detail ("EquipShopDetail") and the gold
// purchase ("ShopBuyCoin").
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/bag/item_detail.h"
#include "game/events/shop_goods.h"
#include "game/kit/screen_base.h"
#include "game/kit/tabs.h"

namespace ui {
class Button;
class ImageView;
class ScrollView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class ShopUI final : public ScreenBase, public ItemOfferParent {
 public:
  explicit ShopUI(Client& client) : ScreenBase(client, "res/ui/shop.json") {}
  void onShow(const util::Json* arg) override;
  void onLeaveGame() override;

  // The tabs: 1 the normal stock, 2 the secret stock.
  void selectTab(int type);
  // The normal tab shown and its stock fetched.
  void refreshShop();
  // The secret tab shown and its stock fetched.
  void refreshSecret();
  void draw();
  void drawSct();
  void showNewRate();
  // The four header labels from the player record.
  void writeHeader();
  void buy(long long code);
  void buyAll();
  // The paid refresh of the selected tab (after the confirmation).
  void refreshPaid();
  void onBuyBtnClick2(const SecretGoods& goods);
  // A purchase of the normal stock (form 1 or 2), however it was made.
  void applyPurchase(long long code, const ShopPurchase& p, bool withSound);
  // The bookkeeping after a purchase of the second form, from whichever dialog it came.
  void afterSecondForm(long long code, double price, int buytype);
  void offerBought(const OfferBought& bought) override;
  bool isBought(long long code) const;

  int curType = 1;
  long long isOld = 0;
  double n = 0;
  double refreshtime = 0;
  long long reset1 = 0, reset2 = 0;
  std::vector<long long> goods, buys;
  std::vector<SecretGoods> goodsct, buysct;
  // The cells of the last drawing, in grid order (codes; the secret grid's indexes).
  std::vector<long long> shownGoods, shownSecret;

 private:
  void onLoad() override;
  void applyStock(const ShopStock& s);
  void applySecret(const std::vector<SecretGoods>& list);
  void setItemInfo(engine::Node& cell, const ShopGoods& g);
  std::shared_ptr<::ui::Widget> newCell(::ui::ScrollView& grid, size_t i, size_t count);
  void openDetail(const ShopGoods& g);

  std::shared_ptr<::ui::Widget> shop_item;  // the cell template, kept for the run
  ::ui::ScrollView* itemlist1 = nullptr;
  ::ui::ScrollView* itemlist2 = nullptr;
  ::ui::Text* coin_ = nullptr;
  ::ui::Text* ug_ = nullptr;
  ::ui::Text* lv_ = nullptr;
  ::ui::Text* vip_ = nullptr;
  ::ui::Text* rate_ = nullptr;
  ::ui::Text* state_ = nullptr;
  ::ui::Button* tab1_ = nullptr;
  ::ui::Button* tab2_ = nullptr;
  Tabs tabStrip_;  // the look of the tabs above
  ::ui::Widget* img13_ = nullptr;
  ::ui::Widget* img13b_ = nullptr;
  ::ui::Widget* buycoin_ = nullptr;
  ::ui::Widget* buyall_ = nullptr;
};

// The equipment offer's detail, a sub-dialog of the shop.
class EquipShopDetail final : public DialogBase {
 public:
  EquipShopDetail() : DialogBase("res/ui/shop_equip.json") {}
  using DialogModule::onShow;
  void onShow(const EquipModel& row, int quality, long long code, ShopUI* shop, int cheap, long long price,
              int buytype);
  void buy();

  long long code = 0;
  int quality = 0;
  ShopUI* shop = nullptr;

 private:
  void onLoad() override;
  ::ui::ImageView* item_ = nullptr;
  ::ui::ImageView* frame_ = nullptr;
  ::ui::Widget* props_ = nullptr;
  ::ui::ImageView* cheap_ = nullptr;
  ::ui::ImageView* costIcon_ = nullptr;
  ::ui::Text* cost_ = nullptr;
  ::ui::Text* level_ = nullptr;
};

// The gold purchase: the day's allowance by VIP level, the next step's price and yield.
class ShopBuyCoin final : public DialogBase {
 public:
  ShopBuyCoin() : DialogBase("res/ui/shop_buycoin.json") {}
  using DialogModule::onShow;
  void onShow(ShopUI* shop);
  void onShow() override { onShow(nullptr); }
  // Redraws the dialog's labels from the player record and the tables.
  void refreshShop();
  void buyOnce();
  void buyAll();

  ShopUI* v = nullptr;
  double refreshtime = 0;

 private:
  void onLoad() override;
  void send(const char* func);
  ::ui::Text* vip_ = nullptr;
  ::ui::Text* left_ = nullptr;
  ::ui::Text* coin_ = nullptr;
  ::ui::Text* ug_ = nullptr;
};

void registerShop(Client& client);

}  // namespace game
