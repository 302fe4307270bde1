#include "game/data/rich_text_data.h"

#include <algorithm>
#include <cstdint>

#include "util/log.h"

namespace game {

std::vector<RichTextDataElement> parseRichTextData(std::string_view json) {
  util::Json doc = util::parseOrDiscarded(json);
  if (doc.is_discarded()) throw RichTextDataError("rich text is not JSON: " + util::cutForLog(json));
  return richTextDataFromJson(doc);
}

std::vector<RichTextDataElement> richTextDataFromJson(const util::Json& doc) {
  if (!doc.is_array()) throw RichTextDataError("rich text is not an array of elements");
  std::vector<RichTextDataElement> out;
  out.reserve(doc.size());
  for (const auto& e : doc) {
    if (!e.is_object()) throw RichTextDataError("rich text element is not an object");
    const util::Json& text = util::field(e, "text");
    if (!text.is_string()) throw RichTextDataError("rich text element without a text");
    RichTextDataElement el;
    el.text = text.get<std::string>();
    const util::Json& size = util::field(e, "size");
    if (!size.is_null()) el.size = static_cast<int>(util::toInt(size));
    const util::Json& color = util::field(e, "color");
    if (color.is_array() && color.size() == 3) {
      auto channel = [](const util::Json& c) {
        return static_cast<uint8_t>(std::clamp<long long>(util::toInt(c), 0, 255));
      };
      el.color = engine::Color3(channel(color[0]), channel(color[1]), channel(color[2]));
    }
    out.push_back(std::move(el));
  }
  return out;
}

}  // namespace game
