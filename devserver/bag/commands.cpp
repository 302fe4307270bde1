// Bag commands: the owned equipment and items ("getBag"), the hero's worn
// totals and skills ("getEquip") and the use of a boss ticket ("useItem").
#include "devserver/commands.h"
#include "devserver/dispatcher.h"
#include "devserver/inventory.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

constexpr long long kBossTicket = 11;
const char* const kMsgNotUsable = "사용할 수 없는 아이템입니다.";

util::Json record(CommandContext& c) {
  auto r = c.state.player(c.uid);
  if (!r) throw CommandRefused("캐릭터 정보를 찾을 수 없습니다.");
  return *r;
}

// {} -> [1, EquipRecords, ItemRecords, TimedItems]
util::Json getBag(CommandContext& c) {
  Bag bag = loadBag(c.state, c.uid, record(c), c.server);
  return util::Json::array({1, bag.equips, itemRecords(bag), bag.timed});
}

// {} -> [1, {ep, skill, pvpskill, cvcskill, bossskill, seniorskill, element, research, partnerid,
// partnerbuild}]
util::Json getEquip(CommandContext& c) {
  util::Json r = record(c);
  Bag bag = loadBag(c.state, c.uid, r, c.server);
  util::Json info = {{"ep", propString(wornProps(bag))},
                     {"skill", bag.skills},
                     {"pvpskill", bag.skills},
                     {"cvcskill", bag.skills},
                     {"bossskill", bag.skills},
                     {"seniorskill", ""},
                     {"element", ""},
                     {"research", ""},
                     {"partnerid", 0},
                     {"partnerbuild", 0}};
  return util::Json::array({1, info});
}

// [itemId] -> [1] when the item was used; a boss ticket gives one boss attempt.
util::Json useItem(CommandContext& c) {
  long long id = c.args.whole(1);
  if (id != kBossTicket) return util::Json::array({0, kMsgNotUsable});
  util::Json result;
  c.state.transaction([&] {
    util::Json r = record(c);
    Bag bag = loadBag(c.state, c.uid, r, c.server);
    if (bag.count(id) <= 0) {
      result = util::Json::array({0, "BOSS 도전권이 없습니다."});
      return;
    }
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
  g.add({"getBag", getBag, {},
         "[1, EquipRecords, ItemRecords `{itemid, count}`, TimedItems `{itemid, count, endts, buffts}`]"});
  g.add({"getEquip", getEquip, {},
         "[1, {ep (PropString of the worn totals), skill, pvpskill, cvcskill, bossskill (the learnt skills), "
         "seniorskill \"\", element \"\", research \"\", partnerid 0, partnerbuild 0}]"});
  g.add({"useItem", useItem, {whole("item")},
         "[1]: item 11, one boss ticket spent, `pvb` + 1; [0, message] without a ticket or for another item",
         util::Json::array({0, kMsgNotUsable})});
}

}  // namespace devserver
