// The spending events: "getAct43*" (seven milestones of the gems spent in
// the event run, one claim for all that are due) and "getCostUgAct*" (five
// rungs of the gems spent today, one rung per claim). Both read the spent
// gems that spendGems counts whenever the server takes gems. The claims are
// kept in player_data: "act43" per run, "act7" per server day.
#include <fmt/format.h>

#include <array>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/dispatcher.h"
#include "devserver/events/event_rules.h"
#include "devserver/events/events.h"
#include "devserver/player.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

const char* const kMsgNothing = "수령 가능한 보상이 없습니다.";

// The run's spending milestones and their rewards (the dialog's layout names the same).
const std::array<long long, 7> k43Rungs = {100, 500, 1000, 3000, 5000, 10000, 20000};
const std::array<Grant, 7> k43Rewards = {{
    {{3, 50}, {1, 50000}},
    {{3, 150}, {13, 1}},
    {{3, 300}, {13, 2}},
    {{10, 100}, {13, 4}},
    {{43, 1}, {13, 6}},
    {{43, 2}, {13, 10}},
    {{43, 3}, {13, 20}},
}};

// Today's spending rungs and their rewards (the layout names the same).
const std::array<long long, 5> k7Rungs = {100, 500, 1000, 3000, 5000};
const std::array<Grant, 5> k7Rewards = {{
    {{3, 30}, {1, 30000}},
    {{3, 100}, {13, 1}},
    {{3, 200}, {13, 2}},
    {{10, 60}, {13, 3}},
    {{43, 1}, {13, 5}},
}};

// --- the run's ladder

std::array<long long, 8> flags43(CommandContext& c) {
  util::Json s = playerData(c, "act43");
  std::array<long long, 8> f{};
  if (util::toInt(util::field(s, "run")) != runStart(c)) return f;
  for (size_t k = 1; k <= 7; ++k) f[k] = util::toInt(util::field(s, fmt::format("c{}", k).c_str())) ? 1 : 0;
  return f;
}

util::Json record43(long long spent, const std::array<long long, 8>& f) {
  util::Json r = {{"v10", spent}};
  for (size_t k = 1; k <= 7; ++k) r[fmt::format("v{}", k)] = f[k];
  return r;
}

util::Json getAct43Info(CommandContext& c) {
  return util::Json::array({1, record43(gemsSpentInRun(loadHero(c).record, c.server), flags43(c))});
}

// Every milestone the spent gems reach and not yet claimed, in one grant.
util::Json getAct43Reward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    const long long spent = gemsSpentInRun(p.record, c.server);
    std::array<long long, 8> f = flags43(c);
    Grant due;
    for (size_t k = 1; k <= 7; ++k) {
      if (f[k] || spent < k43Rungs[k - 1]) continue;
      f[k] = 1;
      due.insert(due.end(), k43Rewards[k - 1].begin(), k43Rewards[k - 1].end());
    }
    if (due.empty()) {
      result = declined(kMsgNothing);
      return;
    }
    util::Json granted = credit(p, due);
    savePlayerAndBag(c, p);
    util::Json s = {{"run", runStart(c)}};
    for (size_t k = 1; k <= 7; ++k) s[fmt::format("c{}", k)] = f[k];
    setPlayerData(c, "act43", s);
    result = util::Json::array({1, record43(spent, f), granted});
  });
  return result;
}

// --- today's ladder

long long claimed7(CommandContext& c) {
  util::Json s = playerData(c, "act7");
  if (util::toInt(util::field(s, "day")) != serverDay(c)) return 0;
  return std::clamp(util::toInt(util::field(s, "claimed")), 0LL, 5LL);
}

util::Json record7(long long spent, long long claimed) {
  return {{"grownum", spent}, {"growstep", claimed == 0 ? 0 : k7Rungs[static_cast<size_t>(claimed - 1)]}};
}

std::string timeText(CommandContext& c) {
  return fmt::format("이벤트 종료까지 {}일", (runEnd(c) - c.server.nowSeconds() + kDaySeconds - 1) / kDaySeconds);
}

util::Json getCostUgActInfo(CommandContext& c) {
  return util::Json::array({1, record7(gemsSpentToday(loadHero(c).record, c.server), claimed7(c)), timeText(c)});
}

// The lowest rung today's spent gems reach and not claimed today.
util::Json getCostUgActReward(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    Player p = loadHero(c);
    const long long spent = gemsSpentToday(p.record, c.server);
    const long long n = claimed7(c);
    if (n >= 5 || spent < k7Rungs[static_cast<size_t>(n)]) {
      result = declined(kMsgNothing);
      return;
    }
    util::Json granted = credit(p, k7Rewards[static_cast<size_t>(n)]);
    savePlayerAndBag(c, p);
    setPlayerData(c, "act7", {{"day", serverDay(c)}, {"claimed", n + 1}});
    result = util::Json::array({1, record7(spent, n + 1), granted});
  });
  return result;
}

}  // namespace

void registerActSpendingCommands(CommandGroup& g) {
  g.add({"getAct43Info", getAct43Info, {},
         "[1, {v1..v7: milestones 100/500/1000/3000/5000/10000/20000 claimed (1) or not (0), v10: gems spent in "
         "this run}]"});
  g.add({"getAct43Reward", getAct43Reward, {},
         "[1, state record, granted ItemRecord list]: every milestone the gems spent in this run reach and not "
         "claimed, at once; [0, message] when none"});
  g.add({"getCostUgActInfo", getCostUgActInfo, {},
         "[1, {grownum: gems spent today, growstep: threshold of the highest rung claimed today "
         "(100/500/1000/3000/5000) or 0}, time text]"});
  g.add({"getCostUgActReward", getCostUgActReward, {},
         "[1, {grownum, growstep}, granted ItemRecord list]: the lowest rung the gems spent today reach and not "
         "claimed today; [0, message] when none"});
}

}  // namespace devserver
