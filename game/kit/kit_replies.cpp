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

Decoder<GuideViewed> guideViewedResult() {
  static const auto fields = util::FieldTable<GuideViewed>().at(2, &GuideViewed::grow);
  return resultOf(fields);
}

}  // namespace game
