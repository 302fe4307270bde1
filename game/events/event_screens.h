// The shop tab and the event dialogs that the shell opens: the event list,
// the charge screen, the gift window and the VIP page.
#pragma once
#include "game/events/activity_list.h"
#include "game/kit/placeholders.h"

namespace game {

class ShopUI : public PlaceholderScreen {
 public:
  explicit ShopUI(Client& client) : PlaceholderScreen(client, "상점") {}
  void onShow(const util::Json*) override;
};

// The events subsystem's tabs and dialogs.
void registerEvents(Client& client);

}  // namespace game
