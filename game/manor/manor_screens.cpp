/*
 * Registers the manor's tab and dialogs with the client under their names, each with a factory
 * that makes a new object per call; the market adds itself through its own function.
 */
#include "game/manor/manor_screens.h"

#include "game/core/client.h"
#include "game/core/dialog_registry.h"
#include "game/core/reply.h"
#include "game/core/screen_registry.h"
#include "game/core/shell_service.h"
#include "game/kit/dialog_manager.h"
#include "game/manor/manor_market.h"
#include "game/manor/manor_replies.h"

namespace game {

void registerManor(Client& client) {
  client.screens().add("Manor", [](Client& c) { return std::make_unique<Manor>(c); });
  DialogRegistry& r = client.dialogRegistry();
  // The names are lookup keys: ManorMine::dispatch() opens its picker as "ManorMineSelect", so
  // renaming one here breaks such calls.
  r.add("ManorMajor", [] { return std::make_unique<ManorMajor>(); });
  r.add("ManorBuildUp", [] { return std::make_unique<ManorBuildUp>(); });
  r.add("ManorSmithy", [] { return std::make_unique<ManorSmithy>(); });
  r.add("ManorTrain", [] { return std::make_unique<ManorTrain>(); });
  r.add("ManorMine", [] { return std::make_unique<ManorMine>(); });
  r.add("ManorMineSelect", [] { return std::make_unique<ManorMineSelect>(); });
  registerManorMarket(client);
}

}  // namespace game
