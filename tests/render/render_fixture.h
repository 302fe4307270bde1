// A resource root in a fresh temporary folder, an offscreen 640x960 renderer
// over it, and helpers to make pictures and read pixels back.
#pragma once
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/drawables.h"
#include "engine/scene.h"
#include "render/font_library.h"
#include "render/picture_info.h"
#include "render/resource_paths.h"
#include "render/sdl_renderer.h"

namespace render_test {

struct Rgb {
  int r, g, b;
};

inline std::string makeTempDir(const char* tag) {
  std::string tmpl = (std::filesystem::temp_directory_path() / (std::string("ab_") + tag + "_XXXXXX")).string();
  char* d = mkdtemp(tmpl.data());
  return d ? std::string(d) : std::string();
}

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = makeTempDir("render");
    ASSERT_FALSE(root_.empty());
    paths_ = std::make_shared<render::ResourcePaths>(std::vector<std::string>{root_});
    fonts_ = std::make_shared<render::FontLibrary>();
    std::string err;
    r_ = render::SdlRenderer::offscreen(640, 960, paths_, fonts_, &err);
    ASSERT_TRUE(r_) << err;
    // Sprites take their pictures' sizes, as in the program.
    engine::installTextureInfo(std::make_shared<render::PictureInfo>(paths_));
    scene_ = engine::Scene::create();
    scene_->setContentSize({640, 960});
  }
  void TearDown() override {
    engine::installTextureInfo(nullptr);
    r_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Writes a w x h PNG under the root; `paint` gets (x, y) from the top-left and returns a colour.
  template <class F>
  std::string picture(const std::string& rel, int w, int h, F paint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Rgb c = paint(x, y);
        static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, 255);
      }
    auto full = std::filesystem::path(root_) / rel;
    std::filesystem::create_directories(full.parent_path());
    EXPECT_EQ(IMG_SavePNG(s, full.string().c_str()), 0);
    SDL_FreeSurface(s);
    return rel;
  }

  // The pixel at (x, y) of the picture, y from the top as PNG rows go.
  static Rgb pixel(SDL_Surface* s, int x, int y) {
    Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(v, s->format, &r, &g, &b, &a);
    return {r, g, b};
  }
  // The pixel at design point (x, y), y up.
  Rgb at(int x, int y) { return pixel(r_->surface(), x, 959 - y); }

  std::string root_;
  std::shared_ptr<render::ResourcePaths> paths_;
  std::shared_ptr<render::FontLibrary> fonts_;
  std::unique_ptr<render::SdlRenderer> r_;
  engine::Scene::Ptr scene_;
};

inline bool near(Rgb a, Rgb b, int tol = 3) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline std::ostream& operator<<(std::ostream& o, const Rgb& c) {
  return o << "(" << c.r << "," << c.g << "," << c.b << ")";
}

}  // namespace render_test
