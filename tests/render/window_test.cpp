// The window backend on SDL's screenless drivers: the design column scaled to
// the window, y up, read back from the window's renderer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/director.h"
#include "engine/drawables.h"
#include "engine/scene.h"
#include "render/event_router.h"
#include "render/window.h"

namespace window_test {

using namespace engine;

TEST(WindowBackend, DrawsTheDesignScaledToTheWindow) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  auto paths = std::make_shared<render::ResourcePaths>();
  auto fonts = std::make_shared<render::FontLibrary>();
  std::string err;
  auto win = render::Window::open("test", paths, fonts, err);
  if (!win) GTEST_SKIP() << err;
  SDL_SetWindowSize(win->sdlWindow(), 320, 480);  // half the column
  Size design = win->updateDesignSize();
  EXPECT_EQ(design, Size(640, 960));
  auto scene = Scene::create();
  scene->setContentSize(design);
  scene->addChild(LayerColor::create({255, 0, 0}, 255, {320, 480}));  // the bottom-left quarter
  win->renderer().draw(*scene);
  int w = win->renderer().outputWidth(), h = win->renderer().outputHeight();
  ASSERT_EQ(w, 320);
  ASSERT_EQ(h, 480);
  std::vector<Uint32> px(static_cast<size_t>(w * h));
  // Read back what was drawn.
  SDL_Renderer* r = SDL_GetRenderer(win->sdlWindow());
  ASSERT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4), 0) << SDL_GetError();
  auto red = [&](int x, int y) { return (px[static_cast<size_t>(y * w + x)] & 0x00FFFFFFu) == 0x00FF0000u; };
  EXPECT_TRUE(red(80, 360));   // bottom-left quarter of the window
  EXPECT_FALSE(red(80, 120));  // top-left
  EXPECT_FALSE(red(240, 360));
}

namespace {
class Catcher : public Node {
 public:
  bool isTouchTarget() const override { return true; }
  bool onTouch(TouchPhase phase, const Touch& t) override {
    if (phase == TouchPhase::Began) at = t.location;
    return true;
  }
  Vec2 at{-1, -1};
};
}  // namespace

// Window pixels reach the game in design points: SDL scales the mouse by the
// renderer's logical size, the router flips y.
TEST(WindowBackend, MousePixelsBecomeDesignPoints) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  std::string err;
  auto win = render::Window::open("test", std::make_shared<render::ResourcePaths>(),
                                  std::make_shared<render::FontLibrary>(), err);
  if (!win) GTEST_SKIP() << err;
  SDL_SetWindowSize(win->sdlWindow(), 320, 480);
  util::ManualClock clock;
  Director d(clock);
  d.setWinSize(win->updateDesignSize());
  auto scene = Scene::create();
  auto catcher = std::make_shared<Catcher>();
  catcher->setContentSize({640, 960});
  scene->addChild(catcher);
  d.runWithScene(scene);
  render::EventRouter router(d, {});
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = win->id();
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = 80;
  e.button.y = 360;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  router.pump();
  EXPECT_NEAR(catcher->at.x, 160, 1);
  EXPECT_NEAR(catcher->at.y, 240, 1);
}

}  // namespace window_test
