/*
 * Builds the update files on disk, keeps their bytes in memory and picks the package a client gets
 * next. build() turns each entry set of contents() into a zip and a small version file, and fills
 * packages_ and files_ together only once all of them are written. The lookups read just those two
 * members, so serving a file does not go back to the disk. Without a successful build,
 * latestVersion() falls back to the base version and both lookups return null.
 */
#include "devserver/update_packages.h"

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "util/log.h"

namespace devserver {

const char* const kBaseResourceVersion = "3.4.12";

namespace {

// Neighbours form the packages: package i goes from entry i to entry i + 1, so this list must hold
// at least one more version than contents() has entry sets.
const char* const kVersions[] = {"3.4.12", "3.4.13", "3.4.14"};

// Writes a zip of the entries (stored in name order, deflated by libzip's default).
bool writeZip(const std::filesystem::path& file, const std::map<std::string, std::string>& entries,
              std::string& why) {
  int err = 0;
  zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) {
    zip_error_t e;
    zip_error_init_with_code(&e, err);
    why = zip_error_strerror(&e);
    zip_error_fini(&e);
    return false;
  }
  for (const auto& [name, content] : entries) {
    // libzip reads the buffer at zip_close, so it must stay alive until then:
    // the map outlives the archive.
    zip_source_t* src = zip_source_buffer(z, content.data(), content.size(), 0);
    // A successful zip_file_add takes over the source; a failed one leaves it with the caller,
    // hence the free below. The error text is copied first because it belongs to z, which
    // zip_discard destroys.
    if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8) < 0) {
      why = zip_strerror(z);
      if (src) zip_source_free(src);
      zip_discard(z);
      return false;
    }
  }
  if (zip_close(z) != 0) {
    why = zip_strerror(z);
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    zip_discard(z);
    return false;
  }
  return true;
}

bool readFile(const std::filesystem::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

std::vector<std::map<std::string, std::string>> UpdatePackages::contents() {
  // The same note file is changed by each package, so a client that applied
  // them out of order, or only one, shows the wrong text.
  return {
      {{"res/ui/update-note.txt", "리소스 업데이트 3.4.13: 로그인 화면 안내 문구가 바뀌었습니다.\n"},
       {"src/cfg/update-info.json", R"({"version":"3.4.13","notes":["첫 번째 패키지"]})"}},
      {{"res/ui/update-note.txt", "리소스 업데이트 3.4.14: 두 번째 패키지까지 적용되었습니다.\n"},
       {"res/data/update-3.4.14.json", R"({"version":"3.4.14","notes":["두 번째 패키지"]})"}},
  };
}

bool UpdatePackages::build(const std::string& dir) {
  // Cleared first, so a build that fails halfway leaves ready() false and no older package on
  // offer. Pointers handed out earlier by packageFor() and file() end here.
  packages_.clear();
  files_.clear();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    util::logWarn("devserver: cannot create the update folder " + dir + ": " + ec.message());
    return false;
  }
  auto all = contents();
  std::vector<UpdatePackage> built;
  std::map<std::string, std::string> files;
  for (size_t i = 0; i < all.size(); ++i) {
    UpdatePackage p{kVersions[i], kVersions[i + 1], "version-" + std::string(kVersions[i + 1]) + ".json",
                    "package-" + std::string(kVersions[i + 1]) + ".zip"};
    std::filesystem::path zipPath = std::filesystem::path(dir) / p.zipFile;
    std::string why;
    if (!writeZip(zipPath, all[i], why)) {
      util::logWarn("devserver: cannot write " + zipPath.string() + ": " + why);
      return false;
    }
    std::string versionText = R"({"version":")" + p.toVersion + R"("})";
    std::filesystem::path versionPath = std::filesystem::path(dir) / p.versionFile;
    {
      std::ofstream out(versionPath, std::ios::binary | std::ios::trunc);
      out << versionText;
      if (!out) {
        util::logWarn("devserver: cannot write " + versionPath.string());
        return false;
      }
    }
    std::string zipBytes;
    if (!readFile(zipPath, zipBytes)) {
      util::logWarn("devserver: cannot read back " + zipPath.string());
      return false;
    }
    files[p.zipFile] = std::move(zipBytes);
    files[p.versionFile] = versionText;
    built.push_back(p);
  }
  // Assigned before the log line, since latestVersion() reads packages_.
  packages_ = std::move(built);
  files_ = std::move(files);
  util::logLine("devserver: update packages ready in " + dir + " (" + kBaseResourceVersion + " -> " +
                latestVersion() + ")");
  return true;
}

std::string UpdatePackages::latestVersion() const {
  return packages_.empty() ? kBaseResourceVersion : packages_.back().toVersion;
}

// With both packages built, 3.4.13 gets the second, 3.4.14 gets null, and an unlisted 3.4.11 gets
// the first.
const UpdatePackage* UpdatePackages::packageFor(const std::string& clientVersion) const {
  if (packages_.empty() || clientVersion == latestVersion()) return nullptr;
  for (const UpdatePackage& p : packages_)
    if (p.fromVersion == clientVersion) return &p;
  return &packages_.front();
}

const std::string* UpdatePackages::file(const std::string& name) const {
  auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

}  // namespace devserver
