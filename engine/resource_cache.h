// The engine's resource caches in one object the game context owns: sprite
// frames of the sheets added so far and parsed bitmap fonts. A restart after
// a resource update calls removeAll() (or builds a new context), so the new
// files are read; the renderer registers a clear listener to drop its
// textures at the same moment.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/bitmap_font.h"
#include "engine/resource_reader.h"
#include "engine/sprite_frames.h"

namespace engine {

class ResourceCache {
 public:
  using ClearListener = std::function<void()>;
  using ListenerId = uint64_t;

  explicit ResourceCache(ResourceReader reader) : reader_(reader), frames_(reader), fonts_(reader) {}
  ResourceCache(const ResourceCache&) = delete;
  ResourceCache& operator=(const ResourceCache&) = delete;

  SpriteFrameCache& frames() { return frames_; }
  const SpriteFrameCache& frames() const { return frames_; }
  BitmapFontCache& fonts() { return fonts_; }
  const ResourceReader& reader() const { return reader_; }

  // Removes every cached frame and font, then tells the listeners (in the
  // order they were added) to drop their textures. A throwing listener is
  // logged and the others still run.
  void removeAll();
  ListenerId addClearListener(ClearListener fn);
  void removeClearListener(ListenerId id);  // unknown ids are ignored

 private:
  ResourceReader reader_;
  SpriteFrameCache frames_;
  BitmapFontCache fonts_;
  std::vector<std::pair<ListenerId, ClearListener>> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
