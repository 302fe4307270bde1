// Drawing one full frame offscreen (640 x 960, the SDL software renderer) of
// a screen-like tree: 200 sprites (half of them placeholders for missing
// pictures), 50 Korean labels, nine-slice panels and a clipped list; the
// shipped main screen and battle tab with the imported art (build/art); and
// the busiest screen: the main screen under a window of 3,000 nodes with 500
// running actions, drawn and updated frame after frame.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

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

// The shipped layouts with the imported art: the resource roots are the
// import folder, then assets/, as the program searches them.
struct ArtScreen {
  std::shared_ptr<render::ResourcePaths> paths;
  std::shared_ptr<render::FontLibrary> fonts;
  std::unique_ptr<render::SdlRenderer> r;
  std::unique_ptr<ui::LayoutLoader> loader;
  Scene::Ptr scene;
  bool ready = false;

  ArtScreen(const std::vector<std::string>& layouts, bool withArt) {
    if (withArt && !std::filesystem::is_regular_file(std::string(AB_ART_DIR) + "/credits.txt")) return;
    std::vector<std::string> roots{AB_ASSET_DIR};
    if (withArt) roots.insert(roots.begin(), AB_ART_DIR);
    paths = std::make_shared<render::ResourcePaths>(roots);
    fonts = std::make_shared<render::FontLibrary>();
    installFontMetrics(std::make_shared<render::TtfFontMetrics>(fonts));
    installTextureInfo(std::make_shared<render::PictureInfo>(paths));
    r = render::SdlRenderer::offscreen(640, 960, paths, fonts);
    loader = std::make_unique<ui::LayoutLoader>([p = paths](const std::string& f) -> std::optional<std::string> {
      std::ifstream in(p->find(f), std::ios::binary);
      if (!in) return std::nullopt;
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    scene = Scene::create();
    scene->setContentSize({640, 960});
    for (const std::string& l : layouts) scene->addChild(loader->load(l));
    ready = true;
  }
  ~ArtScreen() {
    scene.reset();
    r.reset();
    installFontMetrics(nullptr);
    installTextureInfo(nullptr);
  }
};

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

// The main screen's first frame: every picture read from disk and decoded again.
void BM_DrawMainScreenRealArtFirstFrame(benchmark::State& state) {
  drawArtScreen(state, {"res/ui/main-main.json", "res/ui/main_btn.json"}, true);
}
BENCHMARK(BM_DrawMainScreenRealArtFirstFrame)->Unit(benchmark::kMillisecond);

// The busiest screen: the shipped main screen and tab bar, and over them a
// window like the bag's: a nine-slice frame, a title and a clipped list of 60
// rows, each a nine-slice panel with six item slots (frame, item picture,
// count, an animated mark), a name and a line of Korean text, ten stars, a bar
// and ten group nodes: 50 nodes a row, 3,005 in the window, about seven rows
// in view. 500 nodes run actions of the kinds the game uses: turning stars,
// frame animations, blinking counts, one-second node timers, and back-and-forth
// moves and back-out pulses of item pictures. Real art, a manual clock
// advanced 1/60 s a frame.
struct BusiestScreen {
  util::ManualClock clock;
  std::unique_ptr<Director> director;
  std::unique_ptr<ArtScreen> base;
  std::unique_ptr<SpriteFrameCache> sheets;
  size_t nodes = 0, animated = 0;
  int timers = 0;

  BusiestScreen() {
    base = std::make_unique<ArtScreen>(std::vector<std::string>{"res/ui/main-main.json", "res/ui/main_btn.json"}, true);
    if (!base->ready) return;
    director = std::make_unique<Director>(clock);
    director->runWithScene(base->scene);
    sheets = std::make_unique<SpriteFrameCache>(readFromDirectory(AB_ART_DIR));
    sheets->addSpriteFramesWithFile("res/effects/new.plist", "res/effects/new.png");
    Animation mark = makeAnimation(*sheets, "new_%02d.png", 1, 8, 12);

    auto count = [this](auto n) {
      ++nodes;
      return n;
    };
    auto window = count(Node::create());
    window->setPosition(10, 100);
    base->scene->addChild(window, 10);
    auto frame = count(Scale9Sprite::create("res/ui/images/img_155.png", Rect(10, 10, 10, 10)));
    frame->setContentSize({620, 780});
    frame->setAnchorPoint({0, 0});
    window->addChild(frame);
    auto title = count(Label::create("가방 · 보유 장비와 아이템", 28));
    title->enableOutline({40, 20, 0}, 2);
    title->setPosition(310, 750);
    window->addChild(title);
    auto clip = count(ClippingRect::create({600, 700}));
    clip->setPosition(10, 20);
    window->addChild(clip);
    auto list = count(Node::create());
    clip->addChild(list);

    const char* names[] = {"전설의 검", "수호자의 방패", "바람의 활", "현자의 지팡이", "용의 비늘 갑옷", "그림자 단검"};
    std::vector<Node*> stars, marks, counts, groups, icons;
    const int rows = 60;
    const float rowH = 112;
    for (int r = 0; r < rows; ++r) {
      auto row = count(Node::create());
      row->setContentSize({600, 104});
      row->setPosition(0, static_cast<float>(rows - 1 - r) * rowH);
      list->addChild(row);
      auto panel = count(Scale9Sprite::create("res/ui/images/img_156.png", Rect(10, 10, 10, 10)));
      panel->setContentSize({600, 104});
      panel->setAnchorPoint({0, 0});
      row->addChild(panel);
      for (int k = 0; k < 6; ++k) {
        float x = 40 + static_cast<float>(k) * 70, y = 40;
        auto slot = count(Sprite::create("res/ui/images/img_36.png"));
        slot->setScale(64.f / 106.f);
        slot->setPosition(x, y);
        row->addChild(slot);
        const char* pictures[] = {"res/equip/101.png",  "res/equip/1023.png", "res/equip/1205.png", "res/equip/125.png",
                                  "res/equip/1414.png", "res/equip/155.png",  "res/equip/185.png",  "res/equip/225.png",
                                  "res/equip/525.png",  "res/equip/725.png",  "res/item/101.png"};
        auto icon = count(Sprite::create(pictures[(r * 6 + k) % 11]));
        icon->setScale(52.f / 96.f);
        icon->setPosition(x, y);
        row->addChild(icon);
        icons.push_back(icon.get());
        auto n = count(Label::create(std::to_string(1 + (r * 7 + k) % 99) + "개", 16));
        n->setPosition(x + 18, y - 22);
        row->addChild(n);
        counts.push_back(n.get());
        auto m = count(Sprite::createWithSpriteFrame(mark.frames.front()));
        m->setPosition(x + 22, y + 22);
        row->addChild(m);
        marks.push_back(m.get());
      }
      auto name = count(Label::create(std::string(names[r % 6]) + " +" + std::to_string(r % 15), 22));
      name->enableOutline({0, 0, 0}, 2);
      name->setAnchorPoint({1, 0.5f});
      name->setPosition(590, 84);
      row->addChild(name);
      auto line = count(Label::create("공격력 +" + std::to_string(30 + r) + " · 치명타 " + std::to_string(r % 9) + "%", 16));
      line->setAnchorPoint({1, 0.5f});
      line->setPosition(590, 58);
      row->addChild(line);
      for (int k = 0; k < 10; ++k) {
        auto star = count(Sprite::create("res/ui/images/img_231.png"));
        star->setScale(14.f / 40.f);
        star->setPosition(452 + static_cast<float>(k) * 14, 36);
        row->addChild(star);
        stars.push_back(star.get());
      }
      auto barBg = count(Sprite::create("res/ui/images/img_hp.png"));
      barBg->setPosition(520, 14);
      row->addChild(barBg);
      auto bar = count(Sprite::create("res/ui/images/img_mp.png"));
      bar->setScaleX(0.2f + 0.8f * static_cast<float>(r % 10) / 10);
      bar->setPosition(520, 14);
      row->addChild(bar);
      for (int k = 0; k < 10; ++k) {
        auto g = count(Node::create());
        row->addChild(g);
        groups.push_back(g.get());
      }
    }
    // Rows 20 to 26 in view.
    list->setPosition(0, -(static_cast<float>(rows - 27) * rowH) + 700 - rowH + 8);

    // 100 of each kind, two a row in the first 50 rows.
    auto pick = [](const std::vector<Node*>& v, int perRow, int i) { return v[static_cast<size_t>((i / 2) * perRow + i % 2)]; };
    for (int i = 0; i < 100; ++i) {
      pick(stars, 10, i)->runAction(RepeatForever::create(RotateBy::create(2.0, 360)));
      pick(marks, 6, i)->runAction(animateFrames(mark, 0));
      pick(counts, 6, i)->runAction(RepeatForever::create(seq({FadeOut::create(0.8), FadeIn::create(0.8)})));
      pick(groups, 10, i)->runAction(RepeatForever::create(seq({delay(1.0), call([this] { ++timers; })})));
      Node* icon = pick(icons, 6, i);
      if (i % 2 == 0)
        icon->runAction(RepeatForever::create(seq({MoveBy::create(0.5, {0, 6}), MoveBy::create(0.5, {0, -6})})));
      else
        icon->runAction(RepeatForever::create(
            seq({EaseBackOut::create(ScaleTo::create(0.4, 60.f / 96.f)), ScaleTo::create(0.4, 52.f / 96.f)})));
      animated += 5;
    }
    director->tick();
  }
  bool ready() const { return director != nullptr; }
  void update() {
    clock.advanceBy(1.0 / 60.0);
    director->tick();
  }
};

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
