// Where pictures and fonts are looked up: an ordered list of folders, the
// writable download folder first, so a downloaded file hides a packaged one.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace render {

class ResourcePaths {
 public:
  ResourcePaths() = default;
  explicit ResourcePaths(std::vector<std::string> roots) : roots_(std::move(roots)) {}

  void setRoots(std::vector<std::string> roots) { roots_ = std::move(roots); }
  const std::vector<std::string>& roots() const { return roots_; }

  // Full path of the first folder holding the file, or "" when none does.
  // An absolute path is taken as it is when the file exists.
  std::string find(std::string_view file) const;

 private:
  std::vector<std::string> roots_;
};

// "res/ui/images/img_02.png" -> "img_02.png"
std::string baseName(std::string_view path);

}  // namespace render
