/*
 * Runs three gem shops on top of EventDialog: build wires the buttons, onShow asks the server for
 * the current state, and the decoded reply redraws the labels. A purchase goes through a yes/no
 * alert, which Activity46 skips once it has been answered with yes, and then a call whose reply
 * updates the view and credits the bag. Activity46 and Activity49 lower the local gems themselves
 * after a successful reply, while Activity11 makes no debit and calls refreshPlayer. Prices, stock
 * and free rerolls are kept in members between a reply and the next press, so a press works on
 * what was last received.
 */
#include "game/events/discount_ui.h"

#include <fmt/format.h>

#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/events/exchange_replies.h"
#include "game/data/rich_text_data.h"
#include "game/kit/alert_manager.h"
#include "game/kit/info_dialogs.h"
#include "game/kit/inventory.h"
#include "game/kit/rich_helpers.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/scroll_view.h"
#include "ui/text.h"
#include "util/log.h"

namespace game {
namespace {

const char* const kMedalPictures[3] = {"res/item/60.png", "res/item/62.png", "res/item/63.png"};

// An id without a row gives an empty name, so the label still shows its count.
std::string itemName(const ConfigData& cfg, long long itemid) {
  const ItemRow* row = cfg.item(static_cast<int>(itemid));
  return row ? row->name : std::string();
}

// The debit of a price the server has taken: the bag's gems, "젬 -%d".
void debit(Client& c, long long price) {
  // Reached only after the error return of a reply handler, so a refused purchase leaves the local
  // gems alone.
  Inventory& bag = c.inventory();
  bag.reduceItem(2, price);
  bag.setNeedRefresh();
  c.messageManager().show(fmt::format("젬 -{}", price));
}

// The five packages of the opening discount, as the client shows them.
struct PackageTab {
  const char* name;
  // The undiscounted price drawn in Label_114; the discounted one comes from the server.
  int listed;
  struct Content {
    const char* picture;
    const char* name;
    const char* count;  // null: no count shown
  } contents[5];
  // Tabs 3 to 5 fill three contents and leave null pointers in the other two, so loops must stop
  // here.
  int shown;  // contents 1..shown
  bool panels[3];  // pnl_th4, pnl_th5, pnl_th6
  const char* limit;
  const char* word;
  int price;  // the confirmation's own price (the server's cost is said instead once known)
};
// Tab i is entry i - 1; the order must match btn_gift_1 to btn_gift_5 and the number sent by
// buyAct11Gift.
const PackageTab kTabs[5] = {
    {"복 주머니", 140,
     {{"res/item/4.png", "신화 파편", nullptr}, {"res/item/23.png", "골드 키", nullptr},
      {"res/item/13.png", "고급 보석주머니", nullptr}, {"res/item/43.png", "해머", nullptr},
      {"res/item/11.png", "보스 도전권", nullptr}},
     5, {true, true, true}, "중복 구매 가능", "복 주머니", 40},
    {"지존 패키지", 18000,
     {{"res/item/8.png", "명성", "2000"}, {"res/equip/8007.png", "신화 신발", nullptr},
      {"res/equip/12005.png", "신화 목걸이", nullptr}, {"res/equip/14018.png", "신화 반지", nullptr},
      {"res/item/11.png", "보스 도전권", "10"}},
     5, {true, true, false}, "1회 구매 가능", "지존", 5000},
    {"보석 패키지", 7000,
     {{"res/item/406.png", "6급 황옥", "1"}, {"res/item/13.png", "고급 보석주머니", "4"}, {"res/item/12.png", "보석", "20"}},
     3, {false, false, false}, "1회 구매 가능", "보석", 2000},
    {"황금 패키지", 2000,
     {{"res/item/1.png", "대량의 금화", "80만"}, {"res/item/43.png", "해머", "1"}, {"res/item/23.png", "골드 키", "2"}},
     3, {false, false, false}, "중복 구매 가능", "대량의 금화", 600},
    {"실버 패키지", 600,
     {{"res/item/1.png", "대량의 금화", "20만"}, {"res/item/42.png", "해머", "1"}, {"res/item/22.png", "실버 키", "2"}},
     3, {false, false, false}, "중복 구매 가능", "실버", 200},
};
// Marks the glow on a picture so that drawTab can find and remove it later.
constexpr int kGlowTag = 10000;

}  // namespace

// ---------------------------------------------------------------- Activity11

void Activity11::build() {
  for (int i = 1; i <= 5; ++i)
    if (auto* b = optionalChild(fmt::format("btn_gift_{}", i))) onClick(b, [this, i] { chooseTab(i); });
  onClick("btn_buy", [this] { buy(); });
  // Shows the stored countdown, which onInfo sets anew with each reply.
  startCountdown(*child<ui::Text>("lbl_time"), CountdownForm::Expiry);
}

// Also called after a purchase reply, where drawTab's request brings the new stock.
void Activity11::onShow() {
  child("lbl_line")->setVisible(true);
  markTab(type);
  drawTab(type);
}

void Activity11::chooseTab(int i) {
  markTab(i);
  drawTab(i);
}

void Activity11::markTab(int i) {
  for (int k = 1; k <= 5; ++k)
    if (auto* b = optionalChild<ui::Button>(fmt::format("btn_gift_{}", k)))
      b->loadTextureNormal(k == i ? "res/ui/img_activity/images_12_04.png" : "res/ui/img_activity/images_12_03.png");
}

// Draws the fixed part of a tab from kTabs at once and asks the server for the rest; onInfo fills
// in the price, stock, note and time when the reply arrives.
void Activity11::drawTab(int i) {
  // Keeps the kTabs index i - 1 within 0 to 4; a call with 9 draws tab 5.
  i = std::clamp(i, 1, 5);
  send<Act11Info>("getAct11Info", nullptr, act11InfoReply(), [this, i](const Act11Info& r) { onInfo(i, r); });
  type = i;
  Client& c = client();
  // Only pictures 2 to 4 ever get a glow, on tab 2. Without this removal it would stay over the
  // next tab's items, or pile up when tab 2 is drawn again.
  for (int k = 2; k <= 4; ++k) {
    auto* img = child(fmt::format("img_th{}", k));
    if (auto* glow = img->getChildByTag(kGlowTag)) glow->removeFromParent(true);
  }
  const PackageTab& t = kTabs[i - 1];
  child<ui::Text>("lbl_msg")->setString(i == 1 ? "도움말: 아이템 중 1가지 랜덤 획득" : "도움말：구매 시 모든 아이템 획득 가능");
  child<ui::Text>("lbl_type_gift")->setString(t.name);
  child<ui::Text>("Label_114")->setString(fmt::format("가격: {}젬", t.listed));
  // Every count label is hidden first, because the loop below only shows the ones that have a
  // count and would leave the last tab's numbers standing.
  for (int k = 1; k <= 5; ++k) {
    child(fmt::format("img_x{}", k))->setVisible(i == 1);
    child(fmt::format("lbl_msg{}", k))->setVisible(false);
  }
  for (int k = 0; k < t.shown; ++k) {
    const auto& content = t.contents[k];
    loadExternalTexture(c, *child<ui::ImageView>(fmt::format("img_th{}", k + 1)), content.picture);
    child<ui::Text>(fmt::format("lbl_txt{}", k + 1))->setString(content.name);
    // Tab 1 hands out one random item, so it shows the img_x marks instead of counts.
    if (content.count && i != 1) {
      auto* count = child<ui::Text>(fmt::format("lbl_msg{}", k + 1));
      count->setString(content.count);
      count->setVisible(true);
    }
  }
  for (int k = 0; k < 3; ++k) child(fmt::format("pnl_th{}", k + 4))->setVisible(t.panels[k]);
  // Contents 2 to 4 of this tab are the mythic shoes, necklace and ring, which carry the glow.
  if (i == 2)
    for (int k = 2; k <= 4; ++k) {
      auto* img = child(fmt::format("img_th{}", k));
      auto fx = createAnimation(c, "res/effects/main-equip.plist", "res/effects/main-equip.png", "_%03d.png", 25, 12,
                                engine::Vec2(0.5f, 0.5f), 0.9f);
      // Without the animation the picture is simply left plain.
      if (!fx) continue;
      const engine::Size sz = img->getContentSize();
      fx->setPosition(sz.width / 2, sz.height / 2);
      fitGlowTo(*fx, sz);
      img->addChild(fx, 1, kGlowTag);
    }
  child<ui::Text>("lbl_type_num")->setString(t.limit);
}

// i is the tab the request was sent for, which may no longer be the one in type when the reply
// comes.
void Activity11::onInfo(int i, const Act11Info& r) {
  Client& c = client();
  // A null or empty note keeps the text already shown.
  if (r.note.is_array() && !r.note.empty()) {
    try {
      // The whole message is built before fillTextView is called, so a bad entry throws before the
      // view is touched.
      RichMessage note;
      for (const auto& e : richTextDataFromJson(r.note)) note.push_back(c.RTE(e.text, static_cast<float>(e.size), e.color));
      fillTextView(c, *child<ui::ScrollView>("sv_report"), note);
    } catch (const RichTextDataError& e) {
      // The note shown stays.
      util::logLine(std::string("Activity11: note refused: ") + e.what());
    }
  }
  setCountdown(r.leftts);
  giftinfo = r.giftinfo;
  // The stock labels go by the package's own type, whereas the price labels below and buy go by
  // position in the list. A type outside 1 to 5 has no label and is passed over.
  for (const PackageInfo& p : giftinfo)
    if (p.type >= 1 && p.type <= 5)
      if (auto* l = optionalChild<ui::Text>(fmt::format("lbl_num{}", p.type))) l->setString(fmt::format("잔여：{}", p.num));
  // The labels of the tab the request was for.
  if (static_cast<size_t>(i) <= giftinfo.size()) {
    // The list may hold fewer than five packages; a tab beyond its end keeps the labels it had.
    const PackageInfo& p = giftinfo[static_cast<size_t>(i - 1)];
    child<ui::Text>("Label_116")->setString(fmt::format("서버 오픈 할인：{}젬", p.cost));
    child<ui::Text>("lbl_surp_num")->setString(fmt::format("잔여：{}", p.num));
  }
}

void Activity11::buy() {
  // Copied, so that a yes buys the tab the question named even if type changes while the alert is
  // open.
  const int tab = type;
  const PackageTab& t = kTabs[tab - 1];
  // The price said is the one the server charges, once it is known.
  long long price = t.price;
  // Tab 1 asks for 40 gems before any reply; if the server has sent a cost of 35, it asks for 35.
  if (static_cast<size_t>(tab) <= giftinfo.size()) price = giftinfo[static_cast<size_t>(tab - 1)].cost;
  Client& c = client();
  c.alertManager().yesno(
      fmt::format("인챈트{}", t.word), {c.RTE(fmt::format("{}패키지 구매 시，{} 젬 소비", t.word, price), 25, kWhiteText)},
      [this, tab] {
        call<util::Json>(
            client(), "buyAct11Gift", util::Json::array({tab}), client().aliveToken(), rewardListReply(),
            [this](const Reply<util::Json>& r) {
              // Runs for a refusal as well as a success, as does refreshPlayer below, so the stock
              // and player data are asked for again either way.
              onShow();
              if (r) grantItems(*r, EquipGrantText::LvGrade);
              else client().messageManager().show(r.text());
              refreshPlayer();
            },
            CallOptions{.failuresToDone = true});
      },
      std::string("확 인"), std::string("취소"));
}

// Each bound belongs to the lower band: level 7 gives 5 rerolls, level 8 gives 6, and level 15 and
// up give 8. A negative level counts as 0.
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
    // Built from the first and fourth digits: id 1203 gives res/skill/1103.png.
    return fmt::format("res/skill/1{}0{}.png", d[0], d.size() > 3 ? d[3] : '0');
  }
  return fmt::format("res/item/{}.png", itemid);
}

// ---------------------------------------------------------------- Activity46

void Activity46::build() {
  rerollConfirmed_ = buyConfirmed_ = false;
  onClick("btn_refresh", [this] { reroll(); });
  onClick("btn_buy", [this] { buy(); });
}

void Activity46::onShow() {
  showListTimeText(*child<ui::Text>("lbl_time"));
  send<BargainRecord>("getAct46Info", nullptr, act46InfoReply(), [this](const BargainRecord& r) { redraw(r); });
}

// The common end of the info, reroll and purchase replies; it also sets timeLeft, on which reroll
// decides between free and paid.
void Activity46::redraw(const BargainRecord& r) {
  Client& c = client();
  timeFree = static_cast<int>(r.v5);
  timeMax = freeRerolls(c.user().vip);
  // At VIP 5 with 2 used, 5 - 2 leaves 3 and the label reads 3/5. The floor of 0 covers a used
  // count above the maximum.
  timeLeft = std::max(0, timeMax - timeFree);
  child<ui::Text>("lbl_time_free")->setString(fmt::format("금일 무료 갱신 횟수：{}/{}", timeLeft, timeMax));
  // Offer 1 pairs v1 with v3, offer 2 pairs v2 with v4.
  const long long ids[2] = {r.v1, r.v2}, counts[2] = {r.v3, r.v4};
  for (int i = 0; i < 2; ++i) {
    auto* icon = child<ui::ImageView>(fmt::format("img_icon{}", i + 1));
    loadExternalTexture(c, *icon, offerPicture(ids[i]));
    // The scale is set for both kinds, since the same icon may have held a shrunken rune before.
    icon->setScale(ids[i] >= 1000 ? 0.7f : 1.0f);
    child<ui::Text>(fmt::format("lbl_name{}", i + 1))
        ->setString(fmt::format("{}*{}", itemName(c.configData(), ids[i]), counts[i]));
  }
}

void Activity46::reroll() {
  // A free reroll goes out without a question or a gem check.
  if (timeLeft > 0) return sendReroll(false);
  // Used both directly and from the alert, so the gems are compared when the reroll is about to be
  // sent, not when the question opens. The alert takes a copy because this local is gone by the
  // time it is answered.
  auto paid = [this] {
    if (client().user().ug < kRerollPrice) return client().messageManager().show("젬 부족");
    sendReroll(true);
  };
  if (rerollConfirmed_) return paid();
  Client& c = client();
  c.alertManager().yesno(
      "갱신 확인", {c.RTE("상품 갱신 시 10젬 소비.", 25, kWhiteText)},
      [this, paid] {
        // Set before the gem check, so a yes with too few gems still counts as asked.
        rerollConfirmed_ = true;
        paid();
      },
      std::string("확 인"), std::string("취소"));
}

// The request is the same for free and paid rerolls; paid decides only the local debit.
void Activity46::sendReroll(bool paid) {
  call<BargainRecord>(
      client(), "getAct46Refresh", nullptr, client().aliveToken(), act46InfoReply(),
      [this, paid](const Reply<BargainRecord>& r) {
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
  // Checked here so that both the first, confirmed purchase and later direct ones pass it: 287
  // gems stop, 288 go on.
  if (c.user().ug < kBargainPrice) return c.messageManager().show("젬 부족");
  call<Act46Reward>(
      c, "getAct46Reward", nullptr, c.aliveToken(), act46RewardReply(),
      [this](const Reply<Act46Reward>& r) {
        if (!r) return client().messageManager().show(r.text());
        debit(client(), kBargainPrice);
        grantItems(r->rewards, EquipGrantText::LvGrade);
        // The reply carries the shop's record, so no second getAct46Info is needed.
        redraw(r->record);
      },
      CallOptions{.failuresToDone = true});
}

// ---------------------------------------------------------------- Activity49

void Activity49::build() {
  for (int i = 1; i <= 3; ++i) onClick(fmt::format("btn_buy{}", i), [this, i] { buy(i); });
}

// The pictures are fixed and load at once; the price labels wait for the reply.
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
  // Buttons count from 1 and the array from 0: button 2 reads price[1] and sends [2]. The copy
  // keeps the question, the gem check and the debit on one number, even if a reply replaces price
  // meanwhile.
  const long long cost = price[static_cast<size_t>(i - 1)];
  Client& c = client();
  c.alertManager().yesno(
      "구매 확인", {c.RTE(fmt::format("이번 구매는 {} 젬이 필요합니다. 계속하시겠습니까", cost), 25, kWhiteText)},
      [this, i, cost] {
        Client& cl = client();
        if (cl.user().ug < cost) return cl.messageManager().show("젬 부족");
        call<Act49Reward>(
            cl, "getAct49Reward", util::Json::array({i}), cl.aliveToken(), act49RewardReply(),
            [this, cost](const Reply<Act49Reward>& r) {
              if (!r) return client().messageManager().show(r.text());
              // The price shown when it was bought, whatever the reply's new prices.
              debit(client(), cost);
              // Stored before showPrices, which reads the member, and used by the next purchase.
              price = r->prices;
              showPrices();
              grantItems(r->rewards, EquipGrantText::LvGrade);
            },
            CallOptions{.failuresToDone = true});
      },
      std::string("확 인"), std::string("취소"));
}

}  // namespace game
