// The desktop window: shows the 640 x 960 design column scaled to the window.
// The design size follows the window's shape: a window taller than 1.5 times
// its width gets a taller design (width 640), a wider one a wider design
// (height 960) in which the game centres its 640 column. The scale is the same
// on both axes; SDL letterboxes what a rounding leaves over.
#pragma once
#include <memory>
#include <string>

#include <SDL.h>

#include "engine/types.h"
#include "render/sdl_renderer.h"

namespace render {

inline constexpr float kDesignWidth = 640;
inline constexpr float kDesignHeight = 960;

// The design size shown by a window of w x h pixels.
engine::Size designSizeFor(int w, int h);

class Window {
 public:
  // Opens a window (scaled down to fit the screen's usable area); null and a
  // message when there is no display.
  // Without vsync a frame is shown as soon as it is drawn (runs on a manual clock).
  static std::unique_ptr<Window> open(const std::string& title, std::shared_ptr<const ResourcePaths> paths,
                                      std::shared_ptr<FontLibrary> fonts, std::string& error, bool vsync = true);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SdlRenderer& renderer() { return *renderer_; }
  SDL_Window* sdlWindow() const { return window_; }
  uint32_t id() const { return SDL_GetWindowID(window_); }
  // The window's icon from a picture file; false (and a log line) when it cannot be read.
  bool setIcon(const std::string& file);
  // Recomputes the design size from the window's current size and returns it.
  engine::Size updateDesignSize();
  engine::Size designSize() const { return renderer_->designSize(); }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace render
