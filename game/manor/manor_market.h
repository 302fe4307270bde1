// The manor's market ("ManorMarket"): the shop's secret stock with every
// price lowered by 2 % per market level, bought with the same commands, and
// renewed early for gems with the market's own run-long refresh count.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/events/shop_goods.h"
#include "game/kit/screen_base.h"

namespace ui {
class Button;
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
  // The manor state of the last load ({} until one arrives) and the end of its construction.
  util::Json buildInfo = util::Json::object();
  double constructionEnd = 0;  // server time
  // Price of the construction speed-up at the last tap.
  long long cost1 = 0;
  // Non-empty while the construction countdown (tag 111) runs.
  std::string schedulerM;
  static constexpr int kCountdownTag = 111;
  // One tick of the construction countdown.
  void refreshTimeM();
  // The building header of the market: its level, the construction line, the upgrade button.
  void drawHeader();
  void onClose() override;

 private:
  void onLoad() override;
  void loadLevel();
  std::shared_ptr<::ui::Widget> shop_item;
  ::ui::ScrollView* itemlist2 = nullptr;
  ::ui::Text* grade_ = nullptr;
  ::ui::Text* leftTs_ = nullptr;
  ::ui::Button* upgrade_ = nullptr;
  void upgradeOrSpeedUp();
};

void registerManorMarket(Client& client);

}  // namespace game
