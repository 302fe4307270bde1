// The pictures the art import works on: straight (not premultiplied) RGBA,
// 8 bits a channel, rows top-down, and the operations a mapping row applies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace art {

struct Image {
  int w = 0, h = 0;
  std::vector<uint8_t> px;  // w * h * 4 bytes: r, g, b, a

  Image() = default;
  Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height * 4, 0) {}
  bool empty() const { return w <= 0 || h <= 0; }
  uint8_t* at(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
};

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Reading and writing through SDL_image. Errors are reported in `why`.
bool loadImage(const std::string& file, Image& out, std::string& why);
bool savePng(const Image& img, const std::string& file, std::string& why);
bool saveJpeg(const Image& img, const std::string& file, int quality, std::string& why);

// Resampling with a Lanczos-3 filter (widened when shrinking), on
// premultiplied colour so transparent pixels do not bleed into the edges.
Image resize(const Image& src, int w, int h);
// The part x, y, w, h (clamped to the picture).
Image crop(const Image& src, int x, int y, int w, int h);
// Scaled to fit inside w x h, keeping its shape, centred on a transparent w x h canvas.
Image fit(const Image& src, int w, int h);
// Scaled to cover w x h, keeping its shape; the part outside is cut away.
// fx, fy (0..1) choose where the kept part lies (0.5 = the middle).
Image cover(const Image& src, int w, int h, double fx = 0.5, double fy = 0.5);
Image mirror(const Image& src);
// Cut to the smallest rectangle that holds every pixel with alpha above 8.
Image trim(const Image& src);
// Rotates every colour's hue by `degrees`, keeping its brightness.
void hueShift(Image& img, double degrees);
// Multiplies the colour (not the alpha) by f.
void brighten(Image& img, double f);
// Moves every colour towards `c` at its own brightness, by `amount` (0..1).
void tint(Image& img, Rgba c, double amount);
// A frame of `width` pixels along the picture's edge in colour c, with a
// darker outer line and a lighter inner line, over what is there.
void rim(Image& img, Rgba c, int width);
// Draws `src` over `dst` at x, y (top-left), with its alpha.
void blit(Image& dst, const Image& src, int x, int y);
// Turned by `degrees` clockwise around its centre, on a canvas of the same size.
Image rotate(const Image& src, double degrees);
// Multiplies the alpha by f (0..1).
void fade(Image& img, double f);

// A nine-slice scaled to w x h: the corners (insets l, t, r, b of the source)
// drawn at `cornerScale`, the edges and the centre stretched between them.
Image nineSlice(const Image& src, int l, int t, int r, int b, int w, int h, double cornerScale = 1);

// A nine-slice picture of w x h composed from the nine pieces of a frame
// (top-left, top, top-right, left, centre, right, bottom-left, bottom,
// bottom-right): the corners scaled to the insets l, t, r, b; the edges
// scaled to the same thickness and repeated along their side; the centre
// repeated over the middle.
Image composeNine(const std::vector<Image>& pieces, int l, int t, int r, int b, int w, int h);

}  // namespace art
