/*
 * Runs four event dialogs in which the server decides what a card or choice yields and the dialog
 * shows the answer. Each one asks for its state in onShow and keeps the reply in its own fields,
 * and the draw methods read those fields, so a handler must store the new value before it redraws.
 * In the three-card dialogs turn() sends the card's number, stores the reply and has playTurn call
 * draw() while the card is at its narrowest. The gauge dialog is steered by a state number
 * instead: choices go out while it is 0, and a full gauge sets it to 1 and opens the flip button.
 */
#include "game/events/card_ui.h"

#include <fmt/format.h>

#include <functional>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "game/core/client.h"
#include "game/data/colors.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/kit/inventory.h"
#include "game/kit/rich_helpers.h"
#include "game/data/equip_record.h"
#include "game/data/quality.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/loading_bar.h"
#include "ui/text.h"

namespace game {
namespace {

constexpr const char* kClosed = "res/ui/img_activity/images_05_02.png";
constexpr const char* kOpen = "res/ui/img_activity/images_05_03.png";
constexpr const char* kClosed9 = "res/ui/img_activity/images_11_02.png";
// The effect is found again by this tag, both to avoid adding a second one and to take it off when
// the same picture later shows a plain item.
constexpr int kMythicTag = 10000;

// The card turn: narrowed to nothing in 0.3 s, drawn, back to full width by 0.6 s.
void playTurn(engine::Node& card, std::function<void()> drawn) {
  // The card narrows to a hundredth of its present width scale, so the scale never reaches zero.
  // The way back ends at a fixed 1.0, which means a card is expected to rest at full scale.
  const float sx = card.getScaleX();
  // Both sequences run on the card at the same time. The second waits out the 0.3 s of the first,
  // so the widening starts when the narrowing ends, and the drawn callback swaps the picture
  // between the two.
  card.runAction(engine::Sequence::create({engine::ScaleTo::createX(0.3, sx * 0.01f), engine::CallFunc::create(drawn)}));
  card.runAction(engine::Sequence::create({engine::DelayTime::create(0.3), engine::ScaleTo::createX(0.3, 1.0f)}));
}

// The mythic offer effect over an offer picture, at most one.
void addMythicEffect(Client& c, ui::ImageView& item) {
  // A redraw of the same offer comes through here again, and the tag check keeps a second effect
  // from being stacked on the first.
  if (item.getChildByTag(kMythicTag)) return;
  auto fx = createAnimation(c, "res/effects/main-equip.plist", "res/effects/main-equip.png", "_%03d.png", 25, 12,
                            engine::Vec2(0.5f, 0.48f), 0.9f);
  // Without the animation the offer picture is simply shown plain.
  if (!fx) return;
  const engine::Size s = item.getContentSize();
  // The centre is worked out from the picture's size at this moment. Nothing here moves the effect
  // if the size changes later.
  fx->setPosition(s.width / 2, s.height / 2);
  item.addChild(fx, 1, kMythicTag);
}

}  // namespace

// Peels the fields off by division and remainder: 120300052 gives id 12, price 300, amount 5 and
// card 2. This leaves room for a price up to 9999, an amount up to 99 and a single card digit.
// Zero or a negative number gives all zeros, which stands for no turned card.
GiftNumber unpackGift(long long v) {
  if (v <= 0) return {};
  return {v / 10000000, v % 10000000 / 1000, v % 1000 / 10, v % 10};
}

// Slot 8 is answered before the table is asked, so a table entry for 8 would have no effect. A
// slot the table lacks leaves the bare prefix.
std::string mythicOfferName(long long slot) {
  if (slot == 8) return "신화 신발";
  auto it = ConfigData::cfg_equip_etype.find(static_cast<int>(slot));
  return "신화 " + (it == ConfigData::cfg_equip_etype.end() ? std::string() : it->second);
}

// A card's picture and its hot spot both lead to turn(). The number k is captured by value because
// the loop variable is gone by the time of a tap.
void Activity3::build() {
  for (int k = 1; k <= 3; ++k) {
    onClick(fmt::format("img_gift{}", k), [this, k] { turn(k); });
    onClick(fmt::format("img_click{}", k), [this, k] { turn(k); });
  }
  onClick("btn_buy", [this] {
    // The request carries no card number, as only one card can be turned at a time. The reply's
    // single grant is wrapped in an array because grantItems takes a list.
    send<BoughtOffer>("buyMidAutumnGift", nullptr, boughtOfferReply(), [this](const BoughtOffer& rec) {
      grantItems(util::Json::array({rec.grant}), EquipGrantText::Mythic);
      // A gift number of zero makes draw() close all three cards and make them touchable again.
      midgift = 0;
      draw();
    });
  });
  onClick("btn_refresh", [this] {
    send<Done>("resetMidAutumnGift", nullptr, doneResult(), [this](const Done&) {
      midgift = 0;
      draw();
    });
  });
}

// The dialog asks again at each showing, and the labels and cards keep their earlier look until
// the reply arrives.
void Activity3::onShow() {
  send<Act3Info>("getMidAutumnInfo", nullptr, act3InfoReply(), [this](const Act3Info& r) {
    child<ui::Text>("lbl_time")->setString(r.time);
    counter(r.draw.midnum);
    midgift = r.draw.midgift;
    draw();
  });
}

// The limit shown is three draws plus one for each VIP level, so VIP 2 reads as "/5". It is only a
// label: nothing here stops a draw beyond it.
void Activity3::counter(long long midnum) {
  child<ui::Text>("lbl_left")->setString(fmt::format("금일 뽑기 횟수: {}/{}", midnum, 3 + client().user().vip));
}

// Rebuilds the whole dialog from midgift alone, so it can be called after any change of that
// field, whichever card was open before.
void Activity3::draw() {
  const GiftNumber g = unpackGift(midgift);
  // The card digit is checked as well as the number, since it picks widgets by name. A positive
  // number whose digit is 0 or 4 to 9 is drawn as three closed cards.
  const bool turned = midgift > 0 && g.card >= 1 && g.card <= 3;
  Client& c = client();
  for (int k = 1; k <= 3; ++k) {
    auto* card = child<ui::ImageView>(fmt::format("img_gift{}", k));
    // Once one card is open, all three stop taking touches, the open one included.
    card->setTouchEnabled(!turned);
    card->loadTexture(turned && k == g.card ? kOpen : kClosed);
    child(fmt::format("img_click{}", k))->setVisible(!turned);
    child(fmt::format("img_click{}", k))->setTouchEnabled(!turned);
    auto* item = child<ui::ImageView>(fmt::format("img_item{}", k));
    // The offer widgets of all three cards are hidden first, so nothing is left over from a card
    // that was open before.
    item->setVisible(false);
    item->setTouchEnabled(false);
    for (const char* w : {"lbl_price", "lbl_name", "lbl_count"}) child(fmt::format("{}{}", w, k))->setVisible(false);
  }
  child("pnl_gift")->setVisible(turned);
  child("pnl_nogift")->setVisible(!turned);
  // This must follow the loop, which would otherwise hide the offer again.
  if (turned) drawOffer(static_cast<int>(g.card), g);
  (void)c;
}

// Fills the widgets of card p, which the caller has checked to be 1 to 3, and shows them again
// after draw() has hidden them.
void Activity3::drawOffer(int p, const GiftNumber& g) {
  Client& c = client();
  auto* item = child<ui::ImageView>(fmt::format("img_item{}", p));
  item->setVisible(true);
  auto* price = child<ui::Text>(fmt::format("lbl_price{}", p));
  price->setString(fmt::format("가격: {}젬", g.price));
  price->setVisible(true);
  auto* name = child<ui::Text>(fmt::format("lbl_name{}", p));
  name->setVisible(true);
  auto* count = child<ui::Text>(fmt::format("lbl_count{}", p));
  // Ids below 1000 are looked up as bag items, and all others as equipment models, where the
  // amount has another meaning.
  if (g.id < 1000) {
    const ItemRow* row = c.configData().item(static_cast<int>(g.id));
    name->setString(fmt::format("{}*{}", row ? row->name : std::string(), g.amount));
    count->setString(fmt::format("x{}", g.amount));
    count->setVisible(true);
    loadExternalTexture(c, *item, fmt::format("res/item/{}.png", g.id));
    // The picture widget is reused between offers, so an effect left by an earlier mythic offer
    // has to come off here.
    if (auto* fx = item->getChildByTag(kMythicTag)) fx->removeFromParent(true);
    return;
  }
  // For equipment the amount field holds the slot, not a quantity: an amount of 8 names the boots.
  // That is why the count label is hidden.
  name->setString(mythicOfferName(g.amount));
  count->setVisible(false);
  // An id without a model keeps whatever picture the widget already had, while the name and the
  // effect are still set.
  if (const EquipModel* m = c.configData().equip(static_cast<int>(g.id)))
    loadExternalTexture(c, *item, "res/equip/" + m->picindex + ".png");
  addMythicEffect(c, *item);
}

void Activity3::turn(int k) {
  // The cards stay touchable until the reply: two quick taps send two reveals.
  send<DrawRecord>("viewMidAutumnGift", util::Json::array({k}), act3DrawReply(), [this, k](const DrawRecord& r) {
    // The counter changes as soon as the reply is in, while the card's face waits for the turn.
    counter(r.midnum);
    for (int i = 1; i <= 3; ++i) {
      // From the reply until the redraw no card takes a touch, so none can be tapped in the middle
      // of the animation. draw() then sets the touch state anew.
      child(fmt::format("img_gift{}", i))->setTouchEnabled(false);
      child(fmt::format("img_click{}", i))->setTouchEnabled(false);
    }
    // Stored before the animation starts, because draw() runs 0.3 s later and reads the offer from
    // this field.
    midgift = r.midgift;
    playTurn(*child(fmt::format("img_gift{}", k)), [this] { draw(); });
  });
}

// ---------------------------------------------------------------- Activity9

void Activity9::build() {
  for (int k = 1; k <= 3; ++k) {
    onClick(fmt::format("img_gift{}", k), [this, k] { turn(k); });
    onClick(fmt::format("img_click{}", k), [this, k] { turn(k); });
  }
  onClick("btn_buy", [this] {
    send<BoughtOffer>("buyAct9Card", nullptr, boughtOfferReply(), [this](const BoughtOffer& rec) {
      grantItems(util::Json::array({rec.grant}), EquipGrantText::Mythic);
      // Either zero is enough for draw() to treat the cards as closed. Clearing both leaves no
      // half-valid record behind.
      card.itemid = 0;
      card.pos = 0;
      draw();
    });
  });
}

void Activity9::onShow() {
  send<Act9Info>("getAct9CardInfo", nullptr, act9InfoReply(), [this](const Act9Info& r) {
    child<ui::Text>("lbl_time")->setString(r.time);
    counter(r.card.num);
    // The record is kept whole. Unlike the packed gift number of Activity3, its item, count and
    // position arrive as separate fields.
    card = r.card;
    draw();
  });
}

void Activity9::counter(long long num) {
  child<ui::Text>("lbl_left")->setString(fmt::format("금일 무료 오픈 횟수: {}/{}", num, 3 + client().user().vip));
}

// Used to lock the cards while a request is out and to free them after a refusal. On success
// draw() sets the touch state itself.
void Activity9::setCardsTouchable(bool on) {
  for (int k = 1; k <= 3; ++k) {
    child(fmt::format("img_gift{}", k))->setTouchEnabled(on);
    child(fmt::format("img_click{}", k))->setTouchEnabled(on);  // its hot spot with it
  }
}

void Activity9::draw() {
  // An item without a position from 1 to 3, or a position without an item, counts as not turned.
  const bool turned = card.itemid != 0 && card.pos >= 1 && card.pos <= 3;
  Client& c = client();
  for (int k = 1; k <= 3; ++k) {
    auto* cardImage = child<ui::ImageView>(fmt::format("img_gift{}", k));
    cardImage->setTouchEnabled(!turned);
    cardImage->loadTexture(turned && k == card.pos ? kOpen : kClosed9);
    child(fmt::format("img_click{}", k))->setVisible(!turned);
    child(fmt::format("img_click{}", k))->setTouchEnabled(!turned);
    auto* item = child<ui::ImageView>(fmt::format("img_item{}", k));
    item->setVisible(false);
    item->setTouchEnabled(false);
    child(fmt::format("lbl_name{}", k))->setVisible(false);
  }
  child("pnl_gift")->setVisible(turned);
  // With no card turned there is nothing to fill in, and p below would not name an existing
  // widget.
  if (!turned) return;
  const int p = static_cast<int>(card.pos);
  auto* item = child<ui::ImageView>(fmt::format("img_item{}", p));
  item->setVisible(true);
  // Unlike the name, this label exists once for the whole dialog, so it carries no card number.
  child<ui::Text>("lbl_price")->setString(fmt::format("수량 *{}", card.count));
  auto* name = child<ui::Text>(fmt::format("lbl_name{}", p));
  name->setVisible(true);
  // The same split as in drawOffer: below 1000 a bag item, from 1000 on an equipment model whose
  // count field is the slot.
  if (card.itemid < 1000) {
    const ItemRow* row = c.configData().item(static_cast<int>(card.itemid));
    name->setString(row ? row->name : std::string());
    loadExternalTexture(c, *item, fmt::format("res/item/{}.png", card.itemid));
    if (auto* fx = item->getChildByTag(kMythicTag)) fx->removeFromParent(true);
    return;
  }
  name->setString(mythicOfferName(card.count));
  if (const EquipModel* m = c.configData().equip(static_cast<int>(card.itemid)))
    loadExternalTexture(c, *item, "res/equip/" + m->picindex + ".png");
  addMythicEffect(c, *item);
}

void Activity9::turn(int k) {
  // No second tap while the open is under way.
  setCardsTouchable(false);
  // The callback receives the Reply itself, not the bare record, because a refusal also has work
  // to do here: the cards were locked before sending and must be freed.
  call<CardRecord>(
      client(), "openAct9Card", util::Json::array({k}), client().aliveToken(), act9CardReply(),
      [this, k](const Reply<CardRecord>& r) {
        if (!r) {
          client().messageManager().show(r.text());
          return setCardsTouchable(true);
        }
        counter(r->num);
        // The record has to be in place before the turn begins, since the redraw in the middle of
        // it reads this field.
        card = *r;
        playTurn(*child(fmt::format("img_gift{}", k)), [this] { draw(); });
      },
      CallOptions{.failuresToDone = true});
}

// ---------------------------------------------------------------- Activity5

namespace {

constexpr const char* kClosed5 = "res/ui/img_activity/images_07_02.png";
constexpr const char* kOpen5 = "res/ui/img_activity/images_07_04.png";

}  // namespace

// The last digit chooses the currency and the rest is the amount: 501 reads as 50 with the gold
// wording, 500 as 50 gems. Any last digit other than 1 means gems.
std::string packagePriceText(long long price) {
  return fmt::format("가격: {}{}", price / 10, price % 10 == 1 ? "대량의 금화" : "젬");
}

void Activity5::build() {
  for (int k = 1; k <= 3; ++k) {
    onClick(fmt::format("img_gift{}", k), [this, k] { turn(k); });
    onClick(fmt::format("img_click{}", k), [this, k] { turn(k); });
    // The three cards each hold a button of the same name, so it is searched for inside its own
    // card and not in the whole dialog.
    auto* card = child(fmt::format("img_gift{}", k));
    // Every card's buy button buys the one turned package.
    onClick(ui::find(card, "btn_buy"), [this] {
      send<Act5Grant>("buyGemAct", nullptr, act5GrantReply(), [this](const Act5Grant& r) {
        grantItems(r.rewards, EquipGrantText::LvGrade);
        refreshPlayer();
        record = r.record;
        draw();
      });
    });
  }
  onClick("btn_refresh", [this] {
    send<PackageRecord>("resetGemAct", nullptr, act5RecordReply(), [this](const PackageRecord& r) {
      // In the reply to a refresh, the price is taken as what the refresh cost, not as a package
      // price. It is kept aside for the message below.
      const long long cost = r.price;
      record = r;
      // Closing the cards here, whatever position the reply carries, also keeps draw() from
      // showing the refresh cost as the price of a package.
      record.pos = 0;
      draw();
      // A free refresh has a cost of zero and shows no message.
      if (cost > 0) client().messageManager().show(fmt::format("젬 -{}", cost));
      refreshPlayer();
    });
  });
  for (int m = 1; m <= 2; ++m)
    onClick(fmt::format("btn_reward{}", m), [this, m] {
      // The milestone number, 1 or 2, is sent, and the returned record replaces the old one whole,
      // so the reward buttons are redrawn from the server's state.
      send<Act5Grant>("getGemActReward", util::Json::array({m}), act5GrantReply(), [this](const Act5Grant& r) {
        grantItems(r.rewards, EquipGrantText::LvGrade);
        record = r.record;
        draw();
      });
    });
}

void Activity5::onShow() {
  send<Act5Info>("getGemActInfo", nullptr, act5InfoReply(), [this](const Act5Info& r) {
    child<ui::Text>("lbl_time")->setString(r.time);
    record = r.record;
    draw();
  });
}

void Activity5::setCardsTouchable(bool on) {
  for (int k = 1; k <= 3; ++k) {
    child(fmt::format("img_gift{}", k))->setTouchEnabled(on);
    child(fmt::format("img_click{}", k))->setTouchEnabled(on);
  }
}

void Activity5::draw() {
  Client& c = client();
  const bool turned = record.pos >= 1 && record.pos <= 3;
  for (int k = 1; k <= 3; ++k) {
    auto* card = child<ui::ImageView>(fmt::format("img_gift{}", k));
    card->loadTexture(turned && k == record.pos ? kOpen5 : kClosed5);
    child(fmt::format("img_click{}", k))->setVisible(!turned);
    auto* pnl = dynamic_cast<ui::Widget*>(ui::find(card, "pnl_item"));
    pnl->setVisible(turned && k == record.pos);
    // Closed cards keep their old labels, which cannot be seen because their panel has just been
    // hidden.
    if (!turned || k != record.pos) continue;
    dynamic_cast<ui::Text*>(ui::find(pnl, "lbl_price"))->setString(packagePriceText(record.price));
    dynamic_cast<ui::Text*>(ui::find(pnl, "lbl_name"))->setString("보석 패키지");
    // Each number packs an item id and a count: 1205 is item 12, five pieces. The last two digits
    // allow at most 99. Zero or less marks an empty place, whose picture and count are hidden.
    const long long items[2] = {record.item1, record.item2};
    for (int i = 0; i < 2; ++i) {
      auto* img = dynamic_cast<ui::ImageView*>(ui::find(pnl, fmt::format("img_item{}", i + 1)));
      auto* count = dynamic_cast<ui::Text*>(ui::find(pnl, fmt::format("lbl_count{}", i + 1)));
      img->setVisible(items[i] > 0);
      count->setVisible(items[i] > 0);
      if (items[i] <= 0) continue;
      loadExternalTexture(c, *img, fmt::format("res/item/{}.png", items[i] / 100));
      count->setString(fmt::format("x{}", items[i] % 100));
    }
  }
  setCardsTouchable(!turned);
  // The text turns to the paid wording once the refresh count exceeds three plus the VIP level: at
  // VIP 2 a count of 5 still reads as free and 6 as 50 gems. This only picks the label.
  child<ui::Text>("lbl_cost")->setString(record.n > c.user().vip + 3 ? "갱신 비용: 50젬" : "무료 갱신 ");
  child<ui::Text>("lbl_left")->setString(fmt::format("금일 갱신 횟수: {}", record.n));
  // A positive reward value selects the first picture and anything else the second. Only the look
  // changes here, not whether the button can be touched.
  for (int m = 1; m <= 2; ++m)
    loadExternalTextureNormal(c, *child<ui::Button>(fmt::format("btn_reward{}", m)),
                              (m == 1 ? record.reward1 : record.reward2) > 0 ? "res/ui/img_activity/btn_07_02.png"
                                                                            : "res/ui/img_activity/btn_07_03.png");
}

void Activity5::turn(int k) {
  // The lock comes before the request so that a second tap cannot ask for another card. It ends in
  // the failure branch or in draw().
  setCardsTouchable(false);
  call<PackageRecord>(
      client(), "viewGemActGift", util::Json::array({k}), client().aliveToken(), act5RecordReply(),
      [this, k](const Reply<PackageRecord>& r) {
        if (!r) {
          client().messageManager().show(r.text());
          return setCardsTouchable(true);
        }
        record = *r;
        playTurn(*child(fmt::format("img_gift{}", k)), [this] { draw(); });
      },
      CallOptions{.failuresToDone = true});
}

// ---------------------------------------------------------------- Activity17

namespace {

// The gauge is counted in hundredths of a shown point, so 10000 is a full 100.
constexpr long long kFullGauge = 10000;

}  // namespace

// Keeps 100 for a gauge that is really full. Plain rounding would turn 9960 into 100 while the
// flip is still locked, so everything from 9901 to 9999 shows 99. Below that, 4250 becomes 43.
int gaugeDisplay(long long index) {
  if (index >= kFullGauge) return 100;
  if (index > 9900) return 99;
  return static_cast<int>(util::roundHalfUp(static_cast<double>(index) / 100.0));
}

// Gains are in raw gauge units: choice 3 needs more than 50 shown points for its special line, the
// other two more than 1.5. The comparisons are strict, so a gain of exactly 150 gets the ordinary
// line.
std::string choiceMessage(int choice, long long gain) {
  if (choice == 3 && gain > 5000) return "첫눈에 반해버렸어!(☆_☆)";
  if (choice == 2 && gain > 150) return "첫눈에 반해버렸어!<(￣▽￣)> ...";
  if (choice == 1 && gain > 150) return "첫눈에 반했어요! ●<(￣︶￣)>●";
  return "뒤에서一웃지 →▽→";
}

void Activity17::build() {
  for (int i = 1; i <= 3; ++i) onClick(fmt::format("btn_guanggun{}", i), [this, i] { choose(i); });
  onClick("btn_dongqing", [this] { flip(); });
}

void Activity17::setChoices(bool on) {
  for (int i = 1; i <= 3; ++i) child(fmt::format("btn_guanggun{}", i))->setTouchEnabled(on);
}

// The number and the bar both use the rounded value, so they cannot disagree.
void Activity17::drawGauge(long long gauge) {
  const int shown = gaugeDisplay(gauge);
  child<ui::Text>("lbl_dongqingnum")->setString(std::to_string(shown));
  child<ui::LoadingBar>("pBr_dongqing")->setPercent(static_cast<float>(shown));
}

void Activity17::onShow() {
  setChoices(true);
  // The flip button stays locked until the reply tells whether the gauge is full.
  type = 0;
  index = 0;
  child("btn_dongqing")->setTouchEnabled(false);
  send<Act17Info>("act17info", nullptr, act17InfoReply(), [this](const Act17Info& r) {
    // index1 is the gauge before the next choice, the base from which choose() works out the gain.
    index = index1 = r.gauge;
    child<ui::Text>("lbl_rmb")->setString(fmt::format("여신의 화폐：{}", r.rmb));
    drawGauge(r.gauge);
    child<ui::Text>("lbl_time")->setString(r.time);
    type = r.gauge >= kFullGauge ? 1 : 0;
    child("btn_dongqing")->setTouchEnabled(type == 1);
  });
}

void Activity17::choose(int choice) {
  Client& c = client();
  // With a full gauge, or during a flip, the choice buttons may still be touchable, so the state
  // is checked here and a tap gets a message instead of a request.
  if (type != 0) return c.messageManager().show("신비로운 누군가가 당신을 만나길 원하고 있어요, 확인해보세요.");
  setChoices(false);
  call<Act17Choice>(
      c, "Act17RewardNew", util::Json::array({choice}), c.aliveToken(), act17ChoiceReply(),
      [this, choice](const Reply<Act17Choice>& r) {
        Client& cl = client();
        // An earlier flip leaves its face on this button, so any reply to a choice, a refusal
        // included, first puts this picture back.
        loadExternalTextureNormal(cl, *child<ui::Button>("btn_dongqing"), "res/ui/img_activity/images_20_06.png");
        if (!r) {
          cl.messageManager().show(r.text());
          return setChoices(true);
        }
        // The gain must be taken before index1 is overwritten. From 2000 to 2200 it is 200, enough
        // for the special line of choice 2; after the assignment below it would be 0.
        cl.messageManager().showMessageNode(*child("Label_20"), choiceMessage(choice, r->gauge - index1),
                                            colors::PureYellow, 30);
        index1 = index = r->gauge;
        child<ui::Text>("lbl_rmb")->setString(fmt::format("여신의 화폐：{}", r->rmb));
        drawGauge(r->gauge);
        type = r->gauge >= kFullGauge ? 1 : 0;
        child("btn_dongqing")->setTouchEnabled(type == 1);
        // credit() also makes the choice buttons touchable again, which ends the lock set before
        // the request.
        credit(r->rewards);
      },
      CallOptions{.failuresToDone = true});
}

void Activity17::flip() {
  auto* card = child<ui::Button>("btn_dongqing");
  card->setTouchEnabled(false);
  call<Act17Flip>(
      client(), "fanpai", nullptr, client().aliveToken(), act17FlipReply(),
      [this, card](const Reply<Act17Flip>& r) {
        if (!r) {
          client().messageManager().show(r.text());
          return setChoices(true);
        }
        credit(r->rewards);
        // credit() has just freed the choice buttons. The face, 1 to 4, is a nonzero state, so
        // choose() still turns taps away until the card shows its face.
        type = r->face;
        // Closing is blocked for the 0.3 s until the callback below has loaded the face and
        // released the button.
        child("btn_close")->setTouchEnabled(false);
        // The file number is one above the face: face 1 loads images_20_02.jpg and face 4
        // images_20_05.jpg.
        const int face = r->face;
        card->runAction(engine::Sequence::create({engine::ScaleTo::createX(0.3, 0.01f), engine::CallFunc::create([this, card, face] {
                                                    loadExternalTextureNormal(
                                                        client(), *card,
                                                        fmt::format("res/ui/img_activity/images_20_0{}.jpg", face + 1));
                                                    // Choices are accepted again from here on, when the
                                                    // face is loaded and the card begins to widen.
                                                    type = 0;
                                                    child("btn_close")->setTouchEnabled(true);
                                                  })}));
        card->runAction(engine::Sequence::create({engine::DelayTime::create(0.3), engine::ScaleTo::createX(0.3, 1.0f)}));
      },
      CallOptions{.failuresToDone = true});
}

// Puts each reward into the bag and names it in the dialog. One label serves the whole list, so
// after several rewards the last one stays visible. The choice buttons are freed at the end, even
// for an empty list.
void Activity17::credit(const util::Json& rewards) {
  Client& c = client();
  Inventory& bag = c.inventory();
  for (const util::Json& e : rewards) {
    if (!e.is_object()) continue;
    const int itemid = static_cast<int>(util::toInt(util::field(e, "itemid")));
    // The count is kept as sent because it may be a number or the full record of an equipment
    // piece, and addItem is given either form.
    const util::Json& count = util::field(e, "count");
    if (itemid <= 0) continue;
    bag.addItem(itemid, count);
    bag.setNeedRefresh();
    // Item 6 with a record as its count is a single piece of equipment; with a plain number it is
    // treated like any other item.
    if (itemid == 6 && count.is_object()) {
      const EquipRecord piece = EquipRecord::fromJson(count);
      // The order matters: advp above 1000 is tested first, since such a value is also above 0.
      // Only a piece with no positive advp is named by its stars.
      const std::string grade = piece.advp > 1000 ? "듀얼 신화" : piece.advp > 0 ? "신화 제작" : starToText(piece.star);
      auto it = ConfigData::cfg_equip_etype2.find(piece.etype);
      // Integer division rounds the level down to a multiple of five, so level 47 is shown as 45.
      child<ui::Text>("lbl_giftname")
          ->setString(fmt::format("{}{}{}", piece.lv / 5 * 5, grade,
                                  it == ConfigData::cfg_equip_etype2.end() ? std::string() : it->second));
      // A piece is named only in the label; the message below is for counted items.
      continue;
    }
    const ItemRow* row = c.configData().item(itemid);
    const std::string name = row ? row->name : std::string();
    child<ui::Text>("lbl_giftname")->setString(name + util::toText(count));
    c.messageManager().show(fmt::format("획득: {}*{}", name, util::toText(count)));
  }
  setChoices(true);
}

}  // namespace game

