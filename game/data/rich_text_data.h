// Rich text the server sends as data (news, chat broadcasts, event notes): a
// JSON array of element objects, each with a text "text"; "size" defaults to
// 25 and "color" ([r, g, b], each clamped to 0..255) to black. Anything else
// is refused: the body is data, never run. What a screen can hold is bounded
// too: a size is held within kMinSize..kMaxSize, elements past kMaxElements
// are left out and the texts end after kMaxChars code points in all, so an
// oversized text still shows, cut to fit, with a log line.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/types.h"
#include "game/data/colors.h"
#include "util/json.h"

namespace game {

class RichTextDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct RichTextDataElement {
  std::string text;
  int size = 25;
  engine::Color3 color = colors::Black;
};

struct RichTextDataBounds {
  static constexpr int kMinSize = 10;
  static constexpr int kMaxSize = 48;
  static constexpr size_t kMaxElements = 64;
  static constexpr size_t kMaxChars = 2000;
};

// Throws RichTextDataError when the text is not such a list.
std::vector<RichTextDataElement> parseRichTextData(std::string_view json);
std::vector<RichTextDataElement> richTextDataFromJson(const util::Json& doc);

}  // namespace game
