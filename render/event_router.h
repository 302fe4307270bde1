// Turns SDL events into the game's input: the mouse (and touches SDL turns
// into mouse events) into touches in design coordinates, the wheel (and a
// touchpad's two-finger scroll) into scrolling under the pointer, Esc into the back
// key, window focus into active / inactive, typed text into text input.
#pragma once
#include <functional>
#include <string>

#include <SDL.h>

#include "engine/types.h"

namespace engine {
class Director;
}

namespace render {

struct InputHandlers {
  std::function<void()> back;      // Esc: the phone's back key
  std::function<void()> active;    // the window got the focus back after losing it
  std::function<void()> inactive;  // the window lost the focus
  std::function<void()> quit;      // the window was closed
  std::function<void()> resized;   // the window changed size
  std::function<void(const std::string&)> text;  // UTF-8 typed or composed text
  // Editing keys for the focused edit box: "Backspace", "Return".
  std::function<void(const std::string&)> editKey;
  // The wheel turned with the pointer at `at` (design points, y up) by
  // `amount` notches: x to the right, y towards the end of a list (down).
  std::function<void(engine::Vec2 at, engine::Vec2 amount)> wheel;
};

class EventRouter {
 public:
  EventRouter(engine::Director& director, InputHandlers h) : director_(director), h_(std::move(h)) {}

  // Mouse coordinates are taken in design points, y down (what SDL reports
  // once the window's renderer has its logical size set).
  void handle(const SDL_Event& e);
  // Handles every pending event.
  void pump();
  InputHandlers& handlers() { return h_; }

 private:
  void call(const std::function<void()>& fn);
  void touch(int phase, float x, float y);

  engine::Director& director_;
  InputHandlers h_;
  bool down_ = false;
  bool inactive_ = false;  // the focus was lost and has not come back
  engine::Vec2 last_;  // where the pressed mouse was last seen
  engine::Vec2 pointer_;  // where the mouse was last seen, pressed or not (design points, y up)
};

}  // namespace render
