// Picture textures of one SDL renderer, loaded once per resource path. A path
// that cannot be found or decoded is remembered as missing, so a placeholder
// costs no file lookup per frame; purge() forgets everything (after the
// resource folders changed, or to free memory).
#pragma once
#include <map>
#include <memory>
#include <string>

#include <SDL.h>

#include "render/decoded_pictures.h"
#include "render/resource_paths.h"

namespace render {

struct Texture {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;
  bool opaque = false;  // no alpha channel and no colour key (a JPEG background)
  // The same pixels as ARGB8888, kept where the renderer draws pictures into
  // its own offscreen picture itself; null elsewhere.
  SDL_Surface* pixels = nullptr;
};

class TextureCache {
 public:
  TextureCache(SDL_Renderer* renderer, std::shared_ptr<const ResourcePaths> paths);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The texture of a picture, or null when the resource root lacks it.
  const Texture* get(const std::string& file);
  void purge();
  // Keeps each picture's pixels beside its texture (Texture::pixels), for
  // pictures without a colour key.
  void keepPixels(bool on) { keepPixels_ = on; }

  size_t size() const { return entries_.size(); }
  size_t loads() const { return loads_; }  // decodes done so far

 private:
  SDL_Renderer* renderer_;
  std::shared_ptr<const ResourcePaths> paths_;
  std::shared_ptr<DecodedPictures> decoded_;  // the process's store, when one was installed
  std::map<std::string, std::unique_ptr<Texture>> entries_;  // null = missing
  size_t loads_ = 0;
  bool keepPixels_ = false;
};

}  // namespace render
