// The manor's market ("ManorMarket"): the shop's secret stock with every
// price lowered by 2 % per market level, bought with the same commands, and
// renewed early for gems with the market's own run-long refresh count.
#pragma once
#include <memory>
#include <vector>

#include "game/events/shop_goods.h"
#include "game/kit/screen_base.h"

namespace ui {
class ScrollView;
class Text;
class Widget;
}  // namespace ui

namespace game {

class ManorMarket final : public DialogBase {
 public:
  ManorMarket() : DialogBase("res/ui/manor-market.json") {}
  void onShow() override;
  void refreshSecret();
  void onGetShopSecret(const Reply<std::vector<SecretGoods>>& r);
  void drawSct();
  void onBuyBtnClick2(const SecretGoods& goods);
  // The gem price of the count-th refresh.
  static long long resetUg(long long count);
  void refreshItems();

  std::vector<SecretGoods> goodsct, buysct;
  // Refreshes made through the market since the application started (never the server's count).
  long long reset2 = 0;
  // The market's level (`build3` of the manor state), 0-10.
  int level = 0;
  std::vector<long long> shownSecret;  // the indexes of the last drawing, in grid order

 private:
  void onLoad() override;
  void loadLevel();
  std::shared_ptr<::ui::Widget> shop_item;
  ::ui::ScrollView* itemlist2 = nullptr;
  ::ui::Text* level_ = nullptr;
};

void registerManorMarket(Client& client);

}  // namespace game
