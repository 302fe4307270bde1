#include "engine/font_metrics.h"

#include "util/text.h"

namespace engine {

float EstimatedMetrics::lineWidth(std::string_view utf8, float fontSize) const {
  float w = 0;
  for (char32_t c : util::utf8Decode(utf8)) {
    if (c == '\n' || c == '\r') continue;
    bool wide = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60);
    w += wide ? fontSize : (c == ' ' ? fontSize * 0.3f : fontSize * 0.55f);
  }
  return w;
}

namespace {
std::shared_ptr<const FontMetrics>& slot() {
  static std::shared_ptr<const FontMetrics> m = std::make_shared<EstimatedMetrics>();
  return m;
}
}  // namespace

const FontMetrics& fontMetrics() { return *slot(); }

void installFontMetrics(std::shared_ptr<const FontMetrics> m) {
  slot() = m ? std::move(m) : std::make_shared<EstimatedMetrics>();
}

}  // namespace engine
