// Local storage of texts under text keys (settings, remembered servers,
// version records). Every write is on disk when the call returns.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // The stored text, or "" when the key has none.
  virtual std::string get(const std::string& key) const = 0;
  // False when the value could not be kept (the reason is logged).
  virtual bool set(const std::string& key, const std::string& value) = 0;
  virtual bool remove(const std::string& key) = 0;
  // False when what is set lasts only for this run (the store's file could
  // not be used): the program then must not act on values the file may hold.
  virtual bool persistent() const { return true; }
};

// A SQLite file in the data folder. Each write is its own transaction with a
// full sync, so a process killed at any moment keeps every write that had
// returned. A file the database finds damaged (or not a store of ours) is
// renamed aside to "<file>.corrupt-<n>" (logged) and the store starts empty;
// a file that cannot be used for another reason (a full disk, an I/O error,
// no permission, busy) is left alone and the run keeps values in memory. The
// store's file is never deleted.
class SqliteStore final : public KeyValueStore {
 public:
  explicit SqliteStore(std::string path);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::string get(const std::string& key) const override;
  bool set(const std::string& key, const std::string& value) override;
  bool remove(const std::string& key) override;

  // False when not even a fresh file could be opened; the store then keeps
  // values in memory for this run only.
  bool onDisk() const { return db_ != nullptr; }
  bool persistent() const override { return onDisk(); }
  // Where a damaged file was moved at open ("" when none was).
  const std::string& setAsidePath() const { return setAside_; }

 private:
  bool open(std::string& why, bool& damaged);
  void closeDb();
  bool setAside();

  std::string path_;
  std::string setAside_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* get_ = nullptr;
  sqlite3_stmt* set_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  std::map<std::string, std::string> fallback_;
};

// A SqliteStore opened and written on a thread of its own, so that the game
// thread never waits for the disk: a new store's file costs a sync or two to
// make, and each write one more, which on a busy disk takes from a few to
// hundreds of milliseconds. The writes are made on that thread in the order
// they were asked, each its own synced transaction as SqliteStore makes it;
// until it is made, a read of the same key answers the value written. The
// destructor waits for every write asked before it; flush() waits for those
// asked so far. A process killed before a write is made loses that write and
// the ones after it, never one before it, and the file stays whole.
//
// Reads of keys with no write waiting go to the file, once it is open; while
// a store that had no file is being made they answer "" at once (the file
// holds nothing yet but what this store writes), and persistent() answers
// true (there is no value kept from an earlier run that the program could
// wrongly act on). A file that proves unusable is logged as SqliteStore logs
// it, and the values then last for the run.
class ThreadedSqliteStore final : public KeyValueStore {
 public:
  explicit ThreadedSqliteStore(std::string path);
  ~ThreadedSqliteStore() override;
  ThreadedSqliteStore(const ThreadedSqliteStore&) = delete;
  ThreadedSqliteStore& operator=(const ThreadedSqliteStore&) = delete;

  std::string get(const std::string& key) const override;
  // True: the write is made later (a failure is logged then).
  bool set(const std::string& key, const std::string& value) override;
  bool remove(const std::string& key) override;
  bool persistent() const override;

  // Waits until every write asked so far has been made (or has failed).
  void flush();
  // Waits for the file's opening; what SqliteStore::onDisk() says then.
  bool onDisk() const;

  // A stop signal (SIGINT, SIGTERM, SIGHUP) then waits, up to two seconds,
  // until the writes asked of every store are made, and goes on to the
  // handling it had before (the process's end by default). Set once the
  // program's own handling of those signals is in place; a signal that is
  // ignored stays ignored.
  static void keepWritesOnStopSignals();

 private:
  struct Write {
    std::string key;
    std::optional<std::string> value;  // none: the key is removed
    uint64_t number = 0;
  };
  struct Waiting {
    std::optional<std::string> value;
    uint64_t number = 0;  // the last write asked for the key
  };
  void ask(const std::string& key, std::optional<std::string> value);
  void run();
  void waitUntilOpen(std::unique_lock<std::mutex>& lock) const;

  const std::string path_;
  const bool fresh_;  // the file was not there when the store was made
  mutable std::mutex mu_;
  mutable std::condition_variable changed_;
  std::unique_ptr<SqliteStore> store_;  // set once by the worker, under mu_
  bool open_ = false;
  bool stopping_ = false;
  std::deque<Write> queue_;
  std::unordered_map<std::string, Waiting> waiting_;  // keys with a write not made yet
  uint64_t asked_ = 0, made_ = 0;
  mutable std::mutex dbMu_;  // the file is used by one thread at a time
  std::thread worker_;
};

// In-memory double for tests.
class MemoryStore final : public KeyValueStore {
 public:
  std::string get(const std::string& key) const override;
  bool set(const std::string& key, const std::string& value) override;
  bool remove(const std::string& key) override;
  const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace platform
