#include "game/events/discount_ui.h"

#include <fmt/format.h>

#include "game/bag/bag_ui.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/kit/alert_manager.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {
namespace {

const char* const kMedalPictures[3] = {"res/item/60.png", "res/item/62.png", "res/item/63.png"};

std::string itemName(const ConfigData& cfg, long long itemid) {
  const ItemRow* row = cfg.item(static_cast<int>(itemid));
  return row ? row->name : std::string();
}

// The debit of a price the server has taken: the bag's gems, "젬 -%d".
void debit(Client& c, long long price) {
  BagUI& bag = bagUI(c);
  bag.reduceItem(2, price);
  bag.setNeedRefresh();
  c.messageManager().show(fmt::format("젬 -{}", price));
}

}  // namespace

int freeRerolls(int vip) {
  if (vip <= 0) return 3;
  if (vip <= 4) return 4;
  if (vip <= 7) return 5;
  if (vip <= 10) return 6;
  if (vip <= 14) return 7;
  return 8;
}

std::string offerPicture(long long itemid) {
  if (itemid >= 1000) {
    const std::string d = std::to_string(itemid);
    return fmt::format("res/skill/1{}0{}.png", d[0], d.size() > 3 ? d[3] : '0');
  }
  return fmt::format("res/item/{}.png", itemid);
}

// ---------------------------------------------------------------- Activity46

void Activity46::build() {
  rerollConfirmed_ = buyConfirmed_ = false;
  busy_ = false;
  onClick("btn_refresh", [this] { reroll(); });
  onClick("btn_buy", [this] { buy(); });
}

void Activity46::onShow() {
  showListTimeText(*child<ui::Text>("lbl_time"));
  send<BargainRecord>("getAct46Info", nullptr, act46InfoReply(), [this](const BargainRecord& r) { redraw(r); });
}

void Activity46::redraw(const BargainRecord& r) {
  Client& c = client();
  timeFree = static_cast<int>(r.v5);
  timeMax = freeRerolls(c.user().vip);
  timeLeft = std::max(0, timeMax - timeFree);
  child<ui::Text>("lbl_time_free")->setString(fmt::format("금일 무료 갱신 횟수：{}/{}", timeLeft, timeMax));
  const long long ids[2] = {r.v1, r.v2}, counts[2] = {r.v3, r.v4};
  for (int i = 0; i < 2; ++i) {
    auto* icon = child<ui::ImageView>(fmt::format("img_icon{}", i + 1));
    loadExternalTexture(c, *icon, offerPicture(ids[i]));
    icon->setScale(ids[i] >= 1000 ? 0.7f : 1.0f);
    child<ui::Text>(fmt::format("lbl_name{}", i + 1))
        ->setString(fmt::format("{}*{}", itemName(c.configData(), ids[i]), counts[i]));
  }
}

void Activity46::reroll() {
  if (timeLeft > 0) return sendReroll(false);
  auto paid = [this] {
    if (client().user().ug < kRerollPrice) return client().messageManager().show("젬 부족");
    sendReroll(true);
  };
  if (rerollConfirmed_) return paid();
  Client& c = client();
  c.alertManager().yesno(
      "갱신 확인", {c.RTE("상품 갱신 시 10젬 소비.", 25, kWhiteText)},
      [this, paid] {
        rerollConfirmed_ = true;
        paid();
      },
      std::string("확 인"), std::string("취소"));
}

void Activity46::sendReroll(bool paid) {
  if (paid && busy_) return;
  if (paid) busy_ = true;
  call<BargainRecord>(
      client(), "getAct46Refresh", nullptr, client().aliveToken(), act46InfoReply(),
      [this, paid](const Reply<BargainRecord>& r) {
        if (paid) busy_ = false;
        if (!r) return client().messageManager().show(r.text());
        // The gems are taken once the server has taken them.
        if (paid) debit(client(), kRerollPrice);
        redraw(*r);
      },
      CallOptions{.failuresToDone = true});
}

void Activity46::buy() {
  if (buyConfirmed_) return sendBuy();
  Client& c = client();
  c.alertManager().yesno(
      "구매 확인", {c.RTE(fmt::format("{}젬을 사용하여 두 가지 상품을 모두 구매합니다.", kBargainPrice), 25, kWhiteText)},
      [this] {
        buyConfirmed_ = true;
        sendBuy();
      },
      std::string("확 인"), std::string("취소"));
}

void Activity46::sendBuy() {
  Client& c = client();
  if (c.user().ug < kBargainPrice) return c.messageManager().show("젬 부족");
  if (busy_) return;
  busy_ = true;
  call<Act46Reward>(
      c, "getAct46Reward", nullptr, c.aliveToken(), act46RewardReply(),
      [this](const Reply<Act46Reward>& r) {
        busy_ = false;
        if (!r) return client().messageManager().show(r.text());
        debit(client(), kBargainPrice);
        grantItems(r->rewards, EquipGrantText::LvGrade);
        redraw(r->record);
      },
      CallOptions{.failuresToDone = true});
}

// ---------------------------------------------------------------- Activity49

void Activity49::build() {
  busy_ = false;
  for (int i = 1; i <= 3; ++i) onClick(fmt::format("btn_buy{}", i), [this, i] { buy(i); });
}

void Activity49::onShow() {
  showListTimeText(*child<ui::Text>("lbl_time"));
  send<MedalPrices>("getAct49Info", nullptr, act49InfoReply(), [this](const MedalPrices& p) {
    price = p;
    showPrices();
  });
  for (int i = 0; i < 3; ++i)
    loadExternalTexture(client(), *child<ui::ImageView>(fmt::format("img_item{}", i + 1)), kMedalPictures[i]);
}

void Activity49::showPrices() {
  for (int i = 0; i < 3; ++i)
    child<ui::Text>(fmt::format("lbl_price{}", i + 1))->setString(fmt::format("가격 :{}젬", price[static_cast<size_t>(i)]));
}

void Activity49::buy(int i) {
  const long long cost = price[static_cast<size_t>(i - 1)];
  Client& c = client();
  c.alertManager().yesno(
      "구매 확인", {c.RTE(fmt::format("이번 구매는 {} 젬이 필요합니다. 계속하시겠습니까", cost), 25, kWhiteText)},
      [this, i, cost] {
        Client& cl = client();
        if (cl.user().ug < cost) return cl.messageManager().show("젬 부족");
        if (busy_) return;
        busy_ = true;
        call<Act49Reward>(
            cl, "getAct49Reward", util::Json::array({i}), cl.aliveToken(), act49RewardReply(),
            [this, cost](const Reply<Act49Reward>& r) {
              busy_ = false;
              if (!r) return client().messageManager().show(r.text());
              // The price shown when it was bought, whatever the reply's new prices.
              debit(client(), cost);
              price = r->prices;
              showPrices();
              grantItems(r->rewards, EquipGrantText::LvGrade);
            },
            CallOptions{.failuresToDone = true});
      },
      std::string("확 인"), std::string("취소"));
}

}  // namespace game
