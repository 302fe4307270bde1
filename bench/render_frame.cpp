// Drawing one full frame offscreen (640 x 960, the SDL software renderer) of
// a screen-like tree: 200 sprites (half of them placeholders for missing
// pictures), 50 Korean labels, nine-slice panels and a clipped list; the
// shipped main screen and battle tab with the imported art (build/art); and
// the busiest screen: the main screen under a window of 3,005 nodes, all in
// view, with 500 running actions, drawn and updated frame after frame.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "bench/busiest_screen.h"
#include "engine/actions_basic.h"
#include "engine/director.h"
#include "engine/drawables.h"
#include "engine/font_metrics.h"
#include "engine/resource_reader.h"
#include "engine/scene.h"
#include "engine/sprite_frames.h"
#include "render/font_library.h"
#include "render/picture_info.h"
#include "render/sdl_renderer.h"
#include "ui/layout_loader.h"
#include "ui/widget.h"

using namespace engine;

namespace {

struct Screen {
  std::string root;
  std::shared_ptr<render::ResourcePaths> paths;
  std::shared_ptr<render::FontLibrary> fonts;
  std::unique_ptr<render::SdlRenderer> r;
  Scene::Ptr scene;
  std::vector<Label::Ptr> labels;

  Screen() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ab_bench_XXXXXX").string();
    root = mkdtemp(tmpl.data());
    std::filesystem::create_directories(root + "/res");
    for (int i = 0; i < 10; ++i) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
      SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40 * i % 255, 90, 200, 255));
      IMG_SavePNG(s, (root + "/res/icon_" + std::to_string(i) + ".png").c_str());
      SDL_FreeSurface(s);
    }
    paths = std::make_shared<render::ResourcePaths>(std::vector<std::string>{root});
    fonts = std::make_shared<render::FontLibrary>();
    installFontMetrics(std::make_shared<render::TtfFontMetrics>(fonts));
    installTextureInfo(std::make_shared<render::PictureInfo>(paths));
    r = render::SdlRenderer::offscreen(640, 960, paths, fonts);
    scene = Scene::create();
    scene->setContentSize({640, 960});
    scene->addChild(LayerColor::create({24, 28, 40}, 255, {640, 960}));
    auto panel = Scale9Sprite::create("res/icon_0.png", Rect(20, 20, 24, 24));
    panel->setContentSize({600, 200});
    panel->setPosition(320, 840);
    scene->addChild(panel);
    auto list = ClippingRect::create({600, 500});
    list->setPosition(20, 200);
    scene->addChild(list);
    for (int i = 0; i < 200; ++i) {
      // Half real pictures, half missing ones drawn as placeholders.
      std::string file = i % 2 ? "res/icon_" + std::to_string(i % 10) + ".png" : "res/missing_" + std::to_string(i) + ".png";
      auto s = Sprite::create(file);
      if (i % 2 == 0) s->setContentSize({64, 64});
      s->setPosition(static_cast<float>(40 + (i % 10) * 60), static_cast<float>(20 + (i / 10) * 40));
      if (i % 7 == 0) s->setRotation(static_cast<float>(i));
      (i < 100 ? list->addChild(s) : scene->addChild(s));
    }
    for (int i = 0; i < 50; ++i) {
      auto l = Label::create("전투 " + std::to_string(i) + " 승리 보상 획득", 20 + (i % 3) * 4);
      if (i % 5 == 0) l->enableOutline({0, 0, 0}, 2);
      l->setPosition(static_cast<float>(160 + (i % 2) * 320), static_cast<float>(40 + i * 18));
      scene->addChild(l);
      labels.push_back(l);
    }
  }
  ~Screen() {
    r.reset();
    installFontMetrics(nullptr);
    installTextureInfo(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

// Nothing changes between frames: pictures and texts come from the caches.
void BM_DrawFrame(benchmark::State& state) {
  Screen s;
  s.r->draw(*s.scene);
  for (auto _ : state) s.r->draw(*s.scene);
  state.counters["draws/frame"] = static_cast<double>(s.r->stats().drawCalls) / static_cast<double>(s.r->stats().frames);
}
BENCHMARK(BM_DrawFrame)->Unit(benchmark::kMillisecond);

// Ten labels change their text every frame (counters, timers).
void BM_DrawFrameTenLabelsChanging(benchmark::State& state) {
  Screen s;
  s.r->draw(*s.scene);
  int n = 0;
  for (auto _ : state) {
    for (int i = 0; i < 10; ++i) s.labels[static_cast<size_t>(i)]->setString("남은 시간 " + std::to_string(n++));
    s.r->draw(*s.scene);
  }
}
BENCHMARK(BM_DrawFrameTenLabelsChanging)->Unit(benchmark::kMillisecond);

// The first frame: every picture decoded and every text drawn.
void BM_DrawFirstFrame(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.r->purge();
    s.r->draw(*s.scene);
  }
}
BENCHMARK(BM_DrawFirstFrame)->Unit(benchmark::kMillisecond);

using bench_screens::ArtScreen;
using bench_screens::BusiestScreen;

void drawArtScreen(benchmark::State& state, const std::vector<std::string>& layouts, bool firstFrame,
                   bool withArt = true) {
  ArtScreen s(layouts, withArt);
  if (!s.ready) {
    state.SkipWithError("no imported art in " AB_ART_DIR ": run bash scripts/setup.sh");
    return;
  }
  s.r->draw(*s.scene);
  for (auto _ : state) {
    if (firstFrame) s.r->purge();
    s.r->draw(*s.scene);
  }
  state.counters["draws/frame"] = static_cast<double>(s.r->stats().drawCalls) / static_cast<double>(s.r->stats().frames);
}

// The main screen (background, header, buttons, the tab bar) with real pictures.
void BM_DrawMainScreenRealArt(benchmark::State& state) {
  drawArtScreen(state, {"res/ui/main-main.json", "res/ui/main_btn.json"}, false);
}
BENCHMARK(BM_DrawMainScreenRealArt)->Unit(benchmark::kMillisecond);

// The same screen without the imported art: every picture a labelled placeholder.
void BM_DrawMainScreenPlaceholders(benchmark::State& state) {
  drawArtScreen(state, {"res/ui/main-main.json", "res/ui/main_btn.json"}, false, false);
}
BENCHMARK(BM_DrawMainScreenPlaceholders)->Unit(benchmark::kMillisecond);

// The battle tab: the landscape, the fighters' panels and bars, the log frame.
void BM_DrawBattleRealArt(benchmark::State& state) {
  drawArtScreen(state, {"res/ui/battle.json", "res/ui/main_btn.json"}, false);
}
BENCHMARK(BM_DrawBattleRealArt)->Unit(benchmark::kMillisecond);

// The friends dialog over the main screen: the dialog frame of the theme
// stretched over most of the window, its tabs and title on top.
void BM_DrawFramedDialogRealArt(benchmark::State& state) {
  drawArtScreen(state, {"res/ui/main-main.json", "res/ui/main_btn.json", "res/ui/friend.json"}, false);
}
BENCHMARK(BM_DrawFramedDialogRealArt)->Unit(benchmark::kMillisecond);

// The main screen's first frame: every picture read from disk and decoded again.
void BM_DrawMainScreenRealArtFirstFrame(benchmark::State& state) {
  drawArtScreen(state, {"res/ui/main-main.json", "res/ui/main_btn.json"}, true);
}
BENCHMARK(BM_DrawMainScreenRealArtFirstFrame)->Unit(benchmark::kMillisecond);

// Writing a drawn frame as PNG (a script's shot): the renderer's own writer
// (`/0`) and SDL_image's (`/1`), on the main screen with the imported art.
void BM_SaveFramePng(benchmark::State& state) {
  ArtScreen s({"res/ui/main-main.json", "res/ui/main_btn.json"}, true);
  if (!s.ready) {
    state.SkipWithError("no imported art in " AB_ART_DIR ": run bash scripts/setup.sh");
    return;
  }
  s.r->draw(*s.scene);
  const std::string file = (std::filesystem::temp_directory_path() / "ab_bench_frame.png").string();
  for (auto _ : state) {
    if (state.range(0) == 0)
      s.r->savePng(file);
    else
      IMG_SavePNG(s.r->surface(), file.c_str());
  }
  std::error_code ec;
  state.counters["KB"] = static_cast<double>(std::filesystem::file_size(file, ec)) / 1024;
  std::filesystem::remove(file, ec);
}
BENCHMARK(BM_SaveFramePng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One frame's drawing of the busiest screen; its update runs between the timed draws.
void BM_DrawBusiestScreen(benchmark::State& state) {
  BusiestScreen s;
  if (!s.ready()) {
    state.SkipWithError("no imported art in " AB_ART_DIR ": run bash scripts/setup.sh");
    return;
  }
  render::SdlRenderer& r = *s.base->r;
  for (int i = 0; i < 3; ++i) {
    s.update();
    r.draw(*s.base->scene);
  }
  auto before = r.stats();
  for (auto _ : state) {
    state.PauseTiming();
    s.update();
    state.ResumeTiming();
    r.draw(*s.base->scene);
  }
  auto after = r.stats();
  double frames = static_cast<double>(after.frames - before.frames);
  state.counters["nodes"] = static_cast<double>(s.nodes);
  state.counters["actions"] = static_cast<double>(s.director->actionNodeCount());
  state.counters["draws/frame"] = static_cast<double>(after.drawCalls - before.drawCalls) / frames;
  state.counters["drawn nodes/frame"] = static_cast<double>(after.nodesDrawn - before.nodesDrawn) / frames;
  state.counters["outside/frame"] = static_cast<double>(after.outside - before.outside) / frames;
  state.counters["covered/frame"] = static_cast<double>(after.covered - before.covered) / frames;
  state.counters["kept/frame"] = static_cast<double>(after.fromCopies - before.fromCopies) / frames;
  state.counters["turned/frame"] = static_cast<double>(after.rotated - before.rotated) / frames;
  state.counters["scaled/frame"] = static_cast<double>(after.scaled - before.scaled) / frames;
  state.counters["kept MB"] = static_cast<double>(r.keptCopyBytes()) / (1 << 20);
}
BENCHMARK(BM_DrawBusiestScreen)->Unit(benchmark::kMillisecond);

// One frame's update of the busiest screen: timers and actions, no drawing.
void BM_UpdateBusiestScreen(benchmark::State& state) {
  BusiestScreen s;
  if (!s.ready()) {
    state.SkipWithError("no imported art in " AB_ART_DIR ": run bash scripts/setup.sh");
    return;
  }
  for (auto _ : state) s.update();
  state.counters["nodes"] = static_cast<double>(s.nodes);
  state.counters["actions"] = static_cast<double>(s.director->actionNodeCount());
}
BENCHMARK(BM_UpdateBusiestScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
