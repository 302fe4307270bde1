#include "game/core/config.h"

#include <fmt/format.h>

#include "platform/key_value_store.h"
#include "util/log.h"

namespace game {

std::string Config::getCurVersion() {
  if (downloadedVersion.empty()) downloadedVersion = store_.get(kDownloadedVersionKey);
  if (!downloadedVersion.empty()) {
    // Storage can lose the value (a cleared store); the copy in memory is
    // still what the files on disk are, so it is written back.
    if (store_.get(kDownloadedVersionKey).empty()) store_.set(kDownloadedVersionKey, downloadedVersion);
    return downloadedVersion;
  }
  return gameVersion;
}

void Config::setDownloadedVersion(const std::string& version) { store_.set(kDownloadedVersionKey, version); }

std::string Config::getDownloadedVersion() const { return store_.get(kDownloadedVersionKey); }

std::string vernumToVersion(long long n) {
  // Floor division, so that a negative number still gives three parts.
  auto floorDiv = [](long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
  auto floorMod = [&](long long a, long long b) { return a - floorDiv(a, b) * b; };
  return fmt::format("{}.{}.{}", floorDiv(n, 10000), floorDiv(floorMod(n, 10000), 100), floorMod(n, 100));
}

void safe_print(const std::string& text) { util::logLine(text); }

void printLog(const std::string& text) { util::logLine(text); }

}  // namespace game
