// Gift codes: "getCdKeyGift" redeems a code of the server's settings once per
// player (player_data "cdkeys" holds the codes used) and credits its reward.
#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/events.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgUnknown = "존재하지 않는 교환 코드입니다.";
const char* const kMsgUsed = "이미 사용한 교환 코드입니다.";
constexpr size_t kMaxPlatformBytes = 32;
constexpr size_t kMaxCodeBytes = 80;  // 20 characters of up to four bytes

// [platformType, code] -> [1, {coin, ug, s1, itemid, count}]
util::Json getCdKeyGift(CommandContext& c) {
  // The code is the second argument declared in the registration; the platform comes first.
  const std::string code = c.args.text(2);
  // An unknown code is refused before the transaction starts, so nothing is read from or written
  // to the player's data for it.
  auto it = c.server.options.giftCodes.find(code);
  if (it == c.server.options.giftCodes.end()) return declined(kMsgUnknown);
  const GiftCodeReward& g = it->second;
  util::Json result;
  // The search for an earlier use, the credit and the new mark share one transaction, because a
  // reward saved without its mark could be claimed again.
  c.state.transaction([&] {
    util::Json used = util::parseOrDiscarded(c.state.data(c.uid, "cdkeys").value_or("[]"));
    // Missing data reads as an empty list. Data that isn't an array is replaced by one too, so
    // push_back below has an array to add to.
    if (!used.is_array()) used = util::Json::array();
    for (const util::Json& u : used)
      if (u.is_string() && u.get<std::string>() == code) {
        result = declined(kMsgUsed);
        // Leaves the lambda alone; the refusal set in result is returned after the transaction.
        return;
      }
    Player p = loadHero(c);
    p.record["ucoin"] = util::toNumber(util::field(p.record, "ucoin")) + static_cast<double>(g.coin);
    p.record["ug"] = util::toNumber(util::field(p.record, "ug")) + static_cast<double>(g.ug);
    // Bag rewards are added for positive amounts, and the extra item needs both an id and a count:
    // itemid 7 with count 0 adds nothing, though the answer still repeats both numbers.
    if (g.s1 > 0) p.bag.add(3, g.s1);
    if (g.itemid > 0 && g.count > 0) p.bag.add(g.itemid, g.count);
    used.push_back(code);
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "cdkeys", used.dump());
    result = util::Json::array(
        {1, {{"coin", g.coin}, {"ug", g.ug}, {"s1", g.s1}, {"itemid", g.itemid}, {"count", g.count}}});
  });
  return result;
}

}  // namespace

void registerCdKeyCommands(CommandGroup& g) {
  g.add({"getCdKeyGift", getCdKeyGift, {text("platform", kMaxPlatformBytes), text("code", kMaxCodeBytes)},
         "[1, {coin, ug, s1, itemid, count}] once per player for a code of the server's settings "
         "(Options::giftCodes), credited; [0, message] for an unknown or used code"});
}

}  // namespace devserver
