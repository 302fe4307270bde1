// The daily tasks of the gift window: "getUserTask" (today's completions and
// chest states), "getGiftSignNew" (the attendance, once a day) and
// "getTaskGiftAll" (the activity chests of 50, 75, 100 and 150 points).
// player_data "dailytask" holds {day, counts: {tid: n}, chests: [5 flags]};
// a new server day (06:00) starts it afresh. The attendance is counted here;
// the other tasks by the commands that carry their actions out
// (countDailyTask, daily_tasks.h).
#include <algorithm>
#include <array>
#include <vector>

#include "devserver/battle_rules.h"
#include "devserver/command_table.h"
#include "devserver/daily_tasks.h"
#include "devserver/events/event_rules.h"
#include "devserver/dispatcher.h"
#include "devserver/events/events.h"
#include "devserver/game_tables.h"
#include "devserver/rewards.h"
#include "devserver/server_context.h"
#include "devserver/state.h"

namespace devserver {
namespace {

// The kMsg texts go back to the player as the message of a declined answer, so a change here
// changes what the player reads.
const char* const kMsgSigned = "오늘은 이미 출석했습니다.";
const char* const kMsgNotReached = "활약도가 부족합니다.";
const char* const kMsgClaimed = "이미 수령한 상자입니다.";
const char* const kMsgNothing = "수령할 상자가 없습니다.";
const char* const kMsgBadChest = "잘못된 상자입니다.";
constexpr long long kSignTask = task::kAttendance;
// The place in this list is the chest number k that grantChest switches on, and the chest's flag
// is at k + 1. A new or reordered entry needs the switch and the five flags changed with it.
constexpr std::array<long long, 4> kChestPoints = {50, 75, 100, 150};

// Only builds the day in memory. A fresh day reaches player_data when a caller stores it, so until
// the first write of the day the old record stays there and is replaced by zeros at each read.
util::Json loadDay(State& state, const ServerContext& server, long long uid) {
  util::Json d = util::parseOrDiscarded(state.data(uid, "dailytask").value_or("{}"));
  // With no record the text is "{}", whose day reads as 0 and so differs from the current server
  // day; first-time players take the same path as a day change.
  if (!d.is_object() || util::toInt(util::field(d, "day")) != serverDay(server))
    d = {{"day", serverDay(server)}, {"counts", util::Json::object()}, {"chests", {0, 0, 0, 0, 0}}};
  // Repairs a record of today with a wrong shape. points() and taskList() index "counts" on a
  // const value, which requires the key to exist, and the chest loop reads flags up to index 4.
  if (!d["counts"].is_object()) d["counts"] = util::Json::object();
  if (!d["chests"].is_array() || d["chests"].size() != 5) d["chests"] = {0, 0, 0, 0, 0};
  return d;
}
util::Json loadDay(CommandContext& c) { return loadDay(c.state, c.server, c.uid); }

// The day's points: completions (held within maxnum) times devote, over cfg_task.
long long points(const CommandContext& c, const util::Json& day) {
  // With maxnum 3 and devote 10, a stored count of 5 gives min(5, 3) * 10 = 30 points. A count
  // whose tid has no row in cfg_task adds nothing.
  long long total = 0;
  for (const util::Json* row : tables::rows(c.server, "cfg_task")) {
    const std::string tid = util::toText(util::field(*row, "tid"));
    const long long n = std::min(util::toInt(util::field(day["counts"], tid.c_str())),
                                 util::toInt(util::field(*row, "maxnum")));
    total += n * util::toInt(util::field(*row, "devote"));
  }
  return total;
}

util::Json taskList(const util::Json& day) {
  util::Json list = util::Json::array();
  // JSON object keys are text, so the tid is turned back into a number for the answer. The count
  // goes out as stored, without the maxnum limit that points() applies.
  for (const auto& [tid, n] : day["counts"].items()) list.push_back({{"tid", util::toInt(util::Json(tid))}, {"unum", n}});
  return list;
}

util::Json getUserTask(CommandContext& c) {
  util::Json day = loadDay(c);
  // Nothing is saved here, so looking at the page on a new day leaves the stored record as it was.
  return util::Json::array({1, taskList(day), day["chests"]});
}

// The contents of chest k (0-3) for a player of level lv, credited.
void grantChest(Player& p, size_t k, long long lv, util::Json& granted) {
  // Experience (id 5) is a field of the hero's record and is added there; the other ids go through
  // credit. Both ways also fill the granted list for the answer.
  auto give = [&](long long id, long long n) {
    if (id == 5) {
      p.record["uexp"] = util::toNumber(util::field(p.record, "uexp")) + static_cast<double>(n);
      addItemRecord(granted, id, n);
    } else {
      credit(p, id, n, granted);
    }
  };
  switch (k) {
    // The one chest that grows with level: at level 10 it gives 20000 experience and 100000 gold.
    case 0: give(5, 2000 * lv), give(1, 10000 * lv); break;
    case 1: give(51, 1), give(4, 1000); break;
    case 2: give(12, 20), give(52, 100); break;
    default: give(2, 100), give(9, 5), give(8, 50), give(10, 2); break;
  }
}

// [points] -> [1, granted ItemRecord list, chest states]: the chest of those points, or (0) every
// reached chest not claimed today.
util::Json getTaskGiftAll(CommandContext& c) {
  const long long want = c.args.whole(1);
  // Refused before the transaction. Otherwise an amount such as 60 would match no chest in the
  // loop and be answered as if nothing were left to claim.
  if (want != 0 && std::find(kChestPoints.begin(), kChestPoints.end(), want) == kChestPoints.end())
    return declined(kMsgBadChest);
  util::Json result;
  // The flags and points are read in the same transaction that stores the claim. A return inside
  // the lambda leaves only the lambda, so each path sets result first.
  c.state.transaction([&] {
    util::Json day = loadDay(c);
    const long long total = points(c, day);
    Player p = loadHero(c);
    // A missing level reads as 0 and would make the first chest empty; the floor of 1 gives 2000
    // experience and 10000 gold.
    const long long lv = std::max(1LL, util::toInt(util::field(p.record, "ulv")));
    util::Json granted = util::Json::array();
    // With want 0, 110 points and flags [0,1,0,0,0], the 50 chest is skipped as claimed, 75 and
    // 100 are granted, 150 is out of reach, and the flags end as [0,1,1,1,0].
    for (size_t k = 0; k < kChestPoints.size(); ++k) {
      if (want != 0 && kChestPoints[k] != want) continue;
      const bool claimed = util::toInt(day["chests"][k + 1]) == 1;
      // A chest asked for by its points gets the exact reason for a refusal, while the sweep with
      // 0 passes over it silently. These returns come before any save.
      if (want != 0 && claimed) {
        result = declined(kMsgClaimed);
        return;
      }
      if (want != 0 && total < want) {
        result = declined(kMsgNotReached);
        return;
      }
      if (claimed || total < kChestPoints[k]) continue;
      grantChest(p, k, lv, granted);
      day["chests"][k + 1] = 1;
    }
    if (granted.empty()) {
      result = declined(kMsgNothing);
      return;
    }
    // Goods and flags are stored together after the loop; saving one without the other would lose
    // a reward or let it be claimed again.
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "dailytask", day.dump());
    result = util::Json::array({1, granted, day["chests"]});
  });
  return result;
}

// {} -> [1, granted ItemRecord list]: gold and gems once a server day; the attendance task is done.
util::Json getGiftSignNew(CommandContext& c) {
  util::Json result;
  c.state.transaction([&] {
    util::Json day = loadDay(c);
    const std::string key = std::to_string(kSignTask);
    // loadDay has already dropped the counts of an earlier day, so a count found here was made
    // today.
    if (util::toInt(util::field(day["counts"], key.c_str())) >= 1) {
      result = declined(kMsgSigned);
      return;
    }
    Player p = loadHero(c);
    util::Json granted = util::Json::array();
    p.record["ucoin"] = util::toNumber(util::field(p.record, "ucoin")) + 5000;
    p.record["ug"] = util::toNumber(util::field(p.record, "ug")) + 20;
    // These records only tell the client what it got; the amounts must be kept equal to the two
    // additions above.
    addItemRecord(granted, 1, 5000);
    addItemRecord(granted, 2, 20);
    // Written directly rather than through countDailyTask, which ignores tasks absent from
    // cfg_task. The once-a-day check therefore holds even if the tables have no such row.
    day["counts"][key] = 1;
    savePlayerAndBag(c, p);
    c.state.setData(c.uid, "dailytask", day.dump());
    result = util::Json::array({1, granted});
  });
  return result;
}

}  // namespace

void countDailyTask(State& state, const ServerContext& server, long long uid, long long tid, long long n) {
  if (uid <= 0 || n <= 0) return;
  // Stays 0 when no row has this tid. The walk does not stop at a match, so with duplicate rows
  // the last maxnum counts.
  long long maxnum = 0;
  for (const util::Json* row : tables::rows(server, "cfg_task"))
    if (util::toInt(util::field(*row, "tid")) == tid) maxnum = util::toInt(util::field(*row, "maxnum"));
  if (maxnum <= 0) return;  // not a task of the tables
  state.transaction([&] {
    util::Json day = loadDay(state, server, uid);
    const std::string key = std::to_string(tid);
    const long long done = util::toInt(util::field(day["counts"], key.c_str()));
    // At the limit nothing is written. Below it the sum is cut: maxnum 3 with 2 done and n = 5
    // stores 3.
    if (done >= maxnum) return;
    day["counts"][key] = std::min(maxnum, done + n);
    state.setData(uid, "dailytask", day.dump());
  });
}

void countDailyTask(const CommandContext& c, long long tid, long long n) {
  countDailyTask(c.state, c.server, c.uid, tid, n);
}

// Wraps a handler so that its successful answers count toward a task. The count is made after the
// handler has returned, and the answer itself is passed on unchanged.
CommandHandler countingTask(long long tid, CommandHandler handler, std::initializer_list<long long> successes) {
  // The values are copied because an initializer_list does not own its elements, and the returned
  // handler lives on after this call.
  std::vector<long long> codes(successes);
  return [tid, handler = std::move(handler), codes](CommandContext& c) {
    util::Json result = handler(c);
    const util::Json& code = util::at(result, 1);
    // An answer whose code is not a number, or is not among the successes, is returned without
    // counting.
    if (code.is_number() && std::find(codes.begin(), codes.end(), util::toInt(code)) != codes.end())
      countDailyTask(c, tid);
    return result;
  };
}

void registerTaskCommands(CommandGroup& g) {
  g.add({"getUserTask", getUserTask, {},
         "[1, list of {tid, unum} done today, chest states (five flags; 2-5 the chests of 50/75/100/150 points)]"});
  g.add({"getTaskGiftAll", getTaskGiftAll, {whole("points")},
         "[1, granted ItemRecord list, chest states]: the chest of those points (0: every reached chest not "
         "claimed) once a day; [0, message] when not reached, claimed, none left or not a chest"});
  g.add({"getGiftSignNew", getGiftSignNew, {},
         "[1, granted ItemRecord list] (5000 gold, 20 gems) once a server day, counted as the attendance task "
         "100001; [0, message] when signed today"});
}

}  // namespace devserver
