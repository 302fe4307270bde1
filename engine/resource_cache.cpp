/*
 * Empties the frame and font caches and then runs the registered clear callbacks, catching what
 * each throws so that one failure cannot stop the rest.
 */
#include "engine/resource_cache.h"

#include <algorithm>
#include <exception>

#include "util/log.h"

namespace engine {

void ResourceCache::removeAll() {
  frames_.removeSpriteFrames();
  fonts_.clear();
  auto copy = listeners_;  // a listener may remove itself
  // A listener added during this loop goes into listeners_, not the copy, so it first runs at the
  // next removeAll().
  for (auto& [id, fn] : copy) {
    try {
      if (fn) fn();
    } catch (const std::exception& e) {
      util::logWarn(std::string("resource cache clear listener failed: ") + e.what());
    } catch (...) {
      util::logWarn("resource cache clear listener failed");
    }
  }
}

ResourceCache::ListenerId ResourceCache::addClearListener(ClearListener fn) {
  listeners_.emplace_back(nextId_, std::move(fn));
  return nextId_++;
}

void ResourceCache::removeClearListener(ListenerId id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& l) { return l.first == id; }),
      listeners_.end());
}

}  // namespace engine
