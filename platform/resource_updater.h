// The resource update step's worker: reads a version file, and when its
// version differs from the recorded one downloads the package (a zip of data
// files) and lays it over the download folder. Everything advances on the
// game thread: the downloads through the HttpClient's poll(), the unpacking
// through poll() here, a slice at a time.
//
// A package is applied whole or not at all: it is unpacked into a staging
// copy of the download folder, which replaces the folder only when every
// entry was written. An entry whose path is absolute or leaves the folder
// refuses the whole package before anything is written. Packages carry data
// only; nothing in them is ever run.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/http_client.h"
#include "platform/key_value_store.h"
#include "util/clock.h"
#include "util/json.h"

namespace platform {

enum class UpdateError {
  Network = 1,         // the version file or the package could not be fetched
  NoNewVersion = 2,    // the version file names the recorded version
  BadVersionFile = 3,  // the version file is not JSON with a version
  BadPackage = 4,      // the package does not open or unpack, or has an unsafe entry
  WriteFailed = 5,     // the files could not be written or moved in
};
const char* updateErrorName(UpdateError e);

struct UpdaterSettings {
  std::string versionFileUrl;
  std::string packageUrl;
  std::string downloadDir;
  std::string versionKey = "current-version-code";
  double connectTimeout = 3;       // seconds
  double versionFileTimeout = 15;  // whole request
  double stallSeconds = 30;        // package download: fails after this long without a byte
  size_t unpackBytesPerPoll = 4 << 20;
  // Limits: a larger package, or one with a larger entry, is refused whole.
  size_t maxPackageBytes = size_t{256} << 20;
  size_t maxEntryBytes = size_t{64} << 20;
  // What a package may unpack to, all its entries together: at most this
  // many bytes, and at most this many times the package's own size (the
  // data files deflate to a tenth at best; a package of zeros, a thousandth).
  // Checked on the sizes the entries declare, before anything is written,
  // and on the bytes written, for entries that declare less than they hold.
  size_t maxUnpackedBytes = size_t{1} << 30;
  double maxUnpackRatio = 100;
  // Checks what a package brings before it is moved in: given the staging
  // folder (the download folder as it will be) and the files the package
  // wrote (relative paths), returns "" when they are fit to use, or why not.
  // A package it refuses is refused whole (BadPackage).
  std::function<std::string(const std::string& stagingDir, const std::vector<std::string>& files)> validate;
};

// Removes what an update stopped part-way left beside the download folder
// (a staging folder; an old folder put back when the folder itself is gone).
// The program calls it at start, before the download folder is read.
void removeUpdateLeftovers(const std::string& downloadDir);

struct UpdaterCallbacks {
  std::function<void(int percent)> onProgress;
  std::function<void()> onSuccess;
  std::function<void(UpdateError)> onError;
};

class ResourceUpdater {
 public:
  ResourceUpdater(HttpClient& http, KeyValueStore& store, const util::Clock& clock, UpdaterSettings settings,
                  UpdaterCallbacks callbacks);
  ~ResourceUpdater();
  ResourceUpdater(const ResourceUpdater&) = delete;
  ResourceUpdater& operator=(const ResourceUpdater&) = delete;

  // The recorded version of the files in the download folder ("" when none).
  std::string currentVersion() const;
  void setCurrentVersion(const std::string& version);
  void deleteVersion();
  // The key of the "downloaded" record: the version key with "current"
  // replaced by "downloaded". It names a package that has been fetched and
  // not yet applied.
  std::string downloadedVersionKey() const;

  // Starts one attempt; ignored while one is running.
  void update();
  // Unpacks the next slice of a downloaded package.
  void poll();
  bool busy() const { return state_ != State::Idle; }

  // JSON text of the last attempt: addresses, versions, steps with times,
  // the outcome. Fit to be posted as an error log.
  std::string logText() const;

 private:
  enum class State { Idle, FetchingVersion, Downloading, Unpacking };
  struct Unpack;

  void onVersionFile(const HttpResult& r);
  void onPackage(const HttpResult& r);
  void startUnpack();
  bool unpackSlice();  // false when finished or failed
  void commit();
  void fail(UpdateError e, const std::string& detail);
  void succeed();
  void step(const std::string& what, const std::string& detail = {});
  void recoverLeftovers();

  HttpClient& http_;
  KeyValueStore& store_;
  const util::Clock& clock_;
  UpdaterSettings settings_;
  UpdaterCallbacks callbacks_;
  State state_ = State::Idle;
  std::string remoteVersion_;
  std::string package_;
  std::unique_ptr<Unpack> unpack_;
  int lastPercent_ = -1;
  nlohmann::json log_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform
