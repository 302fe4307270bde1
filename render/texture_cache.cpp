#include "render/texture_cache.h"

#include <SDL.h>

#include "render/picture_library.h"
#include "util/log.h"

namespace render {

TextureCache::TextureCache(SDL_Renderer* renderer, std::shared_ptr<const ResourcePaths> paths)
    : renderer_(renderer), paths_(std::move(paths)) {}

TextureCache::~TextureCache() { purge(); }

const Texture* TextureCache::get(const std::string& file) {
  if (auto it = entries_.find(file); it != entries_.end()) return it->second.get();
  std::unique_ptr<Texture> t;
  std::string full = paths_ ? paths_->find(file) : "";
  if (!full.empty()) {
    ++loads_;
    if (SDL_Surface* s = loadPicture(full.c_str())) {
      if (SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s)) {
        bool opaque = !SDL_ISPIXELFORMAT_ALPHA(s->format->format) && SDL_HasColorKey(s) == SDL_FALSE;
        SDL_Surface* pixels = keepPixels_ && SDL_HasColorKey(s) == SDL_FALSE
                                  ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)
                                  : nullptr;
        t = std::make_unique<Texture>(Texture{tex, s->w, s->h, opaque, pixels});
      } else {
        util::logWarn("cannot make a texture of " + full + ": " + SDL_GetError());
      }
      SDL_FreeSurface(s);
    } else {
      util::logWarn("cannot read picture " + full + ": " + SDL_GetError());
    }
  }
  return (entries_[file] = std::move(t)).get();
}

void TextureCache::purge() {
  for (auto& [file, t] : entries_)
    if (t) {
      SDL_DestroyTexture(t->texture);
      if (t->pixels) SDL_FreeSurface(t->pixels);
    }
  entries_.clear();
}

}  // namespace render
