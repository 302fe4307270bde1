// The manor's market ("ManorMarket"): the shop's secret stock with every
// price lowered by 2 % per market level, bought with the same commands, and
// renewed early for gems with the market's own run-long refresh count. Its
// header is building 3's: the level, the construction line, the upgrade sheet
// and the construction speed-up, all read from the manor screen's one state.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/events/shop_goods.h"
#include "game/manor/manor_screens.h"

namespace ui {
class ScrollView;
class Widget;
}  // namespace ui

namespace game {

class ManorMarket final : public ManorBuildingDialog {
 public:
  static constexpr int kBuilding = 3;
  ManorMarket() : ManorBuildingDialog("res/ui/manor-market.json", kBuilding) {}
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
  int level() const;
  std::vector<long long> shownSecret;  // the indexes of the last drawing, in grid order
  static constexpr int kCountdownTag = kTagConstruction;
  void onClose() override;

 private:
  void onLoad() override;
  // The construction is over: its line stops at once, and the dialog shows itself again.
  void afterConstructionSpeedUp() override {
    stopConstructionCountdown();
    onShow();
  }
  // Reloads the manor state into the manor screen, then redraws the header and the prices.
  void loadLevel();
  std::shared_ptr<::ui::Widget> shop_item;
  ::ui::ScrollView* itemlist2 = nullptr;
};

void registerManorMarket(Client& client);

}  // namespace game
