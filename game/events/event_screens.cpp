#include "game/events/event_screens.h"

namespace game {

void registerEventDialogs(DialogRegistry& r) {
  r.add("ActivityList", [] { return std::make_unique<ActivityList>(); });
  r.add("Charge", [] { return std::make_unique<PlaceholderDialog>("충전"); });
  r.add("Gift", [] { return std::make_unique<PlaceholderDialog>("선물"); });
  r.add("Vip", [] { return std::make_unique<PlaceholderDialog>("VIP"); });
}

}  // namespace game
