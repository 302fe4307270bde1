/*
 * Opens the desktop window with its SDL renderer and works out which design size fits its shape.
 * open() builds in a fixed order: video subsystem, window, SDL renderer, SdlRenderer, then the
 * first design size; the destructor takes them down in reverse. After a resize, updateDesignSize()
 * has to run again for the design to follow.
 */
#include "render/window.h"

#include <algorithm>
#include <cmath>

#include "render/picture_library.h"
#include "util/log.h"

namespace render {

engine::Size designSizeFor(int w, int h) {
  // An empty window gets the plain column, which also keeps the scale below from being zero.
  if (w <= 0 || h <= 0) return {kDesignWidth, kDesignHeight};
  // The smaller ratio lets the whole column fit: 1080 x 1920 gives min(1.6875, 2), so the design
  // is 640 x 1138.
  float scale = std::min(w / kDesignWidth, h / kDesignHeight);
  // For 600 x 899 the scale is about 0.9365 and the width rounds to 641, which is then set back to
  // 640.
  float dw = std::round(w / scale), dh = std::round(h / scale);
  // A window sized to fit the screen is the column's shape up to a pixel of
  // rounding; that pixel does not make a taller or wider design.
  if (std::fabs(dw - kDesignWidth) <= 2) dw = kDesignWidth;
  if (std::fabs(dh - kDesignHeight) <= 2) dh = kDesignHeight;
  return {dw, dh};
}

std::unique_ptr<Window> Window::open(const std::string& title, std::shared_ptr<const ResourcePaths> paths,
                                     std::shared_ptr<FontLibrary> fonts, std::string& error, bool vsync) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // 640 x 960 when the screen has room, else the largest window of that shape that fits.
  int w = static_cast<int>(kDesignWidth), h = static_cast<int>(kDesignHeight);
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    // Never enlarges, and holds back 40 of the height. A usable area of 1280 x 760 gives k = 0.75,
    // a window of 480 x 720.
    float k = std::min({1.f, usable.w / kDesignWidth, (usable.h - 40) / kDesignHeight});
    if (k > 0.2f) {
      w = static_cast<int>(kDesignWidth * k);
      h = static_cast<int>(kDesignHeight * k);
    }
  }
  // SDL reads this hint when a texture is created, so it is set before there are any.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  std::unique_ptr<Window> win(new Window());
  win->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  win->sdl_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!win->sdl_) win->sdl_ = SDL_CreateRenderer(win->window_, -1, SDL_RENDERER_SOFTWARE);
  if (!win->sdl_) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    SDL_DestroyWindow(win->window_);
    // With window_ null the destructor leaves out its own destroy and quit, which were just done
    // here.
    win->window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  win->renderer_ = std::make_unique<SdlRenderer>(win->sdl_, std::move(paths), std::move(fonts));
  win->updateDesignSize();
  return win;
}

Window::~Window() {
  renderer_.reset();  // its textures belong to the SDL renderer
  if (sdl_) SDL_DestroyRenderer(sdl_);
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

bool Window::setIcon(const std::string& file) {
  SDL_Surface* icon = file.empty() ? nullptr : loadPicture(file.c_str());
  if (!icon) {
    util::logLine("no window icon (" + (file.empty() ? std::string("no picture") : file + ": " + SDL_GetError()) + ")");
    return false;
  }
  SDL_SetWindowIcon(window_, icon);
  // SDL keeps its own copy of the icon, so the surface can go at once.
  SDL_FreeSurface(icon);
  return true;
}

engine::Size Window::updateDesignSize() {
  int w = 0, h = 0;
  // Asks for pixels, not window units, as the two differ on a high-DPI screen.
  SDL_GetRendererOutputSize(sdl_, &w, &h);
  engine::Size s = designSizeFor(w, h);
  renderer_->setDesignSize(s);
  return s;
}

}  // namespace render
