// The shop's goods: the coded goods of the normal stock (`GoodsCode`) and the
// display record decoded from one (`ShopGoods`) with its price, the ready
// records of the secret stock (`SecretGoods`, also sold by the manor's market),
// the replies of the shop's commands, and the counting rules the screens
// share (luck rate, refresh ladder, gold purchase steps, market discount).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "game/data/config_data.h"
#include "game/data/equip_record.h"
#include "util/json.h"

namespace engine {
class Node;
}

namespace game {

class Client;

// --------------------------------------------------------------- the normal stock

// The digits of a `GoodsCode`: L is the code modulo 10000, H the code divided by 10000.
struct GoodsCode {
  long long code = 0;
  long long low() const { return code % 10000; }
  long long high() const { return code / 10000; }
  int slot() const { return static_cast<int>(low() / 1000); }
  int discount() const { return static_cast<int>(low() / 100 % 10); }
  int currency() const { return static_cast<int>(low() / 10 % 10); }
  int quality() const { return static_cast<int>(low() % 10); }
  bool equipment() const { return high() >= 1000; }
  // Discount, currency and quality digits all 0: never shown.
  bool hidden() const { return low() % 1000 == 0; }
};

struct ShopGoods {
  long long eid = 0;  // the code itself
  std::string ename;
  int star = 0;
  int buytype = 1;  // 1 gold, 2 gems
  int ceid = 0;     // equipment config id or item id
  long long price = 0;
  int cheap = 0;   // 10 - discount digit in the discount form, else 0
  int senior = 0;  // VIP goods (slots 6-8 of the discount form)
  int isItem = 1;  // 1 equipment, 2 item
  int num = 1;
};

// The goods of a code, priced for the form (discountForm: `isOld` 1); none when the code has no
// defined price (such goods are left out).
std::optional<ShopGoods> decodeGoods(const ConfigData& cfg, long long code, bool discountForm);
// The gem base of an item goods in the discount form by H (item id x 10 + count digit); 0 when
// the table has none.
long long itemGoodsBase(long long high);
// Sorts codes by slot digit, highest first (stable for equal slots).
void sortGoods(std::vector<long long>& goods);
// The luck rate in percent: n x 400 / (n + 20) + 100, rounded half up.
long long luckRate(double n);
// The gem price of the refresh after `count` refreshes today, halved (rounded) during a sale.
long long refreshPrice(long long count, bool onSale);
// The codes of a text joined by ",": keeps codes above `above` (goods: 10) or other than 0
// (buys: above is nullopt).
std::vector<long long> splitCodes(const std::string& text, std::optional<long long> above);

// The normal-stock reply ("getShopnew1", "resetShop1"): [1, {reset, reset1, ts, n, v, goods,
// buys}, _, notice?].
struct ShopStock {
  long long reset = 0;   // normal refreshes made today
  long long reset1 = 0;  // secret refreshes made today
  double ts = 0;
  double n = 0;
  long long v = 0;
  std::vector<long long> goods, buys;
  std::optional<std::string> notice;
};
Decoder<ShopStock> shopStockReply();

// "buyEquip": form 1 [1, EquipRecord, Uinfo] or form 2 [2, {itemid, count, price, buytype}].
struct ShopPurchase {
  int form = 1;
  std::optional<EquipRecord> piece;  // form 1
  util::Json uinfo;                  // form 1
  ItemRecord grant;                  // form 2 (itemid 6 carries the record in `equip`)
};
Decoder<ShopPurchase> shopPurchaseForms();

// --------------------------------------------------------------- the secret stock

struct SecretGoods {
  long long index = 0;
  int itemid = 0;
  double num = 0;
  int frame = 0;
  std::string ename;
  int ctype = 0;
  double cnum = 0;
  int buy = 0;
  int rate = 0;
  util::Json raw;  // the record as sent (the item detail's offer)
  static SecretGoods fromJson(const util::Json& j);
};
// The name of a secret-goods currency 1-5; "" for any other.
std::string costTypeName(int ctype);
// Sorts by index, highest first.
void sortSecret(std::vector<SecretGoods>& goods);
// "getShopSM", "resetShopSM": [1, list of SecretGoods].
Decoder<std::vector<SecretGoods>> secretStockReply();
// "buyEquipNew": [1, list of ItemRecord, Uinfo].
struct SecretPurchase {
  std::vector<ItemRecord> items;
  util::Json uinfo;
};
Decoder<SecretPurchase> secretBuyReply();
// Credits a secret purchase through the bag, one "%s%d개 구매 성공" message a record, then
// the click sound (the secret tab's and the market's purchases alike).
void creditSecretPurchase(Client& client, const SecretPurchase& purchase);
// The market's shown price: floor(cnum x (1 - 0.02 x level)) in double precision.
long long marketPrice(double cnum, int level);

// Fills one cell of a secret grid (the secret tab's and the market's) with the price shown.
void setSecretCell(Client& client, engine::Node& cell, const SecretGoods& g, double shownPrice);
// A quality as the frame pictures have it (0-5; a server's other value takes the nearest).
inline int frameGrade(int quality) { return quality < 0 ? 0 : quality > 5 ? 5 : quality; }
// The discount badge of a mark (8, 5, 1); null for any other.
const char* cheapBadge(int mark);
// Lays cells out three to a row, rows 225 points apart, in a scroll view's inner area from its
// top; returns nothing (the caller scrolls to the top).
constexpr float kGridRowStep = 225;
constexpr int kGridColumns = 3;

// --------------------------------------------------------------- the gold purchase

// The step of the n-th purchase of the day; none when no row covers n.
struct CoinStep {
  long long coin = 0;  // the yield
  long long price = 0;
};
std::optional<CoinStep> coinStep(const ConfigData& cfg, long long n, int level, double bonus);
// "buyCoin", "buyCoinAll": [1, gold gained, Uinfo].
struct CoinPurchase {
  double coin = 0;
  util::Json uinfo;
};
Decoder<CoinPurchase> coinPurchaseReply();

}  // namespace game
