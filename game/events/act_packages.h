// The charge-earned packages "Activity69": gems charged in the event earn
// packages, opened one at a time for one of six possible contents; a panel
// lists the contents and another the three who opened most.
#pragma once
#include "game/events/act_packages_replies.h"
#include "game/events/event_dialog.h"

namespace game {

class Activity69 final : public EventDialog {
 public:
  Activity69() : EventDialog("res/ui/activity69.json", 69, 5) {}
  void onShow() override;
  void onClose() override;
  int charge = 0, award = 0, open = 0, left = 0;

 private:
  void build() override;
  void drawRecord(const ChargePackages& r);
  void showPanel(const char* which, bool on);
  void showContents();
  void stopTurning();
};

}  // namespace game
