#include "render/event_router.h"

#include <exception>

#include "engine/director.h"
#include "engine/touch.h"

namespace render {

void EventRouter::call(const std::function<void()>& fn) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    director_.reportError(e.what());
  } catch (...) {
    director_.reportError("unknown error");
  }
}

void EventRouter::touch(int phase, float x, float y) {
  engine::Vec2 p(x, director_.getWinSize().height - y);
  last_ = pointer_ = p;
  auto& t = director_.touches();
  call([&] {
    if (phase == 0) t.touchBegan(0, p);
    if (phase == 1) t.touchMoved(0, p);
    if (phase == 2) t.touchEnded(0, p);
  });
}

void EventRouter::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT || down_) break;
      down_ = true;
      touch(0, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEMOTION:
      pointer_ = {static_cast<float>(e.motion.x), director_.getWinSize().height - static_cast<float>(e.motion.y)};
      if (down_) touch(1, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !down_) break;
      down_ = false;
      touch(2, static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      break;
    case SDL_MOUSEWHEEL: {
      // SDL counts up (away from the player) as positive; the game counts
      // towards the list's end. A touchpad's scroll comes in fractions of a notch.
      float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
      engine::Vec2 amount{flip * e.wheel.preciseX, -flip * e.wheel.preciseY};
      if (h_.wheel) call([&] { h_.wheel(pointer_, amount); });
      break;
    }
    case SDL_KEYDOWN:
      if (e.key.repeat) break;
      if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) call(h_.back);
      break;
    case SDL_TEXTINPUT:
      if (h_.text) {
        std::string s = e.text.text;
        call([&] { h_.text(s); });
      }
      break;
    case SDL_WINDOWEVENT:
      // Active means back in the foreground: the focus a new window gets at
      // its opening is not a return, and repeated events are one change.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && inactive_) {
        inactive_ = false;
        call(h_.active);
      }
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // A press the window will never see released must not stay held.
        if (down_) {
          down_ = false;
          call([&] { director_.touches().touchCancelled(0, last_); });
        }
        if (!inactive_) {
          inactive_ = true;
          call(h_.inactive);
        }
      }
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) call(h_.resized);
      break;
    case SDL_QUIT:
      call(h_.quit);
      break;
    default:
      break;
  }
  if (e.type == SDL_KEYDOWN && h_.editKey) {
    SDL_Keycode k = e.key.keysym.sym;
    if (k == SDLK_BACKSPACE) call([&] { h_.editKey("Backspace"); });
    if (k == SDLK_RETURN || k == SDLK_KP_ENTER) call([&] { h_.editKey("Return"); });
  }
}

void EventRouter::pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e);
}

}  // namespace render
