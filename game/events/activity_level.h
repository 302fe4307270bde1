// The level events opened from the event list: ActLevel_1 (four gem
// packages), ActLevel_2 (a notice that leads to the shop) and ActLevel_3 (a
// notice that leads to the equipment screen).
#pragma once
#include <string>

#include "game/events/event_dialog.h"

namespace game {

class ActLevel1 final : public EventDialog {
 public:
  static constexpr int kPrice = 488;
  ActLevel1() : EventDialog("res/ui/actLevel_1.json", 1, 5) {}
  void onShow() override;
  long long said() const override { return 20001; }
  void buy(int package);

 private:
  void build() override;
};

// ActLevel_2 and ActLevel_3: a notice whose button closes it (and the event
// list it was opened from) and switches to a tab.
class ActLevelNotice final : public EventDialog {
 public:
  ActLevelNotice(std::string layout, int n, std::string button, std::string tab)
      : EventDialog(std::move(layout), n, 5), button_(std::move(button)), tab_(std::move(tab)) {}
  void onShow() override { parent = nullptr; }
  void onShow(ActivityList& list) override { parent = &list; }
  long long said() const override { return 20000 + number_; }
  ActivityList* parent = nullptr;

 private:
  void build() override;
  std::string button_, tab_;
};

}  // namespace game
