// The red-bean porridge event "Activity34": two ingredients cook a porridge,
// porridge is shared for rewards and a ranking of the nine who shared most,
// and today's charged gems tell how much more porridge charging brings.
#pragma once
#include <string>

#include "game/events/act_porridge_replies.h"
#include "game/events/event_dialog.h"

namespace game {

// The hint of the next porridge step for the gems charged today.
std::string porridgeHint(double charged);

class Activity34 final : public EventDialog {
 public:
  Activity34() : EventDialog("res/ui/activity34.json", 34, 5) {}
  void onShow() override;
  double v1 = 0, v2 = 0, v3 = 0;

 private:
  void build() override;
  void drawRecord(const PorridgeRecord& record);
  void drawRanking(const PorridgeRanking& ranking);
};

}  // namespace game
