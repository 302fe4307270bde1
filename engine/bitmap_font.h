// Bitmap fonts in the common text .fnt format: "info", "common", "page",
// "chars", "char" and "kerning" lines of key=value pairs. The parsed font
// gives each glyph's place in its page picture and its advance, so a bitmap
// label knows its size before it is drawn, and the renderer draws the glyphs
// where layoutBitmapText puts them.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/resource_reader.h"
#include "engine/types.h"

namespace engine {

struct BitmapGlyph {
  char32_t id = 0;
  Rect rect;                       // in the page picture: pixels, top-left origin, y down
  float xOffset = 0, yOffset = 0;  // from the pen position and the line's top (y down)
  float xAdvance = 0;
  int page = 0;
};

struct BitmapFont {
  std::string face;
  float size = 0;
  float lineHeight = 0;
  float base = 0;
  std::vector<std::string> pages;  // resource paths of the page pictures, by page id
  std::unordered_map<char32_t, BitmapGlyph> glyphs;
  std::map<std::pair<char32_t, char32_t>, float> kernings;

  const BitmapGlyph* glyph(char32_t c) const;
  float kerning(char32_t first, char32_t second) const;
};

// Parses a .fnt text. Page file names are taken relative to the folder of
// `fntPath`. False with `error` set ("line 3: ...") on a malformed file: a
// missing common line, a line height of 0, a glyph on a page that does not
// exist, a value that is not a number.
bool parseBitmapFont(std::string_view text, const std::string& fntPath, BitmapFont& out, std::string& error);

// A glyph placed in label space: its quad's bottom-left corner (y up, origin
// at the label's bottom-left) and its size.
struct PlacedGlyph {
  BitmapGlyph glyph;
  Vec2 origin;
};

struct BitmapTextLayout {
  std::vector<PlacedGlyph> glyphs;
  Size size;  // width of the longest line by advances; height = lines x line height
};

// Lays a UTF-8 text out in a font: lines break at "\n", kerning is applied,
// characters the font lacks take no room.
BitmapTextLayout layoutBitmapText(const BitmapFont& font, std::string_view utf8);

// Parsed fonts by resource path, read once each. A missing or malformed file
// is logged once and gives null (labels then fall back to the estimate)
// until clear().
class BitmapFontCache {
 public:
  explicit BitmapFontCache(ResourceReader reader) : reader_(std::move(reader)) {}
  std::shared_ptr<const BitmapFont> get(const std::string& fntPath);
  void clear() { fonts_.clear(); }
  size_t size() const { return fonts_.size(); }

 private:
  ResourceReader reader_;
  std::unordered_map<std::string, std::shared_ptr<const BitmapFont>> fonts_;
};

}  // namespace engine
