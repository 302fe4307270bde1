#include "render/font_library.h"

#include <cmath>

#include "util/log.h"

namespace render {

FontLibrary::FontLibrary(std::string defaultFontFile) : file_(std::move(defaultFontFile)) {
  // TTF_Init counts its callers, so every library pairs it with one TTF_Quit.
  if (TTF_Init() == 0) {
    ttfReady_ = true;
  } else {
    util::logWarn(std::string("text rendering unavailable: ") + TTF_GetError());
    failed_ = true;
  }
}

FontLibrary::~FontLibrary() {
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  fonts_.clear();
  if (ttfReady_) TTF_Quit();
}

int FontLibrary::pixelSize(float fontSize) {
  int s = static_cast<int>(std::lround(fontSize));
  return s < 1 ? 1 : s;
}

bool FontLibrary::usable() { return font(25) != nullptr; }

TTF_Font* FontLibrary::font(int size, int outline) {
  if (failed_) return nullptr;
  if (size < 1) size = 1;
  if (outline < 0) outline = 0;
  auto key = std::make_pair(size, outline);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file_.c_str(), size);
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

float TtfFontMetrics::lineWidth(std::string_view utf8, float fontSize) const {
  if (utf8.empty()) return 0;
  TTF_Font* f = fonts_->font(FontLibrary::pixelSize(fontSize));
  if (!f) return fallback_.lineWidth(utf8, fontSize);
  int w = 0, h = 0;
  std::string text(utf8);
  if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0) return fallback_.lineWidth(utf8, fontSize);
  return static_cast<float>(w);
}

float TtfFontMetrics::lineHeight(float fontSize) const {
  TTF_Font* f = fonts_->font(FontLibrary::pixelSize(fontSize));
  if (!f) return fallback_.lineHeight(fontSize);
  return static_cast<float>(TTF_FontLineSkip(f));
}

}  // namespace render
