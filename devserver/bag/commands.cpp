// Bag commands: the owned equipment and items ("getBag"), the hero's worn
// totals and skills ("getEquip"), wearing ("setEquip"), the lock of a piece,
// selling one piece or a whole grade, buying capacity, the timed list and the
// use of a boss ticket or of materials ("useItem").
#include <algorithm>

#include "devserver/bag/bag_ops.h"
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/fields.h"
#include "devserver/hero/progression.h"
#include "devserver/inventory.h"
#include "devserver/manor/manor_state.h"
#include "devserver/partners.h"
#include "devserver/player.h"
#include "devserver/player_record.h"
#include "devserver/server_context.h"
#include "devserver/state.h"
#include "devserver/game_tables.h"
#include "devserver/hero/skill_sets.h"

namespace devserver {
namespace {

// Handlers that change a bag share one pattern: inside a transaction they load the player's record
// and bag, check the request, change both in memory, and save at the end. A refusal sets the reply
// and returns from the lambda before any save, so the stored data stays as it was. The reply
// variable lives outside the lambda because its return leaves only the transaction body. A piece's
// euser field ties the handlers together: 0 is in the bag, 1 is worn by the hero, and other values
// count as worn by a partner.
constexpr long long kBossTicket = 11;
constexpr long long kCapacityStep = 10, kCapacityCap = 200, kCapacityPrice = 100;
const char* const kMsgNotUsable = "사용할 수 없는 아이템입니다.";
// The hero's slot numbers have gaps (4, 9, 11 and 13 are absent), so a range test cannot replace
// this list.
const long long kHeroSlots[] = {1, 2, 3, 5, 6, 7, 8, 10, 12, 14};

bool heroSlot(long long etype) {
  return std::find(std::begin(kHeroSlots), std::end(kHeroSlots), etype) != std::end(kHeroSlots);
}

// What a piece sells for, from its model's level and its grade: gold, the
// stones its enhancement cost back at half, the enchant dust of its
// enchantment.
struct Sale {
  long long gold = 0, stones = 0, dust = 0;
};
Sale saleOf(const util::Json& e, const ServerContext& server) {
  // The level comes from the model row; the piece's own level, at least 1, stands in when the row
  // gives none.
  long long lv = num(tables::row(server, "cfg_equip", "eid", num(e, "ceid")), "lv");
  if (lv <= 0) lv = std::max(1LL, num(e, "lv"));
  // The clamp keeps the grade factor between 1 and 5 even for a grade outside 0 to 4.
  long long star = std::clamp(num(e, "star"), 0LL, 4LL);
  Sale s;
  // A level 30 piece of grade 2 with uplv 4 and enclv 1 sells for 40 × 10 × 3 = 1200 gold, 4 × 5 ×
  // 3 = 60 stones and 20 dust.
  s.gold = (lv + 10) * 10 * (star + 1);
  s.stones = num(e, "uplv") * 5 * (star + 1);
  s.dust = num(e, "enclv") * 20;
  return s;
}

// Only a plain piece goes in a sale by grade: unworn, not mythic, not
// enhanced, without gems, unlocked and not enchanted.
bool plain(const util::Json& e) {
  // Each condition protects something a player has invested in or uses; a new kind of upgrade
  // needs its own test here, or a sale by grade will sweep such pieces away. Any wearer counts,
  // partners included.
  return num(e, "euser") == 0 && num(e, "advp") == 0 && num(e, "uplv") == 0 &&
         util::toText(util::field(e, "gemstr")).empty() && num(e, "lock") == 0 && num(e, "enclv") == 0;
}

// Changes the record and the bag in memory only; the caller has to save both, or the gold and the
// materials part ways.
void creditSale(util::Json& r, Bag& bag, const Sale& s) {
  r["ucoin"] = util::toInt(util::field(r, "ucoin")) + s.gold;
  bag.add(kStones, s.stones);
  bag.add(kDust, s.dust);
}

// {} -> [1, EquipRecords, ItemRecords, TimedItems]
util::Json getBag(CommandContext& c) {
  Bag bag = loadBag(c.state, c.uid, playerRecord(c), c.server);
  return util::Json::array({1, bag.equips.toJson(), itemRecords(bag), bag.timed});
}

// The same as the reply sends it: a bag is read after every chest and sale
// of the battle loop, and its pieces' texts are kept beside the stored bag.
std::string getBagText(CommandContext& c) { return bagResultText(c.state, c.uid, playerRecord(c), c.server); }

// {} -> [1, {ep, skill, pvpskill, cvcskill, bossskill, seniorskill, element, research, partnerid,
// partnerbuild}]
util::Json getEquip(CommandContext& c) {
  // One record and one bag feed the worn totals, the skill sets and the partner lookup, so the
  // reply describes a single state. The handler itself saves nothing.
  util::Json r = playerRecord(c);
  Bag bag = loadBag(c.state, c.uid, r, c.server);
  Partners partners = loadPartners(c.state, c.uid, r);
  SkillSets sets = loadSkillSets(c.state, c.uid, bag);
  util::Json info = {{"ep", propString(wornProps(bag))},
                     {"skill", joinIds(sets.sets["skill"])},
                     {"pvpskill", joinIds(sets.sets["pvpskill"])},
                     {"cvcskill", joinIds(sets.sets["cvcskill"])},
                     {"bossskill", joinIds(sets.sets["bossskill"])},
                     {"seniorskill", seniorSkillText(r)},
                     {"element", elementText(r)},
                     {"research", manorResearchText(c.state, c.uid, c.server.nowSeconds())},
                     {"partnerid", partners.fighting},
                     {"partnerbuild", manorPartner(c.state, c.uid, c.server.nowSeconds())}};
  return util::Json::array({1, info});
}

// [eid, etype] -> [1, worn totals, Uinfo]; eid 0 takes the slot's piece off.
util::Json setEquip(CommandContext& c) {
  long long eid = c.args.whole(1), etype = c.args.whole(2);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    if (!heroSlot(etype)) {
      result = util::Json::array({0, "착용할 수 없는 부위입니다."});
      return;
    }
    // Stays null for eid 0, which skips the piece's checks and the wearing step, leaving only the
    // taking off.
    util::Json* piece = nullptr;
    if (eid != 0) {
      piece = findEquip(bag, eid);
      if (!piece) {
        result = util::Json::array({0, kMsgNoPiece});
        return;
      }
      long long ejob = num(*piece, "ejob"), euser = num(*piece, "euser");
      if (num(*piece, "etype") != etype) {
        result = util::Json::array({0, "착용할 수 없는 부위입니다."});
        return;
      }
      // A partner's piece has to be refused here, since setting euser to 1 below would silently
      // pull it off that partner.
      if (euser != 0 && euser != 1) {
        result = util::Json::array({0, "용병이 착용 중인 장비입니다."});
        return;
      }
      // ejob 0 fits every job.
      if (ejob != 0 && ejob != num(r, "ujob")) {
        result = util::Json::array({0, "직업에 맞지 않는 장비입니다."});
        return;
      }
      // The piece's level is rounded down to a multiple of 5 before the comparison. For a level 20
      // hero the limit is 30: a level 34 piece counts as 30 and passes, a level 35 piece is
      // refused.
      if (num(*piece, "lv") / 5 * 5 > num(r, "ulv") + 10) {
        result = util::Json::array({0, "레벨보다 10레벨 높은 장비는 착용 불가"});
        return;
      }
    }
    // Empties the slot first, so it ends with at most one hero piece. The chosen piece is spared
    // by its eid, and with eid 0 whatever the hero wears in the slot comes off. Partners' pieces
    // of the same etype are left alone.
    for (size_t i = 0; i < bag.equips.size(); ++i) {
      const util::Json& e = bag.equips[i];
      if (num(e, "euser") == 1 && num(e, "etype") == etype && num(e, "eid") != eid) bag.equips.edit(i)["euser"] = 0;
    }
    if (piece) (*piece)["euser"] = 1;
    // Combat power is worked out after the euser changes and before the save; earlier it would
    // still reflect the old equipment, and the stored record and the Uinfo would both carry the
    // old value.
    r["zhanli"] = combatPower(heroStats(r, bag));
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, propString(wornProps(bag)), makeUinfo(r, c.server)});
  });
  return result;
}

// [eid] -> [1, message, new lock state]: the lock turns over.
util::Json lockEquip(CommandContext& c) {
  long long eid = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    Bag bag = loadBag(c.state, c.uid, playerRecord(c), c.server);
    util::Json* piece = findEquip(bag, eid);
    if (!piece) {
      result = util::Json::array({0, kMsgNoPiece});
      return;
    }
    // Any non-zero lock counts as locked and turns to 0. The flag keeps a piece out of both the
    // single sale and the sale by grade.
    long long lock = num(*piece, "lock") == 0 ? 1 : 0;
    (*piece)["lock"] = lock;
    saveBag(c.state, c.uid, bag);
    result = util::Json::array({1, lock ? "장비가 잠겼습니다." : "장비 잠금이 해제되었습니다.", lock});
  });
  return result;
}

// [eid] -> [1, gold, stones, enchant dust]; the piece goes, the gains are credited.
util::Json sellEquip(CommandContext& c) {
  long long eid = c.args.whole(1);
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    util::Json* piece = findEquip(bag, eid);
    if (!piece) {
      result = util::Json::array({0, kMsgNoPiece});
      return;
    }
    // Worn by the hero or by a partner, the piece is refused alike; it must be taken off first.
    if (num(*piece, "euser") != 0) {
      result = util::Json::array({0, "착용 중인 장비는 판매할 수 없습니다."});
      return;
    }
    if (num(*piece, "lock") != 0) {
      result = util::Json::array({0, "잠금 장비는 판매할 수 없습니다."});
      return;
    }
    // Priced before the erase, because the piece pointer refers to an entry of the bag that the
    // next line removes.
    Sale s = saleOf(*piece, c.server);
    bag.equips.erase(equipIndex(bag, eid));
    creditSale(r, bag, s);
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, s.gold, s.stones, s.dust});
  });
  return result;
}

// [grade 0-3] -> [1, gold, stones, number sold, sold eids]: every plain piece of the grade.
util::Json sellEquipByStar(CommandContext& c) {
  long long star = c.args.whole(1);
  // Grade 4 is kept out of bulk sales altogether; such a piece can still go one at a time through
  // sellEquip.
  if (star < 0 || star > 3) return util::Json::array({0, "전설 장비는 일괄 판매할 수 없습니다."});
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    Sale total;
    util::Json sold = util::Json::array();
    // One predicate serves both the pricing loop and the removal, so the pieces paid for are
    // exactly those that leave the bag. Keep the two passes on the same test.
    auto sells = [&](const util::Json& e) { return num(e, "star") == star && plain(e); };
    for (const util::Json& e : bag.equips) {
      if (!sells(e)) continue;
      Sale s = saleOf(e, c.server);
      // Dust is not summed because plain demands enclv 0, which makes each piece's dust 0; uplv 0
      // keeps the stones at 0 in the same way.
      total.gold += s.gold;
      total.stones += s.stones;
      sold.push_back(num(e, "eid"));
    }
    if (sold.empty()) {
      result = util::Json::array({0, "판매할 장비가 없습니다."});
      return;
    }
    bag.equips.removeIf(sells);
    creditSale(r, bag, total);
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, total.gold, total.stones, sold.size(), sold});
  });
  return result;
}

// {} -> [1, Uinfo]: ten more places for 100 gems, up to 200.
util::Json buyBag(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    long long bag = num(r, "bag"), gems = num(r, "ug");
    // The cap is tested before the gems, so a full-size bag is refused without a charge.
    if (bag >= kCapacityCap) {
      result = util::Json::array({0, "가방 슬롯이 최대입니다."});
      return;
    }
    if (gems < kCapacityPrice) {
      result = util::Json::array({0, "젬이 부족합니다."});
      return;
    }
    spendGems(r, kCapacityPrice, c.server);
    // The last step may be smaller: from 195 places the bag grows to 200, at the full price.
    r["bag"] = std::min(kCapacityCap, bag + kCapacityStep);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1, makeUinfo(r, c.server)});
  });
  return result;
}

// {} -> [1, TimedItems]: the stacks that have neither ended nor run out.
util::Json getBagBuff(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Bag bag = loadBag(c.state, c.uid, playerRecord(c), c.server);
    long long now = c.server.nowSeconds();
    // A stack whose endts equals the current second has already ended.
    util::Json live = util::Json::array();
    for (const util::Json& t : bag.timed)
      if (num(t, "endts") > now && num(t, "count") > 0) live.push_back(t);
    // Filtering can only drop entries, so a differing size is enough to tell that something went,
    // and a plain read costs no write.
    if (live.size() != bag.timed.size()) {
      bag.timed = live;
      saveBag(c.state, c.uid, bag);
    }
    result = util::Json::array({1, live});
  });
  return result;
}

// [itemId] -> [1] when the item was used; a boss ticket gives one boss attempt.
util::Json useItem(CommandContext& c) {
  long long id = c.args.whole(1);
  // Materials go to their own handler before the transaction below is opened; any other id but the
  // boss ticket is refused without loading the bag.
  if (id == 4) return useMaterials(c);
  if (id != kBossTicket) return util::Json::array({0, kMsgNotUsable});
  util::Json result;
  c.state.transaction([&] {
    util::Json r = playerRecord(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    if (bag.count(id) <= 0) {
      result = util::Json::array({0, "BOSS 도전권이 없습니다."});
      return;
    }
    // The ticket and the attempt it buys sit in different stores, the bag and the player record,
    // so both are saved in the same transaction; saving one alone would lose the ticket or give a
    // free attempt.
    bag.add(id, -1);
    r["pvb"] = util::toInt(util::field(r, "pvb")) + 1;
    saveBag(c.state, c.uid, bag);
    c.state.savePlayer(c.uid, r);
    result = util::Json::array({1});
  });
  return result;
}

}  // namespace

void registerBagCommands(CommandGroup& g) {
  // Named fields are used because this entry also sets a text handler, which builds the same reply
  // as ready text; a change to the shape of getBag's reply must be matched in getBagText.
  g.add({.name = "getBag",
         .handler = getBag,
         .params = {},
         .result = "[1, EquipRecords, ItemRecords `{itemid, count}`, TimedItems `{itemid, count, endts, buffts}`]",
         .text = getBagText});
  g.add({"getEquip",
         getEquip,
         {},
         "[1, {ep (PropString of the worn totals), skill, pvpskill, cvcskill, bossskill (the four skill sets), "
         "seniorskill \"\", element \"\", research (the manor's research levels, \"id|level\" pairs), "
         "partnerid (the fighting partner, 0 none), partnerbuild (the mining partner, 0 none)}]"});
  g.add({"setEquip",
         setEquip,
         {whole("eid"), whole("etype")},
         "[1, PropString of the worn totals, Uinfo]: the piece worn in its hero slot (the slot's piece back "
         "in the "
         "bag; eid 0 only takes it off); [0, message] for a piece not owned, of another slot, worn by a "
         "partner, "
         "of another job or more than 10 levels above the hero"});
  g.add({"lockEquip",
         lockEquip,
         {whole("eid")},
         "[1, message, lock 0/1]: the piece's lock turned over; [0, message] for a piece not owned"});
  g.add(
      {"sellEquip",
       sellEquip,
       {whole("eid")},
       "[1, gold, stones, enchant dust] credited (gold (model lv + 10) × 10 × (grade + 1), stones uplv × 5 × "
       "(grade + 1), dust enclv × 20); [0, message] for a worn or locked piece or one not owned"});
  g.add({"sellEquipByStar",
         sellEquipByStar,
         {whole("grade")},
         "[1, gold, stones, number sold, [eid...]]: every unworn, non-mythic, unenhanced, gemless, unlocked, "
         "unenchanted piece of grade 0-3 sold at the single sale's price; [0, message] for grade 4 or none "
         "to sell"});
  g.add({"buyBag",
         buyBag,
         {},
         "[1, Uinfo]: capacity + 10 for 100 gems, up to 200; [0, message] at 200 or without the gems"});
  g.add({"getBagBuff", getBagBuff, {}, "[1, TimedItems] of the stacks not ended and not used up"});
  g.add({"useItem", useItem, {whole("item")},
         "[1]: item 11, one boss ticket spent, `pvb` + 1; [1, EquipRecord]: item 4, ten materials make a piece "
         "fit for the hero; [0, message] without them or for another item",
         util::Json::array({0, kMsgNotUsable})});
  // The forge, item use and single-piece commands join the same group here, so registering the bag
  // brings them along and they need no call of their own.
  registerForgeCommands(g);
  registerItemUseCommands(g);
  registerEquipOpCommands(g);
}

}  // namespace devserver
