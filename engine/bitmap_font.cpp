/*
 * Turns .fnt text into a BitmapFont, places the glyphs of a text with it, and caches fonts by
 * path. Parsing splits each line into a tag and pairs, and the helpers throw on bad input;
 * parseBitmapFont catches that and reports it with the line number. Layout then relies on the
 * parsed metrics and skips characters without a glyph. The cache ties reading and parsing together
 * and keeps failures as null entries.
 */
#include "engine/bitmap_font.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "util/log.h"
#include "util/text.h"

namespace engine {

// The pointer leads into the font's own map, so it must not outlive the font.
const BitmapGlyph* BitmapFont::glyph(char32_t c) const {
  auto it = glyphs.find(c);
  return it == glyphs.end() ? nullptr : &it->second;
}

// The pair is ordered: an entry for A then V says nothing about V then A.
float BitmapFont::kerning(char32_t first, char32_t second) const {
  if (kernings.empty()) return 0;
  auto it = kernings.find({first, second});
  return it == kernings.end() ? 0 : it->second;
}

namespace {

// Limits far above any real font; they stop a corrupt file from asking for
// millions of pages.
constexpr int kMaxPages = 64;
constexpr double kMaxCoordinate = 65536;

// Thrown by the helpers below and caught in parseBitmapFont, which adds the line number.
struct FntError {
  std::string what;
};

// One line: a tag, then key=value pairs; values may be quoted (with blanks inside).
struct FntLine {
  std::string tag;
  std::vector<std::pair<std::string, std::string>> pairs;

  // The first of several equal keys wins. Null means the key is absent; a key without "=" gives an
  // empty string instead.
  const std::string* value(std::string_view key) const {
    for (auto& p : pairs)
      if (p.first == key) return &p.second;
    return nullptr;
  }
};

// The line: char id=65 name="a b" gives the tag char and the pairs id/65 and name/a b. Carriage
// returns count as blanks, so CRLF files parse too. Blanks around "=" are not skipped: they split
// the pair into separate ones.
FntLine splitLine(std::string_view line) {
  FntLine out;
  size_t i = 0;
  auto skipBlank = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  skipBlank();
  while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
    out.tag.push_back(line[i++]);
  while (true) {
    skipBlank();
    if (i >= line.size()) break;
    std::string key;
    while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
      key.push_back(line[i++]);
    std::string val;
    if (i < line.size() && line[i] == '=') {
      ++i;
      if (i < line.size() && line[i] == '"') {
        // The value runs to the next quote; there is no escape for a quote inside it.
        size_t end = line.find('"', i + 1);
        if (end == std::string_view::npos) throw FntError{"unterminated quoted value of " + key};
        val = std::string(line.substr(i + 1, end - i - 1));
        i = end + 1;
      } else {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
          val.push_back(line[i++]);
      }
    }
    out.pairs.emplace_back(std::move(key), std::move(val));
  }
  return out;
}

// The fallback is for an absent key only; a value that is present but malformed throws even when
// the key is optional.
double number(const FntLine& l, std::string_view key, bool required, double fallback = 0) {
  const std::string* v = l.value(key);
  if (!v) {
    if (required) throw FntError{l.tag + " line without " + std::string(key)};
    return fallback;
  }
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an older error would otherwise
  // count against this value.
  errno = 0;
  double d = std::strtod(v->c_str(), &end);
  // The whole value must be a number: 12px stops at p and is refused. An empty value needs its own
  // test, as there *end is already the terminator. strtod also accepts nan and inf, hence
  // isfinite.
  if (v->empty() || *end || errno || !std::isfinite(d) || std::fabs(d) > kMaxCoordinate)
    throw FntError{"bad number " + std::string(key) + "=" + *v};
  return d;
}

char32_t codePoint(const FntLine& l, std::string_view key) {
  double d = number(l, key, true);
  if (d < 0 || d > 0x10FFFF || d != std::floor(d)) throw FntError{"bad character id " + std::string(key)};
  return static_cast<char32_t>(d);
}

}  // namespace

bool parseBitmapFont(std::string_view text, const std::string& fntPath, BitmapFont& out, std::string& error) {
  // Everything is collected in a local font and moved to out only at the end, so a failed parse
  // leaves out untouched.
  BitmapFont f;
  bool haveCommon = false;
  int pageCount = 0;
  std::string folder = folderOf(fntPath);
  int lineNo = 0;
  try {
    for (const std::string& raw : util::split(text, "\n")) {
      ++lineNo;
      FntLine l = splitLine(raw);
      if (l.tag == "info") {
        if (const std::string* face = l.value("face")) f.face = *face;
        // The size may be written as a negative number; only its magnitude is kept.
        f.size = static_cast<float>(std::fabs(number(l, "size", false)));
      } else if (l.tag == "common") {
        f.lineHeight = static_cast<float>(number(l, "lineHeight", true));
        f.base = static_cast<float>(number(l, "base", false, f.lineHeight));
        double pages = number(l, "pages", false, 1);
        if (f.lineHeight <= 0) throw FntError{"line height must be positive"};
        if (pages < 0 || pages > kMaxPages) throw FntError{"bad page count"};
        pageCount = static_cast<int>(pages);
        // An empty name marks a page not yet described; the check after the loop finds those left
        // over.
        f.pages.assign(static_cast<size_t>(pageCount), "");
        haveCommon = true;
      } else if (l.tag == "page") {
        if (!haveCommon) throw FntError{"page line before the common line"};
        double id = number(l, "id", true);
        const std::string* file = l.value("file");
        // This check keeps the index below inside f.pages, which has pageCount entries.
        if (id < 0 || id >= pageCount || id != std::floor(id)) throw FntError{"page id out of range"};
        if (!file || file->empty()) throw FntError{"page line without a file"};
        f.pages[static_cast<size_t>(id)] = folder + *file;
      } else if (l.tag == "char") {
        if (!haveCommon) throw FntError{"char line before the common line"};
        BitmapGlyph g;
        g.id = codePoint(l, "id");
        g.rect = {static_cast<float>(number(l, "x", true)), static_cast<float>(number(l, "y", true)),
                  static_cast<float>(number(l, "width", true)),
                  static_cast<float>(number(l, "height", true))};
        if (g.rect.x < 0 || g.rect.y < 0 || g.rect.width < 0 || g.rect.height < 0)
          throw FntError{"negative glyph rectangle"};
        g.xOffset = static_cast<float>(number(l, "xoffset", false));
        g.yOffset = static_cast<float>(number(l, "yoffset", false));
        g.xAdvance = static_cast<float>(number(l, "xadvance", true));
        double page = number(l, "page", false);
        // Checked against the count from the common line, so a glyph may come before the page line
        // it refers to.
        if (page < 0 || page >= pageCount || page != std::floor(page))
          throw FntError{"glyph on a missing page"};
        g.page = static_cast<int>(page);
        // A repeated id replaces the earlier glyph.
        f.glyphs[g.id] = g;
      } else if (l.tag == "kerning") {
        char32_t a = codePoint(l, "first"), b = codePoint(l, "second");
        f.kernings[{a, b}] = static_cast<float>(number(l, "amount", true));
      }
      // "chars"/"kernings" counts and unknown lines carry nothing we need.
    }
    if (!haveCommon) {
      // Zero means the error belongs to no single line, so the message gets no line prefix.
      lineNo = 0;
      throw FntError{"no common line"};
    }
    for (size_t i = 0; i < f.pages.size(); ++i)
      if (f.pages[i].empty()) {
        lineNo = 0;
        throw FntError{"page " + std::to_string(i) + " has no file"};
      }
  } catch (const FntError& e) {
    error = lineNo > 0 ? "line " + std::to_string(lineNo) + ": " + e.what : e.what;
    return false;
  }
  out = std::move(f);
  return true;
}

BitmapTextLayout layoutBitmapText(const BitmapFont& font, std::string_view utf8) {
  BitmapTextLayout out;
  std::vector<std::string> lines = util::split(utf8, "\n");
  float height = font.lineHeight * static_cast<float>(lines.size());
  float width = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    // y goes up, so the first line has the highest top. With two lines of height 20 the tops are
    // 40 and 20; a glyph 12 high with yOffset 3 on the first line gets its bottom at 40 - 3 - 12 =
    // 25.
    float top = height - font.lineHeight * static_cast<float>(li);
    float pen = 0;
    char32_t prev = 0;
    for (char32_t c : util::utf8Decode(lines[li])) {
      if (c == '\r') continue;
      const BitmapGlyph* g = font.glyph(c);
      // prev stays as it was, so the glyphs on either side of a missing character are kerned as
      // neighbours.
      if (!g) continue;
      // prev is 0 at the start of each line, so no kerning reaches across a line break.
      if (prev) pen += font.kerning(prev, c);
      PlacedGlyph p;
      p.glyph = *g;
      p.origin = {pen + g->xOffset, top - g->yOffset - g->rect.height};
      out.glyphs.push_back(p);
      pen += g->xAdvance;
      prev = c;
    }
    // Measured by the pen, not by the quads: a glyph drawn wider than its advance can stick out of
    // the size.
    width = std::max(width, pen);
  }
  out.size = {width, height};
  return out;
}

std::shared_ptr<const BitmapFont> BitmapFontCache::get(const std::string& fntPath) {
  auto it = fonts_.find(fntPath);
  // The entry found may be null from an earlier failure; the file is not tried again.
  if (it != fonts_.end()) return it->second;
  std::shared_ptr<const BitmapFont> result;
  // An empty reader is treated like a file that does not exist.
  std::optional<std::string> text = reader_ ? reader_(fntPath) : std::nullopt;
  if (!text) {
    util::logWarn("bitmap font " + fntPath + " does not exist; its labels use estimated sizes");
  } else {
    auto f = std::make_shared<BitmapFont>();
    std::string error;
    // result is set only on success, so a half-read font never reaches the cache.
    if (parseBitmapFont(*text, fntPath, *f, error))
      result = std::move(f);
    else
      util::logWarn("bitmap font " + fntPath + " is malformed (" + error +
                    "); its labels use estimated sizes");
  }
  fonts_[fntPath] = result;  // a failure is remembered too, so it is logged once
  return result;
}

}  // namespace engine
