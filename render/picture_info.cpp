/*
 * Finds a picture's width and height with as little reading as it can: first the fixed PNG header,
 * then the JPEG markers, and a full decode through loadPicture only when neither matches.
 * PictureInfo::pictureSize resolves the name through the resource paths and keeps the answer under
 * the name it was given. Failures are kept too, until purge.
 */
#include "render/picture_info.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include "render/picture_library.h"

namespace render {

static uint32_t be32(const unsigned char* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
static uint32_t be16(const unsigned char* p) { return (uint32_t(p[0]) << 8) | uint32_t(p[1]); }

static std::optional<engine::Size> pngSize(std::ifstream& in) {
  unsigned char h[24];
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(h), 24)) return std::nullopt;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  // After the 8 signature bytes come a 4-byte length and the chunk type, so IHDR sits at 12, the
  // width at 16 and the height at 20.
  if (std::equal(sig, sig + 8, h) && std::equal(h + 12, h + 16, "IHDR"))
    return engine::Size(static_cast<float>(be32(h + 16)), static_cast<float>(be32(h + 20)));
  return std::nullopt;
}

// Walks the JPEG markers to the first start-of-frame, which carries the size.
static std::optional<engine::Size> jpegSize(std::ifstream& in) {
  in.seekg(0);
  unsigned char m[2];
  if (!in.read(reinterpret_cast<char*>(m), 2) || m[0] != 0xFF || m[1] != 0xD8) return std::nullopt;
  for (int guard = 0; guard < 1000; ++guard) {
    unsigned char hdr[4];
    if (!in.read(reinterpret_cast<char*>(hdr), 4) || hdr[0] != 0xFF) return std::nullopt;
    unsigned char marker = hdr[1];
    uint32_t len = be16(hdr + 2);
    if (len < 2) return std::nullopt;
    // C4, C8 and CC lie in the start-of-frame range but carry no frame size.
    bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (sof) {
      unsigned char f[5];
      if (!in.read(reinterpret_cast<char*>(f), 5)) return std::nullopt;
      // The first byte is the sample precision; the height comes before the width.
      return engine::Size(static_cast<float>(be16(f + 3)), static_cast<float>(be16(f + 1)));
    }
    // The length counts its own two bytes, already read: 16 skips 14. Below 2 the unsigned
    // subtraction would wrap.
    in.seekg(len - 2, std::ios::cur);
  }
  return std::nullopt;
}

std::optional<engine::Size> readPictureSize(const std::string& fullPath) {
  {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return std::nullopt;
    if (auto s = pngSize(in)) return s;
    // A file under 24 bytes leaves the fail bit set, and the JPEG reads would then fail too.
    in.clear();
    if (auto s = jpegSize(in)) return s;
  }
  SDL_Surface* surf = loadPicture(fullPath.c_str());
  if (!surf) return std::nullopt;
  engine::Size s(static_cast<float>(surf->w), static_cast<float>(surf->h));
  SDL_FreeSurface(surf);
  return s;
}

bool PictureInfo::pictureSize(const std::string& file, engine::Size& out) const {
  auto it = cache_.find(file);
  if (it == cache_.end()) {
    std::string full = paths_ ? paths_->find(file) : "";
    it = cache_.emplace(file, full.empty() ? std::nullopt : readPictureSize(full)).first;
  }
  if (!it->second) return false;
  out = *it->second;
  return true;
}

}  // namespace render
