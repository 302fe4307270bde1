// The gift window's daily tab: the day's tasks from cfg_task completed by the
// server's counts, the activity points on a bar with four chests, and the
// shortcut of each task.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/events/task_replies.h"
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

// The bar's percent for a day's points.
int devoteBarPercent(double total);
// The rows in order: unfinished tasks, then finished ones, each by ascending tid; none past maxnum.
std::vector<TaskEntry> taskRows(const std::map<int, TaskEntry>& tasks);

}  // namespace game
