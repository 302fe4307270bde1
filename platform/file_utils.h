// Resource lookup: the writable download folder is searched before the
// packaged resource root, so downloaded files override packaged ones.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True for a relative path made only of plain components: not empty, not
// absolute, no "..", no backslash, no NUL. Names sent by the server and names
// inside update packages pass this test before any lookup or write.
bool isSafeRelativePath(std::string_view path);

class FileUtils {
 public:
  FileUtils(std::string resourceRoot, std::string downloadDir);

  // The full path of the first match (download folder, then the resource
  // root), or "" when neither has it or the path is refused (logged).
  std::string fullPath(std::string_view relative) const;
  bool exists(std::string_view relative) const;
  // The whole file as bytes; nothing when it is absent, refused or unreadable.
  std::optional<std::string> readText(std::string_view relative) const;

  const std::string& resourceRoot() const { return root_; }
  const std::string& downloadDir() const { return download_; }
  // Search order, download folder first.
  std::vector<std::string> searchPaths() const { return {download_, root_}; }
  // Empties and deletes the download folder; false when something stayed.
  bool removeDownloadDir();
  bool createDownloadDir();

 private:
  std::string root_;
  std::string download_;
};

}  // namespace platform
