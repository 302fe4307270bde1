// The level event 20001: "getAct20001Info" (which of its four packages were
// bought) and "getAct20001Reward" (buys a package once, for 488 gems). The
// flags are kept in player_data "act20001".
#include <array>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/events/events.h"
#include "devserver/player.h"
#include "devserver/rewards.h"
#include "devserver/state.h"

namespace devserver {
namespace {

// Every one of the four packages costs the same.
constexpr long long kPrice = 488;

// A package is a single item with its count; package k stands at position k - 1, in the contents
// as in the flags.
struct Contents {
  long long itemid, count;
};
// Gold, stones, gem chests and enchantment dust: packages 1 to 4.
const std::array<Contents, 4> kContents = {{{1, 500000}, {3, 500}, {13, 5}, {10, 50}}};

// Always yields four entries whatever is stored: a stored [1] reads as [1, 0, 0, 0], and a value
// that is not an array as four zeros. The purchase can therefore index the flags without a size
// test.
util::Json loadFlags(CommandContext& c) {
  util::Json f = util::parseOrDiscarded(c.state.data(c.uid, "act20001").value_or("[]"));
  util::Json out = util::Json::array();
  for (size_t i = 0; i < 4; ++i) out.push_back(f.is_array() && i < f.size() ? util::toInt(f[i]) : 0);
  return out;
}

util::Json getAct20001Info(CommandContext& c) { return util::Json::array({1, {{"bought", loadFlags(c)}}}); }

// [package 1-4] -> [1, granted ItemRecord list]
util::Json getAct20001Reward(CommandContext& c) {
  const long long k = c.args.whole(1);
  // This must come before any lookup, since k - 1 indexes both the flags and the contents.
  if (k < 1 || k > 4) return declined(kMsgBadPackage);
  util::Json result;
  c.state.transaction([&] {
    util::Json flags = loadFlags(c);
    if (util::toInt(flags[static_cast<size_t>(k - 1)]) == 1) {
      result = declined(kMsgBought);
      return;
    }
    Player p = loadHero(c);
    const double gems = util::toNumber(util::field(p.record, "ug"));
    // The result of spendGems is not looked at below, so this comparison is what refuses a player
    // short of gems.
    if (gems < kPrice) {
      result = declined(kMsgNoGems);
      return;
    }
    spendGems(p.record, kPrice, c.server);
    // Package 3 picks position 2, which is five of item 13.
    const Contents& g = kContents[static_cast<size_t>(k - 1)];
    credit(p, g.itemid, g.count);
    util::Json granted = util::Json::array();
    addItemRecord(granted, g.itemid, g.count);
    // The flag is set only after the payment and the credit, and it is stored in the same
    // transaction as the player, so that the purchase and its record agree.
    flags[static_cast<size_t>(k - 1)] = 1;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "act20001", flags.dump());
    result = util::Json::array({1, granted});
  });
  return result;
}

}  // namespace

void registerLevelEventCommands(CommandGroup& g) {
  g.add({"getAct20001Info", getAct20001Info, {}, "[1, {bought: four flags}]"});
  g.add({"getAct20001Reward", getAct20001Reward, {whole("package")},
         "[1, granted ItemRecord list]: package 1-4 of the level event once, for 488 gems; [0, message] when "
         "bought, short of gems or not a package"});
}

}  // namespace devserver
