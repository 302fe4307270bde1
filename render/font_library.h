// The TrueType fonts the renderer draws text with, opened once per pixel size
// and outline width. The same fonts measure text for layout (TtfFontMetrics),
// so a label's laid-out size matches what is drawn.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <SDL_ttf.h>

#include "engine/font_metrics.h"

namespace render {

// The Korean system font of the desktop (fonts-nanum).
inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";

class FontLibrary {
 public:
  explicit FontLibrary(std::string defaultFontFile = kDefaultFontFile);
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Whether the font file could be opened at all (one log line when not).
  bool usable();
  const std::string& fontFile() const { return file_; }

  // The font at a pixel size with an outline of `outline` pixels; null when
  // the font file cannot be opened. Sizes below 1 are taken as 1.
  TTF_Font* font(int size, int outline = 0);
  // Pixel size used for a design font size.
  static int pixelSize(float fontSize);

  size_t openFonts() const { return fonts_.size(); }

 private:
  std::string file_;
  bool ttfReady_ = false;
  bool failed_ = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
};

// Text measurement with the real font, for the engine's layout.
class TtfFontMetrics final : public engine::FontMetrics {
 public:
  explicit TtfFontMetrics(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}
  float lineWidth(std::string_view utf8, float fontSize) const override;
  float lineHeight(float fontSize) const override;

 private:
  std::shared_ptr<FontLibrary> fonts_;
  engine::EstimatedMetrics fallback_;  // when the font file is missing
};

}  // namespace render
