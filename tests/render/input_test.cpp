// SDL events to the game's input: touches in design coordinates (y up), the
// back key, focus and text.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/director.h"
#include "engine/touch.h"
#include "render/event_router.h"

namespace input_test {

using namespace engine;

namespace {

// Records each touch it is given, phase and position, in order of arrival, so a test can check the
// whole sequence and also that nothing more came.
class Target : public Node {
 public:
  bool isTouchTarget() const override { return true; }
  bool onTouch(TouchPhase phase, const Touch& t) override {
    seen.push_back({phase, t.location});
    return true;
  }
  std::vector<std::pair<TouchPhase, Vec2>> seen;
};

// Takes window pixels with y counted down from the top. SDL_Event is a union and x and y lie
// elsewhere in its motion and button members, so the type decides which is filled. The held-button
// state of a motion stays zero, even in a drag: only the button event before it tells a drag from
// a hover.
SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

SDL_Event key(SDL_Keycode k, int repeat = 0) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  e.key.repeat = static_cast<Uint8>(repeat);
  return e;
}

SDL_Event window(Uint8 what) {
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Members are built in the order declared: the director refers to the clock, and the router takes
// the director and the handlers, so it comes last. The handlers and the error hook capture this,
// so a Fixture must stay where it was built.
struct Fixture {
  util::ManualClock clock;
  Director d{clock};
  std::shared_ptr<Target> target = std::make_shared<Target>();
  int back = 0, active = 0, inactive = 0, quit = 0;
  std::vector<std::string> texts, keys;
  std::vector<std::string> errors;
  render::EventRouter router{d, handlers()};

  Fixture() {
    auto scene = Scene::create();
    // With a design height of 960, window rows from about 860 down fall in this band.
    target->setContentSize({640, 100});  // the bottom band of the window
    scene->addChild(target);
    d.runWithScene(scene);
    d.setErrorHook([this](const std::string& e) { errors.push_back(e); });
  }
  render::InputHandlers handlers() {
    render::InputHandlers h;
    h.back = [this] { ++back; };
    h.active = [this] { ++active; };
    // Counts before it throws, so a test sees both that it ran and that its error was reported.
    h.inactive = [this] {
      ++inactive;
      throw std::runtime_error("inactive failed");
    };
    h.quit = [this] { ++quit; };
    h.text = [this](const std::string& s) { texts.push_back(s); };
    h.editKey = [this](const std::string& k) { keys.push_back(k); };
    return h;
  }
};

}  // namespace

TEST(EventRouterTest, MouseBecomesTouchesWithYFlipped) {
  Fixture f;
  f.router.handle(mouse(SDL_MOUSEMOTION, 10, 900));  // no button: nothing
  f.router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 900));
  f.router.handle(mouse(SDL_MOUSEMOTION, 20, 910));
  f.router.handle(mouse(SDL_MOUSEBUTTONUP, 30, 950));
  ASSERT_EQ(f.target->seen.size(), 3u);
  EXPECT_EQ(f.target->seen[0].first, TouchPhase::Began);
  // 960 - 900 = 60.
  EXPECT_EQ(f.target->seen[0].second, Vec2(10, 60));
  EXPECT_EQ(f.target->seen[1].first, TouchPhase::Moved);
  EXPECT_EQ(f.target->seen[1].second, Vec2(20, 50));
  EXPECT_EQ(f.target->seen[2].first, TouchPhase::Ended);
  EXPECT_EQ(f.target->seen[2].second, Vec2(30, 10));
  // A press at the top of the window misses the bottom band.
  f.router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  // The press was at design y 950, far above the band's top at 100, so its release must not reach
  // the target either.
  f.router.handle(mouse(SDL_MOUSEBUTTONUP, 10, 10));
  EXPECT_EQ(f.target->seen.size(), 3u);
}

// Losing the focus mid-press cancels the touch where it was, so nothing stays pressed.
TEST(EventRouterTest, FocusLostCancelsAPress) {
  Fixture f;
  f.router.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 900));
  f.router.handle(mouse(SDL_MOUSEMOTION, 40, 920));
  f.router.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
  f.router.handle(mouse(SDL_MOUSEBUTTONUP, 40, 920));  // no end after the cancel
  ASSERT_EQ(f.target->seen.size(), 3u);
  EXPECT_EQ(f.target->seen[2].first, TouchPhase::Cancelled);
  // A focus event carries no position, so the cancel uses the last move: x 40, y 960 - 920 = 40,
  // not the press at x 10.
  EXPECT_EQ(f.target->seen[2].second, Vec2(40, 40));
}

TEST(EventRouterTest, KeysFocusTextAndQuit) {
  Fixture f;
  f.router.handle(key(SDLK_ESCAPE));
  f.router.handle(key(SDLK_ESCAPE, 1));  // a held key is one press
  f.router.handle(key(SDLK_a));
  f.router.handle(key(SDLK_BACKSPACE));
  f.router.handle(key(SDLK_RETURN));
  EXPECT_EQ(f.back, 1);
  // Escape goes to the back handler alone, and the letter key gives no edit key.
  EXPECT_EQ(f.keys, (std::vector<std::string>{"Backspace", "Return"}));

  SDL_Event t;
  std::memset(&t, 0, sizeof t);
  t.type = SDL_TEXTINPUT;
  // Three UTF-8 bytes and the terminator, well within the event's fixed text array.
  std::strcpy(t.text.text, "한");
  f.router.handle(t);
  EXPECT_EQ(f.texts, (std::vector<std::string>{"한"}));

  f.router.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));  // the opening window's focus: no return
  EXPECT_EQ(f.active, 0);
  f.router.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));  // its handler throws: reported, not fatal
  f.router.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
  f.router.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  f.router.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
  // Repeated losses or gains count once. The gain is still reported after the throwing handler, so
  // the loss was remembered despite the exception.
  EXPECT_EQ(f.active, 1);
  EXPECT_EQ(f.inactive, 1);
  ASSERT_EQ(f.errors.size(), 1u);
  EXPECT_EQ(f.errors[0], "inactive failed");

  SDL_Event q;
  std::memset(&q, 0, sizeof q);
  q.type = SDL_QUIT;
  f.router.handle(q);
  EXPECT_EQ(f.quit, 1);
}

}  // namespace input_test
