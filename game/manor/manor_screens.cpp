#include "game/manor/manor_screens.h"

#include "game/core/client.h"
#include "game/core/reply.h"
#include "game/core/shell_service.h"
#include "game/kit/dialog_manager.h"
#include "game/manor/manor_market.h"
#include "game/manor/manor_replies.h"

namespace game {

void Manor::onShow(const util::Json*) {
  call<Done>(*client_, "getMyBuildInfo", {}, client_->shellService().stayToken(), buildInfoReply(), {});
}

void Manor::onLeaveGame() {
  DialogManager& dialogs = client_->dialogManager();
  if (auto* d = dynamic_cast<ManorBuildUp*>(dialogs.find("ManorBuildUp"))) d->scheduler2.clear();
  if (auto* d = dynamic_cast<ManorMajor*>(dialogs.find("ManorMajor"))) {
    d->scheduler1.clear();
    d->scheduler2.clear();
    d->scheduler3.clear();
    d->schedulerM.clear();
  }
  schedulerM.clear();
}

void registerManor(Client& client) {
  client.screens().add("Manor", [](Client& c) { return std::make_unique<Manor>(c); });
  DialogRegistry& r = client.dialogRegistry();
  r.add("ManorMajor", [] { return std::make_unique<ManorMajor>(); });
  r.add("ManorBuildUp", [] { return std::make_unique<ManorBuildUp>(); });
  r.add("ManorSmithy", [] { return std::make_unique<PlaceholderDialog>("철공소"); });
  registerManorMarket(client);
}

}  // namespace game
