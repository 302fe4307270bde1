// The replies of the commands the UI kit sends: the tutorial hints' seen
// counts ("getGuideInfo") and the answer to a hint seen ("viewGuide").
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/core/reply.h"

namespace game {

// "getGuideInfo": [1, {hint key: seen count}], the keys in the object's order.
struct GuideInfo {
  std::vector<std::pair<std::string, int>> counts;
};
Decoder<GuideInfo> guideInfoResult();

// "viewGuide": [1, the seen count of "grow"].
struct GuideViewed {
  int grow = 0;
};
Decoder<GuideViewed> guideViewedResult();

}  // namespace game
