/*
 * Resolves file names against the ordered folders by asking the disk at each call, with nothing
 * cached, and cuts paths down to their last part.
 */
#include "render/resource_paths.h"

#include <filesystem>
#include <system_error>

namespace render {

namespace fs = std::filesystem;

static bool isFile(const fs::path& p) {
  std::error_code ec;
  // With an error code, an unreadable path gives false instead of throwing.
  return fs::is_regular_file(p, ec);
}

std::string ResourcePaths::find(std::string_view file) const {
  if (file.empty()) return "";
  fs::path p{std::string(file)};
  if (p.is_absolute()) return isFile(p) ? p.string() : "";
  for (const std::string& root : roots_) {
    // An empty root would search the working directory.
    if (root.empty()) continue;
    fs::path full = fs::path(root) / p;
    if (isFile(full)) return full.string();
  }
  return "";
}

std::string baseName(std::string_view path) {
  size_t slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace render
