// The shop tab and the event dialogs that the shell opens: the event list,
// the charge screen, the gift window and the VIP page. Their content is TO BE
// FILLED IN by the events subsystem; what is here is what the shell relies on.
#pragma once
#include "game/kit/placeholders.h"

namespace game {

// "ActivityList" (tab): "ad" the server news, "act" the event list.
class ActivityList : public PlaceholderDialog {
 public:
  ActivityList() : PlaceholderDialog("이벤트") {}
  using PlaceholderDialog::onShow;
  void onShow(const std::string& tab) { shownTab = tab; }
  std::string shownTab;
};

// The events subsystem's tabs and dialogs.
void registerEvents(Client& client);

}  // namespace game
