// The gift window's daily tab: the day's tasks from cfg_task completed by the
// server's counts, the activity points on a bar with four chests, and the
// shortcut of each task.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/core/reply.h"
#include "util/json.h"

namespace game {

struct TaskEntry {
  int tid = 0;
  std::string name, des;
  double devote = 0, maxnum = 0;
  double unum = 0;
};

struct DevoteChest {
  int points;
  int picture;  // res/ui/images/img_<n>.png
  const char* contents;
};
// The four chests of 50, 75, 100 and 150 points.
const DevoteChest& devoteChest(int i);  // i 1-4

// "getUserTask": [1, list of {tid, unum}, chest states]; "getTaskGiftAll": [1, rewards, states].
struct UserTasks {
  std::map<int, double> unum;
  std::vector<int> states;  // five numbers; 2 to 5 the chests of 50, 75, 100, 150 points
};
Decoder<UserTasks> userTaskReply();
struct TaskGift {
  util::Json rewards = util::Json::array();
  std::vector<int> states;
};
Decoder<TaskGift> taskGiftReply();
// "getGiftSignNew": [1, rewards].
Decoder<util::Json> signReply();

// The bar's percent for a day's points.
int devoteBarPercent(double total);
// The rows in order: unfinished tasks, then finished ones, each by ascending tid; none past maxnum.
std::vector<TaskEntry> taskRows(const std::map<int, TaskEntry>& tasks);

}  // namespace game
