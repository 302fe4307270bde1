#include "game/events/card_ui.h"

#include <fmt/format.h>

#include <functional>

#include "engine/action.h"
#include "engine/actions_basic.h"
#include "game/bag/bag_ui.h"
#include "game/core/client.h"
#include "game/data/config_data.h"
#include "game/data/user.h"
#include "game/kit/rich_helpers.h"
#include "ui/image_view.h"
#include "ui/text.h"

namespace game {
namespace {

constexpr const char* kClosed = "res/ui/img_activity/images_05_02.png";
constexpr const char* kOpen = "res/ui/img_activity/images_05_03.png";
constexpr const char* kClosed9 = "res/ui/img_activity/images_11_02.png";
constexpr int kMythicTag = 10000;

struct DrawRecord {
  long long midnum = 0, midgift = 0;
};
DrawRecord drawOf(const util::Json& o) {
  if (!o.is_object()) throw ReplyShapeError("the draw record is no record");
  return {util::toInt(util::field(o, "midnum")), util::toInt(util::field(o, "midgift"))};
}
struct Act3Info {
  DrawRecord draw;
  std::string time;
};
Decoder<Act3Info> act3InfoReply() {
  return resultRead<Act3Info>(
      [](const util::Json& r) { return Act3Info{drawOf(util::at(r, 2)), util::toText(util::at(r, 3))}; });
}
Decoder<DrawRecord> act3DrawReply() {
  return resultRead<DrawRecord>([](const util::Json& r) { return drawOf(util::at(r, 2)); });
}
Decoder<util::Json> itemRecordReply() {
  return resultRead<util::Json>([](const util::Json& r) {
    const util::Json& o = util::at(r, 2);
    if (!o.is_object()) throw ReplyShapeError("the bought offer is no record");
    return o;
  });
}

CardRecord cardOf(const util::Json& o) {
  if (!o.is_object()) throw ReplyShapeError("the card record is no record");
  return {util::toInt(util::field(o, "num")), util::toInt(util::field(o, "itemid")), util::toInt(util::field(o, "count")),
          util::toInt(util::field(o, "pos"))};
}
struct Act9Info {
  CardRecord card;
  std::string time;
};
Decoder<Act9Info> act9InfoReply() {
  return resultRead<Act9Info>(
      [](const util::Json& r) { return Act9Info{cardOf(util::at(r, 2)), util::toText(util::at(r, 3))}; });
}
Decoder<CardRecord> act9CardReply() {
  return resultRead<CardRecord>([](const util::Json& r) { return cardOf(util::at(r, 2)); });
}

// The card turn: narrowed to nothing in 0.3 s, drawn, back to full width by 0.6 s.
void playTurn(engine::Node& card, std::function<void()> drawn) {
  const float sx = card.getScaleX();
  card.runAction(engine::Sequence::create({engine::ScaleTo::createX(0.3, sx * 0.01f), engine::CallFunc::create(drawn)}));
  card.runAction(engine::Sequence::create({engine::DelayTime::create(0.3), engine::ScaleTo::createX(0.3, 1.0f)}));
}

// The mythic offer effect over an offer picture, at most one.
void addMythicEffect(Client& c, ui::ImageView& item) {
  if (item.getChildByTag(kMythicTag)) return;
  auto fx = createAnimation(c, "res/effects/main-equip.plist", "res/effects/main-equip.png", "_%03d.png", 25, 12,
                            engine::Vec2(0.5f, 0.48f), 0.9f);
  if (!fx) return;
  const engine::Size s = item.getContentSize();
  fx->setPosition(s.width / 2, s.height / 2);
  item.addChild(fx, 1, kMythicTag);
}

}  // namespace

GiftNumber unpackGift(long long v) {
  if (v <= 0) return {};
  return {v / 10000000, v % 10000000 / 1000, v % 1000 / 10, v % 10};
}

std::string mythicOfferName(long long slot) {
  if (slot == 8) return "신화 신발";
  auto it = ConfigData::cfg_equip_etype.find(static_cast<int>(slot));
  return "신화 " + (it == ConfigData::cfg_equip_etype.end() ? std::string() : it->second);
}

void Activity3::build() {
  for (int k = 1; k <= 3; ++k) {
    onClick(fmt::format("img_gift{}", k), [this, k] { turn(k); });
    onClick(fmt::format("img_click{}", k), [this, k] { turn(k); });
  }
  onClick("btn_buy", [this] {
    send<util::Json>("buyMidAutumnGift", nullptr, itemRecordReply(), [this](const util::Json& rec) {
      grantItems(util::Json::array({rec}), EquipGrantText::Mythic);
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

void Activity3::onShow() {
  send<Act3Info>("getMidAutumnInfo", nullptr, act3InfoReply(), [this](const Act3Info& r) {
    child<ui::Text>("lbl_time")->setString(r.time);
    counter(r.draw.midnum);
    midgift = r.draw.midgift;
    draw();
  });
}

void Activity3::counter(long long midnum) {
  child<ui::Text>("lbl_left")->setString(fmt::format("금일 뽑기 횟수: {}/{}", midnum, 3 + client().user().vip));
}

void Activity3::draw() {
  const GiftNumber g = unpackGift(midgift);
  const bool turned = midgift > 0 && g.card >= 1 && g.card <= 3;
  Client& c = client();
  for (int k = 1; k <= 3; ++k) {
    auto* card = child<ui::ImageView>(fmt::format("img_gift{}", k));
    card->setTouchEnabled(!turned);
    card->loadTexture(turned && k == g.card ? kOpen : kClosed);
    child(fmt::format("img_click{}", k))->setVisible(!turned);
    child(fmt::format("img_click{}", k))->setTouchEnabled(!turned);
    auto* item = child<ui::ImageView>(fmt::format("img_item{}", k));
    item->setVisible(false);
    item->setTouchEnabled(false);
    for (const char* w : {"lbl_price", "lbl_name", "lbl_count"}) child(fmt::format("{}{}", w, k))->setVisible(false);
  }
  child("pnl_gift")->setVisible(turned);
  child("pnl_nogift")->setVisible(!turned);
  if (turned) drawOffer(static_cast<int>(g.card), g);
  (void)c;
}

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
  if (g.id < 1000) {
    const ItemRow* row = c.configData().item(static_cast<int>(g.id));
    name->setString(fmt::format("{}*{}", row ? row->name : std::string(), g.amount));
    count->setString(fmt::format("x{}", g.amount));
    count->setVisible(true);
    loadExternalTexture(c, *item, fmt::format("res/item/{}.png", g.id));
    if (auto* fx = item->getChildByTag(kMythicTag)) fx->removeFromParent(true);
    return;
  }
  name->setString(mythicOfferName(g.amount));
  count->setVisible(false);
  if (const EquipModel* m = c.configData().equip(static_cast<int>(g.id)))
    loadExternalTexture(c, *item, "res/equip/" + m->picindex + ".png");
  addMythicEffect(c, *item);
}

void Activity3::turn(int k) {
  // The cards stay touchable until the reply: two quick taps send two reveals.
  send<DrawRecord>("viewMidAutumnGift", util::Json::array({k}), act3DrawReply(), [this, k](const DrawRecord& r) {
    counter(r.midnum);
    for (int i = 1; i <= 3; ++i) {
      child(fmt::format("img_gift{}", i))->setTouchEnabled(false);
      child(fmt::format("img_click{}", i))->setTouchEnabled(false);
    }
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
    send<util::Json>("buyAct9Card", nullptr, itemRecordReply(), [this](const util::Json& rec) {
      grantItems(util::Json::array({rec}), EquipGrantText::Mythic);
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
    card = r.card;
    draw();
  });
}

void Activity9::counter(long long num) {
  child<ui::Text>("lbl_left")->setString(fmt::format("금일 무료 오픈 횟수: {}/{}", num, 3 + client().user().vip));
}

void Activity9::setCardsTouchable(bool on) {
  for (int k = 1; k <= 3; ++k) {
    child(fmt::format("img_gift{}", k))->setTouchEnabled(on);
    child(fmt::format("img_click{}", k))->setTouchEnabled(on);  // its hot spot with it
  }
}

void Activity9::draw() {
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
  if (!turned) return;
  const int p = static_cast<int>(card.pos);
  auto* item = child<ui::ImageView>(fmt::format("img_item{}", p));
  item->setVisible(true);
  child<ui::Text>("lbl_price")->setString(fmt::format("수량 *{}", card.count));
  auto* name = child<ui::Text>(fmt::format("lbl_name{}", p));
  name->setVisible(true);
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
  call<CardRecord>(
      client(), "openAct9Card", util::Json::array({k}), client().aliveToken(), act9CardReply(),
      [this, k](const Reply<CardRecord>& r) {
        if (!r) {
          client().messageManager().show(r.text());
          return setCardsTouchable(true);
        }
        counter(r->num);
        card = *r;
        playTurn(*child(fmt::format("img_gift{}", k)), [this] { draw(); });
      },
      CallOptions{.failuresToDone = true});
}

}  // namespace game
