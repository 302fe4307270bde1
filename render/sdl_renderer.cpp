#include "render/sdl_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/font_metrics.h"
#include "util/log.h"

namespace render {

using engine::Affine;
using engine::Color3;
using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// Placeholder look: a grey box with a light border and the picture's name.
constexpr Color3 kBoxFill{90, 90, 96};
constexpr Color3 kBoxBorder{200, 200, 205};
constexpr float kBoxCaptionSize = 12;
constexpr float kDefaultBox = 64;  // a missing picture with no size

// The largest side of a text texture (a screen is 640 x 960 design points).
constexpr int kMaxTextSide = 4096;

// Text textures not drawn for this many frames are let go.
constexpr uint64_t kTextKeepFrames = 120;

uint8_t mul(unsigned a, unsigned b) { return static_cast<uint8_t>(a * b / 255); }

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::offscreen(int width, int height, std::shared_ptr<const ResourcePaths> paths,
                                                    std::shared_ptr<FontLibrary> fonts, std::string* error) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = s ? SDL_CreateSoftwareRenderer(s) : nullptr;
  if (!r) {
    if (error) *error = std::string("cannot make an offscreen picture: ") + SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return nullptr;
  }
  auto out = std::make_unique<SdlRenderer>(r, std::move(paths), std::move(fonts));
  out->surface_ = s;
  out->ownsRenderer_ = true;
  return out;
}

SdlRenderer::SdlRenderer(SDL_Renderer* target, std::shared_ptr<const ResourcePaths> paths,
                         std::shared_ptr<FontLibrary> fonts)
    : r_(target),
      paths_(paths),
      fonts_(std::move(fonts)),
      textures_(target, paths),
      bmFonts_([paths](const std::string& file) -> std::optional<std::string> {
        std::string full = paths ? paths->find(file) : "";
        if (full.empty()) return std::nullopt;
        std::ifstream in(full, std::ios::binary);
        if (!in) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }) {
  init();
}

void SdlRenderer::init() {
  SDL_Surface* w = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
  if (w) {
    SDL_FillRect(w, nullptr, 0xFFFFFFFFu);
    white_ = SDL_CreateTextureFromSurface(r_, w);
    SDL_FreeSurface(w);
  }
  if (white_) {
    SDL_BlendMode custom =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_DST_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    if (SDL_SetTextureBlendMode(white_, custom) == 0) {
      additive_ = custom;
      customAdditive_ = true;
    }
    SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  }
  design_ = Size(static_cast<float>(outputWidth()), static_cast<float>(outputHeight()));
}

SdlRenderer::~SdlRenderer() {
  purge();
  if (white_) SDL_DestroyTexture(white_);
  if (ownsRenderer_) SDL_DestroyRenderer(r_);
  if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderer::outputWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  return w;
}

int SdlRenderer::outputHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(r_, &w, &h);
  return h;
}

void SdlRenderer::setDesignSize(Size s) {
  if (s.width < 1 || s.height < 1) return;
  design_ = s;
  int lw = static_cast<int>(std::lround(s.width)), lh = static_cast<int>(std::lround(s.height));
  if (lw == outputWidth() && lh == outputHeight() && surface_)
    SDL_RenderSetLogicalSize(r_, 0, 0);
  else
    SDL_RenderSetLogicalSize(r_, lw, lh);
}

void SdlRenderer::purge() {
  textures_.purge();
  bmFonts_.clear();
  for (auto& [n, e] : texts_)
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
  texts_.clear();
  for (auto& [n, t] : names_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  names_.clear();
}

bool SdlRenderer::savePng(const std::string& file) const {
  int rc = -1;
  if (surface_) {
    rc = IMG_SavePNG(surface_, file.c_str());
  } else {
    int w = outputWidth(), h = outputHeight();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s && SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
      rc = IMG_SavePNG(s, file.c_str());
    if (s) SDL_FreeSurface(s);
  }
  if (rc != 0) util::logWarn("cannot write " + file + ": " + IMG_GetError());
  return rc == 0;
}

// --- the frame ---

void SdlRenderer::draw(Node& root) {
  ++frame_;
  ++stats_.frames;
  SDL_RenderSetClipRect(r_, nullptr);
  clips_.clear();
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
  SDL_RenderClear(r_);
  drawNode(root, Affine{}, 255);
  SDL_RenderSetClipRect(r_, nullptr);
  SDL_RenderPresent(r_);
  if (frame_ % 60 == 0) sweepTexts();
}

void SdlRenderer::drawNode(Node& n, const Affine& parent, unsigned inherited) {
  if (!n.isVisible()) return;
  Affine t = n.nodeToParentTransform().then(parent);
  uint8_t opacity = mul(n.getOpacity(), inherited);
  bool cascade = n.isCascadeOpacityEnabled();
  if (opacity == 0 && cascade) return;  // nothing under it can show
  unsigned childOpacity = cascade ? opacity : 255;

  bool clipped = false;
  if (auto* clip = dynamic_cast<engine::ClippingRect*>(&n); clip && clip->isClippingEnabled()) {
    SDL_Rect r = screenBounds(n.getContentSize(), t);
    if (!clips_.empty()) {
      SDL_Rect both;
      if (!SDL_IntersectRect(&r, &clips_.back(), &both)) both = SDL_Rect{0, 0, 0, 0};
      r = both;
    }
    if (r.w <= 0 || r.h <= 0) return;  // wholly clipped away
    clips_.push_back(r);
    SDL_RenderSetClipRect(r_, &clips_.back());
    clipped = true;
  }

  // Children behind the node (negative z) first, then the node, then the rest.
  const auto& kids = n.getChildren();
  size_t i = 0;
  for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawNode(*kids[i], t, childOpacity);
  drawSelf(n, t, opacity);
  for (; i < kids.size(); ++i) drawNode(*kids[i], t, childOpacity);

  if (clipped) {
    clips_.pop_back();
    SDL_RenderSetClipRect(r_, clips_.empty() ? nullptr : &clips_.back());
  }
}

void SdlRenderer::drawSelf(Node& n, const Affine& t, uint8_t opacity) {
  if (opacity == 0) return;
  if (auto* s = dynamic_cast<engine::Sprite*>(&n)) return drawSprite(*s, t, opacity);
  if (auto* s = dynamic_cast<engine::Scale9Sprite*>(&n)) return drawScale9(*s, t, opacity);
  if (auto* l = dynamic_cast<engine::Label*>(&n)) return drawLabel(*l, t, opacity);
  if (auto* l = dynamic_cast<engine::LabelBMFont*>(&n)) return drawBMFont(*l, t, opacity);
  if (dynamic_cast<engine::LayerColor*>(&n)) {
    Size s = n.getContentSize();
    return fillRect(Rect(0, 0, s.width, s.height), t, n.getColor(), opacity);
  }
}

SDL_Rect SdlRenderer::screenBounds(Size size, const Affine& t) const {
  engine::Affine::Extent e = t.extent(size);
  float minx = e.minX, maxx = e.maxX, miny = e.minY, maxy = e.maxY;
  int x0 = static_cast<int>(std::floor(minx)), x1 = static_cast<int>(std::ceil(maxx));
  int top = static_cast<int>(std::floor(design_.height - maxy)), bottom = static_cast<int>(std::ceil(design_.height - miny));
  return SDL_Rect{x0, top, x1 - x0, bottom - top};
}

// The node transform is a rotation with (possibly mirrored) scales; SDL takes a
// centre, a size, an angle (clockwise on screen) and flips.
void SdlRenderer::copy(SDL_Texture* tex, const SDL_Rect* src, Rect local, const Affine& t, bool flipX) {
  if (!tex || local.width <= 0 || local.height <= 0) return;
  float sx = std::hypot(t.a, t.b);
  if (sx <= 1e-6f) return;
  float det = t.a * t.d - t.b * t.c;
  float sy = det / sx;
  bool flipY = false;
  if (sy < 0) {
    sy = -sy;
    flipY = true;
  }
  if (sy <= 1e-6f) return;
  Vec2 c = t.apply({local.x + local.width / 2, local.y + local.height / 2});
  float w = local.width * sx, h = local.height * sy;
  SDL_FRect dst{c.x - w / 2, design_.height - c.y - h / 2, w, h};
  double angle = -std::atan2(t.b, t.a) * 180.0 / M_PI;
  ++stats_.drawCalls;
  if (std::fabs(angle) < 1e-4 && !flipX && !flipY) {
    SDL_RenderCopyF(r_, tex, src, &dst);
    return;
  }
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  SDL_RenderCopyExF(r_, tex, src, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::fillRect(Rect local, const Affine& t, Color3 c, uint8_t opacity) {
  if (local.width <= 0 || local.height <= 0) return;
  if (std::fabs(t.b) < 1e-6f && std::fabs(t.c) < 1e-6f) {
    // Unrotated: a plain filled rectangle. (A stretched 1x1 texture would
    // vanish under a clip rectangle in the software renderer, which scales
    // the source down with the clipped part and rounds it to nothing.)
    Vec2 p0 = t.apply({local.x, local.y}), p1 = t.apply({local.maxX(), local.maxY()});
    float x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x);
    float y0 = std::min(p0.y, p1.y), y1 = std::max(p0.y, p1.y);
    SDL_FRect r{x0, design_.height - y1, x1 - x0, y1 - y0};
    // An opaque fill needs no blending (much cheaper in the software renderer).
    SDL_SetRenderDrawBlendMode(r_, opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, opacity);
    ++stats_.drawCalls;
    SDL_RenderFillRectF(r_, &r);
    return;
  }
  if (!white_) return;
  SDL_SetTextureColorMod(white_, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(white_, opacity);
  copy(white_, nullptr, local, t);
}

void SdlRenderer::drawSprite(engine::Sprite& s, const Affine& t, uint8_t opacity) {
  const Texture* tex = textures_.get(s.getTexture());
  if (!tex) return drawPlaceholder(s, s.getTexture(), t, opacity);
  Size size = s.getContentSize();
  SDL_Rect src{0, 0, tex->width, tex->height};
  if (s.hasTextureRect()) {
    // Texture rectangles are in picture pixels, from the picture's top-left corner.
    Rect r = s.getTextureRect();
    src = SDL_Rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
  }
  if (size.width <= 0 || size.height <= 0) size = Size(static_cast<float>(src.w), static_cast<float>(src.h));
  Color3 c = s.getColor();
  SDL_SetTextureColorMod(tex->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex->texture, opacity);
  // An opaque picture drawn fully opaque needs no blending (a full-screen background
  // blended costs several milliseconds a frame in the software renderer).
  SDL_BlendMode mode = s.getBlendMode() == engine::BlendMode::Additive ? additive_
                       : tex->opaque && opacity == 255         ? SDL_BLENDMODE_NONE
                                                               : SDL_BLENDMODE_BLEND;
  SDL_SetTextureBlendMode(tex->texture, mode);
  copy(tex->texture, &src, Rect(0, 0, size.width, size.height), t, s.isFlippedX());
}

void SdlRenderer::drawScale9(engine::Scale9Sprite& s, const Affine& t, uint8_t opacity) {
  const Texture* tex = textures_.get(s.getTexture());
  if (!tex) return drawPlaceholder(s, s.getTexture(), t, opacity);
  Size size = s.getContentSize();
  float W = static_cast<float>(tex->width), H = static_cast<float>(tex->height);
  if (size.width <= 0 || size.height <= 0) size = Size(W, H);
  Rect in = s.getCapInsets();
  if (in.width <= 0 && in.height <= 0 && in.x <= 0 && in.y <= 0) in = Rect(W / 3, H / 3, W / 3, H / 3);
  in.x = std::clamp(in.x, 0.f, W);
  in.y = std::clamp(in.y, 0.f, H);
  in.width = std::clamp(in.width, 0.f, W - in.x);
  in.height = std::clamp(in.height, 0.f, H - in.y);
  // Source edges (picture pixels, top down) and target edges (node space).
  float sxs[4] = {0, in.x, in.x + in.width, W};
  float sys[4] = {0, in.y, in.y + in.height, H};
  float left = in.x, right = W - in.x - in.width, top = in.y, bottom = H - in.y - in.height;
  // Caps wider than the target shrink together, so they never overlap.
  if (left + right > size.width && left + right > 0) {
    float k = size.width / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > size.height && top + bottom > 0) {
    float k = size.height / (top + bottom);
    top *= k;
    bottom *= k;
  }
  float dxs[4] = {0, left, size.width - right, size.width};
  float dys[4] = {size.height, size.height - top, bottom, 0};  // y up: the picture's top row is at the top
  Color3 c = s.getColor();
  SDL_SetTextureColorMod(tex->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex->texture, opacity);
  SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_BLEND);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      int sx0 = static_cast<int>(std::lround(sxs[col])), sx1 = static_cast<int>(std::lround(sxs[col + 1]));
      int sy0 = static_cast<int>(std::lround(sys[row])), sy1 = static_cast<int>(std::lround(sys[row + 1]));
      if (sx1 <= sx0 || sy1 <= sy0) continue;
      SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
      Rect dst(dxs[col], dys[row + 1], dxs[col + 1] - dxs[col], dys[row] - dys[row + 1]);
      copy(tex->texture, &src, dst, t);
    }
  }
}

void SdlRenderer::drawPlaceholder(Node& n, const std::string& file, const Affine& t, uint8_t opacity) {
  ++stats_.placeholders;
  Size s = n.getContentSize();
  Rect box(0, 0, s.width, s.height);
  if (s.width <= 0 || s.height <= 0) {
    // No size known: a default box placed as the anchor would place a picture of that size.
    Vec2 a = n.getAnchorPoint();
    box = Rect(-a.x * kDefaultBox, -a.y * kDefaultBox, kDefaultBox, kDefaultBox);
  }
  fillRect(box, t, kBoxFill, opacity);
  float bw = std::min({2.f, box.width / 2, box.height / 2});
  fillRect(Rect(box.x, box.y, box.width, bw), t, kBoxBorder, opacity);
  fillRect(Rect(box.x, box.maxY() - bw, box.width, bw), t, kBoxBorder, opacity);
  fillRect(Rect(box.x, box.y, bw, box.height), t, kBoxBorder, opacity);
  fillRect(Rect(box.maxX() - bw, box.y, bw, box.height), t, kBoxBorder, opacity);

  std::string name = file.empty() ? "?" : baseName(file);
  auto it = names_.find(name);
  if (it == names_.end()) {
    TextLook look;
    look.fontSize = kBoxCaptionSize;
    look.hAlign = engine::TextHAlign::Center;
    TTF_Font* f = fonts_ ? fonts_->font(FontLibrary::pixelSize(kBoxCaptionSize)) : nullptr;
    int w = 0, h = 0;
    if (f) TTF_SizeUTF8(f, name.c_str(), &w, &h);
    it = names_.emplace(name, w > 0 ? makeText({name}, look, w, TTF_FontLineSkip(f)) : Texture{}).first;
  }
  const Texture& cap = it->second;
  if (!cap.texture) return;
  // The caption shrinks to fit a narrow box and never grows.
  float k = std::min(1.f, (box.width - 2 * bw) / static_cast<float>(cap.width));
  if (k <= 0) return;
  float w = cap.width * k, h = cap.height * k;
  SDL_SetTextureColorMod(cap.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(cap.texture, opacity);
  // At the bottom edge, so a title centred on a button stays readable.
  float y = box.height >= h + 2 * bw + 2 ? box.y + bw + 1 : box.y + (box.height - h) / 2;
  copy(cap.texture, nullptr, Rect(box.x + (box.width - w) / 2, y, w, h), t);
}

// --- text ---

void SdlRenderer::drawLabel(engine::Label& l, const Affine& t, uint8_t opacity) {
  Size s = l.getContentSize();
  int w = static_cast<int>(std::ceil(s.width)), h = static_cast<int>(std::ceil(s.height));
  if (w <= 0 || h <= 0 || l.getString().empty()) return;
  TextLook look;
  look.fontSize = l.getFontSize();
  look.color = l.getTextColor();
  look.outlineColor = l.getOutlineColor();
  look.outline = l.getOutlineWidth();
  look.hAlign = l.getHAlign();
  look.vAlign = l.getVAlign();
  drawText(textFor(l, l.revision(), std::string(), l.lines(), look, w, h), l.getColor(), opacity, h, t);
}

void SdlRenderer::drawText(const Texture* tex, Color3 c, uint8_t opacity, int boxH, const Affine& t) {
  if (!tex || !tex->texture) return;
  SDL_SetTextureColorMod(tex->texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex->texture, opacity);
  // From the top edge: a box cut to the largest texture keeps its first lines.
  float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
  copy(tex->texture, nullptr, Rect(0, static_cast<float>(boxH) - th, tw, th), t);
}

bool SdlRenderer::drawBMGlyphs(engine::LabelBMFont& l, const engine::BitmapFont& font, const Affine& t,
                               uint8_t opacity) {
  engine::BitmapTextLayout layout = engine::layoutBitmapText(font, l.getString());
  std::vector<const Texture*> pages;
  for (const std::string& p : font.pages) {
    pages.push_back(textures_.get(p));
    if (!pages.back()) return false;  // a page picture is missing: the text is drawn in the system font
  }
  Color3 c = l.getColor();
  for (const Texture* p : pages) {
    SDL_SetTextureColorMod(p->texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(p->texture, opacity);
    SDL_SetTextureBlendMode(p->texture, SDL_BLENDMODE_BLEND);
  }
  for (const engine::PlacedGlyph& g : layout.glyphs) {
    if (g.glyph.page < 0 || static_cast<size_t>(g.glyph.page) >= pages.size()) continue;
    const Rect& r = g.glyph.rect;
    if (r.width <= 0 || r.height <= 0) continue;
    SDL_Rect src{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
    copy(pages[static_cast<size_t>(g.glyph.page)]->texture, &src, Rect(g.origin.x, g.origin.y, r.width, r.height), t);
  }
  return true;
}

void SdlRenderer::drawBMFont(engine::LabelBMFont& l, const Affine& t, uint8_t opacity) {
  if (l.getString().empty()) return;
  std::shared_ptr<const engine::BitmapFont> font = l.getFont();
  if (!font && !l.getFntFile().empty()) font = bmFonts_.get(l.getFntFile());
  if (font && drawBMGlyphs(l, *font, t, opacity)) return;
  // Without the font (or its page picture) the text is drawn in the system
  // font at the size the engine lays bitmap labels out with.
  Size s = l.getContentSize();
  int w = static_cast<int>(std::ceil(s.width)), h = static_cast<int>(std::ceil(s.height));
  if (w <= 0 || h <= 0 || l.getString().empty()) return;
  TextLook look;
  look.fontSize = 30;
  look.hAlign = engine::TextHAlign::Center;
  const Texture* tex = textFor(l, 0, l.getString() + '\n' + l.getFntFile(), {l.getString()}, look, w, h);
  drawText(tex, l.getColor(), opacity, h, t);
}

const Texture* SdlRenderer::textFor(Node& n, uint64_t revision, const std::string& key,
                                    const std::vector<std::string>& lines, const TextLook& look, int boxW, int boxH) {
  // A text box far larger than any screen would take hundreds of megabytes; the part that fits is drawn.
  bool cut = boxW > kMaxTextSide || boxH > kMaxTextSide;
  boxW = std::min(boxW, kMaxTextSide);
  boxH = std::min(boxH, kMaxTextSide);
  std::weak_ptr<Node> owner = n.weak_from_this();
  auto it = texts_.find(&n);
  if (it != texts_.end()) {
    TextEntry& e = it->second;
    // The owner check catches a new node that took the address of a freed one.
    bool same = e.owner.lock().get() == &n || (owner.expired() && e.owner.expired());
    if (same && e.revision == revision && e.key == key && e.tex.width == boxW && e.tex.height == boxH) {
      e.lastFrame = frame_;
      return &e.tex;
    }
    if (e.tex.texture) SDL_DestroyTexture(e.tex.texture);
    texts_.erase(it);
  }
  if (cut)
    util::logWarn(std::string(n.kind()) + " '" + n.getName() + "': text box cut to " + std::to_string(kMaxTextSide) +
                  " points a side");
  TextEntry e;
  e.owner = owner;
  e.key = key;
  e.revision = revision;
  e.tex = makeText(lines, look, boxW, boxH);
  e.lastFrame = frame_;
  if (!e.tex.texture) return nullptr;
  return &texts_.emplace(&n, std::move(e)).first->second.tex;
}

Texture SdlRenderer::makeText(const std::vector<std::string>& lines, const TextLook& look, int boxW, int boxH) {
  TTF_Font* font = fonts_ ? fonts_->font(FontLibrary::pixelSize(look.fontSize)) : nullptr;
  if (!font || boxW <= 0 || boxH <= 0) return {};

  TTF_Font* outlined = look.outline > 0 ? fonts_->font(FontLibrary::pixelSize(look.fontSize), look.outline) : nullptr;
  ++stats_.textRenders;
  SDL_Surface* box = SDL_CreateRGBSurfaceWithFormat(0, boxW, boxH, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!box) return {};
  int pad = outlined ? look.outline * 2 : 0;
  int lineH = TTF_FontLineSkip(font);
  int blockH = lineH * static_cast<int>(lines.size()) + pad;
  int top = 0;
  if (look.vAlign == engine::TextVAlign::Center) top = (boxH - blockH) / 2;
  if (look.vAlign == engine::TextVAlign::Bottom) top = boxH - blockH;
  SDL_Color fg{look.color.r, look.color.g, look.color.b, 255};
  SDL_Color oc{look.outlineColor.r, look.outlineColor.g, look.outlineColor.b, 255};
  const int size = FontLibrary::pixelSize(look.fontSize);
  const int ascent = TTF_FontAscent(font);
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    // Each run in the first font of the chain that has its characters, side by
    // side on the first font's baseline.
    struct Piece {
      SDL_Surface* text = nullptr;
      SDL_Surface* edge = nullptr;
      int lift = 0;  // how much lower this font's top lies than the first font's
    };
    std::vector<Piece> pieces;
    int textW = 0;
    for (const FontLibrary::Run& run : fonts_->runs(lines[i], size)) {
      TTF_Font* f = fonts_->font(size, 0, run.font);
      if (!f) continue;
      Piece p;
      p.text = TTF_RenderUTF8_Blended(f, run.text.c_str(), fg);
      if (!p.text) continue;
      if (outlined) {
        TTF_Font* o = fonts_->font(size, look.outline, run.font);
        if (o) p.edge = TTF_RenderUTF8_Blended(o, run.text.c_str(), oc);
      }
      p.lift = ascent - TTF_FontAscent(f);
      textW += p.text->w;
      pieces.push_back(p);
    }
    if (pieces.empty()) continue;
    int lineW = textW + (outlined ? 2 * look.outline : 0);
    int x = 0;
    if (look.hAlign == engine::TextHAlign::Center) x = (boxW - lineW) / 2;
    if (look.hAlign == engine::TextHAlign::Right) x = boxW - lineW;
    int y = top + static_cast<int>(i) * lineH;
    // The outlines first, then the letters over them. The first layer of a
    // line is copied as it is (blending onto the empty box would darken the
    // soft edges); the pieces after it blend, as they may touch.
    int at = x;
    for (size_t k = 0; k < pieces.size(); ++k) {
      Piece& p = pieces[k];
      SDL_Surface* first = p.edge ? p.edge : p.text;
      SDL_Rect r{at, y + p.lift, first->w, first->h};
      SDL_SetSurfaceBlendMode(first, k == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(first, nullptr, box, &r);
      at += p.text->w;
    }
    at = x;
    for (Piece& p : pieces) {
      if (p.edge) {
        SDL_Rect in{at + look.outline, y + p.lift + look.outline, p.text->w, p.text->h};
        SDL_SetSurfaceBlendMode(p.text, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(p.text, nullptr, box, &in);
        SDL_FreeSurface(p.edge);
      }
      at += p.text->w;
      SDL_FreeSurface(p.text);
    }
  }
  Texture out;
  out.texture = SDL_CreateTextureFromSurface(r_, box);
  out.width = boxW;
  out.height = boxH;
  SDL_FreeSurface(box);
  if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  return out;
}

void SdlRenderer::sweepTexts() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastFrame > kTextKeepFrames) {
      if (it->second.tex.texture) SDL_DestroyTexture(it->second.tex.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace render
