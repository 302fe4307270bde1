#include "game/manor/manor_screens.h"

#include "game/core/client.h"

namespace game {

void Manor::onShow(const util::Json*) { client_.sendCommand("getMyBuildInfo", [](const util::Json&) {}); }

void registerManorDialogs(DialogRegistry& r) {
  r.add("ManorMajor", [] { return std::make_unique<ManorMajor>(); });
  r.add("ManorBuildUp", [] { return std::make_unique<ManorBuildUp>(); });
  r.add("ManorSmithy", [] { return std::make_unique<PlaceholderDialog>("철공소"); });
}

}  // namespace game
