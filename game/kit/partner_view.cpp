/*
 * Looks up "partnerUI"; the result is null if it implements no PartnerView.
 */
#include "game/kit/partner_view.h"

#include "game/core/client.h"
#include "game/core/screen_registry.h"

namespace game {

PartnerView* partnerView(Client& client) {
  return dynamic_cast<PartnerView*>(client.screens().find("partnerUI"));
}

}  // namespace game
