// Picture sizes for the engine's layout, read from the file headers (PNG and
// JPEG directly, other formats by loading them once) and kept per path.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/drawables.h"
#include "render/resource_paths.h"

namespace render {

class PictureInfo final : public engine::TextureInfo {
 public:
  explicit PictureInfo(std::shared_ptr<const ResourcePaths> paths) : paths_(std::move(paths)) {}
  bool pictureSize(const std::string& file, engine::Size& out) const override;
  // Forget what was read (after the resource folders changed).
  void purge() { cache_.clear(); }

 private:
  std::shared_ptr<const ResourcePaths> paths_;
  // A read-mostly cache on the one game thread, like the texture cache.
  mutable std::map<std::string, std::optional<engine::Size>> cache_;
};

// Size of the picture in a file: from the header for PNG and JPEG, else by decoding it.
std::optional<engine::Size> readPictureSize(const std::string& fullPath);

}  // namespace render
