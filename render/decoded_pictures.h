// Decoded pictures, one decode per file for a process that makes many
// renderers (see DecodedPictures; made in texture_cache.cpp).
#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "util/kept_by_bytes.h"

struct SDL_Surface;

namespace render {

// A picture file's pixels as decoded, the same way for every caller: the
// file's bytes through SDL_image, its type told by the name's extension.
// Null (and SDL_image's reason in `error`) when it cannot be decoded.
SDL_Surface* decodePicture(const std::string& fullPath, const std::string& bytes, std::string& error);

// Decoded pictures kept for the whole process, for a process that builds one
// renderer after another over the same files (the test programs, a client per
// case): each picture is decoded once, by decodePicture, and handed to every
// texture cache made while the store is installed. A path's picture is handed
// out again only while its file holds the very bytes it was decoded from, so a
// file changed or replaced meanwhile is decoded anew. The program installs
// none: its renderers decode into their own textures, and no second copy of
// every picture stays in its memory. The pictures handed out are shared and
// must only be read (made into textures, converted into copies), on one thread
// at a time, as the renderers that read them run on their game thread.
class DecodedPictures : public util::InstalledStore<DecodedPictures> {
 public:
  // The picture of the file at fullPath holding `bytes`; null when it cannot
  // be decoded (the reason in `error`).
  std::shared_ptr<SDL_Surface> get(const std::string& fullPath, const std::string& bytes, std::string& error);
  size_t decodes() const { return kept_.made(); }  // pictures decoded so far (not those handed out again)
  size_t size() const { return kept_.size(); }

  // install() sets the store texture caches made from now on take their pictures from.

 private:
  struct Decoded {
    std::shared_ptr<SDL_Surface> picture;  // null: the bytes cannot be decoded
    std::string error;                     // why, then
  };
  util::KeptByBytes<Decoded> kept_;
};

}  // namespace render
