// The gold purchase: gems for gold a limited number of times a day.
#include <cmath>

#include "game/core/client.h"
#include "game/core/shell_service.h"
#include "game/data/colors.h"
#include "game/data/stat_formulas.h"
#include "game/data/user.h"
#include "game/events/shop_ui.h"
#include "game/kit/alert_manager.h"
#include "game/kit/message_manager.h"
#include "ui/text.h"

namespace game {

namespace {
constexpr engine::Color3 kWhite = colors::White;
}  // namespace

void ShopBuyCoin::onLoad() {
  vip_ = child<ui::Text>("lbl_vip");
  left_ = child<ui::Text>("lbl_left");
  coin_ = child<ui::Text>("lbl_coin");
  ug_ = child<ui::Text>("lbl_ug");
  onClick("btn_close", [this] { close(); });
  onClick(
      "btn_buy", [this] { buyOnce(); }, "coin");
  onClick(
      "btn_buyall", [this] { buyAll(); }, "coin");
}

// The shop pointer is kept because a later purchase reply passes it back in here to redraw; it may
// be null, and then only this dialog is refreshed.
void ShopBuyCoin::onShow(ShopUI* shop) {
  v = shop;
  if (v) v->writeHeader();
  refreshShop();
}

void ShopBuyCoin::refreshShop() {
  Client& c = client();
  const User& u = c.user();
  const VipRow* row = c.configData().vipRow(u.vip);
  // A VIP level without a row in the configuration counts as an allowance of 0.
  const long long allowance = row ? static_cast<long long>(row->buycoin) : 0;
  vip_->setString("현재 VIP" + std::to_string(u.vip) + " 등급입니다，매일 " + std::to_string(allowance) +
                  "회 구매 가능");
  // With an allowance of 10 and 3 purchases made, 7 are shown as left.
  left_->setString("잔여 구매 횟수：" + std::to_string(allowance - u.buycoin));
  const double bonus = offsetByClubSkill(c.configData(), c.shellService().myClub(), 1);
  // The step asked for is that of the next purchase: after 3 purchases, number 4. When there is no
  // such step, the gold and price labels keep their previous text.
  if (auto step = coinStep(c.configData(), u.buycoin + 1LL, u.ulv, bonus)) {
    coin_->setString("금화: " + std::to_string(step->coin));
    ug_->setString("가격：" + std::to_string(step->price) + "젬");
  }
}

void ShopBuyCoin::buyOnce() {
  client().alertManager().yesno("도움말",
                                {client().RTE("골드를 구매합니다. 계속 하시겠습니까?\n", 25, kWhite)},
                                [this] { send("buyCoin"); });
}

void ShopBuyCoin::buyAll() {
  client().alertManager().yesno(
      "도움말", {client().RTE("잔여 구매 횟수만큼 모두 구매합니다. 계속 하시겠습니까?\n", 25, kWhite)},
      [this] { send("buyCoinAll"); });
}

// Shared by both purchases; func names the server call, and the two replies are decoded alike.
void ShopBuyCoin::send(const char* func) {
  Client* c = &client();
  call<CoinPurchase>(*c, func, nullptr, c->shellService().stayToken(), coinPurchaseReply(),
                     [this, c](const Reply<CoinPurchase>& r) {
                       // A refused purchase only shows its message and leaves the labels as they
                       // were.
                       if (!r) return c->messageManager().show(r.text());
                       c->messageManager().show("금화 +" + std::to_string(static_cast<long long>(r->coin)));
                       // Handed over before the redraw, because refreshShop and the header should
                       // work from the user data that came with this reply.
                       if (r->uinfo.is_object()) c->shellService().onLoadUinfo(r->uinfo);
                       // The reply may arrive after the dialog was closed. While it is open,
                       // onShow redraws both the header and the labels; afterwards only the shop's
                       // header is rewritten.
                       if (isOpen()) {
                         onShow(v);
                       } else if (v) {
                         v->writeHeader();
                       }
                     });
}

// The registered names are the keys for these dialogs, and each factory call makes a fresh object,
// so no state carries over from an earlier one.
void registerShop(Client& client) {
  DialogRegistry& r = client.dialogRegistry();
  r.add("EquipShopDetail", [] { return std::make_unique<EquipShopDetail>(); });
  r.add("ShopBuyCoin", [] { return std::make_unique<ShopBuyCoin>(); });
}

}  // namespace game
