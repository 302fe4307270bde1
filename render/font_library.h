// The TrueType fonts the renderer draws text with, opened once per pixel size
// and outline width. The same fonts measure text for layout (TtfFontMetrics),
// so a label's laid-out size matches what is drawn.
//
// The fonts form a chain: the Korean font first, then fallbacks for what it
// lacks (the CJK forms of the update step's faces, "﹏" and "︿"). Each
// character is drawn with the first font of the chain that has it; a text is
// cut into runs of one font each.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL_ttf.h>

#include "engine/font_metrics.h"

namespace render {

// The Korean system font of the desktop (fonts-nanum).
inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
// The fallback for the characters it lacks (fonts-droid-fallback).
inline constexpr const char* kFallbackFontFile = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

class FontLibrary {
 public:
  // One run of a text that one font of the chain draws.
  struct Run {
    size_t font = 0;  // place in the chain
    std::string text;
  };

  explicit FontLibrary(std::string defaultFontFile = kDefaultFontFile,
                       std::vector<std::string> fallbackFiles = {kFallbackFontFile});
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // Whether the font file could be opened at all (one log line when not).
  bool usable();
  const std::string& fontFile() const { return file_; }

  // The font at a pixel size with an outline of `outline` pixels; null when
  // the font file cannot be opened. Sizes below 1 are taken as 1. `which`:
  // the place in the chain (0, the first font; a fallback that cannot be
  // opened is null, with one log line).
  TTF_Font* font(int size, int outline = 0, size_t which = 0);
  size_t chainLength() const { return 1 + fallbacks_.size(); }
  // The text in runs of the first font of the chain that has each character
  // (a character none has goes to the first font, which draws its box).
  std::vector<Run> runs(std::string_view utf8, int size);
  // Whether some font of the chain has a glyph for the character.
  bool covers(char32_t c, int size = 25);
  // Pixel size used for a design font size.
  static int pixelSize(float fontSize);

  size_t openFonts() const { return fonts_.size(); }

  // A library for the whole process, for a process that makes one program
  // after another (the test programs, a client per case): each program takes
  // the installed one (forProcess) instead of opening the fonts again, so the
  // fonts are opened and their glyphs measured once. The program installs
  // none. Null (the default) for none.
  static void install(std::shared_ptr<FontLibrary> library);
  // The installed library, else a new one of the default fonts.
  static std::shared_ptr<FontLibrary> forProcess();

 private:
  std::string file_;
  std::vector<std::string> fallbacks_;
  std::vector<bool> fallbackMissing_;
  bool ttfReady_ = false;
  bool failed_ = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::map<std::tuple<size_t, int, int>, TTF_Font*> fallbackFonts_;

  // A font file mapped into memory once for all of its sizes: glyphs drawn
  // for the first time are then read from memory, not with a seek and a read
  // of the file each (a fast game day draws new glyphs all along).
  struct Mapped {
    const void* data = nullptr;
    size_t size = 0;
  };
  std::map<std::string, Mapped> mapped_;
  TTF_Font* open(const std::string& file, int size);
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
