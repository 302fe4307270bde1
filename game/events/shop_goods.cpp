/*
 * Turns the coded stock the server sends into priced goods, reads the replies of the shop's
 * commands and fills the cells of the secret grid. Normal goods arrive as bare numbers: splitCodes
 * parses them from the stock reply, sortGoods orders them, and decodeGoods works out name, count
 * and price from the digits and the config tables. Secret goods arrive as full records with their
 * own price, so they need reading and sorting but no pricing. The reply decoders reject a payload
 * of the wrong shape with ReplyShapeError. No state is kept here between calls.
 */
#include "game/events/shop_goods.h"

#include <algorithm>
#include <cmath>

#include "game/core/client.h"
#include "game/core/startup.h"
#include "game/data/colors.h"
#include "game/data/conventions.h"
#include "game/data/quality.h"
#include "game/kit/icon_renderers.h"
#include "game/kit/inventory.h"
#include "game/kit/message_manager.h"
#include "ui/button.h"
#include "ui/image_view.h"
#include "ui/layout_loader.h"
#include "ui/text.h"
#include "util/log.h"
#include "util/text.h"

namespace game {

namespace {

// Multiplies before dividing, so a base that is a multiple of 10 comes out exact: 240 at cheap 8
// is 1920 / 10 = 192. A fraction would round up, against the buyer.
long long ceilTimes(double base, int cheap) { return static_cast<long long>(std::ceil(base * cheap / 10.0)); }

// Gem price of a piece of equipment before the discount, by quality. The 0 for other qualities
// leaves decodeGoods without a price, and the goods is dropped.
long long equipGemBase(int quality) {
  switch (quality) {
    case 3: return 50;
    case 4: return 240;
    case 5: return 2200;
    default: return 0;
  }
}

}  // namespace

// The key joins item and count, so the same item has a separate price for each pack size: 210 and
// 213 are both item 21, the first a pack of 10 for 220, the second a pack of 3 for 70.
long long itemGoodsBase(long long high) {
  switch (high) {
    case 40: return 2200;
    case 41: return 240;
    case 100: return 300;
    case 105: return 150;
    case 210: return 220;
    case 213: return 70;
    case 220: return 650;
    case 221: return 70;
    case 223: return 200;
    case 230: return 2200;
    case 231: return 240;
    case 233: return 700;
    case 611: return 50;
    case 621: return 240;
    case 631: return 900;
    default: return 0;
  }
}

// Worked example in the discount form: 2137224 splits into H 213 and L 7224. H gives item 21,
// count 3; L gives slot 7 (VIP), discount digit 2, currency 2 (gems) and quality 4. The base is 70
// and cheap is 10 - 2 = 8, so the price is 56 gems.
std::optional<ShopGoods> decodeGoods(const ConfigData& cfg, long long code, bool discountForm) {
  const GoodsCode c{code};
  ShopGoods g;
  g.eid = code;
  g.star = c.quality();
  // Currency digits 0 and 1 both mean gold; 2 and above all mean gems.
  g.buytype = c.currency() <= 1 ? 1 : 2;
  int level = 0;
  bool hasLevel = false;
  if (c.equipment()) {
    g.ceid = static_cast<int>(c.high());
    g.isItem = 1;
    g.num = 1;
    // A piece missing from the config keeps an empty name and level 0, so no price that depends on
    // the level can be formed for it.
    if (const EquipModel* m = cfg.equip(g.ceid)) {
      g.ename = m->ename;
      level = m->lv;
      hasLevel = m->lv > 0;
    }
  } else {
    g.ceid = static_cast<int>(c.high() / 10);
    g.isItem = 2;
    g.num = static_cast<int>(c.high() % 10);
    // One digit can't hold 10, so a count digit of 0 stands for a pack of ten: H 40 is ten of item
    // 4.
    if (g.num == 0) g.num = 10;
    if (const ItemRow* row = cfg.item(g.ceid)) g.ename = row->name;
  }
  long long price = 0;
  if (discountForm) {
    // What is left to pay, in tenths. A discount digit of 0 gives 10, the full price.
    g.cheap = 10 - c.discount();
    const int slot = c.slot();
    g.senior = slot >= 6 && slot <= 8 ? 1 : 0;
    if (g.buytype == 1) {
      // Gold goods in this form cost a flat 1, except quality 3 equipment, which is priced by
      // level: level 20 at cheap 5 is 60000 * 5 / 10 = 30000.
      price = c.equipment() && g.star == 3 ? ceilTimes(static_cast<double>(level) * 3000, g.cheap) : 1;
    } else {
      const long long base = c.equipment() ? equipGemBase(g.star) : itemGoodsBase(c.high());
      if (base > 0) price = ceilTimes(static_cast<double>(base), g.cheap);
    }
  } else {
    // Gold equipment with a known level is priced by that level. Everything else, gold items
    // included, takes the flat price of its quality, and the buytype alone says which currency is
    // charged.
    if (g.buytype == 1 && hasLevel) {
      if (g.star == 2) price = static_cast<long long>(level) * 500;
      if (g.star == 3) price = static_cast<long long>(level) * 3000;
    } else {
      if (g.star == 3) price = 45;
      if (g.star == 4) price = 288;
    }
  }
  // Reached when no table or rule above covers the goods. Returning none keeps goods without a
  // price off the screen instead of offering them for 0.
  if (price <= 0) {
    util::logLine("shop: goods " + std::to_string(code) + " has no price; left out");
    return std::nullopt;
  }
  g.price = price;
  return g;
}

void sortGoods(std::vector<long long>& goods) {
  std::stable_sort(goods.begin(), goods.end(),
                   [](long long a, long long b) { return GoodsCode{a}.slot() > GoodsCode{b}.slot(); });
}

// Starts at 100 for n = 0, reaches 300 at n = 20 and levels off towards 500. A negative n must not
// get here, since -20 would divide by zero; shopStockReply clamps it.
long long luckRate(double n) { return nearest(n * 400 / (n + 20) + 100); }

long long refreshPrice(long long count, bool onSale) {
  const long long k = count + 1;
  // k is the number of the refresh about to be bought. With 0 done it costs 50, with 1 or 2 done
  // 100, with 3 to 5 done 200, with 6 to 9 done 350, and 500 from then on.
  long long price = k <= 1 ? 50 : k <= 3 ? 100 : k <= 6 ? 200 : k <= 10 ? 350 : 500;
  return onSale ? nearest(price / 2.0) : price;
}

std::vector<long long> splitCodes(const std::string& text, std::optional<long long> above) {
  std::vector<long long> out;
  if (text.empty()) return out;
  for (const std::string& part : util::split(text, ",")) {
    // The limit counts codes kept, not parts read; whatever follows once it is reached is ignored.
    if (out.size() == kMaxListEntries) break;
    const long long code = nearest(num(util::Json(part)));
    // The bound is exclusive: with above = 10, a code of 10 is dropped and 11 is kept.
    if (above ? code > *above : code != 0) out.push_back(code);
  }
  return out;
}

Decoder<ShopStock> shopStockReply() {
  return resultRead<ShopStock>([](const util::Json& r) {
    const util::Json& s = element(r, 2);
    if (!s.is_object()) throw ReplyShapeError("the stock is not a record");
    ShopStock out;
    // Counters below 0 are raised to 0, so refreshPrice and luckRate start from a valid count.
    out.reset = std::max(0LL, nearest(num(member(s, "reset"))));
    out.reset1 = std::max(0LL, nearest(num(member(s, "reset1"))));
    out.ts = num(member(s, "ts"));
    out.n = std::max(0.0, num(member(s, "n")));
    out.v = nearest(num(member(s, "v")));
    out.goods = splitCodes(util::toText(member(s, "goods")), 10);
    out.buys = splitCodes(util::toText(member(s, "buys")), std::nullopt);
    const util::Json& notice = element(r, 4);
    // An empty text counts as no notice, so the screen doesn't show a blank message.
    if (notice.is_string() && !notice.get<std::string>().empty()) out.notice = notice.get<std::string>();
    return out;
  });
}

// Reads the result code itself because both 1 and 2 are successes with different contents; any
// other code becomes a Refusal carrying the server's text.
Decoder<ShopPurchase> shopPurchaseForms() {
  return [](const util::Json& payload) -> Reply<ShopPurchase> {
    if (!reply_detail::isResultArray(payload))
      throw ReplyShapeError("the result is not an array with a code");
    const int code = reply_detail::resultCode(payload);
    ShopPurchase p;
    if (code == 1) {
      const util::Json& e = element(payload, 2);
      if (!e.is_object()) throw ReplyShapeError("the piece is not a record");
      p.form = 1;
      // Form 1 always sets the piece, which lets ShopUI::applyPurchase dereference it without a
      // check.
      p.piece = EquipRecord::fromJson(e);
      const util::Json& info = element(payload, 3);
      if (!info.is_null() && !info.is_object()) throw ReplyShapeError("the player info is not a record");
      p.uinfo = info;
      return p;
    }
    if (code == 2) {
      const util::Json& g = element(payload, 2);
      if (!g.is_object()) throw ReplyShapeError("the grant is not a record");
      p.form = 2;
      p.grant = ItemRecord::fromJson(g);
      // Checked here because ShopUI::applyPurchase dereferences the equip record of an equipment
      // grant.
      if (p.grant.isEquip() && !p.grant.equip) throw ReplyShapeError("the bought piece is not a record");
      return p;
    }
    return Refusal{code, reply_detail::refusalText(payload)};
  };
}

// ------------------------------------------------------------------ the secret stock

SecretGoods SecretGoods::fromJson(const util::Json& j) {
  SecretGoods g;
  g.index = nearest(game::num(member(j, "index")));
  g.itemid = static_cast<int>(nearest(game::num(member(j, "itemid"))));
  g.num = game::num(member(j, "num"));
  g.frame = static_cast<int>(nearest(game::num(member(j, "frame"))));
  g.ename = util::toText(member(j, "ename"));
  g.ctype = static_cast<int>(nearest(game::num(member(j, "ctype"))));
  g.cnum = game::num(member(j, "cnum"));
  g.buy = static_cast<int>(nearest(game::num(member(j, "buy"))));
  g.rate = static_cast<int>(nearest(game::num(member(j, "rate"))));
  // Kept whole so the item detail can be given the original record; code that changes buy must
  // change it here too.
  g.raw = j;
  return g;
}

std::string costTypeName(int ctype) {
  static const char* const kCostType[] = {"대량의 금화", "젬", "분해도", "명성", "명예"};
  // Currencies count from 1 and the array from 0, hence the shift; the range test keeps other
  // values from reading outside it.
  return ctype >= 1 && ctype <= 5 ? kCostType[ctype - 1] : "";
}

void sortSecret(std::vector<SecretGoods>& goods) {
  std::stable_sort(goods.begin(), goods.end(),
                   [](const SecretGoods& a, const SecretGoods& b) { return a.index > b.index; });
}

Decoder<std::vector<SecretGoods>> secretStockReply() {
  return resultRead<std::vector<SecretGoods>>([](const util::Json& r) {
    const util::Json& list = element(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the secret stock is not a list");
    std::vector<SecretGoods> out;
    for (const util::Json& e : list) {
      // Entries beyond the limit are dropped quietly, whereas a malformed one before it rejects
      // the whole reply.
      if (out.size() == kMaxListEntries) break;
      if (!e.is_object()) throw ReplyShapeError("a secret goods is not a record");
      out.push_back(SecretGoods::fromJson(e));
    }
    return out;
  });
}

Decoder<SecretPurchase> secretBuyReply() {
  return resultRead<SecretPurchase>([](const util::Json& r) {
    SecretPurchase p;
    const util::Json& list = element(r, 2);
    if (!list.is_array()) throw ReplyShapeError("the items are not a list");
    for (const util::Json& e : list) {
      if (p.items.size() == kMaxListEntries) break;
      if (!e.is_object()) throw ReplyShapeError("an item is not a record");
      p.items.push_back(ItemRecord::fromJson(e));
    }
    const util::Json& info = element(r, 3);
    // Null is accepted as no player info, so callers must test for an object before loading it.
    if (!info.is_null() && !info.is_object()) throw ReplyShapeError("the player info is not a record");
    p.uinfo = info;
    return p;
  });
}

void creditSecretPurchase(Client& client, const SecretPurchase& purchase) {
  Inventory& bag = client.inventory();
  for (const ItemRecord& it : purchase.items) {
    // Equipment passes on the count field as it was sent, other items the parsed number.
    bag.addItem(it.itemid, it.isEquip() ? it.rawCount : util::Json(it.count));
    bag.setNeedRefresh();
    const ItemRow* row = client.configData().item(it.itemid);
    client.messageManager().show((row ? row->name : std::string()) + std::to_string(static_cast<long long>(it.count)) +
                                 "개 구매 성공");
  }
  client.startup().playClickSound(std::string("main"));
}

long long marketPrice(double cnum, int level) {
  // Two percent off per level, rounded down: 55 at level 3 is 55 * 0.94 = 51.7, shown as 51.
  return static_cast<long long>(std::floor(cnum * (1 - 0.02 * level)));
}

// A mark is the tenths of the price left to pay, so decodeGoods reaches 8, 5 and 1 from discount
// digits 2, 5 and 9. Null tells the caller to hide the badge.
const char* cheapBadge(int mark) {
  switch (mark) {
    case 8: return "res/ui/images/img_208.png";
    case 5: return "res/ui/images/img_209.png";
    case 1: return "res/ui/images/img_210.png";
    default: return nullptr;
  }
}

// The price is passed in apart from the record, because the market shows a reduced price where the
// secret tab shows cnum itself.
void setSecretCell(Client& c, engine::Node& cell, const SecretGoods& g, double shownPrice) {
  auto* name = ui::child<ui::Text>(&cell, "lbl_name");
  name->setString(g.ename);
  name->setTextColor(starToColor(g.frame));
  name->enableOutline(colors::Black, 1);
  setItemImg(c, *ui::child<ui::ImageView>(&cell, "item_img"), g.itemid, g.num, false, frameGrade(g.frame));
  // Secret goods can cost any of five currencies, so the currency is named in text and the icon is
  // hidden.
  ui::child<ui::Widget>(&cell, "icon_cost")->setVisible(false);
  auto* kind = ui::child<ui::Text>(&cell, "lb_cost");
  kind->setVisible(true);
  kind->setString(costTypeName(g.ctype));
  ui::child<ui::Text>(&cell, "txt_cost")->setString(shortestDecimal(shownPrice));
  // Any other buy value leaves the button and the bought label as the layout has them.
  if (g.buy == 1 || g.buy == 0) {
    ui::child<ui::Widget>(&cell, "btn_buy")->setVisible(g.buy == 0);
    ui::child<ui::Widget>(&cell, "lb_cost_state")->setVisible(g.buy == 1);
  }
  auto* badge = ui::child<ui::ImageView>(&cell, "img_cheap");
  const char* mark = cheapBadge(g.rate);
  badge->setVisible(mark != nullptr);
  if (mark) badge->loadTexture(mark);
  const bool vip = g.index >= 6 && g.index <= 8;
  // Nothing restores the plain panel, so a cell should be a fresh clone, as in drawSct.
  if (vip) ui::child<ui::ImageView>(&cell, "Panel_1947")->loadTexture("res/ui/images/img_207.png");
  ui::child<ui::Widget>(&cell, "img_vip")->setVisible(vip);
}

// ------------------------------------------------------------------ the gold purchase

std::optional<CoinStep> coinStep(const ConfigData& cfg, long long n, int level, double bonus) {
  // The first row whose inclusive range holds n wins. The bonus is in ten-thousandths: coin 100 at
  // level 30 with bonus 2500 yields 100 * 30 * 1.25 = 3750.
  for (const BuyCoinRow& row : cfg.cfg_buy_coin) {
    if (row.min <= static_cast<double>(n) && static_cast<double>(n) <= row.max) {
      return CoinStep{static_cast<long long>(std::floor(row.coin * level * (1 + bonus / 10000))),
                      static_cast<long long>(row.price)};
    }
  }
  return std::nullopt;
}

Decoder<CoinPurchase> coinPurchaseReply() {
  return resultRead<CoinPurchase>([](const util::Json& r) {
    CoinPurchase p;
    p.coin = num(element(r, 2));
    const util::Json& info = element(r, 3);
    if (!info.is_null() && !info.is_object()) throw ReplyShapeError("the player info is not a record");
    p.uinfo = info;
    return p;
  });
}

}  // namespace game
