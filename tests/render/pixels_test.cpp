// The renderer's own pixel drawing against SDL's: the same pictures blended
// over the same backgrounds come out the same to within a few rounding steps
// (SDL's blending rounds down by up to three, ours to the nearest),
// for every alpha, with colours and opacities multiplied in, in every place
// of a row (the four-pixel steps and the pixels left over).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "render/pixels.h"

namespace pixels_test {

namespace {

SDL_Surface* argb(int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888); }

Uint32& px(SDL_Surface* s, int x, int y) { return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x]; }

int worst(SDL_Surface* a, SDL_Surface* b) {
  int w = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x)
      for (int shift : {0, 8, 16, 24})
        w = std::max(w, std::abs(static_cast<int>((px(a, x, y) >> shift) & 0xFF) - static_cast<int>((px(b, x, y) >> shift) & 0xFF)));
  return w;
}

// Every alpha across the columns, colours down the rows; an opaque-ish, varied background.
void paint(SDL_Surface* src, SDL_Surface* dst) {
  for (int y = 0; y < src->h; ++y)
    for (int x = 0; x < src->w; ++x)
      px(src, x, y) = (static_cast<Uint32>(x % 256) << 24) | (static_cast<Uint32>((y * 37) % 256) << 16) |
                      (static_cast<Uint32>((x * 11 + y) % 256) << 8) | static_cast<Uint32>((255 - y * 5) % 256);
  for (int y = 0; y < dst->h; ++y)
    for (int x = 0; x < dst->w; ++x)
      px(dst, x, y) = (static_cast<Uint32>(255 - (x * 3) % 64) << 24) | (static_cast<Uint32>((x * 7) % 256) << 16) |
                      (static_cast<Uint32>((y * 13) % 256) << 8) | static_cast<Uint32>((x + y) % 256);
}

}  // namespace

TEST(Pixels, BlendingMatchesSdl) {
  struct Case {
    engine::Color3 color;
    Uint8 alpha;
    int width;  // odd widths leave pixels over after the four-pixel steps
  };
  const Case cases[] = {{{255, 255, 255}, 255, 256}, {{255, 255, 255}, 255, 259}, {{255, 128, 0}, 255, 257},
                        {{255, 255, 255}, 100, 258}, {{40, 200, 90}, 30, 263}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    SDL_Surface* src = argb(c.width, 24);
    SDL_Surface* ours = argb(c.width + 6, 30);
    SDL_Surface* sdl = argb(c.width + 6, 30);
    paint(src, ours);
    paint(src, sdl);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(src, c.color.r, c.color.g, c.color.b);
    SDL_SetSurfaceAlphaMod(src, c.alpha);
    SDL_Rect at{3, 2, c.width, 24};
    SDL_BlitSurface(src, nullptr, sdl, &at);
    render::blendPixels(src, SDL_Rect{0, 0, c.width, 24}, ours, 3, 2, c.color, c.alpha);
    EXPECT_LE(worst(ours, sdl), 3);
    EXPECT_EQ(px(ours, 0, 0), px(sdl, 0, 0));  // outside the rectangle: untouched
    SDL_FreeSurface(src);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdl);
  }
}

// The eight-pixel steps (where the processor has them) against the four-pixel
// ones, bit for bit: every width up to past two steps and a long row, runs of
// clear, opaque and part-clear pixels that meet the steps' edges anywhere, with
// and without a colour and an opacity multiplied in.
TEST(Pixels, TheWideStepsBlendAsTheNarrowOnes) {
  struct Mod {
    engine::Color3 color;
    Uint8 alpha;
  };
  const Mod mods[] = {{{255, 255, 255}, 255}, {{255, 128, 0}, 255}, {{255, 255, 255}, 100}, {{40, 200, 90}, 30}};
  std::vector<int> widths;
  for (int w = 1; w <= 26; ++w) widths.push_back(w);
  widths.push_back(203);
  for (const Mod& m : mods)
    for (int width : widths) {
      SCOPED_TRACE(testing::Message() << "width " << width << ", alpha " << static_cast<int>(m.alpha));
      SDL_Surface* src = argb(width + 3, 9);
      SDL_Surface* wide = argb(width + 9, 14);
      SDL_Surface* narrow = argb(width + 9, 14);
      paint(src, wide);
      paint(src, narrow);
      // Runs of 1-11 pixels, each clear, opaque or in between.
      for (int y = 0; y < src->h; ++y) {
        int x = 0, run = 0;
        while (x < src->w) {
          const int len = 1 + (x * 7 + y * 3 + run) % 11;
          const Uint32 a = run % 3 == 0 ? 0u : run % 3 == 1 ? 255u : static_cast<Uint32>((x * 29 + y) % 256);
          for (int i = x; i < std::min(src->w, x + len); ++i) px(src, i, y) = (a << 24) | (px(src, i, y) & 0xFFFFFFu);
          x += len;
          ++run;
        }
      }
      const SDL_Rect from{2, 1, width, 8};
      render::pixels_detail::blendPixels(render::pixels_detail::Lanes::Widest, src, from, wide, 4, 3, m.color, m.alpha);
      render::pixels_detail::blendPixels(render::pixels_detail::Lanes::Sse2, src, from, narrow, 4, 3, m.color, m.alpha);
      bool same = true;
      for (int y = 0; y < wide->h && same; ++y)
        for (int x = 0; x < wide->w && same; ++x) same = px(wide, x, y) == px(narrow, x, y);
      EXPECT_TRUE(same);
      SDL_FreeSurface(src);
      SDL_FreeSurface(wide);
      SDL_FreeSurface(narrow);
    }
}

TEST(Pixels, FillsAndPlainCopiesMatchSdl) {
  for (Uint8 alpha : {0, 1, 77, 128, 254, 255}) {
    SCOPED_TRACE(static_cast<int>(alpha));
    SDL_Surface* src = argb(37, 11);
    SDL_Surface* ours = argb(45, 20);
    SDL_Surface* sdl = argb(45, 20);
    paint(src, ours);
    paint(src, sdl);
    SDL_Rect r{1, 2, 41, 15};
    render::blendFill(ours, r, {200, 60, 10}, alpha);
    SDL_Renderer* rr = SDL_CreateSoftwareRenderer(sdl);
    SDL_SetRenderDrawBlendMode(rr, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(rr, 200, 60, 10, alpha);
    SDL_RenderFillRect(rr, &r);
    SDL_RenderPresent(rr);
    SDL_DestroyRenderer(rr);
    EXPECT_LE(worst(ours, sdl), 2);

    SDL_Rect from{2, 1, 33, 9};
    render::copyPixels(src, from, ours, 5, 6);
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_Rect at{5, 6, 33, 9};
    SDL_BlitSurface(src, &from, sdl, &at);
    EXPECT_LE(worst(ours, sdl), 2);
    SDL_FreeSurface(src);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(sdl);
  }
}

}  // namespace pixels_test
