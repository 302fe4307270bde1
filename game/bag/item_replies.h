// The replies of using an item and of the operations on one piece, decoded
// once into their own types. A success whose data has the wrong shape is a
// refusal (the channel's text), never a half-applied change.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "game/data/equip_record.h"

namespace game {

// [1, EquipRecord]: "upEquip", "enchantEquip", "onGem", "offGem", "saveEquipMelt" and the
// material build of "useItem" [4].
Decoder<EquipRecord> pieceReply();

// "openGem": [1, [gem ids]]; an id that is not a number is a wrong shape.
Decoder<std::vector<int>> openedGemsReply();

// "useItems": [1, experience, items used]; the count used is never below 0.
struct MedalUse {
  double exp = 0;
  double used = 0;
};
Decoder<MedalUse> medalUseReply();

// "upgradeSkill": [1, battle set, arena set, combat power, team set, boss set]; each set is a
// comma list or a list of ids (entries of 0 or less skipped).
struct LearntRune {
  std::vector<int> skill, pvpSkill, cvcSkill, bossSkill;
  double zhanli = 0;
};
Decoder<LearntRune> runeReply();

// [1, ItemRecords]: "useActItem", "downGem".
Decoder<std::vector<ItemRecord>> itemsReply();

// "upGemnew1": [1, costs, gains], both lists of ItemRecords.
struct GemMerge {
  std::vector<ItemRecord> costs, gains;
};
Decoder<GemMerge> gemMergeReply();

// "resetEquip", "resetEquip2": [1, EquipRecord, extra attribute points].
struct Rerolled {
  EquipRecord piece;
  double extra = 0;
};
Decoder<Rerolled> rerollReply();

// The refiner: "getEquipMeltInfo" [1, level, experience, plain polishes today, factor limit].
struct RefinerState {
  int level = 1;  // clamped to 1-5
  double exp = 0;
  double normal = 0;
  double limit = 0;
};
Decoder<RefinerState> refinerReply();
// "setEquipMeltByType": [1, factor, level, experience, plain polishes today, factor limit].
struct Polished {
  double factor = 0;
  RefinerState refiner;
};
Decoder<Polished> polishReply();

// "openSock": [1, sockets open (0-4), optional ItemRecords with signed counts].
struct OpenedSocket {
  int sock = 0;
  std::vector<ItemRecord> items;
};
Decoder<OpenedSocket> openSockReply();

// "upGemnew": [1, 1, new gem, count] on a success, [1, 2, luck] on a failure.
struct GemTry {
  bool success = false;
  int gem = 0;
  double count = 0;
  double luck = 0;
};
Decoder<GemTry> gemTryReply();

// The purchases of an offer: "buyHonorShop" [1, {itemid, count, price, buyeid}], "buyClub"
// [1, {itemid, count}], "buyEquip" [2, {itemid, count (the record for item 6), price, buytype}]
// (success is code 2), "buyEquipNew" [1, ItemRecords, Uinfo].
struct Purchase {
  ItemRecord item;  // the one item bought (honour, guild and shop offers)
  long long buyeid = 0;
  std::vector<ItemRecord> items;  // the secret stock's
  util::Json uinfo;               // the secret stock's player info, or null
};
Decoder<Purchase> honourPurchaseReply();
Decoder<Purchase> clubPurchaseReply();
Decoder<Purchase> shopPurchaseReply();
Decoder<Purchase> secretPurchaseReply();

}  // namespace game
