// The built-in configuration of the client and the resource version it runs.
//
// The version sent with every command and put at the head of every error
// report is the downloaded resource version whenever one is known, else the
// version built into the app.
#pragma once
#include <cstdint>
#include <string>

namespace platform {
class KeyValueStore;
}

namespace game {

class Config {
 public:
  explicit Config(platform::KeyValueStore& store) : store_(store) {}

  std::string font = "NanumGothic";
  std::string gameVersion = "3.4.12";
  // True: the test configuration endpoint is used and the error trap shows
  // its crash layer. Start-up clears it on the phones.
  bool isTest = true;
  // The settings of a deployment (the program reads them from its settings
  // file, docs/settings.md); these are their defaults.
  // The configuration endpoints, release and test; only their paths are fixed.
  std::string serverUrl_rel = "http://127.0.0.1:8080/p11/serverconfig.php";
  std::string serverUrl_dev = "http://127.0.0.1:8080/p11/serverconfig_dev.php";
  // The scrambled form of the hidden test mode's code (23 characters; the
  // default is the form of "qa-switch").
  std::string testModeCode = kDefaultTestModeCode;
  // The second field of the chat's authentication packet; the chat server must expect the same.
  std::int32_t chatHandshake = 20141010;
  std::string communityUrl = "https://127.0.0.1/community";  // the more menu's community entry
  std::string supportUrl = "https://127.0.0.1/support";      // the login screen's customer-centre line
  // What one resource package may unpack to: bytes in all, and times its own size.
  std::uint64_t updateMaxUnpackedBytes = std::uint64_t{1} << 30;
  double updateMaxUnpackRatio = 100;
  static constexpr const char* kDefaultTestModeCode = "r0|{q#1726261259({+{%19";
  // In-memory copy of the downloaded resource version ("" while unknown).
  std::string downloadedVersion;

  // Read at every request, so a change of isTest takes effect at the next one.
  std::string getServerUrl() const { return isTest ? serverUrl_dev : serverUrl_rel; }
  std::string getCurVersion();
  void setDownloadedVersion(const std::string& version);
  std::string getDownloadedVersion() const;

  static constexpr const char* kDownloadedVersionKey = "downloadedVersion";
  static constexpr const char* kInstalledVersionKey = "installedVersion";

 private:
  platform::KeyValueStore& store_;
};

// "%d.%d.%d" of a version number a * 10000 + b * 100 + c.
std::string vernumToVersion(long long n);
// Logs a text, cut at 1024 bytes.
void safe_print(const std::string& text);
// One log line.
void printLog(const std::string& text);

}  // namespace game
