/*
 * Reads whole files behind a std::function, so callers need not know where the bytes come from.
 */
#include "engine/resource_reader.h"

#include <fstream>
#include <sstream>

namespace engine {

ResourceReader readFromDirectory(std::string root) {
  // The lambda owns root, so the reader can outlive this call. An empty root leaves paths
  // unprefixed.
  return [root = std::move(root)](const std::string& path) -> std::optional<std::string> {
    std::string full = root.empty() ? path : root + "/" + path;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
  };
}

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine
