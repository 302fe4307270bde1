/*
 * Turns a JSON array of text elements into bounded display data, in file order. The text form
 * parses the JSON and hands the document to the other function, which checks, clamps and copies. A
 * wrong structure throws and yields nothing, while excess size or length is cut and logged once at
 * the end.
 */
#include "game/data/rich_text_data.h"

#include <algorithm>
#include <cstdint>

#include "util/log.h"
#include "util/text.h"

namespace game {

std::vector<RichTextDataElement> parseRichTextData(std::string_view json) {
  util::Json doc = util::parseOrDiscarded(json);
  if (doc.is_discarded()) throw RichTextDataError("rich text is not JSON: " + util::cutForLog(json));
  return richTextDataFromJson(doc);
}

std::vector<RichTextDataElement> richTextDataFromJson(const util::Json& doc) {
  using B = RichTextDataBounds;
  if (!doc.is_array()) throw RichTextDataError("rich text is not an array of elements");
  std::vector<RichTextDataElement> out;
  out.reserve(std::min(doc.size(), B::kMaxElements));
  size_t chars = 0;  // code points taken so far
  bool cut = false;
  for (const auto& e : doc) {
    if (!e.is_object()) throw RichTextDataError("rich text element is not an object");
    const util::Json& text = util::field(e, "text");
    if (!text.is_string()) throw RichTextDataError("rich text element without a text");
    if (out.size() == B::kMaxElements || chars == B::kMaxChars) {
      cut = true;
      continue;  // the rest is still checked: a malformed list is refused whole
    }
    RichTextDataElement el;
    el.text = text.get<std::string>();
    const size_t n = util::utf8Length(el.text);
    if (chars + n > B::kMaxChars) {
      el.text = util::utf8Prefix(el.text, B::kMaxChars - chars);
      cut = true;
    }
    // Adding no more than the remaining room keeps chars at or below kMaxChars, so the unsigned
    // subtractions cannot wrap. With 1990 taken and 30 arriving, 10 are kept and chars becomes
    // 2000.
    chars += std::min(n, B::kMaxChars - chars);
    const util::Json& size = util::field(e, "size");
    if (!size.is_null()) {
      const long long s = util::toInt(size);
      el.size = static_cast<int>(std::clamp<long long>(s, B::kMinSize, B::kMaxSize));
      // Compared as long long, so a size clamped from 100 to 48 is noticed and logged.
      if (el.size != s) cut = true;
    }
    const util::Json& color = util::field(e, "color");
    // A colour that is not an array of three leaves the element black and is not an error.
    if (color.is_array() && color.size() == 3) {
      auto channel = [](const util::Json& c) {
        return static_cast<uint8_t>(std::clamp<long long>(util::toInt(c), 0, 255));
      };
      el.color = engine::Color3(channel(color[0]), channel(color[1]), channel(color[2]));
    }
    out.push_back(std::move(el));
  }
  if (cut)
    util::logLine("rich text held to its bounds (" + std::to_string(doc.size()) + " elements sent; sizes " +
                  std::to_string(B::kMinSize) + "-" + std::to_string(B::kMaxSize) + ", at most " +
                  std::to_string(B::kMaxElements) + " elements and " + std::to_string(B::kMaxChars) +
                  " characters shown)");
  return out;
}

}  // namespace game
