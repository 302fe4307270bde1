/*
 * Turns a resource path into an SDL texture: the path is looked up, the file read whole, decoded
 * to a surface and uploaded to the renderer. Decoding goes through the shared store of decoded
 * pictures when one is installed, so caches of several renderers can use one surface while each
 * makes its own texture. Failures at any step end as a null entry, which stands until the next
 * purge.
 */
#include "render/texture_cache.h"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>

#include "render/picture_library.h"
#include "util/log.h"

namespace render {

namespace {

bool readWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

// The caller owns the surface returned. SDL reads straight from `bytes` without copying, so they
// must stay alive and unchanged during the decode. An empty file is refused by SDL_RWFromConstMem
// and ends with its message.
SDL_Surface* decodePicture(const std::string& fullPath, const std::string& bytes, std::string& error) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    error = "the file is too large";
    return nullptr;
  }
  SDL_RWops* src = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!src) {
    error = SDL_GetError();
    return nullptr;
  }
  // The type hint SDL_image's own file loader gives: what follows the last dot.
  const char* dot = std::strrchr(fullPath.c_str(), '.');
  SDL_Surface* s = loadPicture(src, dot ? dot + 1 : nullptr);
  if (!s) error = SDL_GetError();
  return s;
}

std::shared_ptr<SDL_Surface> DecodedPictures::get(const std::string& fullPath, const std::string& bytes,
                                                  std::string& error) {
  if (std::optional<Decoded> kept = kept_.find(fullPath, bytes)) {
    if (!kept->picture) error = kept->error;
    return kept->picture;
  }
  std::shared_ptr<SDL_Surface> picture;
  if (SDL_Surface* p = decodePicture(fullPath, bytes, error)) picture.reset(p, SDL_FreeSurface);
  // A failed decode is kept too, with its message, so asking again gives the same error without
  // another decode.
  kept_.keep(fullPath, bytes, Decoded{picture, picture ? std::string() : error});
  return picture;
}

TextureCache::TextureCache(SDL_Renderer* renderer, std::shared_ptr<const ResourcePaths> paths)
    : renderer_(renderer), paths_(std::move(paths)), decoded_(DecodedPictures::installed()) {}

TextureCache::~TextureCache() { purge(); }

const Texture* TextureCache::get(const std::string& file) {
  if (auto it = entries_.find(file); it != entries_.end()) return it->second.get();
  std::unique_ptr<Texture> t;
  std::string full = paths_ ? paths_->find(file) : "";
  if (!full.empty()) {
    ++loads_;
    // This first message stands for a failed read; a failed decode replaces it.
    std::string bytes, error = "cannot read the file";
    std::shared_ptr<SDL_Surface> decoded;
    if (readWhole(full, bytes)) {
      if (decoded_)
        decoded = decoded_->get(full, bytes, error);
      else if (SDL_Surface* p = decodePicture(full, bytes, error))
        decoded.reset(p, SDL_FreeSurface);
    }
    if (SDL_Surface* s = decoded.get()) {
      if (SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s)) {
        // Both tests are needed: a format without alpha can still have see-through pixels by its
        // colour key.
        bool opaque = !SDL_ISPIXELFORMAT_ALPHA(s->format->format) && SDL_HasColorKey(s) == SDL_FALSE;
        SDL_Surface* pixels = keepPixels_ && SDL_HasColorKey(s) == SDL_FALSE
                                  ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)
                                  : nullptr;
        t = std::make_unique<Texture>(Texture{tex, s->w, s->h, opaque, pixels});
      } else {
        util::logWarn("cannot make a texture of " + full + ": " + SDL_GetError());
      }
    } else {
      util::logWarn("cannot read picture " + full + ": " + error);
    }
  }
  // The map holds pointers to textures, so an address handed out stays good while entries are
  // added, until purge().
  return (entries_[file] = std::move(t)).get();
}

// The destructor runs this too, so the cache must go before its SDL renderer does.
void TextureCache::purge() {
  for (auto& [file, t] : entries_)
    if (t) {
      SDL_DestroyTexture(t->texture);
      if (t->pixels) SDL_FreeSurface(t->pixels);
    }
  entries_.clear();
}

}  // namespace render
