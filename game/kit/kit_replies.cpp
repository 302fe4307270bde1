#include "game/kit/kit_replies.h"

namespace game {

Decoder<GuideInfo> guideInfoResult() {
  return resultRead<GuideInfo>([](const util::Json& r) {
    const util::Json& counts = util::at(r, 2);
    if (!counts.is_object()) throw ReplyShapeError("the counts are not an object; no hint this stay");
    GuideInfo info;
    for (auto it = counts.begin(); it != counts.end(); ++it)
      info.counts.emplace_back(it.key(), static_cast<int>(util::toInt(it.value())));
    return info;
  });
}

// A success must carry the count of "grow": without it nothing is applied
// (no hint is marked seen and the gift mark is not raised by a count of 0
// that was never sent).
Decoder<GuideViewed> guideViewedResult() {
  return resultRead<GuideViewed>([](const util::Json& r) {
    const util::Json& grow = util::at(r, 2);
    if (grow.is_null())
      throw ReplyShapeError("a success without the count of \"grow\"");
    return GuideViewed{static_cast<int>(util::toInt(grow))};
  });
}

}  // namespace game
