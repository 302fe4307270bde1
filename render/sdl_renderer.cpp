#include "render/sdl_renderer.h"

#include <SDL_image.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/font_metrics.h"
#include "render/pixels.h"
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

// Kept copies not drawn for this many frames are let go, and they never take
// more than this many bytes together (beyond it, pictures are drawn directly).
constexpr uint64_t kCopyKeepFrames = 120;
constexpr size_t kCopyBudget = 32u << 20;

// At most this many opaque rectangles are looked at to leave out what they cover.
constexpr size_t kMaxCovers = 8;

uint8_t mul(unsigned a, unsigned b) { return static_cast<uint8_t>(a * b / 255); }

bool inside(const SDL_Rect& in, const SDL_Rect& out) {
  return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w && in.y + in.h <= out.y + out.h;
}

int64_t area(const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; }

// The pixel size SDL's software renderer gives a rectangle of this size.
int wholePixels(float v) { return std::max(1, static_cast<int>(v)); }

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
  // Its pictures are drawn into the surface by the renderer itself where it can.
  out->textures_.keepPixels(true);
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
  if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r_, &info) == 0) {
    software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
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
  for (auto& [key, c] : copies_) freeTexture(c.tex);
  copies_.clear();
  copyBytes_ = 0;
  textures_.purge();
  bmFonts_.clear();
  for (auto& [n, e] : texts_) freeTexture(e.tex);
  texts_.clear();
  for (auto& [n, t] : names_) freeTexture(t);
  names_.clear();
}

void SdlRenderer::freeTexture(Texture& t) {
  if (t.texture) SDL_DestroyTexture(t.texture);
  if (t.pixels) SDL_FreeSurface(t.pixels);
  t = Texture{};
}

namespace {

// Writes an ARGB8888 picture as an 8-bit RGBA PNG. Frames are saved often
// (every shot of a scripted run): the fastest compression takes about a
// quarter of SDL_image's time for files about a fifth larger (bench
// BM_SaveFramePng); the pixels are the same.
bool writeArgbPng(SDL_Surface* s, const std::string& file, std::string& why) {
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) {
    why = "not an ARGB picture";
    return false;
  }
  std::FILE* out = std::fopen(file.c_str(), "wb");
  if (!out) {
    why = "cannot open the file";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (png && info) {
    std::vector<png_bytep> rows(static_cast<size_t>(s->h));
    if (setjmp(png_jmpbuf(png)) == 0) {
      png_init_io(png, out);
      png_set_compression_level(png, 1);
      png_set_IHDR(png, info, static_cast<png_uint_32>(s->w), static_cast<png_uint_32>(s->h), 8,
                   PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
      png_write_info(png, info);
      // ARGB8888 words are B, G, R, A in memory on a little-endian machine.
      if (SDL_BYTEORDER == SDL_LIL_ENDIAN)
        png_set_bgr(png);
      else
        png_set_swap_alpha(png);
      for (int y = 0; y < s->h; ++y) rows[static_cast<size_t>(y)] = static_cast<png_bytep>(s->pixels) + y * s->pitch;
      png_write_image(png, rows.data());
      png_write_end(png, nullptr);
      ok = true;
    } else {
      why = "the PNG writer failed";
    }
  } else {
    why = "no PNG writer";
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  if (std::fclose(out) != 0 && ok) {
    why = "cannot finish the file";
    ok = false;
  }
  if (!ok) std::remove(file.c_str());
  return ok;
}

}  // namespace

bool SdlRenderer::savePng(const std::string& file) const {
  bool ok = false;
  std::string why;
  if (surface_) {
    ok = writeArgbPng(surface_, file, why);
  } else {
    int w = outputWidth(), h = outputHeight();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (s && SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0)
      ok = writeArgbPng(s, file, why);
    else
      why = std::string("cannot read the frame back: ") + SDL_GetError();
    if (s) SDL_FreeSurface(s);
  }
  if (!ok) util::logWarn("cannot write " + file + ": " + why);
  return ok;
}

// --- the frame ---

void SdlRenderer::draw(Node& root) {
  drawFrame(root);
  endFrame();
}

bool SdlRenderer::drawAndSavePng(Node& root, const std::string& file) {
  drawFrame(root);
  bool ok = savePng(file);
  endFrame();
  return ok;
}

void SdlRenderer::drawFrame(Node& root) {
  ++frame_;
  ++stats_.frames;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r_, &sx, &sy);
  keepCopies_ = software_ && targets_ && sx == 1 && sy == 1;
  ops_.clear();
  clips_.clear();
  clipRects_.clear();
  drawNode(root, Affine{}, 255);
  bool clear = leaveOutCovered();
  drawOps(clear);
}

void SdlRenderer::endFrame() {
  SDL_RenderPresent(r_);
  if (frame_ % 60 == 0) {
    sweepTexts();
    sweepCopies();
  }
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
      if (!SDL_IntersectRect(&r, &clipRects_[static_cast<size_t>(clips_.back())], &both)) both = SDL_Rect{0, 0, 0, 0};
      r = both;
    }
    if (r.w <= 0 || r.h <= 0) return;  // wholly clipped away
    clipRects_.push_back(r);
    clips_.push_back(static_cast<int>(clipRects_.size() - 1));
    clipped = true;
  }

  // Children behind the node (negative z) first, then the node, then the rest.
  const auto& kids = n.getChildren();
  size_t i = 0;
  for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) drawNode(*kids[i], t, childOpacity);
  drawSelf(n, t, opacity);
  for (; i < kids.size(); ++i) drawNode(*kids[i], t, childOpacity);

  if (clipped) clips_.pop_back();
}

void SdlRenderer::drawSelf(Node& n, const Affine& t, uint8_t opacity) {
  if (opacity == 0) return;
  drawing_ = &n;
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
bool SdlRenderer::place(Rect local, const Affine& t, bool flipX, Op& op) const {
  if (local.width <= 0 || local.height <= 0) return false;
  float sx = std::hypot(t.a, t.b);
  if (sx <= 1e-6f) return false;
  float det = t.a * t.d - t.b * t.c;
  float sy = det / sx;
  bool flipY = false;
  if (sy < 0) {
    sy = -sy;
    flipY = true;
  }
  if (sy <= 1e-6f) return false;
  Vec2 c = t.apply({local.x + local.width / 2, local.y + local.height / 2});
  float w = local.width * sx, h = local.height * sy;
  op.dst = SDL_FRect{c.x - w / 2, design_.height - c.y - h / 2, w, h};
  op.angle = -std::atan2(t.b, t.a) * 180.0 / M_PI;
  if (std::fabs(op.angle) < 1e-4) op.angle = 0;
  op.flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  return true;
}

bool SdlRenderer::clipOp(Op& op) {
  // The pixels it may touch: its rectangle, or the box around it turned.
  const SDL_FRect& d = op.dst;
  float hw = d.w / 2, hh = d.h / 2;
  if (op.angle != 0) {
    double rad = op.angle * M_PI / 180.0;
    float cs = static_cast<float>(std::fabs(std::cos(rad))), sn = static_cast<float>(std::fabs(std::sin(rad)));
    float ew = hw * cs + hh * sn, eh = hw * sn + hh * cs;
    hw = ew;
    hh = eh;
  }
  float cx = d.x + d.w / 2, cy = d.y + d.h / 2;
  int x0 = static_cast<int>(std::floor(cx - hw)) - 1, y0 = static_cast<int>(std::floor(cy - hh)) - 1;
  int x1 = static_cast<int>(std::ceil(cx + hw)) + 1, y1 = static_cast<int>(std::ceil(cy + hh)) + 1;
  SDL_Rect b{x0, y0, x1 - x0, y1 - y0};
  SDL_Rect limit = op.clip >= 0 ? clipRects_[static_cast<size_t>(op.clip)]
                                : SDL_Rect{0, 0, static_cast<int>(std::lround(design_.width)),
                                           static_cast<int>(std::lround(design_.height))};
  if (SDL_IntersectRect(&b, &limit, &op.bounds)) return true;
  ++stats_.outside;
  return false;
}

void SdlRenderer::copy(const Texture& tex, const SDL_Rect* src, Rect local, const Affine& t, Color3 c,
                       uint8_t opacity, SDL_BlendMode blend, bool flipX) {
  if (!tex.texture) return;
  Op op;
  op.node = drawing_;
  if (!place(local, t, flipX, op)) return;
  op.tex = tex.texture;
  op.pixels = tex.pixels;
  if (src) op.src = *src;
  op.srcW = src ? src->w : tex.width;
  op.srcH = src ? src->h : tex.height;
  op.color = c;
  op.alpha = opacity;
  op.blend = blend;
  op.clip = clips_.empty() ? -1 : clips_.back();
  op.opaque = tex.opaque && opacity == 255 && blend == SDL_BLENDMODE_NONE;
  if (!clipOp(op)) return;

  // On a software target SDL scales and turns on the CPU, every frame: a
  // picture drawn the same way in frame after frame is drawn from a copy made
  // at that size and angle once, with one plain copy a frame.
  bool turned = op.angle != 0 || op.flip != SDL_FLIP_NONE;
  int w = wholePixels(op.dst.w), h = wholePixels(op.dst.h);
  bool scaledCopy = w != op.srcW || h != op.srcH;
  if (keepCopies_ && (turned || scaledCopy)) {
    long angle = std::lround(op.angle * 100);
    CopyKey key{tex.texture, {0, op.src.x, op.src.y, op.src.w, op.src.h, w, h, static_cast<int>(angle), op.flip}};
    int bw = w, bh = h;
    if (turned && angle != 0) {
      double rad = static_cast<double>(angle) / 100 * M_PI / 180.0;
      double cs = std::fabs(std::cos(rad)), sn = std::fabs(std::sin(rad));
      // A margin of the same parity as the size keeps the picture on whole pixels in the copy.
      bw = static_cast<int>(std::ceil(w * cs + h * sn)) + 2;
      bh = static_cast<int>(std::ceil(w * sn + h * cs)) + 2;
      bw += (bw - w) % 2;
      bh += (bh - h) % 2;
    }
    const Texture* kept = keptCopy(key, bw, bh, [&](SDL_Texture* target) {
      SDL_SetTextureColorMod(tex.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex.texture, 255);
      SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_NONE);
      SDL_FRect at{(bw - w) / 2.f, (bh - h) / 2.f, static_cast<float>(w), static_cast<float>(h)};
      SDL_RenderCopyExF(r_, tex.texture, src, &at, static_cast<double>(angle) / 100, nullptr,
                        static_cast<SDL_RendererFlip>(op.flip));
      (void)target;
    });
    if (kept) {
      float cx = op.dst.x + op.dst.w / 2, cy = op.dst.y + op.dst.h / 2;
      op.tex = kept->texture;
      op.pixels = kept->pixels;
      op.src = SDL_Rect{};
      op.srcW = bw;
      op.srcH = bh;
      // On whole pixels, so that SDL copies it pixel for pixel.
      float x = turned && angle != 0 ? cx - bw / 2.f : op.dst.x, y = turned && angle != 0 ? cy - bh / 2.f : op.dst.y;
      op.dst = SDL_FRect{std::floor(x), std::floor(y), static_cast<float>(bw), static_cast<float>(bh)};
      op.angle = 0;
      op.flip = SDL_FLIP_NONE;
      // A turned copy has see-through corners.
      if (turned && angle != 0 && op.blend == SDL_BLENDMODE_NONE) op.blend = SDL_BLENDMODE_BLEND;
      op.opaque = op.opaque && !(turned && angle != 0);
      ++stats_.fromCopies;
      if (!clipOp(op)) return;
    }
  }
  ops_.push_back(op);
}

const Texture* SdlRenderer::keptCopy(const CopyKey& key, int w, int h,
                                     const std::function<void(SDL_Texture*)>& paint) {
  auto [it, fresh] = copies_.try_emplace(key);
  KeptCopy& c = it->second;
  uint64_t seen = c.lastFrame;
  c.lastFrame = frame_;
  if (c.tex.texture) return &c.tex;
  // Drawn for the first time, or only in this frame so far: it may not repeat.
  if (fresh || seen == frame_) return nullptr;
  size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  if (w > kMaxTextSide || h > kMaxTextSide || copyBytes_ + (surface_ ? 2 * bytes : bytes) > kCopyBudget) return nullptr;
  SDL_Texture* target = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return nullptr;
  SDL_Texture* previous = SDL_GetRenderTarget(r_);
  if (SDL_SetRenderTarget(r_, target) != 0) {
    SDL_DestroyTexture(target);
    return nullptr;
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
  paint(target);
  SDL_Surface* pixels = nullptr;
  if (surface_) {
    // Kept beside it, so that the copy is drawn into the picture directly.
    pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (pixels && SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels, pixels->pitch) != 0) {
      SDL_FreeSurface(pixels);
      pixels = nullptr;
    }
  }
  SDL_SetRenderTarget(r_, previous);
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_BLEND);
  c.tex = Texture{target, w, h, false, pixels};
  c.bytes = pixels ? bytes * 2 : bytes;
  copyBytes_ += bytes;
  ++stats_.copiesMade;
  return &c.tex;
}

bool SdlRenderer::CopyKey::operator==(const CopyKey& o) const {
  return tex == o.tex && std::equal(std::begin(v), std::end(v), std::begin(o.v));
}

size_t SdlRenderer::CopyKeyHash::operator()(const CopyKey& k) const {
  size_t h = std::hash<const void*>()(k.tex);
  for (int x : k.v) h = h * 1000003u ^ static_cast<size_t>(static_cast<unsigned>(x));
  return h;
}

size_t SdlRenderer::keptCopies() const {
  size_t n = 0;
  for (const auto& [key, c] : copies_) n += c.tex.texture ? 1 : 0;
  return n;
}

void SdlRenderer::forgetCopiesOf(const SDL_Texture* tex) {
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (it->first.tex == tex) {
      freeTexture(it->second.tex);
      copyBytes_ -= it->second.bytes;
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::release(Texture& t) {
  if (t.texture) forgetCopiesOf(t.texture);
  freeTexture(t);
}

void SdlRenderer::sweepCopies() {
  for (auto it = copies_.begin(); it != copies_.end();) {
    if (frame_ - it->second.lastFrame > kCopyKeepFrames) {
      freeTexture(it->second.tex);
      copyBytes_ -= it->second.bytes;
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

// Walks the ops from the front: an op wholly inside an opaque rectangle drawn
// after it cannot show. A few of the largest such rectangles are kept.
bool SdlRenderer::leaveOutCovered() {
  drawn_.assign(ops_.size(), 1);
  SDL_Rect covers[kMaxCovers];
  size_t n = 0;
  const SDL_Rect whole{0, 0, static_cast<int>(std::lround(design_.width)), static_cast<int>(std::lround(design_.height))};
  bool wholeCovered = false;
  for (size_t i = ops_.size(); i-- > 0;) {
    const Op& op = ops_[i];
    if (wholeCovered) {
      drawn_[i] = 0;
      ++stats_.covered;
      continue;
    }
    bool hidden = false;
    for (size_t k = 0; k < n && !hidden; ++k) hidden = inside(op.bounds, covers[k]);
    if (hidden) {
      drawn_[i] = 0;
      ++stats_.covered;
      continue;
    }
    if (!op.opaque || op.angle != 0) continue;
    // The pixels it surely paints: whole pixels inside dst, within its clip.
    int x0 = static_cast<int>(std::ceil(op.dst.x)), y0 = static_cast<int>(std::ceil(op.dst.y));
    int x1 = static_cast<int>(std::floor(op.dst.x + op.dst.w)), y1 = static_cast<int>(std::floor(op.dst.y + op.dst.h));
    SDL_Rect paints{x0, y0, x1 - x0, y1 - y0};
    SDL_Rect limit = op.clip >= 0 ? clipRects_[static_cast<size_t>(op.clip)] : whole;
    SDL_Rect c;
    if (paints.w <= 0 || paints.h <= 0 || !SDL_IntersectRect(&paints, &limit, &c)) continue;
    if (inside(whole, c)) wholeCovered = true;
    if (n < kMaxCovers) {
      covers[n++] = c;
    } else {
      size_t smallest = 0;
      for (size_t k = 1; k < n; ++k)
        if (area(covers[k]) < area(covers[smallest])) smallest = k;
      if (area(c) > area(covers[smallest])) covers[smallest] = c;
    }
  }
  return !wholeCovered;
}

void SdlRenderer::drawOps(bool clear) {
  // The offscreen picture is drawn into directly where the renderer can do
  // it itself (plain-size copies and fills, blended or not); SDL draws the
  // rest. SDL queues its draws, so they are carried out before the next own one.
  const bool own = surface_ && keepCopies_ && SDL_MUSTLOCK(surface_) == SDL_FALSE;
  const SDL_Rect whole{0, 0, surface_ ? surface_->w : 0, surface_ ? surface_->h : 0};
  bool queued = false;
  auto ownDraw = [&] {
    if (queued) SDL_RenderFlush(r_);
    queued = false;
  };
  SDL_RenderSetClipRect(r_, nullptr);
  if (own) SDL_RenderFlush(r_);
  if (clear) {
    if (own) {
      SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0, 0, 0, 255));
    } else {
      SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
      SDL_RenderClear(r_);
    }
  }
  int clip = -1;
  const Node* last = nullptr;
  for (size_t i = 0; i < ops_.size(); ++i) {
    if (!drawn_[i]) continue;
    const Op& op = ops_[i];
    ++stats_.drawCalls;
    // A node's ops are made one after another.
    if (op.node != last) ++stats_.nodesDrawn;
    last = op.node;
    if (own && op.angle == 0 && op.flip == SDL_FLIP_NONE) {
      // Where SDL's software renderer puts a rectangle, within the clip.
      SDL_Rect limit = op.clip >= 0 ? clipRects_[static_cast<size_t>(op.clip)] : whole, at;
      if (!SDL_IntersectRect(&limit, &whole, &limit)) continue;
      if (!op.tex && (op.blend == SDL_BLENDMODE_NONE || op.blend == SDL_BLENDMODE_BLEND)) {
        SDL_Rect r{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), wholePixels(op.dst.w), wholePixels(op.dst.h)};
        if (!SDL_IntersectRect(&r, &limit, &at)) continue;
        ownDraw();
        ++stats_.ownDraws;
        if (op.blend == SDL_BLENDMODE_NONE)
          SDL_FillRect(surface_, &at, SDL_MapRGBA(surface_->format, op.color.r, op.color.g, op.color.b, op.alpha));
        else
          blendFill(surface_, at, op.color, op.alpha);
        continue;
      }
      bool plainSize = wholePixels(op.dst.w) == op.srcW && wholePixels(op.dst.h) == op.srcH;
      bool plainLook = op.blend == SDL_BLENDMODE_BLEND ||
                       (op.blend == SDL_BLENDMODE_NONE && op.alpha == 255 && op.color == Color3{255, 255, 255});
      if (op.tex && op.pixels && plainSize && plainLook) {
        SDL_Rect from = op.src.w > 0 ? op.src : SDL_Rect{0, 0, op.pixels->w, op.pixels->h};
        SDL_Rect r{static_cast<int>(op.dst.x), static_cast<int>(op.dst.y), from.w, from.h};
        if (!SDL_IntersectRect(&r, &limit, &at)) continue;
        from.x += at.x - r.x;
        from.y += at.y - r.y;
        from.w = at.w;
        from.h = at.h;
        if (from.x < 0 || from.y < 0 || from.x + from.w > op.pixels->w || from.y + from.h > op.pixels->h) continue;
        ownDraw();
        ++stats_.ownDraws;
        if (op.blend == SDL_BLENDMODE_NONE)
          copyPixels(op.pixels, from, surface_, at.x, at.y);
        else
          blendPixels(op.pixels, from, surface_, at.x, at.y, op.color, op.alpha);
        continue;
      }
    }
    if (op.clip != clip) {
      clip = op.clip;
      SDL_RenderSetClipRect(r_, clip >= 0 ? &clipRects_[static_cast<size_t>(clip)] : nullptr);
    }
    queued = true;
    if (!op.tex) {
      SDL_SetRenderDrawBlendMode(r_, op.blend);
      SDL_SetRenderDrawColor(r_, op.color.r, op.color.g, op.color.b, op.alpha);
      SDL_RenderFillRectF(r_, &op.dst);
      continue;
    }
    SDL_SetTextureColorMod(op.tex, op.color.r, op.color.g, op.color.b);
    SDL_SetTextureAlphaMod(op.tex, op.alpha);
    SDL_SetTextureBlendMode(op.tex, op.blend);
    const SDL_Rect* src = op.src.w > 0 ? &op.src : nullptr;
    if (wholePixels(op.dst.w) != op.srcW || wholePixels(op.dst.h) != op.srcH) ++stats_.scaled;
    if (op.angle == 0 && op.flip == SDL_FLIP_NONE) {
      SDL_RenderCopyF(r_, op.tex, src, &op.dst);
    } else {
      ++stats_.rotated;
      SDL_RenderCopyExF(r_, op.tex, src, &op.dst, op.angle, nullptr, static_cast<SDL_RendererFlip>(op.flip));
    }
  }
  SDL_RenderSetClipRect(r_, nullptr);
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
    Op op;
    op.node = drawing_;
    op.dst = SDL_FRect{x0, design_.height - y1, x1 - x0, y1 - y0};
    op.color = c;
    op.alpha = opacity;
    // An opaque fill needs no blending (much cheaper in the software renderer).
    op.blend = opacity == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    op.opaque = opacity == 255;
    op.clip = clips_.empty() ? -1 : clips_.back();
    if (clipOp(op)) ops_.push_back(op);
    return;
  }
  if (!white_) return;
  copy(Texture{white_, 1, 1, false}, nullptr, local, t, c, opacity, SDL_BLENDMODE_BLEND);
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
  // An opaque picture drawn fully opaque needs no blending (a full-screen background
  // blended costs several milliseconds a frame in the software renderer).
  SDL_BlendMode mode = s.getBlendMode() == engine::BlendMode::Additive ? additive_
                       : tex->opaque && opacity == 255         ? SDL_BLENDMODE_NONE
                                                               : SDL_BLENDMODE_BLEND;
  copy(*tex, &src, Rect(0, 0, size.width, size.height), t, s.getColor(), opacity, mode, s.isFlippedX());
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
  auto pieces = [&](auto&& each) {
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 3; ++col) {
        int sx0 = static_cast<int>(std::lround(sxs[col])), sx1 = static_cast<int>(std::lround(sxs[col + 1]));
        int sy0 = static_cast<int>(std::lround(sys[row])), sy1 = static_cast<int>(std::lround(sys[row + 1]));
        if (sx1 <= sx0 || sy1 <= sy0) continue;
        SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
        each(src, Rect(dxs[col], dys[row + 1], dxs[col + 1] - dxs[col], dys[row] - dys[row + 1]));
      }
    }
  };

  // Nine copies a frame are one, from the panel made whole at its size, while
  // it keeps that size (a software target, unturned: what SDL does on the CPU).
  Op whole;
  whole.clip = clips_.empty() ? -1 : clips_.back();
  if (!place(Rect(0, 0, size.width, size.height), t, false, whole) || !clipOp(whole)) return;
  if (keepCopies_ && whole.angle == 0 && whole.flip == SDL_FLIP_NONE) {
    int w = wholePixels(whole.dst.w), h = wholePixels(whole.dst.h);
    float kx = w / size.width, ky = h / size.height;
    CopyKey key{tex->texture,
                {1, static_cast<int>(sxs[1] * 8), static_cast<int>(sxs[2] * 8), static_cast<int>(sys[1] * 8),
                 static_cast<int>(sys[2] * 8), w, h, static_cast<int>(left * 8), static_cast<int>(right * 8),
                 static_cast<int>(top * 8), static_cast<int>(bottom * 8), 0, 0}};
    const Texture* kept = keptCopy(key, w, h, [&](SDL_Texture*) {
      SDL_SetTextureColorMod(tex->texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(tex->texture, 255);
      SDL_SetTextureBlendMode(tex->texture, SDL_BLENDMODE_NONE);
      pieces([&](const SDL_Rect& src, const Rect& d) {
        // Node space is y up; the copy's rows go down from its top.
        SDL_FRect at{d.x * kx, (size.height - d.maxY()) * ky, d.width * kx, d.height * ky};
        SDL_RenderCopyF(r_, tex->texture, &src, &at);
      });
    });
    if (kept) {
      ++stats_.fromCopies;
      copy(*kept, nullptr, Rect(0, 0, size.width, size.height), t, c, opacity, SDL_BLENDMODE_BLEND);
      return;
    }
  }
  pieces([&](const SDL_Rect& src, const Rect& d) { copy(*tex, &src, d, t, c, opacity, SDL_BLENDMODE_BLEND); });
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
  // At the bottom edge, so a title centred on a button stays readable.
  float y = box.height >= h + 2 * bw + 2 ? box.y + bw + 1 : box.y + (box.height - h) / 2;
  copy(cap, nullptr, Rect(box.x + (box.width - w) / 2, y, w, h), t, {255, 255, 255}, opacity, SDL_BLENDMODE_BLEND);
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
  // From the top edge: a box cut to the largest texture keeps its first lines.
  float tw = static_cast<float>(tex->width), th = static_cast<float>(tex->height);
  copy(*tex, nullptr, Rect(0, static_cast<float>(boxH) - th, tw, th), t, c, opacity, SDL_BLENDMODE_BLEND);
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
  for (const engine::PlacedGlyph& g : layout.glyphs) {
    if (g.glyph.page < 0 || static_cast<size_t>(g.glyph.page) >= pages.size()) continue;
    const Rect& r = g.glyph.rect;
    if (r.width <= 0 || r.height <= 0) continue;
    SDL_Rect src{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width), static_cast<int>(r.height)};
    copy(*pages[static_cast<size_t>(g.glyph.page)], &src, Rect(g.origin.x, g.origin.y, r.width, r.height), t, c,
         opacity, SDL_BLENDMODE_BLEND);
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
    release(e.tex);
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
  // An offscreen renderer draws the text into its picture itself.
  if (surface_ && out.texture)
    out.pixels = box;
  else
    SDL_FreeSurface(box);
  if (out.texture) SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  return out;
}

void SdlRenderer::sweepTexts() {
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastFrame > kTextKeepFrames) {
      release(it->second.tex);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace render
