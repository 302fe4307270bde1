// The shop tab and the event dialogs that the shell opens: the event list,
// the charge screen, the gift window and the VIP page.
#pragma once
#include "game/events/activity_list.h"
#include "game/kit/placeholders.h"

namespace game {

// The events subsystem's tabs and dialogs.
void registerEvents(Client& client);

}  // namespace game
