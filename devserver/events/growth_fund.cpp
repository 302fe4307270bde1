// The growth fund: "getAct24Info" (the rungs and the player's fund),
// "getAct24Buy" (bought once for 999 gems) and "getAct24Reward" (a rung's
// gems once the hero has reached its level, or the purchase bonus with 0).
// The fund is kept in player_data "act24".
#include <fmt/format.h>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/events/events.h"
#include "devserver/player.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNotBought = "성장기금을 우선 구매해주세요.";
const char* const kMsgBoughtAlready = "이미 성장기금을 구매하셨습니다.";
const char* const kMsgClaimed = "이미 수령한 보상입니다.";
const char* const kMsgLevel = "레벨 부족";
const char* const kMsgBadRung = "잘못된 보상 단계입니다.";

// One spendGems call both tests for this price and takes it.
constexpr long long kPrice = 999;
constexpr long long kRungs = 14;  // levels 15, 20, ... 80
// Neither id is 1 or 2, so the bonus goes into the bag, while a rung's gems go onto the player's
// record.
const Grant kBonus = {{4, 100}, {13, 5}};

// Rung 1 is level 15 and rung 14 is level 80. The claim inverts this formula by hand, so the two
// must change together.
long long rungLevel(long long k) { return 10 + 5 * k; }
// Rung 1 pays 100 gems and each further rung 50 more, up to 750 for rung 14.
long long rungGems(long long k) { return 100 + 50 * (k - 1); }

// The keys are hero levels, not rung numbers: "15" maps to 100 and "80" to 750.
util::Json rewardMap() {
  util::Json m = util::Json::object();
  for (long long k = 1; k <= kRungs; ++k) m[std::to_string(rungLevel(k))] = rungGems(k);
  return m;
}

// Writes out every flag as 0 or 1, stored or not, so the reply has the same fifteen keys before
// the first claim as after the last.
util::Json fundRecord(const util::Json& s) {
  util::Json r = {{"ts", util::toInt(util::field(s, "ts")) ? 1 : 0}};
  for (long long k = 1; k <= kRungs; ++k) {
    const std::string key = fmt::format("v{}", k);
    r[key] = util::toInt(util::field(s, key.c_str())) ? 1 : 0;
  }
  return r;
}

util::Json getAct24Info(CommandContext& c) {
  util::Json s = playerData(c, "act24");
  if (!util::toInt(util::field(s, "bought"))) return util::Json::array({0, rewardMap()});
  return util::Json::array({1, rewardMap(), fundRecord(s)});
}

util::Json getAct24Buy(CommandContext& c) {
  util::Json result;
  // The flag test, the payment and both saves share one transaction, because gems taken and the
  // fund granted must stand or fall together.
  c.state.transaction([&] {
    util::Json s = playerData(c, "act24");
    if (util::toInt(util::field(s, "bought"))) {
      result = declined(kMsgBoughtAlready);
      return;
    }
    Player p = loadHero(c);
    // Refusing here leaves before either save, so the fund is not marked as bought without
    // payment.
    if (!spendGems(p.record, kPrice, c.server)) {
      result = declined(kMsgNoGems);
      return;
    }
    s["bought"] = 1;
    savePlayerAndBag(c, p);
    setPlayerData(c, "act24", s);
    result = util::Json::array({1, util::toNumber(util::field(p.record, "ug"))});
  });
  return result;
}

// [level] -> [1, granted ItemRecord list]; 0 is the purchase bonus.
util::Json getAct24Reward(CommandContext& c) {
  const long long level = c.args.whole(1);
  long long k = 0;
  if (level != 0) {
    // Only exact rung levels pass: 17 fails on the remainder, 85 lies above the top rung.
    if (level < rungLevel(1) || level > rungLevel(kRungs) || level % 5 != 0) return declined(kMsgBadRung);
    // Level 45 gives rung 7, whose flag is "v7" and whose reward is 400 gems.
    k = (level - 10) / 5;
  }
  util::Json result;
  c.state.transaction([&] {
    util::Json s = playerData(c, "act24");
    if (!util::toInt(util::field(s, "bought"))) {
      result = declined(kMsgNotBought);
      return;
    }
    // These names must match the ones fundRecord reads, or a claimed reward would still show as
    // open.
    const std::string key = k == 0 ? std::string("ts") : fmt::format("v{}", k);
    if (util::toInt(util::field(s, key.c_str()))) {
      result = declined(kMsgClaimed);
      return;
    }
    Player p = loadHero(c);
    // The bonus has k at 0 and so needs no level.
    if (k > 0 && util::toInt(util::field(p.record, "ulv")) < level) {
      result = declined(kMsgLevel);
      return;
    }
    util::Json granted = credit(p, k == 0 ? kBonus : Grant{{2, rungGems(k)}});
    s[key] = 1;
    savePlayerAndBag(c, p);
    setPlayerData(c, "act24", s);
    result = util::Json::array({1, granted});
  });
  return result;
}

}  // namespace

void registerGrowthFundCommands(CommandGroup& g) {
  g.add({"getAct24Info", getAct24Info, {},
         "[1, rung map {\"15\": gems, ... \"80\"}, fund {ts, v1..v14}] when bought; [0, rung map] when not"});
  g.add({"getAct24Buy", getAct24Buy, {},
         "[1, gems left]: the fund, once, for 999 gems; [0, message] when bought already or short of gems"});
  g.add({"getAct24Reward", getAct24Reward, {whole("level")},
         "[1, granted ItemRecord list]: a rung's gems (level 15-80 reached) or the purchase bonus (0), once; "
         "[0, message] before the purchase, below the level or claimed already"});
}

}  // namespace devserver
