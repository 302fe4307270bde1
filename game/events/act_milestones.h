// Charge milestones claimed one by one: six fixed milestones with gems
// (Activity48) and milestones named by the server (Activity50).
#pragma once
#include <array>
#include <map>
#include <string>

#include "game/events/act_milestones_replies.h"
#include "game/events/event_dialog.h"
#include "ui/widget.h"

namespace ui {
class ListView;
}

namespace game {

inline constexpr std::array<int, 6> kAct48Milestones = {500, 1000, 3000, 5000, 10000, 20000};
inline constexpr std::array<int, 6> kAct48Gems = {100, 200, 600, 1000, 2000, 4000};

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

namespace game {

// The display pages Activity2030, Activity2130 and Activity30: five milestones
// "9" to "300", their rewards and whether each is reached; nothing to claim.
class MilestonePage final : public EventDialog {
 public:
  MilestonePage(std::string layout, int number, const char* info)
      : EventDialog(std::move(layout), number, 5), info_(info) {}
  void onShow() override { Refreshinfo(); }
  void Refreshinfo();

 private:
  void build() override {}
  const char* info_;
};

// Roses sent by the server at seven milestones of charged gems.
inline constexpr std::array<int, 7> kAct45Milestones = {100, 500, 1000, 3000, 5000, 10000, 20000};
inline constexpr std::array<int, 7> kAct45Roses = {10, 20, 30, 60, 80, 200, 520};

class Activity45 final : public EventDialog {
 public:
  Activity45() : EventDialog("res/ui/activity45.json", 45, 5) {}
  void onShow() override;
  void draw(double total);

 private:
  void build() override;
  ui::Widget::Ptr row_;
  ui::ListView* list_ = nullptr;
};

}  // namespace game
