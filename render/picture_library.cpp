/*
 * Opens SDL_image at run time and passes picture reads on to its two entry points. Whichever comes
 * first, openPictureLibraryAhead or a loadPicture, decides through one once_flag how the opening
 * runs, and later reads share its result through the same future. If opening fails, the reason is
 * kept and each read reports it as SDL's error.
 */
#include "render/picture_library.h"

#include <SDL.h>
#include <dlfcn.h>

#include <future>
#include <mutex>
#include <string>

#include "util/log.h"

namespace render {

namespace {

using LoadFn = SDL_Surface* (*)(const char*);
using LoadTypedFn = SDL_Surface* (*)(SDL_RWops*, int, const char*);

struct Decoders {
  LoadFn load = nullptr;
  LoadTypedFn loadTyped = nullptr;
  std::string error;  // why there are none
};

Decoders openDecoders() {
  Decoders d;
  // Clears any older error, so the text fetched below belongs to this dlopen.
  dlerror();
  void* lib = dlopen(AB_SDL_IMAGE_SONAME, RTLD_NOW | RTLD_LOCAL);
  const char* why = lib ? nullptr : dlerror();
  if (lib) {
    d.load = reinterpret_cast<LoadFn>(dlsym(lib, "IMG_Load"));
    d.loadTyped = reinterpret_cast<LoadTypedFn>(dlsym(lib, "IMG_LoadTyped_RW"));
  }
  // Both or neither: one missing symbol nulls the two pointers, so each loadPicture need test only
  // its own.
  if (!d.load || !d.loadTyped) {
    d.load = nullptr;
    d.loadTyped = nullptr;
    d.error = lib ? std::string(AB_SDL_IMAGE_SONAME) + " has no IMG_Load or IMG_LoadTyped_RW"
                  : std::string("cannot load ") + AB_SDL_IMAGE_SONAME + (why ? std::string(": ") + why : "");
    util::logWarn("pictures: " + d.error + "; every picture is drawn as a placeholder");
  }
  return d;
}

struct Opening {
  std::once_flag started;
  std::shared_future<Decoders> decoders;
};

Opening& opening() {
  static Opening o;
  return o;
}

void beginLoading(std::launch how) {
  Opening& o = opening();
  std::call_once(o.started, [&] { o.decoders = std::async(how, openDecoders).share(); });
}

}  // namespace

void openPictureLibraryAhead() { beginLoading(std::launch::async); }

SDL_Surface* loadPicture(const char* file) {
  // Deferred work runs inside the first get(), on the calling thread.
  beginLoading(std::launch::deferred);  // opened here and now when nothing began it
  const Decoders& d = opening().decoders.get();
  if (!d.load) {
    SDL_SetError("%s", d.error.c_str());
    return nullptr;
  }
  return d.load(file);
}

SDL_Surface* loadPicture(SDL_RWops* source, const char* type) {
  beginLoading(std::launch::deferred);
  const Decoders& d = opening().decoders.get();
  if (!d.loadTyped) {
    // IMG_LoadTyped_RW closes the source itself when passed 1, so this early return has to do it
    // here.
    if (source) SDL_RWclose(source);
    SDL_SetError("%s", d.error.c_str());
    return nullptr;
  }
  return d.loadTyped(source, 1, type);
}

}  // namespace render
