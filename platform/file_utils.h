// Resource lookup: the writable download folder is searched first, then the
// imported art (pictures and sounds made from Debian packages by
// tools/art_import), then the packaged resource root, so downloaded files
// override both and imported art overrides the packaged placeholders.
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
  // artDir: the import's output folder; "" (or a folder that is not there)
  // is simply not searched.
  FileUtils(std::string resourceRoot, std::string downloadDir, std::string artDir = "");

  // The full path of the first match (download folder, imported art, then
  // the resource root), or "" when none has it or the path is refused (logged).
  std::string fullPath(std::string_view relative) const;
  // A sound asked for as "res/sound/x.mp3": that file, else the same name
  // with .ogg, else with .wav (the imported sounds are not re-encoded); ""
  // when none is there.
  std::string soundPath(std::string_view relative) const;
  bool exists(std::string_view relative) const;
  // The whole file as bytes; nothing when it is absent, refused or unreadable.
  std::optional<std::string> readText(std::string_view relative) const;

  const std::string& resourceRoot() const { return root_; }
  const std::string& downloadDir() const { return download_; }
  const std::string& artDir() const { return art_; }
  // Search order, download folder first.
  std::vector<std::string> searchPaths() const {
    if (art_.empty()) return {download_, root_};
    return {download_, art_, root_};
  }
  // Empties and deletes the download folder; false when something stayed.
  bool removeDownloadDir();
  bool createDownloadDir();
  // True only for a download folder that is there and holds nothing (a file
  // in its place, or one that cannot be read, is not).
  bool downloadDirIsEmpty() const;

 private:
  std::string root_;
  std::string download_;
  std::string art_;
};

}  // namespace platform
