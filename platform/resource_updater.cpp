/*
 * Brings a folder of resources to the version a remote file names: it fetches that file, downloads
 * a zip package into memory when the version differs, unpacks it and swaps it in. The HTTP replies
 * drive the first stages; poll() then drives the unpacking slice by slice and ends in commit().
 * New files are built in a staging folder beside the live one, so a failure before the swap leaves
 * the live folder as it was. state_ marks the stage, and succeed() or fail() sets it back to Idle
 * and calls back.
 */
#include "platform/resource_updater.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/file_utils.h"
#include "util/json.h"
#include "util/log.h"
#include "util/text.h"

namespace fs = std::filesystem;

namespace platform {

const char* updateErrorName(UpdateError e) {
  switch (e) {
    case UpdateError::Network: return "network";
    case UpdateError::NoNewVersion: return "no new version";
    case UpdateError::BadVersionFile: return "bad version file";
    case UpdateError::BadPackage: return "bad package";
    case UpdateError::WriteFailed: return "write failed";
  }
  return "unknown";
}

struct ResourceUpdater::Unpack {
  zip_t* zip = nullptr;
  zip_int64_t count = 0;
  zip_int64_t next = 0;
  fs::path staging;
  std::vector<std::string> written;  // the files written, relative to the staging folder
  // The entry being written, which may take several slices.
  zip_file_t* file = nullptr;
  std::ofstream out;
  std::string name;
  size_t entryBytes = 0;
  size_t totalBytes = 0;  // written so far, all entries
  size_t maxTotal = 0;    // what the whole package may unpack to
  ~Unpack() {
    if (file) zip_fclose(file);
    if (zip) zip_discard(zip);
  }
};

namespace {

// The suffixes ".staging" and ".old" are appended to this result, so a trailing slash has to go:
// "data/res/" gives "data/res" and then "data/res.staging", a neighbour, where "data/res/.staging"
// would lie inside the live folder.
fs::path folderOf(const std::string& dir) {
  fs::path p = fs::path(dir).lexically_normal();
  if (!p.empty() && !p.has_filename()) p = p.parent_path();  // drop a trailing "/"
  return p;
}

// The most a package of this size may unpack to: the total limit, and the
// ratio to the package's size, whichever is lower.
size_t unpackLimit(const UpdaterSettings& s, size_t packageBytes) {
  // With a ratio of 10, a package of 1000 bytes may unpack to 10000, or to maxUnpackedBytes if
  // that is lower. A ratio of zero or less gives a limit of 0, not an unlimited one. Comparing as
  // doubles first keeps the cast below within size_t.
  const double byRatio = s.maxUnpackRatio > 0 ? s.maxUnpackRatio * static_cast<double>(packageBytes) : 0;
  if (byRatio >= static_cast<double>(s.maxUnpackedBytes)) return s.maxUnpackedBytes;
  return static_cast<size_t>(byRatio);
}

// Both are siblings of the live folder, so the swap can be done with renames rather than by
// copying files.
fs::path stagingOf(const fs::path& dl) { return fs::path(dl.string() + ".staging"); }
fs::path previousOf(const fs::path& dl) { return fs::path(dl.string() + ".old"); }

// The staging folder starts as a copy of the download folder, so files the
// package does not carry stay. Hard links make the copy cheap; every entry
// written later replaces its link instead of writing through it.
bool copyTree(const fs::path& from, const fs::path& to, std::string& why) {
  std::error_code ec;
  if (!fs::exists(from, ec)) return true;
  for (auto it = fs::recursive_directory_iterator(from, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    fs::path target = to / fs::relative(it->path(), from, ec);
    if (ec) break;
    if (it->is_directory(ec)) {
      fs::create_directories(target, ec);
    } else if (it->is_regular_file(ec)) {
      fs::create_hard_link(it->path(), target, ec);
      if (ec) {
        ec.clear();
        fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
      }
    }
    if (ec) break;
  }
  if (ec) why = ec.message();
  return !ec;
}

}  // namespace

ResourceUpdater::ResourceUpdater(HttpClient& http, KeyValueStore& store, const util::Clock& clock,
                                 UpdaterSettings settings, UpdaterCallbacks callbacks)
    : http_(http), store_(store), clock_(clock), settings_(std::move(settings)), callbacks_(std::move(callbacks)) {
  recoverLeftovers();
}

ResourceUpdater::~ResourceUpdater() {
  *alive_ = false;
  // An unfinished unpack leaves only its staging folder to clean up; the live folder is not moved
  // before commit(). The path is copied out first because reset() destroys it along with the open
  // file and archive.
  if (unpack_) {
    fs::path staging = unpack_->staging;
    unpack_.reset();
    std::error_code ec;
    fs::remove_all(staging, ec);
  }
}

std::string ResourceUpdater::currentVersion() const { return store_.get(settings_.versionKey); }

void ResourceUpdater::setCurrentVersion(const std::string& version) { store_.set(settings_.versionKey, version); }

void ResourceUpdater::deleteVersion() { store_.remove(settings_.versionKey); }

// A key such as "res.current" gives "res.downloaded". The configured key has to contain "current":
// otherwise both names are the same, and the removal at the end of commit() would erase the
// version just stored.
std::string ResourceUpdater::downloadedVersionKey() const {
  return util::replaceAll(settings_.versionKey, "current", "downloaded");
}

void ResourceUpdater::recoverLeftovers() { removeUpdateLeftovers(settings_.downloadDir); }

void removeUpdateLeftovers(const std::string& downloadDir) {
  // A run that stopped between the two renames of a commit leaves the old
  // folder under its ".old" name: put it back; a half-made staging folder is
  // of no use to anyone.
  fs::path dl = folderOf(downloadDir);
  // An empty setting would otherwise turn into ".old" and ".staging" in the working directory.
  if (dl.empty()) return;
  std::error_code ec;
  fs::path previous = previousOf(dl);
  if (fs::exists(previous, ec)) {
    if (!fs::exists(dl, ec)) {
      fs::rename(previous, dl, ec);
    } else {
      // Both folders exist when a run stopped after the new files were in but before the old ones
      // were deleted; the new ones stay.
      fs::remove_all(previous, ec);
    }
  }
  if (fs::exists(stagingOf(dl), ec)) {
    util::logLine("ResourceUpdater: removing the staging folder an unfinished update left");
    fs::remove_all(stagingOf(dl), ec);
  }
}

void ResourceUpdater::step(const std::string& what, const std::string& detail) {
  nlohmann::json s = {{"t", clock_.now()}, {"step", what}};
  if (!detail.empty()) s["detail"] = detail;
  log_["steps"].push_back(std::move(s));
}

std::string ResourceUpdater::logText() const { return log_.is_null() ? "{}" : log_.dump(); }

void ResourceUpdater::update() {
  // A call while busy() holds is dropped without a callback, which also keeps recoverLeftovers()
  // below away from a staging folder in use.
  if (busy()) return;
  log_ = {{"versionFile", settings_.versionFileUrl},
          {"package", settings_.packageUrl},
          {"localVersion", currentVersion()},
          {"steps", nlohmann::json::array()}};
  recoverLeftovers();
  state_ = State::FetchingVersion;
  remoteVersion_.clear();
  lastPercent_ = -1;
  step("version file");
  HttpRequest r;
  r.method = HttpRequest::Method::Get;
  r.url = settings_.versionFileUrl;
  r.connectTimeoutSeconds = settings_.connectTimeout;
  r.timeoutSeconds = settings_.versionFileTimeout;
  // The reply may come after this object is gone. The lambda holds only a weak reference to the
  // flag and calls into this object only after finding the flag alive and true.
  std::weak_ptr<bool> alive = alive_;
  http_.send(std::move(r), [this, alive](const HttpResult& res) {
    if (auto a = alive.lock(); a && *a) onVersionFile(res);
  });
}

void ResourceUpdater::onVersionFile(const HttpResult& r) {
  if (!r.ok) return fail(UpdateError::Network, "version file: " + r.error);
  nlohmann::json v = util::parseOrDiscarded(r.body);
  const nlohmann::json& version = v.is_object() ? util::field(v, "version") : v;
  // A body that is not an object fails here too. The version may be a text or a number and is
  // handled as text from here on; an empty text is refused.
  if (!v.is_object() || !(version.is_string() || version.is_number()) || util::toText(version).empty()) {
    return fail(UpdateError::BadVersionFile, "version file without a version: " + util::cutForLog(r.body));
  }
  remoteVersion_ = util::toText(version);
  log_["remoteVersion"] = remoteVersion_;
  // Only equality counts: a remote version lower than the local one is downloaded as well.
  if (remoteVersion_ == currentVersion()) return fail(UpdateError::NoNewVersion, remoteVersion_);

  state_ = State::Downloading;
  step("package");
  HttpRequest q;
  q.method = HttpRequest::Method::Get;
  q.url = settings_.packageUrl;
  q.connectTimeoutSeconds = settings_.connectTimeout;
  q.timeoutSeconds = 0;  // a large package on a slow line may take long; a stall still fails
  q.stallSeconds = settings_.stallSeconds;
  std::weak_ptr<bool> alive = alive_;
  q.progress = [this, alive](uint64_t got, uint64_t total) {
    auto a = alive.lock();
    if (!a || !*a || total == 0) return;
    // 50 of 200 bytes give 25. A percentage equal to the last one reported is dropped, so the
    // callback is not run for every chunk received.
    int percent = static_cast<int>(got >= total ? 100 : got * 100 / total);
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    if (callbacks_.onProgress) callbacks_.onProgress(percent);
  };
  http_.send(std::move(q), [this, alive](const HttpResult& res) {
    if (auto a = alive.lock(); a && *a) onPackage(res);
  });
}

void ResourceUpdater::onPackage(const HttpResult& r) {
  if (!r.ok) return fail(UpdateError::Network, "package: " + r.error);
  // An empty body is a download that failed, not an empty package: nothing
  // is recorded, and the package is fetched again.
  if (r.body.empty()) return fail(UpdateError::Network, "package: the download is empty");
  if (r.body.size() > settings_.maxPackageBytes) {
    return fail(UpdateError::BadPackage, "package of " + std::to_string(r.body.size()) + " bytes, above the limit of " +
                                             std::to_string(settings_.maxPackageBytes));
  }
  package_ = r.body;
  // Recorded before unpacking. A package that does not open or has no entries takes the record
  // back, while a later BadPackage or WriteFailed leaves it.
  store_.set(downloadedVersionKey(), remoteVersion_);
  step("downloaded", std::to_string(package_.size()) + " bytes");
  startUnpack();
}

void ResourceUpdater::startUnpack() {
  fs::path dl = folderOf(settings_.downloadDir);
  if (dl.empty()) return fail(UpdateError::WriteFailed, "no download folder");

  zip_error_t zerr;
  zip_error_init(&zerr);
  zip_source_t* src = zip_source_buffer_create(package_.data(), package_.size(), 0, &zerr);
  zip_t* z = src ? zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr) : nullptr;
  if (!z) {
    std::string why = zip_error_strerror(&zerr);
    if (src) zip_source_free(src);
    zip_error_fini(&zerr);
    // What arrived is no package at all: a failed download, fetched again.
    store_.remove(downloadedVersionKey());
    return fail(UpdateError::Network, "package does not open: " + why);
  }
  zip_error_fini(&zerr);
  auto u = std::make_unique<Unpack>();
  u->zip = z;
  u->count = zip_get_num_entries(z, 0);
  if (u->count <= 0) {
    store_.remove(downloadedVersionKey());
    return fail(UpdateError::Network, "package without entries");
  }

  // Every name and size is checked before a single byte is written.
  u->maxTotal = unpackLimit(settings_, package_.size());
  // The running sum stops at the first entry that crosses the limit: with a limit of 1000 and
  // declared sizes 600, 500 and 10 it fails at the second, and the text says "more than 1100"
  // because an entry is left.
  unsigned long long declared = 0;
  for (zip_int64_t i = 0; i < u->count; ++i) {
    const char* n = zip_get_name(z, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    std::string name = n ? n : "";
    std::string plain = name;
    while (!plain.empty() && plain.back() == '/') plain.pop_back();
    fs::path norm = fs::path(plain).lexically_normal();
    // Folder entries end in "/", so the name is checked without it. A name like "a/.." normalises
    // to "." and would stand for the staging folder itself.
    if (!isSafeRelativePath(plain) || norm.empty() || norm == "." ) {
      return fail(UpdateError::BadPackage, "unsafe entry name \"" + util::cutForLog(name) + "\"");
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // The Unix mode sits in the upper 16 bits: 0xA1FF0000 shifts to 0xA1FF, whose type bits 0xA000
    // mean a symbolic link. Unpacking would make such an entry a plain file holding the link's
    // target.
    if (zip_file_get_external_attributes(z, static_cast<zip_uint64_t>(i), 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK) {
      return fail(UpdateError::BadPackage, "link entry \"" + util::cutForLog(name) + "\"");
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // An entry without a known size passes and adds nothing to the sum; the counters in
    // unpackSlice() hold it to the same limits.
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) &&
        st.size > settings_.maxEntryBytes) {
      return fail(UpdateError::BadPackage, "entry \"" + util::cutForLog(name) + "\" of " + std::to_string(st.size) +
                                               " bytes, above the limit of " + std::to_string(settings_.maxEntryBytes));
    }
    if (st.valid & ZIP_STAT_SIZE) declared += st.size;
    if (declared > u->maxTotal) {
      return fail(UpdateError::BadPackage, "a package of " + std::to_string(package_.size()) + " bytes unpacked to " +
                                               (i + 1 < u->count ? "more than " : "") + std::to_string(declared) +
                                               " bytes, above the limit of " + std::to_string(u->maxTotal));
    }
  }

  u->staging = stagingOf(dl);
  std::error_code ec;
  fs::remove_all(u->staging, ec);
  fs::create_directories(u->staging, ec);
  std::string why;
  if (ec || !copyTree(dl, u->staging, why)) {
    fs::remove_all(u->staging, ec);
    return fail(UpdateError::WriteFailed, "staging folder: " + (why.empty() ? ec.message() : why));
  }
  unpack_ = std::move(u);
  state_ = State::Unpacking;
  step("unpacking", std::to_string(unpack_->count) + " entries");
}

void ResourceUpdater::poll() {
  if (state_ != State::Unpacking || !unpack_) return;
  if (unpackSlice()) return;      // more to do
  if (state_ != State::Unpacking) return;  // failed and reported
  commit();
}

// Spends up to unpackBytesPerPoll bytes, on several small entries or on part of a large one. With
// a budget of 100000, an entry of 150000 and full reads, the first poll takes 65536 and 34464
// bytes and returns true; the next takes 50000, meets the end and spends the rest on the following
// entry. False means no further slice: all is written, or fail() was called.
bool ResourceUpdater::unpackSlice() {
  Unpack& u = *unpack_;
  size_t budget = settings_.unpackBytesPerPoll;
  std::vector<char> buf(std::min<size_t>(64 * 1024, std::max<size_t>(budget, 1)));
  while (u.file || u.next < u.count) {
    if (!u.file) {
      zip_uint64_t i = static_cast<zip_uint64_t>(u.next++);
      const char* raw = zip_get_name(u.zip, i, ZIP_FL_ENC_RAW);
      if (!raw) return fail(UpdateError::BadPackage, "entry without a name"), false;
      std::string name = raw;
      bool isDir = !name.empty() && name.back() == '/';
      while (!name.empty() && name.back() == '/') name.pop_back();
      fs::path relative = fs::path(name).lexically_normal();
      fs::path target = u.staging / relative;
      std::error_code ec;
      if (isDir) {
        fs::create_directories(target, ec);
        if (ec) return fail(UpdateError::WriteFailed, name + ": " + ec.message()), false;
        continue;
      }
      fs::create_directories(target.parent_path(), ec);
      if (ec) return fail(UpdateError::WriteFailed, name + ": " + ec.message()), false;
      fs::remove(target, ec);  // break a hard link to the live file
      u.file = zip_fopen_index(u.zip, i, 0);
      if (!u.file) return fail(UpdateError::BadPackage, name + ": " + zip_strerror(u.zip)), false;
      u.out = std::ofstream(target, std::ios::binary | std::ios::trunc);
      if (!u.out) return fail(UpdateError::WriteFailed, name + ": cannot create the file"), false;
      u.name = name;
      u.entryBytes = 0;
      u.written.push_back(relative.generic_string());
    }
    // A large entry is written a slice per poll, so no frame waits for all of it.
    zip_int64_t n = 0;
    while (budget > 0 && (n = zip_fread(u.file, buf.data(), std::min(buf.size(), budget))) > 0) {
      u.out.write(buf.data(), n);
      u.entryBytes += static_cast<size_t>(n);
      budget -= static_cast<size_t>(n);
      // The size an entry declares is checked before unpacking; this holds
      // one that lies about it.
      if (u.entryBytes > settings_.maxEntryBytes) {
        return fail(UpdateError::BadPackage, u.name + ": above the entry limit of " +
                                                 std::to_string(settings_.maxEntryBytes) + " bytes"),
               false;
      }
      u.totalBytes += static_cast<size_t>(n);
      if (u.totalBytes > u.maxTotal) {
        return fail(UpdateError::BadPackage, u.name + ": the package unpacked above its limit of " +
                                                 std::to_string(u.maxTotal) + " bytes"),
               false;
      }
    }
    // A damaged entry (bad data, checksum mismatch) shows as a read error.
    if (n < 0) return fail(UpdateError::BadPackage, u.name + ": " + zip_file_strerror(u.file)), false;
    if (!u.out) return fail(UpdateError::WriteFailed, u.name + ": write failed"), false;
    if (n > 0) return true;  // the slice's budget is spent; the entry goes on at the next poll
    zip_fclose(u.file);
    u.file = nullptr;
    u.out.close();
    // Buffered bytes may be handed to the system only at close, so a full disk can show up here
    // first.
    if (!u.out) return fail(UpdateError::WriteFailed, u.name + ": write failed"), false;
  }
  return false;
}

void ResourceUpdater::commit() {
  fs::path dl = folderOf(settings_.downloadDir);
  fs::path staging = unpack_->staging;
  fs::path previous = previousOf(dl);
  // Checked while the live folder is still in place and unpack_ still set, so fail() can clear the
  // staging folder after a refusal. The text of a thrown std::exception serves as the reason.
  if (settings_.validate) {
    std::string why;
    try {
      why = settings_.validate(staging.string(), unpack_->written);
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!why.empty()) return fail(UpdateError::BadPackage, "the package's files are not fit to use: " + why);
  }
  // The archive goes before the buffer it reads from. From here on fail() no longer knows the
  // staging folder, so the failures below remove it themselves.
  unpack_.reset();
  package_.clear();
  std::error_code ec;
  bool had = fs::exists(dl, ec);
  // The old folder is moved aside, not deleted, so it can come back if the second rename fails. An
  // existing ".old" goes first, since a folder cannot be renamed onto one with files in it.
  if (had) {
    fs::remove_all(previous, ec);
    fs::rename(dl, previous, ec);
    if (ec) {
      std::string why = ec.message();
      fs::remove_all(staging, ec);
      return fail(UpdateError::WriteFailed, "moving the old files aside: " + why);
    }
  }
  fs::create_directories(dl.parent_path(), ec);
  fs::rename(staging, dl, ec);
  if (ec) {
    std::string why = ec.message();
    if (had) fs::rename(previous, dl, ec);
    fs::remove_all(staging, ec);
    return fail(UpdateError::WriteFailed, "moving the new files in: " + why);
  }
  fs::remove_all(previous, ec);
  // Stored after the files are in place: a stop before this line leaves the old version on record,
  // so the next update fetches the package again rather than skipping it.
  setCurrentVersion(remoteVersion_);
  store_.remove(downloadedVersionKey());
  succeed();
}

void ResourceUpdater::succeed() {
  // Set before the callback, so onSuccess finds the updater idle.
  state_ = State::Idle;
  step("done", remoteVersion_);
  log_["result"] = "success";
  util::logLine("ResourceUpdater: version " + remoteVersion_ + " is in place");
  if (callbacks_.onSuccess) callbacks_.onSuccess();  // may destroy this object
}

// Ends the run at whatever stage it is: removes the staging folder if unpacking had begun, empties
// the package buffer and goes to Idle before onError is called.
void ResourceUpdater::fail(UpdateError e, const std::string& detail) {
  if (unpack_) {
    fs::path staging = unpack_->staging;
    unpack_.reset();
    std::error_code ec;
    if (!staging.empty()) fs::remove_all(staging, ec);
  }
  package_.clear();
  state_ = State::Idle;
  step("error", detail);
  log_["result"] = "error";
  log_["error"] = static_cast<int>(e);
  log_["errorName"] = updateErrorName(e);
  // No new version is an ordinary outcome: it reaches onError and the run's own log, but not the
  // program's log.
  if (e != UpdateError::NoNewVersion) {
    util::logLine(std::string("ResourceUpdater: ") + updateErrorName(e) + ": " + detail);
  }
  if (callbacks_.onError) callbacks_.onError(e);  // may destroy this object
}

}  // namespace platform
