/*
 * Measures text for layout through one process-wide measurer that remembers its answers. A request
 * goes to the cache wrapper held by slot(), which asks the wrapped measurer only on a miss and
 * counts that miss. Until another is installed, the wrapped one is the character-class estimate.
 * Const lookups write to the maps without a lock, so measuring must stay on one thread at a time.
 */
#include "engine/font_metrics.h"

#include <cstring>
#include <unordered_map>

#include "util/text.h"

namespace engine {

float FontMetrics::charWidth(char32_t c, float fontSize) const {
  return lineWidth(util::utf8Encode(std::u32string(1, c)), fontSize);
}

float EstimatedMetrics::lineWidth(std::string_view utf8, float fontSize) const {
  float w = 0;
  for (char32_t c : util::utf8Decode(utf8)) {
    if (c == '\n' || c == '\r') continue;
    bool wide = (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
                (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60);
    // At size 20, "금 a" gives 20 + 6 + 11 = 37.
    w += wide ? fontSize : (c == ' ' ? fontSize * 0.3f : fontSize * 0.55f);
  }
  return w;
}

namespace {

// Answers of the installed measurer, kept. Widths are exact copies of what it
// said, so a cached layout is the layout it would make.
class CachedMetrics final : public FontMetrics {
 public:
  explicit CachedMetrics(std::shared_ptr<const FontMetrics> inner) : inner_(std::move(inner)) {}

  float lineWidth(std::string_view utf8, float fontSize) const override {
    // The size fills a fixed number of bytes in front, so different pairs of size and text cannot
    // share a key.
    key_.assign(reinterpret_cast<const char*>(&fontSize), sizeof fontSize);
    key_.append(utf8);
    if (auto it = lines_.find(key_); it != lines_.end()) return it->second;
    ++counts_.lineWidths;
    float w = inner_->lineWidth(utf8, fontSize);
    // Emptied before the insert, so the map never exceeds kMeasureCacheSize entries.
    if (lines_.size() >= kMeasureCacheSize) lines_.clear();
    lines_.emplace(key_, w);
    return w;
  }
  float charWidth(char32_t c, float fontSize) const override {
    uint32_t bits;
    std::memcpy(&bits, &fontSize, sizeof bits);
    uint64_t key = (static_cast<uint64_t>(bits) << 32) | static_cast<uint32_t>(c);
    if (auto it = chars_.find(key); it != chars_.end()) return it->second;
    ++counts_.charWidths;
    // Asks the inner measurer directly, so single characters take no room in lines_.
    float w = inner_->charWidth(c, fontSize);
    chars_.emplace(key, w);
    return w;
  }
  float lineHeight(float fontSize) const override {
    if (auto it = heights_.find(fontSize); it != heights_.end()) return it->second;
    ++counts_.lineHeights;
    return heights_.emplace(fontSize, inner_->lineHeight(fontSize)).first->second;
  }
  MeasureCounts counts() const { return counts_; }

 private:
  std::shared_ptr<const FontMetrics> inner_;
  mutable std::string key_;  // the size's bytes, then the text
  mutable std::unordered_map<std::string, float> lines_;
  mutable std::unordered_map<uint64_t, float> chars_;  // the size's bits, then the code point
  mutable std::unordered_map<float, float> heights_;
  mutable MeasureCounts counts_;
};

std::unique_ptr<CachedMetrics>& slot() {
  static std::unique_ptr<CachedMetrics> m = std::make_unique<CachedMetrics>(std::make_shared<EstimatedMetrics>());
  return m;
}

}  // namespace

const FontMetrics& fontMetrics() { return *slot(); }

void installFontMetrics(std::shared_ptr<const FontMetrics> m) {
  // The old wrapper is destroyed here, so a reference from fontMetrics() must not be kept across
  // this call. Labels already laid out keep their sizes until their next relayout.
  slot() = std::make_unique<CachedMetrics>(m ? std::move(m) : std::make_shared<EstimatedMetrics>());
}

MeasureCounts measureCounts() { return slot()->counts(); }

}  // namespace engine
