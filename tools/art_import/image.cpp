/*
 * Loads picture files as 8-bit RGBA with colour not premultiplied, changes them in memory and
 * writes them as PNG or JPEG. Scaling goes through resize, which fit, cover and the two nine-slice
 * builders use for their sizes. Two ways of drawing exist: blit blends by alpha, while put
 * overwrites, which the nine-slice builders need. Some operations return a new Image, others
 * (hueShift, tint, rim, fade and the like) change the one passed in. The file functions return
 * false on failure and give the reason in `why`.
 */
#include "tools/art_import/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace art {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Rounds and then limits, so a filter overshoot such as 263 or -4 becomes 255 or 0 instead of
// wrapping around in the cast.
uint8_t clamp8(double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The caller owns the surface and must free it; null means SDL could not create it. Rows are
// copied one by one because the surface's pitch may be larger than w * 4.
SDL_Surface* toSurface(const Image& img) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w, img.h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  for (int y = 0; y < img.h; ++y)
    std::copy_n(img.at(0, y), static_cast<size_t>(img.w) * 4, static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
  return s;
}

// Weights of the source pixels that make each output pixel along one axis.
struct Taps {
  std::vector<int> first;      // first source index per output index
  std::vector<int> count;      // number of taps per output index
  std::vector<double> weight;  // count[i] weights per output index, at offset[i]
  // Where each output index's run starts in `weight`. Runs differ in length because taps are cut
  // off at the picture's edges.
  std::vector<size_t> offset;
};

// The three-lobed Lanczos kernel, sinc(x) * sinc(x / 3). The early return near zero avoids
// dividing 0 by 0.
double lanczos3(double x) {
  x = std::fabs(x);
  if (x < 1e-9) return 1;
  if (x >= 3) return 0;
  double px = kPi * x;
  return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

// Builds the filter for one axis; both sizes must be positive, which resize checks first. Example,
// 8 pixels to 4: scale is 0.5, widen 2 and support 6, so output 1 has its centre at 2.5 and would
// reach from -3 to 8, cut to sources 0 to 7.
Taps taps(int src, int dst) {
  Taps t;
  double scale = static_cast<double>(dst) / src;
  double widen = scale < 1 ? 1 / scale : 1;  // shrinking: the filter covers more source pixels
  double support = 3 * widen;
  for (int i = 0; i < dst; ++i) {
    // Maps pixel centres, not corners: without the two halves the picture would drift sideways
    // when scaled.
    double centre = (i + 0.5) / scale - 0.5;
    int lo = static_cast<int>(std::floor(centre - support)) + 1;
    int hi = static_cast<int>(std::ceil(centre + support)) - 1;
    lo = std::max(lo, 0);
    hi = std::min(hi, src - 1);
    // Falls back to the nearest source pixel, so every output index has at least one tap.
    if (hi < lo) hi = lo = std::clamp(static_cast<int>(std::lround(centre)), 0, src - 1);
    t.first.push_back(lo);
    t.count.push_back(hi - lo + 1);
    t.offset.push_back(t.weight.size());
    double sum = 0;
    for (int j = lo; j <= hi; ++j) {
      double w = lanczos3((j - centre) / widen);
      t.weight.push_back(w);
      sum += w;
    }
    if (std::fabs(sum) < 1e-12) sum = 1;
    // Makes the weights of one output pixel add up to 1, so a flat colour keeps its value even at
    // the edges, where some taps are missing.
    for (int j = 0; j < hi - lo + 1; ++j) t.weight[t.offset.back() + static_cast<size_t>(j)] /= sum;
  }
  return t;
}

}  // namespace

// Leaves `out` as it was when it fails.
bool loadImage(const std::string& file, Image& out, std::string& why) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) {
    why = std::string("cannot read ") + file + ": " + IMG_GetError();
    return false;
  }
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the check below, so a failed conversion does not leak it.
  SDL_FreeSurface(s);
  if (!c) {
    why = std::string("cannot convert ") + file + ": " + SDL_GetError();
    return false;
  }
  out = Image(c->w, c->h);
  for (int y = 0; y < c->h; ++y)
    std::copy_n(static_cast<uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch, static_cast<size_t>(c->w) * 4,
                out.at(0, y));
  SDL_FreeSurface(c);
  return true;
}

bool savePng(const Image& img, const std::string& file, std::string& why) {
  // A picture with no transparent pixel is written without alpha, so the client can draw it
  // without blending.
  bool opaque = true;
  // Every fourth byte is an alpha; a single one below 255 ends the loop and keeps the alpha
  // channel.
  for (size_t i = 3; i < img.px.size() && opaque; i += 4) opaque = img.px[i] == 255;
  SDL_Surface* s = toSurface(img);
  if (s && opaque) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(s);
    // A failed conversion leaves s null here, so the one check below covers both failures.
    s = rgb;
  }
  if (!s) {
    why = SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(s, file.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) why = std::string("cannot write ") + file + ": " + IMG_GetError();
  return rc == 0;
}

bool saveJpeg(const Image& img, const std::string& file, int quality, std::string& why) {
  // A JPEG has no alpha: what is transparent comes out black.
  Image flat = img;
  for (size_t i = 0; i < flat.px.size(); i += 4) {
    double a = flat.px[i + 3] / 255.0;
    // Partly transparent pixels darken in proportion: 200 at alpha 128 becomes 100.
    for (int c = 0; c < 3; ++c) flat.px[i + c] = clamp8(flat.px[i + c] * a);
    flat.px[i + 3] = 255;
  }
  SDL_Surface* s = toSurface(flat);
  if (!s) {
    why = SDL_GetError();
    return false;
  }
  int rc = IMG_SaveJPG(s, file.c_str(), quality);
  SDL_FreeSurface(s);
  if (rc != 0) why = std::string("cannot write ") + file + ": " + IMG_GetError();
  return rc == 0;
}

// Stretches to exactly w by h without keeping the shape. An empty source or a size of zero or less
// gives a picture holding nothing of the source; an unchanged size gives a plain copy, with no
// filtering loss.
Image resize(const Image& src, int w, int h) {
  if (src.empty() || w <= 0 || h <= 0) return Image(std::max(w, 0), std::max(h, 0));
  if (w == src.w && h == src.h) return src;
  // Premultiplied floats, horizontal pass then vertical pass.
  std::vector<float> pre(src.px.size());
  for (size_t i = 0; i < src.px.size(); i += 4) {
    // Colour is weighted by alpha before filtering, otherwise the hidden colour of transparent
    // pixels would bleed into the visible edges.
    float a = src.px[i + 3] / 255.0f;
    pre[i] = src.px[i] * a;
    pre[i + 1] = src.px[i + 1] * a;
    pre[i + 2] = src.px[i + 2] * a;
    pre[i + 3] = src.px[i + 3];
  }
  Taps tx = taps(src.w, w), ty = taps(src.h, h);
  // Already as wide as the result but still as high as the source; the second pass combines its
  // rows.
  std::vector<float> mid(static_cast<size_t>(w) * src.h * 4);
  for (int y = 0; y < src.h; ++y) {
    const float* row = &pre[static_cast<size_t>(y) * src.w * 4];
    float* out = &mid[static_cast<size_t>(y) * w * 4];
    for (int x = 0; x < w; ++x) {
      double acc[4] = {0, 0, 0, 0};
      const double* wt = &tx.weight[tx.offset[x]];
      for (int k = 0; k < tx.count[x]; ++k) {
        const float* p = row + static_cast<size_t>(tx.first[x] + k) * 4;
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * wt[k];
      }
      for (int c = 0; c < 4; ++c) out[x * 4 + c] = static_cast<float>(acc[c]);
    }
  }
  Image dst(w, h);
  for (int y = 0; y < h; ++y) {
    const double* wt = &ty.weight[ty.offset[y]];
    for (int x = 0; x < w; ++x) {
      double acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < ty.count[y]; ++k) {
        const float* p = &mid[(static_cast<size_t>(ty.first[y] + k) * w + x) * 4];
        for (int c = 0; c < 4; ++c) acc[c] += p[c] * wt[k];
      }
      uint8_t* o = dst.at(x, y);
      // The kernel's negative lobes can push the sum outside 0..255, so alpha is limited before it
      // is used as a divisor.
      double a = std::clamp(acc[3], 0.0, 255.0);
      o[3] = clamp8(a);
      // Undoes the weighting by alpha: a sum of 50 at alpha 127.5 gives 100. With almost no alpha
      // the division would only magnify noise, so the colour becomes 0.
      for (int c = 0; c < 3; ++c) o[c] = a > 0.5 ? clamp8(acc[c] / (a / 255.0)) : 0;
    }
  }
  return dst;
}

// The rectangle is forced into the source, so the result can be smaller than asked: x 90 and w 20
// on a width of 100 give 10 columns. A negative x moves to 0 without shortening w. The position
// must be limited first, since the size limits depend on it.
Image crop(const Image& src, int x, int y, int w, int h) {
  x = std::clamp(x, 0, src.w);
  y = std::clamp(y, 0, src.h);
  w = std::clamp(w, 0, src.w - x);
  h = std::clamp(h, 0, src.h - y);
  Image out(w, h);
  for (int r = 0; r < h; ++r) std::copy_n(src.at(x, y + r), static_cast<size_t>(w) * 4, out.at(0, r));
  return out;
}

Image fit(const Image& src, int w, int h) {
  Image canvas(w, h);
  if (src.empty()) return canvas;
  // The smaller ratio keeps the whole picture inside: 200x100 into 64x64 scales by 0.32 to 64x32
  // and lands at y 16.
  double s = std::min(static_cast<double>(w) / src.w, static_cast<double>(h) / src.h);
  // A very thin picture keeps at least one pixel: a height of 2 scaled by 0.05 would otherwise
  // round to 0.
  int sw = std::max(1, static_cast<int>(std::lround(src.w * s)));
  int sh = std::max(1, static_cast<int>(std::lround(src.h * s)));
  // The limit to w and h matters because the rows below are copied into the canvas without
  // clipping.
  Image scaled = resize(src, std::min(sw, w), std::min(sh, h));
  int ox = (w - scaled.w) / 2, oy = (h - scaled.h) / 2;
  for (int r = 0; r < scaled.h; ++r) std::copy_n(scaled.at(0, r), static_cast<size_t>(scaled.w) * 4, canvas.at(ox, oy + r));
  return canvas;
}

Image cover(const Image& src, int w, int h, double fx, double fy) {
  if (src.empty()) return Image(w, h);
  // The larger ratio leaves no gap: for 200x100 onto 50x50 it is 0.5, so a 100x100 part is cut,
  // and fx 0.5 starts it at x 50. An fx of 0 keeps the left end, 1 the right.
  double s = std::max(static_cast<double>(w) / src.w, static_cast<double>(h) / src.h);
  // Cut the source first, so only the kept part is resampled.
  int cw = std::min(src.w, static_cast<int>(std::lround(w / s)));
  int ch = std::min(src.h, static_cast<int>(std::lround(h / s)));
  int cx = static_cast<int>(std::lround((src.w - cw) * std::clamp(fx, 0.0, 1.0)));
  int cy = static_cast<int>(std::lround((src.h - ch) * std::clamp(fy, 0.0, 1.0)));
  return resize(crop(src, cx, cy, cw, ch), w, h);
}

Image mirror(const Image& src) {
  Image out(src.w, src.h);
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x) std::copy_n(src.at(src.w - 1 - x, y), 4, out.at(x, y));
  return out;
}

Image trim(const Image& src) {
  // The box starts inside out, so the first visible pixel sets all four sides, and x1 stays -1
  // when there is none. Alpha of 8 or less does not count as visible, so a faint haze does not
  // widen the box.
  int x0 = src.w, y0 = src.h, x1 = -1, y1 = -1;
  for (int y = 0; y < src.h; ++y)
    for (int x = 0; x < src.w; ++x)
      if (src.at(x, y)[3] > 8) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  // A picture with nothing visible comes back whole rather than empty.
  if (x1 < 0) return src;
  return crop(src, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void hueShift(Image& img, double degrees) {
  // A rotation about the grey axis in YIQ space: brightness stays, hue turns
  // (in the colour wheel's sense: red, then yellow and green).
  double a = -degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  for (size_t i = 0; i < img.px.size(); i += 4) {
    double r = img.px[i], g = img.px[i + 1], b = img.px[i + 2];
    double y = 0.299 * r + 0.587 * g + 0.114 * b;
    // The two colour axes, turned together as a vector below. Both are 0 for a grey, which
    // therefore does not change.
    double ii = 0.596 * r - 0.274 * g - 0.322 * b;
    double q = 0.211 * r - 0.523 * g + 0.312 * b;
    double i2 = ii * c - q * s, q2 = ii * s + q * c;
    // Strong colours can leave 0..255 after the turn and are cut there, which may shift their
    // brightness a little. Alpha is not touched.
    img.px[i] = clamp8(y + 0.956 * i2 + 0.621 * q2);
    img.px[i + 1] = clamp8(y - 0.272 * i2 - 0.647 * q2);
    img.px[i + 2] = clamp8(y - 1.106 * i2 + 1.703 * q2);
  }
}

void brighten(Image& img, double f) {
  for (size_t i = 0; i < img.px.size(); i += 4)
    for (int c = 0; c < 3; ++c) img.px[i + c] = clamp8(img.px[i + c] * f);
}

void tint(Image& img, Rgba col, double amount) {
  amount = std::clamp(amount, 0.0, 1.0);
  for (size_t i = 0; i < img.px.size(); i += 4) {
    double y = (0.299 * img.px[i] + 0.587 * img.px[i + 1] + 0.114 * img.px[i + 2]) / 255.0;
    // At its own brightness: dark stays dark, light takes the colour.
    double target[3] = {std::min(255.0, col.r * y * 1.6), std::min(255.0, col.g * y * 1.6), std::min(255.0, col.b * y * 1.6)};
    // Grey 128 tinted by 0.5 towards a channel of 255: the target is 204.8, the mean with 128 is
    // 166.4, stored as 166.
    for (int c = 0; c < 3; ++c) img.px[i + c] = clamp8(img.px[i + c] * (1 - amount) + target[c] * amount);
  }
}

// Draws src over dst by alpha. Whatever falls outside dst is skipped, so the offsets may be
// negative.
void blit(Image& dst, const Image& src, int ox, int oy) {
  for (int y = 0; y < src.h; ++y) {
    int dy = oy + y;
    if (dy < 0 || dy >= dst.h) continue;
    for (int x = 0; x < src.w; ++x) {
      int dx = ox + x;
      if (dx < 0 || dx >= dst.w) continue;
      const uint8_t* s = src.at(x, y);
      uint8_t* d = dst.at(dx, dy);
      double sa = s[3] / 255.0, da = d[3] / 255.0;
      double oa = sa + da * (1 - sa);
      if (oa <= 0) {
        // Both pixels are fully transparent; going on would divide by zero.
        d[0] = d[1] = d[2] = d[3] = 0;
        continue;
      }
      // Dividing by the combined alpha is needed because dst stores colour unweighted. Over an
      // opaque 100, a 200 at half alpha gives 150.
      for (int c = 0; c < 3; ++c) d[c] = clamp8((s[c] * sa + d[c] * da * (1 - sa)) / oa);
      d[3] = clamp8(oa * 255);
    }
  }
}

// Draws nested one-pixel frames inwards from the edge: a dark one, then c, then a light one. Width
// 4 gives dark, c, c, light; width 2 dark and light; width 1 only dark.
void rim(Image& img, Rgba c, int width) {
  if (width <= 0) return;
  auto line = [&](int inset, Rgba col) {
    Image px(1, 1);
    px.px = {col.r, col.g, col.b, col.a};
    for (int x = inset; x < img.w - inset; ++x) {
      blit(img, px, x, inset);
      blit(img, px, x, img.h - 1 - inset);
    }
    // Starts one row in and stops one short, since the horizontal lines already drew the corners
    // and a translucent colour would blend there twice.
    for (int y = inset + 1; y < img.h - 1 - inset; ++y) {
      blit(img, px, inset, y);
      blit(img, px, img.w - 1 - inset, y);
    }
  };
  Rgba dark{static_cast<uint8_t>(c.r / 3), static_cast<uint8_t>(c.g / 3), static_cast<uint8_t>(c.b / 3), 255};
  Rgba light{static_cast<uint8_t>(c.r + (255 - c.r) / 2), static_cast<uint8_t>(c.g + (255 - c.g) / 2),
             static_cast<uint8_t>(c.b + (255 - c.b) / 2), 255};
  line(0, dark);
  for (int i = 1; i < width - 1; ++i) line(i, c);
  if (width >= 2) line(width - 1, light);
}

// Turns about the centre, clockwise on screen for positive degrees. The size stays the same, so
// corners that swing outside are lost.
Image rotate(const Image& src, double degrees) {
  Image out(src.w, src.h);
  double a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  double cx = src.w / 2.0, cy = src.h / 2.0;
  auto sample = [&](int x, int y, int ch) -> double {
    x = std::clamp(x, 0, src.w - 1);
    y = std::clamp(y, 0, src.h - 1);
    const uint8_t* p = src.at(x, y);
    // Colour is weighted by alpha for the blend of four neighbours and divided back out when the
    // pixel is stored, as in resize.
    return ch == 3 ? p[3] : p[ch] * (p[3] / 255.0);
  };
  for (int y = 0; y < out.h; ++y)
    for (int x = 0; x < out.w; ++x) {
      // The source point that lands here (inverse rotation), sampled bilinearly.
      double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      double sx = c * dx + s * dy + cx - 0.5, sy = -s * dx + c * dy + cy - 0.5;
      if (sx < -1 || sy < -1 || sx > src.w || sy > src.h) continue;
      int x0 = static_cast<int>(std::floor(sx)), y0 = static_cast<int>(std::floor(sy));
      double fx = sx - x0, fy = sy - y0;
      double v[4];
      for (int ch = 0; ch < 4; ++ch) {
        // Neighbours outside the source count as transparent, which softens the turned border.
        auto at = [&](int xx, int yy) {
          bool inside = xx >= 0 && yy >= 0 && xx < src.w && yy < src.h;
          return inside ? sample(xx, yy, ch) : 0.0;
        };
        v[ch] = at(x0, y0) * (1 - fx) * (1 - fy) + at(x0 + 1, y0) * fx * (1 - fy) + at(x0, y0 + 1) * (1 - fx) * fy +
                at(x0 + 1, y0 + 1) * fx * fy;
      }
      uint8_t* o = out.at(x, y);
      o[3] = clamp8(v[3]);
      for (int ch = 0; ch < 3; ++ch) o[ch] = v[3] > 0.5 ? clamp8(v[ch] / (v[3] / 255.0)) : 0;
    }
  return out;
}

// Scales alpha only and leaves colour alone; f is limited to 0..1, so 0.25 takes 200 to 50 and
// nothing becomes more opaque.
void fade(Image& img, double f) {
  for (size_t i = 3; i < img.px.size(); i += 4) img.px[i] = clamp8(img.px[i] * std::clamp(f, 0.0, 1.0));
}

namespace {
// Copies `src` into dst at x, y, replacing what is there.
void put(Image& dst, const Image& src, int ox, int oy) {
  for (int y = 0; y < src.h; ++y) {
    int dy = oy + y;
    if (dy < 0 || dy >= dst.h) continue;
    for (int x = 0; x < src.w; ++x) {
      int dx = ox + x;
      // Alpha is copied too, so a transparent source pixel clears what was there.
      if (dx >= 0 && dx < dst.w) std::copy_n(src.at(x, y), 4, dst.at(dx, dy));
    }
  }
}
// `piece` repeated over the rectangle x, y, w, h of dst.
void tile(Image& dst, const Image& piece, int x, int y, int w, int h) {
  // An empty piece must stop here: its step of 0 would keep the loops below from ending.
  if (piece.empty() || w <= 0 || h <= 0) return;
  // The last column and row are cut to what is left: a piece 10 wide over 25 is laid as 10, 10 and
  // 5.
  for (int ty = 0; ty < h; ty += piece.h)
    for (int tx = 0; tx < w; tx += piece.w)
      put(dst, crop(piece, 0, 0, std::min(piece.w, w - tx), std::min(piece.h, h - ty)), x + tx, y + ty);
}
// Asks for at least one pixel each way, so a thin strip does not vanish through rounding.
Image scaledTo(const Image& src, int w, int h) { return resize(src, std::max(1, w), std::max(1, h)); }
}  // namespace

Image nineSlice(const Image& src, int l, int t, int r, int b, int w, int h, double cornerScale) {
  Image out(w, h);
  int cl = static_cast<int>(std::lround(l * cornerScale)), ct = static_cast<int>(std::lround(t * cornerScale));
  int cr = static_cast<int>(std::lround(r * cornerScale)), cb = static_cast<int>(std::lround(b * cornerScale));
  int mw = src.w - l - r, mh = src.h - t - b;  // the source's middle
  int ow = w - cl - cr, oh = h - ct - cb;      // the output's middle
  // Without a middle in the source or the output there is nothing to stretch between the corners,
  // so the whole picture is scaled instead. Insets of 20 on both sides in a width of 40 end up
  // here.
  if (mw <= 0 || mh <= 0 || ow <= 0 || oh <= 0) return resize(src, w, h);
  const int sx[3] = {0, l, src.w - r}, sw[3] = {l, mw, r};
  const int sy[3] = {0, t, src.h - b}, sh[3] = {t, mh, b};
  // Start and size of each output column; the rows work alike. Insets of 10 at cornerScale 2 in a
  // width of 100 give starts 0, 20, 80 and sizes 20, 60, 20.
  const int dx[3] = {0, cl, w - cr}, dw[3] = {cl, ow, cr};
  const int dy[3] = {0, ct, h - cb}, dh[3] = {ct, oh, cb};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      // An inset of 0 has no piece; without this skip scaledTo would make one pixel of it and put
      // would overwrite a neighbour.
      if (dw[col] <= 0 || dh[row] <= 0 || sw[col] <= 0 || sh[row] <= 0) continue;
      put(out, scaledTo(crop(src, sx[col], sy[row], sw[col], sh[row]), dw[col], dh[row]), dx[col], dy[row]);
    }
  return out;
}

// The pieces come row by row from the top left, so p[4] is the middle. Any other count than nine
// returns the new canvas with nothing drawn.
Image composeNine(const std::vector<Image>& p, int l, int t, int r, int b, int w, int h) {
  Image out(w, h);
  if (p.size() != 9) return out;
  int mw = w - l - r, mh = h - t - b;
  // The middle is repeated at its own size, not scaled; tile draws nothing when the insets leave
  // no room.
  tile(out, p[4], l, t, mw, mh);
  // Edges: scaled to the inset's thickness, keeping their shape, then repeated.
  auto alongX = [&](const Image& e, int thick) {
    return e.empty() ? e : scaledTo(e, static_cast<int>(std::lround(e.w * static_cast<double>(thick) / e.h)), thick);
  };
  auto alongY = [&](const Image& e, int thick) {
    return e.empty() ? e : scaledTo(e, thick, static_cast<int>(std::lround(e.h * static_cast<double>(thick) / e.w)));
  };
  tile(out, alongX(p[1], t), l, 0, mw, t);
  tile(out, alongX(p[7], b), l, h - b, mw, b);
  tile(out, alongY(p[3], l), 0, t, l, mh);
  tile(out, alongY(p[5], r), w - r, t, r, mh);
  // Corners are stretched to exactly the two insets they sit between, without keeping their shape.
  put(out, scaledTo(p[0], l, t), 0, 0);
  put(out, scaledTo(p[2], r, t), w - r, 0);
  put(out, scaledTo(p[6], l, b), 0, h - b);
  put(out, scaledTo(p[8], r, b), w - r, h - b);
  return out;
}

}  // namespace art
