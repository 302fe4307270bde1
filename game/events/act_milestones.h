// Charge milestones claimed one by one: six fixed milestones with gems
// (Activity48) and milestones named by the server (Activity50).
#pragma once
#include <array>
#include <map>
#include <string>

#include "game/events/event_dialog.h"
#include "ui/widget.h"

namespace ui {
class ListView;
}

namespace game {

inline constexpr std::array<int, 6> kAct48Milestones = {500, 1000, 3000, 5000, 10000, 20000};
inline constexpr std::array<int, 6> kAct48Gems = {100, 200, 600, 1000, 2000, 4000};

// [1, state record, ...]: v1 the total, v2.. the states.
struct MilestoneRecord {
  double total = 0;
  std::map<int, int> state;  // milestone k (1-based) -> v<k+1>
};

class Activity48 final : public EventDialog {
 public:
  Activity48() : EventDialog("res/ui/activity48.json", 48, 5) {}
  void onShow() override;
  void refreshInfo(const MilestoneRecord& r);

 private:
  void build() override;
};

class Activity50 final : public EventDialog {
 public:
  Activity50() : EventDialog("res/ui/activity50.json", 50, 5) {}
  void onShow() override;
  void refreshInfo(const MilestoneRecord& r);
  void getReward(int threshold);
  // Thresholds ascending with their reward lists.
  std::map<int, util::Json> rewards;

 private:
  void build() override;
  void setItemInfo(ui::Widget& row, int threshold, int state, double total);
  ui::Widget::Ptr row_;
  ui::ListView* list_ = nullptr;
};

}  // namespace game
