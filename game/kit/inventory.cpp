/*
 * Keeps the player's equipment, item stacks and timed items in step with the server's replies and
 * tells listeners what changed. Decoders turn replies into plain structs; the request callbacks
 * feed those through the add, remove and update methods, which change the User object and emit an
 * InventoryChange. bagNum counts the stored pieces that nobody wears, so code that stores, erases
 * or re-wears a piece has to adjust it together with the record. The shell service takes the
 * currency changes and is asked to check the bag when the count meets the capacity.
 */
#include "game/kit/inventory.h"

#include <algorithm>

#include "game/core/client.h"
#include "game/core/reply_lists.h"
#include "game/core/shell_service.h"
#include "game/data/config_data.h"
#include "game/data/conventions.h"
#include "game/data/equip_formulas.h"
#include "game/data/quality.h"
#include "game/data/user.h"
#include "game/kit/guide.h"
#include "game/kit/message_manager.h"
#include "util/field_table.h"
#include "util/log.h"

namespace game {

// Checks the shape of all three lists before reading any of them, so a bad reply throws as a whole
// and no partly filled bag reaches applyBag.
Decoder<BagContents> bagReply() {
  return [](const util::Json& payload) -> Reply<BagContents> {
    if (!payload.is_array()) throw ReplyShapeError("the bag reply is not a list");
    const util::Json& equips = util::at(payload, 2);
    const util::Json& items = util::at(payload, 3);
    const util::Json& timed = util::at(payload, 4);
    if (!listOfRecords(equips)) throw ReplyShapeError("the equipment is not a list of records");
    if (!listOfRecords(items)) throw ReplyShapeError("the item stacks are not a list of records");
    if (!timed.is_null() && !listOfRecords(timed)) throw ReplyShapeError("the timed items are not a list of records");
    BagContents bag;
    bag.equips = readRecords<EquipRecord>(equips);
    bag.items = readRecords<ItemRecord>(items);
    // A null timed list is accepted and leaves bag.timed empty, which makes applyBag clear the
    // user's timed items.
    if (!timed.is_null()) bag.timed = readRecords<TimedItem>(timed);
    return bag;
  };
}

Decoder<SaleGains> sellEquipReply() {
  // Built on the first call and kept for the later ones.
  static const auto fields =
      util::FieldTable<SaleGains>().at(2, &SaleGains::gold).at(3, &SaleGains::stones).at(4, &SaleGains::dust);
  return resultOf(fields);
}

Decoder<GradeSale> sellEquipByStarReply() {
  return resultRead<GradeSale>([](const util::Json& r) {
    GradeSale s;
    s.gold = num(element(r, 2));
    s.stones = num(element(r, 3));
    // A count becomes a loop bound: never below 0.
    s.sold = static_cast<int>(std::max<long long>(0, nearest(num(element(r, 4)))));
    const util::Json& eids = element(r, 5);
    // A list, even an empty one, sets eids, and the caller then removes exactly those pieces.
    // Anything else leaves it unset, which makes doDoSellMulti load the whole bag again.
    if (eids.is_array()) {
      std::vector<long long>& out = s.eids.emplace();
      for (const auto& e : eids) {
        if (!e.is_number() && !e.is_string()) throw ReplyShapeError("a sold piece is not an id");
        out.push_back(nearest(num(e)));
      }
    }
    return s;
  });
}

// An etype missing from the tables just leaves the slot word out of the text.
GrantText equipGrantText(const ConfigData& cfg, const EquipRecord& r) {
  std::string grade = starToText(r.star);
  engine::Color3 color = starToColor(r.star);
  // Tested before the single mythic case, so a piece that passes both tests is named as dual. Both
  // cases replace the star's grade word and take the colour of star 5.
  if (isAdv2Equip(r)) {
    grade = "듀얼 신화";
    color = starToColor(5);
  } else if (isAdvEquip(r)) {
    grade = "신화 제작";
    color = starToColor(5);
  }
  std::string slot;
  auto it = cfg.cfg_equip_etype2.find(r.etype);
  if (it != cfg.cfg_equip_etype2.end()) slot = it->second;
  // The level is rounded down to a multiple of 5: 37 is shown as 35.
  return {std::to_string(r.lv - r.lv % 5) + "Lv " + grade + slot + " 획득", color};
}

// ---------------------------------------------------------------- the signal

int Inventory::subscribe(Listener listener) {
  // Ids count up and are not handed out again, so an old id cannot remove a later listener. The
  // caller keeps the id for unsubscribe.
  int id = nextListener_++;
  listeners_.emplace(id, std::move(listener));
  return id;
}

void Inventory::unsubscribe(int id) { listeners_.erase(id); }

void Inventory::emit(const InventoryChange& change) {
  // A listener may subscribe or leave while it is called: walk a copy of the ids.
  std::vector<int> ids;
  // A listener added during the walk does not get this change, and one removed before its turn is
  // skipped by the lookup.
  ids.reserve(listeners_.size());
  for (const auto& [id, l] : listeners_) ids.push_back(id);
  for (int id : ids)
    if (auto it = listeners_.find(id); it != listeners_.end()) it->second(change);
}

// Draws nothing itself: the flag records that the bag is out of date, and the signal lets
// listeners decide what to do now.
void Inventory::setNeedRefresh() {
  needRefresh = true;
  emit({InventoryChange::Kind::Marked});
}

void Inventory::setTimeNeedRefresh() {
  timeNeedRefresh = true;
  emit({InventoryChange::Kind::TimedMarked});
}

// Changes no data and no flag; it only asks listeners to redraw, keeping the scroll position if
// told to.
void Inventory::refreshShown(bool keepScroll) {
  InventoryChange c{InventoryChange::Kind::Redraw};
  c.keepScroll = keepScroll;
  emit(c);
}

// ---------------------------------------------------------------- the bag request

void Inventory::getBag() {
  call<BagContents>(client_, "getBag", {}, client_.shellService().stayToken(), bagReply(),
                    [this](const Reply<BagContents>& r) {
                      // A reply of the wrong shape was logged by the decoder; the bag stays as it was.
                      if (r) applyBag(*r);
                    });
}

// The variant for callers that must know the outcome: failures are routed to the callback too, and
// no loading display is asked for.
void Inventory::getBag(std::function<void(bool ok)> done) {
  CallOptions options;
  options.noLoading = true;
  options.failuresToDone = true;
  call<BagContents>(
      client_, "getBag", {}, client_.shellService().stayToken(), bagReply(),
      [this, done](const Reply<BagContents>& r) {
        // The bag is applied before done runs, so done(true) already sees the new contents; after
        // done(false) the old bag is still in place.
        if (r) applyBag(*r);
        if (done) done(r.ok());
      },
      options);
}

// Replaces the stored bag in a fixed order: clear, signal, worn slots, pieces, stacks, timed
// items, then the capacity check and the redraw.
void Inventory::applyBag(const BagContents& bag) {
  User& u = client_.user();
  // A reload replaces what the last reply gave.
  u.userEquips.clear();
  u.userEquip.clear();
  u.userPartnerEquip.clear();
  u.userItems.clear();
  // Has to be 0 before the pieces come in, because addEquipToBag counts each unworn one again.
  bagNum = 0;
  // The tabs drop the widgets of the pieces that went before the new ones are stored.
  emit({InventoryChange::Kind::Reloaded});
  // The slot maps are filled before any piece is added, so listeners called for the first piece
  // already see the complete outfit. A euser of 1 goes to userEquip, 0 means unworn, and other
  // values are keys of userPartnerEquip.
  for (const auto& p : bag.equips) {
    if (p.euser == 1) u.userEquip[p.etype] = p.eid;
    else if (p.euser != 0) u.userPartnerEquip[p.euser][p.etype] = p.eid;
  }
  // Passing false keeps loaded pieces out of the count of new equipment.
  for (const auto& p : bag.equips) addEquipToBag(p, false);
  for (const auto& rec : bag.items) u.userItems[rec.itemid] = rec.count;
  u.userTimeItems = bag.timed;
  // countIn asks for a check just when the count equals the capacity. With 60 unworn pieces and
  // room for 50 it asks at 50, so the final number needs this call.
  client_.shellService().checkMaxBag();
  setNeedRefresh();
  // A reload while the bag is not on screen (the battle loop's, after a sale)
  // leaves the grid and its cells to the next showing.
  refreshShown(true);
}

// ---------------------------------------------------------------- grants

void Inventory::addItem(int i, const util::Json& count) {
  // What count means depends on the id: an equipment record for id 6, an amount for the others.
  // Amounts may be negative, as reduceItem relies on.
  const ConfigData& cfg = client_.configData();
  const ItemRow* row = cfg.item(i);
  if (row && row->type == 3) {
    Guide& g = client_.shellService().guide();
    // The first rune to arrive while the icon is up trades that icon for the guide itself.
    if (g.checkGuideIcon("skillupgradeBag")) {
      g.removeGuideIcon("skillupgradeBag");
      g.showGuide("skillupgradeBag");
    }
  }
  if (i == 6) {
    if (!count.is_object()) {
      util::logWarn("addItem: an equipment grant without its record: " + util::dumpForLog(count));
      return;
    }
    addEquipToBag(EquipRecord::fromJson(count), true);
    return;
  }
  // Ids of 0 or below are dropped without a signal.
  if (i <= 0) return;
  double n = util::toNumber(count);
  InventoryChange currency{InventoryChange::Kind::Currency};
  currency.itemid = i;
  // These three are kept through the shell, not as stacks in userItems, and they signal Currency
  // instead of Item.
  if (i == 1 || i == 2 || i == 5) {
    ShellService& shell = client_.shellService();
    if (i == 1) shell.addUserCoin(n);
    else if (i == 2) shell.addUserUg(n);
    else shell.addUserExp(n);
    emit(currency);
    return;
  }
  // Id 18 stores no amount and emits nothing; it just marks the furnace as out of date.
  if (i == 18) {
    furnaceNeedRefresh = true;
    return;
  }
  if (row && row->type == 4) return;  // timed items: the caller marks the timed list
  double& entry = client_.user().userItems[i];
  // A stack never falls below 0: 3 with a change of -5 becomes 0, not -2. The emptied entry stays
  // in the map.
  entry = std::max(0.0, entry + n);
  InventoryChange item{InventoryChange::Kind::Item};
  item.itemid = i;
  emit(item);
}

// Adds the entries one by one, each with its own signals, and marks the bag once at the end.
// Something that is not a list is logged and changes nothing.
void Inventory::addItemArr(const util::Json& list, bool show) {
  if (!list.is_array()) {
    util::logWarn("addItemArr: not a list: " + util::dumpForLog(list));
    return;
  }
  const ConfigData& cfg = client_.configData();
  for (const auto& e : list) {
    ItemRecord rec = ItemRecord::fromJson(e);
    addItem(rec.itemid, rec.rawCount);
    if (!show || rec.itemid <= 0) continue;
    // For equipment the count is a record, so the message is built from the piece instead of a
    // name and an amount.
    if (rec.itemid == 6 && rec.rawCount.is_object()) {
      GrantText t = equipGrantText(cfg, EquipRecord::fromJson(rec.rawCount));
      client_.messageManager().show(t.text, t.color);
    } else if (const ItemRow* row = cfg.item(rec.itemid)) {
      client_.messageManager().show("획득: " + row->name + "*" + util::numText(rec.count));
    }
  }
  setNeedRefresh();
}

// For id 6 just the eid of the given record is used; a count that is not an object removes
// nothing.
void Inventory::reduceItem(int i, const util::Json& count) {
  if (i == 6) {
    if (count.is_object()) removeEquipFromBag(EquipRecord::fromJson(count).eid);
    return;
  }
  // Negates the amount and lets addItem do the work: taking 4 becomes adding -4, with the same
  // clamp at 0 and the same signals.
  addItem(i, util::Json(-util::toNumber(count)));
}

// Finds a stack by id and exact end time, as one item can have several stacks. It never creates
// one: without a match nothing changes and no signal goes out. A stack brought to 0 stays in the
// list.
void Inventory::addTimeItem(int itemid, double endts, double change) {
  bool changed = false;
  for (auto& t : client_.user().userTimeItems)
    if (t.itemid == itemid && t.endts == endts) {
      t.count = std::max(0.0, t.count + change);
      changed = true;
    }
  if (!changed) return;
  InventoryChange item{InventoryChange::Kind::Item};
  item.itemid = itemid;
  emit(item);
}

// An id without a table row counts as 0, even if a stack is stored under it.
double Inventory::getItemCount(int i) const {
  const ConfigData& cfg = client_.configData();
  const ItemRow* row = cfg.item(i);
  if (!row) return 0;
  const User& u = client_.user();
  auto stack = [&](int id) {
    // Uses find, since indexing would add an entry for an item the player has never had.
    auto it = u.userItems.find(id);
    return it == u.userItems.end() ? 0.0 : it->second;
  };
  // Id 3 has a second store in u.s1, and callers get the sum of both.
  if (i == 3) return stack(3) + u.s1;
  if (row->type == 4) {
    double sum = 0;  // all stacks of the item, whatever their end times
    for (const auto& t : u.userTimeItems)
      if (t.itemid == i) sum += t.count;
    return sum;
  }
  return stack(i);
}

// ---------------------------------------------------------------- pieces

void Inventory::countIn(const EquipRecord& r) {
  // Worn pieces take no room. The test is for equality, so the check is asked for as the bag
  // becomes full, 49 to 50 with room for 50, and not again at 51.
  if (isEquiped(r)) return;
  ++bagNum;
  if (bagNum == client_.user().bag) client_.shellService().checkMaxBag();
}

// Stores one piece, new or loaded, and keeps bagNum right even if the eid is already there.
void Inventory::addEquipToBag(const EquipRecord& record, bool isNew) {
  User& u = client_.user();
  const ConfigData& cfg = client_.configData();
  needRefresh = true;
  EquipRecord r = record;
  // The table's name wins over the one in the record, which remains when the ceid is unknown.
  if (const EquipModel* m = cfg.equip(r.ceid)) r.ename = m->ename;
  // A star 4 piece of level 30 or more sets meltEquip. The guide icon is raised only if the user's
  // guide data has a "melt" entry still below 1.
  if (r.lv >= 30 && r.star == 4) {
    meltEquip = 1;
    auto it = u.guide.find("melt");
    if (it != u.guide.end() && it->second < 1) client_.shellService().guide().setGuideIcon("melt");
  }
  // The server's newer copy of a piece already stored replaces it: no second
  // cell and no second count.
  if (auto old = u.userEquips.find(r.eid); old != u.userEquips.end()) {
    // Takes back the old copy's share, because countIn adds one for the new copy: 20 goes to 19
    // and back to 20.
    if (!isEquiped(old->second)) --bagNum;
    InventoryChange gone{InventoryChange::Kind::EquipRemoved};
    gone.eid = r.eid;
    emit(gone);
  }
  updateEquipInfo(cfg, r);
  EquipRecord& stored = u.userEquips[r.eid] = r;
  // A piece that arrives already worn is not announced as new.
  if (isNew && !isEquiped(stored)) client_.shellService().addNewEquipNum(1);
  InventoryChange added{InventoryChange::Kind::EquipAdded};
  added.eid = stored.eid;
  // Points at the copy inside userEquips, so it holds only while the piece stays stored; a
  // listener that needs it later should keep the eid.
  added.record = &stored;
  added.isNew = isNew;
  // The tabs raise their better-piece badges before the full-bag mark, as the piece comes in.
  emit(added);
  countIn(stored);
}

// Replaces a piece that is already stored. An unknown eid is not added: it is logged, and the bag
// is merely marked. Listeners see EquipRemoved and then EquipReplaced, never EquipAdded, and the
// piece is not counted as new.
void Inventory::updateEquip(const EquipRecord& record, bool showChange) {
  User& u = client_.user();
  needRefresh = true;
  auto stored = u.userEquips.find(record.eid);
  if (stored == u.userEquips.end()) {
    util::logLine(std::to_string(record.eid) + " not exist !");
    emit({InventoryChange::Kind::Marked});
    return;
  }
  // Copied out now, because removing the stored piece destroys it.
  std::string ename = stored->second.ename;
  // The stored copy goes and the new one comes back: only unworn pieces count
  // against the capacity, so the count is unchanged overall.
  removeEquipFromBag(record.eid);
  EquipRecord r = record;
  r.ename = ename;
  updateEquipInfo(client_.configData(), r);
  EquipRecord& kept = u.userEquips[r.eid] = r;
  countIn(kept);
  InventoryChange replaced{InventoryChange::Kind::EquipReplaced};
  replaced.eid = kept.eid;
  replaced.record = &kept;
  replaced.showChange = showChange;
  emit(replaced);
}

// An eid that is not stored is ignored, so a second removal of the same piece does not lower the
// count twice.
void Inventory::removeEquipFromBag(long long eid) {
  User& u = client_.user();
  auto it = u.userEquips.find(eid);
  if (it == u.userEquips.end()) return;
  needRefresh = true;
  // Has to be read before the erase, as the record is gone afterwards; for the same reason the
  // signal carries the eid alone.
  bool unworn = !isEquiped(it->second);
  u.userEquips.erase(it);
  InventoryChange gone{InventoryChange::Kind::EquipRemoved};
  gone.eid = eid;
  emit(gone);
  // Only unworn pieces count against the capacity.
  if (unworn) {
    --bagNum;
    // Asks for a check as a full bag gets its first free place: with room for 50, on the step from
    // 50 to 49.
    if (bagNum == u.bag - 1) client_.shellService().checkMaxBag();
  }
}

// Changes the wearer in the stored record and the count that depends on it. The slot maps
// userEquip and userPartnerEquip are not touched here.
void Inventory::setWearer(long long eid, long long euser) {
  User& u = client_.user();
  auto it = u.userEquips.find(eid);
  if (it == u.userEquips.end()) return;
  const bool wasWorn = isEquiped(it->second);
  it->second.euser = euser;
  const bool worn = isEquiped(it->second);
  // Only a change between worn and unworn moves the count; passing a piece from one wearer to
  // another leaves it alone.
  if (wasWorn && !worn) ++bagNum;
  if (!wasWorn && worn) --bagNum;
  InventoryChange c{InventoryChange::Kind::EquipWorn};
  c.eid = eid;
  c.record = &it->second;
  emit(c);
}

// ---------------------------------------------------------------- sales

void Inventory::doSellEquip(const EquipRecord& record) {
  // Copied because the reply arrives later, when the caller's record may no longer exist.
  long long eid = record.eid;
  call<SaleGains>(client_, "sellEquip", util::Json::array({eid}), client_.shellService().stayToken(),
                  sellEquipReply(), [this, eid](const Reply<SaleGains>& r) {
                    if (!r) {
                      client_.messageManager().show("장비 판매 실패" + r.text());
                      return;
                    }
                    std::string text = shortestDecimal(r->gold) + "금화 획득 ";
                    if (r->stones > 0) text += shortestDecimal(r->stones) + "강화석 ";
                    if (r->dust > 0) text += shortestDecimal(r->dust) + "인챈트 가루";
                    client_.messageManager().show(text);
                    // Nothing is taken from the bag until the server confirms the sale; after a
                    // failure the piece is still there.
                    removeEquipFromBag(eid);
                    addItem(1, util::Json(r->gold));
                    addItem(3, util::Json(r->stones));
                    addItem(10, util::Json(r->dust));
                    setNeedRefresh();
                    refreshShown(true);
                  });
}

// Sells all pieces of one star in a single request and lets the reply decide which ones leave the
// bag.
void Inventory::doDoSellMulti(int star) {
  call<GradeSale>(client_, "sellEquipByStar", util::Json::array({star}), client_.shellService().stayToken(),
                  sellEquipByStarReply(), [this](const Reply<GradeSale>& r) {
                    if (!r) {
                      client_.messageManager().show(r.text());
                      return;
                    }
                    std::string text = "아이템 판매" + std::to_string(r->sold) + "개 " +
                                       shortestDecimal(r->gold) + "대량의 금화";
                    if (r->stones > 0) text += " " + shortestDecimal(r->stones) + "강화석";
                    client_.messageManager().show(text);
                    ShellService& shell = client_.shellService();
                    addItem(1, util::Json(r->gold));
                    addItem(3, util::Json(r->stones));
                    if (r->eids) {
                      // Exactly the pieces the server sold leave, each lowering the count once.
                      for (long long eid : *r->eids) removeEquipFromBag(eid);
                    } else {
                      // The reply does not say which pieces went: the server's bag is the truth.
                      util::logLine("sellEquipByStar: the reply lists no pieces; the bag is loaded again");
                      // This only sends the request: the lines below still run on the old pieces,
                      // and applyBag redraws when the new bag arrives.
                      getBag();
                    }
                    setNeedRefresh();
                    refreshShown(true);
                    // The removals ask for a check just at one below capacity. A bag that goes
                    // from 60 to 55 with room for 50 never passes that point, so it is checked
                    // here.
                    shell.checkMaxBag();
                  });
}

// Derives bagNum afresh from the stored records instead of adjusting it step by step, and checks
// the bag whatever the result.
void Inventory::recountBag() {
  int unworn = 0;
  for (const auto& [eid, r] : client_.user().userEquips)
    if (!isEquiped(r)) ++unworn;
  bagNum = unworn;
  client_.shellService().checkMaxBag();
}

}  // namespace game
