// The growth gifts' claim "getGiftNew": a level gift of the "getGiftInfoNew"
// list, once, when the level is reached; the reply carries the list again.
#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/events.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNotClaimable = "받을 수 없는 선물입니다.";
const char* const kMsgClaimed = "이미 받은 선물입니다.";

// [gid] -> [1, granted ItemRecord list, the whole getGiftInfoNew result]
util::Json getGiftNew(CommandContext& c) {
  const long long gid = c.args.whole(1);
  const long long target = gid - 10000;
  if (target != 10 && target != 20 && target != 30) return declined(kMsgNotClaimable);
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    util::Json claimed = util::parseOrDiscarded(c.state.data(c.uid, "gifts").value_or("[]"));
    if (!claimed.is_array()) claimed = util::Json::array();
    for (const util::Json& g : claimed)
      if (util::toInt(g) == gid) {
        result = declined(kMsgClaimed);
        return;
      }
    if (util::toInt(util::field(p.record, "ulv")) < target) {
      result = declined(kMsgNotClaimable);
      return;
    }
    // The contents the list shows for the gift: gems 5 x level, stones 10 x level.
    util::Json granted = util::Json::array();
    p.record["ug"] = util::toNumber(util::field(p.record, "ug")) + static_cast<double>(5 * target);
    addItemRecord(granted, 2, 5 * target);
    p.bag.add(3, 10 * target);
    addItemRecord(granted, 3, 10 * target);
    claimed.push_back(gid);
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "gifts", claimed.dump());
    result = util::Json::array({1, granted, giftInfoResult(c)});
  });
  return result;
}

}  // namespace

void registerGiftClaimCommands(CommandGroup& g) {
  g.add({"getGiftNew", getGiftNew, {whole("gid")},
         "[1, granted ItemRecord list, the whole getGiftInfoNew result]: a level gift once its level is reached; "
         "[0, message] for a gift not claimable or claimed already"});
}

}  // namespace devserver
