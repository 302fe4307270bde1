// The world-level bonus experience: "getAct31Info" and "getAct31Reward". The
// world level is the highest hero level on this server; a hero more than five
// levels below it gathers, for every hour since its last claim (at most 24),
// 5% of the world's hourly experience per level of the gap (at most 100%).
// The last claim is kept in player_data "act31".
#include <algorithm>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/events/events.h"
#include "devserver/game_tables.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNothing = "수령 가능한 경험치가 없습니다.";
const char* const kMsgNoGap = "월드 레벨과의 차이가 5레벨 이하입니다.";
const char* const kMsgCoins = "금화가 부족합니다.";
const char* const kMsgGems = "젬이 부족합니다.";
constexpr long long kCap = 86400;
constexpr long long kHourCoins = 20000;
constexpr long long kHourGems = 15;
constexpr long long kExpPerWorldLevel = 1000;  // the world's hourly experience per world level

long long worldLevel(CommandContext& c) {
  long long top = 1;
  for (long long uid : c.state.allPlayers())
    if (auto r = c.state.player(uid)) top = std::max(top, util::toInt(util::field(*r, "ulv")));
  return top;
}

struct Bonus {
  long long mlv, ts, getexp, winexp, gap;
};

// Reads the player's bonus; the first look starts its clock.
Bonus bonus(CommandContext& c, const util::Json& record) {
  Bonus b{};
  b.mlv = worldLevel(c);
  b.gap = b.mlv - util::toInt(util::field(record, "ulv"));
  util::Json s = playerData(c, "act31");
  const long long now = c.server.nowSeconds();
  if (util::field(s, "since").is_null()) {
    s["since"] = now;
    setPlayerData(c, "act31", s);
  }
  b.ts = std::clamp(now - util::toInt(util::field(s, "since")), 0LL, kCap);
  b.winexp = kExpPerWorldLevel * b.mlv;
  b.getexp = b.gap > 5 ? b.winexp * std::min(b.gap * 5, 100LL) / 100 : 0;
  return b;
}

util::Json infoOf(const Bonus& b) {
  return {{"mlv", b.mlv}, {"ts", b.ts}, {"getexp", b.getexp}, {"winexp", b.winexp}};
}

util::Json getAct31Info(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] { result = util::Json::array({1, infoOf(bonus(c, loadHero(c).record))}); });
  return result;
}

// [kind] 0 free, 1 doubled for 20000 coins an hour, 2 fivefold for 15 gems an hour.
util::Json getAct31Reward(CommandContext& c) {
  const long long kind = std::clamp(c.args.whole(1), 0LL, 2LL);
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    Bonus b = bonus(c, p.record);
    const long long hours = b.ts / 3600;
    if (hours <= 0) {
      result = declined(kMsgNothing);
      return;
    }
    if (b.gap <= 5) {
      result = declined(kMsgNoGap);
      return;
    }
    util::Json items = util::Json::array();
    if (kind == 1) {
      const double coins = util::toNumber(util::field(p.record, "ucoin"));
      if (coins < static_cast<double>(kHourCoins * hours)) {
        result = declined(kMsgCoins);
        return;
      }
      p.record["ucoin"] = coins - static_cast<double>(kHourCoins * hours);
    } else if (kind == 2 && !spendGems(p.record, kHourGems * hours, c.server)) {
      result = declined(kMsgGems);
      return;
    }
    const long long exp = hours * b.getexp * (kind == 0 ? 1 : kind == 1 ? 2 : 5);
    p.record["uexp"] = util::toNumber(util::field(p.record, "uexp")) + static_cast<double>(exp);
    p.record["ulv"] = tables::levelForExp(c.server, util::toInt(p.record["uexp"]), util::toInt(util::field(p.record, "ulv")));
    addItemRecord(items, 5, exp);
    if (kind == 1) addItemRecord(items, 1, kHourCoins * hours);
    if (kind == 2) addItemRecord(items, 2, kHourGems * hours);
    savePlayerAndBag(c, p);
    setPlayerData(c, "act31", {{"since", c.server.nowSeconds()}});
    b.ts = 0;
    result = util::Json::array({1, infoOf(b), items});
  });
  return result;
}

}  // namespace

void registerWorldLevelCommands(CommandGroup& g) {
  g.add({"getAct31Info", getAct31Info, {},
         "[1, {mlv: the highest hero level, ts: seconds since the last claim (at most 86400), getexp: experience of "
         "one hour (5% of winexp per level below mlv - 5, at most 100%), winexp: 1000 x mlv}]"});
  g.add({"getAct31Reward", getAct31Reward, {whole("kind")},
         "[1, new record, ItemRecord list (5: experience; 1 or 2: the price)]: whole hours x getexp, doubled for "
         "20000 coins an hour (1) or fivefold for 15 gems an hour (2); [0, message] under an hour, without a gap "
         "above 5 or short of the price"});
}

}  // namespace devserver
