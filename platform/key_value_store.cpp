#include "platform/key_value_store.h"

#include <pthread.h>
#include <signal.h>
#include <sqlite3.h>
#include <time.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "util/log.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Fixed statements only; keys and values always go through bound parameters.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";
constexpr const char* kGet = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kSet = "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                             "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kRemove = "DELETE FROM kv WHERE key = ?1";

struct Failure {
  int code = SQLITE_OK;
  std::string text;
};

// Whether a failure says the file itself is bad (not a database, damaged, or
// a database that is not ours), as opposed to the disk or the system failing
// to read or write it (full, I/O error, no permission, busy).
bool isDamage(int code) {
  int primary = code & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
}

bool runPragma(sqlite3* db, const char* sql, std::string* firstRow, Failure& f) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      if (firstRow) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        *firstRow = t ? reinterpret_cast<const char*>(t) : "";
      }
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) {
    f.code = rc;
    f.text = std::string(sql) + ": " + sqlite3_errmsg(db);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_OK;
}

}  // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
  std::error_code ec;
  fs::path parent = fs::path(path_).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);

  std::string why;
  bool damaged = false;
  if (open(why, damaged)) return;
  closeDb();
  // Only a file the database itself calls damaged is moved aside. A full
  // disk, an I/O error or a store busy in another process says nothing
  // about the file: it stays as it is, and this run goes on without saving.
  if (damaged && fs::exists(path_, ec)) {
    if (setAside()) {
      util::logLine("KeyValueStore: " + path_ + " could not be read (" + why + "); moved aside to " +
                    setAside_ + ", starting with an empty store");
      if (open(why, damaged)) return;
      closeDb();
    }
  }
  util::logWarn("KeyValueStore: cannot use " + path_ + " (" + why +
                "); the file is left as it is, and nothing is saved in this run");
}

SqliteStore::~SqliteStore() { closeDb(); }

bool SqliteStore::open(std::string& why, bool& damaged) {
  damaged = false;
  Failure f;
  std::error_code ec;
  const bool made = !fs::exists(path_, ec) && !ec;
  int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    why = std::string("open: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  std::string check;
  bool ok = runPragma(db_, "PRAGMA quick_check", &check, f);
  if (ok && check != "ok") {
    ok = false;
    damaged = true;
    for (char& c : check) c = c == '\n' ? ' ' : c;
    f.text = "integrity check: " + check.substr(0, 160);
  }
  // A file made here is ours from the start: in WAL mode before its table is
  // made, it costs one sync, not the three of a rollback journal and a switch.
  std::string mode;
  if (made) {
    ok = ok && runPragma(db_, "PRAGMA journal_mode=WAL", &mode, f);
    ok = ok && runPragma(db_, "PRAGMA synchronous=FULL", nullptr, f);
  }
  ok = ok && runPragma(db_, kSchema, nullptr, f);
  if (ok) {
    const char* sqls[] = {kGet, kSet, kRemove};
    sqlite3_stmt** stmts[] = {&get_, &set_, &remove_};
    for (int i = 0; i < 3 && ok; ++i) {
      if (sqlite3_prepare_v2(db_, sqls[i], -1, stmts[i], nullptr) != SQLITE_OK) {
        ok = false;
        f.code = sqlite3_errcode(db_);
        f.text = std::string("prepare: ") + sqlite3_errmsg(db_);
      }
    }
  }
  // Only a file known to be ours is switched to WAL with a full sync (each
  // commit on disk before it returns); a rejected file stays as it was found.
  if (!made) {
    ok = ok && runPragma(db_, "PRAGMA journal_mode=WAL", &mode, f);
    ok = ok && runPragma(db_, "PRAGMA synchronous=FULL", nullptr, f);
  }
  if (!ok) {
    why = f.text;
    damaged = damaged || isDamage(f.code);
    return false;
  }
  return true;
}

void SqliteStore::closeDb() {
  for (sqlite3_stmt** s : {&get_, &set_, &remove_}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db_) sqlite3_close(db_);
  db_ = nullptr;
}

bool SqliteStore::setAside() {
  std::error_code ec;
  int n = 1;
  while (fs::exists(path_ + ".corrupt-" + std::to_string(n), ec)) ++n;
  std::string aside = path_ + ".corrupt-" + std::to_string(n);
  fs::rename(path_, aside, ec);
  if (ec) {
    // The store is never deleted: one that cannot be moved stays for a person to look at.
    util::logWarn("KeyValueStore: cannot move the damaged " + path_ + " aside (" + ec.message() + ")");
    return false;
  }
  setAside_ = aside;
  // A journal left beside a damaged file belongs to it, not to the new one.
  for (const char* side : {"-wal", "-shm", "-journal"}) {
    if (fs::exists(path_ + side, ec)) fs::rename(path_ + side, setAside_ + side, ec);
  }
  return true;
}

std::string SqliteStore::get(const std::string& key) const {
  if (!db_) {
    auto it = fallback_.find(key);
    return it == fallback_.end() ? std::string() : it->second;
  }
  sqlite3_reset(get_);
  sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  std::string out;
  int rc = sqlite3_step(get_);
  if (rc == SQLITE_ROW) {
    const void* t = sqlite3_column_blob(get_, 0);
    int n = sqlite3_column_bytes(get_, 0);
    if (t && n > 0) out.assign(static_cast<const char*>(t), static_cast<size_t>(n));
  } else if (rc != SQLITE_DONE) {
    util::logLine("KeyValueStore: reading \"" + key + "\" failed: " + sqlite3_errmsg(db_));
  }
  sqlite3_reset(get_);
  sqlite3_clear_bindings(get_);
  return out;
}

bool SqliteStore::set(const std::string& key, const std::string& value) {
  if (!db_) {
    fallback_[key] = value;
    return true;
  }
  sqlite3_reset(set_);
  sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(set_, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(set_);
  if (rc != SQLITE_DONE) util::logLine("KeyValueStore: writing \"" + key + "\" failed: " + sqlite3_errmsg(db_));
  sqlite3_reset(set_);
  sqlite3_clear_bindings(set_);
  return rc == SQLITE_DONE;
}

bool SqliteStore::remove(const std::string& key) {
  if (!db_) {
    fallback_.erase(key);
    return true;
  }
  sqlite3_reset(remove_);
  sqlite3_bind_text(remove_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  int rc = sqlite3_step(remove_);
  if (rc != SQLITE_DONE) util::logLine("KeyValueStore: removing \"" + key + "\" failed: " + sqlite3_errmsg(db_));
  sqlite3_reset(remove_);
  sqlite3_clear_bindings(remove_);
  return rc == SQLITE_DONE;
}

namespace {

// Writes asked of any threaded store and not yet made: what a stop signal waits for.
std::atomic<long> writesNotMade{0};

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction handlingBefore[NSIG];

// Runs in a signal handler: only an atomic read, nanosleep, sigaction and raise.
void waitForWritesThenStop(int sig) {
  for (int i = 0; i < 2000 && writesNotMade.load() > 0; ++i) {
    timespec ms{0, 1000000};
    nanosleep(&ms, nullptr);
  }
  sigaction(sig, &handlingBefore[sig], nullptr);
  raise(sig);  // handled as before once this handler returns
}

}  // namespace

void ThreadedSqliteStore::keepWritesOnStopSignals() {
  for (int sig : kStopSignals) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN || now.sa_handler == waitForWritesThenStop)
      continue;
    handlingBefore[sig] = now;
    struct sigaction sa {};
    sa.sa_handler = waitForWritesThenStop;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

ThreadedSqliteStore::ThreadedSqliteStore(std::string path)
    : path_(std::move(path)), fresh_([this] {
        std::error_code ec;
        return !fs::exists(path_, ec) && !ec;
      }()) {
  worker_ = std::thread([this] { run(); });
}

ThreadedSqliteStore::~ThreadedSqliteStore() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();  // after the writes asked: the worker stops only on an empty queue
}

void ThreadedSqliteStore::run() {
  // A stop signal is handled on another thread, which waits for this one.
  sigset_t stops;
  sigemptyset(&stops);
  for (int sig : kStopSignals) sigaddset(&stops, sig);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);
  std::unique_ptr<SqliteStore> store;
  try {
    store = std::make_unique<SqliteStore>(path_);
  } catch (const std::exception& e) {
    util::logWarn("KeyValueStore: cannot use " + path_ + " (" + e.what() + "); nothing is saved in this run");
  }
  {
    std::lock_guard lock(mu_);
    store_ = std::move(store);
    open_ = true;
  }
  changed_.notify_all();
  for (;;) {
    Write w;
    {
      std::unique_lock lock(mu_);
      changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      w = std::move(queue_.front());
      queue_.pop_front();
    }
    if (store_) {
      std::lock_guard db(dbMu_);
      if (w.value)
        store_->set(w.key, *w.value);
      else
        store_->remove(w.key);
    }
    {
      std::lock_guard lock(mu_);
      // A later write of the same key still waits, and answers its reads.
      // Without a store at all the values stay here for the run.
      auto it = waiting_.find(w.key);
      if (store_ && it != waiting_.end() && it->second.number == w.number) waiting_.erase(it);
      made_ = w.number;
    }
    --writesNotMade;
    changed_.notify_all();
  }
}

void ThreadedSqliteStore::waitUntilOpen(std::unique_lock<std::mutex>& lock) const {
  changed_.wait(lock, [&] { return open_; });
}

std::string ThreadedSqliteStore::get(const std::string& key) const {
  {
    std::unique_lock lock(mu_);
    if (auto it = waiting_.find(key); it != waiting_.end()) return it->second.value.value_or(std::string());
    if (!open_) {
      if (fresh_) return {};
      waitUntilOpen(lock);
      if (auto it = waiting_.find(key); it != waiting_.end()) return it->second.value.value_or(std::string());
    }
    if (!store_) return {};
  }
  // A write made meanwhile left the key's value in the file before it left `waiting_`.
  std::lock_guard db(dbMu_);
  return store_->get(key);
}

void ThreadedSqliteStore::ask(const std::string& key, std::optional<std::string> value) {
  {
    std::lock_guard lock(mu_);
    const uint64_t number = ++asked_;
    waiting_[key] = Waiting{value, number};
    queue_.push_back(Write{key, std::move(value), number});
    ++writesNotMade;
  }
  changed_.notify_all();
}

bool ThreadedSqliteStore::set(const std::string& key, const std::string& value) {
  ask(key, value);
  return true;
}

bool ThreadedSqliteStore::remove(const std::string& key) {
  ask(key, std::nullopt);
  return true;
}

bool ThreadedSqliteStore::persistent() const {
  std::unique_lock lock(mu_);
  if (!open_) {
    if (fresh_) return true;
    waitUntilOpen(lock);
  }
  return store_ && store_->persistent();
}

bool ThreadedSqliteStore::onDisk() const {
  std::unique_lock lock(mu_);
  waitUntilOpen(lock);
  return store_ && store_->onDisk();
}

void ThreadedSqliteStore::flush() {
  std::unique_lock lock(mu_);
  const uint64_t upTo = asked_;
  changed_.wait(lock, [&] { return made_ >= upTo; });
}

std::string MemoryStore::get(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? std::string() : it->second;
}

bool MemoryStore::set(const std::string& key, const std::string& value) {
  values_[key] = value;
  return true;
}

bool MemoryStore::remove(const std::string& key) {
  values_.erase(key);
  return true;
}

}  // namespace platform
