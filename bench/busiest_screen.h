// The shipped layouts drawn offscreen, and the busiest screen: the main screen
// and its tab bar under a bag-like window of 3,005 nodes, every one of them in
// view, with 500 running actions. Shared by the drawing benchmark and by the
// test that checks the benchmark draws what it names.
#pragma once
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
#include "util/clock.h"

namespace bench_screens {

inline bool haveImportedArt() { return std::filesystem::is_regular_file(std::string(AB_ART_DIR) + "/credits.txt"); }

// The shipped layouts: the resource roots are the import folder (when
// `withArt`), then assets/, as the program searches them.
struct ArtScreen {
  std::shared_ptr<render::ResourcePaths> paths;
  std::shared_ptr<render::FontLibrary> fonts;
  std::unique_ptr<render::SdlRenderer> r;
  std::unique_ptr<ui::LayoutLoader> loader;
  engine::Scene::Ptr scene;
  bool ready = false;

  ArtScreen(const std::vector<std::string>& layouts, bool withArt) {
    if (withArt && !haveImportedArt()) return;
    std::vector<std::string> roots{AB_ASSET_DIR};
    if (withArt) roots.insert(roots.begin(), AB_ART_DIR);
    paths = std::make_shared<render::ResourcePaths>(roots);
    fonts = std::make_shared<render::FontLibrary>();
    engine::installFontMetrics(std::make_shared<render::TtfFontMetrics>(fonts));
    engine::installTextureInfo(std::make_shared<render::PictureInfo>(paths));
    r = render::SdlRenderer::offscreen(640, 960, paths, fonts);
    loader = std::make_unique<ui::LayoutLoader>([p = paths](const std::string& f) -> std::optional<std::string> {
      std::ifstream in(p->find(f), std::ios::binary);
      if (!in) return std::nullopt;
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    scene = engine::Scene::create();
    scene->setContentSize({640, 960});
    for (const std::string& l : layouts) scene->addChild(loader->load(l));
    ready = r != nullptr;
  }
  ~ArtScreen() {
    scene.reset();
    r.reset();
    engine::installFontMetrics(nullptr);
    engine::installTextureInfo(nullptr);
  }
};

// The busiest screen: the shipped main screen and tab bar, and over them a
// window like the bag's: a nine-slice frame, a title and a clipped list of 60
// rows in three columns of 20, each row a nine-slice panel holding six item
// slots (frame, item picture, count, an animated mark), a name, a level and a
// line of Korean text, ten stars, ten gems and a bar: 50 nodes a row, 3,005
// in the window, all of them in view (the rows are drawn at 0.3 of their
// size, as a zoomed-out overview). 500 nodes run actions of the kinds the
// game uses: turning stars, frame animations, blinking counts, one-second
// node timers, and back-and-forth moves and back-out pulses of item pictures.
// A manual clock advanced 1/60 s a frame. Without the imported art (`withArt`
// false) the pictures are the placeholders of the missing ones.
struct BusiestScreen {
  static constexpr int kRows = 60;
  static constexpr int kNodesPerRow = 50;

  util::ManualClock clock;
  std::unique_ptr<engine::Director> director;
  std::unique_ptr<ArtScreen> base;
  std::unique_ptr<engine::SpriteFrameCache> sheets;
  engine::Node::Ptr window;
  size_t nodes = 0, animated = 0;
  int timers = 0;

  explicit BusiestScreen(bool withArt = true) {
    using namespace engine;
    base = std::make_unique<ArtScreen>(std::vector<std::string>{"res/ui/main-main.json", "res/ui/main_btn.json"},
                                       withArt);
    if (!base->ready) return;
    director = std::make_unique<Director>(clock);
    director->runWithScene(base->scene);
    auto paths = base->paths;
    sheets = std::make_unique<SpriteFrameCache>([paths](const std::string& f) -> std::optional<std::string> {
      std::ifstream in(paths->find(f), std::ios::binary);
      if (!in) return std::nullopt;
      return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    sheets->addSpriteFramesWithFile("res/effects/new.plist", "res/effects/new.png");
    Animation mark = makeAnimation(*sheets, "new_%02d.png", 1, 8, 12);

    auto count = [this](auto n) {
      ++nodes;
      return n;
    };
    window = count(Node::create());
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
    const char* pictures[] = {"res/equip/101.png",  "res/equip/1023.png", "res/equip/1205.png", "res/equip/125.png",
                              "res/equip/1414.png", "res/equip/155.png",  "res/equip/185.png",  "res/equip/225.png",
                              "res/equip/525.png",  "res/equip/725.png",  "res/item/101.png"};
    std::vector<Node*> stars, marks, counts, gems, icons;
    // Three columns of 20 rows, each row at 0.3 of its 600 x 104 (a row
    // every 33.6 points: 672 of the list's 700).
    const float rowScale = 0.3f, rowPitch = 112 * rowScale;
    const int perColumn = kRows / 3;
    for (int r = 0; r < kRows; ++r) {
      auto row = count(Scale9Sprite::create("res/ui/images/img_156.png", Rect(10, 10, 10, 10)));
      row->setContentSize({600, 104});
      row->setAnchorPoint({0, 0});
      row->setScale(rowScale);
      row->setPosition(static_cast<float>(r / perColumn) * 200,
                       700 - static_cast<float>(r % perColumn + 1) * rowPitch + 2);
      list->addChild(row);
      for (int k = 0; k < 6; ++k) {
        float x = 40 + static_cast<float>(k) * 70, y = 40;
        auto slot = count(Sprite::create("res/ui/images/img_36.png"));
        slot->setScale(64.f / 106.f);
        slot->setPosition(x, y);
        row->addChild(slot);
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
      auto level = count(Label::create("Lv." + std::to_string(1 + r), 16));
      level->setAnchorPoint({0, 0.5f});
      level->setPosition(12, 90);
      row->addChild(level);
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
      for (int k = 0; k < 10; ++k) {
        auto gem = count(Sprite::create(pictures[(r + k) % 11]));
        gem->setScale(12.f / 96.f);
        gem->setPosition(452 + static_cast<float>(k) * 14, 22);
        row->addChild(gem);
        gems.push_back(gem.get());
      }
      auto barBg = count(Sprite::create("res/ui/images/img_hp.png"));
      barBg->setPosition(520, 8);
      row->addChild(barBg);
      auto bar = count(Sprite::create("res/ui/images/img_mp.png"));
      bar->setScaleX(0.2f + 0.8f * static_cast<float>(r % 10) / 10);
      bar->setPosition(520, 8);
      row->addChild(bar);
    }

    // 100 of each kind, two a row in the first 50 rows.
    auto pick = [](const std::vector<Node*>& v, int perRow, int i) { return v[static_cast<size_t>((i / 2) * perRow + i % 2)]; };
    for (int i = 0; i < 100; ++i) {
      pick(stars, 10, i)->runAction(RepeatForever::create(RotateBy::create(2.0, 360)));
      pick(marks, 6, i)->runAction(animateFrames(mark, 0));
      // Down to a glimmer, never gone: a count faded out wholly would not be drawn.
      pick(counts, 6, i)->runAction(RepeatForever::create(seq({FadeTo::create(0.8, 40), FadeIn::create(0.8)})));
      pick(gems, 10, i)->runAction(RepeatForever::create(seq({delay(1.0), call([this] { ++timers; })})));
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

}  // namespace bench_screens
