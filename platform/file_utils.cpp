/*
 * Finds resource files by relative name and manages the download folder. Existence checks, sound
 * lookup and reading all go through fullPath, which tests the name before it touches the disk. The
 * folder operations work on the configured download path directly. File system calls take an
 * error_code, so their failures become return values, some with a log line, instead of exceptions.
 */
#include "platform/file_utils.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "util/log.h"
#include "util/text.h"

namespace fs = std::filesystem;

namespace platform {

bool isSafeRelativePath(std::string_view path) {
  if (path.empty()) return false;
  if (path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos) return false;
  // A C file call would stop at the NUL and open a different name from the one tested here.
  if (path.find('\0') != std::string_view::npos) return false;
  // "C:..." would be a drive on other systems; no resource name looks like it.
  if (path.size() >= 2 && path[1] == ':') return false;
  for (const std::string& part : util::split(path, "/")) {
    // Whole components are compared: "a/../b" is refused, while "a..b/c" passes.
    if (part == "..") return false;
  }
  return true;
}

FileUtils::FileUtils(std::string resourceRoot, std::string downloadDir, std::string artDir)
    : root_(std::move(resourceRoot)), download_(std::move(downloadDir)), art_(std::move(artDir)) {}

std::string FileUtils::fullPath(std::string_view relative) const {
  if (!isSafeRelativePath(relative)) {
    std::string shown(relative);
    // Control characters become '?', so a name holding a newline stays on one log line. Without
    // the unsigned cast, bytes from 0x80 up could be negative and would be replaced too.
    for (char& c : shown) c = (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    util::logLine("FileUtils: refused path \"" + shown + "\" (only relative paths inside the resource folders "
                  "are looked up)");
    return {};
  }
  std::error_code ec;
  for (const std::string& dir : {download_, art_, root_}) {
    // An empty folder name would make the lookup relative to the working directory.
    if (dir.empty()) continue;
    fs::path p = fs::path(dir) / std::string(relative);
    // A directory matches as well, which is why readText tests for a regular file afterwards.
    if (fs::exists(p, ec)) return p.string();
  }
  return {};
}

bool FileUtils::exists(std::string_view relative) const { return !fullPath(relative).empty(); }

std::string FileUtils::soundPath(std::string_view relative) const {
  std::string path = fullPath(relative);
  if (!path.empty()) return path;
  const std::string name(relative);
  // The length test comes first so that size() - 4 cannot wrap around. "a.mp3" is then tried as
  // "a.ogg" and "a.wav", each through all folders, so an .mp3 in any folder wins over an .ogg in
  // the download folder.
  if (name.size() < 4 || name.compare(name.size() - 4, 4, ".mp3") != 0) return {};
  for (const char* other : {".ogg", ".wav"}) {
    path = fullPath(name.substr(0, name.size() - 4) + other);
    if (!path.empty()) return path;
  }
  return {};
}

std::optional<std::string> FileUtils::readText(std::string_view relative) const {
  std::string path = fullPath(relative);
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    util::logLine("FileUtils: cannot read " + path);
    return std::nullopt;
  }
  std::ostringstream out;
  out << in.rdbuf();
  // Only the input is tested: copying an empty file sets the fail bit on the output stream, yet it
  // must count as a successful read of "".
  if (in.bad()) {
    util::logLine("FileUtils: reading " + path + " failed");
    return std::nullopt;
  }
  return out.str();
}

bool FileUtils::removeDownloadDir() {
  // With no download folder configured there is nothing left to delete, so this succeeds, while
  // creating one fails.
  if (download_.empty()) return true;
  std::error_code ec;
  fs::remove_all(download_, ec);
  if (ec) util::logLine("FileUtils: cannot delete the download folder " + download_ + ": " + ec.message());
  return !fs::exists(download_, ec);
}

bool FileUtils::downloadDirIsEmpty() const {
  if (download_.empty()) return false;
  std::error_code ec;
  // A missing folder, a plain file and a failed query all give false, so a caller cannot take an
  // error for an empty folder.
  if (!fs::is_directory(download_, ec) || ec) return false;
  const bool empty = fs::is_empty(download_, ec);
  return empty && !ec;
}

bool FileUtils::createDownloadDir() {
  if (download_.empty()) return false;
  std::error_code ec;
  fs::create_directories(download_, ec);
  if (ec) util::logLine("FileUtils: cannot create the download folder " + download_ + ": " + ec.message());
  // The answer comes from looking at the disk, because create_directories also returns false when
  // the folder already exists.
  return fs::is_directory(download_, ec);
}

}  // namespace platform
