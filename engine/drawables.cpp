#include "engine/drawables.h"

#include <algorithm>
#include <string_view>

#include "engine/bitmap_font.h"
#include "engine/font_metrics.h"
#include "util/text.h"

namespace engine {

namespace {
std::shared_ptr<const TextureInfo>& textureSlot() {
  static std::shared_ptr<const TextureInfo> t;
  return t;
}
}  // namespace

const TextureInfo* textureInfo() { return textureSlot().get(); }
void installTextureInfo(std::shared_ptr<const TextureInfo> t) { textureSlot() = std::move(t); }

// --- Sprite ---

Sprite::Ptr Sprite::create(const std::string& file) {
  auto s = std::make_shared<Sprite>();
  if (!file.empty()) s->setTexture(file);
  return s;
}

void Sprite::setTexture(const std::string& file) {
  file_ = file;
  hasRect_ = false;
  Size sz;
  if (const TextureInfo* ti = textureInfo(); ti && ti->pictureSize(file, sz)) setContentSize(sz);
}

void Sprite::setTextureRect(Rect r) {
  rect_ = r;
  hasRect_ = true;
  setContentSize({r.width, r.height});
}

Sprite::Ptr Sprite::createWithSpriteFrame(const SpriteFrame& f) {
  auto s = std::make_shared<Sprite>();
  s->setSpriteFrame(f);
  return s;
}

void Sprite::setSpriteFrame(const SpriteFrame& f) {
  // An animation's frames mostly share one sheet: no copy of the same name.
  if (file_ != f.texture) file_ = f.texture;
  setTextureRect(f.rect);
}

// --- Scale9Sprite ---

Scale9Sprite::Ptr Scale9Sprite::create(const std::string& file, Rect capInsets) {
  auto s = std::make_shared<Scale9Sprite>();
  s->setTexture(file);
  s->setCapInsets(capInsets);
  return s;
}

void Scale9Sprite::setTexture(const std::string& file) {
  file_ = file;
  Size sz;
  if (getContentSize().width == 0 && getContentSize().height == 0) {
    if (const TextureInfo* ti = textureInfo(); ti && ti->pictureSize(file, sz)) setContentSize(sz);
  }
}

// --- Label ---

Label::Ptr Label::create(const std::string& text, float fontSize, const std::string& font) {
  auto l = std::make_shared<Label>();
  l->font_ = font;
  l->fontSize_ = fontSize;
  l->setString(text);
  return l;
}

void Label::setString(const std::string& s) {
  if (s == text_ && !lines_.empty()) return;
  text_ = s;
  relayout();
}

// A size or a box the label is laid out for already changes nothing: a text
// widget sets its label's box each time its text is set (a clock each second),
// and the layout measures the text with the font.
void Label::setFontSize(float s) {
  if (s == fontSize_ && !lines_.empty()) return;
  fontSize_ = s;
  relayout();
}

void Label::enableOutline(Color3 c, int width) {
  outlineColor_ = c;
  outlineWidth_ = width;
  relayout();
}

void Label::disableOutline() {
  outlineWidth_ = 0;
  relayout();
}

void Label::setDimensions(float width, float height) {
  if (width == dims_.width && height == dims_.height && !lines_.empty()) return;
  dims_ = {width, height};
  relayout();
}

namespace {
bool isWordChar(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isClosing(char32_t c) {
  return std::u32string_view(U".,!?:;%)]}…、。，！？：；）」』").find(c) != std::u32string_view::npos;
}
// Whether a line may not end between `prev` and `next`: inside a number or a
// Latin word ("19000", "Lv80", "1,000"), before closing punctuation (a lone "."
// on a line), or after a joiner of a count ("금화*" / "19000").
bool keepTogether(char32_t prev, char32_t next) {
  if (isWordChar(prev) && isWordChar(next)) return true;
  if (isClosing(next)) return true;
  if ((prev == U'*' || prev == U'(' || prev == U'[') && isWordChar(next)) return true;
  if (next == U'*' && prev != U' ') return true;
  return false;
}

// Where to end a line when the paragraph's character at `next` does not fit:
// before it, or further back where keepTogether says so; a count ("금화*19000")
// goes down whole, from the space before it. 0 when the line may only be cut
// at its end.
size_t lineCut(const std::u32string& line, const std::u32string& para, size_t next) {
  auto at = [&](size_t k) { return k < line.size() ? line[k] : para[next]; };
  size_t cut = line.size();
  while (cut > 0 && keepTogether(line[cut - 1], at(cut))) --cut;
  size_t word = line.size();
  while (word > 0 && line[word - 1] != U' ') --word;
  bool count = false;
  for (size_t k = word; k < line.size(); ++k) count = count || line[k] == U'*';
  for (size_t k = next; k < para.size() && para[k] != U' '; ++k) count = count || para[k] == U'*';
  return count && word > 0 && para[next] != U' ' ? word : cut;
}

size_t lettersIn(std::u32string_view s) {
  size_t n = 0;
  for (char32_t c : s) n += c != U' ';
  return n;
}

// A paragraph's last line of one or two letters ("다.", "20") reads as a
// scrap: when what is left after `cut` is that short, the line is cut
// earlier, where it may be, so at least three letters go down together,
// as long as they fit a line and the line above keeps three of its own.
size_t widowCut(const std::u32string& line, const std::u32string& para, size_t next, size_t cut, float fontSize,
                float width) {
  size_t have = lettersIn(std::u32string_view(line).substr(cut));
  for (size_t k = next; k < para.size() && have < 3; ++k) have += para[k] != U' ';
  if (have == 0 || have >= 3) return cut;
  size_t c = cut;
  while (c > 0 && have < 3) have += line[--c] != U' ';
  while (c > 0 && keepTogether(line[c - 1], line[c])) --c;
  if (lettersIn(std::u32string_view(line).substr(0, c)) < 3) return cut;
  const FontMetrics& fm = fontMetrics();
  float w = 0;
  for (size_t k = c; k < line.size(); ++k) w += fm.charWidth(line[k], fontSize);
  for (size_t k = next; k < para.size(); ++k) w += fm.charWidth(para[k], fontSize);
  return w <= width + 0.01f ? c : cut;
}
}  // namespace

// Greedy wrapping by characters: Korean text breaks anywhere, so a line is
// cut where the next character would pass the width, except where
// keepTogether says no; then it is cut at the last place before that may,
// or, when none may, where the width ends.
static std::vector<std::string> wrapLines(const std::string& text, float fontSize, float width) {
  std::vector<std::string> out;
  const FontMetrics& fm = fontMetrics();
  for (const std::string& para : util::split(text, "\n")) {
    if (width <= 0) {
      out.push_back(para);
      continue;
    }
    std::u32string cps = util::utf8Decode(para);
    std::u32string line;
    float w = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
      const char32_t c = cps[i];
      float cw = fm.charWidth(c, fontSize);
      if (!line.empty() && w + cw > width + 0.01f) {
        size_t cut = lineCut(line, cps, i);
        if (cut == 0) cut = line.size();
        cut = widowCut(line, cps, i, cut, fontSize, width);
        out.push_back(util::utf8Encode(line.substr(0, cut)));
        line.erase(0, cut);
        w = 0;
        for (char32_t k : line) w += fm.charWidth(k, fontSize);
      }
      line.push_back(c);
      w += cw;
    }
    out.push_back(util::utf8Encode(line));
  }
  return out;
}

void Label::relayout() {
  ++revision_;
  lines_ = wrapLines(text_, fontSize_, dims_.width);
  const FontMetrics& fm = fontMetrics();
  float w = 0;
  for (auto& l : lines_) w = std::max(w, fm.lineWidth(l, fontSize_));
  float h = fm.lineHeight(fontSize_) * static_cast<float>(lines_.size());
  float pad = outlineWidth_ > 0 ? static_cast<float>(outlineWidth_) * 2 : 0;
  Size s{w + pad, h + pad};
  if (dims_.width > 0) s.width = dims_.width;
  if (dims_.height > 0) s.height = dims_.height;
  setContentSize(s);
}

// --- LabelBMFont ---

LabelBMFont::Ptr LabelBMFont::create(const std::string& text, const std::string& fntFile) {
  auto l = std::make_shared<LabelBMFont>();
  l->fnt_ = fntFile;
  l->setString(text);
  return l;
}

void LabelBMFont::setString(const std::string& s) {
  text_ = s;
  relayout();
}

LabelBMFont::Ptr LabelBMFont::create(const std::string& text, const std::string& fntFile,
                                     std::shared_ptr<const BitmapFont> font) {
  auto l = std::make_shared<LabelBMFont>();
  l->fnt_ = fntFile;
  l->font_ = std::move(font);
  l->setString(text);
  return l;
}

void LabelBMFont::setFntFile(const std::string& f) {
  if (f != fnt_) font_.reset();
  fnt_ = f;
  relayout();
}

void LabelBMFont::setFntFile(const std::string& f, std::shared_ptr<const BitmapFont> font) {
  fnt_ = f;
  font_ = std::move(font);
  relayout();
}

void LabelBMFont::setFont(std::shared_ptr<const BitmapFont> font) {
  font_ = std::move(font);
  relayout();
}

// Without the font file, an estimate: bitmap fonts here are digit fonts of
// about 30 points.
void LabelBMFont::relayout() {
  used_ = font_;
  if (!used_ && !fnt_.empty())
    if (const TextureInfo* ti = textureInfo()) used_ = ti->bitmapFont(fnt_);
  if (used_) {
    setContentSize(layoutBitmapText(*used_, text_).size);
    return;
  }
  const FontMetrics& fm = fontMetrics();
  setContentSize({fm.lineWidth(text_, 30), fm.lineHeight(30)});
}

// --- LayerColor / ClippingRect ---

LayerColor::Ptr LayerColor::create(Color3 c, uint8_t opacity, Size s) {
  auto l = std::make_shared<LayerColor>();
  l->setColor(c);
  l->setOpacity(opacity);
  l->setContentSize(s);
  return l;
}

ClippingRect::Ptr ClippingRect::create(Size s) {
  auto c = std::make_shared<ClippingRect>();
  c->setContentSize(s);
  return c;
}

}  // namespace engine
