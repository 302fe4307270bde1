// Text measurement. Layout (labels, rich text, wrapping) needs text sizes
// before anything is drawn, also in headless runs and tests. The default is a
// deterministic estimate from character classes; the program installs a
// measurer backed by the real font once at start. Layout measures the same
// texts over and over (every character of a wrapped text, every journal
// line), so what the measurer answers is kept: per size and text, and per
// size and character.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // Width in points of a single line of text at the given size.
  virtual float lineWidth(std::string_view utf8, float fontSize) const = 0;
  // Height of one line (ascent + descent + gap) at the given size.
  virtual float lineHeight(float fontSize) const = 0;
  // Width of one character: by default the width of the one-character line.
  virtual float charWidth(char32_t c, float fontSize) const;
};

// Wide (Hangul, CJK) characters are one em, others about half an em.
class EstimatedMetrics final : public FontMetrics {
 public:
  float lineWidth(std::string_view utf8, float fontSize) const override;
  float lineHeight(float fontSize) const override { return fontSize * 1.25f; }
};

// The measurer in use, behind a cache of its answers (per size and text, and
// per size and character; the texts' cache is emptied when it has grown to
// kMeasureCacheSize entries). It is a read-mostly resource cache, like the
// texture cache, not game state: set once by the program before the first
// frame. Installing a measurer empties the cache.
const FontMetrics& fontMetrics();
void installFontMetrics(std::shared_ptr<const FontMetrics> m);  // null restores the estimate
inline constexpr size_t kMeasureCacheSize = 8192;
// How often the installed measurer itself was asked since it was installed.
struct MeasureCounts {
  size_t lineWidths = 0, charWidths = 0, lineHeights = 0;
};
MeasureCounts measureCounts();

}  // namespace engine
