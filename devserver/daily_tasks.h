// The day's tasks of the gift window count the actions they name as the
// player does them: each command handler that carries such an action out
// reports it here once it has succeeded. The count of a task never passes
// its `maxnum` of cfg_task, and the record starts afresh each server day.
#pragma once
#include <initializer_list>

#include "devserver/command_table.h"

namespace devserver {

class State;
struct ServerContext;
struct CommandContext;

// The tasks by id (the rows of cfg_task).
namespace task {
constexpr long long kAttendance = 100001;
constexpr long long kGuildSignIn = 100002;
constexpr long long kGuildDonation = 100003;
constexpr long long kBattles = 100004;
constexpr long long kShopPurchase = 100005;
constexpr long long kGoldPurchase = 100006;
constexpr long long kForging = 100007;
constexpr long long kDismantling = 100008;
constexpr long long kSweep = 100009;
constexpr long long kStageBoss = 100010;
constexpr long long kArena = 100011;
constexpr long long kTeamBattle = 100012;
constexpr long long kTower = 100013;
constexpr long long kRunes = 100014;
constexpr long long kElement = 100015;
}  // namespace task

// Adds n completions of task tid for the player today (held within maxnum).
void countDailyTask(State& state, const ServerContext& server, long long uid, long long tid, long long n = 1);
// The same for the player of the command being answered.
void countDailyTask(const CommandContext& c, long long tid, long long n = 1);
// A command's handler that also counts one completion of task tid whenever it
// answers with a success (a result whose code is one of `successes`).
CommandHandler countingTask(long long tid, CommandHandler handler, std::initializer_list<long long> successes = {1});

}  // namespace devserver
