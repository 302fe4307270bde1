/*
 * Opens fonts through SDL_ttf, caches them by size and outline, and measures text with them. A
 * chain of fonts serves each text: index 0 is the main font, index k the fallback k - 1, and
 * runs() splits a text by the font that has each character. Font files are mapped into memory once
 * and shared by the sizes opened from them. TtfFontMetrics adds up the widths of those runs and
 * turns to its own fallback metrics when a font is unavailable.
 */
#include "render/font_library.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "util/log.h"
#include "util/text.h"

namespace render {

FontLibrary::FontLibrary(std::string defaultFontFile, std::vector<std::string> fallbackFiles)
    : file_(std::move(defaultFontFile)), fallbacks_(std::move(fallbackFiles)), fallbackMissing_(fallbacks_.size()) {
  // TTF_Init counts its callers, so every library pairs it with one TTF_Quit.
  if (TTF_Init() == 0) {
    ttfReady_ = true;
  } else {
    util::logWarn(std::string("text rendering unavailable: ") + TTF_GetError());
    failed_ = true;
  }
}

// Fonts are closed first, then their mappings released, then SDL_ttf shut down. Pointers handed
// out by font() are invalid from here on.
FontLibrary::~FontLibrary() {
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  for (auto& [key, f] : fallbackFonts_) TTF_CloseFont(f);
  fallbackFonts_.clear();
  // Only now that no font reads from them.
  for (auto& [file, m] : mapped_)
    if (m.data) ::munmap(const_cast<void*>(m.data), m.size);
  if (ttfReady_) TTF_Quit();
}

TTF_Font* FontLibrary::open(const std::string& file, int size) {
  auto it = mapped_.find(file);
  if (it == mapped_.end()) {
    Mapped m;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    // An empty file cannot be mapped, and SDL_RWFromConstMem takes its size as an int, hence the
    // upper limit.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0 && static_cast<uint64_t>(st.st_size) <= INT_MAX) {
      void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (p != MAP_FAILED) m = {p, static_cast<size_t>(st.st_size)};
    }
    // The mapping stays valid after its descriptor is closed.
    if (fd >= 0) ::close(fd);
    it = mapped_.emplace(file, m).first;  // a file that cannot be mapped is opened as a file
  }
  if (it->second.data) {
    // The 1 passed below makes SDL_ttf free the reader along with the font; the mapped bytes
    // remain the library's until its destructor.
    if (SDL_RWops* rw = SDL_RWFromConstMem(it->second.data, static_cast<int>(it->second.size)))
      return TTF_OpenFontRW(rw, 1, size);
  }
  return TTF_OpenFont(file.c_str(), size);
}

namespace {
std::shared_ptr<FontLibrary>& installedLibrary() {
  static std::shared_ptr<FontLibrary> library;
  return library;
}
}  // namespace

void FontLibrary::install(std::shared_ptr<FontLibrary> library) { installedLibrary() = std::move(library); }

// With nothing installed, each call builds a separate library with its own fonts and mappings.
std::shared_ptr<FontLibrary> FontLibrary::forProcess() {
  if (const auto& shared = installedLibrary()) return shared;
  return std::make_shared<FontLibrary>();
}

// Rounds to the nearest whole size, at least 1: 12.5 gives 13, and 0.3 rounds to 0 and is raised
// to 1.
int FontLibrary::pixelSize(float fontSize) {
  int s = static_cast<int>(std::lround(fontSize));
  return s < 1 ? 1 : s;
}

bool FontLibrary::usable() { return font(25) != nullptr; }

// The library owns the returned font, so callers must not close it. A main font that fails to open
// sets failed_, after which every request returns null, fallbacks included; a fallback that fails
// disables only itself.
TTF_Font* FontLibrary::font(int size, int outline, size_t which) {
  if (failed_) return nullptr;
  if (size < 1) size = 1;
  if (outline < 0) outline = 0;
  if (which > 0) {
    size_t k = which - 1;
    if (k >= fallbacks_.size() || fallbackMissing_[k]) return nullptr;
    auto key = std::make_tuple(k, size, outline);
    if (auto it = fallbackFonts_.find(key); it != fallbackFonts_.end()) return it->second;
    TTF_Font* f = open(fallbacks_[k], size);
    if (!f) {
      util::logWarn("cannot open the fallback font " + fallbacks_[k] + ": " + TTF_GetError() +
                    "; characters only it has are drawn as boxes");
      fallbackMissing_[k] = true;
      return nullptr;
    }
    // The outline is a setting of the open font, so each outline width gets its own handle and
    // cache entry instead of changing one that is shared.
    TTF_SetFontOutline(f, outline);
    fallbackFonts_[key] = f;
    return f;
  }
  auto key = std::make_pair(size, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = open(file_, size);
  if (!f) {
    // One line for the whole run: without the file every size fails alike.
    util::logWarn("cannot open font " + file_ + ": " + TTF_GetError());
    failed_ = true;
    return nullptr;
  }
  TTF_SetFontOutline(f, outline);
  fonts_[key] = f;
  return f;
}

// Neighbouring characters served by the same font share a run: "ab", a character only the first
// fallback has, then "c" give runs for fonts 0, 1 and 0. A character no font has stays with font
// 0.
std::vector<FontLibrary::Run> FontLibrary::runs(std::string_view utf8, int size) {
  std::vector<Run> out;
  std::u32string cps = util::utf8Decode(std::string(utf8));
  for (char32_t c : cps) {
    size_t which = 0;
    TTF_Font* first = font(size);
    // ASCII skips the glyph lookup and stays with the main font.
    if (first && c > 0x7f && !TTF_GlyphIsProvided32(first, c)) {
      for (size_t k = 1; k < chainLength(); ++k)
        if (TTF_Font* f = font(size, 0, k); f && TTF_GlyphIsProvided32(f, c)) {
          which = k;
          break;
        }
    }
    std::string piece = util::utf8Encode(std::u32string(1, c));
    if (!out.empty() && out.back().font == which)
      out.back().text += piece;
    else
      out.push_back({which, piece});
  }
  return out;
}

// Unlike runs(), this looks up ASCII too, and tells a character that some font has from one that
// none has.
bool FontLibrary::covers(char32_t c, int size) {
  for (size_t k = 0; k < chainLength(); ++k)
    if (TTF_Font* f = font(size, 0, k); f && TTF_GlyphIsProvided32(f, c)) return true;
  return false;
}

float TtfFontMetrics::lineWidth(std::string_view utf8, float fontSize) const {
  if (utf8.empty()) return 0;
  const int size = FontLibrary::pixelSize(fontSize);
  if (!fonts_->font(size)) return fallback_.lineWidth(utf8, fontSize);
  int total = 0;
  for (const FontLibrary::Run& run : fonts_->runs(utf8, size)) {
    TTF_Font* f = fonts_->font(size, 0, run.font);
    int w = 0, h = 0;
    // One run that cannot be measured sends the whole line to the fallback metrics, so a width
    // never mixes the two measures.
    if (!f || TTF_SizeUTF8(f, run.text.c_str(), &w, &h) != 0) return fallback_.lineWidth(utf8, fontSize);
    total += w;
  }
  return static_cast<float>(total);
}

// The spacing comes from the main font alone, so a line keeps its height whichever fallbacks its
// characters need.
float TtfFontMetrics::lineHeight(float fontSize) const {
  TTF_Font* f = fonts_->font(FontLibrary::pixelSize(fontSize));
  if (!f) return fallback_.lineHeight(fontSize);
  return static_cast<float>(TTF_FontLineSkip(f));
}

}  // namespace render
